// VRK_importanceSampler: the engine of adaptive importance sampling (code 7),
// EPIS sampling (code 8) and loopy belief propagation (code 9), working on one
// relevant sub-network through a VRK_subnetAdapter. VRK_samplerNode is its
// record of one node, in the sub-network's topological order.
//
// Every run clears the counts, resets the posteriors, shapes the importance
// tables its own way and, for the samplers, draws weighted samples from
// them (SampleAndWrite). Whenever the importance tables change (Prepare,
// HeuristicStart, ReviseAll, and at the start of SampleAndWrite) every
// node's draw tables are refreshed: the running sums of each importance row
// and the ratio of each table entry to its importance entry. Both equal what a walk
// along the row and a division at the draw would give, so they change no
// result, but they keep the inner loop free of both.
//
// What a sample touches lives in a few arrays of the engine, in node order:
// one small record per node, the draw tables, a copy of the importance
// tables, the learning counts and the summed weights. A sample then walks
// memory front to back, and its cost per node stays the same on networks
// far larger than the caches (the node records themselves, with their
// message buffers, are a kilobyte or more each and scattered).
#ifndef TARSK_INFERENCE_IMPORTANCE_SAMPLER_H
#define TARSK_INFERENCE_IMPORTANCE_SAMPLER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "inference/learning_stage.h"
#include "inference/scaled_weight.h"

class VRK_randGen;
class VRK_subnetAdapter;

struct VRK_samplerNode {
  explicit VRK_samplerNode(int outcomeCount);

  VRK_doubleArray posterior;  // summed sample weights, then the posterior
  int outcomeCount;
  int evidence = -1;  // observed outcome, -1 when none
  // A proper ancestor of some observed node of the sub-network.
  bool evidenceAncestor = false;
  const VRK_matrix* cpt = nullptr;         // the node's potential; not owned
  std::unique_ptr<VRK_matrix> importance;  // the table drawn from
  int childCount = 0;
  int parentCount = 0;
  VRK_intArray parentOutcomeCounts;
  VRK_intArray childPositions;
  VRK_intArray parentPositions;
  // parentStrides[p] = 1, parentStrides[j] = parentStrides[j + 1] *
  // parentOutcomeCounts[j]: [0] is the number of parent configurations.
  VRK_intArray parentStrides;

  // Message passing (loopy propagation and EPIS).
  VRK_doubleArray importanceLambda;
  VRK_doubleArray lambda;
  VRK_doubleArray evidenceVector;
  VRK_matrix lambdaIn, lambdaNext;  // [children, n]
  VRK_matrix piIn, piNext;          // [parents, largest parent outcome count]
  VRK_doubleArray parentProduct;    // per parent configuration
  VRK_doubleArray pi;
  VRK_doubleArray lastBelief;
  VRK_doubleArray belief;

  // Step of each parent's outcome in the cpt's flat index.
  VRK_intArray rowStrides;

  int Configurations() const { return parentStrides[0]; }
  int LargestParentOutcomeCount() const;
  bool IsObserved() const { return evidence >= 0; }

  // Start values of the propagation state.
  void InitMessages();
  // Every incoming pi and lambda message scaled to sum 1 (uniform when its
  // sum is not positive).
  void NormalizeMessages();
};

class VRK_importanceSampler {
 public:
  VRK_importanceSampler() {}
  ~VRK_importanceSampler();
  VRK_importanceSampler(const VRK_importanceSampler&) = delete;
  VRK_importanceSampler& operator=(const VRK_importanceSampler&) = delete;

  // Life cycle: Setup, Prepare, one run, ReleaseTables. Message passing
  // alone (loopy propagation) draws no sample: without `sampling` the
  // importance tables and the sampling arrays, each the size of all the
  // tables, are not made.
  void Setup(VRK_subnetAdapter* adapter);
  void Prepare(bool sampling = true);
  int RunAdaptive();
  int RunEpis();
  int RunLoopyPropagation();
  void ReleaseTables();

  // Steps shared by the runs.
  void ResetPosteriors();
  void ClearCounts();
  void AddToPosteriors(double w);
  // The network's sample count of weighted samples, posteriors normalized
  // and written. -5 when a node's weights sum to 0: the nodes before it are
  // written, it and the later ones are left as they were.
  int SampleAndWrite();

  // A sample of adaptive importance sampling, its weight kept as the
  // product of its ratios (table over importance entry, unobserved nodes)
  // and the product of its evidence factors (observed nodes), each as a
  // mantissa and a power of two.
  struct ScaledSample {
    VRK_scaledWeight ratio, evidence;
    VRK_scaledWeight Weight() const;
  };
  ScaledSample DrawScaledSample();
  // SampleAndWrite with such samples, summed on a scale of their own.
  int SampleAndWriteScaled();
  // SampleAndWriteScaled, and when no sample was useful, again from the
  // nodes' own tables (adaptive importance sampling's last step).
  int SampleWithFallback();

  // Adaptive importance sampling: the heuristic start of every node
  // (HeuristicStart), then learning in stages: every training sample is
  // learned from (Learn), and at the end of each stage ReviseAll revises
  // the tables. HeuristicStart and ReviseAll refresh the draw tables.
  void HeuristicStart();
  // The training samples drawn before `sampleCount` samples, in ten stages
  // (none where no node learns).
  static int TrainingSamples(int sampleCount);
  void InitImportance(int i, bool uniform);
  // Adds a training sample to the stage: its weight, on the stage's scale,
  // to the learning counts of the unobserved evidence ancestors at the
  // sample's families and its square to their squares, and the sample to
  // the stage's measures. Returns that weight.
  double Learn(const ScaledSample& sample);
  void ReviseAll();
  const VRK_learningStage& Stage() const { return stage_; }

  // EPIS threshold on an evidence ancestor's importance rows.
  void ApplyEpsilonCutoff(int i);
  // The draw tables of every unobserved node made to match its importance
  // table after it was changed from outside.
  void RefreshDrawTables();

  int GetCount() const { return count_; }
  // Node i's learning counts and their squares, shaped like its table
  // (empty without one).
  std::vector<double> Counts(int i) const;
  std::vector<double> Squares(int i) const;
  VRK_samplerNode& Node(int i) { return *nodes_[static_cast<size_t>(i)]; }
  const VRK_samplerNode& Node(int i) const { return *nodes_[static_cast<size_t>(i)]; }
  double GetLearningRate() const { return learningRate_; }
  int GetOutcome(int i) const { return outcomes_[static_cast<size_t>(i)]; }

 private:
  // Message passing: one node step (-26 when code 9 meets a belief that
  // sums to 0; code 8 makes it uniform) and one synchronous iteration.
  int NodeStep(int i, bool epis);
  int Iterate(bool epis);
  void StartRun();
  // One sample: every unobserved node's factor multiplies `ratio`, every
  // observed node's `evidence` (one object may stand for both); it stops
  // when either becomes 0.
  template <class Ratio, class Evidence>
  void Draw(Ratio& ratio, Evidence& evidence);
  // Adds a sample at its current outcomes with its weight on the scale.
  void AddScaled(VRK_weightScale& scale, const VRK_scaledWeight& weight);
  // Normalizes and writes every node's summed weights (SampleAndWrite).
  int WritePosteriors();
  // Node i's rows after a stage: each row that the stage reached moves
  // towards its learning counts when `everyRow` or when they show that the
  // evidence changed it, and is the node's own row otherwise.
  void ReviseTable(int i, bool everyRow);
  // Adaptive importance sampling keeps the tables that drew the stage of
  // the largest effective share, and at the end draws from the last
  // stage's tables unless those or the own rows would clearly do better.
  void KeepIfBest();
  void UseBestTables();
  // Every learning node's importance table made its own table.
  void UseOwnTables();

  // What a sample reads of node i, and where its tables start in the pools.
  struct DrawNode {
    int evidence;     // observed outcome, -1 when none
    int outcomes;
    int parentCount;
    int linkStart;    // its parent positions and row strides in links_
    int64_t table;    // its table in cumulative_, ratio_, importance_ and counts_; -1 without one
    int64_t weights;  // its summed weights in weights_
    bool searchable;  // no running-sum row of its importance table decreases
  };
  // The outcome drawn from the importance row starting at r of an
  // unobserved node, and the ratio of its table entry to its importance
  // entry.
  int DrawFromImportance(const DrawNode& d, int r, double& weightRatio) const;

  int count_ = 0;
  std::vector<std::unique_ptr<VRK_samplerNode>> nodes_;
  VRK_subnetAdapter* adapter_ = nullptr;
  double learningRate_ = 0.4;
  // The current sample: one outcome per node, and the start of the row it
  // was drawn from; kept together for the inner loop.
  std::vector<int> outcomes_;
  std::vector<int> rows_;
  // Parent positions and row strides of every node, packed.
  std::vector<int> links_;
  // Working vector of the message passing, sized once per run.
  std::vector<double> scratch_;

  VRK_randGen* generator_ = nullptr;
  std::vector<DrawNode> draw_;
  std::vector<double> cumulative_;  // running sums of every importance row
  // Unobserved nodes: table / importance, entry by entry; observed nodes:
  // their table, whose entry at the evidence is the sample's factor.
  std::vector<double> ratio_;
  std::vector<double> importance_;  // the importance tables as last refreshed
  std::vector<double> counts_;      // learning counts (code 7)
  std::vector<double> squares_;     // their squared weights (code 7)
  std::vector<int> learners_;       // unobserved evidence ancestors, in order
  std::vector<double> weights_;     // summed sample weights per node and outcome
  // The current stage of adaptive importance sampling: the scale of its
  // counts, its measures, and the margin of the test of its rows.
  VRK_weightScale stageScale_;
  VRK_learningStage stage_;
  double rowMargin_ = 0;
  std::vector<double> bestTables_;  // a copy of importance_, empty before any
  double bestShare_ = 0;
  double lastShare_ = 0;  // of the last stage measured
  double ownShares_ = 0;  // the stages' estimates of the own rows' share, summed
  int ownStages_ = 0;
};

#endif
