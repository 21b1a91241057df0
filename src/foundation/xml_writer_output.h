// Sinks of the XML writer: a file or a growable string. Every sink remembers
// a failed write, so that a saver can tell a full disk from success after the
// whole document went out.
#ifndef TARSK_FOUNDATION_XML_WRITER_OUTPUT_H
#define TARSK_FOUNDATION_XML_WRITER_OUTPUT_H

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "foundation/safe_file_output.h"

class IXmlWriterOutput {
 public:
  // Each answers whether the bytes were taken.
  virtual bool WriteText(const char* text) = 0;
  virtual bool WriteChar(int byte) = 0;
  // True once any write failed (sticky until the sink is reopened).
  virtual bool HasFailed() const = 0;
  virtual ~IXmlWriterOutput() = default;
};

// Writes a file through VRK_safeFileOutput: the target is replaced only by a
// complete document, on Close.
class XmlWriterFileOutput : public IXmlWriterOutput {
 public:
  XmlWriterFileOutput() = default;
  // Leaves the target as it was when Close was never called.
  ~XmlWriterFileOutput() override = default;
  XmlWriterFileOutput(const XmlWriterFileOutput&) = delete;
  XmlWriterFileOutput& operator=(const XmlWriterFileOutput&) = delete;

  // Starts writing the file (dropping an output still open); false when it
  // cannot be created, with the reason in Error(). Clears the failure flag.
  bool Open(const char* path);
  // Flushes the output and puts it in place of the target. False when any
  // write since Open failed or the buffered bytes could not be written out
  // (full disk): the target is then left as it was. Closing with no file
  // open answers !HasFailed().
  bool Close();
  // Drops the output; the target stays as it was.
  void Abort();
  bool IsOpen() const { return file_.IsOpen(); }
  // After a failed Open or Close: "<path>: <system's reason>".
  const std::string& Error() const { return file_.Error(); }

  bool WriteText(const char* text) override;
  bool WriteChar(int byte) override;
  bool HasFailed() const override { return failed_; }

 private:
  bool Failed();

  VRK_safeFileOutput file_;
  bool failed_ = false;
};

// Appends to a string owned by the caller.
class XmlWriterStringOutput : public IXmlWriterOutput {
 public:
  explicit XmlWriterStringOutput(std::string* target) : target_(target) {}

  bool WriteText(const char* text) override;
  bool WriteChar(int byte) override;
  bool HasFailed() const override { return failed_; }
  // The length of the text when memory for more was refused (0 before), and
  // the bytes its growth asked for then (-1 when the refusal did not say).
  size_t RefusedAt() const { return refusedAt_; }
  int64_t RefusedAsking() const { return refusedAsking_; }

 private:
  bool Refused(const std::bad_alloc& e);

  std::string* target_;  // not owned
  bool failed_ = false;
  size_t refusedAt_ = 0;
  int64_t refusedAsking_ = -1;
};

#endif
