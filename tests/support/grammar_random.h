// Random choices for the grammar walks: files built from what a format's
// grammar allows (every statement, block and table form, also those the
// engine never writes), with random sizes, legal and edge values, and parts
// missing or repeated. Each format's walk lives in its own file and draws
// from one GrammarRandom, so that a seed names one file exactly.
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace tarsk_test {

class GrammarRandom {
 public:
  // Half the files of a walk have no flaws (see Flaw), the others a random
  // rate of them.
  explicit GrammarRandom(uint64_t seed) : rng_(seed) { flawRate_ = Chance(0.5) ? 0 : Chance(0.5) ? 1 : 0.3; }

  // A whole number in [lo, hi].
  int Int(int lo, int hi);
  // True with the given chance (0 to 1).
  bool Chance(double p);
  // A chance of a flaw (a part missing, repeated, out of place or of the
  // wrong size), scaled by the file's flaw rate: a walk makes a share of
  // its files without flaws, so that most files reach what a file that
  // is read holds.
  bool Flaw(double p) { return flawRate_ > 0 && Chance(p * flawRate_); }
  void SetFlawRate(double rate) { flawRate_ = rate; }
  // One of the items, each as likely.
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Int(0, static_cast<int>(items.size()) - 1))];
  }
  const char* Pick(std::initializer_list<const char*> items);

  // A count for a repeated part: mostly small, now and then 0 or large.
  int Count(int usual_max, int rare_max);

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
  // A name that begins with a letter or '_' (as most grammars' identifiers
  // must), of letters, digits and '_'.
  std::string Identifier();
  // Text for a quoted string: plain, empty, with escapes, blanks, non-ASCII
  // letters or a quote character the format must escape.
  std::string Text();

  // A table as nested lists: one level of `open` ... `close` per
  // dimension but the last `inner` ones, whose entries stand in one flat
  // list; entries and lists are separated by `separator`. Each entry is
  // what `item` gives. With no dimensions, one flat list of one entry.
  struct ListStyle {
    const char* open = "(";
    const char* close = ")";
    const char* separator = " ";
  };
  static std::string NestedList(const std::vector<int>& sizes, int inner, const ListStyle& style,
                                const std::function<std::string()>& item);
  // The entries of a table of the given dimensions (their product, held to
  // the limit), and with the given chance one more or one fewer.
  long long TableCount(const std::vector<int>& sizes, double wrongSize, long long limit = 4096);

  std::mt19937_64& Engine() { return rng_; }

 private:
  std::mt19937_64 rng_;
  double flawRate_ = 1;
};

}  // namespace tarsk_test

#endif
