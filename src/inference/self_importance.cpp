// Self-importance sampling (algorithm code 4), after Shachter and Peot
// (1990), "Simulation approaches to general probabilistic inference on
// belief networks": likelihood weighting in which unobserved nodes are drawn
// from importance tables instead of their own tables, each draw weighted by
// the ratio of the two. Every sample adds its weight to its family's entry
// of each node's revision table, so a revision row, normalized, estimates
// P(x_i | pa(X_i), e) from every sample so far. Every 100 samples each
// importance row becomes the average of that estimate and the node's own
// row; a row no sample has reached has no estimate and keeps the node's own
// row, so it never offers outcomes the node cannot take.
#include <memory>

#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/sampling_frame.h"
#include "network/network.h"

namespace {

const int kRevisionInterval = 100;

class SelfImportance : public VRK_samplingFrame {
 public:
  explicit SelfImportance(VRK_network* network) : VRK_samplingFrame(network) {}

 protected:
  void Prepare(VRK_sampleRun& run) override {
    run.workInts.assign(run.records.size(), 0);  // row of every record in the sample
    for (VRK_sampleRecord& record : run.records) {
      if (record.potential == nullptr) continue;
      run.tables.emplace_back(new VRK_matrix(*record.potential));
      record.importance = run.tables.back().get();
      run.tables.emplace_back(new VRK_matrix(*record.potential));
      record.revision = run.tables.back().get();
      record.revision->FillWith(0.0);
    }
  }

  void DrawSample(VRK_sampleRun& run, int index) override {
    VRK_sampleRecord* records = run.records.data();
    int* rows = run.workInts.data();
    int count = run.Size();
    double ratio = 1, evidenceWeight = 1;
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      int r = x.RowStart(records);
      rows[i] = r;
      if (x.evidence >= 0) {
        x.outcome = x.evidence;
        evidenceWeight *= x.table[r + x.evidence];
        if (evidenceWeight == 0) return;
        continue;
      }
      double u = generator_->Uniform01();
      int k = VRK_drawFromCumulative(x.cumulative + r, x.outcomeCount, u, x.searchable);
      x.outcome = k;
      double q = x.importance->GetItem(r + k);
      if (q != 0) ratio *= x.table[r + k] / q;
      if (ratio == 0) return;
    }
    double w = evidenceWeight * ratio;
    run.total += w;
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      x.weights[x.outcome] += w;
      x.revision->Subscript(rows[i] + x.outcome) += w;
    }
    if (index > 0 && index % kRevisionInterval == 0) Revise(run);
  }

 private:
  // The revision tables keep the raw sums of the weights: a sample's weight
  // carries the scale of the evidence's probability, and sums on one scale
  // normalize to the same estimate however many revisions came before.
  // Observed records are left out: nothing is ever drawn from their
  // importance tables.
  static void Revise(VRK_sampleRun& run) {
    for (VRK_sampleRecord& x : run.records) {
      if (x.evidence >= 0 || x.importance == nullptr) continue;
      int n = x.outcomeCount, size = x.potential->GetSize();
      const double* counts = x.revision->GetItems().Items();
      double* q = x.importance->GetItems().Items();
      for (int r = 0; n > 0 && r + n <= size; r += n) {
        double s = 0;
        for (int k = 0; k < n; k++) s += counts[r + k];
        if (!(s > 0)) {
          for (int k = 0; k < n; k++) q[r + k] = x.table[r + k];
          continue;
        }
        double t = 0;
        for (int k = 0; k < n; k++) t += q[r + k] = counts[r + k] / s + x.table[r + k];
        for (int k = 0; k < n; k++) q[r + k] /= t;
      }
      run.Cumulate(x, *x.importance);
    }
  }
};

}  // namespace

int VRK_network::UpdateBeliefsSelfImportance() {
  SelfImportance sampler(this);
  return sampler.Run();
}
