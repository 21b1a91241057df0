// Randomized tests keep a committed seed count that CI runs in a few seconds;
// TARSK_WIDE_SEEDS widens every such test by hand, without a code edit, when
// hunting for rarer faults locally:
//   TARSK_WIDE_SEEDS=100 build/release/tests/test_decision
// runs a hundred times the committed seeds (the committed ones among them).
#ifndef TARSK_TESTS_SUPPORT_SEED_COUNT_H
#define TARSK_TESTS_SUPPORT_SEED_COUNT_H

namespace tarsk_test {

// The number of seeds to run: `committed`, times TARSK_WIDE_SEEDS when that
// holds a positive whole number, held to INT_MAX.
int SeedCount(int committed);

// The seeds 1 to SeedCount(committed), for a range-based loop:
//   for (int seed : tarsk_test::Seeds(40)) ...
// The count may be INT_MAX; the range counts with a wider integer, so the
// loop ends after seed INT_MAX, where `seed <= count` with an int seed would
// step past the largest int.
class SeedRange {
 public:
  class Iterator {
   public:
    explicit Iterator(long long at) : at_(at) {}
    int operator*() const { return static_cast<int>(at_); }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at_ != other.at_; }

   private:
    long long at_;
  };

  explicit SeedRange(int count) : count_(count < 0 ? 0 : count) {}
  Iterator begin() const { return Iterator(1); }
  Iterator end() const { return Iterator(static_cast<long long>(count_) + 1); }
  int size() const { return count_; }

 private:
  int count_;
};

inline SeedRange Seeds(int committed) { return SeedRange(SeedCount(committed)); }

}  // namespace tarsk_test

#endif
