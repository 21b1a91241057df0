// The binding's exception for a failed engine operation, and the helpers that
// raise it. Its message names the code and the operation,
//   "TARSK error <code> in function <op>",
// and when anything says why, ". " and then each reason on a line of its own
// (after a line feed): the text the operation handed back, when not empty,
// then the engine's messages of the native call that raised it (those an open
// VRK_logCapture saw, see Guard). Whatever Logger the failing operation wrote
// to, redirected or not, the exception says why, and never repeats what an
// earlier call logged. Every class's exceptions have this one form (stated
// for Java users in the documentation of the package tarsk).
#ifndef TARSK_JNI_GLUE_ENGINE_ERROR_H
#define TARSK_JNI_GLUE_ENGINE_ERROR_H

#include <cstddef>
#include <stdexcept>
#include <string>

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

// "TARSK error <code> in function <op>", followed by ". <text>" for a text
// that is not null or empty (the head alone, without the line breaks of a
// tarsk_exception's message).
std::string EngineErrorMessage(const char* op, int code, const char* text);

// The messages logged since the innermost open capture of this thread began,
// each after a line feed, leaving out those the text holds already: the
// errors first, in the order logged, then the first kShownOthers of the
// warnings and notes; a last line counts the messages not shown and says
// where every one can be had. Empty without a capture or messages.
std::string CallLogText(const std::string& text);
// The warnings and notes an exception shows at most.
constexpr std::size_t kShownOthers = 10;

[[noreturn]] void ThrowEngineError(const char* op, int code);
[[noreturn]] void ThrowEngineError(const char* op, int code, const char* text);
[[noreturn]] void ThrowEngineError(const char* op, int code, const std::string& text);

#endif
