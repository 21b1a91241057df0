#include "foundation/xml_error_handler.h"

#include "foundation/logger.h"

namespace {

const char* OrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

void XmlErrorHandler::SetContext(const char* sourceName, VRK_logger* logger) {
  sourceName_ = sourceName;
  logger_ = logger;
  warned_ = false;
  unknown_.clear();
  unknownIndex_.clear();
  othersCount_ = 0;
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
  LogUnknownContent();
  Log(kErrorCode, FormatError(message, line, column));
}

void XmlErrorHandler::OnUnknownElement(const char* element, const char* parent, int line,
                                       int column) {
  Gather(false, OrEmpty(element), OrEmpty(parent), line, column);
}

void XmlErrorHandler::OnUnknownAttribute(const char* element, const char* attribute, int line,
                                         int column) {
  Gather(true, OrEmpty(attribute), OrEmpty(element), line, column);
}

void XmlErrorHandler::Gather(bool attribute, const char* name, const char* element, int line,
                             int column) {
  warned_ = true;
  // A name that repeats mostly repeats in a row: counted without a lookup.
  if (last_ < unknown_.size()) {
    Unknown& u = unknown_[last_];
    if (u.attribute == attribute && u.name == name && u.element == element) {
      u.count++;
      return;
    }
  }
  // The key is built in a buffer kept from one call to the next: a
  // document of a million distinct names allocates nothing per name here.
  std::string& key = key_;
  key.assign(attribute ? "a" : "e");
  key.append(name).push_back('\0');
  key.append(element);
  auto found = unknownIndex_.find(key);
  if (found != unknownIndex_.end()) {
    last_ = found->second;
    unknown_[last_].count++;
    return;
  }
  if (unknown_.size() >= kMaxNamedWarnings) {
    if (othersCount_++ == 0) {
      othersLine_ = line;
      othersColumn_ = column;
    }
    return;
  }
  last_ = unknown_.size();
  unknownIndex_.emplace(key, last_);
  unknown_.push_back(Unknown{attribute, name, element, line, column, 1});
}

void XmlErrorHandler::LogUnknownContent() {
  for (const Unknown& u : unknown_) {
    std::string text(u.attribute ? "Warning: Ignored unknown attribute '" : "Warning: Ignored unknown element '");
    text.append(u.name).append("'");
    if (u.attribute) text.append(" in '").append(u.element).append("'");
    if (u.count > 1) {
      text.append(" ").append(std::to_string(u.count)).append(" times");
      if (!u.attribute) text.append(" in '").append(u.element).append("'");
      text.append(", first");
    }
    AppendPosition(&text, u.line, u.column);
    Log(kWarningCode, text);
  }
  if (othersCount_ > 0) {
    std::string text("Warning: Ignored ");
    text.append(std::to_string(othersCount_))
        .append(" more unknown elements or attributes, of other names than those above, first");
    AppendPosition(&text, othersLine_, othersColumn_);
    Log(kWarningCode, text);
  }
  // Logged once; the names are remembered no longer, so that an error
  // logged after them does not log them again.
  unknown_.clear();
  unknownIndex_.clear();
  othersCount_ = 0;
}

void XmlErrorHandler::ReportUnknownContent() {
  LogUnknownContent();
  if (warned_ && logger_)
    logger_->Error(kWarningCode, "XML contains unknown elements and/or attributes. ");
}
