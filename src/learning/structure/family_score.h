// VRK_bsFamilyScore: one family (a node and its parent set) of the Bayesian
// search and its score: the BDeu log marginal likelihood of the data (prior
// count N' / (r q) per cell) plus the log of a structure prior in which each
// of the n - 1 possible parents is present with probability p. Computed once,
// on first request, from the count tree; a family never changes, a move of
// the search makes new family objects.
#ifndef TARSK_LEARNING_STRUCTURE_FAMILY_SCORE_H
#define TARSK_LEARNING_STRUCTURE_FAMILY_SCORE_H

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class VRK_countTree;

class VRK_bsFamilyScore {
 public:
  // Takes over the parent set (the caller's is left empty).
  VRK_bsFamilyScore(int node, int nodeCount, std::set<int>& parents, const std::vector<int>* stateCounts,
                    VRK_countTree* tree, double priorLinkProbability, double priorSampleSize);
  VRK_bsFamilyScore(const VRK_bsFamilyScore&) = default;

  double Score();
  // Takes a score computed before for the same family and the same data
  // (the search remembers them), so Score answers it without counting.
  void SetScore(double score) {
    cachedScore_ = score;
    dirty_ = false;
  }
  double LogMarginalLikelihood();
  // Cell counts N_ijk (r q of them, sorted) followed by the parent
  // configuration counts N_ij (q, sorted); answers r q.
  int64_t GetCounts(std::vector<int>& out);
  // The family's variables ascending, each with value 0; answers the
  // position of the node's own entry.
  int GetConfiguration(std::vector<std::pair<int, int>>& out) const;

  int GetNode() const { return node_; }
  const std::set<int>& GetParents() const { return parents_; }
  double GetAlpha() const { return alpha_; }
  int64_t GetQ() const { return q_; }

 private:
  int nodeCount_;
  int node_;
  std::set<int> parents_;
  const std::vector<int>* stateCounts_;
  double priorSampleSize_;
  double priorLinkProbability_;
  int r_;
  int64_t q_;
  double alpha_;
  double cachedScore_ = 0;
  bool dirty_ = true;
  VRK_countTree* tree_;
};

#endif
