// Batch EM over discrete networks: passes over the records, each record's
// values set as evidence on a working copy, the expected family counts
// gathered and turned into new tables, until the log-likelihood of the data
// stops improving by more than a ratio of 1.0001.
//
// A pass whose log-likelihood is not a number can never converge: learning
// then stops with -4, naming the first record whose probability was not one,
// instead of running for ever. A record whose probability cannot be told, or
// whose dynamic copy cannot be unrolled, stops learning with the code of the
// step that failed; -42 stays for memory that ran out.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_beyond_data.h"
#include "learning/data/em_tree.h"
#include "learning/data/em_work.h"
#include "learning/data/matched_cell.h"
#include "network/network.h"
#include "definitions/node_def.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

constexpr int kCptType = 18;

// Whether VRK_NOLEARN keeps some column of the node's table.
bool KeepsSomeColumn(const VRK_node* node) {
  const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
  int n = node->GetDefinition()->GetNumberOfOutcomes();
  if (table == nullptr || n <= 0) return false;
  std::vector<bool> kept;
  VRK_noLearnColumns(node, table->GetSize() / n, kept);
  for (bool k : kept)
    if (k) return true;
  return false;
}

// Complete data on a plain CPT network, every node matched once and none
// fixed, wholly or by columns (VRK_NOLEARN): one counting pass gives the
// answer. Columns kept by VRK_NOLEARN take the passes, which keep them as
// they start.
bool TakesShortcut(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                   const std::vector<int>& fixed) {
  if (!fixed.empty() || static_cast<int>(matches.size()) != network.GetNumberOfNodes()) return false;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (network.GetTemporalType(h) != 0 || node->GetType() != kCptType || KeepsSomeColumn(node)) return false;
  }
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    if (data.HasMissingData(v)) return false;
  return true;
}

std::string NumberText(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// Clique table entries up to which batch EM compiles one tree for the
// whole network.
constexpr size_t kCompiledTreeLimit = size_t{1} << 20;

// The record's values as evidence by handle (-1 where missing); a value
// that is no outcome of its node is reported as a refused evidence and
// left out.
void RecordEvidence(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                    VRK_network& copy, std::vector<int>& evidence) {
  evidence.assign(static_cast<size_t>(copy.GetSlotCount()), -1);
  for (const VRK_dataMatch& m : matches) {
    int v;
    if (!VRK_matchedOutcome(data, m.column, record, &v)) continue;
    VRK_node* node = copy.GetNode(m.node);
    if (v < 0 || v >= node->GetDefinition()->GetNumberOfOutcomes()) {
      copy.GetLogger()->Error(-2, ("EM: can't set evidence in record " + std::to_string(data.StoredRecord(record)) +
                                   " for node " + node->GetId())
                                      .c_str());
      continue;
    }
    evidence[static_cast<size_t>(m.node)] = v;
  }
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
    // The cells as they are: equal cells mean equal values, missing or not.
    for (size_t m = 0; m < matches.size(); m++) key[m] = data.Int(matches[m].column, r);
    auto at = seen.emplace(key, out.size());
    if (at.second)
      out.push_back(DistinctRecord{r, 1});
    else
      out[at.first->second].weight++;
  }
  return out;
}

// Logs what failed for a record, after whatever the failing step logged
// itself, and hands back that step's code.
int RecordFailure(VRK_network& network, const VRK_dataset& data, int record, int code, const std::string& what) {
  network.GetLogger()->Error(code, ("EM: " + what + " for record " + std::to_string(data.StoredRecord(record))).c_str());
  return code;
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
  const std::vector<int> beyond = VRK_emNodesBeyondData(data, network, matches, fixed);
  work.KeepTables(beyond);
  int status = work.Prepare(false);
  if (status != 0) return status;
  auto fail = [&](int code) {
    work.RestoreCaller();
    return code;
  };
  std::vector<DistinctRecord> records = DistinctRecords(data, matches);
  // One tree for the whole network when its tables are small enough (for
  // a dynamic network one per number of slices that records reach);
  // otherwise every record gets trees of its own.
  VRK_network& copy = work.Copy();
  VRK_emTree tree;
  bool compiled = !work.Dynamic() && tree.Build(copy, kCompiledTreeLimit);
  std::vector<VRK_matrix*> counts = work.CountTables();
  std::vector<int> evidence;
  double previous = 0;
  for (int pass = 1;; pass++) {
    double likelihood = 0;
    int firstNaN = -1;
    if (compiled) tree.Load(copy);
    work.NewPass();
    for (const DistinctRecord& record : records) {
      double logP = 0;
      // A record the compiled tree finds impossible takes the record-by-record
      // road, which reports refused evidence and impossible records as such.
      bool counted = false;
      if (compiled) {
        RecordEvidence(data, matches, record.record, copy, evidence);
        counted = tree.Count(evidence, counts, record.weight, logP);
      } else if (work.Dynamic()) {
        counted = work.CountOnSliceTree(data, matches, record.record, autoSlices, record.weight, logP,
                                        kCompiledTreeLimit);
      }
      if (!counted) {
        std::string refused;
        status = work.SetRecordEvidence(data, matches, record.record, autoSlices, &refused);
        if (status != 0) return fail(work.RefuseImpossibleRecord(data, record.record, pass, refused));
        if (work.Dynamic()) {
          status = work.Unroll();
          if (status != 0)
            return fail(RecordFailure(network, data, record.record, status,
                                      "the network could not be unrolled to " +
                                          std::to_string(copy.GetNumberOfSlices()) + " slices"));
        }
        // The trees that count also give the probability of the evidence;
        // only when they cannot tell is it computed on its own.
        double p = -1;
        status = work.CountRecord(&p, record.weight);
        if (status == -1) return fail(-1);
        if (status == 0 && p < 0) {
          status = work.Inference().ProbEvidence(&p, false);
          if (status != 0)
            return fail(RecordFailure(network, data, record.record, status,
                                      "the probability of the evidence could not be computed"));
        }
        // Tables that hold distributions give every record a probability
        // in [0, 1]; anything else is a numerical failure, not a record.
        if (status == 0 && (!(p >= 0) || p > 1 + 1e-9))
          return fail(RecordFailure(network, data, record.record, -4,
                                    "the probability of the evidence is " + NumberText(p) + ", outside [0, 1],"));
        if (status == 0 && p == 0) return fail(work.RefuseImpossibleRecord(data, record.record, pass));
        if (status == 0) logP = std::log(p < 1 ? p : 1.0);
      }
      if (status == 0) {
        likelihood += record.weight * logP;
        if (std::isnan(logP) && firstNaN < 0) firstNaN = record.record;
      }
      for (int k = 0; k < record.weight; k++)
        if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return fail(-99);
      if (status != 0) return fail(status);
    }
    if (std::isnan(likelihood)) {
      std::string where =
          firstNaN >= 0 ? "; the log-probability of record " + std::to_string(data.StoredRecord(firstNaN)) +
                              " is not a number"
                        : std::string();
      network.GetLogger()->Error(-4, ("EM: the log-likelihood of the data is not a number in pass " +
                                      std::to_string(pass) + where)
                                         .c_str());
      return fail(-4);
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
  work.KeepLearned();
  VRK_emLogNodesBeyondData(network, beyond);
  return 0;
}
