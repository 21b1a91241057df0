// Streaming XML writer. Elements are opened and closed in document order;
// attributes added before a start tag belong to it. Every tag and comment sits
// on a line of its own, indented by one tab per open element; leaf elements
// keep their text on their line.
#ifndef TARSK_FOUNDATION_XML_WRITER_H
#define TARSK_FOUNDATION_XML_WRITER_H

#include <string>
#include <utility>
#include <vector>

class IXmlWriterOutput;

class IXmlWriter {
 public:
  virtual void SetOutput(IXmlWriterOutput* output) = 0;
  virtual void OpenElement(const char* name) = 0;
  virtual void CloseElement(const char* name) = 0;
  virtual void WriteElement(const char* name, const char* text, bool escape) = 0;
  virtual void AddAttribute(const char* name, const char* value) = 0;
  virtual void AddIntAttribute(const char* name, int value) = 0;
  virtual void AddBoolAttribute(const char* name, bool value) = 0;
  virtual void AddDoubleAttribute(const char* name, double value) = 0;
  virtual void Release() = 0;
  // Names the owner of the texts written next ("node 'a'") in the refusal
  // of a text that no XML document can hold; empty for none.
  virtual void SetSubject(const std::string& subject) = 0;
  // The document is incomplete (an element could not be closed): the write
  // must fail.
  virtual void MarkFailed() noexcept = 0;
  virtual ~IXmlWriter() = default;
};

class XmlWriter : public IXmlWriter {
 public:
  XmlWriter() = default;
  ~XmlWriter() override = default;
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;

  // The sink of all text (not owned).
  void SetOutput(IXmlWriterOutput* output) override;
  // Start tag of an element that holds child elements; one level deeper.
  void OpenElement(const char* name) override;
  // One level up, then the end tag.
  void CloseElement(const char* name) override;
  // A null text gives an empty-element tag; any other text a start tag, the
  // escaped text and the end tag on one line. With escape set a backslash is
  // doubled, which the reader's GetContent turns back.
  void WriteElement(const char* name, const char* text, bool escape) override;
  void AddAttribute(const char* name, const char* value) override;
  void AddIntAttribute(const char* name, int value) override;
  void AddBoolAttribute(const char* name, bool value) override;
  void AddDoubleAttribute(const char* name, double value) override;
  void Release() override;
  void SetSubject(const std::string& subject) override { subject_ = subject; }
  void MarkFailed() noexcept override { writeFailed_ = true; }

  // Starts a document at depth 0, with the XML declaration when asked.
  void WriteDeclaration(bool declaration);
  void WriteStylesheet(const char* href);
  void WriteDoctype(const char* rootName, const char* systemId);
  // The values on one line, separated by blanks; a value equal to
  // markerValue is written as markerText when that is given.
  void WriteDoubleArray(const char* name, const double* values, int count,
                        const char* markerText, double markerValue);
  void WriteStringArray(const char* name, const char* const* strings, int count);
  void WriteComment(const char* text);

  int GetDepth() const { return depth_; }
  // True once the output refused text (or there was no output to take it),
  // or an element could not be closed.
  bool HasWriteError() const { return writeFailed_; }
  // Empty, or why the first text that no XML document can hold was not
  // written: "<subject>: its text in the attribute 'label' of the element
  // 'state' holds the control character U+0007, which no XML document can
  // hold". A saver then refuses the whole document.
  const std::string& UnwritableText() const { return unwritable_; }
  // Notes a part the document cannot hold as it is (said after the
  // subject, as above) unless one was noted before: the saver refuses it.
  void NoteUnwritable(const std::string& why) {
    if (unwritable_.empty()) unwritable_ = (subject_.empty() ? std::string() : subject_ + ": ") + why;
  }

  // Appends text with the five XML entities, and tab, carriage return and
  // line feed as the character references "&#9;", "&#13;" and "&#10;", which
  // every XML reader gives back as they are (in attributes as well, where a
  // reader turns the characters themselves into blanks). With the escape
  // flag a backslash is doubled. Text that is not UTF-8 is written as the
  // Latin-1 it is taken for everywhere else. Returns 0, or the first
  // character no XML document can hold (the control characters other than
  // tab, carriage return and line feed, U+FFFE and U+FFFF), which is written
  // as '?'.
  static int Escape(std::string* out, const char* text, bool escape);
  // The shortest text that reads back as the same double
  // (VRK_appendShortest): "nan", "inf" and "-inf" for the others.
  static void AppendDouble(std::string* out, double value);

 protected:
  // Kinds of start tag: empty element, element with children, element whose
  // text follows on the same line.
  static const int kEmptyTag = 0;
  static const int kOpenTag = 1;
  static const int kTextTag = 2;

  void WriteIndent();
  void WriteStartTag(const char* name, int kind);

 private:
  void AppendEndTag(const char* name);
  void Flush();
  // Hands a line that grew into a whole piece (a long number list) to the
  // output; false once the output refused text, when the rest of the line is
  // not worth formatting.
  bool PassPiece();
  // Escape into the line; a character no document can hold is noted with
  // where it stood (the element, and the attribute when given).
  void EscapeInto(const char* text, bool escape, const char* element, const char* attribute);

  IXmlWriterOutput* output_ = nullptr;  // not owned
  std::vector<std::pair<std::string, std::string>> pending_;
  int depth_ = 0;
  std::string line_;  // text not yet handed to the output
  bool writeFailed_ = false;
  std::string subject_;
  std::string unwritable_;
};

// Opens an element on construction and closes it on destruction, so that
// elements close on every way out of a saver's function but an exception
// (which abandons the document). An element left open marks the write
// failed, so that the document is never taken for whole.
class XmlScopedElement {
 public:
  XmlScopedElement(IXmlWriter* writer, const char* name);
  ~XmlScopedElement();
  XmlScopedElement(const XmlScopedElement&) = delete;
  XmlScopedElement& operator=(const XmlScopedElement&) = delete;

 private:
  std::string name_;
  IXmlWriter* writer_;
  // Exceptions in flight when the element was opened.
  int uncaught_;
};

#endif
