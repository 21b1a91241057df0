// The configurations of a list of discrete nodes as indexes into a flat
// table of them (a joint distribution), for judging MAP answers: the index
// of a configuration, those one node's change away, and the best of those
// that single-node changes reach without passing a configuration of
// probability 0 (all a search that never moves to an impossible
// configuration can visit).
#ifndef TARSK_TESTS_SUPPORT_ASSIGNMENT_SPACE_H
#define TARSK_TESTS_SUPPORT_ASSIGNMENT_SPACE_H

#include <cstddef>
#include <vector>

namespace tarsk_test {

class AssignmentSpace {
 public:
  // One size per node; the last node varies fastest in the table, or the
  // first with lastFastest false.
  explicit AssignmentSpace(const std::vector<int>& sizes, bool lastFastest = true);

  size_t Size() const { return size_; }
  size_t Index(const std::vector<int>& states) const;
  // The configurations that differ from configuration a in one node.
  std::vector<size_t> Neighbours(size_t a) const;
  // The largest entry of the joint among the configurations that changes of
  // one node at a time reach from a through entries above 0.
  double BestReachable(const std::vector<double>& joint, size_t a) const;

 private:
  std::vector<int> sizes_;
  std::vector<size_t> strides_;
  size_t size_ = 1;
};

}  // namespace tarsk_test

#endif
