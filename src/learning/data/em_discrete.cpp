// Batch EM over discrete networks: passes over the records, each record's
// values set as evidence on a working copy, the expected family counts
// gathered and turned into new tables, until the log-likelihood of the data
// stops improving by more than a ratio of 1.0001.
//
// A pass whose log-likelihood is not a number can never converge: learning
// then stops with -42 instead of running for ever.
#include <cmath>
#include <map>
#include <vector>

#include "foundation/progress.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_work.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

constexpr int kCptType = 18;

// Complete data on a plain CPT network, every node matched once and none
// fixed: one counting pass gives the answer.
bool TakesShortcut(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                   const std::vector<int>& fixed) {
  if (!fixed.empty() || static_cast<int>(matches.size()) != network.GetNumberOfNodes()) return false;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (network.GetTemporalType(h) != 0 || network.GetNode(h)->GetType() != kCptType) return false;
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    if (data.HasMissingData(v)) return false;
  return true;
}

// Records that are equal in every matched column give the same counts and
// probability: each distinct record is worked once, standing for all of
// them, in the order of its first appearance.
struct DistinctRecord {
  int record;
  int weight;
};

std::vector<DistinctRecord> DistinctRecords(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches) {
  std::vector<DistinctRecord> out;
  std::map<std::vector<int>, size_t> seen;
  std::vector<int> key(matches.size());
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    for (size_t m = 0; m < matches.size(); m++) {
      int v = data.Int(matches[m].column, r);
      key[m] = v < 0 ? -1 : v;
    }
    auto at = seen.emplace(key, out.size());
    if (at.second)
      out.push_back(DistinctRecord{r, 1});
    else
      out[at.first->second].weight++;
  }
  return out;
}

}  // namespace

int VRK_em::LearnDiscrete(const VRK_dataset& data, VRK_network& network,
                          const std::vector<VRK_dataMatch>& matches, const std::vector<int>& fixed, double* score,
                          VRK_progress* progress) const {
  VRK_updateScope scope(&network, true);
  if (TakesShortcut(data, network, matches, fixed))
    return network.EstimateParameters(data, matches, score,
                                      uniformizeParameters || randomizeParameters ? 0.0 : eqSampleSize);
  VRK_emWork work(*this, network, fixed);
  int status = work.Prepare();
  if (status != 0) return status;
  auto fail = [&](int code) {
    work.RestoreCaller();
    return code;
  };
  std::vector<DistinctRecord> records = DistinctRecords(data, matches);
  double previous = 0;
  for (;;) {
    double likelihood = 0;
    for (const DistinctRecord& record : records) {
      work.SetRecordEvidence(data, matches, record.record);
      // The trees that count also give the probability of the evidence;
      // only when they cannot tell is it computed on its own.
      double p = -1;
      status = work.CountRecord(&p, record.weight);
      if (status == -1) return fail(-1);
      if (status == 0 && p < 0 && work.Copy().ProbEvidence(&p, false) != 0) return fail(-42);
      if (status == 0 && (!(p >= 0) || p > 1 + 1e-9)) return fail(-42);
      if (status == 0) likelihood += record.weight * std::log(p < 1 ? p : 1.0);
      for (int k = 0; k < record.weight; k++)
        if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return fail(-99);
      if (status != 0) return fail(status);
    }
    if (std::isnan(likelihood)) {
      network.GetLogger()->Error(-42, "EM: the log-likelihood of the data is not a number");
      return fail(-42);
    }
    bool converged =
        likelihood == 0 || (previous != 0 && (previous / likelihood < 1.0001 || previous >= likelihood));
    if (converged && score != nullptr) *score = likelihood;
    work.Maximize(eqSampleSize);
    if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return fail(-99);
    if (converged) break;
    previous = likelihood;
  }
  work.CopyBack(false);
  return 0;
}
