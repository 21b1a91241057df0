// Receiver of the XML reader's errors and warnings. The default one writes
// them, with their position, to a network's Logger.
#ifndef TARSK_FOUNDATION_XML_ERROR_HANDLER_H
#define TARSK_FOUNDATION_XML_ERROR_HANDLER_H

#include <string>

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
  virtual ~IXmlErrorHandler() = default;
};

class XmlErrorHandler : public IXmlErrorHandler {
 public:
  // Errors are logged with this code, warnings with kWarningCode.
  static const int kErrorCode = -103;
  static const int kWarningCode = -100;

  XmlErrorHandler() = default;

  void OnError(const char* message, int line, int column) override;
  void OnUnknownElement(const char* element, const char* parent, int line, int column) override;
  void OnUnknownAttribute(const char* element, const char* attribute, int line,
                          int column) override;

  // Names the source shown in messages (not copied; null for none), sets the
  // Logger that receives them (not owned; null for none) and forgets warnings.
  void SetContext(const char* sourceName, VRK_logger* logger);
  // After a load: one summary warning when any warning was given.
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
  void Log(int code, const std::string& text);

  const char* sourceName_ = nullptr;
  bool warned_ = false;
  VRK_logger* logger_ = nullptr;
};

#endif
