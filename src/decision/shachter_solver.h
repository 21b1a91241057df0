// VRK_shachterSolver: the best-policy influence-diagram algorithm
// (influence-diagram code 1). It answers only what to do now: one
// recommended choice for the first decision without evidence, all of whose
// parents must have evidence.
//
// In a private working copy it merges the utility and MAU nodes into one
// utility node holding the sum of the terminal ones (at most 20 parents
// together; MAU expressions only where they are affine), turns
// every node into a chance node (the merged utility into a two-outcome node
// whose first outcome has the normalised utility as its probability, which is
// then observed), and from the last decision to the first fixes each decision
// to its most probable choice (the last of those equal within rounding).
// The first decision's choice is written into
// the solved network as a one-hot table. Evidence that is impossible
// whatever the decisions choose is refused first (impossible_evidence.h).
#ifndef TARSK_DECISION_SHACHTER_SOLVER_H
#define TARSK_DECISION_SHACHTER_SOLVER_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "network/network.h"

class VRK_shachterSolver {
 public:
  // Most parents the merged utility node may have.
  static constexpr int kMaxMergedParents = 20;

  VRK_shachterSolver();
  VRK_shachterSolver(const VRK_shachterSolver&) = delete;
  VRK_shachterSolver& operator=(const VRK_shachterSolver&) = delete;

  // 0 or a negative code.
  int Solve(VRK_network& network);
  // -43 when the network's evidence is impossible whatever the decisions
  // choose, asked first; else -2, logged with the reason, when the network
  // is not one this algorithm solves; 0 otherwise. Touches nothing, so that a
  // refused update can leave the values of the last one in place.
  int RefuseUnsolvable(VRK_network& network);

 private:
  // False, with the reason (naming the decision and its parents without
  // evidence), when the first decision without evidence has a parent without.
  bool CheckSolvable(std::string& why);
  // The network with every finding its evidence implies held as propagated
  // evidence: the network itself when it holds them all, else a copy that
  // derives them, made on first use.
  const VRK_network& Implied();
  std::string IdOf(int handle) const;
  int Run();
  void CollectDecisions();
  int MergeUtilityNodes();
  void ConvertToChanceNodes();
  int ChooseBestPolicy();

  VRK_network* network;
  VRK_network workingCopy;
  VRK_intArray decisions;
  int mergedUtilityNode = -1;
  VRK_intArray candidates;
  std::unique_ptr<VRK_network> implied;
  // The arcs of the assumed order added to the network, taken back when the
  // solve fails.
  std::vector<std::pair<int, int>> addedArcs;
  // The messages of the last run of the working copy, and whether the first
  // run, of the user's evidence alone, found it impossible.
  VRK_logger runLog;
  bool evidenceImpossible = false;
  // Whether this solve asked already whether the evidence is possible.
  bool evidenceChecked = false;
};

#endif
