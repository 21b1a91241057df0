#include "learning/structure/time_limit.h"

#include <cstdio>

#include "foundation/system_calls.h"

VRK_timeLimit::VRK_timeLimit(int seconds, double ago)
    : seconds_(seconds),
      start_(VRK_time(nullptr) - static_cast<time_t>(ago)),
      steadyStart_(std::chrono::steady_clock::now() -
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(ago))) {}

bool VRK_timeLimit::Passed() const { return seconds_ >= 1 && std::difftime(VRK_time(nullptr), start_) > seconds_; }

std::string VRK_timeLimit::RanOutText() const {
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - steadyStart_).count();
  char text[96];
  std::snprintf(text, sizeof text, "the time limit of %d s ran out after %.1f s", seconds_, elapsed);
  return text;
}
