// What the equation binder needs to know about the network whose node
// equations it binds. The network model implements these two small
// interfaces: one resolves node identifiers, the other describes the states
// of a node's definition (its outcomes and their numeric meaning).
#ifndef TARSK_EQUATIONS_BINDER_NETWORK_H
#define TARSK_EQUATIONS_BINDER_NETWORK_H

#include <string>

class VRK_discreteNodeView {
 public:
  virtual ~VRK_discreteNodeView() {}
  // Number of outcomes; below 2 for continuous nodes (equation, utility).
  virtual int GetNumberOfOutcomes() const = 0;
  // Index of the outcome whose identifier equals id exactly, negative when none.
  virtual int FindOutcome(const std::string& id) const = 0;
  // The outcomes stand for intervals (outcome count + 1 bounds).
  virtual bool HasIntervals() const = 0;
  // Every outcome has a numeric point value.
  virtual bool HasPointValues() const = 0;
  // 0 with value set, or a negative code.
  virtual int GetPointValue(int outcome, double& value) const = 0;
  // The outcome whose interval holds x; negative when none.
  virtual int FindInterval(double x) const = 0;
  // The outcome whose point value equals x; negative (-3) when none.
  virtual int FindPointValue(double x) const = 0;
};

class VRK_equationNetworkView {
 public:
  virtual ~VRK_equationNetworkView() {}
  // Handle of the node whose identifier equals id exactly; negative when none.
  virtual int FindNode(const std::string& id) const = 0;
  // The states of the node's definition; null for a bad handle. The view must
  // stay valid for as long as the contexts bound through it live.
  virtual const VRK_discreteNodeView* GetNodeStates(int handle) const = 0;
};

#endif
