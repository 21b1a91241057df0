// Sinks of the XML writer: a file or a growable string. Every sink remembers
// a failed write, so that a saver can tell a full disk from success after the
// whole document went out.
#ifndef TARSK_FOUNDATION_XML_WRITER_OUTPUT_H
#define TARSK_FOUNDATION_XML_WRITER_OUTPUT_H

#include <cstdio>
#include <string>

class IXmlWriterOutput {
 public:
  // Each answers whether the bytes were taken.
  virtual bool WriteText(const char* text) = 0;
  virtual bool WriteChar(int byte) = 0;
  // True once any write failed (sticky until the sink is reopened).
  virtual bool HasFailed() const = 0;
  virtual ~IXmlWriterOutput() = default;
};

class XmlWriterFileOutput : public IXmlWriterOutput {
 public:
  XmlWriterFileOutput() = default;
  ~XmlWriterFileOutput() override;
  XmlWriterFileOutput(const XmlWriterFileOutput&) = delete;
  XmlWriterFileOutput& operator=(const XmlWriterFileOutput&) = delete;

  // Opens the file for writing in text mode ("wt"), closing one still open
  // first; false when it cannot be opened. Clears the failure flag.
  bool Open(const char* path);
  // Flushes and closes the file. False when any write since Open failed or
  // the buffered bytes could not be written out (full disk): the file is then
  // incomplete. Closing with no file open answers !HasFailed().
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

  bool WriteText(const char* text) override;
  bool WriteChar(int byte) override;
  bool HasFailed() const override { return failed_; }

 private:
  FILE* file_ = nullptr;
  bool failed_ = false;
};

// Appends to a string owned by the caller.
class XmlWriterStringOutput : public IXmlWriterOutput {
 public:
  explicit XmlWriterStringOutput(std::string* target) : target_(target) {}

  bool WriteText(const char* text) override;
  bool WriteChar(int byte) override;
  bool HasFailed() const override { return failed_; }

 private:
  std::string* target_;  // not owned
  bool failed_ = false;
};

#endif
