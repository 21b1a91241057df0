/*
 * Checks a network's decision policies against a reference computed on a plain model of the same
 * nodes. Add and Close build that model, the evidence and the order in which unobserved nodes
 * become known. CheckPolicies then compares whole policy tables with backward induction along that
 * order, while CheckBestPolicy solves a copy of the network and compares the one recommended
 * choice. Network handles and model indices are different numbers, and `of` maps the first to the
 * second.
 */
#include "support/slice_induction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"

namespace tarsk_test {

// Parents are model indices, not handles, so a parent's index must be known when its child is
// added. Type 8 nodes get one outcome and the others two.
int Written::Add(int handle, int type, std::vector<int> parents, std::vector<double> table) {
  of[handle] = static_cast<int>(model.nodes.size());
  model.nodes.push_back({handle, type, type == 8 ? 1 : 2, std::move(parents), std::move(table)});
  if (type == 17) model.decisions.push_back(of[handle]);
  if (type == 8) model.utilities.push_back(of[handle]);
  return of[handle];
}

// Runs after the last Add, because it sizes the per-node vectors by the nodes present, and runs
// once, because it appends to `order`. Keys of `known` are model indices; -1 marks a node without
// evidence.
void Written::Close(const std::map<int, int>& known) {
  model.likelihoods.assign(model.nodes.size(), {});
  model.controlled.assign(model.nodes.size(), false);
  evidence.assign(model.nodes.size(), -1);
  for (const auto& k : known) evidence[static_cast<size_t>(k.first)] = k.second;
  for (int dn : model.decisions) {
    // Unobserved parents go in just before their decision, once each. With D1 having parent A, and
    // D2 having parents A, D1 and B, nothing observed, the order becomes A, D1, B, D2.
    for (int p : model.nodes[static_cast<size_t>(dn)].parents)
      if (evidence[static_cast<size_t>(p)] < 0 && std::find(order.begin(), order.end(), p) == order.end())
        order.push_back(p);
    if (evidence[static_cast<size_t>(dn)] < 0) order.push_back(dn);
  }
}

std::vector<int> Written::FreeDecisions() const {
  std::vector<int> out;
  for (int k : order)
    if (model.nodes[static_cast<size_t>(k)].type == 17) out.push_back(k);
  return out;
}

// Answers how many valid policies passed the indexing test and went on to the comparison of
// values, so a caller can tell whether anything was compared.
int CheckPolicies(VRK_network& unrolled, const Written& w) {
  const InfluenceModel& m = w.model;
  int policies = 0;
  for (size_t k = 0; k < w.order.size(); k++) {
    int dn = w.order[k];
    const InfluenceModel::Node& node = m.nodes[static_cast<size_t>(dn)];
    if (node.type != 17) continue;
    const VRK_nodeVal* value = unrolled.GetNode(node.handle)->GetValue();
    std::string what = std::string("decision ") + unrolled.GetNode(node.handle)->GetId();
    std::vector<int> before(w.order.begin(), w.order.begin() + static_cast<long>(k));
    std::vector<int> indexing;
    bool knownBefore = true;
    const VRK_intArray& parents = value->GetIndexingParents();
    for (int i = 0; value->IsValid() && i < parents.GetSize(); i++) {
      // A handle the model lacks becomes -1, which is never in `before`, so it fails the
      // expectation like a node known too late.
      int p = w.of.count(parents[i]) ? w.of.at(parents[i]) : -1;
      bool ok = std::find(before.begin(), before.end(), p) != before.end();
      EXPECT_TRUE(ok) << what << " indexed by " << unrolled.GetNode(parents[i])->GetId() << ", known only later";
      knownBefore = knownBefore && ok;
      indexing.push_back(p);
    }
    // Such a policy cannot be looked up below, where each indexing parent needs its outcome in the
    // assignment. An invalid value passes here with no indexing parents.
    if (!knownBefore) continue;
    policies += value->IsValid() ? 1 : 0;
    ForEach(m, before, w.evidence, [&](const Assignment& a) {
      std::vector<double> values;
      std::vector<bool> defined;
      for (int c = 0; c < node.outcomes; c++) {
        // Fixes this choice on top of what is known before it and lets the induction continue from
        // the next place in the order.
        Assignment fixed = a;
        fixed[static_cast<size_t>(dn)] = c;
        double x = 0;
        defined.push_back(Induction(m, w.order, k + 1, fixed, x));
        values.push_back(x);
      }
      for (int c = 0; c < node.outcomes; c++) {
        if (!defined[static_cast<size_t>(c)]) continue;
        if (value->IsValid()) {
          // Coordinates are the indexing parents' outcomes in their own order, then the choice:
          // parents at 1 and 0 with choice 1 read entry (1, 0, 1).
          VRK_intArray at;
          for (int p : indexing) at.Add(a[static_cast<size_t>(p)]);
          at.Add(c);
          EXPECT_NEAR(value->GetMatrix()->GetItemAt(at), values[static_cast<size_t>(c)], 1e-9)
              << what << " choice " << c;
        } else if (defined[0]) {
          // Without a policy, the decision must not matter: each defined choice has to be worth
          // the same as choice 0.
          EXPECT_NEAR(values[static_cast<size_t>(c)], values[0], 1e-9) << what << " has no policy";
        }
      }
    });
  }
  return policies;
}

// Answers true only when a recommendation was compared with the reference; refusals and cases with
// no free decision answer false after their own checks.
bool CheckBestPolicy(const VRK_network& unsolved, const Written& w) {
  const InfluenceModel& m = w.model;
  std::vector<int> decisions = w.FreeDecisions();
  VRK_network copy;
  copy.Copy(unsolved, 0);
  // The unrolled network logs into the dynamic one's Logger; the copy keeps
  // its own.
  copy.GetLogger()->SetRedirect(nullptr);
  copy.SetDefaultIDAlgorithm(1);
  NetworkState before = CaptureState(copy);
  ExpectNextRefusal(copy);
  int status = copy.UpdateBeliefs();
  if (decisions.empty()) {
    // Nothing left to recommend: the solve is the expected utility of the
    // choices made, refused only where the evidence is impossible.
    if (Mass(m, w.evidence) == 0) {
      EXPECT_NE(status, 0) << "the evidence is impossible";
    } else {
      EXPECT_EQ(status, 0) << copy.GetLogger()->GetLastErrorMessage();
    }
    return false;
  }
  const InfluenceModel::Node& first = m.nodes[static_cast<size_t>(decisions[0])];
  std::string id = copy.GetNode(first.handle)->GetId();
  double z = Mass(m, w.evidence);
  bool observed = true, uncertain = false;
  const VRK_intArray& parents = copy.GetNode(first.handle)->Parents();
  for (int k = 0; k < parents.GetSize(); k++) {
    int p = w.of.at(parents[k]);
    if (w.evidence[static_cast<size_t>(p)] >= 0) continue;
    observed = false;
    // Counts the parent's outcomes that keep a positive mass under the evidence. Two make it
    // uncertain; with just one it is unobserved yet settled, and then both a refusal with -2 and
    // an answer are accepted.
    int possible = 0;
    ForEach(m, {p}, w.evidence,
                        [&](const Assignment& a) { possible += Mass(m, a) > 0 ? 1 : 0; });
    uncertain = uncertain || possible > 1;
  }
  if (status == -2) {
    EXPECT_FALSE(observed) << "refused though every parent of " << id << " is observed";
    EXPECT_NE(std::string(copy.GetLogger()->GetLastErrorMessage()).find("'" + id + "'"), std::string::npos)
        << copy.GetLogger()->GetLastErrorMessage();
    CheckRefusal(copy, status, before, "best policy");
    return false;
  }
  EXPECT_FALSE(uncertain) << "the best policy answered though a parent of " << id << " is uncertain";
  if (z == 0) {
    EXPECT_NE(status, 0) << "the evidence is impossible";
    return false;
  }
  EXPECT_EQ(status, 0) << copy.GetLogger()->GetLastErrorMessage();
  // A solve gives a policy to the first free decision alone, so later ones without evidence must
  // stay invalid.
  for (int dn : m.decisions) {
    const VRK_nodeVal* value = copy.GetNode(m.nodes[static_cast<size_t>(dn)].handle)->GetValue();
    if (dn != decisions[0] && !value->HasEvidence()) { EXPECT_FALSE(value->IsValid()) << "decision " << dn; }
  }
  int best = BestPolicyChoice(m, decisions, w.evidence);
  if (best < 0 || status != 0) return false;
  // The recommendation is compared exactly, as 1 on the best choice and 0 elsewhere: choice 1 of
  // two gives {0, 1}.
  std::vector<double> oneHot(static_cast<size_t>(first.outcomes), 0.0);
  oneHot[static_cast<size_t>(best)] = 1;
  EXPECT_EQ(ValueOf(copy, first.handle), oneHot) << "best policy of " << id;
  return true;
}

}  // namespace tarsk_test
