/*
 * Enters evidence items in a given order and checks each refusal against the probability of the
 * items taken so far.
 */
#include "support/ordered_entry.h"

#include <gtest/gtest.h>

namespace tarsk_test {

int EnterInOrder(const OrderedEntry& entry, const std::vector<int>& order, size_t count, std::vector<bool>& accepted) {
  accepted.assign(count, false);
  int refused = 0;
  for (int i : order) {
    const int status = entry.enter(i);
    if (status == 0) {
      accepted[static_cast<size_t>(i)] = true;
      continue;
    }
    refused++;
    // A reason: the item with what was accepted before it is impossible.
    std::vector<bool> upTo = accepted;
    // Marked in the copy only, so the refused item does not count as accepted for later ones.
    upTo[static_cast<size_t>(i)] = true;
    const bool may = !entry.refusable || entry.refusable(i);
    EXPECT_TRUE(may && entry.mass(upTo) == 0) << entry.describe(i) << " refused with " << status << " without a reason";
  }
  return refused;
}

}  // namespace tarsk_test
