#include "foundation/xml_error_handler.h"

#include "foundation/logger.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void XmlErrorHandler::SetContext(const char* sourceName, VRK_logger* logger) {
  sourceName_ = sourceName;
  logger_ = logger;
  warned_ = false;
}

void XmlErrorHandler::AppendPosition(std::string* text, int line, int column) const {
  text->append(" at ");
  text->append(std::to_string(line));
  text->append(", ");
  text->append(std::to_string(column));
  if (sourceName_) {
    text->append(" while loading ");
    text->append(sourceName_);
  }
}

std::string XmlErrorHandler::FormatError(const char* message, int line, int column) const {
  // Line 0 is no place in the document: the file could not be opened or
  // read, or the parser could not start. Such a message names the file
  // itself where it matters; otherwise the source is added.
  if (line <= 0) {
    std::string text(OrEmpty(message));
    if (sourceName_ == nullptr || text.find(sourceName_) != std::string::npos) return text;
    return text + " (while loading " + sourceName_ + ")";
  }
  std::string text("Error");
  AppendPosition(&text, line, column);
  text.append(": ");
  text.append(OrEmpty(message));
  return text;
}

void XmlErrorHandler::Log(int code, const std::string& text) {
  if (logger_) logger_->Error(code, text.c_str());
}

void XmlErrorHandler::OnError(const char* message, int line, int column) {
  Log(kErrorCode, FormatError(message, line, column));
}

void XmlErrorHandler::OnUnknownElement(const char* element, const char* parent, int line,
                                       int column) {
  warned_ = true;
  std::string text("Warning: Ignored unknown element '");
  text.append(OrEmpty(element));
  text.append("'");
  AppendPosition(&text, line, column);
  Log(kWarningCode, text);
}

void XmlErrorHandler::OnUnknownAttribute(const char* element, const char* attribute, int line,
                                         int column) {
  warned_ = true;
  std::string text("Warning: Ignored unknown attribute '");
  text.append(OrEmpty(attribute));
  text.append("' in '");
  text.append(OrEmpty(element));
  text.append("'");
  AppendPosition(&text, line, column);
  Log(kWarningCode, text);
}

void XmlErrorHandler::ReportUnknownContent() {
  if (warned_ && logger_)
    logger_->Error(kWarningCode, "XML contains unknown elements and/or attributes. ");
}
