#include "foundation/xml_writer_output.h"

#include <new>

XmlWriterFileOutput::~XmlWriterFileOutput() { Close(); }

bool XmlWriterFileOutput::Open(const char* path) {
  Close();
  failed_ = false;
  file_ = path ? fopen(path, "wt") : nullptr;
  return file_ != nullptr;
}

bool XmlWriterFileOutput::Close() {
  if (file_) {
    // fclose reports the write-out of the buffered tail; ferror catches a
    // failure that an earlier implicit flush already met.
    if (fflush(file_) != 0 || ferror(file_)) failed_ = true;
    if (fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
  }
  return !failed_;
}

bool XmlWriterFileOutput::WriteText(const char* text) {
  if (!file_) {
    failed_ = true;
    return false;
  }
  if (!text) return true;
  if (fputs(text, file_) == EOF) {
    failed_ = true;
    return false;
  }
  return true;
}

bool XmlWriterFileOutput::WriteChar(int byte) {
  if (!file_ || fputc(byte, file_) == EOF) {
    failed_ = true;
    return false;
  }
  return true;
}

bool XmlWriterStringOutput::WriteText(const char* text) {
  if (!target_) {
    failed_ = true;
    return false;
  }
  if (!text) return true;
  try {
    target_->append(text);
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return false;
  }
  return true;
}

bool XmlWriterStringOutput::WriteChar(int byte) {
  if (!target_) {
    failed_ = true;
    return false;
  }
  try {
    target_->push_back(static_cast<char>(byte));
  } catch (const std::bad_alloc&) {
    failed_ = true;
    return false;
  }
  return true;
}
