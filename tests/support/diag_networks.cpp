/*
 * Gives nodes of a test network their diagnosis roles and costs, builds a two-node fault-and-test
 * network with them, and turns a session into text. The statuses that are checked go through
 * gtest, so a refused step fails the calling test instead of returning an error.
 * DescribeSessionState serves to compare a session before and after a call: equal strings mean
 * that nothing it prints has changed.
 */
#include "support/diag_networks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace tarsk_test {

void MakeFaultNode(VRK_network& net, int handle, std::initializer_list<int> faultOutcomes) {
  VRK_node* node = net.GetNode(handle);
  node->SetDiagType(VRK_node::kDiagTarget);
  // The cast gives null for a definition of another class. ASSERT_NE then leaves this function
  // only, so the caller goes on with a node whose diagnosis type is already set.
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

// F comes first because T names its handle as parent. Outcome 0 of T has probability 0.1 * 0.9 +
// 0.9 * 0.2 = 0.27, so seeing it raises the faulty outcome of F from 0.1 to 0.09 / 0.27 = 1/3.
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

namespace {

void DescribeRows(std::ostringstream& out, const char* what, const std::vector<VRK_diagTestResult>& rows) {
  out << what << ":";
  for (const VRK_diagTestResult& r : rows)
    out << " [" << r.node << " " << r.strength << " " << r.measure << " " << r.cost << " " << r.value << " "
        << r.probabilitiesAt << " " << r.posteriorsAt << " " << r.outcomeMeasuresAt << "]";
  out << "\n";
}

void DescribeList(std::ostringstream& out, const char* what, const VRK_intArray& list) {
  out << what << ":";
  for (int i = 0; i < list.GetSize(); i++) out << " " << list[i];
  out << "\n";
}

}  // namespace

std::string DescribeSessionState(VRK_diagNetwork& session) {
  VRK_network& net = *session.GetNetwork();
  std::ostringstream out;
  // Seventeen significant digits tell any two different finite doubles apart, so even a change in
  // the last bit alters the text.
  out.precision(17);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    out << "node " << h << " flags " << value->GetFlags() << " target " << net.IsTarget(h);
    if (value->HasEvidence()) out << " evidence " << value->GetEvidence();
    std::vector<double> likelihoods;
    if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0)
      for (double x : likelihoods) out << " likelihood " << x;
    const VRK_matrix* table = value->GetMatrix();
    // Numbers left in the table of a value that is not valid are kept out, so they cannot make two
    // states look different.
    if (value->IsValid() && table != nullptr)
      for (int i = 0; i < table->GetSize(); i++) out << " " << table->GetItems()[i];
    out << "\n";
  }
  const VRK_userProperties& props = net.GetUserProperties();
  for (int i = 0; i < props.GetNumberOfProperties(); i++)
    out << "property " << props.GetId(i) << "=" << props.GetValue(i) << "\n";
  DescribeList(out, "pursued", session.GetPursuedFaults());
  DescribeList(out, "unperformed", session.GetUnperformedObservations());
  DescribeRows(out, "tests", session.GetTestResults());
  DescribeRows(out, "performed", session.GetPerformedResults());
  out << "values:";
  for (double x : session.GetResultValues()) out << " " << x;
  out << "\n";
  return out.str();
}

}  // namespace tarsk_test
