#include "foundation/log_capture.h"

namespace {

// The entries of the thread's open captures. Thread-local: the engine serves
// each network from one thread at a time, and two threads working on two
// networks must not see each other's messages.
struct CaptureBuffer {
  std::vector<std::string> kept;
  std::size_t noted = 0;  // kept and dropped alike
};

thread_local CaptureBuffer t_buffer;
thread_local const VRK_logCapture* t_innermost = nullptr;
thread_local int t_forwarding = 0;

}  // namespace

VRK_logCapture::VRK_logCapture() noexcept
    : outer_(t_innermost), firstKept_(t_buffer.kept.size()), firstNoted_(t_buffer.noted) {
  t_innermost = this;
}

VRK_logCapture::~VRK_logCapture() {
  t_innermost = outer_;
  if (outer_ == nullptr) {
    // Nothing outlives the outermost capture: the next operation starts clean.
    std::vector<std::string>().swap(t_buffer.kept);
    t_buffer.noted = 0;
  }
}

const VRK_logCapture* VRK_logCapture::Innermost() noexcept { return t_innermost; }

void VRK_logCapture::Note(const char* text) noexcept {
  if (t_innermost == nullptr || t_forwarding > 0) return;
  t_buffer.noted++;
  try {
    if (t_buffer.kept.size() < kMaxEntries) {
      t_buffer.kept.emplace_back(text != nullptr ? text : "");
    } else {
      // The last place holds the latest entry: a call that fails after a
      // flood of warnings still shows the error it failed with.
      t_buffer.kept.back() = text != nullptr ? text : "";
    }
  } catch (...) {
    // Out of memory: the entry still counts as dropped.
  }
}

VRK_logCapture::Forwarding::Forwarding() noexcept { t_forwarding++; }

VRK_logCapture::Forwarding::~Forwarding() { t_forwarding--; }

std::vector<std::string> VRK_logCapture::Messages() const {
  if (firstKept_ >= t_buffer.kept.size()) return {};
  return std::vector<std::string>(t_buffer.kept.begin() + static_cast<std::ptrdiff_t>(firstKept_),
                                  t_buffer.kept.end());
}

std::size_t VRK_logCapture::Dropped() const {
  std::size_t noted = t_buffer.noted - firstNoted_;
  std::size_t kept = t_buffer.kept.size() > firstKept_ ? t_buffer.kept.size() - firstKept_ : 0;
  return noted - kept;
}
