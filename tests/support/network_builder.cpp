/*
 * Builds small discrete networks for tests and reads their tables, sizes and outcome identifiers
 * back as plain vectors. The fixture structs and the chain builders all go through AddNode, which
 * turns a refused step into a test failure, so they check nothing themselves. The read-back
 * helpers look a node up by its handle and copy what its definition or value holds; the handle
 * must name a node of that network.
 */
#include "support/network_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"

namespace tarsk_test {

int AddNode(VRK_network& network, int type, const char* id, int outcomes,
            std::initializer_list<int> parents, const std::vector<double>& table) {
  int h = network.AddNode(type, id);
  if (h < 0) {
    ADD_FAILURE() << "AddNode " << id << " answered " << h;
    return -1;
  }
  VRK_nodeDef* def = network.GetNode(h)->GetDefinition();
  // Outcomes come first, then arcs, then the table, because the table's size follows from the
  // outcomes of the node and of its parents. With outcomes at 0 the node keeps what its type gives
  // it.
  if (outcomes > 0 && def->SetNumberOfOutcomes(outcomes) != 0) {
    ADD_FAILURE() << "SetNumberOfOutcomes " << id;
    return -1;
  }
  // A refusal from here on returns -1 but leaves the node, and the arcs already added, in the
  // network.
  for (int p : parents)
    if (int status = network.AddArc(p, h)) {
      ADD_FAILURE() << "AddArc to " << id << " answered " << status;
      return -1;
    }
  if (!table.empty() && def->SetDefinition(table) != 0) {
    ADD_FAILURE() << "SetDefinition " << id;
    return -1;
  }
  return h;
}

int AddWithOutcomes(VRK_network& network, int type, const char* id, const std::vector<const char*>& outcomes,
                    const std::vector<int>& parents) {
  int h = network.AddNode(type, id);
  EXPECT_GE(h, 0) << id;
  if (!outcomes.empty()) {
    VRK_idArray ids;
    for (const char* o : outcomes) ids.Add(o);
    EXPECT_EQ(network.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(ids), 0) << id;
  }
  for (int p : parents) EXPECT_EQ(network.AddArc(p, h), 0) << id;
  return h;
}

TwoCauses::TwoCauses(int type, const std::vector<double>& table) {
  a = AddCpt(net, "a", 2);
  b = AddCpt(net, "b", 2);
  x = AddNode(net, type, "x", 2, {a, b}, table);
}

TwoChildren::TwoChildren() {
  // These tables give the first outcome of X the chance 0.3 * 0.9 + 0.7 * 0.2 = 0.41.
  a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  x = AddCpt(net, "X", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  c1 = AddCpt(net, "C1", 2, {x}, {0.75, 0.25, 0.15, 0.85});
  c2 = AddCpt(net, "C2", 2, {x}, {0.6, 0.4, 0.05, 0.95});
}

std::vector<int> AddBinaryChain(VRK_network& network, int n, const std::vector<double>& prior,
                                const std::vector<double>& table) {
  network.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest | VRK_network::kNoIdTest);
  network.SetRelevanceOn(false);
  std::vector<int> chain;
  chain.push_back(AddCpt(network, "c0", 2, {}, prior));
  for (int i = 1; i < n; i++) {
    std::string id = "c" + std::to_string(i);
    chain.push_back(AddCpt(network, id.c_str(), 2, {chain.back()}, table));
  }
  // The flags end at 0 and relevance ends on, whatever the caller had set before.
  network.SetReadFlags(0);
  network.SetRelevanceOn(true);
  return chain;
}

std::vector<int> AddFlipChain(VRK_network& network, int n, double q) {
  return AddBinaryChain(network, n, {0.5, 0.5}, {1 - q, q, q, 1 - q});
}

// Each step scales the lead of the starting outcome by 1 - 2q. For q = 0.1 and k = 2 this gives (1
// + 0.64) / 2 = 0.82, the same as 0.9 * 0.9 + 0.1 * 0.1.
double FlipChainKeeps(double q, int k) { return (1 + std::pow(1 - 2 * q, k)) / 2; }

std::vector<double> TableOf(VRK_network& network, int handle) {
  return ItemsOf(network.GetNode(handle)->GetDefinition()->GetDefinitionMatrix());
}

std::vector<double> ValueOf(VRK_network& network, int handle) {
  const VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  return ItemsOf(value->GetMatrix());
}

std::vector<double> ExpandedOf(VRK_network& network, int handle) {
  return ItemsOf(network.GetNode(handle)->GetDefinition()->GetExpandedDefinition());
}

std::vector<int> DimensionsOf(VRK_network& network, int handle) {
  const VRK_matrix* m = network.GetNode(handle)->GetDefinition()->GetDefinitionMatrix();
  std::vector<int> dims;
  if (m != nullptr)
    for (int i = 0; i < m->GetNumberOfDimensions(); i++) dims.push_back(m->GetSizeOfDimension(i));
  return dims;
}

std::vector<std::string> OutcomeIdsOf(VRK_network& network, int handle) {
  std::vector<std::string> ids;
  const VRK_idArray* array = network.GetNode(handle)->GetDefinition()->GetOutcomeIds();
  // A missing list gives an empty vector, and a null identifier reads as an empty string.
  if (array != nullptr)
    for (int i = 0; i < array->GetSize(); i++)
      ids.push_back(array->Subscript(i) != nullptr ? array->Subscript(i) : "");
  return ids;
}

}  // namespace tarsk_test
