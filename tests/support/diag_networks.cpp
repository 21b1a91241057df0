#include "support/diag_networks.h"

#include <gtest/gtest.h>

#include "definitions/disc_def.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace tarsk_test {

void MakeFaultNode(VRK_network& net, int handle, std::initializer_list<int> faultOutcomes) {
  VRK_node* node = net.GetNode(handle);
  node->SetDiagType(VRK_node::kDiagTarget);
  VRK_discDef* def = dynamic_cast<VRK_discDef*>(node->GetDefinition());
  ASSERT_NE(def, nullptr);
  for (int outcome : faultOutcomes) EXPECT_EQ(def->SetFaultOutcome(outcome, true), 0);
}

void MakeTest(VRK_network& net, int handle, bool mandatory) {
  VRK_node* node = net.GetNode(handle);
  node->SetDiagType(VRK_node::kDiagObservation);
  node->SetRanked(true);
  node->SetMandatory(mandatory);
}

void SetCosts(VRK_network& net, int handle, const std::vector<double>& costs) {
  EXPECT_EQ(net.GetNode(handle)->SetCostValues(costs), 0);
}

OneFaultOneTest::OneFaultOneTest() {
  fault = AddCpt(net, "F", 2, {}, {0.1, 0.9});
  test = AddCpt(net, "T", 2, {fault}, {0.9, 0.1, 0.2, 0.8});
  MakeFaultNode(net, fault, {0});
  MakeTest(net, test);
}

std::vector<std::vector<double>> Enumerate(VRK_network& net) {
  std::vector<std::vector<double>> posteriors;
  EXPECT_EQ(EnumeratePosteriors(net, posteriors, nullptr), 0);
  return posteriors;
}

}  // namespace tarsk_test
