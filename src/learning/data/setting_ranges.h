// VRK_settingRange: the values a learner's setting may take. A value outside
// them means nothing (no restart at all, a negative number of parents, a
// probability of 3), and a learner given one would learn from it silently:
// the Java setters refuse it with -4, leaving the setting as it was, and the
// learners refuse to learn (-4) when one was stored directly. The message
// names the setting, its setter, the value and the range.
#ifndef TARSK_LEARNING_DATA_SETTING_RANGES_H
#define TARSK_LEARNING_DATA_SETTING_RANGES_H

#include <initializer_list>
#include <string>
#include <utility>

class VRK_settingRange {
 public:
  // Whole numbers from `minimum` up; `zeroMeans` says what 0 stands for,
  // where it stands for something ("none").
  static constexpr VRK_settingRange AtLeast(const char* setter, const char* what, int minimum,
                                            const char* zeroMeans = nullptr) {
    return VRK_settingRange(setter, what, false, false, minimum, zeroMeans);
  }
  // Whole numbers from `minimum` to `maximum`, both included.
  static constexpr VRK_settingRange Between(const char* setter, const char* what, int minimum, int maximum) {
    return VRK_settingRange(setter, what, false, false, minimum, nullptr, maximum);
  }
  // Numbers between 0 and 1, the ends included or not.
  static constexpr VRK_settingRange UnitInterval(const char* setter, const char* what, bool endsIncluded) {
    return VRK_settingRange(setter, what, true, endsIncluded, 0, nullptr);
  }

  bool Accepts(double value) const;
  // Empty when the value is accepted; else, for instance, "the number of
  // restarts (setIterationCount) is 0: it must be 1 or more".
  std::string Refusal(double value) const;
  // The refusal of the first setting whose range refuses its value; empty
  // when every one is accepted.
  static std::string FirstRefusal(std::initializer_list<std::pair<const VRK_settingRange*, double>> settings);
  // The same as a sentence of its own: "The number of restarts ...".
  std::string RefusalSentence(double value) const;
  // The setter's name ("setIterationCount") and the engine operation its
  // refusal names ("SetIterationCount").
  const char* Setter() const { return setter_; }
  std::string Operation() const;

 private:
  constexpr VRK_settingRange(const char* setter, const char* what, bool unit, bool endsIncluded, int minimum,
                             const char* zeroMeans, int maximum = kNoMaximum)
      : setter_(setter), what_(what), unit_(unit), endsIncluded_(endsIncluded), minimum_(minimum),
        maximum_(maximum), zeroMeans_(zeroMeans) {}

  static constexpr int kNoMaximum = 2147483647;

  const char* setter_;
  const char* what_;
  bool unit_;
  bool endsIncluded_;
  int minimum_;
  int maximum_;  // kNoMaximum: none
  const char* zeroMeans_;
};

#endif
