/*
 * Draws evidence as plain items, enters them into a network and applies the same items to the
 * test's model. Drawing goes in stages: findings, interventions, likelihoods, perhaps an
 * impossible finding, then targets. The stages before the targets share the found and busy flags,
 * which keep a node from getting two of these items. Item i and accepted[i] belong together
 * wherever a model is built.
 */
#include "support/planned_evidence.h"

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/node.h"
#include "support/random_network.h"

namespace tarsk_test {

std::string Describe(const PlannedEvidence& item, const NetworkPlan& plan) {
  // Indexed by Kind, so the names must stay in the order of the enumerators.
  static const char* kNames[] = {"finding", "likelihoods", "intervention", "target"};
  std::string out = std::string(kNames[item.kind]) + " " + plan[static_cast<size_t>(item.node)].id;
  // Likelihoods and targets are drawn with outcome -1 and so print without "=".
  if (item.outcome >= 0) out += "=" + std::to_string(item.outcome);
  return out;
}

int Enter(VRK_network& net, int h, const PlannedEvidence& item) {
  VRK_nodeVal* value = net.GetNode(h)->GetValue();
  switch (item.kind) {
    case PlannedEvidence::kFinding: return value->SetEvidence(item.outcome);
    case PlannedEvidence::kLikelihoods: return value->SetVirtualEvidence(item.likelihoods);
    case PlannedEvidence::kIntervention: return value->ControlValue(item.outcome);
    default: return net.SetTarget(h, true);
  }
}

EvidenceModel WithEvidence(EvidenceModel model, const std::vector<PlannedEvidence>& items, const std::vector<bool>& accepted) {
  for (size_t i = 0; i < items.size(); i++) {
    if (!accepted[i]) continue;
    ModelNode& m = model.At(items[i].node);
    switch (items[i].kind) {
      case PlannedEvidence::kFinding: m.evidence = items[i].outcome; break;
      case PlannedEvidence::kIntervention:
        m.evidence = items[i].outcome;
        m.controlled = true;
        break;
      case PlannedEvidence::kLikelihoods:
        m.likelihoods = items[i].likelihoods;
        // Scales the model's own copy; the planned item keeps its raw numbers.
        EvidenceModel::Normalize(m.likelihoods);
        break;
      default: m.target = true;
    }
  }
  return model;
}

std::vector<PlannedEvidence> DrawPlannedEvidence(VRK_network& reference, const std::vector<int>& handles, const EvidenceModel& bare,
                               bool impossible, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int n = static_cast<int>(handles.size());
  // Indexed by handle, not by plan index. The findings all come from this one sample, so they can
  // hold together.
  std::vector<int> sample = ForwardSample(reference, handles, rng);
  std::vector<PlannedEvidence> items;
  std::vector<bool> found(static_cast<size_t>(n), false), busy(static_cast<size_t>(n), false);
  for (int i = 0; i < n; i++)
    if (pick(3) == 0) {
      items.push_back({PlannedEvidence::kFinding, i, sample[static_cast<size_t>(handles[static_cast<size_t>(i)])], {}});
      found[static_cast<size_t>(i)] = busy[static_cast<size_t>(i)] = true;
    }
  for (int i = 0; i < n; i++) {
    if (busy[static_cast<size_t>(i)] || pick(5) != 0) continue;
    bool below = false;
    // IsBelow(j, i) asks whether j lies below i; one finding below rules the intervention out.
    for (int j = 0; j < n && !below; j++) below = found[static_cast<size_t>(j)] && bare.IsBelow(j, i);
    if (below) continue;
    items.push_back({PlannedEvidence::kIntervention, i, pick(bare.nodes[static_cast<size_t>(i)].outcomes), {}});
    busy[static_cast<size_t>(i)] = true;
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < n; i++) {
    if (busy[static_cast<size_t>(i)] || pick(4) != 0) continue;
    std::vector<double> likelihoods(static_cast<size_t>(bare.nodes[static_cast<size_t>(i)].outcomes));
    // Values run from 0.05 up to 1, so no likelihood is zero and none rules an outcome out.
    for (double& v : likelihoods) v = 0.05 + 0.95 * unit(rng);
    items.push_back({PlannedEvidence::kLikelihoods, i, -1, likelihoods});
    busy[static_cast<size_t>(i)] = true;
  }
  if (impossible) {
    std::vector<bool> all(items.size(), true);
    EvidenceModel with = WithEvidence(bare, items, all);
    // Starts at a random node and wraps round, visiting each once: with n = 4 and start 3 the
    // order is 3, 0, 1, 2. There must be at least one node, as pick divides by n.
    int start = pick(n);
    for (int k = 0; k < n; k++) {
      int i = (start + k) % n;
      // Not below an intervention, which would then be refused or not by
      // the order.
      bool belowIntervention = false;
      for (const PlannedEvidence& item : items)
        belowIntervention = belowIntervention || (item.kind == PlannedEvidence::kIntervention && bare.IsBelow(i, item.node));
      if (busy[static_cast<size_t>(i)] || belowIntervention) continue;
      bool placed = false;
      for (int o = 0; o < with.nodes[static_cast<size_t>(i)].outcomes && !placed; o++) {
        EvidenceModel tried = with;
        tried.At(i).evidence = o;
        std::vector<std::vector<double>> posteriors;
        // A positive result means this outcome is still possible with the other items, so the next
        // one is tried. If no node has an impossible outcome, nothing is added.
        if (tried.Enumerate(posteriors) > 0) continue;
        items.push_back({PlannedEvidence::kFinding, i, o, {}});
        placed = true;
      }
      if (placed) break;
    }
  }
  // Targets ignore the busy flags, so a node may be both a target and observed.
  if (pick(2) == 0)
    for (int i = 0; i < n; i++)
      if (pick(3) == 0) items.push_back({PlannedEvidence::kTarget, i, -1, {}});
  return items;
}

}  // namespace tarsk_test
