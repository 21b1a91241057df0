// Comparing a list of numbers with the expected one, item by item.
#ifndef TARSK_TESTS_SUPPORT_NEAR_ITEMS_H
#define TARSK_TESTS_SUPPORT_NEAR_ITEMS_H

#include <gtest/gtest.h>

#include <vector>

namespace tarsk_test {

// Fails the calling test unless the lists have the same length (then it
// compares nothing) and every item lies within the tolerance of its
// expected value; each item out of it is reported with its index.
inline void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected,
                       double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "item " << i;
}

}  // namespace tarsk_test

#endif
