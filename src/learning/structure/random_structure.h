// VRK_randomStructure: random acyclic start structures of the Bayesian
// search: a random node order, then arcs from earlier to later nodes with the
// link probability under the parent limit; under background-knowledge marks
// (0 free, 1 forced, 2 forbidden) the forced arcs stay, count towards their
// child's parents before any random arc is drawn, and no forbidden arc is
// drawn. A non-zero seed repeats the sequence.
#ifndef TARSK_LEARNING_STRUCTURE_RANDOM_STRUCTURE_H
#define TARSK_LEARNING_STRUCTURE_RANDOM_STRUCTURE_H

#include <cstddef>
#include <vector>

#include "foundation/rand_gen.h"

class VRK_randomStructure {
 public:
  using Matrix = std::vector<std::vector<short>>;

  VRK_randomStructure(int seed, int parentLimit) : generator_(seed), parentLimit_(parentLimit) {}
  void Seed(int seed) { generator_.Seed(seed); }
  // The matrix is empty (drawn from scratch) or holds marks; on return it
  // is an adjacency matrix (1 for an arc).
  void Generate(int n, Matrix& matrix, double linkProbability);
  static bool PathExists(int from, int to, const Matrix& matrix, int n);

 private:
  static bool HasPath(const Matrix& matrix, int n, int from, int to, std::vector<char>& visited);

  VRK_randGen generator_;
  int parentLimit_;
};

#endif
