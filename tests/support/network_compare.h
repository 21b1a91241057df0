// Compares two networks field by field, for tests of copies and of files
// written and read back. Every difference adds a test failure naming the
// node and the field.
#ifndef TARSK_TESTS_SUPPORT_NETWORK_COMPARE_H
#define TARSK_TESTS_SUPPORT_NETWORK_COMPARE_H

class VRK_network;

namespace tarsk_test {

// The network's header, sample count, properties, documentation and user
// functions; the
// submodels (matched by identifier: header, display, window, background, text
// boxes and parent); then, with nodes matched by identifier and taken in the
// order of a: type, header, display, target mark, submodel, diagnosis type,
// flags and question, parents (by identifier), outcomes and their
// information, interval bounds and point values (bit for bit), the
// definition's table items (exact), the settings of
// canonical and qualitative definitions, equations with their bounds and
// intervals, multi-attribute utility expressions, the expanded table, cost
// parents and costs.
void ExpectSameNetworks(const VRK_network& a, const VRK_network& b);

}  // namespace tarsk_test

#endif
