#include "foundation/xml_reader.h"

#include <expat.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/number_text.h"
#include "foundation/system_calls.h"
#include "foundation/xml_error_handler.h"
#include "foundation/xml_handler.h"
#include "foundation/xml_input_stream.h"
#include "foundation/xml_raw_reference.h"

namespace {

// White space that separates the words of a tokenized element. Bytes from
// 0x80 up belong to UTF-8 sequences and never separate words, whatever the
// locale says.
bool IsWordSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

// expat calls back through plain functions; these forward to the reader.
struct XmlReader::Callbacks {
  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XmlReader*>(data)->OnStartElement(name, attributes);
  }
  static void XMLCALL End(void* data, const XML_Char*) {
    static_cast<XmlReader*>(data)->OnEndElement();
  }
  static void XMLCALL Text(void* data, const XML_Char* text, int length) {
    static_cast<XmlReader*>(data)->OnText(text, length);
  }
  // The documents of this engine never declare entities; an internal entity
  // that expands to markup would add content the document does not show,
  // so a declaration stops the parse.
  static void XMLCALL Entity(void* data, const XML_Char* name, int, const XML_Char*, int,
                             const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    std::string message = "Entity declarations are not accepted (entity '";
    message.append(name != nullptr ? name : "").append("')");
    static_cast<XmlReader*>(data)->ReportError(message.c_str());
  }
  // A document type declaration may hold, or point to, declarations the
  // parser does not read; from here on references it cannot resolve are
  // passed over instead of refused, so the reader looks for them itself.
  static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<XmlReader*>(data)->hasDoctype_ = true;
  }
  static void XMLCALL Declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
    XmlReader* reader = static_cast<XmlReader*>(data);
    reader->latin1_ = reader->inputEncoding_ == nullptr && encoding != nullptr &&
                      strcasecmp(encoding, "ISO-8859-1") == 0;
  }
  // A reference in text to an entity the parser found no declaration for.
  static void XMLCALL Skipped(void* data, const XML_Char* name, int) {
    XmlReader* reader = static_cast<XmlReader*>(data);
    int line, column;
    reader->GetPosition(&line, &column);
    reader->ReportUnknownEntity(name != nullptr ? name : "", line, column);
  }
  // An attribute's default value in the document type declaration.
  static void XMLCALL Attlist(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                              const XML_Char* value, int) {
    if (value != nullptr) static_cast<XmlReader*>(data)->CheckRawReferences(true);
  }
};

XmlReader::XmlReader() = default;

XmlReader::~XmlReader() {
  if (parser_) XML_ParserFree(parser_);
}

bool XmlReader::Read(const char* path, XmlBinding* root, IXmlErrorHandler* errors) {
  // Binary mode: expat sees the bytes as they are and counts lines itself.
  FILE* file = VRK_fopen(path, "rb");
  if (!file) {
    int err = errno;
    aborted_ = true;
    if (errors) {
      std::string message("Can't open file ");
      message.append(path ? path : "").append(": ").append(VRK_openErrorText(err));
      errors->OnError(message.c_str(), 0, 0);
    }
    return false;
  }
  XmlInputFileStream input(file);
  bool ok;
  try {
    ok = Parse(&input, root, errors);
  } catch (...) {
    fclose(file);
    throw;
  }
  // A read error looks like the end of the file to the parse; a document that
  // happened to be complete at that point must still not count as read.
  bool readFailed = input.HasError();
  fclose(file);
  if (ok && readFailed) {
    aborted_ = true;
    if (errors) {
      std::string message("Can't read file ");
      message.append(path).append(": ").append(strerror(input.ErrorNumber() ? input.ErrorNumber() : EIO));
      errors->OnError(message.c_str(), 0, 0);
    }
    return false;
  }
  return ok;
}

bool XmlReader::ReadString(const char* text, XmlBinding* root, IXmlErrorHandler* errors) {
  if (!text) text = "";
  XmlInputStringStream input(text, text + strlen(text));
  inputEncoding_ = "UTF-8";
  bool ok = Parse(&input, root, errors);
  inputEncoding_ = nullptr;
  return ok;
}

bool XmlReader::Parse(IXmlInputStream* input, XmlBinding* root, IXmlErrorHandler* errors) {
  if (parser_) {
    // A handler started another parse on the same reader: the state of the
    // running one would be lost.
    if (errors) errors->OnError("The XML reader is already parsing", 0, 0);
    return false;
  }
  XML_Parser parser = XML_ParserCreate(inputEncoding_);
  if (!parser) {
    // Memory, not the document: the operation's refusal for want of memory
    // says so (-42), with what was left.
    aborted_ = true;
    throw std::bad_alloc();
  }
  parser_ = parser;
  root_ = root;
  errors_ = errors;
  aborted_ = false;
  depth_ = 0;
  skipped_ = 0;
  sawElement_ = false;
  attributes_ = nullptr;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, Callbacks::Start, Callbacks::End);
  XML_SetCharacterDataHandler(parser, Callbacks::Text);
  XML_SetEntityDeclHandler(parser, Callbacks::Entity);
  XML_SetStartDoctypeDeclHandler(parser, Callbacks::Doctype);
  XML_SetXmlDeclHandler(parser, Callbacks::Declaration);
  XML_SetSkippedEntityHandler(parser, Callbacks::Skipped);
  XML_SetAttlistDeclHandler(parser, Callbacks::Attlist);
  hasDoctype_ = false;
  latin1_ = false;

  XmlInputStringStream noInput(nullptr, nullptr);
  if (!input) input = &noInput;
  // The parser scans a piece of markup it could not complete (a comment, a
  // start tag, an attribute value) again from its start with every further
  // call, so with chunks of one size a piece of n bytes would cost n * n /
  // chunk. While it holds such a piece back, each chunk is twice the last and
  // the whole piece costs a few times its length; the next chunk after it is
  // of the usual size again.
  char small[kChunkSize];
  std::unique_ptr<char[]> large;
  char* buffer = small;
  int chunk = kChunkSize;
  long long fed = 0;
  bool ok = false, noMemory = false;
  for (;;) {
    int n = input->Read(buffer, chunk);
    if (n < 0) n = 0;
    if (n > chunk) n = chunk;
    bool last = n < chunk;
    XML_Status status = XML_Parse(parser, buffer, n, last ? XML_TRUE : XML_FALSE);
    // A fatal error of our own stops expat too; it was reported already.
    if (aborted_) break;
    if (status != XML_STATUS_OK) {
      aborted_ = true;
      noMemory = XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY;
      if (errors_ && !noMemory) {
        int line, column;
        GetPosition(&line, &column);
        XML_Error code = XML_GetErrorCode(parser);
        std::string text = XML_ErrorString(code);
        // Text that is no markup at all ("syntax error" on a data file read
        // as a network) is named as what it is.
        if (!sawElement_ && (code == XML_ERROR_SYNTAX || code == XML_ERROR_INVALID_TOKEN))
          text = "not an XML document: " + text + " before its first element";
        errors_->OnError(text.c_str(), line, column);
      }
      break;
    }
    if (last) {
      ok = true;
      break;
    }
    fed += n;
    // Where the parser stands: the start of what it holds back (none when it
    // cannot say).
    long long at = static_cast<long long>(XML_GetCurrentByteIndex(parser));
    long long pending = at >= 0 && at <= fed ? fed - at : 0;
    int next = kChunkSize;
    if (pending > chunk / 2 && chunk <= kMaxChunkSize / 2) {
      // Without the memory for a larger chunk the read goes on in the
      // present one: slower, never wrong.
      std::unique_ptr<char[]> grown(new (std::nothrow) char[static_cast<size_t>(chunk) * 2]);
      if (grown) {
        large = std::move(grown);
        next = chunk * 2;
      } else {
        next = chunk;
      }
    } else if (pending > chunk / 2) {
      next = chunk;
    }
    chunk = next;
    buffer = chunk > kChunkSize ? large.get() : small;
  }

  if (errors_) errors_->OnParseEnd();
  depth_ = 0;
  skipped_ = 0;
  attributes_ = nullptr;
  root_ = nullptr;
  errors_ = nullptr;
  parser_ = nullptr;
  XML_ParserFree(parser);
  // The parser's own memory was refused: no fault of the document.
  if (noMemory) throw std::bad_alloc();
  return ok;
}

void XmlReader::Stop() {
  aborted_ = true;
  if (!parser_) return;
  XML_SetElementHandler(parser_, nullptr, nullptr);
  XML_SetCharacterDataHandler(parser_, nullptr);
  XML_SetEntityDeclHandler(parser_, nullptr);
  XML_SetSkippedEntityHandler(parser_, nullptr);
  XML_SetAttlistDeclHandler(parser_, nullptr);
  XML_StopParser(parser_, XML_FALSE);
}

void XmlReader::ReportError(const char* message) {
  int line, column;
  GetPosition(&line, &column);
  ReportErrorAt(message, line, column);
}

void XmlReader::ReportErrorAt(const char* message, int line, int column) {
  // The first error stops the load; anything the stopped handler reports on
  // its way out would only repeat it.
  if (aborted_ && parser_) return;
  if (errors_) errors_->OnError(message ? message : "", line, column);
  Stop();
}

void XmlReader::ReportUnknownEntity(const std::string& name, int line, int column) {
  std::string message("undefined entity '&");
  message.append(name).append(";' (a DTD outside the document is never read)");
  ReportErrorAt(message.c_str(), line, column);
}

bool XmlReader::CheckRawReferences(bool literal) {
  if (!hasDoctype_ || !parser_ || aborted_) return true;
  int offset = 0, size = 0;
  const char* context = XML_GetInputContext(parser_, &offset, &size);
  // A parser built without its input context has no raw bytes to show;
  // every parser this engine is built with has them.
  if (context == nullptr || offset < 0 || offset >= size) return true;
  const char* begin = context + offset;
  const char* end = context + size;
  // What the markup starts with: '<' for a tag, for a literal its quote,
  // whose byte comes second in big-endian UTF-16.
  char first = '<';
  if (literal) first = begin[0] != '\0' || end - begin < 2 ? begin[0] : begin[1];
  XmlRawCoding coding = XmlRawCoding::Detect(begin, end, first, latin1_);
  if (literal) {
    end = XmlRawLiteralEnd(begin, end, coding);
  } else {
    // The parser gives the tag's length; should it not, the tag is measured
    // on its bytes, so that nothing after it (a comment that mentions an
    // entity, say) is taken for part of it.
    int count = XML_GetCurrentByteCount(parser_);
    end = count > 0 && count <= size - offset ? begin + count : XmlRawTagEnd(begin, end, coding);
  }
  XmlRawReference found;
  if (!XmlFindUnknownReference(begin, end, coding, &found)) return true;
  int line, column;
  GetPosition(&line, &column);
  ReportUnknownEntity(found.name, line + found.lines, found.lines > 0 ? found.column : column + found.column);
  return false;
}

void XmlReader::GetPosition(int* line, int* column) const {
  int l = 0, c = 0;
  if (parser_) {
    l = static_cast<int>(XML_GetCurrentLineNumber(parser_));
    c = static_cast<int>(XML_GetCurrentColumnNumber(parser_));
  }
  if (line) *line = l;
  if (column) *column = c;
}

void XmlReader::PushFrame(XmlBinding* binding, int mode) {
  sawElement_ = true;
  if (static_cast<size_t>(depth_) == frames_.size()) frames_.emplace_back();
  Frame& frame = frames_[depth_++];
  frame.binding = binding;
  frame.mode = mode;
  frame.text.clear();
  frame.seen.assign(binding ? binding->GetChildren().size() : 0, 0);
}

void XmlReader::OnStartElement(const char* name, const char** attributes) {
  if (!CheckRawReferences(false)) return;
  XmlBinding* binding;
  int parentMode;
  if (depth_ == 0) {
    if (!root_ || root_->GetName() != name) {
      std::string message("Unknown root element '");
      message.append(name).append("', expected '").append(root_ ? root_->GetName() : "");
      message.append("'");
      ReportError(message.c_str());
      return;
    }
    binding = root_;
    parentMode = XmlBinding::kModeStrict;
  } else {
    Frame& parent = frames_[depth_ - 1];
    if (!parent.binding) {
      // Inside a skipped subtree everything is skipped silently.
      if (++skipped_ > kMaxSkippedDepth)
        ReportError(("Elements nested more than " + std::to_string(kMaxSkippedDepth) +
                     " deep inside an unknown element; the document is damaged")
                        .c_str());
      return;
    }
    int index = parent.binding->FindChild(name);
    if (index < 0) {
      if (parent.mode & XmlBinding::kModeStrictElements) {
        std::string message("Unknown element '");
        message.append(name).append("' in '").append(parent.binding->GetName()).append("'");
        ReportError(message.c_str());
        return;
      }
      if (errors_) {
        int line, column;
        GetPosition(&line, &column);
        errors_->OnUnknownElement(name, parent.binding->GetName().c_str(), line, column);
      }
      PushFrame(nullptr, 0);
      return;
    }
    const XmlBinding::Child& child = parent.binding->GetChildren()[index];
    if (static_cast<size_t>(index) >= parent.seen.size()) parent.seen.resize(index + 1, 0);
    if (parent.seen[index] && !(child.flags & XmlBinding::kChildRepeats)) {
      std::string message("Multiple occurences of '");
      message.append(name).append("' not allowed in '").append(parent.binding->GetName());
      message.append("'");
      ReportError(message.c_str());
      return;
    }
    parent.seen[index] = 1;
    binding = child.binding;
    parentMode = parent.mode;
  }

  int mode = binding->GetMode() == XmlBinding::kModeInherit ? parentMode : binding->GetMode();

  for (const XmlBinding::Attribute& declared : binding->GetAttributes()) {
    if (!declared.required) continue;
    bool present = false;
    for (int i = 0; attributes[i]; i += 2)
      if (declared.name == attributes[i]) {
        present = true;
        break;
      }
    if (!present) {
      std::string message("Required attribute '");
      message.append(declared.name).append("' not found in element '").append(name).append("'");
      ReportError(message.c_str());
      return;
    }
  }
  for (int i = 0; attributes[i]; i += 2) {
    if (binding->IsAttributeDeclared(attributes[i])) continue;
    if (mode & XmlBinding::kModeStrictAttributes) {
      std::string message("Unknown attribute '");
      message.append(attributes[i]).append("' in element '").append(name).append("'");
      ReportError(message.c_str());
      return;
    }
    if (errors_) {
      int line, column;
      GetPosition(&line, &column);
      errors_->OnUnknownAttribute(name, attributes[i], line, column);
    }
  }

  IXmlHandler* handler = binding->GetHandler();
  if (handler) {
    attributes_ = attributes;
    handler->Start(*this);
    // expat's attribute array dies with this callback.
    attributes_ = nullptr;
    if (aborted_) return;
  }
  PushFrame(binding, mode);
}

void XmlReader::OnText(const char* text, int length) {
  if (depth_ == 0 || skipped_ > 0) return;
  Frame& frame = frames_[depth_ - 1];
  // Text of skipped elements is of no use to anybody.
  if (!frame.binding) return;
  IXmlHandler* handler = frame.binding->GetHandler();
  if (!handler || !handler->IsTokenized()) {
    frame.text.append(text, static_cast<size_t>(length));
    return;
  }
  // A word that reaches the end of this chunk stays in the buffer: expat may
  // hand the rest of it over in the next call.
  int i = 0;
  while (i < length) {
    if (IsWordSeparator(text[i])) {
      if (!frame.text.empty()) {
        handler->Token(*this);
        if (aborted_) return;
        frame.text.clear();
      }
      i++;
    } else {
      int j = i;
      while (j < length && !IsWordSeparator(text[j])) j++;
      frame.text.append(text + i, static_cast<size_t>(j - i));
      i = j;
    }
  }
}

void XmlReader::OnEndElement() {
  if (skipped_ > 0) {
    skipped_--;
    return;
  }
  if (depth_ == 0) return;
  Frame& frame = frames_[depth_ - 1];
  XmlBinding* binding = frame.binding;
  if (binding) {
    IXmlHandler* handler = binding->GetHandler();
    if (handler) {
      if (handler->IsTokenized() && !frame.text.empty()) {
        handler->Token(*this);
        if (aborted_) return;
      }
      handler->End(*this);
      if (aborted_) return;
    }
    for (const XmlBinding::Child& child : binding->GetChildren()) {
      if (!(child.flags & XmlBinding::kChildRequired)) continue;
      // Children are matched by name, so a child counts as present when any
      // declared child of its name was met.
      int index = binding->FindChild(child.binding->GetName().c_str());
      if (static_cast<size_t>(index) < frame.seen.size() && frame.seen[index]) continue;
      std::string message("Required element '");
      message.append(child.binding->GetName()).append("' not present in element '");
      message.append(binding->GetName()).append("'");
      ReportError(message.c_str());
      return;
    }
  }
  depth_--;
}

const std::string& XmlReader::GetTextBuffer() const {
  return depth_ > 0 ? frames_[depth_ - 1].text : EmptyText();
}

void XmlResolveEscapes(const std::string& text, const char* lineBreak, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      if (next == 'n')
        out->append(lineBreak);
      else
        out->push_back(next == 't' ? '\t' : next);
    } else {
      out->push_back(c);
    }
  }
}

const char* XmlReader::GetContent(std::string* out) const {
  if (!out) return "";
  XmlResolveEscapes(GetTextBuffer(), "\n", out);
  return out->c_str();
}

const char* XmlReader::FindAttribute(const char* name) const {
  if (!attributes_ || !name) return nullptr;
  for (int i = 0; attributes_[i]; i += 2)
    if (strcmp(attributes_[i], name) == 0) return attributes_[i + 1];
  return nullptr;
}

bool XmlReader::GetStringAttribute(const char* name, std::string* out) const {
  const char* value = FindAttribute(name);
  if (out) out->assign(value ? value : "");
  return value != nullptr;
}

bool XmlReader::GetBoolAttribute(const char* name, bool* out, bool defaultValue) {
  const char* value = FindAttribute(name);
  bool result;
  if (!value) {
    result = defaultValue;
  } else if (strcmp(value, "true") == 0) {
    result = true;
  } else if (strcmp(value, "false") == 0) {
    result = false;
  } else {
    std::string message("'true' or 'false' expected as value of boolean attribute '");
    message.append(name).append("'");
    ReportError(message.c_str());
    return false;
  }
  if (out) *out = result;
  return true;
}

bool XmlReader::GetIntAttribute(const char* name, int* out, int defaultValue) {
  const char* value = FindAttribute(name);
  if (!value) {
    if (out) *out = defaultValue;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  long number = strtol(value, &end, 10);
  // Trailing text after a number is tolerated; a text that is no number at
  // all reads as 0 with text left over. A number beyond the int range would
  // arrive silently changed, so it is refused as well.
  bool ok = (number != 0 || *end == '\0') && errno != ERANGE && number >= INT_MIN &&
            number <= INT_MAX;
  if (!ok) {
    std::string message("Integer value expected for attribute '");
    message.append(name).append("'");
    ReportError(message.c_str());
    return false;
  }
  if (out) *out = static_cast<int>(number);
  return true;
}

bool XmlReader::GetDoubleAttribute(const char* name, double* out, double defaultValue) {
  const char* value = FindAttribute(name);
  if (!value) {
    if (out) *out = defaultValue;
    return true;
  }
  char* end = nullptr;
  double number = VRK_strtod(value, &end);
  // NaN compares unequal to 0 and is taken.
  if (number == 0 && *end != '\0') {
    std::string message("Floating point value expected for attribute '");
    message.append(name).append("'");
    ReportError(message.c_str());
    return false;
  }
  if (out) *out = number;
  return true;
}

XmlBinding* XmlReader::CreateBinding(IXmlHandler* handler, const char* name, int mode) {
  return new XmlBinding(handler, name, mode);
}

void XmlReader::Release() { delete this; }

bool XmlReader::CheckVersion(const char* fileVersion, const char* supportedVersion) {
  if (!fileVersion) fileVersion = "";
  if (!supportedVersion) supportedVersion = "";
  if (VRK_strtod(supportedVersion, nullptr) < VRK_strtod(fileVersion, nullptr)) {
    std::string message("Invalid version number '");
    message.append(fileVersion).append("', expected ").append(supportedVersion).append("\n");
    ReportError(message.c_str());
    return false;
  }
  return true;
}
