// The observation costs a ranking charges its tests: tests whose cost is not
// available are dropped, test-group costs are added, and each rated test is
// charged its expected cost given the evidence.
//
// A cost table has one entry per configuration of the test's cost parents.
// Cost parents with evidence fix their coordinate; over those without, the
// cost is the expectation under their joint posterior given the session's
// evidence, leaving out the entries that are not available (the mass on the
// others is taken as the whole) and counting an entry below 0 as 0. Every
// measure is charged this one cost: the cost of a test does not depend on
// what the test is rated by.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "decision/test_ranker.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/logger.h"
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
// then given back the session's evidence. 0, or the status of an update the
// chain rule could not make (logged with the test it was for): a cost
// weighed by anything but the joint posterior would be a guess, so the
// ranking is refused.
int VRK_diagRanker::ComputeOpenParentJoints(const VRK_intArray& extra) {
  openJoints_.clear();
  openParents_.clear();
  std::vector<int> nodes;
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0) nodes.push_back(tests_[i]);
  for (int i = 0; i < extra.GetSize(); i++) nodes.push_back(extra[i]);
  // Every list first: the chain rule below sets evidence in the second copy.
  for (int node : nodes) openParents_[node] = OpenCostParents(node);
  bool touched = false;
  int status = 0;
  for (const auto& listed : openParents_) {
    const std::vector<int>& open = listed.second;
    if (open.empty() || openJoints_.count(open) > 0) continue;
    OpenJoint& joint = openJoints_[open];
    // The cost table holds an entry per configuration of all the cost
    // parents, so this count fits in memory whenever the table does; it is
    // checked all the same, the copy's outcome counts being read afresh.
    unsigned long long size = 1;
    for (int p : open) {
      joint.sizes.push_back(OutcomesOf(first_, p));
      size *= static_cast<unsigned long long>(std::max(joint.sizes.back(), 1));
      if (size > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
        status = adapter_->GetNetwork()->GetLogger()->ErrorF(
            -42,
            "The observation cost of node '%s' depends on %d cost parents without evidence (%s) whose "
            "configurations are more than %d: their joint posterior cannot be held, so the tests are not ranked",
            NodeText(listed.first).c_str(), static_cast<int>(open.size()), NodeList(open).c_str(),
            std::numeric_limits<int>::max());
        break;
      }
    }
    if (status != 0) break;
    joint.p.assign(static_cast<size_t>(size), 0.0);
    if (open.size() == 1) {
      VRK_node* parent = first_.GetNode(open[0]);
      const double* b = parent->GetValue()->IsValid() ? Beliefs(first_, open[0]) : nullptr;
      for (size_t v = 0; v < size; v++) joint.p[v] = b != nullptr ? b[v] : 1.0 / static_cast<double>(size);
      continue;
    }
    touched = true;
    second_.ClearAllTargets();
    for (int p : open) second_.SetTarget(p, true);
    std::vector<int> config;
    status = ChainRuleJoint(open, joint, config, 1.0);
    if (status != 0) {
      adapter_->GetNetwork()->GetLogger()->ErrorF(
          status,
          "The observation cost of node '%s' is weighed by the joint posterior of its cost parents without "
          "evidence (%s), which could not be computed: the update given %s failed with code %d, so the tests are "
          "not ranked",
          NodeText(listed.first).c_str(), NodeList(open).c_str(), ConfigText(open, config).c_str(), status);
      break;
    }
  }
  if (touched) {
    CopyEvidence(second_, true);
    second_.ClearAllTargets();
  }
  return status;
}

// The second copy gets the session's evidence and the configuration fixed so
// far, and is updated; the next open parent's posterior there weighs each of
// its outcomes, the last one's filling the table. 0, or the status of the
// update that failed, `config` then holding the configuration it was given.
int VRK_diagRanker::ChainRuleJoint(const std::vector<int>& open, OpenJoint& joint, std::vector<int>& config,
                                   double weight) {
  CopyEvidence(second_, true);
  for (size_t j = 0; j < config.size(); j++) SetEvidence(second_, open[j], config[j]);
  if (int status = second_.UpdateBeliefs()) return status;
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
      // A configuration an exact update finds impossible, though its
      // probability was a rounding above 0, weighs nothing; any other
      // failure leaves the joint unknown.
      // (A level that fails does so at its update, before it writes.)
      int status = ChainRuleJoint(open, joint, config, w);
      if (status != 0 && status != -43) return status;
    }
    config.pop_back();
  }
  return 0;
}

std::string VRK_diagRanker::NodeText(int node) const {
  const VRK_node* n = adapter_->GetNetwork()->GetNode(node);
  return n != nullptr && n->GetId() != nullptr ? n->GetId() : "";
}

std::string VRK_diagRanker::NodeList(const std::vector<int>& nodes) const {
  std::string out;
  for (int node : nodes) out += (out.empty() ? "'" : ", '") + NodeText(node) + "'";
  return out;
}

// "the session's evidence" and each fixed parent "'A' = 'a1'".
std::string VRK_diagRanker::ConfigText(const std::vector<int>& open, const std::vector<int>& config) const {
  std::string out = "the session's evidence";
  for (size_t j = 0; j < config.size() && j < open.size(); j++) {
    const VRK_node* n = adapter_->GetNetwork()->GetNode(open[j]);
    const VRK_idArray* ids = n != nullptr ? n->GetDefinition()->GetOutcomeIds() : nullptr;
    const char* id = ids != nullptr && config[j] < ids->GetSize() ? (*ids)[config[j]] : nullptr;
    out += (j + 1 == config.size() ? " and '" : ", '") + NodeText(open[j]) + "' = " +
           (id != nullptr && *id != '\0' ? "'" + std::string(id) + "'" : std::to_string(config[j]));
  }
  return out;
}

// ---- Costs -------------------------------------------------------------------------------

// An entry below 0 is a cost of none (unless negative costs rank a test
// first), entry by entry: averaged first, it would lower the cost the other
// configurations of the cost parents charge.
double VRK_diagRanker::CostEntry(double item) const {
  return item < 0 && item != VRK_NOT_AVAILABLE && !adapter_->NegativeCostRanksFirst() ? 0.0 : item;
}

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
  if (!anyOpen) return CostEntry(cost.GetItemAt(coords));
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
        sum += w * CostEntry(item);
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

double VRK_diagRanker::ChargedCost(int node) const {
  auto found = costs_.find(node);
  return found != costs_.end() ? found->second : 0.0;
}

// Test groups. While no test of a group is performed, each test of it is
// charged the group's cost on top of its own (the group is started once one
// is, and charges nothing more); a group whose cost parent is
// another group not yet started carries that one's cost too. The group's
// node is read at its outcome 1 in every cost lookup (the group set up),
// yet it is no evidence: the probabilities the measures read are given the
// session's evidence alone. The same costs are charged under every measure.
//
// A test whose entries are available only where the evidence leaves its cost
// parents no chance has no cost now: it is not rated, as a test whose every
// entry for its observed cost parents is not available.
// Whether a group is started is a matter of the observations made, looked
// at in the session before any group's node is set. An outcome the other
// findings only imply is no test performed (the second copy holds it as a
// finding, and the test stays among those not yet performed): it starts no
// group.
std::map<int, bool> VRK_diagRanker::StartedGroups(const VRK_intArray& groups) {
  std::map<int, bool> started;
  VRK_intArray descendants;
  const VRK_network& session = *adapter_->GetNetwork();
  for (int g = 0; g < groups.GetSize(); g++) {
    bool any = false;
    if (second_.GetNode(groups[g]) != nullptr) {
      second_.GetCostDescendants(groups[g], descendants);
      for (int i = 0; i < descendants.GetSize(); i++) {
        const VRK_node* d = second_.GetNode(descendants[i]);
        const VRK_node* made = session.GetNode(descendants[i]);
        any = any || (d->GetDiagType() == VRK_node::kDiagObservation && made != nullptr &&
                      made->GetValue()->HasRealEvidence());
      }
    }
    started[groups[g]] = any;
  }
  return started;
}

VRK_intArray VRK_diagRanker::ChargedGroups(const VRK_intArray& groups) {
  const std::map<int, bool> started = StartedGroups(groups);
  std::map<int, bool> reached;
  std::vector<int> stack;
  for (int i = 0; i < tests_.GetSize(); i++)
    if (tests_[i] >= 0) stack.push_back(tests_[i]);
  while (!stack.empty()) {
    const VRK_node* n = second_.GetNode(stack.back());
    stack.pop_back();
    if (n == nullptr) continue;
    const VRK_intArray& parents = n->GetCostParents();
    for (int p = 0; p < parents.GetSize(); p++) {
      auto group = started.find(parents[p]);
      if (group == started.end() || group->second || reached[parents[p]]) continue;
      reached[parents[p]] = true;
      stack.push_back(parents[p]);
    }
  }
  VRK_intArray charged;
  for (int g = 0; g < groups.GetSize(); g++)
    if (reached[groups[g]]) charged.Add(groups[g]);
  return charged;
}

int VRK_diagRanker::ChargeTestCosts(const VRK_intArray& groups) {
  costs_.clear();
  if (int status = ComputeOpenParentJoints(ChargedGroups(groups))) return status;
  const std::map<int, bool> started = StartedGroups(groups);
  for (int g = 0; g < groups.GetSize(); g++) SetEvidence(second_, groups[g], 1);
  // The cost a group adds to each of its cost children, with what the
  // groups above it add to it, along every path of cost arcs. Cost arcs may
  // form cycles: a path stops at a group it has passed already. What a
  // group adds is kept once it is known whatever the path to it.
  std::map<int, double> groupCharge;
  std::vector<int> path;
  std::function<double(int, bool&)> surcharge = [&](int node, bool& cut) {
    double extra = 0;
    const VRK_intArray& parents = second_.GetNode(node)->GetCostParents();
    for (int p = 0; p < parents.GetSize(); p++) {
      auto group = started.find(parents[p]);
      if (group == started.end() || group->second) continue;
      auto known = groupCharge.find(parents[p]);
      if (known != groupCharge.end()) {
        extra += known->second;
        continue;
      }
      if (std::find(path.begin(), path.end(), parents[p]) != path.end()) {
        cut = true;
        continue;
      }
      double c = GetTestCost(parents[p], second_, second_.GetNode(parents[p])->GetCost());
      if (c == VRK_NOT_AVAILABLE) {
        groupCharge[parents[p]] = 0.0;
        continue;
      }
      bool cutAbove = false;
      path.push_back(parents[p]);
      c += surcharge(parents[p], cutAbove);
      path.pop_back();
      if (cutAbove)
        cut = true;
      else
        groupCharge[parents[p]] = c;
      extra += c;
    }
    return extra;
  };
  for (int i = 0; i < tests_.GetSize(); i++) {
    VRK_node* n = second_.GetNode(tests_[i]);
    if (tests_[i] < 0 || n == nullptr) continue;
    double cost = GetTestCost(tests_[i], second_, n->GetCost());
    if (cost == VRK_NOT_AVAILABLE) {
      tests_[i] = VRK_diagTestResult::kSkipNoCost;
    } else {
      bool cut = false;
      path.assign(1, tests_[i]);
      costs_[tests_[i]] = cost + surcharge(tests_[i], cut);
    }
  }
  for (int g = 0; g < groups.GetSize(); g++) PutBackEvidence(groups[g]);
  return 0;
}
