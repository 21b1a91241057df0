// VRK_tan: a tree-augmented naive Bayes network learned from complete
// discrete data: the class node is a parent of every other node, and the
// other nodes are joined by the maximum spanning tree of their conditional
// mutual information given the class, oriented away from a root drawn (with
// the seed) among the non-class variables.
#ifndef TARSK_LEARNING_STRUCTURE_TAN_H
#define TARSK_LEARNING_STRUCTURE_TAN_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "learning/data/setting_ranges.h"
#include "learning/structure/time_limit.h"

class VRK_dataset;
class VRK_network;
class VRK_progress;

struct VRK_mstEdge {
  double weight;
  int first;
  int second;
};

class VRK_mst {
 public:
  virtual std::vector<VRK_mstEdge> SpanningTree(std::vector<VRK_mstEdge>& edges, bool minimum) = 0;
};

// Kruskal's algorithm over a max-heap of (weight, first, second); the
// accepted edges in the order of acceptance. With minimum set the given
// weights are negated in the list itself.
class VRK_mst_kruskal : public VRK_mst {
 public:
  std::vector<VRK_mstEdge> SpanningTree(std::vector<VRK_mstEdge>& edges, bool minimum) override;
};

class VRK_unionFind {
 public:
  void MakeSet(int element);
  int Find(int element);
  void Union(int a, int b);

 private:
  std::map<int, std::pair<int, int>> sets_;  // element -> (rank, parent)
};

struct VRK_tan {
  std::string classVariableId;
  int maxSearchTime = 0;
  int randSeed = 0;
  int64_t memoryLimit = 2048;

  // What the time limit may be; the seed takes any value (0 seeds from the
  // clock).
  static constexpr VRK_settingRange kMaxSearchTimeRange = VRK_timeLimit::kSecondsRange;

  // The caller's data set is not changed: the learner works on a copy.
  // The time limit is looked at after each step (the nodes made, the pairs
  // weighed, the spanning tree, the arcs added); once it has passed, TAN
  // refuses with -99, saying after how long, as it does when cancelled.
  int Learn(const VRK_dataset& data, VRK_network& net, VRK_progress* progress, double* scoreOut) const;
  // Learn under a limit given by the caller (its start taken earlier).
  int LearnWithin(const VRK_dataset& data, VRK_network& net, VRK_progress* progress, double* scoreOut,
                  const VRK_timeLimit& limit) const;
  int CheckData(VRK_network& net, const VRK_dataset& data, int& classColumn) const;
  static int ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message);
  // Both orders of every pair of non-class variables, weighted by N times
  // their conditional mutual information (bits) given the class: about the
  // square of the variables times the records. With a limit, the clock is
  // read before each variable's pairs; false when the limit had passed,
  // the edges then incomplete. *weighed: the pairs weighed.
  bool ComputeWeights(const VRK_dataset& data, int classColumn, std::vector<VRK_mstEdge>& edges,
                      const VRK_timeLimit* limit = nullptr, long long* weighed = nullptr) const;
  static int BuildNetwork(std::vector<VRK_mstEdge> tree, const VRK_dataset& data, VRK_network& net,
                          int classColumn, int seed);
};

#endif
