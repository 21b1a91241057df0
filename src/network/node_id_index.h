// VRK_nodeIdIndex: the network's map from node identifier to the handles of
// the nodes that carry it, so that looking a node up by identifier, and the
// duplicate test of every new or renamed node, cost one hash lookup instead
// of a walk over all nodes.
//
// Identifiers are unique except those beginning with '@' and those accepted
// while a file is read without the duplicate test, so an identifier may name
// several nodes: the index keeps all of them and answers with the lowest
// handle, the node a walk in handle order would meet first.
//
// The network keeps the index in step with every node it creates, deletes or
// renames. It may also drop the index (Invalidate) when keeping it in step
// would cost more than rebuilding it on the next lookup (a whole-network
// copy), or when an update failed part way; Build rebuilds it from the slots.
#ifndef TARSK_NETWORK_NODE_ID_INDEX_H
#define TARSK_NETWORK_NODE_ID_INDEX_H

#include <memory>
#include <vector>

class VRK_node;

class VRK_nodeIdIndex {
 public:
  VRK_nodeIdIndex();
  ~VRK_nodeIdIndex();
  VRK_nodeIdIndex(const VRK_nodeIdIndex&) = delete;
  VRK_nodeIdIndex& operator=(const VRK_nodeIdIndex&) = delete;

  bool IsValid() const { return valid_; }
  // Forgets every entry; the index then needs a Build before it answers.
  // Nothing is held in memory until entries are added.
  void Invalidate();
  // Empty and valid: the index of a network without nodes.
  void Reset();
  // Indexes every node of the slots (null slots are empty).
  void Build(const std::vector<VRK_node*>& slots);

  // The updates do nothing while the index is invalid. One that fails (out
  // of memory) leaves the index invalid rather than wrong.
  void Add(const char* id, int handle) noexcept;
  void Remove(const char* id, int handle) noexcept;
  void Rename(int handle, const char* oldId, const char* newId) noexcept;

  // The lowest handle carrying the identifier, -2 when none does. The index
  // must be valid.
  int First(const char* id) const;
  // Whether a node other than the given handle carries the identifier.
  bool HasOther(const char* id, int ignoreHandle) const;

 private:
  struct Table;
  // Made with the first entry, so that a network copied only to run an
  // algorithm allocates nothing for its index.
  Table& GetTable();

  std::unique_ptr<Table> table_;
  bool valid_ = false;
};

#endif
