// Life cycle, identifiers, iteration and targets of a network.
#include <cstring>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "foundation/header.h"
#include "foundation/identifiers.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "network/update_scope.h"

// Builds and destroys a network's state, resolves identifiers to handles, walks the nodes and
// keeps the target flags. A handle is an index into slots_, where a null slot holds no node, so
// the walks skip nulls and report the end as -2. Identifier lookups share one index that is built
// on demand, with a scan of the slots as fallback. Construction fills in the body first and names
// the network afterwards, because the header lives in the main submodel.
VRK_network::VRK_network() {
  ConstructBody();
  Header().SetId("Unnamed");
  Header().SetName("Unnamed");
}

// The part of construction that a clean-up repeats: everything but the EPIS
// parameters and the annealed-MAP tuning.
void VRK_network::ConstructBody() {
  slots_.clear();
  slots_.reserve(64);
  liveNodes_ = 0;
  targetCount_ = 0;
  bnAlgorithm_ = VRK_bnAlgorithm::kClustering;
  idAlgorithm_ = 0;
  randSeed_ = 0;
  sampleCount_ = 10000;
  discSampleCount_ = 10000;
  zeroAvoidance_ = true;
  outlierRejection_ = false;
  noisyDecomposition_ = false;
  noisyDecompositionLimit_ = 4;
  // These pointers are overwritten without a delete, so whatever a used network owned must already
  // be gone: Copy and CleanUp call DestroyContent first.
  submodels_ = new VRK_submodelSet(this);
  cases_ = new VRK_caseLibrary(this);
  logger_ = new Logger();
  randGen_ = nullptr;
  dbn_ = nullptr;
  cliqueJoints_ = nullptr;
  extFunctions_ = nullptr;
  listener_ = nullptr;
  allocator_ = nullptr;
  readFlags_ = 0;
  flags_ = kRelevanceOn | kPropagationOn;
  updateRunning_ = false;
  nesting_ = 0;
  relevanceOptions_ = kDefaultRelevanceOptions;
  orderValid_ = false;
  orderHasCycle_ = false;
  idIndex_.Reset();
  firstFree_ = 0;
  evidenceFree_ = true;
  mayHaveCycle_ = false;
  missedChanges_ = false;
}

VRK_network::~VRK_network() { DestroyContent(); }

VRK_header& VRK_network::Header() { return submodels_->GetSubmodel(VRK_submodelSet::kMain)->header; }

const VRK_header& VRK_network::Header() const {
  return submodels_->GetSubmodel(VRK_submodelSet::kMain)->header;
}

void VRK_network::GetLibraryBuild(std::string& out) { out = "TARSK 2.4.0@070aab1774fd "; }

// ---- Identifiers --------------------------------------------------------

// Lookups go through the identifier index; the walks over the slots remain
// for the case where the index cannot be built.
const VRK_nodeIdIndex* VRK_network::ValidIdIndex() const {
  // Building here, on the first lookup, spares networks that never look up an identifier. If the
  // build leaves the index invalid, the null result sends callers to their slot scan.
  if (!idIndex_.IsValid()) idIndex_.Build(slots_);
  return idIndex_.IsValid() ? &idIndex_ : nullptr;
}

void VRK_network::IndexNode(int handle) noexcept { idIndex_.Add(slots_[handle]->GetId(), handle); }

// Must run while the slot still holds the node under its indexed identifier, since both are read
// from there.
void VRK_network::UnindexNode(int handle) noexcept {
  idIndex_.Remove(slots_[handle]->GetId(), handle);
}

void VRK_network::NodeIdChanging(int handle, const char* oldId, const char* newId) noexcept {
  NoteModelChange();
  idIndex_.Rename(handle, oldId, newId);
}

int VRK_network::FindNode(const char* id) const {
  if (id == nullptr) return -2;
  if (const VRK_nodeIdIndex* index = ValidIdIndex()) return index->First(id);
  for (int h = 0; h < GetSlotCount(); h++) {
    const VRK_node* node = slots_[h];
    if (node != nullptr && node->GetId() != nullptr && std::strcmp(node->GetId(), id) == 0)
      return h;
  }
  return -2;
}

// Nodes and submodels share one set of identifiers. ignoreHandle exempts a single node; -1 matches
// no slot and so exempts none.
bool VRK_network::IdExists(const char* id, int ignoreHandle) const {
  if (id == nullptr) return false;
  if (const VRK_nodeIdIndex* index = ValidIdIndex()) {
    if (index->HasOther(id, ignoreHandle)) return true;
  } else {
    for (int h = 0; h < GetSlotCount(); h++) {
      const VRK_node* node = slots_[h];
      if (node == nullptr || h == ignoreHandle || node->GetId() == nullptr) continue;
      if (std::strcmp(node->GetId(), id) == 0) return true;
    }
  }
  return submodels_->IdExists(id);
}

// All checks come before the first notification, so a refused name (-30 malformed, -32 taken, -2
// no such node) leaves no definition half renamed.
int VRK_network::SetNodeId(int handle, const char* oldId, const char* newId) {
  if (newId == nullptr || !VRK_isValidId(newId)) return -30;
  if (oldId != nullptr && std::strcmp(oldId, newId) == 0) return 0;
  // Passing the handle keeps the node from clashing with itself. kNoIdTest skips only this
  // uniqueness test, not the validity test above.
  if (!(readFlags_ & kNoIdTest) && IdExists(newId, handle)) return -32;
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  // Children whose definitions name their parents (equations, MAU) rename it.
  for (int i = 0; i < node->Children().GetSize(); i++) {
    VRK_node* child = GetNode(node->Children()[i]);
    if (child != nullptr) child->GetDefinition()->ParentIdChanged(handle, oldId, newId);
  }
  node->GetDefinition()->NodeIdChanged(oldId, newId);
  if (dbn_ != nullptr) dbn_->OnNodeIdChanged(oldId, newId);
  return 0;
}

void VRK_network::GenerateNodeId(std::string& out, int start) const {
  // A negative start begins at the live node count: with 3 live nodes Node3 is tried first, then
  // Node4 if that is taken.
  int number = start < 0 ? liveNodes_ : start;
  do {
    out = "Node" + std::to_string(number);
    number++;
  } while (IdExists(out.c_str(), -1));
}

// ---- Iteration ----------------------------------------------------------

int VRK_network::GetFirstNode() const {
  if (liveNodes_ == 0) return -2;
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr) return h;
  return -2;
}

// Only the range of the handle is checked, so a walk can go on from a slot that has become empty.
// With slots 0 and 2 filled and 1 null, 0 leads to 2, and 2 leads to -2.
int VRK_network::GetNextNode(int handle) const {
  // Past the last slot there is nothing; handle + 1 must not overflow.
  if (handle < 0 || handle >= GetSlotCount()) return -2;
  for (int h = handle + 1; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr) return h;
  return -2;
}

int VRK_network::GetLastNode() const {
  for (int h = GetSlotCount() - 1; h >= 0; h--)
    if (slots_[h] != nullptr) return h;
  return -2;
}

// Appends to out without emptying it first.
int VRK_network::GetAllNodes(VRK_intArray& out) const {
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr) out.Add(h);
  return 0;
}

int VRK_network::GetAllNodeIds(VRK_stringArray& out) const {
  for (int h = 0; h < GetSlotCount(); h++)
    if (slots_[h] != nullptr) out.Add(slots_[h]->GetId());
  return 0;
}

// ---- Targets ------------------------------------------------------------

int VRK_network::SetTarget(int handle, bool on) {
  VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  // Refusing a flag that is already set that way keeps targetCount_ exact, as each accepted call
  // flips one node. It also means that a node listed twice in a confidence interval request fails
  // with -4.
  if (node->IsTarget() == on) return -4;
  VRK_updateScope scope(this, true);
  node->SetTargetFlag(on);
  targetCount_ += on ? 1 : -1;
  return 0;
}

// The answer has three values, and -2 for a missing node counts as true in a plain condition.
int VRK_network::IsTarget(int handle) const {
  const VRK_node* node = GetNode(handle);
  if (node == nullptr) return -2;
  return node->IsTarget() ? 1 : 0;
}

int VRK_network::ClearAllTargets() {
  VRK_updateScope scope(this, true);
  for (VRK_node* node : slots_)
    if (node != nullptr) node->SetTargetFlag(false);
  // The flags are cleared directly, not through SetTarget, so the count is reset in one go.
  targetCount_ = 0;
  return 0;
}

// ---- Shared helpers -------------------------------------------------------

void VRK_network::ClearMarks(int bits) {
  for (VRK_node* node : slots_)
    if (node != nullptr) node->RemoveMarks(bits);
}

bool VRK_network::IsDecisionNode(int handle) const {
  const VRK_node* node = GetNode(handle);
  return node != nullptr && VRK_nodeDef::IsDecisionType(node->GetType());
}

// The table has one dimension per parent, in parent order, and the node's own n outcomes last.
// Parents with 2 and 3 states and n = 4 give 24 cells of 0.25. The caller must pass n of at least
// 1.
int VRK_network::InitUniformTable(int handle, int n, VRK_matrix& matrix) const {
  VRK_intArray sizes;
  int status = 0;
  const VRK_node* node = GetNode(handle);
  if (node != nullptr) {
    for (int i = 0; i < node->Parents().GetSize(); i++) {
      const VRK_node* parent = GetNode(node->Parents()[i]);
      int states = parent != nullptr ? parent->GetDefinition()->GetNumberOfDiscreteStates() : -2;
      if (states < 1) {
        status = -2;
        // One parent without discrete states drops all parent dimensions: the matrix still becomes
        // a single uniform row of n, and -2 tells the caller so.
        sizes.Flush();
        break;
      }
      sizes.Add(states);
    }
  }
  sizes.Add(n);
  matrix.Setup(sizes.Items(), sizes.GetSize());
  matrix.FillWith(1.0 / n);
  return status;
}
