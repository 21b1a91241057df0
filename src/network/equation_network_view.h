// The network as the equation binder sees it: node identifiers resolved to
// handles, and the states of each node's definition (outcome identifiers,
// intervals, point values). The views read the network at every call, so
// later edits of the nodes are seen; a node view stays valid for as long as
// this object lives.
#ifndef TARSK_NETWORK_EQUATION_NETWORK_VIEW_H
#define TARSK_NETWORK_EQUATION_NETWORK_VIEW_H

#include <memory>
#include <string>
#include <vector>

#include "equations/binder_network.h"

class VRK_network;

class VRK_networkEquationView : public VRK_equationNetworkView {
 public:
  explicit VRK_networkEquationView(const VRK_network* network);
  ~VRK_networkEquationView() override;
  VRK_networkEquationView(const VRK_networkEquationView&) = delete;
  VRK_networkEquationView& operator=(const VRK_networkEquationView&) = delete;

  int FindNode(const std::string& id) const override;
  const VRK_discreteNodeView* GetNodeStates(int handle) const override;

 private:
  class NodeStates;
  const VRK_network* network_;
  mutable std::vector<std::unique_ptr<NodeStates>> views_;
};

#endif
