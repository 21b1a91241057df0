/*
 * Feeds bytes to a parser from an open file or from memory; a short count marks the end in both
 * cases.
 */
#include "foundation/xml_input_stream.h"

#include <cerrno>
#include <cstddef>
#include <cstring>

int XmlInputFileStream::Read(char* buffer, int size) {
  if (!file_ || size <= 0) return 0;
  errno = 0;
  size_t n = fread(buffer, 1, static_cast<size_t>(size), file_);
  // ferror stays set once raised, so the number is kept from the first failure only.
  if (n < static_cast<size_t>(size) && ferror(file_) && error_ == 0) error_ = errno ? errno : EIO;
  return static_cast<int>(n);
}

bool XmlInputFileStream::HasError() const { return file_ && ferror(file_) != 0; }

int XmlInputStringStream::Read(char* buffer, int size) {
  if (!current_ || size <= 0 || current_ >= end_) return 0;
  std::ptrdiff_t remaining = end_ - current_;
  // Compared before narrowing, so a text longer than an int can count is still read in full
  // pieces.
  int n = remaining < size ? static_cast<int>(remaining) : size;
  memcpy(buffer, current_, static_cast<size_t>(n));
  current_ += n;
  return n;
}
