// The file operations a snapshot is written with: a new file that nothing else has, its bytes
// forced to disk, and a publish under a name that fails rather than replace anything.
#pragma once

#include <cstdio>

// The functions return 0 or the errno value of the failing call.

// Opens `name` for binary writing only when this call creates it; an existing file or link,
// even a dangling one, is left alone and reported as EEXIST.
int createNewFile(const char* name, std::FILE** file);

// Writes what the stream holds back and waits until the system has it on disk.
int flushToDisk(std::FILE* file);

// Gives the closed file `from` the name `to` when no file or link has that name yet, and then
// `from` is gone; EEXIST leaves both names as they were.
int publishFile(const char* from, const char* to);

void removeFile(const char* name);

// Distinguishes this process's temporary names from another's in the same directory.
int processId();
