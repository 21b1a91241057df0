#include "foundation/memory_budget.h"

#include "foundation/refused_request.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes; -1 when absent. Read
// with the system calls into a buffer on the stack: the memory left is asked
// for when memory has run out, and must be told without the heap.
int64_t ProcKilobytes(const char* file, const char* name) {
  int fd = open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[8192];
  size_t used = 0;
  while (used + 1 < sizeof text) {
    ssize_t got = read(fd, text + used, sizeof text - 1 - used);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    used += static_cast<size_t>(got);
  }
  close(fd);
  text[used] = '\0';
  size_t n = strlen(name);
  for (const char* line = text; line != nullptr && *line != '\0';) {
    if (strncmp(line, name, n) == 0 && line[n] == ':') {
      long long kb = 0;
      if (sscanf(line + n + 1, "%lld", &kb) != 1) return -1;
      return static_cast<int64_t>(kb) * 1024;
    }
    line = strchr(line, '\n');
    if (line != nullptr) line++;
  }
  return -1;
}

}  // namespace

VRK_memoryRoom VRK_roomLeft() {
  VRK_memoryRoom room;
  room.bytes = ProcKilobytes("/proc/meminfo", "MemAvailable");
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    int64_t mapped = ProcKilobytes("/proc/self/status", "VmSize");
    int64_t left = static_cast<int64_t>(limit.rlim_cur) - (mapped > 0 ? mapped : 0);
    if (left < 0) left = 0;
    if (room.bytes < 0 || left < room.bytes) {
      room.bytes = left;
      room.addressSpace = true;
    }
  }
  return room;
}

int64_t VRK_availableMemory() { return VRK_roomLeft().bytes; }

bool VRK_byteTextInto(int64_t bytes, char* text, size_t size) {
  if (bytes < 0 || text == nullptr || size == 0) return false;
  const double b = static_cast<double>(bytes);
  if (bytes < 1000)
    snprintf(text, size, "%lld bytes", static_cast<long long>(bytes));
  else if (bytes < 1000000)
    snprintf(text, size, "%.1f kB", b / 1e3);
  else if (bytes < 1000000000)
    snprintf(text, size, "%.1f MB", b / 1e6);
  else
    snprintf(text, size, "%.1f GB", b / 1e9);
  return true;
}

std::string VRK_byteText(int64_t bytes) {
  char text[64];
  if (!VRK_byteTextInto(bytes, text, sizeof text)) snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
  return text;
}

bool VRK_byteTextsApartInto(int64_t a, int64_t b, char* textA, char* textB, size_t size) {
  if (!VRK_byteTextInto(a, textA, size) || !VRK_byteTextInto(b, textB, size)) return false;
  if (a == b || strcmp(textA, textB) != 0) return true;
  // The same text for two counts: both in the unit it names, with more
  // digits until they differ (bytes, the last digit, always do).
  const char* space = strchr(textA, ' ');
  if (space == nullptr) return true;
  char unit[8];
  snprintf(unit, sizeof unit, "%s", space);
  const double scale = strcmp(unit, " kB") == 0 ? 1e3 : strcmp(unit, " MB") == 0 ? 1e6 : 1e9;
  for (int digits = 2; digits <= 9; digits++) {
    snprintf(textA, size, "%.*f%s", digits, static_cast<double>(a) / scale, unit);
    snprintf(textB, size, "%.*f%s", digits, static_cast<double>(b) / scale, unit);
    if (strcmp(textA, textB) != 0) break;
  }
  return true;
}

namespace {

// The room's words around its size, already written.
void RoomWordsInto(const char* bytes, bool addressSpace, bool is, char* text, size_t size) {
  if (addressSpace)
    snprintf(text, size, "%s of address space %sleft under the process's limit", bytes, is ? "is " : "");
  else
    snprintf(text, size, "%s of memory %savailable", bytes, is ? "is " : "");
}

// What is needed and the room left, told apart (VRK_byteTextsApartInto):
// the need's size into need, the room's words into left ("... is left") and
// with ("... left"). False when the room is unknown.
bool NeedAndRoomInto(int64_t needed, const VRK_memoryRoom& room, char* need, char* left, char* with, size_t size) {
  char bytes[64];
  if (room.bytes < 0 || !VRK_byteTextsApartInto(needed, room.bytes, need, bytes, std::min(size, sizeof bytes)))
    return false;
  RoomWordsInto(bytes, room.addressSpace, true, left, size);
  if (with != nullptr) RoomWordsInto(bytes, room.addressSpace, false, with, size);
  return true;
}

}  // namespace

bool VRK_roomTextInto(const VRK_memoryRoom& room, bool is, char* text, size_t size) {
  char bytes[32];
  if (text == nullptr || size == 0 || !VRK_byteTextInto(room.bytes, bytes, sizeof bytes)) return false;
  RoomWordsInto(bytes, room.addressSpace, is, text, size);
  return true;
}

std::string VRK_roomText(const VRK_memoryRoom& room, bool is) {
  char text[128];
  return VRK_roomTextInto(room, is, text, sizeof text) ? std::string(text) : std::string();
}

void VRK_askedAndLeftInto(int64_t asked, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  text[0] = '\0';
  const VRK_memoryRoom room = VRK_roomLeft();
  char left[128], with[128], need[64];
  const bool known = asked >= 0 ? NeedAndRoomInto(asked, room, need, left, with, sizeof left)
                                : VRK_roomTextInto(room, true, left, sizeof left) &&
                                      VRK_roomTextInto(room, false, with, sizeof with);
  if (asked >= 0 && (known || VRK_byteTextInto(asked, need, sizeof need))) {
    if (!known)
      snprintf(text, size, ": it asked for %s more, which the system refused", need);
    else if (room.bytes >= asked)
      // A request smaller than what is left can still be refused: the heap
      // grows by more than the request, and the room left may lie in pieces.
      snprintf(text, size,
               ": it asked for %s more, which the system refused with %s (the heap grows by more than one request "
               "at a time)",
               need, with);
    else
      snprintf(text, size, ": it asked for %s more, and only %s", need, left);
  } else if (known) {
    // Refused where the size asked for is not known: at least some of what
    // was left was not enough.
    char bytes[32];
    VRK_byteTextInto(room.bytes, bytes, sizeof bytes);
    snprintf(text, size, ": it needs more %s than the %s %s", room.addressSpace ? "address space" : "memory", bytes,
             room.addressSpace ? "left under the process's limit" : "that is available");
  }
}

bool VRK_fitsInMemory(int64_t bytes, const char* what, std::string* message, int64_t held) {
  VRK_memoryRoom room = VRK_roomLeft();
  if (room.bytes < 0 || bytes - held <= room.bytes) return true;
  room.bytes += held;
  if (message != nullptr) {
    char need[64], left[128];
    if (!NeedAndRoomInto(bytes, room, need, left, nullptr, sizeof left)) return false;
    *message = std::string(what != nullptr ? what : "A table") + " needs " + need + ", but only " + left;
  }
  return false;
}

void VRK_checkBlock(int64_t bytes) { VRK_checkBlock(bytes, "A table"); }

void VRK_checkBlock(int64_t bytes, const char* what) {
  if (bytes < kCheckedBlockBytes) return;
  std::string message;
  if (!VRK_fitsInMemory(bytes, what, &message)) throw VRK_memoryRefusal(message);
}

void VRK_refuseBlock(int64_t bytes) {
  std::string text = "A block of " + VRK_byteText(bytes) + " was refused";
  const std::string left = VRK_roomText(VRK_roomLeft(), false);
  if (!left.empty()) text += " with " + left;
  throw VRK_memoryRefusal(text);
}

std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context) {
  if (dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr) return e.what();
  std::string text = std::string("Out of memory ") + (context != nullptr ? context : "");
  // The context may have said what was left already.
  if (text.find(" of memory is available") != std::string::npos ||
      text.find(" of address space is left") != std::string::npos)
    return text;
  const VRK_refusedRequest* refused = dynamic_cast<const VRK_refusedRequest*>(&e);
  char tail[320];
  VRK_askedAndLeftInto(refused != nullptr ? static_cast<int64_t>(refused->Bytes()) : -1, tail, sizeof tail);
  return text + tail;
}

std::string VRK_needAndLeftText(const char* context, int64_t needed, const std::string& detail) {
  const VRK_memoryRoom room = VRK_roomLeft();
  char need[64], left[128];
  const bool known = NeedAndRoomInto(needed, room, need, left, nullptr, sizeof left);
  std::string text = std::string("Out of memory ") + (context != nullptr ? context : "") + ": it needs " +
                     (known ? std::string(need) : VRK_byteText(needed));
  if (known)
    text += std::string(", and ") + (room.bytes < needed ? "only " : "") + left;
  else
    text += ", and the system could not give it";
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context, int64_t needed) {
  bool refusal = dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr;
  return VRK_needAndLeftText(context, needed, refusal ? e.what() : "");
}
