// The observation costs a ranking charges its tests: tests whose cost is not
// available are dropped, test-group costs are added (single-fault rankings),
// and each rated test is charged its expected cost given the evidence.
//
// A cost table has one entry per configuration of the test's cost parents.
// Cost parents with evidence fix their coordinate; over those without, the
// cost is the expectation under their joint posterior given the session's
// evidence, leaving out the entries that are not available (the mass on the
// others is taken as the whole). Every measure is charged this one cost: the
// cost of a test does not depend on what the test is rated by.
#include <cstddef>
#include <vector>

#include "decision/test_ranker.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"

void VRK_diagRanker::DropUnavailableTests() {
  VRK_intArray pattern;
  for (int i = 0; i < tests_.GetSize(); i++) {
    VRK_node* test = second_.GetNode(tests_[i]);
    if (tests_[i] < 0 || test == nullptr) continue;
    const VRK_intArray& parents = test->GetCostParents();
    pattern.Flush();
    for (int p = 0; p < parents.GetSize(); p++) {
      const VRK_nodeVal* value = second_.GetNode(parents[p])->GetValue();
      pattern.Add(value->HasEvidence() ? value->GetEvidence() : -1);
    }
    pattern.Add(0);
    if (test->GetCost().AllItemsEqual(pattern, VRK_NOT_AVAILABLE) == 1) tests_[i] = VRK_diagTestResult::kSkipNoCost;
  }
}

void VRK_diagRanker::TargetCostParents(const VRK_intArray& extra) {
  auto targetParents = [this](int node) {
    VRK_node* n = first_.GetNode(node);
    if (n == nullptr) return;
    const VRK_intArray& parents = n->GetCostParents();
    for (int p = 0; p < parents.GetSize(); p++)
      if (first_.IsTarget(parents[p]) == 0) first_.SetTarget(parents[p], true);
  };
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0) targetParents(tests_[i]);
  for (int i = 0; i < extra.GetSize(); i++) targetParents(extra[i]);
}

// ---- Joint posteriors of the open cost parents -----------------------------------------

std::vector<int> VRK_diagRanker::OpenCostParents(int node) {
  std::vector<int> open;
  VRK_node* n = second_.GetNode(node);
  if (n == nullptr) return open;
  const VRK_intArray& parents = n->GetCostParents();
  for (int p = 0; p < parents.GetSize(); p++)
    if (!second_.GetNode(parents[p])->GetValue()->HasEvidence()) open.push_back(parents[p]);
  return open;
}

namespace {

int OutcomesOf(VRK_network& net, int node) {
  VRK_node* n = net.GetNode(node);
  return n != nullptr ? n->GetDefinition()->GetNumberOfOutcomes() : 0;
}

}  // namespace

// Called once the first copy is updated with the cost parents as targets and
// while the second copy holds the session's evidence (with the implied
// outcomes) and nothing more: one open parent takes its posterior from the
// first copy; several take their joint posterior by the chain rule, one
// update of the second copy per configuration of all but the last, which is
// then given back the session's evidence.
void VRK_diagRanker::ComputeOpenParentJoints(const VRK_intArray& extra) {
  openJoints_.clear();
  openParents_.clear();
  std::vector<int> nodes;
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0) nodes.push_back(tests_[i]);
  for (int i = 0; i < extra.GetSize(); i++) nodes.push_back(extra[i]);
  // Every list first: the chain rule below sets evidence in the second copy.
  for (int node : nodes) openParents_[node] = OpenCostParents(node);
  bool touched = false;
  for (const auto& listed : openParents_) {
    const std::vector<int>& open = listed.second;
    if (open.empty() || openJoints_.count(open) > 0) continue;
    OpenJoint& joint = openJoints_[open];
    int size = 1;
    for (int p : open) {
      joint.sizes.push_back(OutcomesOf(first_, p));
      size *= joint.sizes.back();
    }
    joint.p.assign(static_cast<size_t>(size), 0.0);
    if (open.size() == 1) {
      VRK_node* parent = first_.GetNode(open[0]);
      const double* b = parent->GetValue()->IsValid() ? Beliefs(first_, open[0]) : nullptr;
      for (int v = 0; v < size; v++) joint.p[static_cast<size_t>(v)] = b != nullptr ? b[v] : 1.0 / size;
      continue;
    }
    touched = true;
    second_.ClearAllTargets();
    for (int p : open) second_.SetTarget(p, true);
    std::vector<int> config;
    if (!ChainRuleJoint(open, joint, config, 1.0)) {
      // The session's evidence is possible (the first copy's update said
      // so): only rounding can bring this about. The parents are weighed as
      // independent then, from the first copy's posteriors.
      for (int index = 0; index < size; index++) {
        double w = 1.0;
        for (size_t k = open.size(), rest = static_cast<size_t>(index); k > 0; k--) {
          int v = static_cast<int>(rest % static_cast<size_t>(joint.sizes[k - 1]));
          rest /= static_cast<size_t>(joint.sizes[k - 1]);
          const double* b = Beliefs(first_, open[k - 1]);
          w *= b != nullptr ? b[v] : 1.0 / joint.sizes[k - 1];
        }
        joint.p[static_cast<size_t>(index)] = w;
      }
    }
  }
  if (touched) {
    CopyEvidence(second_, true);
    second_.ClearAllTargets();
  }
}

// The second copy gets the session's evidence and the configuration fixed so
// far, and is updated; the next open parent's posterior there weighs each of
// its outcomes, the last one's filling the table. False when the first update
// fails.
bool VRK_diagRanker::ChainRuleJoint(const std::vector<int>& open, OpenJoint& joint, std::vector<int>& config,
                                    double weight) {
  CopyEvidence(second_, true);
  for (size_t j = 0; j < config.size(); j++) SetEvidence(second_, open[j], config[j]);
  if (second_.UpdateBeliefs() != 0) return false;
  const size_t level = config.size();
  const double* b = Beliefs(second_, open[level]);
  const std::vector<double> here(b, b + joint.sizes[level]);
  for (int v = 0; v < joint.sizes[level]; v++) {
    double w = weight * here[static_cast<size_t>(v)];
    if (!(w > 0)) continue;
    config.push_back(v);
    if (config.size() == open.size()) {
      size_t index = 0;
      for (size_t j = 0; j < config.size(); j++)
        index = index * static_cast<size_t>(joint.sizes[j]) + static_cast<size_t>(config[j]);
      joint.p[index] = w;
    } else {
      // A configuration the update finds impossible, though its probability
      // was a rounding above 0, weighs nothing.
      ChainRuleJoint(open, joint, config, w);
    }
    config.pop_back();
  }
  return true;
}

// ---- Costs -------------------------------------------------------------------------------

double VRK_diagRanker::GetTestCost(int node, VRK_network& evidence, const VRK_matrix& cost) {
  VRK_node* n = evidence.GetNode(node);
  if (n == nullptr) return 0.0;
  const VRK_intArray& parents = n->GetCostParents();
  const int np = parents.GetSize();
  VRK_intArray coords;
  coords.SetSize(np + 1);
  coords[np] = 0;
  // The position of each cost parent among the open ones, -1 when its
  // coordinate is fixed.
  auto listed = openParents_.find(node);
  const std::vector<int> open = listed != openParents_.end() ? listed->second : std::vector<int>();
  std::vector<int> openAt(static_cast<size_t>(np), -1);
  bool anyOpen = false;
  for (int p = 0; p < np; p++) {
    const VRK_nodeVal* value = evidence.GetNode(parents[p])->GetValue();
    coords[p] = value->HasEvidence() ? value->GetEvidence() : -1;
    if (coords[p] >= 0 && coords[p] < cost.GetSizeOfDimension(p)) continue;
    coords[p] = 0;
    for (size_t k = 0; k < open.size(); k++)
      if (open[k] == parents[p]) openAt[static_cast<size_t>(p)] = static_cast<int>(k);
    anyOpen = true;
  }
  if (!anyOpen) return cost.GetItemAt(coords);
  auto found = openJoints_.find(open);
  if (found == openJoints_.end()) return VRK_NOT_AVAILABLE;
  const OpenJoint& joint = found->second;
  // Over the configurations of the parents open in the session; a parent
  // whose coordinate the ranking fixed (a test group's node) keeps it, its
  // outcomes summed over.
  double sum = 0, mass = 0;
  std::vector<int> config(open.size(), 0);
  for (size_t index = 0; index < joint.p.size(); index++) {
    double w = joint.p[index];
    if (w > 0) {
      for (int p = 0; p < np; p++)
        if (openAt[static_cast<size_t>(p)] >= 0) coords[p] = config[static_cast<size_t>(openAt[static_cast<size_t>(p)])];
      double item = cost.GetItemAt(coords);
      if (item != VRK_NOT_AVAILABLE) {
        sum += w * item;
        mass += w;
      }
    }
    for (size_t k = config.size(); k > 0; k--) {
      if (++config[k - 1] < joint.sizes[k - 1]) break;
      config[k - 1] = 0;
    }
  }
  return mass > 0 ? sum / mass : VRK_NOT_AVAILABLE;
}

// A test whose entries are available only where the evidence leaves its cost
// parents no chance has no cost now: it is not rated, as a test whose every
// entry for its observed cost parents is not available.
void VRK_diagRanker::ChargeTestCosts(VRK_network& tables) {
  costs_.clear();
  for (int i = 0; i < tests_.GetSize(); i++) {
    VRK_node* n = tables.GetNode(tests_[i]);
    if (tests_[i] < 0 || n == nullptr) continue;
    double cost = GetTestCost(tests_[i], second_, n->GetCost());
    if (cost == VRK_NOT_AVAILABLE)
      tests_[i] = VRK_diagTestResult::kSkipNoCost;
    else
      costs_[tests_[i]] = cost;
  }
}

double VRK_diagRanker::ChargedCost(int node) const {
  auto found = costs_.find(node);
  return found != costs_.end() ? found->second : 0.0;
}

void VRK_diagRanker::ApplyTestGroupCosts() {
  VRK_intArray groups, members, descendants;
  adapter_->GetTestGroups(groups, members);
  VRK_network* session = adapter_->GetNetwork();
  for (int i = 0; i < members.GetSize(); i++) {
    VRK_node* member = second_.GetNode(members[i]);
    if (member != nullptr) member->SetCost(session->GetNode(members[i])->GetCost());
  }
  for (int g = 0; g < groups.GetSize(); g++) {
    if (second_.GetNode(groups[g]) == nullptr) continue;
    SetEvidence(second_, groups[g], 1);
    second_.GetCostDescendants(groups[g], descendants);
    bool started = false;
    for (int i = 0; i < descendants.GetSize(); i++) {
      const VRK_node* d = second_.GetNode(descendants[i]);
      if (d->GetDiagType() == VRK_node::kDiagObservation && d->GetValue()->HasEvidence()) started = true;
    }
    if (started) continue;
    double c = GetTestCost(groups[g], second_, second_.GetNode(groups[g])->GetCost());
    if (c == VRK_NOT_AVAILABLE) continue;
    const VRK_intArray& children = second_.GetNode(groups[g])->GetCostChildren();
    for (int i = 0; i < children.GetSize(); i++) {
      VRK_node* child = second_.GetNode(children[i]);
      VRK_matrix table = child->GetCost();
      for (int k = 0; k < table.GetSize(); k++)
        if (table[k] != VRK_NOT_AVAILABLE) table[k] += c;
      child->SetCost(table);
    }
  }
}
