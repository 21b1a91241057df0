#include "network/node.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/saved_evidence.h"
#include "dynamic/dbn_impl.h"
#include "foundation/memory_budget.h"
#include "foundation/text_copy.h"
#include "network/network.h"
#include "network/node_cost_info.h"
#include "network/submodel_set.h"
#include "network/table_bytes.h"
#include "network/undo_journal.h"
#include "network/update_scope.h"

namespace {

// Networks may be used from several threads at once (one thread per network),
// so the source of identities is atomic. It only counts: no result depends
// on its value.
unsigned long long NewIdentity() {
  static std::atomic<unsigned long long> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

VRK_node::VRK_node(int typeCode, int handle, const char* id, VRK_network* network)
    : network_(network), handle_(handle), identity_(NewIdentity()), header_(this, id) {
  definition_ = VRK_nodeDef::CreateDefinition(typeCode, network, handle, id);
  if (definition_ != nullptr) {
    try {
      value_ = definition_->CreateValue();
    } catch (...) {
      delete definition_;
      throw;
    }
  }
  header_.GetScreenInfo().FillUnset(network->GetSubmodelSet()->NodeDefaults());
}

VRK_node::VRK_node(const VRK_node& source, VRK_network* network, int copyFlags)
    : network_(network),
      handle_(source.handle_),
      identity_(source.identity_),
      target_(source.target_),
      temporalType_((copyFlags & 2) ? 0 : source.temporalType_),
      submodel_(source.submodel_),
      diagFlags_(source.diagFlags_),
      question_((copyFlags & 1) ? nullptr : VRK_strdup(source.question_)),
      marks_(source.marks_),
      parents_(source.parents_),
      children_(source.children_),
      header_(source.header_, this, copyFlags) {
  try {
    messageName_ = source.messageName_;
    definition_ = source.definition_->Clone(network);
    value_ = source.value_->Clone(network);
    if (source.costInfo_ != nullptr) costInfo_ = new VRK_nodeCostInfo(*source.costInfo_);
  } catch (...) {
    delete definition_;
    delete value_;
    delete[] question_;
    throw;
  }
}

VRK_node::~VRK_node() {
  delete definition_;
  delete value_;
  delete costInfo_;
  delete[] question_;
}

int VRK_node::GetType() const { return definition_ != nullptr ? definition_->GetType() : -1; }

int VRK_node::SetSubmodel(int submodelHandle) {
  VRK_submodelSet* set = network_->GetSubmodelSet();
  if (!set->IsValidHandle(submodelHandle)) return -2;
  // The handle itself, also when a bare slot index was given.
  submodel_ = VRK_submodelSet::HandleOfSlot(VRK_submodelSet::SlotOfHandle(submodelHandle));
  set->NodeMoved(handle_, submodel_);
  return 0;
}

int VRK_node::SetSubmodelById(const char* id) {
  if (id == nullptr) return -2;
  int handle = network_->GetSubmodelSet()->FindSubmodel(id);
  if (handle < 0) return network_->GetLogger()->Error(-30, "Unknown submodel");
  return SetSubmodel(handle);
}

void VRK_node::SetQuestion(const char* text) {
  char* copy = VRK_strdup(text);
  delete[] question_;
  question_ = copy;
}

int VRK_node::SetDiagType(int type) {
  diagFlags_ = (diagFlags_ & ~3) | (type & 3);
  network_->NoteModelChange();
  return 0;
}

void VRK_node::SetRanked(bool on) {
  diagFlags_ = on ? (diagFlags_ | 4) : (diagFlags_ & ~4);
  network_->NoteModelChange();
}

void VRK_node::SetMandatory(bool on) {
  diagFlags_ = on ? (diagFlags_ | 8) : (diagFlags_ & ~8);
  network_->NoteModelChange();
}

int VRK_node::TypeCodeFromName(const char* name) {
  static const struct {
    const char* name;
    int code;
  } kNames[] = {
      {"CPT", 18},       {"TRUTHTABLE", 20},   {"LIST", 17}, {"TABLE", 8},     {"NOISY_MAX", 146},
      {"NOISY_ADDER", 274}, {"MAU", 520},      {"CAST", 50}, {"DEMORGAN", 82},
  };
  if (name == nullptr) return -2;
  for (const auto& entry : kNames)
    if (std::strcmp(entry.name, name) == 0) return entry.code;
  return -2;
}

int VRK_node::ChangeTypeByName(const char* name) { return ChangeType(TypeCodeFromName(name)); }

namespace {

// What a type change may have to put back when it cannot finish: the arcs it
// removed with the tables they changed, and the node's own definition.
struct ArcSnapshot {
  VRK_intArray parents;
  VRK_intArray children;
  std::vector<std::pair<int, VRK_intArray>> parentChildLists;
  struct Child {
    int handle;
    VRK_intArray parents;
    VRK_nodeDef* definition;
  };
  std::vector<Child> removedChildren;
  VRK_nodeDef* definition = nullptr;

  ~ArcSnapshot() {
    for (Child& c : removedChildren) delete c.definition;
    delete definition;
  }
};

}  // namespace

int VRK_node::ChangeType(int typeCode) {
  if (!VRK_nodeDef::IsValidType(typeCode))
    return network_->GetLogger()->ErrorF(-51,
                                         "Cannot give node '%s' the type %d: it is no node type (the types are %s)",
                                         GetId() != nullptr ? GetId() : "", typeCode, VRK_nodeDef::TypeListText());
  int oldType = definition_->GetType();
  if (typeCode == oldType) return 0;
  // The walks owed go by the node's old type: finished first when decision
  // or utility nodes come or go. Arcs removed or added finish them as their
  // own changes require.
  if (VRK_nodeDef::IsInfluenceDiagramType(oldType) || VRK_nodeDef::IsInfluenceDiagramType(typeCode))
    network_->SettleRelevance();
  // A conversion that fails puts the node back; the journal puts back what
  // the arcs removed on the way did to the evidence and the values.
  VRK_undoScope undo(network_);

  // Arcs the new type does not allow, found before anything changes.
  std::vector<int> dropParents, dropChildren;
  for (int i = parents_.GetSize() - 1; i >= 0; i--) {
    VRK_node* p = network_->GetNode(parents_[i]);
    if (p != nullptr && !VRK_nodeDef::IsArcAllowed(p->GetType(), typeCode))
      dropParents.push_back(parents_[i]);
  }
  // A MAU child keeps a decision parent and a utility parent in different
  // parts of its table: when this node changes between the two roles, its
  // arc into such a child is taken away and added again after the change.
  std::vector<int> relinkChildren;
  bool roleChanges = VRK_nodeDef::IsDecisionType(oldType) != VRK_nodeDef::IsDecisionType(typeCode);
  for (int i = children_.GetSize() - 1; i >= 0; i--) {
    VRK_node* c = network_->GetNode(children_[i]);
    if (c == nullptr) continue;
    if (!VRK_nodeDef::IsArcAllowed(typeCode, c->GetType())) {
      dropChildren.push_back(children_[i]);
    } else if (roleChanges && c->GetType() == VRK_nodeDef::kMau) {
      dropChildren.push_back(children_[i]);
      relinkChildren.insert(relinkChildren.begin(), children_[i]);
    }
  }

  // The table the new type holds (a decision holds none, a utility one
  // value a row), beside the copy of the old definition kept below: refused
  // before anything changes where the system cannot give that much. It
  // spans the parents the conversion keeps: a decision's parents are
  // informational arcs, all of which its conversion to any other type
  // removes (VRK_decision::FillConversionData), so it gets a table over no
  // parents however many it had.
  if (typeCode == VRK_nodeDef::kCpt || typeCode == VRK_nodeDef::kTruthTable || typeCode == VRK_nodeDef::kUtility) {
    VRK_intArray kept;
    if (oldType != VRK_nodeDef::kDecision) {
      for (int i = 0; i < parents_.GetSize(); i++)
        if (std::find(dropParents.begin(), dropParents.end(), parents_[i]) == dropParents.end())
          kept.Add(parents_[i]);
    }
    const int outcomes = definition_->GetNumberOfOutcomes();
    const int perRow = typeCode == VRK_nodeDef::kUtility ? 1 : std::max(outcomes, 2);
    const double entries = VRK_configurations(*network_, kept) * perRow;
    const int64_t bytes = VRK_addBytes(VRK_entryBytes(entries), VRK_heldTableBytes(*network_, handle_));
    // A table past what one table can index is refused by the conversion,
    // naming its size.
    if (bytes >= kCheckedBlockBytes && entries <= kMaxTableEntries) {
      const int status = VRK_refuseTablesBeyondMemory(
          *network_, bytes,
          std::string("while giving node '") + (GetId() != nullptr ? GetId() : "") + "' the type " +
              std::to_string(typeCode));
      if (status != 0) return undo.Finish(status);
    }
  }

  ArcSnapshot snapshot;
  snapshot.parents = parents_;
  snapshot.children = children_;
  for (int i = 0; i < parents_.GetSize(); i++)
    snapshot.parentChildLists.push_back(
        {parents_[i], network_->GetNode(parents_[i])->Children()});
  for (int c : dropChildren) {
    VRK_node* child = network_->GetNode(c);
    snapshot.removedChildren.push_back({c, child->Parents(), nullptr});
    snapshot.removedChildren.back().definition = child->definition_->Clone(network_);
  }
  snapshot.definition = definition_->Clone(network_);

  for (int p : dropParents) network_->RemoveArc(p, handle_, 0);
  for (int c : dropChildren) network_->RemoveArc(handle_, c, 0);

  VRK_nodeDef* converted = nullptr;
  VRK_nodeDef* old = definition_;
  VRK_nodeVal* value = nullptr;
  std::exception_ptr failure;
  try {
    converted = definition_->ConvertTo(typeCode);
    if (converted != nullptr) {
      definition_ = converted;
      VRK_savedEvidence saved(network_, handle_);
      value_->SaveEvidence(saved);
      value = definition_->CreateValue(saved);
    }
  } catch (...) {
    failure = std::current_exception();
  }

  if (value == nullptr) {
    // Put the node back as it was: its arcs, the tables they changed and
    // its definition. The walks the removals above noted go by the graph
    // without those arcs.
    network_->SettleRelevance();
    definition_ = old;
    delete converted;
    parents_ = snapshot.parents;
    children_ = snapshot.children;
    for (auto& entry : snapshot.parentChildLists)
      network_->GetNode(entry.first)->Children() = entry.second;
    for (ArcSnapshot::Child& c : snapshot.removedChildren) {
      VRK_node* child = network_->GetNode(c.handle);
      child->Parents() = c.parents;
      delete child->definition_;
      child->definition_ = c.definition;
      c.definition = nullptr;
    }
    delete definition_;
    definition_ = snapshot.definition;
    snapshot.definition = nullptr;
    network_->InvalidatePartialOrder();
    network_->AllTablesMayChange();
    if (VRK_dbnImpl* dbn = network_->FindDbnImpl()) {
      for (int p : dropParents) dbn->OnArcAdded(p, handle_);
      for (int c : dropChildren) dbn->OnArcAdded(handle_, c);
    }
    network_->UpdateRelevance(handle_);
    for (int c : dropChildren) network_->UpdateRelevance(c);
    if (failure) std::rethrow_exception(failure);
    return undo.Finish(-2);
  }

  // The walks owed go by the evidence the old value has: finished first
  // when the new value does not keep the same kinds of evidence.
  const int kinds = VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated | VRK_nodeVal::kVirtual;
  if ((value->EvidenceFlags() ^ value_->EvidenceFlags()) & kinds) network_->SettleRelevance();
  delete old;
  network_->ValueGoing(value_);
  delete value_;
  value_ = value;
  if (definition_->GetNumberOfOutcomes() < 1) {
    diagFlags_ = kDiagAuxiliary;
    delete[] question_;
    question_ = nullptr;
  }
  network_->NotifyTypeChanged(handle_, oldType);
  for (int c : relinkChildren) network_->AddArc(handle_, c);
  // Other values computed with the old definition are stale now.
  network_->RelevanceOnDefinitionChange(handle_, VRK_network::kOnTableChanged);
  return undo.Finish(0);
}
