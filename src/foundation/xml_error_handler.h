// Receiver of the XML reader's errors and warnings. The default one writes
// them, with their position, to a network's Logger.
#ifndef TARSK_FOUNDATION_XML_ERROR_HANDLER_H
#define TARSK_FOUNDATION_XML_ERROR_HANDLER_H

#include <string>
#include <unordered_map>
#include <vector>

class VRK_logger;

class IXmlErrorHandler {
 public:
  // A fatal error; the reader stops after it.
  virtual void OnError(const char* message, int line, int column) = 0;
  // An undeclared element under a lenient parent; it is skipped with its subtree.
  virtual void OnUnknownElement(const char* element, const char* parent, int line, int column) = 0;
  // An undeclared attribute of a lenient element; it is ignored.
  virtual void OnUnknownAttribute(const char* element, const char* attribute, int line,
                                  int column) = 0;
  // The parse is over, read whole or stopped.
  virtual void OnParseEnd() {}
  virtual ~IXmlErrorHandler() = default;
};

class XmlErrorHandler : public IXmlErrorHandler {
 public:
  // Errors are logged with this code, warnings with kWarningCode.
  static const int kErrorCode = -103;
  static const int kWarningCode = -100;

  // Distinct unknown names (with their element) that get a warning of their
  // own; occurrences of further names are counted in one last warning, so
  // that a document of a million made-up names neither fills the memory nor
  // the log.
  static const size_t kMaxNamedWarnings = 100;

  XmlErrorHandler() = default;

  // Logs the warnings gathered so far, then the error.
  void OnError(const char* message, int line, int column) override;
  // Unknown elements and attributes are gathered, not logged one by one: each
  // unknown name gets one warning, for each element it stands in, that gives
  // the first place it stood and how often it occurred. The warnings are
  // logged when the parse ends or an error comes, in the order their names
  // first appeared.
  void OnUnknownElement(const char* element, const char* parent, int line, int column) override;
  void OnUnknownAttribute(const char* element, const char* attribute, int line,
                          int column) override;
  void OnParseEnd() override { LogUnknownContent(); }

  // Names the source shown in messages (not copied; null for none), sets the
  // Logger that receives them (not owned; null for none) and forgets warnings.
  void SetContext(const char* sourceName, VRK_logger* logger);
  // After a load: the warnings not logged yet, then one summary warning when
  // any warning was given.
  void ReportUnknownContent();

  // "Error at <line>, <column>[ while loading <source>]: <message>"; an
  // error without a place (line 0: the file could not be opened or read) is
  // the message alone, followed by " (while loading <source>)" unless it
  // names the source itself.
  std::string FormatError(const char* message, int line, int column) const;
  // Appends " at <line>, <column>" and " while loading <source>" when a source is set.
  void AppendPosition(std::string* text, int line, int column) const;

  bool HasWarnings() const { return warned_; }
  const char* GetSourceName() const { return sourceName_; }
  VRK_logger* GetLogger() const { return logger_; }

 private:
  // One unknown name in one element: the first place and the count.
  struct Unknown {
    bool attribute;
    std::string name, element;
    int line, column;
    long long count;
  };

  void Log(int code, const std::string& text);
  void Gather(bool attribute, const char* name, const char* element, int line, int column);
  void LogUnknownContent();

  const char* sourceName_ = nullptr;
  bool warned_ = false;
  VRK_logger* logger_ = nullptr;
  std::vector<Unknown> unknown_;
  std::unordered_map<std::string, size_t> unknownIndex_;
  // The key of the last look-up (see Gather).
  std::string key_;
  // The entry counted last.
  size_t last_ = 0;
  // Occurrences of names beyond kMaxNamedWarnings, and the first of them.
  long long othersCount_ = 0;
  int othersLine_ = 0, othersColumn_ = 0;
};

#endif
