// Random choices for the grammar walks: files built from what a format's
// grammar allows (every statement, block and table form, also those the
// engine never writes), with random sizes, legal and edge values, and parts
// missing or repeated. Each format's walk lives in its own file and draws
// from one GrammarRandom, so that a seed names one file exactly.
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_RANDOM_H

#include <algorithm>
#include <cstdint>
#include <functional>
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
  // A row of n probabilities as texts: mostly one that sums to 1 as
  // written (to 17 or to 6 digits), now and then one of Probability()
  // entries that need not.
  std::vector<std::string> DistributionRow(int n);
  // `rows` such rows, one after another, as a table lists them.
  std::vector<std::string> DistributionRows(int rows, int n);
  // A count a list should have, now and then (a Slip) one off or 0.
  int Miscount(int right);

  // The items in a random order.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    std::shuffle(items.begin(), items.end(), rng_);
  }

  // A name made of letters, digits and '_': at times starting with a digit,
  // all digits, long, or equal to one given before (`earlier`).
  std::string Name(const std::vector<std::string>& earlier = {});
  // `count` state names for one node: most "s0", "s1", ..., the rest Name()s,
  // which may repeat one given before in the list.
  std::vector<std::string> StateNames(int count);
  // A name that begins with a letter or '_' (as most grammars' identifiers
  // must), of letters, digits and '_'.
  std::string Identifier();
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

  // A walk reaches deep only through files that read: a file made with
  // legal-only on keeps to what the grammar allows (EdgeInt in the int
  // range, Name an identifier, EdgeNumber finite), and Slip, the chance of a
  // deliberate mistake, is 0. Off (the default) changes nothing.
  void SetLegalOnly(bool on) { legalOnly_ = on; }
  bool LegalOnly() const { return legalOnly_; }
  // True with the chance p, unless legal-only is on.
  bool Slip(double p) { return !legalOnly_ && Chance(p); }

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
  // the limit), and with the given chance (a Slip) one more or one fewer.
  long long TableCount(const std::vector<int>& sizes, double wrongSize, long long limit = 4096);

  std::mt19937_64& Engine() { return rng_; }

 private:
  std::mt19937_64 rng_;
  bool legalOnly_ = false;
};

// Text for an XML attribute or element, its markup characters escaped.
std::string XmlEscaped(const std::string& text);

}  // namespace tarsk_test

#endif
