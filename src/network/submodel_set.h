// VRK_submodelSet: the tree of submodels that groups a network's nodes for
// display, as a table of slots addressed by handles with bit 0x8000 set. Slot
// 0 holds the main submodel, whose header is the network's own identifier,
// name and comment. The set also keeps the display defaults of new nodes and
// new submodels, and answers the structural questions of drawing and of the
// file formats: which submodels lie inside which, which nodes lie in a
// submodel, and which arcs cross submodel borders.
//
// Every operation that takes a handle clears bit 0x8000 and uses the rest as
// the slot index, so a bare slot index is accepted too. A deleted submodel's
// slot is reused, lowest first, by the next submodel created. Failures are -2
// and change nothing; the set logs nothing.
//
// Files hold tens of thousands of submodels: the set keeps an index of the
// identifiers, each submodel's children and the nodes that may lie in each
// submodel, so that looking a submodel up, making one, deleting one and
// walking the tree cost time in proportion to what they answer, not to the
// number of submodels or nodes.
#ifndef TARSK_NETWORK_SUBMODEL_SET_H
#define TARSK_NETWORK_SUBMODEL_SET_H

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/screen_info.h"
#include "foundation/text_box.h"
#include "network/submodel_header.h"

class VRK_network;
class VRK_intArray;

class VRK_submodel {
 public:
  explicit VRK_submodel(const char* id) : header(id) {}
  VRK_submodelHeader header;
  VRK_screenInfo display;
  // Window of the submodel's own canvas: centre x, centre y, width, height.
  int window[4] = {0, 0, 0, 0};
  // Background of the submodel's canvas (0x00BBGGRR); white for every new
  // submodel, like the main one.
  int backgroundColor = 0xFFFFFF;
  // Free texts on the submodel's canvas, in the order they were added.
  std::vector<VRK_textBox> textBoxes;
};

class VRK_submodelSet {
 public:
  static constexpr int kMain = 0x8000;
  // Parent marks of the main submodel's slot and of a free slot.
  static constexpr int kMainParent = -8888;
  static constexpr int kFreeSlot = -8889;
  // The size of the boxes of a new network's nodes and submodels.
  static constexpr int kDefaultNodeWidth = 76;
  static constexpr int kDefaultNodeHeight = 36;

  // A handle is the slot index with bit 0x8000 set. Slots from 0x8000 on
  // have the index's higher bits moved one place up, so that every handle
  // carries the bit and names one slot however many submodels there are (a
  // plain OR would give slot 0x8001 the handle of slot 1). A bare index below
  // 0x8000 names its slot too.
  static int HandleOfSlot(int slot) { return (slot & 0x7FFF) | kMain | ((slot >> 15) << 16); }
  static int SlotOfHandle(int handle) { return (handle & 0x7FFF) | ((handle >> 16) << 15); }

  explicit VRK_submodelSet(VRK_network* network);
  // Deep copy for another network: every handle keeps its meaning, free slots
  // included.
  VRK_submodelSet(const VRK_submodelSet& other, VRK_network* network);
  ~VRK_submodelSet();
  VRK_submodelSet(const VRK_submodelSet&) = delete;
  VRK_submodelSet& operator=(const VRK_submodelSet&) = delete;

  // ---- Lookups --------------------------------------------------------------
  // Null when the slot is outside the table or free.
  VRK_submodel* GetSubmodel(int handle) const;
  bool IsValidHandle(int handle) const;
  // Handle of the parent; -8888 for the main submodel; -2 for a bad handle.
  int GetParent(int handle) const;
  // Live submodels in slot order: the main one first; -2 at the end and after
  // a handle that is not valid.
  int GetFirstSubmodel() const;
  int GetNextSubmodel(int handle) const;
  // First live submodel whose id equals the text byte for byte; -2 when none
  // or for null.
  int FindSubmodel(const char* id) const;
  bool IdExists(const char* id) const;
  // Whether a live submodel other than the one of the handle has the id.
  bool IdExistsElsewhere(const char* id, int handle) const;
  int GetSubmodelCount() const { return liveCount_; }
  // Slots in the table, live and free; the table grows by 8 and never shrinks.
  int GetSlotCount() const { return static_cast<int>(slots_.size()); }

  // ---- Editing the tree -----------------------------------------------------
  // Handle of a new submodel under the parent, in the lowest free slot; a null
  // id becomes "Sub" and the first free number from the slot index on. -2 for
  // a bad parent, an id that is no identifier or an id another submodel has.
  int CreateSubmodel(int parent, const char* id);
  // Gives the submodel a new identifier. -2 for a bad handle or an id
  // another submodel has (as for CreateSubmodel: no document could give such
  // a network back), -30 for an id that is no identifier.
  int SetSubmodelId(int handle, const char* id);
  // The submodel's child submodels and nodes move up to its parent. -2 for a
  // bad handle or the main submodel.
  int DeleteSubmodel(int handle);
  // Moves the submodel, with its subtree, under a new parent. -2 for bad
  // handles, the main submodel, or a new parent inside the moved submodel.
  int SetSubmodel(int handle, int newParent);

  // ---- Structure queries (append to the list; number appended, or -2) ------
  int GetChildSubmodels(int handle, VRK_intArray& out) const;
  int GetNodesOfSubmodel(int handle, VRK_intArray& out) const;
  int GetAllNodesOfSubmodel(int handle, VRK_intArray& out) const;
  // The distinct submodels of the nodes, in order of first appearance; node
  // handles that name no node are skipped.
  int GetSubmodelsOfNodes(const VRK_intArray& nodes, VRK_intArray& out) const;
  // Replaces the list by every submodel handle, breadth first from the main
  // one, so parents come before their children; 0.
  int ListAllSubmodels(VRK_intArray& out) const;

  // ---- Arcs to draw on a canvas ---------------------------------------------
  // The item is a submodel handle when bit 0x8000 is set, otherwise a node
  // handle. Each result is appended once; the number appended, or -2.
  int GetLocalParents(int item, VRK_intArray& out) const { return Local(item, true, out); }
  int GetLocalChildren(int item, VRK_intArray& out) const { return Local(item, false, out); }
  int GetSubmodelsWithParents(int item, VRK_intArray& out) const {
    return WithLinks(item, true, out);
  }
  int GetSubmodelsWithChildren(int item, VRK_intArray& out) const {
    return WithLinks(item, false, out);
  }
  int GetOutsideParents(int item, VRK_intArray& out) const { return Outside(item, true, out); }
  int GetOutsideChildren(int item, VRK_intArray& out) const { return Outside(item, false, out); }

  // A node was put into the submodel of the handle (VRK_node::SetSubmodel):
  // it is listed among the nodes that may lie there.
  void NodeMoved(int node, int handle) noexcept;

  // ---- Display defaults -----------------------------------------------------
  VRK_screenInfo& NodeDefaults() { return nodeDefaults_; }
  const VRK_screenInfo& NodeDefaults() const { return nodeDefaults_; }
  VRK_screenInfo& SubmodelDefaults() { return submodelDefaults_; }
  const VRK_screenInfo& SubmodelDefaults() const { return submodelDefaults_; }

 private:
  friend class VRK_submodelHeader;

  struct Slot {
    VRK_submodel* submodel;
    int parent;  // slot index of the parent; kMainParent or kFreeSlot
  };

  // The header of the submodel in the slot changed its identifier (either
  // may be null).
  void IdChanged(int slot, const char* oldId, const char* newId) noexcept;
  // The index's updates; one that memory refuses drops the index, which is
  // built again on the next look-up.
  void IndexAdd(int slot, const char* id) noexcept;
  void IndexRemove(int slot, const char* id) noexcept;
  void EnsureIndex() const;
  // The live slots whose id is the text, ascending; null when none.
  const std::vector<int>* SlotsWithId(const char* id) const;

  // Slot index of a live slot, -1 otherwise.
  int LiveSlot(int handle) const;
  // The submodel slot of a node handle, -1 for a handle that names no node.
  int NodeSlot(int node) const;
  // True when slot a lies on the way up from slot s to the main submodel
  // (a slot is not its own proper ancestor).
  bool IsProperAncestor(int a, int s) const;
  bool IsInside(int s, int root) const { return s == root || IsProperAncestor(root, s); }
  // The node handles lying in root or below it, in ascending order.
  void InnerNodes(int root, std::vector<int>& out) const;
  // Parents (parents true) or children of a node.
  const VRK_intArray* Links(int node, bool parents) const;
  // Moves every node of the slot to the new one, from the slot's list of
  // nodes, or by a look at every node when the lists are not known.
  void MoveNodes(int slot, int to);
  // The slot's list without the nodes that left it and without repeats.
  void CompactMembers(int slot);

  // Where an item's arcs start: at a node itself, seen from its own
  // submodel, or at the nodes inside a submodel, seen from its parent.
  struct ArcEnds {
    std::vector<const VRK_intArray*> links;  // each start node's parents or children
    int slot = -1;  // the item's slot (a node's: its submodel's)
    int from = -1;  // the slot whose canvas the arcs are drawn on
    bool submodel = false;
  };
  // 1; 0 for the main submodel, which has no arcs to draw; -2 for an item
  // that names nothing.
  int FindArcEnds(int item, bool parents, ArcEnds& ends) const;
  int Local(int item, bool parents, VRK_intArray& out) const;
  int WithLinks(int item, bool parents, VRK_intArray& out) const;
  int Outside(int item, bool parents, VRK_intArray& out) const;

  VRK_network* network_;
  std::vector<Slot> slots_;
  // The child slots of each slot, in slot order.
  std::vector<std::set<int>> children_;
  // Identifier to the live slots that carry it (identifiers set through
  // the editing calls need not be unique), kept in step with every change;
  // rebuilt from the slots when it had to be dropped.
  mutable std::unordered_map<std::string, std::vector<int>> ids_;
  mutable bool idsValid_ = true;
  // For each slot but the main one, the nodes that may lie in it: every node
  // whose submodel it is is listed (a node that moved on stays listed, once
  // or more, until the list is next compacted or used). Nodes start in the
  // main submodel, which is never deleted, and reach any other only through
  // VRK_node::SetSubmodel. Not known after memory ran out for a list: a
  // deletion then looks at every node.
  std::vector<std::vector<int>> members_;
  // The size of each list when it was last compacted.
  std::vector<size_t> membersCompacted_;
  bool membersKnown_ = true;
  int liveCount_ = 0;
  // No slot below this one is free.
  int firstFree_ = 0;
  int growStep_ = 8;
  VRK_screenInfo nodeDefaults_;
  VRK_screenInfo submodelDefaults_;
};

#endif
