/*
 * Tests a setting's value against its range and words the refusal. Refusal asks Accepts first, and
 * the list check and the sentence form both build on Refusal, so an empty string means acceptance
 * throughout. Nothing is changed or logged here.
 */
#include "learning/data/setting_ranges.h"

#include <cctype>

#include "foundation/number_text.h"

bool VRK_settingRange::Accepts(double value) const {
  // Written so that NaN fails every test.
  if (!unit_) return value >= minimum_ && (maximum_ == kNoMaximum || value <= maximum_);
  // The unit interval ignores `minimum_` and `maximum_`; 0 and 1 themselves pass only with
  // `endsIncluded_`.
  return endsIncluded_ ? value >= 0 && value <= 1 : value > 0 && value < 1;
}

std::string VRK_settingRange::Refusal(double value) const {
  if (Accepts(value)) return std::string();
  // The text is preset because NaN, which differs from itself, skips the formatting below.
  char text[VRK_SHORTEST_TEXT_SIZE] = "NaN";
  if (value == value) VRK_formatShortest(text, value);
  std::string range;
  if (unit_)
    range = endsIncluded_ ? "it must lie between 0 and 1, both included"
                          : "it must lie between 0 and 1, neither included";
  else if (maximum_ != kNoMaximum)
    range = "it must lie between " + std::to_string(minimum_) + " and " + std::to_string(maximum_) + ", both included";
  else
    range = "it must be " + std::to_string(minimum_) + " or more" +
            (zeroMeans_ != nullptr ? std::string(" (0 for ") + zeroMeans_ + ")" : std::string());
  return std::string(what_) + " (" + setter_ + ") is " + text + ": " + range;
}

std::string VRK_settingRange::FirstRefusal(
    std::initializer_list<std::pair<const VRK_settingRange*, double>> settings) {
  // The order of the list decides which of several refusals is reported.
  for (const auto& setting : settings) {
    std::string refusal = setting.first->Refusal(setting.second);
    if (!refusal.empty()) return refusal;
  }
  return std::string();
}

std::string VRK_settingRange::RefusalSentence(double value) const {
  std::string text = Refusal(value);
  // toupper needs a value in the range of unsigned char, hence the inner cast.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string VRK_settingRange::Operation() const {
  std::string op = setter_;
  if (!op.empty()) op[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(op[0])));
  return op;
}
