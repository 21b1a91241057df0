#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "network/network.h"

namespace tarsk_fuzz {

std::string TempPath(const char* suffix) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/tarsk-fuzz-" + std::to_string(getpid()) + suffix;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string ReadText(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

void Fail(const char* what, const std::string& detail, const VRK_network* network) {
  std::fprintf(stderr, "\n*** tarsk fuzz failure: %s\n", what);
  if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
  if (network != nullptr) {
    const VRK_network::Logger* log = network->GetLogger();
    for (int i = 0; i < log->GetNumberOfErrors(); i++)
      std::fprintf(stderr, "  log %d: %s\n", log->GetError(i), log->GetErrorMessage(i));
  }
  std::abort();
}

std::string Snapshot(VRK_network& network) {
  std::string out;
  if (network.WriteString(out) != 0) Fail("a network could not be written", out, &network);
  return out;
}

}  // namespace tarsk_fuzz
