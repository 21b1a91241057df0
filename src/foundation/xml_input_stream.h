// Byte sources the XML reader pulls its input from.
#ifndef TARSK_FOUNDATION_XML_INPUT_STREAM_H
#define TARSK_FOUNDATION_XML_INPUT_STREAM_H

#include <cstdio>

class IXmlInputStream {
 public:
  // Places up to size bytes in the buffer; the count placed, 0 at the end.
  virtual int Read(char* buffer, int size) = 0;
  virtual ~IXmlInputStream() = default;
};

// Reads an open file (not owned, not closed).
class XmlInputFileStream : public IXmlInputStream {
 public:
  explicit XmlInputFileStream(FILE* file) : file_(file) {}
  int Read(char* buffer, int size) override;
  // True when the file reported a read error (as opposed to its end).
  bool HasError() const;
  // The system's error number of the first failed read, 0 when none.
  int ErrorNumber() const { return error_; }

 private:
  FILE* file_;
  int error_ = 0;
};

// Reads the bytes [begin, end) of a text in memory (not copied).
class XmlInputStringStream : public IXmlInputStream {
 public:
  XmlInputStringStream(const char* begin, const char* end) : current_(begin), end_(end) {}
  int Read(char* buffer, int size) override;

 private:
  const char* current_;
  const char* end_;
};

#endif
