#include "foundation/memory_budget.h"

#include "foundation/refused_request.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

int64_t VRK_availableMemory() {
  int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable");
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    int64_t mapped = ProcKilobytes("/proc/self/status", "VmSize");
    int64_t room = static_cast<int64_t>(limit.rlim_cur) - (mapped > 0 ? mapped : 0);
    if (room < 0) room = 0;
    if (available < 0 || room < available) available = room;
  }
  return available;
}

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

bool VRK_fitsInMemory(int64_t bytes, const char* what, std::string* message, int64_t held) {
  int64_t available = VRK_availableMemory();
  if (available < 0 || bytes - held <= available) return true;
  available += held;
  if (message != nullptr)
    *message = std::string(what != nullptr ? what : "A table") + " needs " + VRK_byteText(bytes) +
               ", but only " + VRK_byteText(available) + " of memory is available";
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
  int64_t available = VRK_availableMemory();
  if (available >= 0) text += " with " + VRK_byteText(available) + " of memory available";
  throw VRK_memoryRefusal(text);
}

std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context) {
  if (dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr) return e.what();
  std::string text = std::string("Out of memory ") + (context != nullptr ? context : "");
  // The context may have said what was left already.
  if (text.find(" of memory is available") != std::string::npos) return text;
  int64_t available = VRK_availableMemory();
  std::string left = available >= 0 ? VRK_byteText(available) + " of memory is available" : std::string();
  if (const VRK_refusedRequest* refused = dynamic_cast<const VRK_refusedRequest*>(&e)) {
    const int64_t asked = static_cast<int64_t>(refused->Bytes());
    text += ": it asked for " + VRK_byteText(asked) + " more";
    // A request smaller than what is left can still be refused: the heap
    // may need more room than the request to grow by it, and the room left
    // may lie in pieces.
    if (available >= asked)
      text += ", which the system refused with " + VRK_byteText(available) + " of memory available";
    else if (!left.empty())
      text += ", and only " + left;
  } else if (!left.empty()) {
    // Refused inside the standard library, which does not say how much it
    // asked for: at least some of what was left was not enough.
    text += ": it needs more memory than the " + VRK_byteText(available) + " that is available";
  }
  return text;
}

std::string VRK_needAndLeftText(const char* context, int64_t needed, const std::string& detail) {
  std::string text = std::string("Out of memory ") + (context != nullptr ? context : "") + ": it needs " +
                     VRK_byteText(needed);
  int64_t available = VRK_availableMemory();
  if (available >= 0)
    text += std::string(", and ") + (available < needed ? "only " : "") + VRK_byteText(available) +
            " of memory is available";
  else
    text += ", and the system could not give it";
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

std::string VRK_outOfMemoryText(const std::bad_alloc& e, const char* context, int64_t needed) {
  bool refusal = dynamic_cast<const VRK_memoryRefusal*>(&e) != nullptr;
  return VRK_needAndLeftText(context, needed, refusal ? e.what() : "");
}
