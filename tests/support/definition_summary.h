// What the native formats keep of an equation or multi-attribute utility
// definition, as one line of text for comparing two networks: the equation
// as printed, bounds, nominal bounds, default value and intervals (label and
// upper end, every number with 17 digits); the mode of a multi-attribute
// utility node and its expressions as printed (its weights are a table and
// compared as one).
#ifndef TARSK_TESTS_SUPPORT_DEFINITION_SUMMARY_H
#define TARSK_TESTS_SUPPORT_DEFINITION_SUMMARY_H

#include <string>

class VRK_nodeDef;

namespace tarsk_test {

// Empty for definitions of other types.
std::string EquationSummary(const VRK_nodeDef& definition);

// True for a multi-attribute utility node in expression mode, whose weight
// table the formats do not carry.
bool HasMauExpressions(const VRK_nodeDef& definition);

}  // namespace tarsk_test

#endif
