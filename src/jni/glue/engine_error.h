// The binding's exception for a failed engine operation, and the helpers that
// raise it. Its message names the code and the operation:
//   "TARSK error <code> in function <op>" followed by ". <text>" for a non-empty text.
#ifndef TARSK_JNI_GLUE_ENGINE_ERROR_H
#define TARSK_JNI_GLUE_ENGINE_ERROR_H

#include <stdexcept>
#include <string>

class VRK_logger;

class tarsk_exception : public std::runtime_error {
 public:
  tarsk_exception(const char* op, int code, const char* text = nullptr);
  tarsk_exception(const char* op, int code, const std::string& text)
      : tarsk_exception(op, code, text.c_str()) {}

  int code;
};

// Raises the operation's error when the engine status is not 0.
void RaiseIfFailed(const char* op, int status);
// The same with a text after the code (read only on failure).
void RaiseIfFailed(const char* op, int status, const std::string& text);
// Raises the operation's error when a getter answers a negative code, else
// hands the answer back.
int RaiseIfNegative(const char* op, int answer);

// The message of a tarsk_exception; a null or empty text adds nothing.
std::string EngineErrorMessage(const char* op, int code, const char* text);

[[noreturn]] void ThrowEngineError(const char* op, int code);
[[noreturn]] void ThrowEngineError(const char* op, int code, const char* text);
[[noreturn]] void ThrowEngineError(const char* op, int code, const std::string& text);

// Every message the Logger holds, in recording order, each after a line feed;
// empty when it holds none (a redirected Logger holds none).
std::string LoggerText(const VRK_logger& logger);

// Raises the error with the Logger's messages as its text, one per line.
[[noreturn]] void ThrowEngineErrorWithLog(const char* op, int code, const VRK_logger& logger);
// The same when the engine status is not 0.
void RaiseIfFailedWithLog(const char* op, int status, const VRK_logger& logger);

#endif
