/*
 * Feeds text and single bytes to a stdio stream or a caller's string, turning every refusal into a
 * false return and a flag that later successful writes leave set.
 */
#include "foundation/xml_writer_output.h"

#include <cerrno>
#include <new>

#include "foundation/refused_request.h"

bool XmlWriterFileOutput::Open(const char* path) {
  // Cleared before the attempt, so a failed Open shows only in its result, not in HasFailed().
  failed_ = false;
  return file_.Open(path) != nullptr;
}

bool XmlWriterFileOutput::Close() {
  if (file_.IsOpen() && !file_.Commit()) failed_ = true;
  return !failed_;
}

void XmlWriterFileOutput::Abort() { file_.Abort(); }

bool XmlWriterFileOutput::Failed() {
  failed_ = true;
  if (file_.IsOpen()) file_.NoteWriteError(errno);
  return false;
}

bool XmlWriterFileOutput::WriteText(const char* text) {
  if (!file_.IsOpen()) return Failed();
  // Null text counts as written, but only once the file is known to be open.
  if (!text) return true;
  if (fputs(text, file_.Stream()) == EOF) return Failed();
  return true;
}

bool XmlWriterFileOutput::WriteChar(int byte) {
  if (!file_.IsOpen() || fputc(byte, file_.Stream()) == EOF) return Failed();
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
  } catch (const std::bad_alloc& e) {
    return Refused(e);
  }
  return true;
}

bool XmlWriterStringOutput::Refused(const std::bad_alloc& e) {
  failed_ = true;
  // A refused append or push_back leaves the string unchanged, so its size is still the length
  // before that write.
  refusedAt_ = target_->size();
  const VRK_refusedRequest* refused = dynamic_cast<const VRK_refusedRequest*>(&e);
  // A plain bad_alloc carries no byte count, hence -1.
  refusedAsking_ = refused != nullptr ? static_cast<int64_t>(refused->Bytes()) : -1;
  return false;
}

bool XmlWriterStringOutput::WriteChar(int byte) {
  if (!target_) {
    failed_ = true;
    return false;
  }
  try {
    target_->push_back(static_cast<char>(byte));
  } catch (const std::bad_alloc& e) {
    return Refused(e);
  }
  return true;
}
