// VRK_bsSearch: hill climbing with random restarts over acyclic structures,
// maximising the sum of the family scores. Each restart starts from the
// empty structure (the first, without marks) or a random one, and applies the
// best single-arc addition, reversal or deletion until nothing improves; in
// greedy thick thinning mode it first only adds arcs, then only deletes
// them, and goes on alternating until neither phase finds a move that raises
// the score, so that the result is a local optimum for single additions and
// deletions. A per-child cache of the best move with its ready-made families and
// a bit per evaluated move limit the work after each move to what changed.
// Node k is the k-th live node of the network and column k of the data.
#ifndef TARSK_LEARNING_STRUCTURE_BS_SEARCH_H
#define TARSK_LEARNING_STRUCTURE_BS_SEARCH_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/int_array.h"
#include "learning/structure/arc_constraints.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/family_score.h"
#include "learning/structure/random_structure.h"

class VRK_dataset;
class VRK_network;
class VRK_progress;
struct VRK_dataMatch;

// Told after every restart with a network holding its structure; writes the
// score that stands for the restart; a non-zero status ends the search.
class VRK_bsIterationCallback {
 public:
  virtual ~VRK_bsIterationCallback() = default;
  virtual int OnIteration(int restart, VRK_network* network, const VRK_dataset& data,
                          const std::vector<VRK_dataMatch>& matches, VRK_progress* progress, double* score,
                          double totalScore, double bestScore) = 0;
};

class VRK_bsSearch {
 public:
  using Structure = VRK_bsArcConstraints::Structure;
  using Marks = VRK_bsArcConstraints::Marks;

  VRK_bsSearch(VRK_network* network, const VRK_dataset* data, const std::vector<VRK_dataMatch>* matches,
               int iterationCount, const Marks* marks, double linkProbability, double priorLinkProbability,
               int maxParents, int priorSampleSize, int randSeed, int maxSearchTime, int64_t memoryLimit);
  ~VRK_bsSearch();

  int Search(VRK_progress* progress, VRK_bsIterationCallback* callback, bool greedyThickThinning);
  double GetBestScore() const { return bestScore_; }
  int GetBestIteration() const { return bestIteration_; }
  const Structure& GetBestStructure() const { return bestStructure_; }

  void SetStructure(const Structure& structure);
  // excluded: bit per move kind that may not be applied; such moves are not
  // even ranked, so a child whose best move is excluded still offers its best
  // allowed one. Answers the number of moves applied.
  int HillClimb(unsigned excluded);
  bool EvaluateMove(int i, int j);
  void ResetMoveCache();
  // 0, or the first refusal of an arc (logged by the network).
  int AddArcsToNetwork(const Structure& structure, VRK_network& network) const;

 private:
  using Family = std::unique_ptr<VRK_bsFamilyScore>;
  Family MakeFamily(int node, std::set<int> parents);
  void ClearEvaluatedRow(int row, const std::set<int>& parents, int other);

  VRK_network* network_;
  const VRK_dataset* data_;
  const std::vector<VRK_dataMatch>* matches_;
  int iterationCount_;
  int n_;
  const Marks* marks_;
  int priorSampleSize_;
  double linkProbability_;
  double priorLinkProbability_;
  [[maybe_unused]] int randSeed_;  // the start structures take the seed themselves
  int maxSearchTime_;
  unsigned excluded_ = 0;  // the move kinds the current climb leaves out
  double totalScore_ = 0;
  double bestScore_;
  int bestIteration_ = -1;
  VRK_intArray handles_;
  VRK_bsArcConstraints constraints_;
  VRK_randomStructure startStructures_;
  Structure structure_;
  Structure bestStructure_;
  std::vector<std::vector<char>> evaluated_;
  std::vector<Family> families_;
  std::vector<Family> candidates_;
  std::vector<Family> secondCandidates_;
  std::vector<int> stateCounts_;
  std::vector<int> bestOther_;
  std::vector<char> valid_;
  std::vector<double> bestGains_;
  std::vector<int> bestKinds_;
  VRK_countTree tree_;
  // Family scores by node and parent set: moves evaluated again after a
  // step, reversals and restarts ask for many families scored before.
  std::unordered_map<std::string, double> scoreMemo_;
};

#endif
