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

// What the system can still give this process: the memory available, or,
// where the process has an address-space limit that leaves less, the room
// left under that limit. bytes is -1 when unknown. Read from /proc without
// the heap, so that it answers when memory has run out.
struct VRK_memoryRoom {
  int64_t bytes = -1;
  bool addressSpace = false;  // the address-space limit is what bounds it
};
VRK_memoryRoom VRK_roomLeft();
// Its bytes alone.
int64_t VRK_availableMemory();

// "12.0 MB of memory is available", or under an address-space limit "12.0
// MB of address space is left under the process's limit"; with `is` false
// the same without the verb ("12.0 MB of memory available"), to follow
// "with". Written without the heap; false, nothing written, when the room is
// unknown.
bool VRK_roomTextInto(const VRK_memoryRoom& room, bool is, char* text, size_t size);
std::string VRK_roomText(const VRK_memoryRoom& room, bool is = true);
// What a request the system refused asked for and what was left, to follow
// a context ("Out of memory while reading"): ": it asked for <size> more,
// and only <room>", or, when more than it asked for is left, ", which the
// system refused with <room> (the heap grows in pieces larger than one
// request, and what is left may lie in pieces)". asked -1 (not known): ": it
// needs more memory than the <room>". Written without the heap; the empty
// text when nothing is known.
void VRK_askedAndLeftInto(int64_t asked, char* text, size_t size);

// "512 bytes", "3.2 MB", "16.0 GB", in decimal units (1 GB = 10^9 bytes),
// so that a table of n entries of 8 bytes reads as the 8n bytes a reader
// works out.
std::string VRK_byteText(int64_t bytes);
// The same written into a caller's buffer, without the heap (for a message
// made when memory has run out); false, nothing written, for a negative
// count.
bool VRK_byteTextInto(int64_t bytes, char* text, size_t size);
// Two counts a message sets side by side (what is needed, what is left), as
// VRK_byteTextInto writes them, but where those read the same for different
// counts, with more digits in the same unit until they differ ("1.10 GB"
// and "1.09 GB", not "1.1 GB" twice). Without the heap; false for a negative
// count.
bool VRK_byteTextsApartInto(int64_t a, int64_t b, char* textA, char* textB, size_t size);

// True when bytes fit in the memory available (or it cannot be known);
// otherwise message (when given) becomes "<what> needs <size>, but only
// <room>" (VRK_roomText). Bytes the caller already holds and will reuse
// (held) count as available.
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
// block of <size> was refused with <room>".
[[noreturn]] void VRK_refuseBlock(int64_t bytes);

// Throws VRK_memoryRefusal when a block of that many bytes (at least
// kCheckedBlockBytes) does not fit; its text names the block by what ("A
// table" when not given).
void VRK_checkBlock(int64_t bytes);
void VRK_checkBlock(int64_t bytes, const char* what);

// The text an operation logs for a bad_alloc it caught, saying what was
// needed and what is left: the refusal's own text; otherwise "Out of memory
// <context>" followed by what VRK_askedAndLeftInto writes for the size of a
// request the system refused (refused_request.h), or for one of unknown
// size. When the context tells what was left itself, nothing is added.
std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context);

// The text of a refusal whose operation knows what it needed in all: "Out of
// memory <context>: it needs <size>, and only <room>", with the refused
// block's own text in brackets when detail is not empty. The memory available is measured now: after the operation gave
// back what it held, it is what is left for another try.
std::string VRK_needAndLeftText(const char* context, int64_t needed, const std::string& detail);
// The same for a caught bad_alloc: a refusal's own text becomes the detail.
std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context, int64_t needed);

#endif
