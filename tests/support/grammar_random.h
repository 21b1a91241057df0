// Random choices for the grammar walks: files built from what a format's
// grammar allows (every statement, block and table form, also those the
// engine never writes), with random sizes, legal and edge values, and parts
// missing or repeated. Each format's walk lives in its own file and draws
// from one GrammarRandom, so that a seed names one file exactly.
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace tarsk_test {

class GrammarRandom {
 public:
  explicit GrammarRandom(uint64_t seed) : rng_(seed) {}

  // A whole number in [lo, hi].
  int Int(int lo, int hi);
  // True with the given chance (0 to 1).
  bool Chance(double p);
  // One of the items, each as likely.
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  const char* Pick(std::initializer_list<const char*> items);

  // A count for a repeated part: mostly small, now and then 0 or large.
  int Count(int usual_max, int rare_max);
  // 0 to n - 1 in a random order.
  std::vector<int> Order(int n);
  // Distinct numbers below `below`, at most `most` of them, in a random
  // order (a node's parents among the nodes before it, say).
  std::vector<int> Subset(int below, int most);
  // White space between tokens: a blank, a tab, a line break or a run.
  std::string Blank();

  // A probability as text: plain, 0, 1, near 0 or 1, subnormal, or written
  // with an exponent.
  std::string Probability();
  // Any number as text, legal or at the edges: the extremes of doubles,
  // subnormals, negative values, huge exponents, integers with a sign.
  std::string EdgeNumber();
  // A whole number as text, at times out of range or signed.
  std::string EdgeInt();

  // A name made of letters, digits and '_': at times starting with a digit,
  // all digits, long, or equal to one given before (`earlier`).
  std::string Name(const std::vector<std::string>& earlier = {});
  // Text for a quoted string: plain, empty, with escapes, blanks, non-ASCII
  // letters or a quote character the format must escape.
  std::string Text();
  // A probability as Probability() gives it, with digits on both sides of
  // its point (formats whose numbers have no "1." or ".5").
  std::string DecimalProbability();
  // The text between double quotes, a quote inside escaped by a backslash.
  static std::string Quoted(const std::string& text);
  // The parts one after the other. The parts of a braced list are made in
  // their order, where those of a chain of + are made in an order each
  // compiler chooses: pieces drawn from the engine are joined with this, so
  // that a seed names the same file in every build.
  static std::string Cat(std::initializer_list<std::string> parts);

  std::mt19937_64& Engine() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

}  // namespace tarsk_test

#endif
