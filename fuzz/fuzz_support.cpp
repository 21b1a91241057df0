#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "network/network.h"

namespace tarsk_fuzz {

void Fail(const char* what, const std::string& detail, const VRK_network* network) {
  std::fprintf(stderr, "\n*** tarsk fuzz failure: %s\n", what);
  // Control bytes (NUL above all) would hide the rest of the detail.
  for (unsigned char c : detail) {
    if (c < 0x20 && c != '\n' && c != '\t')
      std::fprintf(stderr, "\\x%02x", c);
    else
      std::fputc(c, stderr);
  }
  if (!detail.empty()) std::fputc('\n', stderr);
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

// A generator the engine makes without a seed draws one from the clock (the
// random functions of equations, a diagnosis session's start). In the
// harnesses the clock stands still, so that a fixed libFuzzer seed explores
// the same inputs on every run; libFuzzer itself keeps its own clocks.
extern "C" time_t time(time_t* out) {
  if (out != nullptr) *out = 0;
  return 0;
}
extern "C" clock_t clock() { return 0; }
