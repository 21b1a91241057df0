/*
 * Recomputes a diagnosis ranking row from the full joint distribution and compares it with the row
 * a session produced. DiagBrute stores the joint once and reads the evidence from the network at
 * each Weights call, giving unnormalised weights that JointOver sums and normalises. ExpectRow
 * takes the weights under the present evidence, prices the test, reweighs for its outcomes and
 * derives the measure; CheckRow compares the result. The network's nodes and tables must stay as
 * they were when the DiagBrute was built.
 */
#include "support/diag_brute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/joint_table.h"

namespace tarsk_test {

DiagBrute::DiagBrute(VRK_network& net) : net_(net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    handles_.push_back(h);
    sizes_.push_back(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes());
  }
  prior_ = JointOf(net, handles_);
  strides_.assign(handles_.size(), 1);
  // The last node varies fastest: sizes 2, 3, 2 give strides 6, 2, 1.
  for (size_t j = handles_.size() - 1; j > 0; j--) strides_[j - 1] = strides_[j] * static_cast<size_t>(sizes_[j]);
}

// Dividing by the stride drops the faster nodes and the remainder drops the slower ones. With
// sizes 2, 3, 2, entry 9 has outcome 9 / 2 % 3 = 1 for the middle node.
int DiagBrute::Coordinate(size_t index, int node) const {
  size_t j = Position(node);
  return static_cast<int>((index / strides_[j]) % static_cast<size_t>(sizes_[j]));
}

std::vector<double> DiagBrute::Weights(const Findings& extra) const {
  std::vector<double> w = prior_;
  std::vector<double> likelihoods;
  for (int h : handles_) {
    const VRK_nodeVal* value = net_.GetNode(h)->GetValue();
    if (value->HasRealEvidence()) Restrict(w, h, value->GetEvidence());
    // Likelihoods scale the entries without normalising; the division by the total in JointOver
    // settles that.
    if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0)
      for (size_t i = 0; i < w.size(); i++) w[i] *= likelihoods[static_cast<size_t>(Coordinate(i, h))];
  }
  // The extra findings come on top of the network's evidence, so one that contradicts it leaves
  // all weights 0.
  for (const auto& f : extra) Restrict(w, f.first, f.second);
  return w;
}

std::vector<double> DiagBrute::JointOver(const std::vector<double>& w, const std::vector<int>& nodes) const {
  size_t size = 1;
  for (int node : nodes) size *= static_cast<size_t>(sizes_[Position(node)]);
  std::vector<double> out(size, 0.0);
  double total = 0;
  for (size_t i = 0; i < w.size(); i++) {
    if (w[i] == 0) continue;
    size_t at = 0;
    // Builds the position in the requested order of nodes, not that of the joint: sizes 3 and 2
    // with outcomes 2 and 1 give 2 * 2 + 1 = 5.
    for (int node : nodes) at = at * static_cast<size_t>(sizes_[Position(node)]) + static_cast<size_t>(Coordinate(i, node));
    out[at] += w[i];
    total += w[i];
  }
  // Without mass there is nothing to normalise; callers must check for the empty vector before
  // indexing it.
  if (total == 0) return {};
  for (double& x : out) x /= total;
  return out;
}

// The node must be one of the handles collected at construction, since a miss gives an index past
// the end.
size_t DiagBrute::Position(int node) const {
  return static_cast<size_t>(std::find(handles_.begin(), handles_.end(), node) - handles_.begin());
}

void DiagBrute::Restrict(std::vector<double>& w, int node, int outcome) const {
  // Entries are zeroed rather than removed, so indices keep their meaning for Coordinate.
  for (size_t i = 0; i < w.size(); i++)
    if (Coordinate(i, node) != outcome) w[i] = 0;
}

namespace {

bool IsTestGroup(VRK_network& net, int node) {
  return net.IsTestGroupCost(node) && net.GetNode(node)->GetCostChildren().GetSize() > 0;
}

// A group is started once one of its cost descendants, an observation, is
// observed: an outcome that other findings only imply performs no test.
bool IsStartedGroup(VRK_network& net, int group) {
  VRK_intArray descendants;
  net.GetCostDescendants(group, descendants);
  for (int i = 0; i < descendants.GetSize(); i++) {
    const VRK_node* d = net.GetNode(descendants[i]);
    if (d->GetDiagType() == VRK_node::kDiagObservation && d->GetValue()->HasRealEvidence()) return true;
  }
  return false;
}

// The node's own cost: a test group among its cost parents read at its
// outcome 1 (its weights still those of the evidence alone), the others as
// the evidence has them; an entry below 0 counts as 0.
double OwnCost(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w, int test, bool& available,
               bool& dropped, CostTally* tally) {
  CostTally ignored;
  // A local tally stands in for a null one, so the counting below needs no checks.
  if (tally == nullptr) tally = &ignored;
  const VRK_node* node = net.GetNode(test);
  const VRK_intArray& parents = node->GetCostParents();
  const VRK_matrix& table = node->GetCost();
  // A parent left at -1 in `fixed` is open and gets weighed by its posterior.
  std::vector<int> open, fixed(static_cast<size_t>(parents.GetSize()), -1), sizes;
  for (int p = 0; p < parents.GetSize(); p++) {
    const VRK_nodeVal* value = net.GetNode(parents[p])->GetValue();
    const bool group = IsTestGroup(net, parents[p]);
    if (value->HasEvidence() || group) {
      // The group rule wins over evidence: a test group observed at outcome 0 is still read at
      // outcome 1.
      fixed[static_cast<size_t>(p)] = group ? 1 : value->GetEvidence();
      if (!group) tally->fixedParents++;
    } else {
      open.push_back(parents[p]);
    }
    sizes.push_back(net.GetNode(parents[p])->GetDefinition()->GetNumberOfOutcomes());
  }
  tally->openParents += static_cast<int>(open.size());
  if (open.size() > 1) tally->severalOpen++;
  // With no open parent the single weight 1 sits at index 0, which is where `at` stays.
  const std::vector<double> joint = open.empty() ? std::vector<double>{1.0} : brute.JointOver(w, open);
  double sum = 0, mass = 0;
  dropped = true;
  size_t rows = table.GetSize() > 0 ? static_cast<size_t>(table.GetSize()) : 0;
  for (size_t index = 0; index < rows; index++) {
    // The parents' coordinates of the entry, the first parent slowest.
    std::vector<int> config(static_cast<size_t>(parents.GetSize()));
    // Decodes the index from the last parent back: with sizes 2 and 3, index 4 gives 4 % 3 = 1 for
    // the second parent and then 1 for the first.
    for (size_t p = config.size(), rest = index; p > 0; p--) {
      config[p - 1] = static_cast<int>(rest % static_cast<size_t>(sizes[p - 1]));
      rest /= static_cast<size_t>(sizes[p - 1]);
    }
    bool matches = true, matchesEvidence = true;
    size_t at = 0;
    for (size_t p = 0; p < config.size(); p++) {
      const VRK_nodeVal* value = net.GetNode(parents[static_cast<int>(p)])->GetValue();
      // Evidence is compared as it stands here, also for a group, while `fixed` holds the group at
      // 1. The two matches can therefore differ, and so can `dropped` and `available`.
      if (value->HasEvidence() && value->GetEvidence() != config[p]) matchesEvidence = false;
      if (fixed[p] >= 0) {
        matches = matches && fixed[p] == config[p];
      } else {
        at = at * static_cast<size_t>(sizes[p]) + static_cast<size_t>(config[p]);
      }
    }
    double item = table.GetItems()[static_cast<int>(index)];
    // An unavailable entry leaves before the clamp and adds neither cost nor mass.
    if (item == VRK_NOT_AVAILABLE) continue;
    // This comes before the test on `matches`, because `dropped` concerns the evidence alone and
    // not the outcome assumed for groups.
    if (matchesEvidence) dropped = false;
    if (!matches) continue;
    item = std::max(item, 0.0);
    double weight = joint.empty() ? 0.0 : joint[at];
    if (weight > 0) {
      sum += weight * item;
      mass += weight;
    }
  }
  available = mass > 0;
  // Dividing by the mass spreads the weight over the available entries. Costs 10 and 20 at weights
  // 0.2 and 0.3, with the remaining 0.5 unavailable, give 8 / 0.5 = 16.
  return available ? sum / mass : VRK_NOT_AVAILABLE;
}

// What the test groups above the node add to its cost: each group not
// started adds its own cost (when available) and what the groups above it
// add, along every path of cost arcs; a path ends at a node it has passed
// (cost arcs may form cycles).
double GroupSurcharge(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w, int node,
                      std::vector<int>& path) {
  double extra = 0;
  const VRK_intArray& parents = net.GetNode(node)->GetCostParents();
  for (int p = 0; p < parents.GetSize(); p++) {
    // A started group ends the climb, so unstarted groups above it add nothing along this path.
    if (!IsTestGroup(net, parents[p]) || IsStartedGroup(net, parents[p])) continue;
    if (std::find(path.begin(), path.end(), parents[p]) != path.end()) continue;
    bool available = false, dropped = false;
    double c = OwnCost(net, brute, w, parents[p], available, dropped, nullptr);
    // A group without an available cost is passed over together with the groups above it.
    if (!available) continue;
    // The path holds just the groups on the way down to the present one and is undone after the
    // call. A group reached by two separate paths is thus charged twice.
    path.push_back(parents[p]);
    extra += c + GroupSurcharge(net, brute, w, parents[p], path);
    path.pop_back();
  }
  return extra;
}

}  // namespace

double ExpectedCost(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w, int test, bool& available,
                    bool& dropped, CostTally* tally) {
  double cost = OwnCost(net, brute, w, test, available, dropped, tally);
  // Starting the path with the test itself stops a cycle of cost arcs from charging the test
  // again.
  std::vector<int> path = {test};
  return available ? cost + GroupSurcharge(net, brute, w, test, path) : cost;
}

// Kept entries 0.5 and 0.25 leave a rest of 0.25 and give 0.5 + 0.5 + 0.5 = 1.5 bits.
// Probabilities of 0 and 1 add nothing and are skipped, which also keeps 0 out of the logarithm; a
// rest pushed below 0 by rounding is ignored.
double EntropyWithRest(const std::vector<double>& kept) {
  double h = 0, sum = 0;
  for (double p : kept) {
    if (p > 0 && p < 1) h -= p * std::log2(p);
    sum += p;
  }
  double rest = 1 - sum;
  if (rest > 0 && rest < 1) h -= rest * std::log2(rest);
  return h;
}

// The rest is the complement of p, so this is the entropy of the fault being present or absent: 1
// bit at p = 0.5.
double SingleEntropy(double p) {
  double h = EntropyWithRest({p});
  return h < 1e-11 ? 0.0 : h;
}

double DistanceByFormula(unsigned code, const std::vector<double>& u, const std::vector<double>& v) {
  const size_t n = u.size();
  double nu = 0, nv = 0, dot = 0, absolute = 0;
  for (size_t j = 0; j < n; j++) {
    nu += u[j] * u[j];
    nv += v[j] * v[j];
    dot += u[j] * v[j];
    absolute += std::fabs(u[j] - v[j]);
  }
  nu = std::sqrt(nu);
  nv = std::sqrt(nv);
  double scaled = 0;
  // A vector of zeros has no direction to scale, so the scaled distance stays 0 then.
  if (nu > 0 && nv > 0) {
    for (size_t j = 0; j < n; j++) scaled += (u[j] / nu - v[j] / nv) * (u[j] / nu - v[j] / nv);
    // Half the squared distance between the unit vectors, under the root: (1, 0) against (0, 1)
    // gives sqrt(0.5 * 2) = 1.
    scaled = std::sqrt(0.5 * scaled);
  }
  double mean = absolute / static_cast<double>(n);
  switch (code) {
    case 0x101: {
      double best = 0;
      // The strict comparison keeps the first of equally large changes, with its sign.
      for (size_t j = 0; j < n; j++)
        if (std::fabs(v[j] - u[j]) > std::fabs(best)) best = v[j] - u[j];
      return best;
    }
    case 0x102:
      return scaled;
    case 0x103:
      return nu > 0 && nv > 0 ? 1 - dot / (nu * nv) : 0.0;
    case 0x104:
      return mean;
    default:
      return (mean + scaled) / 2;
  }
}

double CertaintyByFormula(unsigned code, const std::vector<double>& x) {
  const double N = static_cast<double>(x.size());
  double sum = 0;
  // Certain probabilities, 0 or 1, give 4 / N * N / 4 - 1 = 0, and all at 0.5 give -1.
  if (code == 0x41) {
    for (double p : x) sum += (p - 0.5) * (p - 0.5);
    return 4 / N * sum - 1;
  }
  const double g = 1 - 1 / N;
  // The factor N - 1 stretches the short side above g to the length of the side below it. With N =
  // 4, g is 0.75 and p = 1 gives 0.25 * 3 = 0.75, as far out as p = 0.
  for (double p : x) sum += p <= g ? (p - g) * (p - g) : ((p - g) * (N - 1)) * ((p - g) * (N - 1));
  return sum / (g * g * N) - 1;
}

namespace {

std::vector<double> Probabilities(const DiagBrute& brute, const std::vector<double>& w,
                                  const std::vector<VRK_diagFault>& pursued) {
  std::vector<double> x;
  // The weights must hold mass, because an empty marginal cannot be indexed.
  for (const VRK_diagFault& f : pursued) x.push_back(brute.Marginal(w, f.node)[static_cast<size_t>(f.outcome)]);
  return x;
}

// The entropy of the fault nodes' configurations that the mode keeps (0 at
// least one pursued fault, 1 exactly one, 2 all), the rest as one more;
// from their joint posterior, or the product of their marginals.
double ModeEntropy(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w,
                   const std::vector<VRK_diagFault>& pursued, int mode, bool joint) {
  std::vector<int> nodes;
  std::vector<std::vector<int>> outcomes;
  for (const VRK_diagFault& f : pursued) {
    // Faults of one node are gathered under it, so the node enters the joint once however many of
    // its outcomes are pursued.
    size_t at = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), f.node) - nodes.begin());
    if (at == nodes.size()) {
      nodes.push_back(f.node);
      outcomes.emplace_back();
    }
    outcomes[at].push_back(f.outcome);
  }
  std::vector<double> table = brute.JointOver(w, nodes);
  std::vector<int> sizes;
  for (int node : nodes) sizes.push_back(net.GetNode(node)->GetDefinition()->GetNumberOfOutcomes());
  std::vector<std::vector<double>> marginals;
  for (int node : nodes) marginals.push_back(brute.Marginal(w, node));
  std::vector<double> kept;
  for (size_t index = 0; index < table.size(); index++) {
    std::vector<int> config(nodes.size());
    for (size_t j = nodes.size(), rest = index; j > 0; j--) {
      config[j - 1] = static_cast<int>(rest % static_cast<size_t>(sizes[j - 1]));
      rest /= static_cast<size_t>(sizes[j - 1]);
    }
    int at = 0;
    double product = 1;
    for (size_t j = 0; j < nodes.size(); j++) {
      // Counts the nodes that stand at a pursued outcome. For faults A=1, A=2 and B=1, the
      // configuration A=2, B=1 gives 2 of 2 nodes, so mode 2 keeps it.
      at += std::find(outcomes[j].begin(), outcomes[j].end(), config[j]) != outcomes[j].end() ? 1 : 0;
      product *= marginals[j][static_cast<size_t>(config[j])];
    }
    int m = static_cast<int>(nodes.size());
    bool keep = mode == 0 ? at >= 1 : mode == 1 ? at == 1 : at == m;
    if (keep) kept.push_back(joint ? table[index] : product);
  }
  return EntropyWithRest(kept);
}

}  // namespace

ExpectedRow ExpectRow(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w0, unsigned code,
                      const std::vector<VRK_diagFault>& pursuedFaults, int t, double alpha, CostTally* tally) {
  ExpectedRow e;
  // A single-fault code drops all but the first fault, so the list must not be empty.
  const std::vector<VRK_diagFault> pursued =
      code >= 0x200 ? std::vector<VRK_diagFault>{pursuedFaults[0]} : pursuedFaults;
  bool available = false;
  const double cost = ExpectedCost(net, brute, w0, t, available, e.dropped, tally);
  // No cost available now (also where the entries available are those of
  // cost parents' outcomes the evidence rules out): not rated.
  if (e.dropped || !available) {
    // An unrated row returns with its other fields at their defaults, and CheckRow looks at none
    // of them.
    e.noCost = true;
    if (tally != nullptr) (e.dropped ? tally->notAvailable : tally->notAvailableNow)++;
    return e;
  }
  if (tally != nullptr) tally->rows++;
  e.cost = cost;
  const std::vector<double> u = Probabilities(brute, w0, pursued);
  const int mode = (code & 0x10) ? 1 : (code & 0x20) ? 2 : 0;
  // The test's outcomes: not tried when impossible (the faults keep their
  // priors then).
  const std::vector<double> q = brute.Marginal(w0, t);
  std::vector<std::vector<double>> after;
  // Reweighing by an impossible outcome would leave no mass and no marginals to read, so the
  // present weights stand in; the fault changes are then 0.
  for (size_t i = 0; i < q.size(); i++) after.push_back(q[i] > 0 ? brute.Weights({{t, static_cast<int>(i)}}) : w0);
  double measure = 0;
  // Returns the change of largest size with its sign. Changes of 0.3 and -0.3 return 0.3 and set
  // the tie flag, since rounding could make either one the larger.
  auto largest = [&](const std::vector<double>& changes) {
    double best = 0;
    for (double d : changes)
      if (std::fabs(d) > std::fabs(best)) best = d;
    for (double d : changes)
      if (d * best < 0 && std::fabs(std::fabs(d) - std::fabs(best)) < 1e-9) e.tie = true;
    return best;
  };
  if (code >= 0x200) {
    const VRK_diagFault& f = pursued[0];
    const double p0 = u[0];
    const double h0 = SingleEntropy(p0);
    double expected = 0;
    std::vector<double> changes;
    for (size_t i = 0; i < q.size(); i++) {
      double p = Probabilities(brute, after[i], {f})[0];
      changes.push_back(p - p0);
      // Weighing by the outcome's probability makes this the expected entropy after the test; an
      // impossible outcome contributes 0.
      expected += q[i] * SingleEntropy(p);
    }
    if (code == 0x800) {
      measure = largest(changes);
      e.signedMeasure = true;
      e.strengthGiven = true;
      e.strength = -1;
    } else if (code == 0x400) {
      measure = std::fabs(expected - h0);
      e.strengthGiven = true;
      e.strength = measure;
    } else {
      // Relative to a prior entropy near 0 the change is rounding
      // magnified: judged where the prior entropy is well above it.
      if (h0 > 0 && h0 < 1e-6) e.judged = false;
      // The share of the prior entropy that the test changes: 1 bit falling to an expected 0.6
      // gives 0.4. A prior entropy of 0 gives 0 instead of a division by it.
      measure = h0 == 0 ? 0.0 : std::fabs(h0 - expected) / h0;
      e.strengthGiven = e.judged;
      e.strength = measure;
    }
  } else {
    e.strengthGiven = true;
    // Multi-fault codes carry no strength; -1 marks that and CheckRow compares it exactly.
    e.strength = -1;
    if (code & 0x100) {
      // For 0x101 every pursued fault's change, outcome after outcome: the
      // first of the largest size is the measure, and changes of that size
      // and the other sign leave the sign to rounding.
      std::vector<double> deltas;
      for (size_t i = 0; i < q.size(); i++) {
        const std::vector<double> v = Probabilities(brute, after[i], pursued);
        if (code != 0x101) {
          // The other distances yield one number per test outcome, and the largest of these
          // becomes the measure.
          deltas.push_back(DistanceByFormula(code, u, v));
          continue;
        }
        for (size_t j = 0; j < v.size(); j++) deltas.push_back(v[j] - u[j]);
      }
      measure = largest(deltas);
      e.signedMeasure = true;
    } else {
      // Scores one set of weights, so that the same function rates the state before the test and
      // the state after each outcome.
      auto of = [&](const std::vector<double>& w) {
        if (code & 0x1) return CertaintyByFormula(code, Probabilities(brute, w, pursued));
        return ModeEntropy(net, brute, w, pursued, mode, (code & 0x4) != 0);
      };
      double expected = 0;
      for (size_t i = 0; i < q.size(); i++)
        if (q[i] > 0) expected += q[i] * of(after[i]);
      // The size of the expected change counts, whichever direction it takes.
      measure = std::fabs(of(w0) - expected);
    }
  }
  e.measure = measure;
  // The sign of the measure does not affect the value: measure -0.4, alpha 0.01 and cost 10 give
  // 0.4 - 0.1 = 0.3.
  e.value = cost > 0 ? std::fabs(measure) - alpha * cost : std::fabs(measure);
  return e;
}

void CheckRow(const VRK_diagTestResult& row, const ExpectedRow& e, int t) {
  if (e.noCost) {
    // For an unrated row the node field holds the skip code instead of the test's handle.
    EXPECT_EQ(row.node, VRK_diagTestResult::kSkipNoCost);
    EXPECT_EQ(row.cost, VRK_NOT_AVAILABLE);
    EXPECT_EQ(row.value, VRK_NOT_AVAILABLE);
    return;
  }
  // A row for another node ends the check here, since its numbers would not be comparable.
  ASSERT_EQ(row.node, t);
  EXPECT_NEAR(row.cost, e.cost, 1e-9);
  // The cost above is checked even when the measure is too close to rounding to be judged.
  if (!e.judged) return;
  if (e.strengthGiven) {
    if (e.strength == -1) {
      EXPECT_EQ(row.strength, -1.0);
    } else {
      EXPECT_NEAR(row.strength, e.strength, 1e-9);
    }
  }
  // After a tie either sign is acceptable, so sizes are compared; the value below rests on the
  // size and can be checked regardless.
  if (e.signedMeasure && !e.tie) {
    EXPECT_NEAR(row.measure, e.measure, 1e-9);
  } else {
    EXPECT_NEAR(std::fabs(row.measure), std::fabs(e.measure), 1e-9);
  }
  EXPECT_NEAR(row.value, e.value, 1e-9);
}

}  // namespace tarsk_test
