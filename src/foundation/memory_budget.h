// How much memory a large table may take, asked before it is allocated.
// Allocation on Linux promises pages it may not have: a table far beyond
// the memory available is granted and the process is killed when it is
// filled. Blocks from kCheckedBlockBytes up are therefore compared with the
// memory the system can still give (MemAvailable, and the address-space
// limit of the process where one is set) and refused with a message that
// gives the size needed.
#ifndef TARSK_FOUNDATION_MEMORY_BUDGET_H
#define TARSK_FOUNDATION_MEMORY_BUDGET_H

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

// Blocks below this size are never checked: reading /proc costs more than
// they can harm.
constexpr int64_t kCheckedBlockBytes = int64_t(64) << 20;

// The bytes the system can still give this process; -1 when unknown. Reads
// /proc without the heap, so that it answers when memory has run out.
int64_t VRK_availableMemory();

// "512 bytes", "3.2 MB", "16.0 GB", in decimal units (1 GB = 10^9 bytes),
// so that a table of n entries of 8 bytes reads as the 8n bytes a reader
// works out.
std::string VRK_byteText(int64_t bytes);
// The same written into a caller's buffer, without the heap (for a message
// made when memory has run out); false, nothing written, for a negative
// count.
bool VRK_byteTextInto(int64_t bytes, char* text, size_t size);

// True when bytes fit in the memory available (or it cannot be known);
// otherwise message (when given) becomes "<what> needs <size>, but only
// <size> of memory is available". Bytes the caller already holds and will
// reuse (held) count as available.
bool VRK_fitsInMemory(int64_t bytes, const char* what, std::string* message, int64_t held = 0);

// What a refused allocation throws: a bad_alloc whose text says how much was
// needed, so that the operation that catches it can say so.
class VRK_memoryRefusal : public std::bad_alloc {
 public:
  explicit VRK_memoryRefusal(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// Throws VRK_memoryRefusal for a large block the system has refused: "A
// block of <size> was refused with <size> of memory available".
[[noreturn]] void VRK_refuseBlock(int64_t bytes);

// Throws VRK_memoryRefusal when a block of that many bytes (at least
// kCheckedBlockBytes) does not fit; its text names the block by what ("A
// table" when not given).
void VRK_checkBlock(int64_t bytes);
void VRK_checkBlock(int64_t bytes, const char* what);

// The text an operation logs for a bad_alloc it caught, saying what was
// needed and what is left: the refusal's own text; for a request the system
// refused (refused_request.h), "Out of memory <context>: it asked for <size>
// more, and only <size> of memory is available" (or, when more than that
// is left, "..., which the system refused with <size> of memory available");
// for a refusal of unknown size, "Out of memory <context>: it needs more
// memory than the <size> that is available". When the context gives the
// memory available itself, nothing is added.
std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context);

// The text of a refusal whose operation knows what it needed in all: "Out of
// memory <context>: it needs <size>, and only <size> of memory is
// available", with the refused block's own text in brackets when detail is
// not empty. The memory available is measured now: after the operation gave
// back what it held, it is what is left for another try.
std::string VRK_needAndLeftText(const char* context, int64_t needed, const std::string& detail);
// The same for a caught bad_alloc: a refusal's own text becomes the detail.
std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context, int64_t needed);

#endif
