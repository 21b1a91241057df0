/*
 * Stores only the limit and a start reading of the steady clock; each query reads the clock
 * afresh, so elapsed time is never cached between checkpoints.
 */
#include "learning/structure/time_limit.h"

#include <cstdio>

#include "foundation/system_calls.h"

VRK_timeLimit::VRK_timeLimit(int seconds, double ago) : seconds_(seconds), start_(VRK_steadySeconds() - ago) {}

double VRK_timeLimit::Elapsed() const { return VRK_steadySeconds() - start_; }

bool VRK_timeLimit::Passed() const { return seconds_ >= 1 && Elapsed() > seconds_; }

std::string VRK_timeLimit::RanOutText() const {
  char text[96];
  std::snprintf(text, sizeof text, "the time limit of %d s ran out after %.1f s", seconds_, Elapsed());
  return text;
}
