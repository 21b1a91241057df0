// Outcome operations of the discrete definitions and the follow-up that
// every outcome edit runs: the own table, the node's value, the network
// (costs, cases, dynamic part), the children's tables, relevance reasoning.
#include "definitions/disc_def.h"

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/belief_vector.h"
#include "definitions/conversion_data.h"
#include "definitions/disc_val.h"
#include "definitions/outcome_info.h"
#include "definitions/permute_entries.h"
#include "foundation/default_outcome_ids.h"
#include "foundation/double_array.h"
#include "foundation/identifiers.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/table_bytes.h"
#include "network/update_scope.h"

namespace {

// "1 entry", "3 entries".
std::string Counted(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

VRK_discVal* VRK_discDef::DiscreteValueOf(VRK_network* network, int handle) {
  VRK_node* node = network->GetNode(handle);
  if (node == nullptr) return nullptr;
  int type = node->GetValue()->GetType();
  if (type != VRK_nodeVal::kBeliefVector && type != VRK_nodeVal::kPolicyValues) return nullptr;
  return static_cast<VRK_discVal*>(node->GetValue());
}

const VRK_idArray& VRK_discDef::DefaultOutcomeIds(bool decision) {
  static VRK_defaultOutcomeIds chance;
  static VRK_defaultOutcomeIds choice("Choice");
  return VRK_makeDefaultOutcomeIds(decision ? choice : chance);
}

VRK_discDef::VRK_discDef(VRK_network* network, int handle, const VRK_idArray& ids)
    : VRK_nodeDef(network, handle), outcomeIds_(ids) {}

VRK_discDef::VRK_discDef(const VRK_conversionData& data) : VRK_nodeDef(data) {
  if (data.outcomeIds != nullptr) {
    outcomeIds_ = *data.outcomeIds;
  } else {
    outcomeIds_.Add("State0");
    outcomeIds_.Add("State1");
  }
  if (data.discretization != nullptr) discretization_ = new VRK_doubleArray(*data.discretization);
  if (data.outcomeInfos != nullptr) outcomeInfos_ = new VRK_outcomeInfoSet(*data.outcomeInfos);
}

VRK_discDef::VRK_discDef(const VRK_discDef& other, VRK_network* network)
    : VRK_nodeDef(other, network), outcomeIds_(other.outcomeIds_) {
  if (other.discretization_ != nullptr) discretization_ = new VRK_doubleArray(*other.discretization_);
  if (other.outcomeInfos_ != nullptr) outcomeInfos_ = new VRK_outcomeInfoSet(*other.outcomeInfos_);
}

VRK_discDef::~VRK_discDef() {
  delete outcomeInfos_;
  delete discretization_;
}

VRK_nodeVal* VRK_discDef::CreateValue() const { return new VRK_beliefVector(GetNetwork(), GetHandle()); }

VRK_nodeVal* VRK_discDef::CreateValue(const VRK_savedEvidence& saved) const {
  return new VRK_beliefVector(saved);
}

void VRK_discDef::FillConversionData(VRK_conversionData& data) {
  data.outcomeIds = &outcomeIds_;
  data.discretization = discretization_;
  data.outcomeInfos = outcomeInfos_;
}

bool VRK_discDef::HasOutcomeIds() const {
  if (outcomeIds_.GetSize() == 0) return false;
  const char* first = outcomeIds_.Subscript(0);
  return first != nullptr && first[0] != '\0';
}

bool VRK_discDef::FitsMatrix(const VRK_matrix& matrix) const {
  int dims = matrix.GetNumberOfDimensions();
  if (dims == 0 || matrix.GetSizeOfDimension(dims - 1) != GetNumberOfOutcomes()) return false;
  const VRK_node* node = GetNetwork()->GetNode(GetHandle());
  if (node == nullptr) return matrix.GetSize() == GetNumberOfOutcomes();
  const VRK_intArray& parents = node->Parents();
  if (dims != parents.GetSize() + 1) return false;
  for (int i = 0; i < parents.GetSize(); i++)
    if (matrix.GetSizeOfDimension(i) != GetDefinitionOf(parents[i])->GetNumberOfDiscreteStates())
      return false;
  return true;
}

// ---- Insertion and removal ------------------------------------------------

int VRK_discDef::RefuseOutcomesBeyondMemory(int count, const char* action) const {
  VRK_network* net = GetNetwork();
  if (net == nullptr) return 0;
  const int64_t bytes = VRK_grownTablesBytes(*net, GetHandle(), count);
  if (bytes <= 0) return 0;
  const char* id = GetNodeId();
  return VRK_refuseTablesBeyondMemory(*net, bytes,
                                      std::string("while ") + action + " node '" + (id != nullptr ? id : "") +
                                          "' (" + std::to_string(count) + " outcomes)");
}

int VRK_discDef::AddOutcome(const char* id) {
  if (IsOutcomeSetFixed()) return RefuseFixedOutcomes("add an outcome to");
  if (int status = RefuseOutcomesBeyondMemory(GetNumberOfOutcomes() + 1, "adding an outcome to")) return status;
  return InsertOutcome(GetNumberOfOutcomes(), id);
}

int VRK_discDef::InsertOutcome(int position, const char* id) {
  if (IsOutcomeSetFixed()) return RefuseFixedOutcomes("insert an outcome into");
  int count = GetNumberOfOutcomes();
  if (position < 0 || position > count)
    return GetNetwork()->GetLogger()->ErrorF(
        -2, "Cannot insert an outcome into node '%s' at position %d: it has %d outcomes",
        GetNodeId() != nullptr ? GetNodeId() : "", position, count);
  if (int status = RefuseOutcomesBeyondMemory(count + 1, "inserting an outcome into")) return status;
  VRK_updateScope scope(GetNetwork(), true);
  bool intervals = HasIntervals(), points = !intervals && HasPointValues();
  // A refused identifier never fails the insertion: a generated one takes
  // its place.
  if (outcomeIds_.Insert(position, id) != 0)
    outcomeIds_.InsertUniqueId(GetDefaultOutcomePrefix(), count, position);
  NameBlankOutcomesIfMixed();
  if (outcomeInfos_ != nullptr) {
    outcomeInfos_->records.insert(outcomeInfos_->records.begin() + position, VRK_outcomeInfo());
    if (outcomeInfos_->defaultOutcome >= position) outcomeInfos_->defaultOutcome++;
  }
  if (intervals) {
    VRK_doubleArray& b = *discretization_;
    // The new outcome takes the lower half of the interval it enters; a new
    // last outcome takes the upper half of the last interval.
    if (position < count)
      b.Insert(position + 1, (b[position] + b[position + 1]) / 2);
    else
      b.Insert(count, (b[count - 1] + b[count]) / 2);
  } else if (points) {
    discretization_->Insert(position, 0.0);
  }
  return FollowInsertion(position);
}

int VRK_discDef::RemoveOutcome(int index) {
  if (IsOutcomeSetFixed()) return RefuseFixedOutcomes("remove an outcome of");
  int count = GetNumberOfOutcomes();
  std::string action = "remove outcome " + std::to_string(index) + " of";
  if (index < 0 || index >= count) return RefuseOutcomeEdit(-2, action.c_str(), OutcomeCountText(count));
  if (count <= 2) return RefuseOutcomeEdit(-2, action.c_str(), "a node keeps at least two outcomes");
  VRK_updateScope scope(GetNetwork(), true);
  bool intervals = HasIntervals(), points = !intervals && HasPointValues();
  if (outcomeIds_.DeleteByIndex(index) != 0) return -2;
  if (outcomeInfos_ != nullptr) {
    outcomeInfos_->records.erase(outcomeInfos_->records.begin() + index);
    int& d = outcomeInfos_->defaultOutcome;
    if (d == index)
      d = -1;
    else if (d > index)
      d--;
  }
  if (intervals)
    discretization_->Delete(index != count - 1 ? index + 1 : index);
  else if (points)
    discretization_->Delete(index);
  return FollowRemoval(index);
}

int VRK_discDef::FollowInsertion(int position) {
  int status = InsertOutcomeInTable(position);
  if (status != 0) return status;
  VRK_network* net = GetNetwork();
  net->NotifyOutcomeAdded(GetHandle(), position);
  const VRK_intArray& children = GetChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    status = GetDefinitionOf(children[i])->AddParentOutcome(GetHandle(), position);
    if (status != 0) return status;
  }
  // Evidence naming an outcome after the new one moves with it.
  if (VRK_discVal* value = DiscreteValueOf(net, GetHandle())) value->OnOutcomeInserted(position);
  net->RelevanceOnDefinitionChange(GetHandle(), VRK_network::kOnOutcomesChanged);
  return 0;
}

bool VRK_discDef::RemoveOutcomeFromValue(int position) {
  VRK_discVal* value = DiscreteValueOf(GetNetwork(), GetHandle());
  if (value == nullptr) return false;
  bool likelihoods = value->HasVirtualEvidence();
  value->OnOutcomeRemoved(position);
  return likelihoods && !value->HasVirtualEvidence();
}

int VRK_discDef::FollowRemoval(int position) {
  int status = RemoveOutcomeFromTable(position);
  if (status != 0) return status;
  VRK_network* net = GetNetwork();
  net->NotifyOutcomeRemoved(GetHandle(), position);
  const VRK_intArray& children = GetChildren();
  // Children whose rows for the outcomes that stay change too: their values
  // may depend on them even where this node's own value does not change.
  std::vector<int> redefined;
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_nodeDef* child = GetDefinitionOf(children[i]);
    if (child->RemovalChangesOtherParentRows(GetHandle(), position)) redefined.push_back(children[i]);
    status = child->RemoveParentOutcome(GetHandle(), position);
    if (status != 0) return status;
  }
  // Evidence on the removed outcome goes; evidence after it moves down.
  bool likelihoodsDropped = RemoveOutcomeFromValue(position);
  net->RelevanceOnDefinitionChange(GetHandle(), VRK_network::kOnOutcomesChanged);
  if (likelihoodsDropped) net->RelevanceOnVirtualEvidenceCleared();
  for (int child : redefined) net->RelevanceOnDefinitionChange(child, VRK_network::kOnTableChanged);
  return 0;
}

int VRK_discDef::FollowReordering(const VRK_intArray& permutation) {
  int status = ReorderOutcomesInTable(permutation);
  if (status != 0) return status;
  VRK_network* net = GetNetwork();
  net->NotifyOutcomesReordered(GetHandle(), permutation);
  const VRK_intArray& children = GetChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    status = GetDefinitionOf(children[i])->ChangeOrderOfParentOutcomes(GetHandle(), permutation);
    if (status != 0) return status;
  }
  // The node's evidence and beliefs follow their outcomes to the new places.
  if (VRK_discVal* value = DiscreteValueOf(net, GetHandle())) value->OnOutcomesReordered(permutation);
  // Where the table does not simply follow, the beliefs and the findings
  // derived from the old table are stale: a table change.
  if (!ReorderingRelabelsOnly()) ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

// ---- Renaming -------------------------------------------------------------

int VRK_discDef::RenameOutcome(int index, const char* id) {
  if (IsOutcomeSetFixed()) return RefuseFixedOutcomes("rename an outcome of");
  int count = GetNumberOfOutcomes();
  std::string action = "rename outcome " + std::to_string(index) + " of";
  if (index < 0 || index >= count) return RefuseOutcomeEdit(-2, action.c_str(), OutcomeCountText(count));
  int status = outcomeIds_.SetString(index, id);
  if (status == 0) {
    NameBlankOutcomesIfMixed();
    return 0;
  }
  std::string text = id != nullptr ? id : "";
  if (text.empty()) return RefuseOutcomeEdit(status, action.c_str(), "an outcome identifier cannot be empty");
  int other = outcomeIds_.FindPosition(text.c_str());
  if (other >= 0)
    return RefuseOutcomeEdit(status, action.c_str(),
                             "outcome " + std::to_string(other) + " has the identifier '" + text + "' already");
  return RefuseOutcomeEdit(status, action.c_str(), "the identifier " + VRK_invalidIdText(text));
}

std::string VRK_discDef::OutcomeCountText(int count) {
  return "it has " + std::to_string(count) + " outcomes (indices 0.." + std::to_string(count - 1) + ")";
}

int VRK_discDef::RefuseFixedOutcomes(const char* action) const {
  std::string ids;
  for (int i = 0; i < outcomeIds_.GetSize(); i++)
    ids += std::string(i == 0 ? "" : i + 1 == outcomeIds_.GetSize() ? " and " : ", ") + outcomeIds_.Subscript(i);
  return RefuseOutcomeEdit(-51, action, std::string("a ") + GetKindText() + " node's outcomes are fixed (" + ids + ")");
}

void VRK_discDef::NameBlankOutcomesIfMixed() {
  // Only a list that allows blank identifiers can hold one; the others need
  // no look at every outcome after each rename.
  if (!outcomeIds_.IsEmptyAllowed()) return;
  int count = outcomeIds_.GetSize();
  bool blank = false, named = false;
  for (int i = 0; i < count; i++) {
    const char* id = outcomeIds_.Subscript(i);
    (id == nullptr || id[0] == '\0' ? blank : named) = true;
  }
  if (!blank || !named) return;
  for (int i = 0; i < count; i++) {
    const char* id = outcomeIds_.Subscript(i);
    if (id != nullptr && id[0] != '\0') continue;
    std::string fresh;
    outcomeIds_.MakeUniqueId(GetDefaultOutcomePrefix(), i, fresh);
    outcomeIds_.SetString(i, fresh.c_str());
  }
}

int VRK_discDef::RenameOutcomes(const VRK_stringArray& ids) {
  if (IsOutcomeSetFixed()) return -51;
  if (ids.GetSize() != GetNumberOfOutcomes()) return -2;
  // Bad names are repaired and duplicates numbered, so this never fails.
  outcomeIds_.Flush();
  for (int i = 0; i < ids.GetSize(); i++) outcomeIds_.AddUniqueId(ids.Subscript(i), -1);
  return 0;
}

int VRK_discDef::RenameOutcomes(const std::vector<std::string>& ids) {
  if (IsOutcomeSetFixed()) return -51;
  if (static_cast<int>(ids.size()) != GetNumberOfOutcomes()) return -2;
  outcomeIds_.Flush();
  for (const std::string& id : ids) outcomeIds_.AddUniqueId(id.c_str(), -1);
  return 0;
}

// ---- Outcome count and order ------------------------------------------------

int VRK_discDef::SetNumberOfOutcomes(int count) {
  if (IsOutcomeSetFixed()) return -51;
  if (count < 2) return -19;
  int old = GetNumberOfOutcomes();
  if (count == old) return 0;
  if (int status = RefuseOutcomesBeyondMemory(count, "setting the number of outcomes of")) return status;
  // One change as the caller sees it: the steps below join this scope, so an
  // automatically updated network is updated once, not after every outcome.
  VRK_updateScope scope(GetNetwork(), true);
  // Outcomes known only by their intervals (blank identifiers) stay so while
  // the intervals do, and get default identifiers when the intervals go: a
  // mix of blank and named outcomes is no valid outcome list.
  const char* first = outcomeIds_.Subscript(0);
  bool blank = outcomeIds_.IsEmptyAllowed() && first != nullptr && first[0] == '\0';
  int status;
  if (GetChildren().GetSize() > 0) {
    status = ChangeNumberOfOutcomesStepwise(count);
  } else {
    VRK_idArray ids(outcomeIds_);
    for (int i = old - 1; i >= count; i--) ids.DeleteByIndex(i);
    for (int i = old; i < count; i++) ids.AddUniqueId(GetDefaultOutcomePrefix(), i);
    status = ReplaceOutcomeIds(ids);
  }
  if (status == 0 && blank) {
    if (HasIntervals())
      outcomeIds_.FillEmpty(-1);
    else
      RestoreDefaultOutcomeIds();
  }
  if (status == 0) NoteDiscretizationChanged();
  return status;
}

int VRK_discDef::SetNumberOfOutcomes(const VRK_idArray& ids) {
  if (IsOutcomeSetFixed()) return -51;
  if (ids.GetSize() < 2) return -19;
  if (int status = RefuseOutcomesBeyondMemory(ids.GetSize(), "setting the outcomes of")) return status;
  VRK_updateScope scope(GetNetwork(), true);  // one update for all the steps
  if (GetChildren().GetSize() > 0 && ids.GetSize() != GetNumberOfOutcomes()) {
    int status = ChangeNumberOfOutcomesStepwise(ids.GetSize());
    if (status != 0) return status;
  }
  int status = ReplaceOutcomeIds(ids);
  if (status == 0) NoteDiscretizationChanged();
  return status;
}

int VRK_discDef::ChangeNumberOfOutcomesStepwise(int count) {
  int old = GetNumberOfOutcomes();
  for (int i = old; i < count; i++) {
    std::string id = GetDefaultOutcomePrefix() + std::to_string(i);
    int status = AddOutcome(id.c_str());
    if (status != 0) return status;
  }
  for (int i = old - 1; i >= count; i--) {
    int status = RemoveOutcome(i);
    if (status != 0) return status;
  }
  return 0;
}

int VRK_discDef::ReplaceOutcomeIds(const VRK_idArray& ids) {
  VRK_network* net = GetNetwork();
  VRK_updateScope scope(net, true);
  int old = GetNumberOfOutcomes();
  outcomeIds_ = ids;
  int count = GetNumberOfOutcomes();
  if (outcomeInfos_ != nullptr) {
    outcomeInfos_->records.resize(static_cast<size_t>(count));
    if (outcomeInfos_->defaultOutcome >= count) outcomeInfos_->defaultOutcome = -1;
  }
  ResetOutcomesInTable();
  // The outcomes appended or dropped at the end reach the cost tables, cases
  // and dynamic part as single additions and removals, so that nothing keeps
  // the old count.
  VRK_discVal* value = DiscreteValueOf(net, GetHandle());
  for (int i = old; i < count; i++) {
    net->NotifyOutcomeAdded(GetHandle(), i);
    if (value != nullptr) value->OnOutcomeInserted(i);
  }
  bool likelihoodsDropped = false;
  for (int i = old - 1; i >= count; i--) {
    net->NotifyOutcomeRemoved(GetHandle(), i);
    if (RemoveOutcomeFromValue(i)) likelihoodsDropped = true;
  }
  net->RelevanceOnDefinitionChange(GetHandle(), VRK_network::kOnOutcomesChanged);
  if (likelihoodsDropped) net->RelevanceOnVirtualEvidenceCleared();
  return 0;
}

int VRK_discDef::ChangeOrderOfOutcomes(const VRK_intArray& permutation) {
  if (IsOutcomeSetFixed()) return -51;
  if (outcomeIds_.Permute(permutation) != 0) return -2;
  if (outcomeInfos_ != nullptr) {
    std::vector<VRK_outcomeInfo> records(outcomeInfos_->records.size());
    int oldDefault = outcomeInfos_->defaultOutcome;
    for (int i = 0; i < permutation.GetSize(); i++) {
      records[i] = outcomeInfos_->records[permutation[i]];
      if (permutation[i] == oldDefault) outcomeInfos_->defaultOutcome = i;
    }
    outcomeInfos_->records.swap(records);
  }
  if (HasPointValues()) VRK_permuteLeading(*discretization_, permutation);
  return FollowReordering(permutation);
}

int VRK_discDef::ChangeOrderOfOutcomesWithAddAndRemove(const VRK_stringArray& ids,
                                                       const VRK_intArray& map) {
  const char* action = "set the outcomes of";
  if (IsOutcomeSetFixed()) return RefuseFixedOutcomes(action);
  if (ids.GetSize() != map.GetSize())
    return RefuseOutcomeEdit(-2, action,
                             Counted(ids.GetSize(), "outcome identifier", "outcome identifiers") + " for " +
                                 Counted(map.GetSize(), "entry", "entries") + " of the outcome map");
  int old = GetNumberOfOutcomes();
  // Refused before anything changes: fewer than two outcomes, or a map entry
  // that names no old outcome or names one twice. Found midway, the steps
  // below would leave outcomes removed or temporary outcomes behind.
  if (ids.GetSize() < 2)
    return RefuseOutcomeEdit(-2, action,
                             "a node keeps at least two outcomes, not " + std::to_string(ids.GetSize()));
  std::vector<int> continuedBy(static_cast<size_t>(old), -1);
  for (int j = 0; j < map.GetSize(); j++) {
    if (map[j] < 0) continue;
    std::string entry = "entry " + std::to_string(j) + " of the outcome map";
    if (map[j] >= old)
      return RefuseOutcomeEdit(
          -2, action, entry + " is " + std::to_string(map[j]) + ", but the node " + OutcomeCountText(old).substr(3));
    int& by = continuedBy[static_cast<size_t>(map[j])];
    if (by >= 0)
      return RefuseOutcomeEdit(-2, action,
                               entry + " continues old outcome " + std::to_string(map[j]) + ", as entry " +
                                   std::to_string(by) + " does");
    by = j;
  }
  if (int status = RefuseOutcomesBeyondMemory(ids.GetSize(), "setting the outcomes of")) return status;
  VRK_intArray m(map);
  int kept = 0;
  for (int j = 0; j < m.GetSize(); j++) {
    if (m[j] >= 0) kept++;
    if (m[j] < 0) m[j] = -1;
  }
  VRK_updateScope scope(GetNetwork(), true);  // one update for all the steps
  // Where every part that follows the outcomes can take the new list at
  // once, the edits below are not made one by one: each costs as much as
  // the tables it changes, and a list of many outcomes would cost the
  // square of its length.
  if (CanRemapOutcomesAtOnce(m)) return RemapOutcomesAtOnce(ids, m);
  // Temporary outcomes keep the removals below off the two-outcome floor.
  int temporaries = kept < 2 ? 2 - kept : 0;
  std::string temporary = "tmpStateUI";
  for (int t = 0; t < temporaries; t++) {
    temporary += "0";
    int status = AddOutcome(temporary.c_str());
    if (status != 0) return status;
  }
  for (int i = old - 1; i >= 0; i--) {
    if (continuedBy[static_cast<size_t>(i)] >= 0) continue;
    int status = RemoveOutcome(i);
    if (status != 0) return status;
  }
  // Each removal moved the outcomes after it down by one: a kept outcome
  // ends at its rank among the kept ones.
  std::vector<int> rank(static_cast<size_t>(old), -1);
  for (int i = 0, r = 0; i < old; i++)
    if (continuedBy[static_cast<size_t>(i)] >= 0) rank[static_cast<size_t>(i)] = r++;
  for (int j = 0; j < m.GetSize(); j++)
    if (m[j] >= 0) m[j] = rank[static_cast<size_t>(m[j])];
  int remaining = GetNumberOfOutcomes() - temporaries;
  int added = 0;
  for (int j = 0; j < m.GetSize(); j++) {
    if (m[j] >= 0) continue;
    int status = AddOutcome(ids.Subscript(j));
    if (status != 0) return status;
    m[j] = remaining + added;
    added++;
  }
  for (int t = 0; t < temporaries; t++) {
    int status = RemoveOutcome(ids.GetSize() - added);
    if (status != 0) return status;
  }
  if (ids.GetSize() > 0 && !m.IsIdentity()) {
    int status = ChangeOrderOfOutcomes(m);
    if (status != 0) return status;
  }
  return RenameOutcomes(ids);
}
