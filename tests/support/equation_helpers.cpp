/*
 * Shortens the setup of equation nodes in tests. AddEquation creates a node and answers its
 * handle, which the other functions take to reach the node's definition, value, text or parents.
 */
#include "support/equation_helpers.h"

#include <gtest/gtest.h>

#include "network/node.h"

namespace tarsk_test {

int AddEquation(VRK_network& network, const char* id, const std::string& text, double lower, double upper) {
  int h = network.AddNode(VRK_nodeDef::kEquation, id);
  if (h < 0) {
    ADD_FAILURE() << "AddNode " << id << " answered " << h;
    return -1;
  }
  VRK_equation* def = EquationOf(network, h);
  // A refusal here or at the equation is recorded as a non-fatal failure, so the calling test runs
  // on and must expect -1; the node already added stays in the network.
  if (def->SetBounds(lower, upper) != 0) {
    ADD_FAILURE() << "SetBounds " << id;
    return -1;
  }
  if (text.empty()) return h;
  int position = -1;
  std::string message;
  if (int status = def->SetEquation(text, &position, &message)) {
    ADD_FAILURE() << "SetEquation '" << text << "' answered " << status << ": " << message << " at " << position;
    return -1;
  }
  return h;
}

// The cast is unchecked: the handle must name an equation node.
VRK_equation* EquationOf(VRK_network& network, int handle) {
  return static_cast<VRK_equation*>(network.GetNode(handle)->GetDefinition());
}

VRK_equationEvaluation* EquationValueOf(VRK_network& network, int handle) {
  return static_cast<VRK_equationEvaluation*>(network.GetNode(handle)->GetValue());
}

std::string EquationText(VRK_network& network, int handle) {
  std::string text;
  EquationOf(network, handle)->GetEquation().ToString(text);
  return text;
}

std::vector<VRK_discInterval> Intervals(const std::vector<double>& uppers) {
  std::vector<VRK_discInterval> out;
  for (double u : uppers) out.emplace_back("", u);
  return out;
}

// A copy, unaffected when a later equation changes the parents.
std::vector<int> ParentsOf(VRK_network& network, int handle) {
  const VRK_intArray& parents = network.GetNode(handle)->Parents();
  return std::vector<int>(parents.Items(), parents.Items() + parents.GetSize());
}

}  // namespace tarsk_test
