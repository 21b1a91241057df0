// Logic sampling (algorithm code 1): every node, observed or not, is drawn
// from its table given its parents; a sample in which an observed node draws
// another outcome than its observation is dropped. Observed nodes are placed
// first (those whose tables have fewer zeros earlier, each after its
// ancestors), so a sample that will be dropped stops early.
#include "foundation/rand_gen.h"
#include "inference/sampling_frame.h"
#include "inference/subnet.h"
#include "network/network.h"

namespace {

class LogicSampling : public VRK_samplingFrame {
 public:
  explicit LogicSampling(VRK_network* network) : VRK_samplingFrame(network) {}

 protected:
  bool CountsSamples() const override { return true; }
  void Order(VRK_subnet& subnet) override { subnet.SortEvidenceFirst(); }

  void DrawSample(VRK_sampleRun& run, int) override {
    VRK_sampleRecord* records = run.records.data();
    int count = run.Size();
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      int r = x.RowStart(records);
      double u = generator_->Uniform01();
      x.outcome = VRK_drawFromCumulative(x.cumulative + r, x.outcomeCount, u, x.searchable);
      if (x.evidence >= 0 && x.outcome != x.evidence) return;
    }
    run.accepted++;
    for (int i = 0; i < count; i++) records[i].counts[records[i].outcome]++;
  }
};

}  // namespace

int VRK_network::UpdateBeliefsLogicSampling() {
  LogicSampling sampler(this);
  return sampler.Run();
}
