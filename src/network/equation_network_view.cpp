/*
 * Answers the equation binder's questions about a network by looking them up at the moment of
 * asking. GetNodeStates makes one small view per handle on first request and keeps it; the view
 * holds just the network pointer and the handle, and finds the definition anew in each call. The
 * network must therefore outlive this object.
 */
#include "network/equation_network_view.h"

#include "definitions/disc_def.h"
#include "foundation/id_array.h"
#include "network/network.h"
#include "network/node.h"

class VRK_networkEquationView::NodeStates : public VRK_discreteNodeView {
 public:
  NodeStates(const VRK_network* network, int handle) : network_(network), handle_(handle) {}

  int GetNumberOfOutcomes() const override {
    const VRK_nodeDef* def = Definition();
    return def != nullptr ? def->GetNumberOfOutcomes() : -2;
  }
  int FindOutcome(const std::string& id) const override {
    const VRK_nodeDef* def = Definition();
    const VRK_idArray* ids = def != nullptr ? def->GetOutcomeIds() : nullptr;
    return ids != nullptr ? ids->FindPosition(id.c_str()) : -2;
  }
  bool HasIntervals() const override {
    const VRK_discDef* def = Discrete();
    return def != nullptr && def->HasIntervals();
  }
  bool HasPointValues() const override {
    const VRK_discDef* def = Discrete();
    return def != nullptr && def->HasPointValues();
  }
  int GetPointValue(int outcome, double& value) const override {
    const VRK_discDef* def = Discrete();
    return def != nullptr ? def->GetPointValue(outcome, value) : -3;
  }
  int FindInterval(double x) const override {
    const VRK_discDef* def = Discrete();
    return def != nullptr ? def->FindInterval(x) : -3;
  }
  int FindPointValue(double x) const override {
    const VRK_discDef* def = Discrete();
    return def != nullptr ? def->FindPointValue(x) : -3;
  }

 private:
  const VRK_nodeDef* Definition() const {
    const VRK_node* node = network_->GetNode(handle_);
    return node != nullptr ? node->GetDefinition() : nullptr;
  }
  // The cast gives null for a missing definition as well as for one that is not discrete, so
  // callers need one test for both.
  const VRK_discDef* Discrete() const { return dynamic_cast<const VRK_discDef*>(Definition()); }

  const VRK_network* network_;
  int handle_;
};

VRK_networkEquationView::VRK_networkEquationView(const VRK_network* network) : network_(network) {}

// Defined here, where NodeStates is complete, since destroying the unique_ptrs needs the whole
// type.
VRK_networkEquationView::~VRK_networkEquationView() = default;

int VRK_networkEquationView::FindNode(const std::string& id) const {
  return network_->FindNode(id.c_str());
}

const VRK_discreteNodeView* VRK_networkEquationView::GetNodeStates(int handle) const {
  if (!network_->IsValidHandle(handle)) return nullptr;
  // Handle 5 on an empty vector gives six slots, five left null. Growing moves the unique_ptrs,
  // not the views they own, so pointers handed out earlier stay good.
  if (handle >= static_cast<int>(views_.size())) views_.resize(static_cast<size_t>(handle) + 1);
  if (!views_[handle]) views_[handle].reset(new NodeStates(network_, handle));
  return views_[handle].get();
}
