// Creating a file that must not exist yet, so that nothing is ever overwritten or followed.
#pragma once

#include <cstdio>

enum class NewFileResult { Created, NameTaken, Failed };

// Opens `name` for binary writing only when this call creates it; an existing file or link,
// even a dangling one, is left alone and reported as NameTaken.
NewFileResult createNewFile(const char* name, std::FILE** file);
