// The sections after `nodes` that name nodes: observation costs, saved cases
// and the dynamic part.
#include <string>
#include <vector>

#include "formats/native/xvrk_net_loader.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_cost_info.h"

namespace {

// The node's cost table takes the values in table order. A node without cost
// data takes a single value (0 needs no data at all); one with cost data
// exactly as many values as its table holds.
int SetCostValues(VRK_node* node, const std::vector<double>& values) {
  VRK_nodeCostInfo* info = node->GetCostInfo();
  if (info == nullptr) {
    if (values.size() != 1) return -2;
    if (values[0] == 0) return 0;
    info = new VRK_nodeCostInfo();
    node->SetCostInfo(info);
  }
  return info->costTable.SetItemsFromVector(values);
}

}  // namespace

void XmlNetLoader::BuildSectionBindings() {
  Binding* costs = AddBinding("observationcost");
  Binding* costNode = AddBinding("node", &XmlNetLoader::OnCostStart, &XmlNetLoader::OnCostEnd);
  costNode->AddAttribute("id", true);
  costNode->AddChild(parentsBinding_, 0);
  costNode->AddChild(AddBinding("cost", nullptr, nullptr, &XmlNetLoader::OnCostToken),
                     XmlBinding::kChildRequired);
  costs->AddChild(costNode, XmlBinding::kChildRepeats);
  root_->AddChild(costs, 0);

  root_->AddChild(AddBinding("cases", &XmlNetLoader::OnCasesStart), 0);

  Binding* dynamic = AddBinding("dynamic", &XmlNetLoader::OnDynamicStart);
  dynamic->AddAttribute("numslices", true);
  root_->AddChild(dynamic, 0);
}

// ---- Observation costs ------------------------------------------------------------

void XmlNetLoader::OnCostStart(IXmlReader&) {
  std::string id;
  GetStringAttribute("id", &id);
  currentNode_ = LookUpNode(id.c_str());
  if (currentNode_ < 0) {
    ReportError("Invalid node identifier", id.c_str());
    return;
  }
  parents_.clear();
  numbers_.clear();
}

void XmlNetLoader::OnCostToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, numbers_.size() + 1, true)) numbers_.push_back(value);
}

void XmlNetLoader::OnCostEnd(IXmlReader&) {
  for (int parent : parents_) {
    if (network_->AddArc(parent, currentNode_, 1) != 0) {
      ReportError("AddArc failed");
      break;
    }
  }
  if (SetCostValues(network_->GetNode(currentNode_), numbers_) != 0) ReportError("SetCosts failed");
  numbers_.clear();
}

// ---- Sections of subsystems the engine does not hold yet ----------------------

void XmlNetLoader::OnCasesStart(IXmlReader&) { ReportError("Saved cases are not available yet"); }

void XmlNetLoader::OnDynamicStart(IXmlReader&) {
  ReportError("Dynamic networks are not available yet");
}
