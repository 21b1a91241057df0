// VRK_timeLimit: the time limit of a structure search. The learners read it
// in whole seconds of the wall clock (time and difftime), counted from the
// moment the search starts, and each looks at it only at its own
// checkpoints; a limit below 1 second is none. The seconds it reports were
// measured on the steady clock.
#ifndef TARSK_LEARNING_STRUCTURE_TIME_LIMIT_H
#define TARSK_LEARNING_STRUCTURE_TIME_LIMIT_H

#include <chrono>
#include <ctime>
#include <string>

class VRK_timeLimit {
 public:
  explicit VRK_timeLimit(int seconds) : VRK_timeLimit(seconds, 0.0) {}
  // A limit counted from `ago` seconds before now: what a search does once
  // its limit has passed, without waiting for it.
  VRK_timeLimit(int seconds, double ago);

  // Whether more whole seconds than the limit have passed since the start.
  bool Passed() const;
  // "the time limit of 1 s ran out after 4.8 s".
  std::string RanOutText() const;

 private:
  int seconds_;
  time_t start_;
  std::chrono::steady_clock::time_point steadyStart_;
};

#endif
