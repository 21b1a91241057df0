/*
 * Keeps a network's submodels as a tree in a table of slots, with the main submodel in slot 0 and
 * handles converted to and from slot numbers. Each live slot records its parent and children_
 * holds the links downwards, so an edit has to change both. The identifier index and the lists of
 * nodes per slot only save time: when memory runs out they are dropped, and look-ups rebuild the
 * index while node moves scan the network instead. The arc queries at the end share FindArcEnds,
 * which turns a node or submodel into link lists that each query filters its own way.
 */
#include "network/submodel_set.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/identifiers.h"
#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"

namespace {

int SlotOf(int handle) { return VRK_submodelSet::SlotOfHandle(handle); }
int HandleOf(int slot) { return VRK_submodelSet::HandleOfSlot(slot); }

// Appends value unless this call appended it already; counts the appends.
void AppendOnce(std::vector<int>& seen, int value, VRK_intArray& out) {
  // Only seen is searched, so entries that out held before the call neither block an append nor
  // count; callers return seen.size() as their result.
  if (std::find(seen.begin(), seen.end(), value) != seen.end()) return;
  seen.push_back(value);
  out.Add(value);
}

}  // namespace

VRK_submodelSet::VRK_submodelSet(VRK_network* network) : network_(network) {
  // children_ runs parallel to slots_, one set of child slots per slot, so it needs its entry for
  // slot 0 as well.
  children_.resize(1);
  VRK_submodel* main = new VRK_submodel("Sub0");
  slots_.push_back({main, kMainParent});
  main->header.Attach(this, 0);
  IndexAdd(0, main->header.GetId());
  liveCount_ = 1;
  // Slot 1 does not exist yet: the first creation finds it equal to the table size and grows the
  // table.
  firstFree_ = 1;
  VRK_screenInfo& display = main->display;
  display.width = kDefaultNodeWidth;
  display.height = kDefaultNodeHeight;
  display.color = 0xF7F6E5;
  display.selColor = 0xBBBBBB;
  display.font = 1;
  display.fontColor = 0;
  display.borderThickness = 3;
  display.borderColor = 0xBB0000;
  main->backgroundColor = 0xFFFFFF;
  submodelDefaults_ = display;
  // Nodes look like submodels but for a thinner border.
  nodeDefaults_ = display;
  nodeDefaults_.borderThickness = 1;
}

VRK_submodelSet::VRK_submodelSet(const VRK_submodelSet& other, VRK_network* network)
    : network_(network),
      children_(other.children_),
      members_(other.members_),
      membersCompacted_(other.membersCompacted_),
      membersKnown_(other.membersKnown_),
      liveCount_(other.liveCount_),
      firstFree_(other.firstFree_),
      growStep_(other.growStep_) {
  // Every submodel keeps its slot number, so handles taken from the other set mean the same
  // submodels here. The null pointers let the clean-up below delete every slot, filled or not.
  slots_.assign(other.slots_.size(), Slot{nullptr, kFreeSlot});
  try {
    for (size_t i = 0; i < other.slots_.size(); i++) {
      const Slot& from = other.slots_[i];
      if (from.submodel == nullptr) continue;
      slots_[i].submodel = new VRK_submodel(*from.submodel);
      slots_[i].parent = from.parent;
      // The copied header is attached to no set; without this, later identifier changes would not
      // reach this set's index.
      slots_[i].submodel->header.Attach(this, static_cast<int>(i));
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the submodels copied so far must be
    // freed here.
    for (Slot& slot : slots_) delete slot.submodel;
    throw;
  }
  // Built on the first look-up: a network copied only to run an algorithm
  // never asks for a submodel by identifier.
  idsValid_ = false;
  nodeDefaults_ = other.nodeDefaults_;
  submodelDefaults_ = other.submodelDefaults_;
}

VRK_submodelSet::~VRK_submodelSet() {
  for (Slot& slot : slots_) delete slot.submodel;
}

// ---- Lookups ----------------------------------------------------------------

int VRK_submodelSet::LiveSlot(int handle) const {
  if (handle < 0) return -1;
  // Turns a handle into a slot that may be indexed without further checks, or -1 when it is
  // negative, past the table or names a free slot. The editing methods rely on it, and since the
  // main submodel is slot 0, their test for slot <= 0 refuses both a bad handle and the main
  // submodel.
  int slot = SlotOf(handle);
  if (slot >= static_cast<int>(slots_.size()) || slots_[slot].submodel == nullptr) return -1;
  return slot;
}

VRK_submodel* VRK_submodelSet::GetSubmodel(int handle) const {
  int slot = LiveSlot(handle);
  return slot >= 0 ? slots_[slot].submodel : nullptr;
}

bool VRK_submodelSet::IsValidHandle(int handle) const { return LiveSlot(handle) >= 0; }

// Two negative results differ in meaning: -2 for a handle that is not live, kMainParent for the
// main submodel, which has no parent.
int VRK_submodelSet::GetParent(int handle) const {
  int slot = LiveSlot(handle);
  if (slot < 0) return -2;
  int parent = slots_[slot].parent;
  return parent == kMainParent ? kMainParent : HandleOf(parent);
}

int VRK_submodelSet::GetFirstSubmodel() const {
  for (size_t i = 0; i < slots_.size(); i++)
    if (slots_[i].submodel != nullptr) return HandleOf(static_cast<int>(i));
  return -2;
}

// Goes on from a live handle only. A loop that deletes submodels must fetch the next handle before
// deleting the current one, or it gets -2 and ends early.
int VRK_submodelSet::GetNextSubmodel(int handle) const {
  int slot = LiveSlot(handle);
  if (slot < 0) return -2;
  for (size_t i = slot + 1; i < slots_.size(); i++)
    if (slots_[i].submodel != nullptr) return HandleOf(static_cast<int>(i));
  return -2;
}

int VRK_submodelSet::FindSubmodel(const char* id) const {
  const std::vector<int>* slots = SlotsWithId(id);
  // Slots under one identifier are kept in ascending order, so when several submodels share it the
  // one in the lowest slot is found.
  return slots != nullptr ? HandleOf(slots->front()) : -2;
}

bool VRK_submodelSet::IdExists(const char* id) const { return SlotsWithId(id) != nullptr; }

bool VRK_submodelSet::IdExistsElsewhere(const char* id, int handle) const {
  const std::vector<int>* slots = SlotsWithId(id);
  if (slots == nullptr) return false;
  const int own = LiveSlot(handle);
  // With two or more holders, at least one is not the given submodel; with one holder, it must be
  // compared. A handle that is not live gives own = -1, which matches no slot, so any holder
  // counts as elsewhere.
  return slots->size() > 1 || slots->front() != own;
}

// ---- The identifier index -----------------------------------------------------

const std::vector<int>* VRK_submodelSet::SlotsWithId(const char* id) const {
  // The result points into the index and holds only until the next identifier change, creation or
  // deletion. A null identifier is never found.
  if (id == nullptr) return nullptr;
  EnsureIndex();
  auto found = ids_.find(id);
  return found != ids_.end() && !found->second.empty() ? &found->second : nullptr;
}

void VRK_submodelSet::EnsureIndex() const {
  if (idsValid_) return;
  ids_.clear();
  // Going through the slots in order gives each identifier an ascending list, the order IndexAdd
  // keeps up with its binary search.
  for (size_t i = 0; i < slots_.size(); i++) {
    const VRK_submodel* s = slots_[i].submodel;
    if (s != nullptr && s->header.GetId() != nullptr) ids_[s->header.GetId()].push_back(static_cast<int>(i));
  }
  idsValid_ = true;
}

// An index that is not valid is left alone, as the next look-up rebuilds it whole. A failed
// insertion might leave it incomplete, so it is dropped instead of answering wrongly, and the
// caller's edit still stands.
void VRK_submodelSet::IndexAdd(int slot, const char* id) noexcept {
  if (!idsValid_ || id == nullptr) return;
  try {
    std::vector<int>& slots = ids_[id];
    slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
  } catch (...) {
    idsValid_ = false;
    ids_.clear();
  }
}

void VRK_submodelSet::IndexRemove(int slot, const char* id) noexcept {
  if (!idsValid_ || id == nullptr) return;
  try {
    auto found = ids_.find(id);
    if (found == ids_.end()) return;
    std::vector<int>& slots = found->second;
    slots.erase(std::remove(slots.begin(), slots.end(), slot), slots.end());
    if (slots.empty()) ids_.erase(found);
  } catch (...) {
    idsValid_ = false;
    ids_.clear();
  }
}

void VRK_submodelSet::IdChanged(int slot, const char* oldId, const char* newId) noexcept {
  IndexRemove(slot, oldId);
  IndexAdd(slot, newId);
}

// Takes slots, not handles, and starts at the parent of s, so a slot is not its own proper
// ancestor. The climb ends at the main submodel, whose parent is no slot.
bool VRK_submodelSet::IsProperAncestor(int a, int s) const {
  // The walk is bounded by the table size, so even a damaged tree ends.
  int steps = static_cast<int>(slots_.size());
  int at = slots_[s].parent;
  while (at >= 0 && steps-- > 0) {
    if (at == a) return true;
    at = slots_[at].parent;
  }
  return false;
}

// ---- Editing the tree -------------------------------------------------------

int VRK_submodelSet::SetSubmodelId(int handle, const char* id) {
  VRK_submodel* submodel = GetSubmodel(handle);
  if (submodel == nullptr || id == nullptr || IdExistsElsewhere(id, handle)) return -2;
  // The index is not touched here: the attached header reports the change through IdChanged once
  // it has accepted the text.
  return submodel->header.SetId(id);
}

int VRK_submodelSet::CreateSubmodel(int parent, const char* id) {
  int parentSlot = LiveSlot(parent);
  if (parentSlot < 0) return -2;
  // An identifier breaks the rule that every other one keeps, or no
  // document could give it back.
  if (id != nullptr && (!VRK_isValidId(id) || IdExists(id))) return -2;
  // The lowest free slot: none lies below firstFree_, and the slots from
  // there on are mostly live only when submodels were deleted and made
  // again.
  int slot = firstFree_;
  while (slot < static_cast<int>(slots_.size()) && slots_[slot].submodel != nullptr) slot++;
  // Numbering starts at the slot and goes up until a name is free: for slot 3 with "Sub3" taken,
  // "Sub4" is tried next. The string lives to the end of the method because id points into it.
  std::string generated;
  if (id == nullptr) {
    int number = slot;
    do {
      generated = "Sub" + std::to_string(number++);
    } while (IdExists(generated.c_str()));
    id = generated.c_str();
  }
  // Owned here until the slot takes it, so a failure while growing the tables or linking the child
  // frees it.
  std::unique_ptr<VRK_submodel> submodel(new VRK_submodel(id));
  submodel->display = submodelDefaults_;
  const size_t size = slots_.size();
  if (slot == static_cast<int>(size)) {
    try {
      // Grows by a step, leaving spare free slots for later creations. If the second table cannot
      // grow, both go back to the old size, as they must stay equally long.
      slots_.resize(size + growStep_, Slot{nullptr, kFreeSlot});
      children_.resize(size + growStep_);
    } catch (...) {
      slots_.resize(size);
      children_.resize(size);
      throw;
    }
  }
  // Linked before the slot is filled: if the insertion throws, the slot is still free and the tree
  // unchanged.
  children_[parentSlot].insert(slot);
  slots_[slot] = Slot{submodel.release(), parentSlot};
  slots_[slot].submodel->header.Attach(this, slot);
  // The header got its identifier before it was attached, so no report reached the set and the
  // index entry is made by hand.
  IndexAdd(slot, id);
  liveCount_++;
  // The slot just taken was the lowest free one, so nothing up to it is free now.
  firstFree_ = slot + 1;
  return HandleOf(slot);
}

int VRK_submodelSet::DeleteSubmodel(int handle) {
  int slot = LiveSlot(handle);
  if (slot <= 0) return -2;
  int parent = slots_[slot].parent;
  // The child submodels move up to the parent, keeping their subtrees.
  std::set<int>& above = children_[parent];
  std::set<int>& moved = children_[slot];
  try {
    for (int child : moved) above.insert(child);
  } catch (...) {
    // None of them stood under the parent before.
    for (int child : moved) above.erase(child);
    throw;
  }
  // Parents change only after all insertions have succeeded, so a failure above leaves both
  // directions of the tree as they were.
  for (int child : moved) slots_[child].parent = parent;
  moved.clear();
  above.erase(slot);
  // The nodes must leave before the slot is freed, or they would name a free slot, and later
  // whichever submodel is made there next.
  if (network_ != nullptr) MoveNodes(slot, parent);
  // Must come before the delete, since the identifier is read from the header.
  IndexRemove(slot, slots_[slot].submodel->header.GetId());
  delete slots_[slot].submodel;
  slots_[slot] = Slot{nullptr, kFreeSlot};
  liveCount_--;
  if (slot < firstFree_) firstFree_ = slot;
  return 0;
}

void VRK_submodelSet::MoveNodes(int slot, int to) {
  // Without the lists every node of the network is checked, which is slower but has the same
  // outcome.
  if (!membersKnown_) {
    for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
      VRK_node* node = network_->GetNode(h);
      if (SlotOf(node->GetSubmodel()) == slot) node->SetSubmodel(HandleOf(to));
    }
    return;
  }
  std::vector<int> listed;
  if (static_cast<size_t>(slot) < members_.size()) {
    // Taking the list out also leaves the slot with an empty one, so a submodel made there later
    // does not start with these handles.
    listed.swap(members_[static_cast<size_t>(slot)]);
    membersCompacted_[static_cast<size_t>(slot)] = 0;
  }
  // A node listed twice has moved at its first entry; a handle whose node
  // went, or left the slot, is passed over.
  for (int h : listed) {
    VRK_node* node = network_->GetNode(h);
    if (node != nullptr && SlotOf(node->GetSubmodel()) == slot) node->SetSubmodel(HandleOf(to));
  }
}

void VRK_submodelSet::NodeMoved(int node, int handle) noexcept {
  const int slot = SlotOf(handle);
  // Slot 0 gets no list: the lists serve only to empty a submodel being deleted, and the main one
  // cannot be.
  if (slot <= 0 || !membersKnown_) return;
  try {
    const size_t s = static_cast<size_t>(slot);
    if (s >= members_.size()) {
      members_.resize(slots_.size() > s ? slots_.size() : s + 1);
      membersCompacted_.resize(members_.size(), 0);
    }
    // The entry in the slot the node left is not removed; readers of a list check where each node
    // is now. A new list is compacted at its 17th entry, and one left with 10 nodes at its 37th.
    members_[s].push_back(node);
    // A node moved back and forth is listed again each time: the list is
    // compacted once it has doubled, which keeps it within twice the nodes
    // in the slot and costs a constant share per move.
    if (members_[s].size() > 2 * membersCompacted_[s] + 16) CompactMembers(slot);
  } catch (...) {
    // A list with a missing entry would leave nodes behind on deletion, so all lists are given up
    // and MoveNodes scans from now on.
    membersKnown_ = false;
    members_.clear();
    membersCompacted_.clear();
  }
}

void VRK_submodelSet::CompactMembers(int slot) {
  std::vector<int>& list = members_[static_cast<size_t>(slot)];
  // Sorting brings repeated handles together for unique; then nodes that are gone or now stand
  // elsewhere are dropped.
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](int h) {
                              const VRK_node* node = network_ != nullptr ? network_->GetNode(h) : nullptr;
                              return node == nullptr || SlotOf(node->GetSubmodel()) != slot;
                            }),
             list.end());
  membersCompacted_[static_cast<size_t>(slot)] = list.size();
}

int VRK_submodelSet::SetSubmodel(int handle, int newParent) {
  int slot = LiveSlot(handle);
  int parent = LiveSlot(newParent);
  if (slot <= 0 || parent < 0 || slot == parent) return -2;
  // Only a submodel that holds others can be an ancestor of the new parent
  // (a file moves each submodel under its parent before any submodel is
  // made inside it).
  if (!children_[slot].empty() && IsProperAncestor(slot, parent)) return -2;
  const int old = slots_[slot].parent;
  // This must come before the two set changes: with old and new parent equal, the insertion would
  // do nothing and the erase would then lose the child.
  if (old == parent) return 0;
  // The insertion, which can run out of memory, comes first, so a failure leaves the submodel
  // under its old parent.
  children_[parent].insert(slot);
  children_[old].erase(slot);
  slots_[slot].parent = parent;
  return 0;
}

// ---- Structure queries ------------------------------------------------------

int VRK_submodelSet::GetChildSubmodels(int handle, VRK_intArray& out) const {
  int slot = LiveSlot(handle);
  if (slot < 0) return -2;
  // Children come in slot order and are added after whatever out already holds; nothing is
  // flushed.
  for (int child : children_[slot]) out.Add(HandleOf(child));
  return static_cast<int>(children_[slot].size());
}

int VRK_submodelSet::NodeSlot(int node) const {
  const VRK_node* n = network_ != nullptr ? network_->GetNode(node) : nullptr;
  if (n == nullptr) return -1;
  int slot = SlotOf(n->GetSubmodel());
  // The range check protects callers that index children_ with the result; -1 stands for a missing
  // node or a slot outside the table.
  return slot >= 0 && slot < static_cast<int>(slots_.size()) ? slot : -1;
}

int VRK_submodelSet::GetNodesOfSubmodel(int handle, VRK_intArray& out) const {
  int slot = LiveSlot(handle);
  if (slot < 0) return -2;
  int count = 0;
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    if (NodeSlot(h) == slot) {
      out.Add(h);
      count++;
    }
  }
  return count;
}

void VRK_submodelSet::InnerNodes(int root, std::vector<int>& out) const {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    int s = NodeSlot(h);
    if (s >= 0 && IsInside(s, root)) out.push_back(h);
  }
}

int VRK_submodelSet::GetAllNodesOfSubmodel(int handle, VRK_intArray& out) const {
  int slot = LiveSlot(handle);
  if (slot < 0) return -2;
  std::vector<int> inner;
  InnerNodes(slot, inner);
  for (int h : inner) out.Add(h);
  return static_cast<int>(inner.size());
}

int VRK_submodelSet::GetSubmodelsOfNodes(const VRK_intArray& nodes, VRK_intArray& out) const {
  std::vector<int> seen;
  for (int i = 0; i < nodes.GetSize(); i++) {
    const VRK_node* node = network_->GetNode(nodes[i]);
    // Each submodel is listed once, in the order its first node appears: nodes in A, B, A give A,
    // B and a result of 2. Handles without a node are skipped.
    if (node != nullptr) AppendOnce(seen, node->GetSubmodel(), out);
  }
  return static_cast<int>(seen.size());
}

int VRK_submodelSet::ListAllSubmodels(VRK_intArray& out) const {
  out.Flush();
  // Goes down level by level from the main submodel, so each submodel comes after its parent.
  // Unlike the other lists, out is emptied first and the result is 0, not a count.
  std::vector<int> frontier(1, 0);
  while (!frontier.empty()) {
    std::vector<int> next;
    for (int s : frontier) {
      out.Add(HandleOf(s));
      next.insert(next.end(), children_[s].begin(), children_[s].end());
    }
    frontier.swap(next);
  }
  return 0;
}

// ---- Arcs to draw on a canvas -----------------------------------------------

const VRK_intArray* VRK_submodelSet::Links(int node, bool parents) const {
  const VRK_node* n = network_ != nullptr ? network_->GetNode(node) : nullptr;
  if (n == nullptr) return nullptr;
  return parents ? &n->Parents() : &n->Children();
}

int VRK_submodelSet::FindArcEnds(int item, bool parents, ArcEnds& ends) const {
  std::vector<int> nodes;
  // The kMain bit tells a submodel handle from a node handle, so one argument can be either.
  ends.submodel = (item & kMain) != 0;
  if (!ends.submodel) {
    if (Links(item, parents) == nullptr) return -2;
    // For a node the arcs are drawn in its own submodel, so both ends are the same slot; for a
    // submodel they are drawn one level up, in its parent.
    ends.slot = ends.from = NodeSlot(item);
    nodes.push_back(item);
  } else {
    ends.slot = LiveSlot(item);
    if (ends.slot < 0) return -2;
    // The main submodel is drawn inside no other, so it has no arcs; the callers pass this 0 on as
    // an empty result, and -2 as a bad item.
    if (ends.slot == 0) return 0;
    ends.from = slots_[ends.slot].parent;
    InnerNodes(ends.slot, nodes);
  }
  // These point at the nodes' own lists, not copies, so the network must not change while ends is
  // in use.
  for (int h : nodes) ends.links.push_back(Links(h, parents));
  return 1;
}

int VRK_submodelSet::Local(int item, bool parents, VRK_intArray& out) const {
  ArcEnds ends;
  int found = FindArcEnds(item, parents, ends);
  if (found <= 0) return found;
  std::vector<int> seen;
  for (const VRK_intArray* list : ends.links) {
    const VRK_intArray& links = *list;
    std::vector<int> local;
    for (int i = 0; i < links.GetSize(); i++)
      if (NodeSlot(links[i]) == ends.from) local.push_back(links[i]);
    // A node keeps the order of its list; a submodel lists each inner node's
    // links by handle.
    if (ends.submodel) std::sort(local.begin(), local.end());
    // Several inner nodes may share a linked node; it is listed once, at its first appearance.
    for (int l : local) AppendOnce(seen, l, out);
  }
  return static_cast<int>(seen.size());
}

int VRK_submodelSet::WithLinks(int item, bool parents, VRK_intArray& out) const {
  ArcEnds ends;
  int found = FindArcEnds(item, parents, ends);
  if (found <= 0) return found;
  // Submodel slots of every linked node.
  std::vector<int> linkedSlots;
  for (const VRK_intArray* list : ends.links) {
    const VRK_intArray& links = *list;
    for (int i = 0; i < links.GetSize(); i++) linkedSlots.push_back(NodeSlot(links[i]));
  }
  // The submodels directly below the one the arcs are drawn in, but for the
  // item itself, that hold a linked node.
  std::vector<int> seen;
  // A node whose slot is out of range gives -1 here, which must not index children_.
  if (ends.from < 0) return 0;
  for (int candidate : children_[ends.from]) {
    // Only matters for a submodel item, which is among its parent's children; links between its
    // own inner nodes would otherwise list it as linked to itself.
    if (candidate == ends.slot) continue;
    for (int s : linkedSlots) {
      if (s >= 0 && IsInside(s, candidate)) {
        AppendOnce(seen, HandleOf(candidate), out);
        // One linked node is enough to list the candidate.
        break;
      }
    }
  }
  return static_cast<int>(seen.size());
}

int VRK_submodelSet::Outside(int item, bool parents, VRK_intArray& out) const {
  ArcEnds ends;
  int found = FindArcEnds(item, parents, ends);
  if (found <= 0) return found;
  std::vector<int> seen;
  for (const VRK_intArray* list : ends.links) {
    const VRK_intArray& links = *list;
    for (int i = 0; i < links.GetSize(); i++) {
      // For a submodel in slot 5 under slot 3, a linked node in slot 3 is left out and one in slot
      // 7 is listed, wherever slot 7 stands in the tree.
      int s = NodeSlot(links[i]);
      // A node leaves out its submodel's whole subtree; a submodel compares
      // with its parent only.
      bool outside = ends.submodel ? s != ends.from : s >= 0 && !IsInside(s, ends.from);
      if (outside) AppendOnce(seen, links[i], out);
    }
  }
  return static_cast<int>(seen.size());
}
