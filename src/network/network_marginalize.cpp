// Node marginalization and arc reversal. Both plan the new parent lists on a
// VRK_nodeLists first and refuse plans that close a cycle; both compute every
// new table by inference on the unchanged network (one belief update per
// configuration of the new parents) and only then edit the network, so that
// a failure while computing leaves it as it was, its values included.
#include <climits>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/fault_text.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/progress.h"
#include "network/evidence_snapshot.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_lists.h"
#include "network/table_bytes.h"
#include "network/update_rollback.h"
#include "network/update_scope.h"

namespace {

const char* OutcomeIdOf(const VRK_node* node, int outcome) {
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  const char* id = ids != nullptr ? ids->Subscript(outcome) : nullptr;
  return id != nullptr ? id : "";
}

// The first `count` parents at their coordinates, as "A=a0, B=b1".
std::string ParentOutcomesText(const VRK_network& net, const VRK_intArray& parents, const VRK_intArray& coordinates,
                               int count) {
  std::string text;
  for (int k = 0; k < count; k++) {
    const VRK_node* parent = net.GetNode(parents[k]);
    text += std::string(k > 0 ? ", " : "") + parent->GetId() + "=" + OutcomeIdOf(parent, coordinates[k]);
  }
  return text;
}

// Whether a node can receive a conditional probability table: a chance or
// deterministic node with outcomes (not a decision, utility or equation).
bool HasProbabilityTable(const VRK_node* node) {
  int type = node->GetType();
  if (VRK_nodeDef::IsDecisionType(type) || VRK_nodeDef::IsUtilityType(type) ||
      type == VRK_nodeDef::kEquation)
    return false;
  return node->GetDefinition()->GetNumberOfOutcomes() >= 1;
}

// What the new tables of a marginalization take, all held until the
// network is changed.
int64_t NewTableBytes(const VRK_network& network, const VRK_intArray& children,
                      const std::vector<VRK_intArray>& parents) {
  int64_t bytes = 0;
  for (int i = 0; i < children.GetSize(); i++)
    bytes = VRK_addBytes(bytes, VRK_tableBytes(network, children[i], parents[static_cast<size_t>(i)]));
  return bytes;
}

// A refusal while the new tables were computed: the network is as it was,
// its evidence back already, and its values go back too; nothing changed
// that an automatic update would answer.
int Refused(VRK_updateRollback& kept, VRK_updateScope& scope, int status) {
  kept.PutBackAll();
  scope.SetNotify(false);
  return status;
}

}  // namespace

int VRK_network::CalcNewCpt(int handle, const VRK_intArray& parents, VRK_matrix& table,
                            VRK_progress* progress, int done, int total) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  int d = node->GetDefinition()->GetNumberOfOutcomes();
  if (d < 1) return -51;
  VRK_intArray sizes;
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_node* parent = GetNode(parents[i]);
    int n = parent != nullptr ? parent->GetDefinition()->GetNumberOfOutcomes() : -2;
    if (n < 1) return parent != nullptr ? -51 : -2;
    sizes.Add(n);
  }
  sizes.Add(d);
  table.Setup(sizes.Items(), sizes.GetSize());

  ClearAllTargets();
  SetTarget(handle, true);
  int rows = table.GetSize() / d;
  if (progress != nullptr) {
    std::string message = "Total updates: " + std::to_string(total) + ", now running " +
                          std::to_string(rows) + " for " + node->GetId();
    if (!progress->Tick(message.c_str(), -1.0)) return -99;
  }
  VRK_intArray coordinates;
  for (int index = 0; index < table.GetSize(); index += d) {
    ClearAllEvidence();
    table.IndexToCoordinates(index, coordinates);
    for (int i = 0; i < parents.GetSize(); i++) {
      VRK_node* parent = GetNode(parents[i]);
      int status = parent->GetValue()->SetEvidence(coordinates[i]);
      if (status == 0) continue;
      std::string message = std::string("The new table of node ") + node->GetId() + " could not be computed" +
                            ": could not set evidence on parent node " + parent->GetId() + " to " +
                            OutcomeIdOf(parent, coordinates[i]);
      if (i > 0)
        message += ". Evidence already set in parent nodes: " + ParentOutcomesText(*this, parents, coordinates, i);
      return logger_->Error(status, message.c_str());
    }
    if (progress != nullptr) {
      if (!progress->Tick(nullptr, done * (1.0 / total * 100.0))) return -99;
      done++;
    }
    int status = UpdateBeliefs();
    // A sampler, and loopy propagation, fail an update they find no sample
    // or belief for (-5), whether the configuration cannot happen or is only
    // rare: the junction tree tells which, so that a row the exact
    // algorithms fill for a configuration of probability 0 is filled alike
    // here, and a rare one is refused as the estimate it could not make.
    if (status == -5 && bnAlgorithm_ != VRK_bnAlgorithm::kClustering) {
      const int code = bnAlgorithm_;
      bnAlgorithm_ = VRK_bnAlgorithm::kClustering;
      const int exact = UpdateBeliefs();
      bnAlgorithm_ = code;
      if (exact == -43) {
        status = -43;
      } else {
        std::string message = std::string("The new table of node ") + node->GetId() +
                              " could not be computed: the sampling algorithm drew no sample that agrees with "
                              "the configuration " +
                              ParentOutcomesText(*this, parents, coordinates, parents.GetSize()) +
                              " of its new parents, which has a probability above 0";
        return logger_->Error(-5, message.c_str());
      }
    }
    double* row = table.GetItems().Items() + index;
    if (status == -43) {
      // The configuration has probability zero: any distribution in its row
      // keeps the joint distribution, and a uniform one is the neutral
      // choice. Refusing would make every table with a zero in it
      // impossible to transform.
      for (int j = 0; j < d; j++) row[j] = 1.0 / d;
      continue;
    }
    if (status != 0) return status;
    const VRK_matrix* posterior = node->GetValue()->GetMatrix();
    if (posterior == nullptr || posterior->GetSize() < d) return -2;
    for (int j = 0; j < d; j++) row[j] = posterior->GetItem(j);
  }
  ClearAllTargets();
  ClearAllEvidence();
  return 0;
}

int VRK_network::MarginalizeNode(int x, VRK_progress* progress) {
  VRK_node* node = GetNode(x);
  if (node == nullptr) return -2;
  if (progress != nullptr && !progress->Tick("Sequencing...", -1.0)) return -99;

  const VRK_intArray children(node->Children());
  // Nothing depends on a leaf: removing it keeps the rest of the joint.
  if (children.GetSize() == 0) return DeleteNode(x);
  // Every child gets a probability table over its new parents; decisions,
  // utilities and equations cannot hold one. Checked, like the new parents'
  // outcomes below, before anything changes.
  for (int i = 0; i < children.GetSize(); i++) {
    const VRK_node* child = GetNode(children[i]);
    if (!HasProbabilityTable(child))
      return logger_->ErrorF(-51, "Node %s cannot be marginalized: its child %s has no probability table",
                             node->GetId(), child->GetId());
  }
  // The plan: reverse x -> c for one child after the other, always taking
  // the first child whose reversal keeps the lists acyclic.
  VRK_nodeLists lists(*this);
  VRK_intArray pending(children), sequence;
  while (pending.GetSize() > 0) {
    int found = -1;
    for (int i = 0; i < pending.GetSize() && found < 0; i++) {
      int e = pending[i];
      VRK_intArray savedX(lists.GetList(x)), savedE(lists.GetList(e));
      if (lists.SimulateReversal(x, e)) {
        found = i;
      } else {
        lists.SetList(x, savedX);
        lists.SetList(e, savedE);
      }
    }
    if (found < 0) return -11;
    sequence.Add(pending[found]);
    pending.Delete(found);
  }

  // A child set by intervention keeps its meaning while nothing reads it:
  // each later child of the plan takes it as a parent, and its new table
  // then reads the intervened outcome as an observation of the node summed
  // out. Refused before anything changes; the last child of the plan may be
  // set so.
  for (int i = 0; i + 1 < sequence.GetSize(); i++) {
    const VRK_node* child = GetNode(sequence[i]);
    if (!child->GetValue()->IsControlled()) continue;
    return logger_->ErrorF(-2,
                           "Node %s cannot be marginalized: its child %s is set by intervention, and summing %s out "
                           "would make %s a parent of %s, whose new table would read the intervention as an "
                           "observation (clear the intervention first)",
                           node->GetId(), child->GetId(), node->GetId(), child->GetId(),
                           GetNode(sequence[i + 1])->GetId());
  }

  std::vector<VRK_intArray> newParents(static_cast<size_t>(sequence.GetSize()));
  std::vector<int> configurations(newParents.size(), 1);
  long long total = 0;
  for (int i = 0; i < sequence.GetSize(); i++) {
    newParents[i] = lists.GetList(sequence[i]);
    long long count = 1;
    for (int k = 0; k < newParents[i].GetSize(); k++) {
      const VRK_node* parent = GetNode(newParents[i][k]);
      int outcomes = parent->GetDefinition()->GetNumberOfOutcomes();
      if (outcomes < 1)
        return logger_->ErrorF(-51, "Node %s cannot be marginalized: the new parent %s has no outcomes",
                               node->GetId(), parent->GetId());
      if (count <= INT_MAX) count *= outcomes;
    }
    if (count > INT_MAX || total + count > INT_MAX) {
      // The rows the new tables would need in all, against what one
      // marginalization can go through.
      double rows = static_cast<double>(total);
      for (int j = i; j < sequence.GetSize(); j++) {
        double product = 1;
        const VRK_intArray& list = lists.GetList(sequence[j]);
        for (int k = 0; k < list.GetSize(); k++) {
          int outcomes = GetNode(list[k])->GetDefinition()->GetNumberOfOutcomes();
          product *= outcomes > 0 ? outcomes : 1;
        }
        rows += product;
      }
      return logger_->ErrorF(-42,
                             "Node %s cannot be marginalized: the new tables need %.0f parent configurations, and "
                             "at most %d can be computed",
                             node->GetId(), rows, INT_MAX);
    }
    configurations[i] = static_cast<int>(count);
    total += count;
  }

  // The updates that compute the new tables put other evidence in and write
  // its posteriors into the values: a refusal on the way puts the values
  // back as the caller could read them, valid ones valid.
  VRK_updateRollback kept(*this, VRK_updateRollback::kWholeValues);
  VRK_updateScope scope(this, true);
  std::vector<VRK_matrix> tables(newParents.size());
  int computed = 0;
  {
    VRK_evidenceSnapshot snapshot(*this, true);
    SetRelevanceOn(false);
    int done = 0;
    for (int i = 0; i < sequence.GetSize() && computed == 0; i++) {
      try {
        computed = CalcNewCpt(sequence[i], newParents[i], tables[i], progress, done, static_cast<int>(total));
      } catch (const std::bad_alloc& e) {
        computed = logger_->Error(
            -42, VRK_outOfMemoryText(e, "while marginalizing a node", NewTableBytes(*this, sequence, newParents)).c_str());
      } catch (const std::overflow_error& e) {
        computed = logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large while marginalizing a node: ");
      }
      done += configurations[i];
    }
  }
  if (computed != 0) return Refused(kept, scope, computed);

  for (int i = 0; i < sequence.GetSize(); i++) {
    int c = sequence[i];
    int status = RemoveArc(x, c, 0);
    if (status != 0)
      return logger_->Error(status,
                            "Error in DeleteArc called from MarginalizeNode. Network was modified, "
                            "but modifications are not complete.");
    status = AddParentArcs(c, newParents[i]);
    if (status != 0)
      return logger_->Error(status,
                            "Error in AddArc called from MarginalizeNode. Network was modified, but "
                            "modifications are not complete.");
    VRK_node* child = GetNode(c);
    if (child->GetType() != VRK_nodeDef::kCpt) {
      status = child->ChangeType(VRK_nodeDef::kCpt);
      if (status != 0)
        return logger_->Error(status,
                              "Error in ChangeType called from MarginalizeNode. Network was "
                              "modified, but modifications are not complete.");
    }
    status = child->GetDefinition()->SetDefinition(tables[i]);
    if (status != 0) return status;
  }
  return DeleteNode(x);
}

int VRK_network::ReverseArc(int a, int b) {
  VRK_node* nodeA = GetNode(a);
  VRK_node* nodeB = GetNode(b);
  if (nodeA == nullptr || nodeB == nullptr || nodeA->Children().FindPosition(b) < 0) return -2;
  if (nodeA->GetType() != VRK_nodeDef::kCpt || nodeB->GetType() != VRK_nodeDef::kCpt)
    return logger_->Error(-51, "Arc reversal is only supported for the CPT nodes.");
  {
    VRK_nodeLists lists(*this);
    if (!lists.SimulateReversal(a, b)) return -11;
  }
  // An intervention on either end would change meaning: a's outcome no
  // longer reaches b, whose new table sums a out, and b's outcome is read by
  // a's new table as an observation. Refused before anything changes.
  for (VRK_node* end : {nodeA, nodeB})
    if (end->GetValue()->IsControlled())
      return logger_->ErrorF(-2,
                             "The arc %s -> %s cannot be reversed: node %s is set by intervention, and with the arc "
                             "reversed the intervention would no longer act as one (clear the intervention first)",
                             nodeA->GetId(), nodeB->GetId(), end->GetId());

  VRK_updateRollback kept(*this, VRK_updateRollback::kWholeValues);
  VRK_updateScope scope(this, true);
  VRK_evidenceSnapshot snapshot(*this, true);
  SetRelevanceOn(false);

  // b keeps its parents but a and takes a's; a keeps its parents, takes b's
  // and then b itself.
  VRK_intArray pb;
  for (int i = 0; i < nodeB->Parents().GetSize(); i++)
    if (nodeB->Parents()[i] != a) pb.Add(nodeB->Parents()[i]);
  for (int i = 0; i < nodeA->Parents().GetSize(); i++)
    if (pb.FindPosition(nodeA->Parents()[i]) < 0) pb.Add(nodeA->Parents()[i]);
  VRK_intArray pa(nodeA->Parents());
  for (int i = 0; i < pb.GetSize(); i++)
    if (pa.FindPosition(pb[i]) < 0) pa.Add(pb[i]);
  pa.Add(b);

  VRK_matrix tableA, tableB;
  int status;
  try {
    status = CalcNewCpt(a, pa, tableA, nullptr, 0, 0);
    if (status == 0) status = CalcNewCpt(b, pb, tableB, nullptr, 0, 0);
  } catch (const std::bad_alloc& e) {
    int64_t needed = VRK_addBytes(VRK_tableBytes(*this, a, pa), VRK_tableBytes(*this, b, pb));
    status = logger_->Error(-42, VRK_outOfMemoryText(e, "while reversing an arc", needed).c_str());
  } catch (const std::overflow_error& e) {
    status = logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large while reversing an arc: ");
  }
  if (status != 0) {
    snapshot.Restore();
    return Refused(kept, scope, status);
  }

  status = RemoveArc(a, b, 0);
  if (status != 0) return status;
  const VRK_intArray parentsOfA(nodeA->Parents()), parentsOfB(nodeB->Parents());
  status = AddParentArcs(b, parentsOfA);
  if (status == 0) status = AddParentArcs(a, parentsOfB);
  if (status == 0) status = AddArc(b, a, 0);
  if (status != 0)
    return logger_->Error(status,
                          "Error in AddArc called from ReverseArc after RemoveArc has been called. "
                          "Network was modified, but modifications are not complete.");
  status = nodeA->GetDefinition()->SetDefinition(tableA);
  if (status == 0) status = nodeB->GetDefinition()->SetDefinition(tableB);
  if (status != 0) return status;
  nodeA->GetValue()->MarkInvalid();
  nodeB->GetValue()->MarkInvalid();
  snapshot.Restore();
  return RelevanceOnArcAdded(a);
}
