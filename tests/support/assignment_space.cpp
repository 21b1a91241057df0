/*
 * Turns a list of node states into one flat index through per-node strides, which the constructor
 * computes and the other methods share. BestReachable searches the table outward from one index by
 * way of Neighbours.
 */
#include "support/assignment_space.h"

#include <algorithm>

namespace tarsk_test {

AssignmentSpace::AssignmentSpace(const std::vector<int>& sizes, bool lastFastest)
    : sizes_(sizes), strides_(sizes.size(), 1) {
  for (size_t k = 0; k < sizes.size(); k++) {
    const size_t i = lastFastest ? sizes.size() - 1 - k : k;
    // size_ still holds the product of the sizes already placed: sizes {2, 3} with lastFastest
    // give strides {3, 1}.
    strides_[i] = size_;
    size_ *= static_cast<size_t>(sizes[i]);
  }
}

size_t AssignmentSpace::Index(const std::vector<int>& states) const {
  size_t a = 0;
  for (size_t i = 0; i < states.size() && i < strides_.size(); i++) a += static_cast<size_t>(states[i]) * strides_[i];
  return a;
}

std::vector<size_t> AssignmentSpace::Neighbours(size_t a) const {
  std::vector<size_t> out;
  for (size_t i = 0; i < sizes_.size(); i++) {
    const size_t n = static_cast<size_t>(sizes_[i]);
    // With those strides, index 4 has digits 1 and 1, so its neighbours are 1, 3 and 5.
    const size_t digit = (a / strides_[i]) % n;
    for (size_t x = 0; x < n; x++)
      if (x != digit) out.push_back(a + x * strides_[i] - digit * strides_[i]);
  }
  return out;
}

double AssignmentSpace::BestReachable(const std::vector<double>& joint, size_t a) const {
  std::vector<char> seen(joint.size(), 0);
  std::vector<size_t> open{a};
  seen[a] = 1;
  double best = 0;
  while (!open.empty()) {
    const size_t at = open.back();
    open.pop_back();
    best = std::max(best, joint[at]);
    for (size_t next : Neighbours(at))
      if (seen[next] == 0 && joint[next] > 0) {
        // Marked when pushed, not when popped, so no index enters open twice.
        seen[next] = 1;
        open.push_back(next);
      }
  }
  return best;
}

}  // namespace tarsk_test
