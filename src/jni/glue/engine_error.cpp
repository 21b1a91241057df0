#include "jni/glue/engine_error.h"

#include <string>
#include <vector>

#include "foundation/log_capture.h"

namespace {

// One form for every class: the head, and when anything says why, ". " and
// then each reason on a line of its own: the text the operation handed back
// first, then the messages it logged.
std::string FullMessage(const char* op, int code, const char* text) {
  std::string given = text ? text : "";
  std::string messages = CallLogText(given);
  std::string head = EngineErrorMessage(op, code, nullptr);
  if (given.empty() && messages.empty()) return head;
  return head + ". " + (given.empty() ? "" : "\n" + given) + messages;
}

}  // namespace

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

namespace {

// The code warnings are logged with; an entry of another negative code is an
// error, one of code 0 or above a note.
constexpr int kWarningCode = -100;

bool IsError(int code) { return code < 0 && code != kWarningCode; }

}  // namespace

std::string CallLogText(const std::string& text) {
  const VRK_logCapture* capture = VRK_logCapture::Innermost();
  if (capture == nullptr) return std::string();
  std::vector<std::string> messages = capture->Messages();
  const std::vector<int> codes = capture->Codes();
  const std::size_t dropped = capture->Dropped();
  // Errors first, in the order they were logged: they say why the call
  // failed. What the call passed over on the way (its warnings and notes)
  // follows, the first kShownOthers of them; a file of hundreds of warnings
  // still gives an exception one can read, which says where the rest are.
  std::string errors, others;
  std::size_t shownOthers = 0, hiddenOthers = 0;
  for (std::size_t i = 0; i < messages.size(); i++) {
    std::string& message = messages[i];
    const bool error = i < codes.size() && IsError(codes[i]);
    // Past the capture's cap the last message is the latest one: the count
    // of those it left out stands before it, where they were.
    if (dropped > 0 && i + 1 == messages.size()) {
      const std::string count = "\n(" + std::to_string(dropped) + " further messages not shown)";
      if (error)
        errors += count;
      else if (shownOthers < kShownOthers)
        others += count;
      else
        hiddenOthers += dropped;  // counted with the others not shown
    }
    // A message that ends its own line (a learner's data check) still takes
    // one line: the line breaks of the form come from here.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    // An operation that hands its message back as well as logging it (a
    // parser's error, say) shows it once.
    if (message.empty() || (!text.empty() && text.find(message) != std::string::npos)) continue;
    if (error) {
      errors += '\n';
      errors += message;
    } else if (shownOthers < kShownOthers) {
      others += '\n';
      others += message;
      shownOthers++;
    } else {
      hiddenOthers++;
    }
  }
  std::string out = errors + others;
  if (hiddenOthers > 0)
    out += "\n(" + std::to_string(hiddenOthers) +
           " further messages not shown; Network.redirectLog before the call writes every message)";
  if (dropped > 0 && messages.empty()) out += "\n(" + std::to_string(dropped) + " further messages not shown)";
  return out;
}

tarsk_exception::tarsk_exception(const char* op, int code, const char* text)
    : std::runtime_error(FullMessage(op, code, text)), code(code) {}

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
