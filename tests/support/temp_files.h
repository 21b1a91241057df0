// Scratch files for tests that read or write real files.
#ifndef TARSK_TESTS_SUPPORT_TEMP_FILES_H
#define TARSK_TESTS_SUPPORT_TEMP_FILES_H

#include <string>

// A path in the test temporary folder, unique to this process and name.
std::string TempFilePath(const std::string& name);
// Writes the bytes (any, also zero bytes) to a scratch file; returns its path.
std::string WriteTempFile(const std::string& name, const std::string& bytes);
// The whole content of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

#endif
