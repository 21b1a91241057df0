/*
 * Keeps scratch files of test programs that run side by side apart by putting the process id into
 * each path, and moves whole contents in and out as raw bytes.
 */
#include "support/temp_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

std::string TempFilePath(const std::string& name) {
  std::string dir = ::testing::TempDir();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "tarsk_" + std::to_string(getpid()) + "_" + name;
}

std::string WriteTempFile(const std::string& name, const std::string& bytes) {
  std::string path = TempFilePath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
