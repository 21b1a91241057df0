// Likelihood weighting (algorithm codes 3 and 5): every unobserved node is
// drawn from its table given its parents, every observed node keeps its
// outcome and multiplies the sample's weight by that outcome's probability.
#include "foundation/rand_gen.h"
#include "inference/sampling_frame.h"
#include "network/network.h"

namespace {

class LikelihoodWeighting : public VRK_samplingFrame {
 public:
  explicit LikelihoodWeighting(VRK_network* network) : VRK_samplingFrame(network) {}

 protected:
  void DrawSample(VRK_sampleRun& run, int) override {
    VRK_sampleRecord* records = run.records.data();
    int count = run.Size();
    VRK_scaledWeight w;
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      int r = x.RowStart(records);
      if (x.evidence >= 0) {
        x.outcome = x.evidence;
        w.Multiply(x.table[r + x.evidence]);
        if (w.IsZero()) return;
      } else {
        double u = generator_->Uniform01();
        x.outcome = VRK_drawFromCumulative(x.cumulative + r, x.outcomeCount, u, x.searchable);
      }
    }
    AddWeighted(run, w);
  }
};

}  // namespace

int VRK_network::UpdateBeliefsLikelihoodWeighting() {
  LikelihoodWeighting sampler(this);
  return sampler.Run();
}
