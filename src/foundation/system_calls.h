// The engine's single points of call for the wall clock, the steady clock,
// the processor clock and file opening, so that seeding, time limits and file access can be found
// (and instrumented) in one place.
#ifndef TARSK_FOUNDATION_SYSTEM_CALLS_H
#define TARSK_FOUNDATION_SYSTEM_CALLS_H

#include <cstdio>
#include <ctime>
#include <string>

time_t VRK_time(time_t* out);
clock_t VRK_clock();
// Seconds on the steady clock (monotonic, not the wall clock a user or the
// network may set), from an arbitrary start: only differences mean anything.
double VRK_steadySeconds();
// fopen; a folder opened for reading is refused here with errno EISDIR, as
// any other path that names no file. (The system opens a folder for reading
// and fails only at the first read, which every reader would then report in
// its own words, an XML reader as an empty document.) Null for a null path
// or mode, with errno ENOENT. For reading, the file is opened without
// waiting and anything but a regular file or a folder is refused with
// errno EINVAL: a named pipe that no process writes would keep the read
// waiting for ever (callers say why with VRK_notRegularFileText first).
FILE* VRK_fopen(const char* path, const char* mode);

// Empty when the path names a regular file, a folder or nothing (whose open
// then fails in the caller's words); otherwise why no file is read from it,
// as the writers say it: "it is a named pipe, and only a regular file is
// read" (a character device too: /dev/zero would never end).
std::string VRK_notRegularFileText(const char* path);

#endif
