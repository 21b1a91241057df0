#include "foundation/xml_writer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "foundation/number_text.h"
#include "foundation/output_pieces.h"
#include "foundation/text_encoding.h"
#include "foundation/xml_writer_output.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void XmlWriter::SetOutput(IXmlWriterOutput* output) { output_ = output; }

void XmlWriter::Release() { delete this; }

void XmlWriter::Flush() {
  if (line_.empty()) return;
  if (!output_ || !output_->WriteText(line_.c_str())) writeFailed_ = true;
  line_.clear();
}

bool XmlWriter::PassPiece() {
  if (VRK_isWholePiece(line_)) Flush();
  return !writeFailed_;
}

int XmlWriter::Escape(std::string* out, const char* text, bool escape) {
  if (!text) return 0;
  // A document must be UTF-8 for any reader to take it: text that is not is
  // written as the Latin-1 it is taken for everywhere else.
  size_t length = strlen(text);
  std::string converted;
  if (!VRK_isValidUtf8(text, length)) {
    converted = VRK_latin1ToUtf8(text, length);
    text = converted.c_str();
  }
  int unwritable = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
    unsigned char c = *p;
    // U+FFFE and U+FFFF are UTF-8 but no character of an XML document.
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) {
      if (unwritable == 0) unwritable = p[2] == 0xBE ? 0xFFFE : 0xFFFF;
      out->push_back('?');
      p += 2;
      continue;
    }
    switch (c) {
      case '<': out->append("&lt;"); continue;
      case '>': out->append("&gt;"); continue;
      case '&': out->append("&amp;"); continue;
      case '"': out->append("&quot;"); continue;
      case '\'': out->append("&apos;"); continue;
      // A reader turns these characters, written as they are, into blanks
      // in an attribute and a carriage return into a line feed anywhere;
      // their references come back as they were.
      case '\t': out->append("&#9;"); continue;
      case '\n': out->append("&#10;"); continue;
      case '\r': out->append("&#13;"); continue;
      case '\\':
        out->append(escape ? "\\\\" : "\\");
        continue;
      default: break;
    }
    if (c < 0x20) {
      if (unwritable == 0) unwritable = c;
      out->push_back('?');
      continue;
    }
    out->push_back(static_cast<char>(c));
  }
  return unwritable;
}

void XmlWriter::EscapeInto(const char* text, bool escape, const char* element, const char* attribute) {
  int c = Escape(&line_, text, escape);
  if (c == 0 || !unwritable_.empty()) return;
  char code[16];
  snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string where = attribute != nullptr
                          ? std::string("the attribute '") + attribute + "' of the element '" + OrEmpty(element) + "'"
                          : std::string("the element '") + OrEmpty(element) + "'";
  unwritable_ = (subject_.empty() ? std::string() : subject_ + ": ") + "its text in " + where + " holds " +
                (c < 0x20 ? "the control character " : "the non-character ") + code +
                ", which no XML document can hold";
}

void XmlWriter::AppendDouble(std::string* out, double value) { VRK_appendShortest(*out, value); }

void XmlWriter::WriteIndent() {
  // One tab per level shows the nesting; past a depth no reader follows by
  // eye, more tabs would only make a document of deeply nested elements (a
  // chain of submodels) grow with the square of its depth. Whitespace
  // between elements means nothing to a reader, so deeper lines keep the
  // deepest indentation.
  constexpr int kDeepestIndent = 32;
  if (depth_ > 0) line_.append(static_cast<size_t>(depth_ < kDeepestIndent ? depth_ : kDeepestIndent), '\t');
}

void XmlWriter::WriteStartTag(const char* name, int kind) {
  WriteIndent();
  line_.push_back('<');
  line_.append(OrEmpty(name));
  for (const auto& attribute : pending_) {
    line_.push_back(' ');
    line_.append(attribute.first);
    line_.append("=\"");
    EscapeInto(attribute.second.c_str(), false, name, attribute.first.c_str());
    line_.push_back('"');
  }
  pending_.clear();
  if (kind == kEmptyTag) {
    line_.append(" />\n");
    Flush();
  } else if (kind == kOpenTag) {
    line_.append(">\n");
    depth_++;
    Flush();
  } else {
    line_.push_back('>');
  }
}

void XmlWriter::AppendEndTag(const char* name) {
  line_.append("</");
  line_.append(OrEmpty(name));
  line_.append(">\n");
  Flush();
}

void XmlWriter::WriteDeclaration(bool declaration) {
  depth_ = 0;
  if (!declaration) return;
  line_.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  Flush();
}

void XmlWriter::WriteStylesheet(const char* href) {
  WriteDeclaration(true);
  line_.append("<?xml-stylesheet type=\"text/xsl\" href=\"");
  line_.append(OrEmpty(href));
  line_.append("\"?>\n");
  Flush();
}

void XmlWriter::WriteDoctype(const char* rootName, const char* systemId) {
  WriteDeclaration(true);
  line_.append("<!DOCTYPE ");
  line_.append(OrEmpty(rootName));
  line_.append(" SYSTEM \"");
  line_.append(OrEmpty(systemId));
  line_.append("\">\n");
  Flush();
}

void XmlWriter::AddAttribute(const char* name, const char* value) {
  pending_.emplace_back(OrEmpty(name), OrEmpty(value));
}

void XmlWriter::AddIntAttribute(const char* name, int value) {
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%d", value);
  pending_.emplace_back(OrEmpty(name), buffer);
}

void XmlWriter::AddBoolAttribute(const char* name, bool value) {
  pending_.emplace_back(OrEmpty(name), value ? "true" : "false");
}

void XmlWriter::AddDoubleAttribute(const char* name, double value) {
  std::string text;
  AppendDouble(&text, value);
  pending_.emplace_back(OrEmpty(name), std::move(text));
}

void XmlWriter::OpenElement(const char* name) { WriteStartTag(name, kOpenTag); }

void XmlWriter::CloseElement(const char* name) {
  // An unbalanced close must not turn the indentation negative.
  if (depth_ > 0) depth_--;
  WriteIndent();
  AppendEndTag(name);
}

void XmlWriter::WriteElement(const char* name, const char* text, bool escape) {
  if (!text) {
    WriteStartTag(name, kEmptyTag);
    return;
  }
  WriteStartTag(name, kTextTag);
  EscapeInto(text, escape, name, nullptr);
  AppendEndTag(name);
}

void XmlWriter::WriteDoubleArray(const char* name, const double* values, int count,
                                 const char* markerText, double markerValue) {
  WriteStartTag(name, kTextTag);
  for (int i = 0; values && i < count; i++) {
    if (i > 0) line_.push_back(' ');
    if (markerText && values[i] == markerValue)
      line_.append(markerText);
    else
      AppendDouble(&line_, values[i]);
    if (!PassPiece()) break;
  }
  AppendEndTag(name);
}

void XmlWriter::WriteStringArray(const char* name, const char* const* strings, int count) {
  WriteStartTag(name, kTextTag);
  for (int i = 0; strings && i < count; i++) {
    if (i > 0) line_.push_back(' ');
    // The entries are identifiers as a rule, which escaping leaves alone; any
    // other text still makes well-formed XML.
    EscapeInto(strings[i], false, name, nullptr);
    if (!PassPiece()) break;
  }
  AppendEndTag(name);
}

void XmlWriter::WriteComment(const char* text) {
  WriteIndent();
  line_.append("<!-- ");
  line_.append(OrEmpty(text));
  line_.append(" -->\n");
  Flush();
}

XmlScopedElement::XmlScopedElement(IXmlWriter* writer, const char* name)
    : name_(OrEmpty(name)), writer_(writer), uncaught_(std::uncaught_exceptions()) {
  if (writer_) writer_->OpenElement(name_.c_str());
}

// An exception on its way out (memory refused while the element's content
// was written) leaves the document unfinished: closing the element now would
// only write more of it, or throw a second exception from a destructor,
// which ends the process. Either way the element stays open, and the writer
// is told, so that no caller takes what was written for a whole document.
XmlScopedElement::~XmlScopedElement() {
  if (writer_ == nullptr) return;
  if (std::uncaught_exceptions() > uncaught_) {
    writer_->MarkFailed();
    return;
  }
  try {
    writer_->CloseElement(name_.c_str());
  } catch (...) {
    writer_->MarkFailed();
  }
}
