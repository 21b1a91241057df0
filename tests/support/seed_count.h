// Randomized tests keep a committed seed count that CI runs in a few seconds;
// TARSK_WIDE_SEEDS widens every such test by hand, without a code edit, when
// hunting for rarer faults locally:
//   TARSK_WIDE_SEEDS=100 build/release/tests/test_decision
// runs a hundred times the committed seeds (the committed ones among them).
// TARSK_SEED_BASE moves the seeds of Seeds() past the ones run before:
//   TARSK_SEED_BASE=1000000 TARSK_WIDE_SEEDS=50 build/release/tests/test_network
// runs seeds 1000001 onwards, none of them committed.
#ifndef TARSK_TESTS_SUPPORT_SEED_COUNT_H
#define TARSK_TESTS_SUPPORT_SEED_COUNT_H

namespace tarsk_test {

// The number of seeds to run: `committed`, times TARSK_WIDE_SEEDS when that
// holds a positive whole number, held to INT_MAX.
int SeedCount(int committed);

// The seed before the first one Seeds() gives: TARSK_SEED_BASE when that
// holds a positive whole number, else 0. Held so that the last seed of a
// range that starts after it is still an int.
int SeedBase(int count);

// The seeds base + 1 to base + SeedCount(committed), base 0 unless
// TARSK_SEED_BASE says otherwise, for a range-based loop:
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

  explicit SeedRange(int count, int base = 0) : count_(count < 0 ? 0 : count), base_(base < 0 ? 0 : base) {}
  Iterator begin() const { return Iterator(static_cast<long long>(base_) + 1); }
  Iterator end() const { return Iterator(static_cast<long long>(base_) + count_ + 1); }
  int size() const { return count_; }

 private:
  int count_;
  int base_;
};

inline SeedRange Seeds(int committed) {
  const int count = SeedCount(committed);
  return SeedRange(count, SeedBase(count));
}

}  // namespace tarsk_test

#endif
