// Online EM: one pass over the records; after each record the parameters
// move a step towards the record's expected counts, the step 1 / t^rate
// shrinking with the number t of records seen. The caller's network follows
// the learning record by record; when learning fails it gets back the
// parameters it had before the call. A record impossible under the tables
// learned from the records before it is refused, as batch EM refuses one.
#include <cmath>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_beyond_data.h"
#include "learning/data/em_work.h"
#include "network/network.h"

int VRK_em::LearnOnline(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                        const std::vector<int>& fixed, double* score, VRK_progress* progress) const {
  if (score != nullptr) *score = 0;
  VRK_emWork work(*this, network, fixed);
  const std::vector<int> beyond = VRK_emNodesBeyondData(data, network, matches, fixed);
  work.KeepTables(beyond);
  int status = work.Prepare(true);
  if (status != 0) return status;
  int records = data.GetNumberOfRecords();
  for (int r = 0; r < records && status == 0; r++) {
    // Every record starts from one slice and grows to the slices its
    // values reach.
    std::string refused;
    status = work.SetRecordEvidence(data, matches, r, true, &refused);
    if (status != 0) {
      status = work.RefuseImpossibleRecord(data, r, r == 0 ? 1 : 0, refused);
      break;
    }
    status = work.Dynamic() ? work.Unroll() : 0;
    if (status != 0) {
      // The unrolling logged why; the record and the step follow it.
      network.GetLogger()->Error(status, ("EM: the network could not be unrolled to " +
                                          std::to_string(work.Copy().GetNumberOfSlices()) + " slices for record " +
                                          std::to_string(data.StoredRecord(r)))
                                             .c_str());
      break;
    }
    double p = -1;
    status = work.CountRecord(&p);
    if (status == 0 && p < 0) status = work.Inference().ProbEvidence(&p, false);
    if (status == 0 && p == 0) {
      status = work.RefuseImpossibleRecord(data, r, r == 0 ? 1 : 0);
      break;
    }
    if (status == -1) break;
    if (status != 0) {
      if (progress != nullptr && !progress->Tick(nullptr, -1.0)) status = -99;
      break;
    }
    if (!(learningRate > 0.5f)) {
      network.GetLogger()->Error(-1, "EM: learningrate must be larger than 0.5");
      status = -1;
    } else if (learningRate > 1.0f) {
      network.GetLogger()->Error(-1, "EM: learningrate can not be over 1");
      status = -1;
    }
    int t = static_cast<int>(eqSampleSize) + r;
    float eta = 1.0f / std::pow(static_cast<float>(t), learningRate);
    if (t > updateDelay) work.StepOnline(eta);
    if (progress != nullptr && !progress->Tick(nullptr, -1.0)) status = -99;
    if (status == 0) work.CopyBack(true);
  }
  if (status != 0) {
    work.RestoreCaller();
    return status;
  }
  work.KeepLearned();
  VRK_emLogNodesBeyondData(network, beyond);
  return 0;
}
