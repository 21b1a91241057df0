/*
 * Draws random pieces of text and numbers for building test files: counts, names, probabilities,
 * rows of them and nested tables. The members that draw take their randomness from the one engine
 * rng_, most of them through Int and Chance, so the order of draws decides what a seed produces,
 * and an added or moved draw changes what follows it. The flag legalOnly_ turns off the deliberate
 * mistakes and narrows names and numbers to accepted forms.
 */
#include "support/grammar_random.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

namespace tarsk_test {

// An empty range gives lo and takes nothing from the engine, so Int(0, -1) is 0.
int GrammarRandom::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> pick(lo, hi);
  return pick(rng_);
}

bool GrammarRandom::Chance(double p) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  return u(rng_) < p;
}

// The list must hold at least one item, since the index for an empty one is still 0.
const char* GrammarRandom::Pick(std::initializer_list<const char*> items) {
  auto it = items.begin();
  std::advance(it, Int(0, static_cast<int>(items.size()) - 1));
  return *it;
}

// The tests run in turn: 8 in 100 calls give 0, then 5 in 100 of the rest give a count from
// usual_max to rare_max, and what remains falls in 1 to usual_max.
int GrammarRandom::Count(int usual_max, int rare_max) {
  if (Chance(0.08)) return 0;
  if (Chance(0.05)) return Int(usual_max, rare_max);
  return Int(1, usual_max);
}

std::vector<int> GrammarRandom::Order(int n) {
  std::vector<int> order;
  for (int i = 0; i < n; i++) order.push_back(i);
  std::shuffle(order.begin(), order.end(), rng_);
  return order;
}

// Keeps the front of a shuffled list, which makes the numbers distinct without a check. With below
// 3 and a drawn length of 5, min holds the length to 3; resize would otherwise pad with zeros and
// repeat node 0. below must not be negative, as the length is cast to an unsigned type.
std::vector<int> GrammarRandom::Subset(int below, int most) {
  std::vector<int> all = Order(below);
  all.resize(static_cast<size_t>(std::min(below, Int(0, most))));
  return all;
}

std::string GrammarRandom::Blank() {
  switch (Int(0, 9)) {
    case 0:
      return "\t";
    case 1:
      return "\n";
    case 2:
      return " \n\t  ";
    default:
      return " ";
  }
}

std::string GrammarRandom::Probability() {
  switch (Int(0, 9)) {
    case 0:
      return "0";
    case 1:
      return "1";
    case 2:
      return Pick({"1e-320", "4.9e-324", "2.2250738585072014e-308", "1e-300", "1e-20"});
    case 3:
      return Pick({"0.9999999999999999", "1.0", "1.", ".5", "5e-1", "0.333333", "0.333334"});
    default: {
      char text[32];
      std::uniform_real_distribution<double> u(0.0, 1.0);
      // One draw after the other: the arguments of a call are made in an
      // order each compiler chooses.
      const char* format = Chance(0.5) ? "%.6g" : "%.17g";
      const double value = u(rng_);
      std::snprintf(text, sizeof text, format, value);
      return text;
    }
  }
}

// Turns ".5" into "0.5" and "1." into "1.0". front and back need a text that is not empty, which
// each branch of Probability gives.
std::string GrammarRandom::DecimalProbability() {
  std::string number = Probability();
  if (number.front() == '.') number = "0" + number;
  if (number.back() == '.') number += "0";
  return number;
}

std::string GrammarRandom::Cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  return out;
}

// Only the double quote gets a backslash. Backslashes in the text pass unchanged, so a text that
// holds them must bring them already paired, as the one in Text does.
std::string GrammarRandom::Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string GrammarRandom::EdgeNumber() {
  // The flag is tested before Chance, so with legal-only off no draw is spent here and the
  // sequence of a seed stays as it is.
  if (legalOnly_ && Chance(0.3))
    return Pick({"1e308", "1.7976931348623157e308", "-1e308", "5e-324", "1e-320", "2.2250738585072014e-308", "-1e-310",
                 "0", "-0", "12", "-7"});
  if (legalOnly_) return Probability();
  switch (Int(0, 7)) {
    case 0:
      return Pick({"1e308", "1.7976931348623157e308", "-1.7976931348623157e308", "1e309", "-1e400"});
    case 1:
      return Pick({"5e-324", "4.9e-324", "1e-320", "2.2250738585072014e-308", "-1e-310"});
    case 2:
      return Pick({"0", "-0", "+0", "0.0", "00", "-1", "+1"});
    case 3:
      return EdgeInt();
    default:
      return Probability();
  }
}

std::string GrammarRandom::EdgeInt() {
  if (legalOnly_) return Chance(0.1) ? Pick({"2147483647", "-2147483648", "-1", "0"}) : std::to_string(Int(0, 999));
  switch (Int(0, 5)) {
    case 0:
      return Pick({"2147483647", "2147483648", "-2147483648", "-1", "99999999999999999999", "+3"});
    default:
      return std::to_string(Int(0, 9));
  }
}

std::vector<std::string> GrammarRandom::DistributionRow(int n) {
  std::vector<std::string> row;
  if (n <= 0) return row;
  if (Chance(0.15)) {
    for (int i = 0; i < n; i++) row.push_back(Probability());
    return row;
  }
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> weights(static_cast<size_t>(n));
  double sum = 0;
  for (double& w : weights) sum += (w = Chance(0.1) ? 0.0 : u(rng_));
  // If each weight came out 0, the division by sum below would fail, so the first entry takes the
  // whole row.
  if (sum <= 0) weights[0] = sum = 1;
  const bool shortForm = Chance(0.3);
  double written = 0;
  for (int i = 0; i < n; i++) {
    char text[32];
    // The last entry takes what the others left, so that the row sums to 1
    // as written.
    double p = i + 1 < n ? weights[static_cast<size_t>(i)] / sum : 1.0 - written;
    // Rounding up can carry the written sum past 1: 0.666667, 0.166667 and 0.166667 leave
    // -0.000001 for a fourth entry, which is written as 0.
    if (p < 0) p = 0;
    std::snprintf(text, sizeof text, shortForm ? "%.6f" : "%.17g", p);
    // Adds the value as printed, not p itself, so that rounding is carried into the last entry:
    // three equal weights in the short form give 0.333333, 0.333333 and then 0.333334.
    written += std::strtod(text, nullptr);
    row.push_back(text);
  }
  return row;
}

std::vector<std::string> GrammarRandom::DistributionRows(int rows, int n) {
  std::vector<std::string> out;
  for (int r = 0; r < rows; r++)
    for (const std::string& p : DistributionRow(n)) out.push_back(p);
  return out;
}

// An error of one goes either way but never below 0, so a right count of 0 may stay 0. With
// legal-only on, both Slips fail and the count is returned unchanged.
int GrammarRandom::Miscount(int right) {
  if (Slip(0.04)) return std::max(0, right + (Chance(0.5) ? 1 : -1));
  if (Slip(0.01)) return 0;
  return right;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

std::vector<std::string> GrammarRandom::StateNames(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; k++) names.push_back(Chance(0.7) ? "s" + std::to_string(k) : Name(names));
  return names;
}

std::string GrammarRandom::Name(const std::vector<std::string>& earlier) {
  if (!earlier.empty() && !legalOnly_ && Chance(0.1)) return Pick(earlier);
  static const char kFirst[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
  std::string name;
  if (legalOnly_) {
    // The array's size counts the closing null, so size - 2 is the index of '_' and size - 3 that
    // of 'Z'.
    name += kFirst[Int(0, static_cast<int>(sizeof kFirst) - 3)];  // a letter
    const int more = Chance(0.05) ? Int(60, 200) : Int(0, 6);
    for (int i = 0; i < more; i++) name += kRest[Int(0, static_cast<int>(sizeof kRest) - 2)];
    return name;
  }
  switch (Int(0, 9)) {
    case 0:
      return std::to_string(Int(0, 12));  // all digits, as other tools name states
    case 1:
      name = std::to_string(Int(0, 9));  // a digit first
      break;
    case 2:
      name.assign(static_cast<size_t>(Int(60, 300)), 'n');  // long
      return name;
    default:
      name += kFirst[Int(0, static_cast<int>(sizeof kFirst) - 2)];
  }
  int more = Int(0, 6);
  for (int i = 0; i < more; i++) name += kRest[Int(0, static_cast<int>(sizeof kRest) - 2)];
  return name;
}

// Draws again until the first character is no digit. Two of the ten cases in Name begin with one,
// so the loop ends soon; with legal-only on the first name passes.
std::string GrammarRandom::Identifier() {
  for (;;) {
    std::string name = Name();
    if (!(name[0] >= '0' && name[0] <= '9')) return name;
  }
}

std::string GrammarRandom::Text() {
  switch (Int(0, 7)) {
    case 0:
      return "";
    case 1:
      return "with blanks  and\ttabs";
    case 2:
      return "caf\xc3\xa9 \xce\xb1\xce\xb2";  // UTF-8 letters
    case 3:
      return "back\\\\slash";
    default:
      return Name();
  }
}

// Sizes {2, 3} with inner 1 give one nested level and flat lists of three: ((a b c) (a b c)). An
// inner of 0 wraps each entry in a list of its own, and one beyond the number of dimensions gives
// a single flat list. item is called once per entry, in the order written.
std::string GrammarRandom::NestedList(const std::vector<int>& sizes, int inner, const ListStyle& style,
                                      const std::function<std::string()>& item) {
  const int outer = std::max(0, static_cast<int>(sizes.size()) - std::max(inner, 0));
  std::string out;
  // The entries of one innermost list.
  long long flat = 1;
  for (size_t i = static_cast<size_t>(outer); i < sizes.size(); i++) flat *= std::max(sizes[i], 0);
  std::function<void(int)> level = [&](int depth) {
    out += style.open;
    if (depth == outer) {
      for (long long k = 0; k < flat; k++) {
        if (k > 0) out += style.separator;
        out += item();
      }
    } else {
      for (int k = 0; k < sizes[static_cast<size_t>(depth)]; k++) {
        if (k > 0) out += style.separator;
        level(depth + 1);
      }
    }
    out += style.close;
  };
  level(0);
  return out;
}

long long GrammarRandom::TableCount(const std::vector<int>& sizes, double wrongSize, long long limit) {
  long long count = 1;
  // The limit is applied after each factor, which keeps the product small: {100, 100} stops at
  // 4096 under the default limit. A size of 0 or less makes the count 0.
  for (int size : sizes) count = std::min(limit, count * std::max(size, 0));
  if (Slip(wrongSize)) count = std::max(0LL, count + (Chance(0.5) ? 1 : -1));
  return count;
}

}  // namespace tarsk_test
