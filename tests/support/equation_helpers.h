// Helpers of the equation-node tests: add equation nodes with their text and
// bounds, reach their definitions and values, and read equations as text.
#ifndef TARSK_TESTS_SUPPORT_EQUATION_HELPERS_H
#define TARSK_TESTS_SUPPORT_EQUATION_HELPERS_H

#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "network/network.h"

namespace tarsk_test {

// Adds an equation node; a non-empty text is set as its equation (which
// links the parents it names). Fails the calling test and returns -1 when
// a step is refused.
int AddEquation(VRK_network& network, const char* id, const std::string& text = "", double lower = -1.0,
                double upper = 1.0);
VRK_equation* EquationOf(VRK_network& network, int handle);
VRK_equationEvaluation* EquationValueOf(VRK_network& network, int handle);
// The node's equation as the engine prints it.
std::string EquationText(VRK_network& network, int handle);
// Intervals with empty labels and these upper ends.
std::vector<VRK_discInterval> Intervals(const std::vector<double>& uppers);
// The parents of a node in parent order.
std::vector<int> ParentsOf(VRK_network& network, int handle);

}  // namespace tarsk_test

#endif
