#include "support/grammar_random.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>

namespace tarsk_test {

int GrammarRandom::Int(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> pick(lo, hi);
  return pick(rng_);
}

bool GrammarRandom::Chance(double p) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  return u(rng_) < p;
}

const char* GrammarRandom::Pick(std::initializer_list<const char*> items) {
  auto it = items.begin();
  std::advance(it, Int(0, static_cast<int>(items.size()) - 1));
  return *it;
}

int GrammarRandom::Count(int usual_max, int rare_max) {
  if (Chance(0.08)) return 0;
  if (Chance(0.05)) return Int(usual_max, rare_max);
  return Int(1, usual_max);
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
      std::snprintf(text, sizeof text, Chance(0.5) ? "%.6g" : "%.17g", u(rng_));
      return text;
    }
  }
}

std::string GrammarRandom::EdgeNumber() {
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
  switch (Int(0, 5)) {
    case 0:
      return Pick({"2147483647", "2147483648", "-2147483648", "-1", "99999999999999999999", "+3"});
    default:
      return std::to_string(Int(0, 9));
  }
}

std::string GrammarRandom::Name(const std::vector<std::string>& earlier) {
  if (!earlier.empty() && Chance(0.1)) return Pick(earlier);
  static const char kFirst[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  static const char kRest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789";
  std::string name;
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
  for (int size : sizes) count = std::min(limit, count * std::max(size, 0));
  if (Chance(wrongSize)) count = std::max(0LL, count + (Chance(0.5) ? 1 : -1));
  return count;
}

}  // namespace tarsk_test
