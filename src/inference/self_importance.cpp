// Self-importance sampling (algorithm code 4): likelihood weighting in which
// unobserved nodes are drawn from importance tables instead of their own
// tables, each draw weighted by the ratio of the two. Every 100 samples the
// importance tables move towards the weighted frequencies seen so far: the
// revision tables, normalized row by row, plus the node's own table,
// normalized again.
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
  // The revision tables keep their normalized rows afterwards, and later
  // weights add onto them. Observed records are left out: nothing is ever
  // drawn from their importance tables.
  static void Revise(VRK_sampleRun& run) {
    for (VRK_sampleRecord& x : run.records) {
      if (x.evidence >= 0 || x.importance == nullptr) continue;
      x.revision->Normalize();
      x.importance->Add(*x.revision, *x.potential);
      x.importance->Normalize();
      run.Cumulate(x, *x.importance);
    }
  }
};

}  // namespace

int VRK_network::UpdateBeliefsSelfImportance() {
  SelfImportance sampler(this);
  return sampler.Run();
}
