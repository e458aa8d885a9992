// What the snapshot's file operations ask of the system's C runtime, one function for each place
// where POSIX and Windows differ. file_system_posix.cpp and file_system_windows.cpp define these,
// and publishFile and processId of snapshot_file.h. Each returns as the call it wraps does, with
// errno set on failure.
#pragma once

#include <cstdio>

// A descriptor open for binary writing of `name`, made by this call; -1 when it exists already.
int openNewDescriptor(const char* name);
// The stream over `descriptor`, null on failure.
std::FILE* streamOf(int descriptor);
void closeDescriptor(int descriptor);
// 0 once the system has the stream's written bytes on disk.
int syncToDisk(std::FILE* file);
