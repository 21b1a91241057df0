#include "jni/glue/engine_error.h"

#include "foundation/logger.h"

std::string EngineErrorMessage(const char* op, int code, const char* text) {
  std::string message = "TARSK error ";
  message += std::to_string(code);
  message += " in function ";
  message += op ? op : "";
  if (text && *text) {
    message += ". ";
    message += text;
  }
  return message;
}

tarsk_exception::tarsk_exception(const char* op, int code, const char* text)
    : std::runtime_error(EngineErrorMessage(op, code, text)), code(code) {}

void ThrowEngineError(const char* op, int code) { throw tarsk_exception(op, code); }

void RaiseIfFailed(const char* op, int status) {
  if (status != 0) throw tarsk_exception(op, status);
}

void RaiseIfFailed(const char* op, int status, const std::string& text) {
  if (status != 0) throw tarsk_exception(op, status, text);
}

int RaiseIfNegative(const char* op, int answer) {
  if (answer < 0) throw tarsk_exception(op, answer);
  return answer;
}

void ThrowEngineError(const char* op, int code, const char* text) {
  throw tarsk_exception(op, code, text);
}

void ThrowEngineError(const char* op, int code, const std::string& text) {
  throw tarsk_exception(op, code, text);
}

std::string LoggerText(const VRK_logger& logger) {
  std::string text;
  int n = logger.GetNumberOfErrors();
  for (int i = 0; i < n; i++) {
    text += '\n';
    text += logger.GetErrorMessage(i);
  }
  return text;
}

void ThrowEngineErrorWithLog(const char* op, int code, const VRK_logger& logger) {
  throw tarsk_exception(op, code, LoggerText(logger));
}

void RaiseIfFailedWithLog(const char* op, int status, const VRK_logger& logger) {
  if (status != 0) ThrowEngineErrorWithLog(op, status, logger);
}
