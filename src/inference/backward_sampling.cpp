// Backward sampling (algorithm code 6). Before each forward pass, every
// observed node with parents starts a walk up its first-parent chain: each
// walked node whose parents are not all assigned yet draws them jointly from
// the slice of its own table at the assigned coordinates, normalized, and
// multiplies the sample's weight by the slice's sum in place of its own
// table entry. The forward pass then draws the nodes still unassigned and
// multiplies in the table entries of the assigned nodes that were not
// walked. The weight stays the ratio of the joint probability to the
// probability of drawing the sample, whatever the evidence pattern.
//
// Unlike the other forward samplers, each sub-network draws all its samples
// before the next one starts.
#include <vector>

#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/sampling_frame.h"
#include "network/network.h"

namespace {

// Marks of a record in the current sample: kWalked once its unassigned
// parents were drawn from its own table (its own entry is then left out of
// the weight), kPassed once a walk stepped through it with its parents
// already assigned.
const int kWalked = 20;
const int kPassed = 21;

class BackwardSampling : public VRK_samplingFrame {
 public:
  explicit BackwardSampling(VRK_network* network) : VRK_samplingFrame(network) {}

 protected:
  void Prepare(VRK_sampleRun& run) override {
    size_t largest = 0, dimensions = 0;
    for (const VRK_sampleRecord& x : run.records) {
      if (x.potential == nullptr) continue;
      if (static_cast<size_t>(x.potential->GetSize()) > largest) largest = x.potential->GetSize();
      if (static_cast<size_t>(x.parentCount + 1) > dimensions) dimensions = x.parentCount + 1;
    }
    run.work.resize(largest);
    run.workInts.resize(3 * dimensions);  // free sizes, free strides, odometer
  }

  void DrawAll(int sampleCount) override {
    for (auto& run : runs_)
      for (int i = 0; i < sampleCount; i++) DrawSample(*run, i);
  }

  void DrawSample(VRK_sampleRun& run, int) override {
    VRK_sampleRecord* records = run.records.data();
    int count = run.Size();
    for (int i = 0; i < count; i++) {
      records[i].outcome = records[i].evidence;
      records[i].mark = 0;
    }
    VRK_scaledWeight w;
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord* x = &records[i];
      if (x->evidence < 0 || x->parentCount == 0 || x->mark != 0) continue;
      // The chain ends at a root or at a node an earlier walk of this sample
      // reached. Past such a node every node on the first-parent chain has
      // its parents assigned or was walked, and assignments only grow, so
      // walking on would draw nothing: stopping there gives the same draws
      // while each node is stepped on at most once per sample (a chain with
      // a finding on every node would otherwise walk to its root from each
      // finding). In a graph without directed cycles the chain is never
      // longer than the table.
      for (int steps = 0; steps < count && x->parentCount > 0 && x->mark == 0; steps++) {
        if (!DrawParentsFromSlice(run, *x, w)) return;
        if (x->mark == 0) x->mark = kPassed;
        x = &records[x->parentPositions[0]];
      }
    }
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      int r = x.RowStart(records);
      if (x.outcome < 0) {
        double u = generator_->Uniform01();
        x.outcome = VRK_drawFromCumulative(x.cumulative + r, x.outcomeCount, u, x.searchable);
      } else if (x.mark != kWalked) {
        w.Multiply(x.table[r + x.outcome]);
        if (w.IsZero()) return;
      }
    }
    AddWeighted(run, w);
  }

 private:
  // One step of a walk at x; false when the weight became 0 (the sample
  // ends and adds nothing).
  bool DrawParentsFromSlice(VRK_sampleRun& run, VRK_sampleRecord& x, VRK_scaledWeight& w) {
    const VRK_sampleRecord* records = run.records.data();
    int p = x.parentCount;
    bool unassigned = false;
    for (int j = 0; j < p && !unassigned; j++)
      unassigned = records[x.parentPositions[j]].outcome < 0;
    if (!unassigned) return true;
    x.mark = kWalked;
    // The dimensions left free: the unassigned parents in parent order and,
    // should x itself be unassigned, its own outcomes last.
    int* sizes = run.workInts.data();
    int* strides = sizes + p + 1;
    int* at = strides + p + 1;
    int free = 0, offset = 0;
    for (int j = 0; j <= p; j++) {
      int outcome = j < p ? records[x.parentPositions[j]].outcome : x.outcome;
      int stride = j < p ? x.parentStrides[j] : 1;
      if (outcome >= 0) {
        offset += outcome * stride;
        continue;
      }
      sizes[free] = x.potential->GetSizeOfDimension(j);
      strides[free] = stride;
      at[free] = 0;
      free++;
    }
    double* slice = run.work.data();
    int size = 0;
    double s = 0;
    for (;;) {  // the slice in flat order, its last free dimension fastest
      int index = offset;
      for (int d = 0; d < free; d++) index += at[d] * strides[d];
      slice[size++] = x.table[index];
      s += x.table[index];
      int d = free - 1;
      while (d >= 0 && ++at[d] == sizes[d]) at[d--] = 0;
      if (d < 0) break;
    }
    if (s != 0) {
      double scale = 1 / s;
      for (int k = 0; k < size; k++) slice[k] *= scale;
    }
    w.Multiply(s);
    if (w.IsZero()) return false;
    double u = generator_->Uniform01();
    double c = 0;
    int chosen = -1;
    for (int k = 0; k < size && chosen < 0; k++) {
      c += slice[k];
      if (u < c) chosen = k;
    }
    // A slice that sums to less than u after rounding leaves the parents
    // unassigned; the forward pass draws them.
    if (chosen < 0) return true;
    for (int d = free - 1; d >= 0; d--) {
      at[d] = chosen % sizes[d];
      chosen /= sizes[d];
    }
    int d = 0;
    for (int j = 0; j < p; j++) {
      VRK_sampleRecord& parent = run.records[static_cast<size_t>(x.parentPositions[j])];
      if (parent.outcome < 0) parent.outcome = at[d++];
    }
    return true;
  }
};

}  // namespace

int VRK_network::UpdateBeliefsBackwardSampling() {
  BackwardSampling sampler(this);
  return sampler.Run();
}
