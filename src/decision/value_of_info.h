// VRK_valueOfInfo: a value-of-information request, the native peer of the
// Java class tarsk.ValueOfInfo. It asks how much the expected utility at the
// point of view rises when the observed nodes are known before the decision.
// It refers to its network without owning it; the network must outlive it.
// VRK_network::ValueOfInfoUpdate computes it (VRK_voiEngine).
//
// The request knows each node it holds by its handle and by the node's
// identity: a node deleted since is dropped from every list (a handle freed
// by a deletion may name a new node, which the request must not take for the
// old one). DropDeletedNodes does it; every operation and the computation
// call it first.
#ifndef TARSK_DECISION_VALUE_OF_INFO_H
#define TARSK_DECISION_VALUE_OF_INFO_H

#include <unordered_map>
#include <vector>

#include "foundation/int_array.h"
#include "foundation/matrix.h"

class VRK_network;

class VRK_valueOfInfo {
 public:
  // With a network, the decisions and actions are read from it at once.
  explicit VRK_valueOfInfo(VRK_network* network = nullptr);
  ~VRK_valueOfInfo();
  VRK_valueOfInfo(const VRK_valueOfInfo&) = delete;
  VRK_valueOfInfo& operator=(const VRK_valueOfInfo&) = delete;

  // Empties the observed nodes and the result, forgets the network and the
  // decision and point of view; the decisions and actions stay.
  void Clear();
  // -2 for null; otherwise Clear, then the network and Refresh.
  int SetNetwork(VRK_network* network);
  // Reads the decisions and actions from the network again; -2 without one.
  int Refresh();
  void RefreshDecisions();
  void RefreshActions();

  // Every setter answers 0 or -2 (refused, nothing changed).
  int AddNode(int handle);
  int RemoveNode(int handle);
  int SetDecision(int handle);
  int SetPointOfView(int handle);

  VRK_network* GetNetwork() const { return network; }
  const VRK_intArray& GetDecisions() const { return decisions; }
  const VRK_intArray& GetActions() const { return actions; }
  // The observed nodes in the order they were added (nodes removed since
  // are taken out of the list here, all at once, which is why it is no
  // const getter).
  const VRK_intArray& GetNodes();
  int GetDecision() const { return decision; }
  int GetPointOfView() const { return pointOfView; }
  const VRK_intArray& GetIndexingNodes() const { return indexingNodes; }
  const VRK_matrix& GetValues() const { return values; }

  // The result of a computation: the indexing nodes and the table of
  // differences (one dimension per indexing node, then one of size 1).
  void SetResult(const VRK_intArray& indexing, const VRK_matrix& table);

  // Forgets every node deleted from the network since the request took it:
  // it leaves the lists, a deleted decision or point of view becomes -1, and
  // a result indexed by a deleted node goes (its table has no meaning left).
  void DropDeletedNodes();

 private:
  bool IsLiveNode(int handle) const;
  // The identity of the node at the handle, 0 when there is none.
  unsigned long long IdentityOf(int handle) const;
  // The identities of the nodes of a list, in its order.
  std::vector<unsigned long long> IdentitiesOf(const VRK_intArray& list) const;
  // Removes the entries whose node is no longer the one taken, in one pass;
  // whether any went.
  bool DropDeleted(VRK_intArray& list, std::vector<unsigned long long>& identities) const;

  VRK_network* network = nullptr;
  // Every decision node, in decision order.
  VRK_intArray decisions;
  // The decision order up to and including its last decision.
  VRK_intArray actions;
  // The nodes whose observation is valued, in the order they were added. A
  // node removed leaves a hole (handle -1, identity 0) until the holes are
  // half the list or the list is read, so that removing every node costs
  // time in proportion to their number in whatever order they go.
  VRK_intArray nodes;
  int holes = 0;
  // Closes the holes in the list of nodes and moves their positions along.
  void CloseHoles();
  int decision = -1;
  int pointOfView = -1;
  VRK_intArray indexingNodes;
  VRK_matrix values;
  // The identities of the nodes above, list by list.
  std::vector<unsigned long long> decisionIdentities;
  std::vector<unsigned long long> actionIdentities;
  std::vector<unsigned long long> nodeIdentities;
  std::vector<unsigned long long> indexingIdentities;
  unsigned long long decisionIdentity = 0;
  unsigned long long pointOfViewIdentity = 0;
  // The position in the list of each observed node, by its identity, so
  // that adding and removing one does not search the list.
  std::unordered_map<unsigned long long, int> listedIdentities;
  void ListPositions();
  // The network's model stamp at the last DropDeletedNodes: a node can only
  // have been deleted since if the stamp moved, so the lists need no walk
  // over their nodes while it stays (a request filled node by node would
  // otherwise cost the square of its nodes).
  unsigned long long checkedStamp = 0;
  bool checked = false;
};

#endif
