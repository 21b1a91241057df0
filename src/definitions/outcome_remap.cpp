// A node's outcome list replaced in one step (ChangeOrderOfOutcomesWithAddAndRemove).
//
// One by one, the change is temporary outcomes added while fewer than two
// outcomes are kept, every outcome not kept removed from the last down, the
// new outcomes added at the end, the temporary ones removed and the rest
// reordered; each edit goes through the node's table, its children's
// tables, its value and the network. Each edit costs as much as the tables
// it changes, so a list of n outcomes costs n times that. The tables of a
// CPT or truth table, of their children of those kinds (and decisions,
// which keep no table over their parents), and the node's value, without
// evidence or with a finding on an outcome kept, take the end result at once, computed as the edits would leave it; the
// network hears of the edits one by one, as before, as its cost tables and
// saved cases follow them (each costs as much as what holds the node's
// outcomes there). Where anything else follows the outcomes (a dynamic
// network's temporal definitions, noisy or equation children, intervals,
// likelihoods, an intervention or an implied outcome on the node, or a
// finding on an outcome that goes), the edits go one by one.
//
// In one step, every new table (the node's, its children's, its value's) is
// computed before anything changes, so that a table that cannot be had
// refuses the call with the network as it was; only then does the network
// hear of the edits and the new tables take the old ones' places.
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/disc_val.h"
#include "definitions/outcome_info.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"

bool VRK_discDef::CanRemapOutcomesAtOnce(const VRK_intArray& from) const {
  VRK_network* net = GetNetwork();
  const VRK_node* node = net != nullptr ? net->GetNode(GetHandle()) : nullptr;
  if (node == nullptr || net->FindDbnImpl() != nullptr || !RemapsOutcomesInTableAtOnce()) return false;
  // Point values follow their outcomes; intervals split and join.
  if (discretization_ != nullptr && !HasPointValues()) return false;
  const VRK_discVal* value = DiscreteValueOf(net, GetHandle());
  if (value == nullptr || !value->FollowsRemapAtOnce(from)) return false;
  const VRK_matrix* table = value->GetMatrix();
  const int dims = table != nullptr ? table->GetNumberOfDimensions() : 0;
  if (!value->HasEvidence() && dims > 0 && table->GetSizeOfDimension(dims - 1) != GetNumberOfOutcomes()) return false;
  const VRK_intArray& children = node->Children();
  for (int i = 0; i < children.GetSize(); i++) {
    const VRK_nodeDef* child = GetDefinitionOf(children[i]);
    if (child == nullptr || children[i] == GetHandle() || !child->RemapsParentOutcomesAtOnce()) return false;
  }
  return true;
}

void VRK_discDef::NotifyOutcomeEditsOneByOne(const VRK_intArray& from) {
  VRK_network* net = GetNetwork();
  const int handle = GetHandle();
  const int old = GetNumberOfOutcomes();
  std::vector<int> rank(static_cast<size_t>(old), -1);
  for (int k = 0; k < from.GetSize(); k++)
    if (from[k] >= 0) rank[static_cast<size_t>(from[k])] = 0;
  int kept = 0;
  for (int i = 0; i < old; i++)
    if (rank[static_cast<size_t>(i)] >= 0) rank[static_cast<size_t>(i)] = kept++;
  const int temporaries = kept < 2 ? 2 - kept : 0;
  for (int t = 0; t < temporaries; t++) net->NotifyOutcomeAdded(handle, old + t);
  for (int i = old - 1; i >= 0; i--)
    if (rank[static_cast<size_t>(i)] < 0) net->NotifyOutcomeRemoved(handle, i);
  int count = kept + temporaries;
  for (int k = 0; k < from.GetSize(); k++)
    if (from[k] < 0) net->NotifyOutcomeAdded(handle, count++);
  for (int t = 0; t < temporaries; t++) net->NotifyOutcomeRemoved(handle, kept);
  // The kept outcomes stand in their old order, the new ones after them.
  VRK_intArray order;
  order.SetSize(from.GetSize());
  for (int k = 0, added = 0; k < from.GetSize(); k++)
    order[k] = from[k] >= 0 ? rank[static_cast<size_t>(from[k])] : kept + added++;
  if (!order.IsIdentity()) net->NotifyOutcomesReordered(handle, order);
}

int VRK_discDef::RemapOutcomesAtOnce(const VRK_stringArray& ids, const VRK_intArray& from) {
  VRK_network* net = GetNetwork();
  const int handle = GetHandle();
  const bool points = HasPointValues();
  bool reordersOnly = from.GetSize() == GetNumberOfOutcomes();
  for (int k = 0; k < from.GetSize() && reordersOnly; k++) reordersOnly = from[k] >= 0;
  // Everything the new list changes is computed first, with the network,
  // the node and its children untouched: a table that cannot be had (one
  // too large for any table, or memory refused) fails the call, and leaves
  // everything as it was, before anything is told of the change.
  VRK_matrix table;
  if (int status = RemappedOutcomeTable(from, table)) return status;
  const VRK_intArray& children = GetChildren();
  std::vector<VRK_matrix> childTables(static_cast<size_t>(children.GetSize()));
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_matrix& childTable = childTables[static_cast<size_t>(i)];
    if (int status = GetDefinitionOf(children[i])->RemappedParentTable(handle, from, childTable)) return status;
  }
  // The identifiers as RenameOutcomes gives them after the edits.
  VRK_idArray newIds;
  if (outcomeIds_.IsEmptyAllowed()) newIds.FillEmpty(0);
  for (int k = 0; k < ids.GetSize(); k++) newIds.AddUniqueId(ids.Subscript(k), -1);
  std::vector<VRK_outcomeInfo> records;
  int newDefault = -1;
  if (outcomeInfos_ != nullptr) {
    records.resize(static_cast<size_t>(from.GetSize()));
    for (int k = 0; k < from.GetSize(); k++) {
      if (from[k] < 0) continue;
      records[static_cast<size_t>(k)] = outcomeInfos_->records[static_cast<size_t>(from[k])];
      if (from[k] == outcomeInfos_->defaultOutcome) newDefault = k;
    }
  }
  VRK_doubleArray values;
  if (points) {
    values.SetSize(from.GetSize());
    for (int k = 0; k < from.GetSize(); k++) values[k] = from[k] >= 0 ? (*discretization_)[from[k]] : 0.0;
  }
  VRK_discVal* value = DiscreteValueOf(net, handle);
  VRK_matrix valueTable;
  if (value != nullptr) value->RemappedTable(from, valueTable);
  // Then everything is put in place.
  NotifyOutcomeEditsOneByOne(from);
  TakeRemappedTable(table);
  outcomeIds_.Swap(newIds);
  if (outcomeInfos_ != nullptr) {
    outcomeInfos_->records.swap(records);
    outcomeInfos_->defaultOutcome = newDefault;
  }
  if (points) discretization_->Swap(values);
  for (int i = 0; i < children.GetSize(); i++)
    GetDefinitionOf(children[i])->TakeRemappedTable(childTables[static_cast<size_t>(i)]);
  if (value != nullptr) value->OnOutcomesRemapped(from, valueTable);
  // A reordering alone relabels the outcomes: the values follow them, and
  // nothing is stale.
  if (!reordersOnly) net->RelevanceOnDefinitionChange(handle, VRK_network::kOnOutcomesChanged);
  return 0;
}
