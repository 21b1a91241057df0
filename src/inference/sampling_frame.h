// The frame shared by the forward sampling algorithms (logic sampling,
// likelihood weighting, self-importance and backward sampling): the relevant
// sub-networks, a table of per-node records for each, the network's random
// generator and sample count, and the conversion of counts or weights into
// posteriors.
//
// Each record carries what the inner loops need without further lookups: the
// potential's items, the stride of every parent dimension (so a row starts at
// the sum of parent outcome times stride) and the running sums of every row
// of the table it draws from. A running sum computed once equals the one a
// walk along the row would compute, so the precomputed tables change no
// draw.
#ifndef TARSK_INFERENCE_SAMPLING_FRAME_H
#define TARSK_INFERENCE_SAMPLING_FRAME_H

#include <memory>
#include <vector>

#include "inference/cumulative_rows.h"
#include "inference/scaled_weight.h"

class VRK_matrix;
class VRK_network;
class VRK_node;
class VRK_randGen;
class VRK_subnet;

struct VRK_sampleRecord {
  // Backward sampling's mark in the current sample: 20 once it drew the
  // node's unassigned parents from its own table, 21 once a walk stepped
  // through the node with its parents already assigned.
  int mark = 0;
  // Outcome in the current sample; -1 while unassigned (backward sampling).
  int outcome = -1;
  int* counts = nullptr;             // per outcome (logic sampling)
  double* weights = nullptr;         // summed sample weights per outcome (the others)
  VRK_matrix* importance = nullptr;  // self-importance: the table drawn from
  VRK_matrix* revision = nullptr;    // self-importance: weighted counts
  VRK_node* node = nullptr;          // null for a virtual-evidence record
  int outcomeCount = 0;
  const VRK_matrix* potential = nullptr;
  int parentCount = 0;
  const int* parentPositions = nullptr;  // positions in the record table
  const int* parentStrides = nullptr;    // stride of each parent dimension
  // Observed outcome of the record, -1 when none: the network's evidence,
  // evidence the build derived from it, or the 0 of a virtual observation.
  int evidence = -1;
  const double* table = nullptr;  // the potential's items
  // Running sums of every row of the table drawn from (the potential, or
  // the importance table of self-importance sampling).
  double* cumulative = nullptr;
  // Every running sum row is non-decreasing, so a binary search finds the
  // same outcome as a walk.
  bool searchable = false;

  // Flat index of the row selected by the parents' current outcomes.
  int RowStart(const VRK_sampleRecord* records) const {
    int r = 0;
    for (int j = 0; j < parentCount; j++)
      r += records[parentPositions[j]].outcome * parentStrides[j];
    return r;
  }
};

// What an algorithm keeps for one sub-network beyond what the frame builds.
struct VRK_sampleRunExtra {
  virtual ~VRK_sampleRunExtra() {}
};

// One sub-network's state during a run.
struct VRK_sampleRun {
  VRK_subnet* subnet = nullptr;
  std::vector<VRK_sampleRecord> records;
  int accepted = 0;        // logic sampling
  double total = 0;        // the others
  // The scale of `total` and `weights` (AddWeighted).
  VRK_weightScale scale;
  std::vector<int> links;  // parent positions and strides of every record
  std::vector<double> cumulative;
  std::vector<double> weights;
  std::vector<int> counts;
  std::vector<std::unique_ptr<VRK_matrix>> tables;  // importance and revision tables
  std::vector<int> workInts;
  std::unique_ptr<VRK_sampleRunExtra> extra;

  int Size() const { return static_cast<int>(records.size()); }
  // Recomputes the running sums of a record drawn from `from`.
  void Cumulate(VRK_sampleRecord& record, const VRK_matrix& from);
};

class VRK_samplingFrame {
 public:
  explicit VRK_samplingFrame(VRK_network* network);
  virtual ~VRK_samplingFrame();
  VRK_samplingFrame(const VRK_samplingFrame&) = delete;
  VRK_samplingFrame& operator=(const VRK_samplingFrame&) = delete;

  // The whole update: 0, or -5 when a sub-network kept no useful sample.
  int Run();

 protected:
  // Counts per outcome (logic sampling) instead of summed weights.
  virtual bool CountsSamples() const { return false; }
  // Places the sub-network's records in sampling order.
  virtual void Order(VRK_subnet& subnet);
  // Algorithm-specific tables, after the records are built.
  virtual void Prepare(VRK_sampleRun& run);
  // Draws every sample: by default sample i of every sub-network in turn.
  virtual void DrawAll(int sampleCount);
  // One sample of one sub-network.
  virtual void DrawSample(VRK_sampleRun& run, int index) = 0;
  // Adds a useful sample, every record at its current outcome, with its
  // weight kept as a mantissa and a power of two: the weight of a sample is
  // a product of one factor per node, and under many findings it lies far
  // below the smallest double although the evidence is possible. The sums
  // live on the run's scale; weights in a double's range are summed as they
  // are.
  static void AddWeighted(VRK_sampleRun& run, const VRK_scaledWeight& weight);

  VRK_network* network_;
  VRK_randGen* generator_ = nullptr;
  std::vector<std::unique_ptr<VRK_sampleRun>> runs_;

 private:
  void BuildRun(VRK_sampleRun& run, VRK_subnet* subnet);
  // Writes the posteriors of a sub-network, or reports it; false when no
  // sample was useful.
  bool Finish(VRK_sampleRun& run);
};

#endif
