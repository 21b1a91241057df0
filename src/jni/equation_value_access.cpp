// The engine has no equation nodes yet: no node can carry an equation value,
// and the natives refuse every other node before they get here. Each call
// states that plainly should it ever be reached.
#include "jni/equation_value_access.h"

#include <stdexcept>

namespace {

[[noreturn]] void NotAvailable() { throw std::logic_error("Equation values are not available yet"); }

}  // namespace

bool IsEquationValueDiscretized(const VRK_nodeVal&) { NotAvailable(); }

std::vector<double> EquationValueItems(const VRK_nodeVal&) { NotAvailable(); }

void EquationSampleStats(const VRK_nodeVal&, double*) { NotAvailable(); }

int EquationSampleHistogram(const VRK_nodeVal&, int, std::vector<int>&, double, double) { NotAvailable(); }
