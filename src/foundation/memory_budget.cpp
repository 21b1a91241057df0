#include "foundation/memory_budget.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

// A "Name:   1234 kB" line of a /proc file, in bytes; -1 when absent.
int64_t ProcKilobytes(const char* file, const char* name) {
  FILE* f = fopen(file, "r");
  if (f == nullptr) return -1;
  char line[256];
  int64_t bytes = -1;
  size_t n = strlen(name);
  while (fgets(line, sizeof line, f) != nullptr) {
    if (strncmp(line, name, n) == 0 && line[n] == ':') {
      long long kb = 0;
      if (sscanf(line + n + 1, "%lld", &kb) == 1) bytes = static_cast<int64_t>(kb) * 1024;
      break;
    }
  }
  fclose(f);
  return bytes;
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

std::string VRK_byteText(int64_t bytes) {
  char text[64];
  const double b = static_cast<double>(bytes);
  if (bytes < 1000)
    snprintf(text, sizeof text, "%lld bytes", static_cast<long long>(bytes));
  else if (bytes < 1000000)
    snprintf(text, sizeof text, "%.1f kB", b / 1e3);
  else if (bytes < 1000000000)
    snprintf(text, sizeof text, "%.1f MB", b / 1e6);
  else
    snprintf(text, sizeof text, "%.1f GB", b / 1e9);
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
  // What the system could still give, when the context has not said it.
  int64_t available = VRK_availableMemory();
  if (available >= 0 && text.find(" of memory is available") == std::string::npos)
    text += " (only " + VRK_byteText(available) + " of memory is available)";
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
