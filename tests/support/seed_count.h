// Randomized tests keep a committed seed count that CI runs in a few seconds;
// TARSK_WIDE_SEEDS widens every such test by hand, without a code edit, when
// hunting for rarer faults locally:
//   TARSK_WIDE_SEEDS=100 build/release/tests/test_decision
// runs a hundred times the committed seeds (the committed ones among them).
#ifndef TARSK_TESTS_SUPPORT_SEED_COUNT_H
#define TARSK_TESTS_SUPPORT_SEED_COUNT_H

namespace tarsk_test {

// The number of seeds to run: `committed`, times TARSK_WIDE_SEEDS when that
// holds a positive whole number. A test that had its own variable passes its
// name as `ownEnv`: a count set there wins, so old habits keep working.
int SeedCount(int committed, const char* ownEnv = nullptr);

}  // namespace tarsk_test

#endif
