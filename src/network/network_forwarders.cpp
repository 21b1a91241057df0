// What the network passes on to the parts it owns: the dynamic-network part
// (created by the first change that gives the network a temporal structure;
// a question or a refused change leaves a network without one as it was)
// and the container
// of user-defined functions; and the operations that give many definitions
// new parameters at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "equations/ext_function_container.h"
#include "equations/ext_function_installer.h"
#include "foundation/matrix.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

// ---- Saved cases ------------------------------------------------------------

VRK_case* VRK_network::AddCase(const char* name) {
  return name != nullptr ? cases_->AddCase(name) : nullptr;
}

VRK_case* VRK_network::GetCase(int index) { return cases_->GetCase(index); }

const VRK_case* VRK_network::GetCase(int index) const { return cases_->GetCase(index); }

VRK_case* VRK_network::FindCaseByName(const char* name) {
  return name != nullptr ? cases_->FindCaseByName(name) : nullptr;
}

const VRK_case* VRK_network::FindCaseByName(const char* name) const {
  return name != nullptr ? cases_->FindCaseByName(name) : nullptr;
}

int VRK_network::FindCase(const char* name) const {
  return name != nullptr ? cases_->FindCase(name) : -1;
}

int VRK_network::DeleteCase(int index) { return cases_->DeleteCase(index); }

void VRK_network::ClearCases() { cases_->ClearCases(); }

int VRK_network::GetNumberOfCases() const { return cases_->GetNumberOfCases(); }

void VRK_network::SetCaseTracking(bool on) { cases_->SetTracking(on); }

bool VRK_network::GetCaseTracking() const { return cases_->GetTracking(); }

// ---- Dynamic-network part ---------------------------------------------------

int VRK_network::UnrollNetwork(VRK_network& target, std::vector<int>& nodeMap) {
  if (dbn_ == nullptr) return -2;
  return dbn_->Unroll(target, nodeMap);
}

int VRK_network::SetNumberOfSlices(int count) {
  // Refused before the dynamic part is asked for, which would make one: a
  // refused call leaves the network as it was.
  if (count <= 0) return -4;
  bool severalBefore = GetNumberOfSlices() > 1;
  int status = MakeDbnImpl()->SetSliceCount(count);
  if (status != 0) return status;
  VRK_updateScope scope(this, true);
  // A plate node's value holds a block per slice, evidence or not.
  InvalidateStaleValues();
  // With one slice a terminal node follows slice 0, which plate evidence is
  // about; with several it does not: what propagation derived across its
  // arcs is derived afresh.
  if (severalBefore != (GetNumberOfSlices() > 1))
    for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h))
      if (slots_[h]->GetTemporalType() == VRK_node::kTerminal) RelevanceOnDefinitionChange(h, kOnTableChanged);
  return 0;
}

int VRK_network::GetMaxTemporalOrder() const {
  return dbn_ != nullptr ? dbn_->GetMaxTemporalOrder() : 0;
}

int VRK_network::OnDynamicPart(const std::function<int(VRK_dbnImpl&)>& call, bool keep) {
  if (dbn_ != nullptr) return call(*dbn_);
  std::unique_ptr<VRK_dbnImpl> fresh(new VRK_dbnImpl(this));
  int status = call(*fresh);
  if (keep && status == 0) dbn_ = fresh.release();
  return status;
}

int VRK_network::GetMaxNodeTemporalOrder(int handle) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetMaxNodeTemporalOrder(handle); }, false);
}

int VRK_network::TemporalArcExists(int parent, int child, int order) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.TemporalArcExists(parent, child, order); }, false);
}

// Without a dynamic part no node is in the plate, so both are refused there
// (with the part's reason).
int VRK_network::AddTemporalArc(int parent, int child, int order) {
  int status = OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.AddTemporalArc(parent, child, order); }, true);
  if (status == 0) RelevanceOnTemporalChange(child);
  return status;
}

int VRK_network::RemoveTemporalArc(int parent, int child, int order) {
  int status = OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.RemoveTemporalArc(parent, child, order); }, true);
  if (status != 0) return status;
  // The two ends may no longer be connected.
  RelevanceOnTemporalChange(parent);
  RelevanceOnTemporalChange(child);
  return 0;
}

int VRK_network::GetTemporalOrders(int handle, VRK_intArray& orders) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetTemporalOrders(handle, orders); }, false);
}

int VRK_network::GetTemporalParents(int handle, int order, VRK_intArray& parents) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetTemporalParents(handle, order, parents); }, false);
}

int VRK_network::GetTemporalParentPosition(int parent, int child, int order) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetTemporalParentPosition(parent, child, order); }, false);
}

int VRK_network::GetTemporalChildren(int handle, std::vector<std::pair<int, int>>& children) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetTemporalChildren(handle, children); }, false);
}

int VRK_network::GetUnrolledParents(int handle, int order,
                                    std::vector<std::pair<int, int>>& parents) {
  return OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.GetUnrolledParents(handle, order, parents); }, false);
}

int VRK_network::GetUnrolledParents(int handle, std::vector<std::pair<int, int>>& parents) {
  return GetUnrolledParents(handle, 2147483647, parents);
}

int VRK_network::IsDynamic() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && node->GetTemporalType() != VRK_node::kContemporal) return 1;
  return 0;
}

int VRK_network::SetTemporalType(int handle, int type) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  int old = node->GetTemporalType();
  if (old == type) return 0;
  // The change may drop the node's temporal arcs: what it was connected to
  // through them is reached from their other ends.
  std::vector<int> ends;
  VisitTemporalNeighbours(handle, [&](int end) { ends.push_back(end); });
  int status = OnDynamicPart([&](VRK_dbnImpl& dbn) { return dbn.SetNodeTemporalType(handle, type); }, true);
  if (status != 0) return status;
  VRK_updateScope scope(this, true);
  // The walks owed are done while the network is as it was: a network no
  // longer dynamic would walk them without the reach of later slices.
  SettleRelevance();
  // A node leaving the plate leaves its evidence of later slices behind
  // too, which made the values connected to it what they are.
  bool laterEvidenceGoes = old == VRK_node::kPlate && dbn_->HasTemporalEvidence(handle);
  node->SetTemporalTypeField(type);
  dynamic_ = type != VRK_node::kContemporal ? 1 : -1;
  // Its value changes layout (a block per slice or one), evidence or not,
  // and the slice its parents' evidence is about may change: what
  // propagation derived is derived afresh, as after a new table. An update
  // outside the plate leaves an observed value as its evidence made it:
  // the value of a node leaving the plate with evidence is made so here.
  VRK_nodeVal* value = node->GetValue();
  VRK_matrix* table = value->GetMatrix();
  if (old == VRK_node::kPlate && value->HasEvidence() && node->GetType() != VRK_nodeDef::kEquation &&
      table != nullptr && value->GetEvidence() >= 0) {
    value->ResetValueTable(*table);
    (*table)[value->GetEvidence()] = 1.0;
    value->MarkValid();
  } else {
    value->MarkInvalid();
  }
  RelevanceOnDefinitionChange(handle, kOnTableChanged);
  for (int end : ends) RelevanceOnTemporalChange(end);
  if (laterEvidenceGoes) RelevanceOnTemporalEvidence(handle);
  cases_->OnTemporalTypeChanged(handle, old);
  return 0;
}

void VRK_network::VisitTemporalNeighbours(int handle, const std::function<void(int)>& visit) const {
  if (dbn_ == nullptr) return;
  VRK_intArray orders, parents;
  dbn_->GetTemporalOrders(handle, orders);
  for (int k = 0; k < orders.GetSize(); k++) {
    parents.Flush();
    dbn_->GetTemporalParents(handle, orders[k], parents);
    for (int i = 0; i < parents.GetSize(); i++) visit(parents[i]);
  }
  std::vector<std::pair<int, int>> children;
  dbn_->GetTemporalChildren(handle, children);
  for (const auto& child : children) visit(child.first);
}

// ---- User-defined functions ---------------------------------------------------

namespace {

// The network as the installer of user-defined functions sees it.
class NetworkFunctionHost : public VRK_extFunctionHost {
 public:
  NetworkFunctionHost(VRK_network& network, VRK_extFunctionContainer*& installed)
      : net_(network), installed_(installed) {}
  int GetFirstNode() const override { return net_.GetFirstNode(); }
  int GetNextNode(int handle) const override { return net_.GetNextNode(handle); }
  std::string GetNodeId(int handle) const override { return net_.GetNode(handle)->GetId(); }
  int CheckExternalFunctions(int handle, const VRK_extFunctionContainer& container,
                             int* failingIndex, std::string* message) override {
    int index = -1;
    std::string text;
    int status = net_.GetNode(handle)->GetDefinition()->CheckExternalFunctions(&container, index, text);
    if (status != 0) {
      if (failingIndex != nullptr) *failingIndex = index;
      if (message != nullptr) *message = text;
    }
    return status;
  }
  void SetExternalFunctions(int handle, const VRK_extFunctionContainer& container) override {
    net_.GetNode(handle)->GetDefinition()->SetExternalFunctions(&container);
  }
  void InstallExtFunctions(VRK_extFunctionContainer* container) override {
    delete installed_;
    installed_ = container;
  }
  void InvalidateValues() override { net_.InvalidateValues(); }

 private:
  VRK_network& net_;
  VRK_extFunctionContainer*& installed_;
};

}  // namespace

void VRK_network::GetExtFunctions(std::vector<std::string>& texts, bool includeRandom) const {
  texts.clear();
  if (extFunctions_ != nullptr) extFunctions_->GetDefinitions(texts, includeRandom);
}

VRK_extFunctionContainer* VRK_network::ParseExtFunctions(const std::vector<std::string>& texts,
                                                         int* failingIndex, int* errorPosition,
                                                         std::string* message) {
  NetworkFunctionHost host(*this, extFunctions_);
  return VRK_extFunctionInstaller::Parse(host, texts, failingIndex, errorPosition, message);
}

int VRK_network::SetExtFunctions(const std::vector<std::string>& texts, int* failingIndex,
                                 int* errorPosition, std::string* message) {
  NoteModelChange();
  NetworkFunctionHost host(*this, extFunctions_);
  return VRK_extFunctionInstaller::Install(host, texts, failingIndex, errorPosition, message);
}

// ---- Parameter initialization ---------------------------------------------------

namespace {

// The nodes an initialization treats: the list, or every node; false when
// the list holds a handle that names no node.
bool SelectNodes(const VRK_network& network, const VRK_intArray* handles, VRK_intArray& out) {
  if (handles == nullptr) return network.GetAllNodes(out) == 0;
  for (int i = 0; i < handles->GetSize(); i++) {
    if (!network.IsValidHandle((*handles)[i])) return false;
    out.Add((*handles)[i]);
  }
  return true;
}

}  // namespace

// New tables for many nodes at once: the propagated findings are derived
// again and every value without evidence is stale, as when relevance
// reasoning comes back after changes it did not see.
void VRK_network::AfterBulkTableChange() {
  if (IsRelevanceOn())
    RepairMissedChanges();
  else
    MissedChange(true);
}

int VRK_network::UniformizeParameters(const VRK_intArray* handles) {
  VRK_intArray nodes;
  if (!SelectNodes(*this, handles, nodes)) return -2;
  VRK_updateScope scope(this, true);
  {
    VRK_relevanceSuspender suspender(this);
    for (int i = 0; i < nodes.GetSize(); i++) {
      VRK_node* node = slots_[nodes[i]];
      // Definitions without parameters answer -51 and stay as they are.
      node->GetDefinition()->MakeUniform();
      if (node->GetTemporalType() == VRK_node::kPlate)
        FindDbnImpl()->MakeUniformTemporalDefinitions(nodes[i]);
    }
  }
  AfterBulkTableChange();
  return 0;
}

int VRK_network::RandomizeParameters(VRK_randGen* generator, const VRK_intArray* handles) {
  VRK_intArray nodes;
  if (!SelectNodes(*this, handles, nodes)) return -2;
  VRK_updateScope scope(this, true);
  VRK_randGen& random = generator != nullptr ? *generator : *GetRandGen();
  {
    VRK_relevanceSuspender suspender(this);
    for (int i = 0; i < nodes.GetSize(); i++) {
      VRK_node* node = slots_[nodes[i]];
      node->GetDefinition()->Randomize(random);
      if (node->GetTemporalType() == VRK_node::kPlate)
        FindDbnImpl()->RandomizeTemporalDefinitions(nodes[i], random);
    }
  }
  AfterBulkTableChange();
  return 0;
}

// ---- Arc relevance ------------------------------------------------------------

int VRK_network::IsArcRelevant(int parent, int child, bool& relevant, double tolerance) {
  if (!IsValidHandle(parent) || !IsValidHandle(child)) return -2;
  VRK_node* c = slots_[child];
  int position = c->Parents().FindPosition(parent);
  if (position < 0) return -3;
  int status = c->GetDefinition()->IsParentRelevant(position, relevant, tolerance);
  if (status != 0) return status;
  if (c->GetTemporalType() != VRK_node::kPlate || relevant) return 0;
  return IsTemporalArcRelevant(parent, child, 0, relevant, tolerance);
}

int VRK_network::IsTemporalArcRelevant(int parent, int child, int order, bool& relevant,
                                       double tolerance) {
  if (!IsValidHandle(parent) || !IsValidHandle(child)) return -2;
  if (slots_[child]->GetTemporalType() != VRK_node::kPlate) return -51;
  if (order < 0) return -4;
  if (order > 0 && !TemporalArcExists(parent, child, order)) return -3;
  VRK_intArray orders;
  GetTemporalOrders(child, orders);
  for (int i = 0; i < orders.GetSize(); i++) {
    int c = orders[i];
    if (c < order) continue;
    std::vector<std::pair<int, int>> unrolled;
    GetUnrolledParents(child, c, unrolled);
    for (size_t j = 0; j < unrolled.size(); j++) {
      if (unrolled[j].first != parent || unrolled[j].second != order) continue;
      VRK_nodeDef* temporal = FindDbnImpl()->GetTemporalDefinition(child, c);
      if (temporal != nullptr &&
          temporal->IsParentRelevant(static_cast<int>(j), relevant, tolerance) == 0 && relevant)
        return 0;
      break;
    }
  }
  relevant = false;
  return 0;
}
