// VRK_timeLimit: the time limit of a structure search, counted on the steady
// clock from the moment the search starts, to the fraction of a second: a
// limit of 1 s has passed once more than 1 s has gone by, and the seconds it
// reports are read from the same clock. The wall clock is never read, so
// setting the system's time neither ends a search nor prolongs it. Each
// learner looks at the limit only at its own checkpoints; a limit below 1
// second is none.
#ifndef TARSK_LEARNING_STRUCTURE_TIME_LIMIT_H
#define TARSK_LEARNING_STRUCTURE_TIME_LIMIT_H

#include <string>

#include "learning/data/setting_ranges.h"

class VRK_timeLimit {
 public:
  // The seconds a learner's limit may be (setMaxSearchTime), one range for
  // every structure learner: 0 or more, 0 for none.
  static constexpr VRK_settingRange kSecondsRange =
      VRK_settingRange::AtLeast("setMaxSearchTime", "the time limit in seconds", 0, "none");

  explicit VRK_timeLimit(int seconds) : VRK_timeLimit(seconds, 0.0) {}
  // A limit counted from `ago` seconds before now: what a search does once
  // its limit has passed, without waiting for it.
  VRK_timeLimit(int seconds, double ago);

  // Whether more than the limit's seconds have gone by since the start;
  // never for a limit below 1.
  bool Passed() const;
  // Seconds since the start.
  double Elapsed() const;
  // "the time limit of 1 s ran out after 4.8 s".
  std::string RanOutText() const;

 private:
  int seconds_;
  double start_;  // VRK_steadySeconds at the start
};

#endif
