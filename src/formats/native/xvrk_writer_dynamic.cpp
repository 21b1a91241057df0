// The `dynamic` section: the slice count, one element per temporal
// definition of a plate node (its kind's element with the temporal parents
// of that order and that order's table) and the temporal equations of plate
// equation nodes.
#include <string>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "formats/native/xvrk_network_saver.h"
#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"

// Writes the temporal part by sending each temporal definition through the same visitor as
// WriteNodes, while three members change what the visit does. temporalMode_ makes WriteNodeHeader
// write only the parents and the table, temporalParents_ supplies those parents, and
// nodeDefinition_ lends VisitTruthTable the node's outcome identifiers. Equation nodes bypass the
// visitor and are written here directly.
void XmlNetworkSaver::WriteDynamic() {
  if (network_->GetNumberOfSlices() <= 0) return;
  bool temporal = false;
  for (int h = network_->GetFirstNode(); h >= 0 && !temporal; h = network_->GetNextNode(h))
    temporal = network_->GetTemporalType(h) != VRK_dbnImpl::kContemporal;
  if (!temporal) return;
  AddIntAttribute("numslices", network_->GetNumberOfSlices());
  XmlScopedElement section(this, "dynamic");
  temporalMode_ = true;
  const VRK_intArray order(network_->GetPartialOrder());
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    if (network_->GetTemporalType(h) != VRK_dbnImpl::kPlate) continue;
    VRK_nodeDef* own = network_->GetNode(h)->GetDefinition();
    const char* id = network_->GetNode(h)->GetId();
    EnterNode(id);
    if (own->GetType() == VRK_nodeDef::kEquation) {
      VRK_equationList list;
      if (static_cast<VRK_equation*>(own)->GetEquationList(list) != 0 || list.size() < 2) continue;
      AddAttribute("id", id);
      XmlScopedElement element(this, "equation");
      // The first entry is passed over: a list of three gives two `definition` elements, each with
      // its own order.
      for (size_t k = 1; k < list.size(); k++) {
        std::string text;
        list[k].first->ToString(text);
        AddIntAttribute("order", list[k].second);
        WriteElement("definition", text.c_str(), false);
      }
      if (!LeaveNode()) break;
      continue;
    }
    VRK_intArray orders;
    network_->GetTemporalOrders(h, orders);
    for (int k = 0; k < orders.GetSize(); k++) {
      VRK_intArray parents;
      network_->GetTemporalParents(h, orders[k], parents);
      VRK_nodeDef* definition = network_->FindDbnImpl()->GetTemporalDefinition(h, orders[k]);
      // Tested before any attribute is added, so a skipped order leaves none waiting for the next
      // element.
      if (definition == nullptr) continue;
      // Points to a local of this round, so it holds only until the round ends.
      temporalParents_ = &parents;
      nodeDefinition_ = own;
      AddAttribute("id", id);
      AddIntAttribute("order", orders[k]);
      VRK_nodeDefVisitor::Dispatch(*this, *definition);
      CloseElement(elementName_.c_str());
    }
    // A break and not a return, because the three members must still be reset below.
    if (!LeaveNode()) break;
  }
  temporalMode_ = false;
  temporalParents_ = nullptr;
  nodeDefinition_ = nullptr;
}
