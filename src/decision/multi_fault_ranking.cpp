// Test rankings for pursued faults on two or more nodes: the distance family
// (0x100), the certainty measures (0x1), and the entropy of the fault
// configurations with the nodes taken as independent (0x2) or from their
// exact joint distribution (0x4).
#include <cmath>

#include "decision/diag_measures.h"
#include "decision/test_ranker.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"

using namespace VRK_diagMeasures;

// Tests that d-separation skips are marked before the first copy's update:
// they are not rated, so what their outcomes depend on is not asked for.
// Each test is charged what a single-fault ranking charges it, test groups
// included: a test's cost does not depend on the measure.
int VRK_diagRanker::PrepareMultiFault() {
  PrepareCopies();
  const VRK_intArray& pursued = adapter_->GetPursuedFaults();
  std::vector<int> faultNodes;
  for (int i = 0; i < pursued.GetSize(); i++) faultNodes.push_back(adapter_->GetFault(pursued[i]).node);
  if (adapter_->GetDSep()) MarkTestsNotBelow(faultNodes);
  VRK_intArray groups, members;
  adapter_->GetTestGroups(groups, members);
  if (int status = UpdateFirstCopy(faultNodes, ChargedGroups(groups))) return status;
  if (int status = ChargeTestCosts(groups)) return status;
  for (int node : faultNodes)
    if (second_.IsTarget(node) == 0) second_.SetTarget(node, true);
  return 0;
}

std::vector<double> VRK_diagRanker::PursuedProbabilities(VRK_network& copy) {
  const VRK_intArray& pursued = adapter_->GetPursuedFaults();
  std::vector<double> x;
  for (int i = 0; i < pursued.GetSize(); i++) {
    VRK_diagFault fault = adapter_->GetFault(pursued[i]);
    bool known = fault.outcome >= 0 && fault.outcome < OutcomeCount(fault.node);
    x.push_back(known ? Beliefs(copy, fault.node)[fault.outcome] : 0.0);
  }
  return x;
}

double VRK_diagRanker::MarginalMeasure(unsigned code, VRK_network& copy) {
  return Certainty(code, PursuedProbabilities(copy));
}

// ---- Distance family -------------------------------------------------------------------

int VRK_diagRanker::RankByDistance(unsigned code) {
  if (adapter_->GetPursuedFaults().GetSize() == 0) return -2;
  if (int status = PrepareMultiFault()) return status;
  const std::vector<double> u = PursuedProbabilities(first_);
  // An outcome the evidence rules out leaves the faults at their priors.
  auto posteriors = [&](bool updated) { return updated ? PursuedProbabilities(second_) : u; };
  auto distance = [&](const std::vector<double>& v) { return Distance(code, u, v); };
  StoreRatedTests(false, posteriors, distance,
                  [](const std::vector<double>&, const std::vector<double>&, const std::vector<double>& deltas) {
                    double best = 0;
                    for (double d : deltas)
                      if (std::fabs(d) > std::fabs(best)) best = d;
                    return best;
                  });
  StorePerformedRatings([&](bool updated) { return distance(posteriors(updated)); });
  return 0;
}

// ---- Certainty family ---------------------------------------------------------------------

int VRK_diagRanker::RankByMarginalMeasure(unsigned code) {
  if (adapter_->GetPursuedFaults().GetSize() == 0) return 0;
  if (int status = PrepareMultiFault()) return status;
  const double M0 = MarginalMeasure(code, first_);
  StoreExpectedChanges(M0, [&](int test, int i) {
    SetEvidence(second_, test, i);
    double m = second_.UpdateBeliefs() == 0 ? MarginalMeasure(code, second_) : M0;
    PutBackEvidence(test);
    return m;
  });
  StorePerformedChanges(M0, [&](int c) {
    CopyEvidence(second_, true);
    ClearEvidence(second_, c);
    return second_.UpdateBeliefs() == 0 ? MarginalMeasure(code, second_) : M0;
  });
  return 0;
}

// Rows of the families that rate a test by the change from m0 to the
// expectation of a measure over the test's outcomes (outcomes of probability
// 0 weigh nothing and are not tried).
void VRK_diagRanker::StoreExpectedChanges(double m0, const std::function<double(int, int)>& after) {
  ForEachTest([&](int test, const std::vector<double>& q) {
    double x = 0;
    for (size_t i = 0; i < q.size(); i++)
      if (q[i] > 0) x += q[i] * after(test, static_cast<int>(i));
    StoreMeasuredTest(test, m0, x);
  });
}

void VRK_diagRanker::StorePerformedChanges(double m0, const std::function<double(int)>& without) {
  if (!adapter_->RatePerformedObservations()) return;
  for (int c : PerformedTests()) StorePerformedResult(c, m0, without(c));
}

// ---- Fault nodes and configurations ----------------------------------------------------------

std::vector<VRK_diagRanker::FaultNode> VRK_diagRanker::GroupFaultsByNode(bool sorted) {
  const VRK_intArray& pursued = adapter_->GetPursuedFaults();
  std::vector<FaultNode> nodes;
  for (int i = 0; i < pursued.GetSize(); i++) {
    int node = adapter_->GetFault(pursued[i]).node;
    bool listed = false;
    for (const FaultNode& f : nodes) listed = listed || f.node == node;
    // A fault node the working copies lack (deleted since the session
    // collected its faults) cannot be rated.
    if (listed || OutcomeCount(node) == 0) continue;
    FaultNode entry{node, OutcomeCount(node), {}};
    auto at = nodes.end();
    if (sorted)
      for (auto it = nodes.begin(); it != nodes.end(); ++it)
        if (it->outcomeCount > entry.outcomeCount) {
          at = it;
          break;
        }
    nodes.insert(at, entry);
  }
  for (FaultNode& f : nodes)
    for (int i = 0; i < pursued.GetSize(); i++) {
      VRK_diagFault fault = adapter_->GetFault(pursued[i]);
      if (fault.node == f.node) f.pursued.push_back(fault.outcome);
    }
  return nodes;
}

namespace {

bool IsPursuedOutcome(const std::vector<int>& pursued, int outcome) {
  for (int k : pursued)
    if (k == outcome) return true;
  return false;
}

// Steps the configuration like an odometer, last node fastest; false after
// the last one.
bool NextConfiguration(std::vector<int>& config, const std::vector<int>& sizes) {
  for (size_t d = config.size(); d > 0; d--) {
    if (++config[d - 1] < sizes[d - 1]) return true;
    config[d - 1] = 0;
  }
  return false;
}

}  // namespace

double VRK_diagRanker::IndependentFaultEntropy(VRK_network& copy, const std::vector<FaultNode>& nodes, int mode) {
  const int m = static_cast<int>(nodes.size());
  std::vector<int> config(static_cast<size_t>(m), 0), sizes;
  std::vector<const double*> beliefs;
  for (const FaultNode& f : nodes) {
    sizes.push_back(f.outcomeCount);
    beliefs.push_back(Beliefs(copy, f.node));
  }
  double h = 0, kept = 0;
  do {
    int at = 0;
    for (int j = 0; j < m; j++) at += IsPursuedOutcome(nodes[j].pursued, config[j]) ? 1 : 0;
    if (!MatchesFaultMode(mode, at, m)) continue;
    double b = 1.0;
    for (int j = 0; j < m; j++) b *= beliefs[j][config[j]];
    if (b > 0 && b < 1) h += -b * Log2(b);
    kept += b;
  } while (NextConfiguration(config, sizes));
  double s = 1.0 - kept;
  if (s > 0 && s < 1) h += -s * Log2(s);
  return h;
}

int VRK_diagRanker::RankByIndependentEntropy(unsigned code) {
  if (int status = PrepareMultiFault()) return status;
  const std::vector<FaultNode> nodes = GroupFaultsByNode(false);
  const int mode = FaultMode(code);
  const double H0 = IndependentFaultEntropy(first_, nodes, mode);
  StoreExpectedChanges(H0, [&](int test, int i) {
    CopyEvidence(second_, true);
    SetEvidence(second_, test, i);
    return second_.UpdateBeliefs() == 0 ? IndependentFaultEntropy(second_, nodes, mode) : H0;
  });
  StorePerformedChanges(H0, [&](int c) {
    CopyEvidence(second_, true);
    ClearEvidence(second_, c);
    return second_.UpdateBeliefs() == 0 ? IndependentFaultEntropy(second_, nodes, mode) : H0;
  });
  return 0;
}

// ---- Joint entropy ---------------------------------------------------------------------------

bool VRK_diagRanker::RebuildSecondCopy(const std::vector<FaultNode>& nodes, const std::vector<int>& fixed,
                                       int testNode, int testOutcome, int retracted) {
  CopyEvidence(second_, true);
  if (retracted >= 0) ClearEvidence(second_, retracted);
  if (testNode >= 0) SetEvidence(second_, testNode, testOutcome);
  for (size_t j = fixed.size(); j > 0; j--)
    if (fixed[j - 1] >= 0) SetEvidence(second_, nodes[j - 1].node, fixed[j - 1]);
  return second_.UpdateBeliefs() == 0;
}

namespace {

// Multiplies by factor(coordinate of the last node) every item whose
// coordinates agree with the fixed ones (-1 = any), or by the constant when
// factor is null.
void MultiplyMatching(VRK_matrix& joint, const std::vector<int>& fixed, double constant, const double* factor) {
  const int m = joint.GetNumberOfDimensions();
  std::vector<int> coords(static_cast<size_t>(m), 0), sizes;
  for (int d = 0; d < m; d++) sizes.push_back(joint.GetSizeOfDimension(d));
  for (int index = 0; index < joint.GetSize(); index++) {
    bool match = true;
    for (int d = 0; d < m && match; d++) match = fixed[static_cast<size_t>(d)] < 0 || fixed[static_cast<size_t>(d)] == coords[static_cast<size_t>(d)];
    if (match) joint[index] *= factor != nullptr ? factor[coords.back()] : constant;
    NextConfiguration(coords, sizes);
  }
}

}  // namespace

// The chain rule over the fault nodes n_0 .. n_(m-1) (sorted, the last with
// the most outcomes): P(n_(m-2)) P(n_(m-3) | n_(m-2)) ... P(n_(m-1) | all
// others), every factor given the evidence, one belief update of the second
// copy per partial assignment. The second copy must hold the evidence and be
// updated when this starts.
void VRK_diagRanker::ComputeFaultJoint(const std::vector<FaultNode>& nodes, int testNode, int testOutcome,
                                       int retracted, VRK_matrix& joint) {
  const int m = static_cast<int>(nodes.size());
  if (m == 0) {
    joint = VRK_matrix();
    return;
  }
  std::vector<int> sizes;
  for (const FaultNode& f : nodes) sizes.push_back(f.outcomeCount);
  joint.Setup(sizes.data(), m);
  joint.FillWith(1.0);
  std::vector<int> fixed(static_cast<size_t>(m), -1);
  if (m == 1) {
    MultiplyMatching(joint, fixed, 1.0, Beliefs(second_, nodes[0].node));
    return;
  }
  JointLevel(nodes, m - 2, fixed, testNode, testOutcome, retracted, joint);
}

void VRK_diagRanker::JointLevel(const std::vector<FaultNode>& nodes, int level, std::vector<int>& fixed,
                                int testNode, int testOutcome, int retracted, VRK_matrix& joint) {
  const FaultNode& here = nodes[static_cast<size_t>(level)];
  const double* beliefs = Beliefs(second_, here.node);
  const std::vector<double> p(beliefs, beliefs + here.outcomeCount);
  for (int v = 0; v < here.outcomeCount; v++) {
    fixed[static_cast<size_t>(level)] = v;
    MultiplyMatching(joint, fixed, p[static_cast<size_t>(v)], nullptr);
    // A zero factor has already zeroed the whole subtree; the evidence would
    // be impossible anyway. So it is where the outcome's probability is a
    // rounding above 0 and the update finds the evidence impossible.
    if (p[static_cast<size_t>(v)] > 0 && !RebuildSecondCopy(nodes, fixed, testNode, testOutcome, retracted))
      MultiplyMatching(joint, fixed, 0.0, nullptr);
    else if (p[static_cast<size_t>(v)] > 0) {
      if (level == 0)
        MultiplyMatching(joint, fixed, 1.0, Beliefs(second_, nodes.back().node));
      else
        JointLevel(nodes, level - 1, fixed, testNode, testOutcome, retracted, joint);
    }
    fixed[static_cast<size_t>(level)] = -1;
  }
}

std::vector<int> VRK_diagRanker::SelectJointEntries(const VRK_matrix& joint, const std::vector<FaultNode>& nodes,
                                                    int mode) {
  const int m = static_cast<int>(nodes.size());
  std::vector<int> selected, coords(static_cast<size_t>(m), 0), sizes;
  for (const FaultNode& f : nodes) sizes.push_back(f.outcomeCount);
  for (int index = 0; index < joint.GetSize(); index++) {
    int at = 0;
    for (int j = 0; j < m; j++) at += IsPursuedOutcome(nodes[static_cast<size_t>(j)].pursued, coords[static_cast<size_t>(j)]) ? 1 : 0;
    if (MatchesFaultMode(mode, at, m)) selected.push_back(index);
    NextConfiguration(coords, sizes);
  }
  return selected;
}

int VRK_diagRanker::RankByJointEntropy(unsigned code) {
  if (int status = PrepareMultiFault()) return status;
  second_.UpdateBeliefs();
  const std::vector<FaultNode> nodes = GroupFaultsByNode(true);
  const std::vector<int> noneFixed(nodes.size(), -1);
  const int mode = FaultMode(code);
  VRK_matrix joint;
  ComputeFaultJoint(nodes, -1, -1, -1, joint);
  const std::vector<int> S = SelectJointEntries(joint, nodes, mode);
  const double H0 = EntropyOfEntries(joint.GetItems().Items(), S);
  // An outcome whose probability is a rounding above 0 and that the update
  // finds impossible leaves the entropy as it was.
  StoreExpectedChanges(H0, [&](int test, int i) {
    if (!RebuildSecondCopy(nodes, noneFixed, test, i, -1)) return H0;
    ComputeFaultJoint(nodes, test, i, -1, joint);
    return EntropyOfEntries(joint.GetItems().Items(), S);
  });
  StorePerformedChanges(H0, [&](int c) {
    RebuildSecondCopy(nodes, noneFixed, -1, -1, c);
    ComputeFaultJoint(nodes, -1, -1, c, joint);
    return EntropyOfEntries(joint.GetItems().Items(), S);
  });
  return 0;
}
