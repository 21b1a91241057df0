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
//
// A step's slice holds every configuration of the node's unassigned parents,
// so a step costs the slice's size: on barley one finding's parents hold tens
// of thousands of configurations. Most steps find exactly the parents with
// evidence assigned (the first walk of a sample to reach them), and then the
// slice depends on the node's outcome alone: its sum and running sums are
// kept for the run, computed once by the same additions a step would make,
// so a step searches them and every draw and weight stays the same.
#include "inference/backward_sampling.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/cumulative_rows.h"
#include "inference/sampling_frame.h"
#include "network/network.h"

namespace {

// Marks of a record in the current sample: kWalked once its unassigned
// parents were drawn from its own table (its own entry is then left out of
// the weight), kPassed once a walk stepped through it with its parents
// already assigned.
const int kWalked = 20;
const int kPassed = 21;

// A slice in flat order (its last free dimension fastest), normalized by its
// sum s, as running sums; `searchable` when they never decrease.
struct RunningSlice {
  std::vector<double> running;
  double sum = 0;
  bool searchable = false;
};

// The slices kept for a run: one per record and outcome of the record, for
// the steps that find only the parents with evidence assigned. Together they
// hold at most as many numbers as the run's own running sums of its tables.
struct KeptSlices : VRK_sampleRunExtra {
  struct Entry {
    bool tried = false;  // built, or found too large to keep
    RunningSlice slice;
  };
  std::vector<std::vector<Entry>> entries;  // [record][outcome]
  size_t held = 0;
  size_t limit = 0;
};

// The first k with u < c[k], or -1 when there is none.
int FirstAbove(const RunningSlice& slice, double u) {
  const double* c = slice.running.data();
  int n = static_cast<int>(slice.running.size());
  if (slice.searchable) return n > 0 && u < c[n - 1] ? VRK_drawFromCumulative(c, n, u, true) : -1;
  for (int k = 0; k < n; k++)
    if (u < c[k]) return k;
  return -1;
}

class BackwardSampling : public VRK_samplingFrame {
 public:
  BackwardSampling(VRK_network* network, bool keepSlices) : VRK_samplingFrame(network), keepSlices_(keepSlices) {}

 protected:
  void Prepare(VRK_sampleRun& run) override {
    size_t largest = 0, dimensions = 0;
    for (const VRK_sampleRecord& x : run.records) {
      if (x.potential == nullptr) continue;
      if (static_cast<size_t>(x.potential->GetSize()) > largest) largest = x.potential->GetSize();
      if (static_cast<size_t>(x.parentCount + 1) > dimensions) dimensions = x.parentCount + 1;
    }
    if (here_.running.capacity() < largest) here_.running.reserve(largest);
    run.workInts.resize(3 * dimensions);  // free sizes, free strides, odometer
    std::unique_ptr<KeptSlices> kept(new KeptSlices());
    kept->entries.resize(run.records.size());
    for (size_t i = 0; i < run.records.size(); i++)
      if (run.records[i].parentCount > 0) kept->entries[i].resize(static_cast<size_t>(run.records[i].outcomeCount));
    kept->limit = keepSlices_ ? run.cumulative.size() : 0;
    run.extra = std::move(kept);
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
  // The free dimensions of x's step: the unassigned parents in parent order
  // and, should x itself be unassigned, its own outcomes last.
  struct Free {
    int* sizes;
    int* strides;
    int* at;
    int count = 0;
    int offset = 0;
  };

  static Free FreeDimensions(VRK_sampleRun& run, const VRK_sampleRecord& x) {
    const VRK_sampleRecord* records = run.records.data();
    int p = x.parentCount;
    Free f;
    f.sizes = run.workInts.data();
    f.strides = f.sizes + p + 1;
    f.at = f.strides + p + 1;
    for (int j = 0; j <= p; j++) {
      int outcome = j < p ? records[x.parentPositions[j]].outcome : x.outcome;
      int stride = j < p ? x.parentStrides[j] : 1;
      if (outcome >= 0) {
        f.offset += outcome * stride;
        continue;
      }
      f.sizes[f.count] = x.potential->GetSizeOfDimension(j);
      f.strides[f.count] = stride;
      f.at[f.count] = 0;
      f.count++;
    }
    return f;
  }

  // The slice of x at the assigned coordinates, normalized, as running sums
  // into `out`: the entries are summed in flat order, scaled by 1 / sum
  // (left as they are when the sum is 0) and added up in that order.
  static void BuildSlice(const VRK_sampleRecord& x, Free f, RunningSlice& out) {
    int size = 1;
    for (int d = 0; d < f.count; d++) size *= f.sizes[d];
    out.running.resize(static_cast<size_t>(size));
    double* slice = out.running.data();
    double s = 0;
    int index = f.offset;
    for (int k = 0;;) {  // an odometer over the free dimensions, the last fastest
      slice[k++] = x.table[index];
      s += x.table[index];
      int d = f.count - 1;
      while (d >= 0 && ++f.at[d] == f.sizes[d]) {
        index -= (f.sizes[d] - 1) * f.strides[d];
        f.at[d--] = 0;
      }
      if (d < 0) break;
      index += f.strides[d];
    }
    double scale = s != 0 ? 1 / s : 1;
    double c = 0;
    bool searchable = true;
    for (int k = 0; k < size; k++) {
      double before = c;
      c += s != 0 ? slice[k] * scale : slice[k];
      slice[k] = c;
      if (!(c >= before)) searchable = false;
    }
    out.sum = s;
    out.searchable = searchable;
  }

  // The kept slice of x's step when only the parents with evidence are
  // assigned (and x is), building it the first time; null otherwise, or when
  // keeping it would pass the run's limit.
  static const RunningSlice* KeptSlice(VRK_sampleRun& run, const VRK_sampleRecord& x, const Free& f) {
    if (x.outcome < 0) return nullptr;
    const VRK_sampleRecord* records = run.records.data();
    for (int j = 0; j < x.parentCount; j++) {
      const VRK_sampleRecord& parent = records[x.parentPositions[j]];
      if ((parent.outcome >= 0) != (parent.evidence >= 0)) return nullptr;
    }
    KeptSlices& kept = static_cast<KeptSlices&>(*run.extra);
    KeptSlices::Entry& entry = kept.entries[static_cast<size_t>(&x - records)][static_cast<size_t>(x.outcome)];
    if (!entry.tried) {
      entry.tried = true;
      size_t size = 1;
      for (int d = 0; d < f.count; d++) size *= static_cast<size_t>(f.sizes[d]);
      if (size > kept.limit - kept.held) return nullptr;
      try {
        BuildSlice(x, f, entry.slice);
      } catch (const std::bad_alloc&) {
        // The step builds its slice in the run's buffer instead.
        entry.slice.running = std::vector<double>();
        return nullptr;
      }
      kept.held += size;
    }
    return entry.slice.running.empty() ? nullptr : &entry.slice;
  }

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
    Free f = FreeDimensions(run, x);
    const RunningSlice* slice = KeptSlice(run, x, f);
    if (slice == nullptr) {
      BuildSlice(x, f, here_);
      slice = &here_;
    }
    w.Multiply(slice->sum);
    if (w.IsZero()) return false;
    double u = generator_->Uniform01();
    int chosen = FirstAbove(*slice, u);
    // A slice that sums to less than u after rounding leaves the parents
    // unassigned; the forward pass draws them.
    if (chosen < 0) return true;
    for (int d = f.count - 1; d >= 0; d--) {
      f.at[d] = chosen % f.sizes[d];
      chosen /= f.sizes[d];
    }
    int d = 0;
    for (int j = 0; j < p; j++) {
      VRK_sampleRecord& parent = run.records[static_cast<size_t>(x.parentPositions[j])];
      if (parent.outcome < 0) parent.outcome = f.at[d++];
    }
    return true;
  }

  // The slice of a step whose pattern of assigned parents is kept nowhere.
  RunningSlice here_;
  // Without kept slices (limit 0) every step builds its own.
  bool keepSlices_;
};

}  // namespace

int VRK_backwardSamplingUpdate(VRK_network& network, bool keepSlices) {
  BackwardSampling sampler(&network, keepSlices);
  return sampler.Run();
}

int VRK_network::UpdateBeliefsBackwardSampling() { return VRK_backwardSamplingUpdate(*this, true); }
