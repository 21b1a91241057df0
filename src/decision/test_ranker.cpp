// The test ranker's common machinery (working copies, test list, costs and
// test groups, result rows) and the single-fault rankings.
#include "decision/test_ranker.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "decision/diag_measures.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/controlled_values.h"
#include "network/node.h"

using VRK_diagMeasures::RestrictedEntropy;

VRK_diagRanker::VRK_diagRanker(VRK_diagSessionAdapter* adapter) : adapter_(adapter) {}

VRK_diagRanker::~VRK_diagRanker() { delete adapter_; }

void VRK_diagRanker::CopySessionNetwork() {
  const int allParts = VRK_network::kCopyNoDocumentation | VRK_network::kCopyNoDynamicPart |
                       VRK_network::kCopyNoCases | VRK_network::kCopyNoListener;
  const VRK_network& session = *adapter_->GetNetwork();
  for (VRK_network* copy : {&second_, &first_}) {
    copy->SetRelevanceOn(false);
    copy->Copy(session, allParts);
    copy->SetRelevanceOn(false);
    copy->SetAutoUpdate(false);
  }
  taken_.Take(session);
}

// Taking the copies is work in proportion to the whole network, and so is
// the first check of their tables: a session that ranks again after an
// observation, or pursues other faults, keeps them. Everything they hold
// besides the model is set again by each ranking (evidence, targets, group
// costs).
void VRK_diagRanker::Follow() {
  if (!taken_.IsFresh(*adapter_->GetNetwork())) CopySessionNetwork();
}

void VRK_diagRanker::TargetObservationsMade(const VRK_network& session, VRK_network& into) {
  for (int h = session.GetFirstNode(); h >= 0; h = session.GetNextNode(h)) {
    const VRK_node* node = session.GetNode(h);
    if (node->GetDiagType() != VRK_node::kDiagObservation || into.GetNode(h) == nullptr) continue;
    const VRK_nodeVal* value = node->GetValue();
    if (!value->HasRealEvidence() && !value->HasVirtualEvidence()) continue;
    if (into.IsTarget(h) == 0) into.SetTarget(h, true);
  }
}

// ---- Evidence and beliefs on the copies ------------------------------------------

void VRK_diagRanker::SetEvidence(VRK_network& copy, int node, int outcome) {
  VRK_node* n = copy.GetNode(node);
  if (n != nullptr) n->GetValue()->SetEvidence(outcome);
}

void VRK_diagRanker::ClearEvidence(VRK_network& copy, int node) {
  VRK_node* n = copy.GetNode(node);
  if (n != nullptr) n->GetValue()->ClearEvidence();
}

// A hypothetical outcome replaces whatever the node held in the second copy,
// likelihoods too: those must weigh the next test's outcomes as they weigh
// the first copy's.
void VRK_diagRanker::PutBackEvidence(int node) {
  VRK_node* n = second_.GetNode(node);
  const VRK_node* source = adapter_->GetNetwork()->GetNode(node);
  if (n == nullptr || source == nullptr) return;
  VRK_nodeVal* value = n->GetValue();
  if (value->HasEvidence()) value->ClearEvidence();
  if (value->HasVirtualEvidence()) value->ClearVirtualEvidence();
  const VRK_nodeVal* held = source->GetValue();
  std::vector<double> likelihoods;
  if (held->IsControlled()) {
    VRK_enterControlledValues(*adapter_->GetNetwork(), second_);
  } else if (held->HasEvidence()) {
    if (held->GetEvidence() >= 0) value->SetEvidence(held->GetEvidence());
  } else if (held->HasVirtualEvidence() && held->GetVirtualEvidence(likelihoods) == 0) {
    value->SetVirtualEvidence(likelihoods);
  }
}

const double* VRK_diagRanker::Beliefs(VRK_network& copy, int node) {
  VRK_node* n = copy.GetNode(node);
  const VRK_matrix* table = n != nullptr ? n->GetValue()->GetMatrix() : nullptr;
  return table != nullptr ? table->GetItems().Items() : nullptr;
}

// From the working copy whose tables the ranking reads: a node the session
// holds as a fault or a test may have gained or lost outcomes (or been
// deleted) since the session collected it.
int VRK_diagRanker::OutcomeCount(int node) const {
  VRK_node* n = first_.GetNode(node);
  return n != nullptr ? std::max(n->GetDefinition()->GetNumberOfOutcomes(), 0) : 0;
}

// Controlled values stay interventions in the copies: as ordinary evidence
// they would change the beliefs of their causes, the faults among them.
// Likelihoods weigh the faults as they do in the session's own update. The
// copies derive no implied outcomes (relevance reasoning is off in them):
// the first copy, whose update judges whether the evidence is possible,
// takes the findings set on the network only, so that an implied outcome,
// which holds only where the evidence is possible, hides no contradiction
// behind it; the second copy takes the implied outcomes too, which can then
// only agree with the rest and keep the hypothetical updates small.
void VRK_diagRanker::CopyEvidence(VRK_network& copy, bool withImplied) {
  copy.ClearAllEvidence();
  VRK_network* session = adapter_->GetNetwork();
  VRK_enterControlledValues(*session, copy);
  std::vector<double> likelihoods;
  for (int h = session->GetFirstNode(); h >= 0; h = session->GetNextNode(h)) {
    const VRK_nodeVal* value = session->GetNode(h)->GetValue();
    VRK_node* target = copy.GetNode(h);
    if (target == nullptr || value->IsControlled()) continue;
    if (value->HasRealEvidence() || (withImplied && value->HasPropagatedEvidence())) {
      int outcome = value->GetEvidence();
      if (outcome >= 0) SetEvidence(copy, h, outcome);
    } else if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0) {
      target->GetValue()->SetVirtualEvidence(likelihoods);
    }
  }
}

void VRK_diagRanker::PrepareCopies() {
  CopyEvidence(second_, true);
  CopyEvidence(first_, false);
  tests_ = adapter_->GetUnperformedObservations();
  DropUnavailableTests();
  first_.ClearAllTargets();
  second_.ClearAllTargets();
}

void VRK_diagRanker::MarkTestsNotBelow(const std::vector<int>& faultNodes) {
  std::vector<char> below(static_cast<size_t>(adapter_->GetNetwork()->GetSlotCount()), 0);
  VRK_intArray descendants;
  for (int node : faultNodes) {
    adapter_->GetDescendants(node, descendants);
    for (int i = 0; i < descendants.GetSize(); i++) below[static_cast<size_t>(descendants[i])] = 1;
  }
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0 && (tests_[i] >= static_cast<int>(below.size()) || !below[static_cast<size_t>(tests_[i])]))
      tests_[i] = VRK_diagTestResult::kSkipNotBelowFault;
}

int VRK_diagRanker::UpdateFirstCopy(const std::vector<int>& faultNodes, const VRK_intArray& extra) {
  for (int node : faultNodes)
    if (first_.IsTarget(node) == 0) first_.SetTarget(node, true);
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0 && first_.IsTarget(tests_[i]) == 0) first_.SetTarget(tests_[i], true);
  TargetCostParents(extra);
  TargetObservationsMade(*adapter_->GetNetwork(), first_);
  return first_.UpdateBeliefs();
}

bool VRK_diagRanker::IsPerformedTest(int node) {
  const VRK_node* n = first_.GetNode(node);
  if (n == nullptr || n->GetDiagType() != VRK_node::kDiagObservation || !n->IsRanked()) return false;
  int flags = n->GetValue()->GetFlags();
  return (flags & VRK_nodeVal::kEvidence) && !(flags & VRK_nodeVal::kPropagated);
}

std::vector<int> VRK_diagRanker::PerformedTests() {
  std::vector<int> out;
  for (int h = first_.GetFirstNode(); h >= 0; h = first_.GetNextNode(h))
    if (IsPerformedTest(h)) out.push_back(h);
  return out;
}

// ---- Result rows --------------------------------------------------------------------

void VRK_diagRanker::StoreTestResult(int node, int posteriorsAt, int probabilitiesAt, int outcomeMeasuresAt,
                                     bool strengthGiven, double strength, double cost) {
  VRK_diagTestResult row;
  row.node = node;
  row.posteriorsAt = posteriorsAt;
  row.probabilitiesAt = probabilitiesAt;
  row.outcomeMeasuresAt = outcomeMeasuresAt;
  row.strength = strengthGiven ? strength : -1.0;
  row.measure = strength;
  // The value weighs the size of the strength against the cost: a signed
  // strength (the largest change of a fault's probability) tells as much
  // whichever way it moves the fault, and subtracting a cost from a negative
  // strength would make it larger in size, so that a costlier test ranked
  // higher.
  const double size = std::fabs(strength);
  if (cost < 0 && !adapter_->NegativeCostRanksFirst()) {
    row.cost = 0.0;
    row.value = size;
  } else {
    row.cost = cost;
    if (cost > 0)
      row.value = size - adapter_->GetAlphaValue() * cost;
    else if (cost < 0)
      row.value = DBL_MAX;
    else
      row.value = size;
  }
  adapter_->AddTestResult(row, false);
}

void VRK_diagRanker::StoreSkippedTest(int marker) {
  VRK_diagTestResult row;
  row.node = marker;
  if (marker == VRK_diagTestResult::kSkipNoCost)
    row.strength = row.measure = row.cost = row.value = VRK_NOT_AVAILABLE;
  adapter_->AddTestResult(row, false);
}

void VRK_diagRanker::StorePerformedResult(int node, double a, double b) {
  VRK_diagTestResult row;
  row.node = node;
  row.strength = row.measure = row.value = std::fabs(a - b);
  adapter_->AddTestResult(row, true);
}

void VRK_diagRanker::StoreMeasuredTest(int node, double a, double b) {
  StoreTestResult(node, -1, -1, -1, false, std::fabs(a - b), ChargedCost(node));
}

// ---- Single-fault rankings --------------------------------------------------------------

void VRK_diagRanker::StoreRatedTests(
    bool strengthGiven, const std::function<std::vector<double>(bool)>& posteriors,
    const std::function<double(const std::vector<double>&)>& measure,
    const std::function<double(const std::vector<double>&, const std::vector<double>&, const std::vector<double>&)>&
        strength) {
  std::vector<double> all, measures;
  ForEachTest([&](int test, const std::vector<double>& q) {
    int n = static_cast<int>(q.size());
    int C = adapter_->GetResultValueCount();
    adapter_->AppendResultValues(q.data(), n);
    all.clear();
    measures.clear();
    // An outcome of probability 0 is not tried: it leaves the faults at
    // their priors. Tried, it could reach an update that does not notice the
    // contradiction (a test whose outcome other evidence implies, copied as
    // evidence, then replaced) and answer posteriors of nothing.
    for (int i = 0; i < n; i++) {
      std::vector<double> R;
      if (q[static_cast<size_t>(i)] > 0) {
        SetEvidence(second_, test, i);
        R = posteriors(second_.UpdateBeliefs() == 0);
        PutBackEvidence(test);
      } else {
        R = posteriors(false);
      }
      measures.push_back(measure(R));
      all.insert(all.end(), R.begin(), R.end());
    }
    adapter_->AppendResultValues(all.data(), static_cast<int>(all.size()));
    adapter_->AppendResultValues(measures.data(), n);
    StoreTestResult(test, C + n, C, C + n + static_cast<int>(all.size()), strengthGiven, strength(q, all, measures),
                    ChargedCost(test));
  });
}

void VRK_diagRanker::ForEachTest(const std::function<void(int, const std::vector<double>&)>& rate) {
  for (int t = 0; t < tests_.GetSize(); t++) {
    int test = tests_[t];
    if (test < 0) {
      StoreSkippedTest(test);
      continue;
    }
    // A test deleted from the network since the session listed it has no
    // outcomes to rate: its row stays a fresh one, so rows keep their places.
    const double* q = Beliefs(first_, test);
    if (q == nullptr || second_.GetNode(test) == nullptr) {
      VRK_diagTestResult row;
      row.node = test;
      adapter_->AddTestResult(row, false);
      continue;
    }
    rate(test, std::vector<double>(q, q + OutcomeCount(test)));
  }
}

void VRK_diagRanker::StorePerformedRatings(const std::function<double(bool)>& measure) {
  if (!adapter_->RatePerformedObservations()) return;
  for (int w : PerformedTests()) {
    int outcome = first_.GetNode(w)->GetValue()->GetEvidence();
    ClearEvidence(second_, w);
    VRK_diagTestResult row;
    row.node = w;
    row.strength = row.measure = row.value = measure(second_.UpdateBeliefs() == 0);
    adapter_->AddTestResult(row, true);
    SetEvidence(second_, w, outcome);
  }
}

int VRK_diagRanker::RankSingleFault(unsigned code) {
  int f = adapter_->GetPursuedFault();
  if (f < 0) return 0;
  VRK_diagFault fault = adapter_->GetFault(f);
  return ComputeTestStrengths(fault.node, {fault.outcome}, code);
}

int VRK_diagRanker::RankSameNodeFaults() {
  const VRK_intArray& pursued = adapter_->GetPursuedFaults();
  if (pursued.GetSize() == 0) return -2;
  int node = adapter_->GetFault(pursued[0]).node;
  std::vector<int> outcomes;
  for (int i = 0; i < pursued.GetSize(); i++) outcomes.push_back(adapter_->GetFault(pursued[i]).outcome);
  return ComputeTestStrengths(node, outcomes, VRK_diagCodes::kRelativeEntropy);
}

namespace {

// The signed change of largest magnitude over the pursued outcomes, starting
// from best (the first of equal magnitudes stays).
double LargestChange(const double* prior, const double* posterior, const std::vector<int>& K, double best) {
  for (int k : K) {
    double d = posterior[k] - prior[k];
    if (std::fabs(d) > std::fabs(best)) best = d;
  }
  return best;
}

double EntropyMeasure(unsigned code, double h, double h0) {
  if (code == VRK_diagCodes::kRelativeEntropy) return h0 == 0 ? 0.0 : std::fabs(h - h0) / h0;
  return std::fabs(h - h0);
}

}  // namespace

int VRK_diagRanker::ComputeTestStrengths(int faultNode, const std::vector<int>& pursued, unsigned code) {
  const bool change = code == VRK_diagCodes::kProbabilityChange;
  // Pursued outcomes the working copy does not have (the node lost them, or
  // went, since the session collected its faults) cannot be rated.
  std::vector<int> K;
  for (int k : pursued)
    if (k >= 0 && k < OutcomeCount(faultNode)) K.push_back(k);
  PrepareCopies();
  if (adapter_->GetDSep()) MarkTestsNotBelow({faultNode});

  // First copy: one update gives the fault's prior and every test's outcome
  // probabilities (and the posteriors that weigh costs with open cost parents).
  VRK_intArray groups, members;
  adapter_->GetTestGroups(groups, members);
  if (int status = UpdateFirstCopy({faultNode}, ChargedGroups(groups))) return status;
  int faultOutcomes = OutcomeCount(faultNode);
  const double* prior = Beliefs(first_, faultNode);
  std::vector<double> P(prior, prior + faultOutcomes);
  double H0 = RestrictedEntropy(P.data(), K);

  if (int status = ChargeTestCosts(groups)) return status;
  second_.SetTarget(faultNode, true);

  const int nK = static_cast<int>(K.size());
  auto posteriors = [&](bool updated) {
    // An outcome the evidence rules out leaves the fault at its prior.
    const double* R = updated ? Beliefs(second_, faultNode) : P.data();
    std::vector<double> out;
    for (int k : K) out.push_back(R[k]);
    return out;
  };
  // The entropy of the pursued outcomes from their posteriors, the rest of
  // the node's mass counted as one outcome.
  std::vector<int> own(K.size());
  for (int k = 0; k < nK; k++) own[static_cast<size_t>(k)] = k;
  auto entropy = [&](const double* R) { return RestrictedEntropy(R, own); };
  std::vector<double> pursuedPrior;
  for (int k : K) pursuedPrior.push_back(P[static_cast<size_t>(k)]);
  auto largestChange = [&](const double* R, double best) { return LargestChange(pursuedPrior.data(), R, own, best); };

  auto measure = [&](const std::vector<double>& R) {
    if (change) return nK > 0 ? R.back() - pursuedPrior.back() : 0.0;
    return std::fabs(entropy(R.data()) - H0);
  };
  auto strength = [&](const std::vector<double>& q, const std::vector<double>& R, const std::vector<double>&) {
    if (change) {
      double best = 0;
      for (size_t i = 0; i < q.size(); i++) best = largestChange(R.data() + i * K.size(), best);
      return best;
    }
    double E = 0;
    for (size_t i = 0; i < q.size(); i++) E += q[i] * entropy(R.data() + i * K.size());
    return EntropyMeasure(code, E, H0);
  };
  StoreRatedTests(!change, posteriors, measure, strength);
  StorePerformedRatings([&](bool updated) {
    std::vector<double> R = posteriors(updated);
    return change ? largestChange(R.data(), 0.0) : EntropyMeasure(code, entropy(R.data()), H0);
  });
  return 0;
}
