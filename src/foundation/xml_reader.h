// The XML reader: runs expat over a file or a text, checks every element
// against a tree of bindings, and tells each element's handler when it starts,
// ends and, for word lists, each word. The first fatal error stops the load.
//
// A loader derives from XmlReader (and usually from XmlErrorHandler), keeps its
// bindings as members, wires them into a tree and calls Read or ReadString with
// the root binding. Its handlers read attributes in their start callbacks and
// the element's text in their end callbacks.
#ifndef TARSK_FOUNDATION_XML_READER_H
#define TARSK_FOUNDATION_XML_READER_H

#include <string>
#include <vector>

#include "foundation/xml_binding.h"

class IXmlErrorHandler;
class IXmlHandler;
class IXmlInputStream;
struct XML_ParserStruct;

// The text with the backslash escapes of older writers resolved: "\n" gives
// lineBreak, "\t" a tab, a backslash before any other byte that byte; a
// last lone backslash stays. Everything else, line breaks and tabs that
// came as characters included, is kept as it is.
void XmlResolveEscapes(const std::string& text, const char* lineBreak, std::string* out);

class IXmlReader {
 public:
  virtual bool Read(const char* path, XmlBinding* root, IXmlErrorHandler* errors) = 0;
  virtual bool ReadString(const char* text, XmlBinding* root, IXmlErrorHandler* errors) = 0;
  virtual bool Parse(IXmlInputStream* input, XmlBinding* root, IXmlErrorHandler* errors) = 0;
  virtual void ReportError(const char* message) = 0;
  virtual void GetPosition(int* line, int* column) const = 0;
  virtual const std::string& GetTextBuffer() const = 0;
  virtual const char* GetContent(std::string* out) const = 0;
  virtual bool GetStringAttribute(const char* name, std::string* out) const = 0;
  virtual bool GetBoolAttribute(const char* name, bool* out, bool defaultValue) = 0;
  virtual bool GetIntAttribute(const char* name, int* out, int defaultValue) = 0;
  virtual bool GetDoubleAttribute(const char* name, double* out, double defaultValue) = 0;
  virtual XmlBinding* CreateBinding(IXmlHandler* handler, const char* name, int mode) = 0;
  virtual void Release() = 0;
  virtual ~IXmlReader() = default;
};

class XmlReader : public IXmlReader {
 public:
  // Input is fed to expat in chunks of this many bytes; larger ones, twice
  // the size each time, only while a piece of markup spans them.
  static const int kChunkSize = 4096;
  // Elements an unknown element may hold nested inside one another. The
  // parser keeps every open element (about 100 bytes each) to match its end
  // tag, so a subtree skipped whole still costs memory as deep as it goes;
  // no writer nests what it does not know this deep, and a document that
  // does is refused.
  static const int kMaxSkippedDepth = 10000;
  // The largest chunk: a piece of markup the parser cannot complete grows
  // the chunks up to this size (see Parse).
  static const int kMaxChunkSize = 1 << 30;

  XmlReader();
  ~XmlReader() override;
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Parses the file (opened "rb"); an unopenable file is reported to the
  // error handler as "Can't open file <path>: <system's reason>" at 0, 0. True when the whole
  // document was read without a fatal error.
  bool Read(const char* path, XmlBinding* root, IXmlErrorHandler* errors) override;
  // Parses a NUL-terminated text of the engine's own encoding, UTF-8: a text
  // in memory is decoded already, so an encoding its XML declaration names
  // (that of the file it once came from) is ignored rather than applied to
  // it a second time.
  bool ReadString(const char* text, XmlBinding* root, IXmlErrorHandler* errors) override;
  // Memory the parser itself cannot have is no fault of the document: each
  // of these then throws std::bad_alloc, as the engine's own allocations do,
  // so that the operation refuses for want of memory (-42) rather than
  // calling the document broken.
  bool Parse(IXmlInputStream* input, XmlBinding* root, IXmlErrorHandler* errors) override;

  // Fatal error at the current position: the error handler hears of it and no
  // later element, text or end event reaches a handler. The caller's own code
  // runs on until it returns.
  void ReportError(const char* message) override;
  // Line counted from 1, column from 0; 0, 0 outside a parse.
  void GetPosition(int* line, int* column) const override;
  // The innermost open element's text as expat delivered it; in a Token
  // callback the current word.
  const std::string& GetTextBuffer() const override;
  // The text buffer with the backslash escapes \n, \t and \<byte> resolved;
  // returns out's text.
  const char* GetContent(std::string* out) const override;

  // Attribute access, valid in start callbacks. Absent attributes give the
  // empty text or the default. A value that does not parse is a fatal error
  // and the getter answers false, leaving out unchanged.
  bool GetStringAttribute(const char* name, std::string* out) const override;
  bool GetBoolAttribute(const char* name, bool* out, bool defaultValue) override;
  bool GetIntAttribute(const char* name, int* out, int defaultValue) override;
  bool GetDoubleAttribute(const char* name, double* out, double defaultValue) override;

  // A new binding owned by the caller, who frees it with Release.
  XmlBinding* CreateBinding(IXmlHandler* handler, const char* name, int mode) override;
  void Release() override;

  // False, with a fatal error, when the file's version number is above the
  // supported one; texts that are no numbers count as 0.
  bool CheckVersion(const char* fileVersion, const char* supportedVersion);

  // True once a fatal error stopped the current (or last) parse.
  bool IsAborted() const { return aborted_; }

 private:
  struct Frame {
    XmlBinding* binding;     // null while an undeclared subtree is skipped
    std::vector<char> seen;  // per declared child: met already
    std::string text;
    int mode;                // effective mode
  };
  struct Callbacks;
  friend struct Callbacks;

  void OnStartElement(const char* name, const char** attributes);
  void OnEndElement();
  void OnText(const char* text, int length);
  void PushFrame(XmlBinding* binding, int mode);
  void Stop();
  void ReportErrorAt(const char* message, int line, int column);
  // Refuses a reference to an entity that no declaration the parser read
  // defines, at the reference.
  void ReportUnknownEntity(const std::string& name, int line, int column);
  // In a document with a DTD: false, after refusing it, when the current
  // start tag (or, with literal, the attribute default whose quote the parser
  // stands on) refers to an unknown entity, which the parser would have
  // dropped without a word.
  bool CheckRawReferences(bool literal);
  const char* FindAttribute(const char* name) const;

  // frames_[0, depth_) are open; the rest are kept for reuse.
  std::vector<Frame> frames_;
  int depth_ = 0;
  // Elements open inside the skipped subtree of the innermost frame, below
  // its root: counted, not given frames, so that a subtree nested a million
  // deep costs no more than a flat one.
  long long skipped_ = 0;
  // Whether the running parse has met an element: an error before the first
  // one means the input is no XML document at all (a data or text file).
  bool sawElement_ = false;
  XmlBinding* root_ = nullptr;
  const char** attributes_ = nullptr;
  XML_ParserStruct* parser_ = nullptr;
  bool aborted_ = false;
  IXmlErrorHandler* errors_ = nullptr;
  // The encoding the next parse reads its input in whatever the document
  // declares; null lets the declaration (or UTF-8) decide.
  const char* inputEncoding_ = nullptr;
  // The running parse met a document type declaration.
  bool hasDoctype_ = false;
  // The document declares itself Latin-1 (and the input is not text in
  // memory, which is UTF-8 whatever it declares).
  bool latin1_ = false;
};

#endif
