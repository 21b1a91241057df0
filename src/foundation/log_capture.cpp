#include "foundation/log_capture.h"

#include "foundation/thread_slot.h"

namespace {

// The entries of the thread's open captures. Thread-local: the engine serves
// each network from one thread at a time, and two threads working on two
// networks must not see each other's messages. The slots are plain values
// (thread_slot.h): the kept texts live on the heap, made on the first message
// and given back when the outermost capture closes, so that a call that logs
// nothing allocates nothing.
VRK_THREAD_SLOT std::vector<std::string>* t_kept = nullptr;
VRK_THREAD_SLOT std::vector<int>* t_codes = nullptr;  // the kept entries' codes
VRK_THREAD_SLOT std::size_t t_noted = 0;  // kept and dropped alike
VRK_THREAD_SLOT const VRK_logCapture* t_innermost = nullptr;
// Entries passed on to a redirect (noted already) or logged while muted.
VRK_THREAD_SLOT int t_forwarding = 0;

std::size_t KeptCount() { return t_kept != nullptr ? t_kept->size() : 0; }

}  // namespace

VRK_logCapture::VRK_logCapture() noexcept : outer_(t_innermost), firstKept_(KeptCount()), firstNoted_(t_noted) {
  t_innermost = this;
}

VRK_logCapture::~VRK_logCapture() {
  t_innermost = outer_;
  if (outer_ == nullptr) {
    // Nothing outlives the outermost capture: the next operation starts clean.
    delete t_kept;
    t_kept = nullptr;
    delete t_codes;
    t_codes = nullptr;
    t_noted = 0;
  }
}

const VRK_logCapture* VRK_logCapture::Innermost() noexcept { return t_innermost; }

void VRK_logCapture::Note(int code, const char* text) noexcept {
  if (t_innermost == nullptr || t_forwarding > 0) return;
  t_noted++;
  try {
    if (t_kept == nullptr) t_kept = new std::vector<std::string>();
    if (t_codes == nullptr) t_codes = new std::vector<int>();
    // Both lists grow together: room for the code first, so that a text
    // is never kept without it.
    if (t_kept->size() < kMaxEntries) {
      t_codes->reserve(t_kept->size() + 1);
      t_kept->emplace_back(text != nullptr ? text : "");
      t_codes->push_back(code);
    } else {
      // The last place holds the latest entry: a call that fails after a
      // flood of warnings still shows the error it failed with.
      t_kept->back() = text != nullptr ? text : "";
      t_codes->back() = code;
    }
  } catch (...) {
    // Out of memory: the entry still counts as dropped.
  }
}

VRK_logCapture::Forwarding::Forwarding() noexcept { t_forwarding++; }

VRK_logCapture::Forwarding::~Forwarding() { t_forwarding--; }

VRK_logCapture::Muted::Muted() noexcept { t_forwarding++; }

VRK_logCapture::Muted::~Muted() { t_forwarding--; }

std::vector<std::string> VRK_logCapture::Messages() const {
  if (firstKept_ >= KeptCount()) return {};
  return std::vector<std::string>(t_kept->begin() + static_cast<std::ptrdiff_t>(firstKept_), t_kept->end());
}

std::vector<int> VRK_logCapture::Codes() const {
  if (firstKept_ >= KeptCount() || t_codes == nullptr) return {};
  return std::vector<int>(t_codes->begin() + static_cast<std::ptrdiff_t>(firstKept_), t_codes->end());
}

std::size_t VRK_logCapture::Dropped() const {
  std::size_t noted = t_noted - firstNoted_;
  std::size_t count = KeptCount();
  std::size_t kept = count > firstKept_ ? count - firstKept_ : 0;
  return noted - kept;
}
