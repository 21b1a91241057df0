// Evidence items entered one after another in a chosen order, where every
// refusal must have a reason: the item, with the items accepted before it,
// has probability 0 (by enumeration), and is of a kind that may be refused.
#ifndef TARSK_TESTS_SUPPORT_ORDERED_ENTRY_H
#define TARSK_TESTS_SUPPORT_ORDERED_ENTRY_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tarsk_test {

struct OrderedEntry {
  // Sets item i; the setter's status.
  std::function<int(int)> enter;
  // The probability of the evidence of the items marked.
  std::function<double(const std::vector<bool>&)> mass;
  // Whether item i may be refused at all (a finding, say); empty: any.
  std::function<bool(int)> refusable;
  // What a failure says besides the item's refusal: the item, the route,
  // the network's last message.
  std::function<std::string(int)> describe;
};

// Enters the `count` items in `order` (indices into them); `accepted` gets
// one flag per item, true for each the network took. Each refusal without
// a reason fails the calling test. Answers the number refused.
int EnterInOrder(const OrderedEntry& entry, const std::vector<int>& order, size_t count, std::vector<bool>& accepted);

}  // namespace tarsk_test

#endif
