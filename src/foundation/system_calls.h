// The engine's single points of call for the wall clock, the steady clock,
// the processor clock and file opening, so that seeding, time limits and file access can be found
// (and instrumented) in one place.
#ifndef TARSK_FOUNDATION_SYSTEM_CALLS_H
#define TARSK_FOUNDATION_SYSTEM_CALLS_H

#include <cstdio>
#include <ctime>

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
// waiting: a named pipe that no process writes would hold the open for
// ever, and is refused with errno ENODATA; a pipe a process writes is read
// as it comes, and so is a device.
FILE* VRK_fopen(const char* path, const char* mode);

// The reason of a failed VRK_fopen: strerror's text, but for ENODATA "it is
// a named pipe that no process writes, and a read does not wait for one".
const char* VRK_openErrorText(int err);

#endif
