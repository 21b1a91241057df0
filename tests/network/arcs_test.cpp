/*
 * Exercises how a network accepts, refuses and removes arcs, and what that does to the nodes at
 * both ends. The tests build a small network of their own, keep the integer handles returned for
 * the nodes, edit arcs through the network and compare the returned code with the expected one.
 * They then look at parent and child lists, table dimensions or the logger's last message, since a
 * refusal has to leave the graph as it was. In the ordinary layer -51 marks a type or temporal
 * rule, -11 a longer cycle, and -2 a bad handle, a repeated arc or a reversed one. Passing 1 as
 * the third argument of an arc call works on the separate cost layer instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace arcs_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DimensionsOf;
using tarsk_test::TableOf;

TEST(Arcs, PermissionTable) {
  const int types[] = {4, 8, 17, 18, 20, 50, 82, 146, 274, 520};
  // Row: parent type, column: child type, both in the order above; worked
  // out from the rules: qualitative children take only their own type, MAU
  // children take utility, decision and MAU parents, decisions feed all but
  // equations, equations feed neither utilities nor decisions, utility and
  // MAU feed nothing else, qualitative parents nothing else.
  const int allowed[10][10] = {
      {1, 0, 0, 1, 1, 0, 0, 1, 1, 0},  // equation
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // utility
      {0, 1, 1, 1, 1, 0, 0, 1, 1, 1},  // decision
      {1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // CPT
      {1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // truth table
      {0, 0, 0, 0, 0, 1, 0, 0, 0, 0},  // CAST
      {0, 0, 0, 0, 0, 0, 1, 0, 0, 0},  // DeMorgan
      {1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // noisy-MAX
      {1, 1, 1, 1, 1, 0, 0, 1, 1, 0},  // noisy-adder
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // MAU
  };
  // The check needs two type codes and no network. For example p = 0, c = 1 asks about 4 -> 8 and
  // expects false, while p = 1, c = 9 asks about 8 -> 520 and expects true. A new node type needs
  // both a row and a column here, and larger loop bounds.
  for (int p = 0; p < 10; p++)
    for (int c = 0; c < 10; c++)
      EXPECT_EQ(VRK_nodeDef::IsArcAllowed(types[p], types[c]), allowed[p][c] == 1)
          << types[p] << " -> " << types[c];
}

TEST(Arcs, TypeRuleRefusesArcs) {
  VRK_network net;
  int u = net.AddNode(8, "u");
  int d = net.AddNode(17, "d");
  int x = AddCpt(net, "x", 2);
  // Had this refused arc been stored, the opposite arc x -> u added below would be answered with
  // -2 as a reversal, so the later 0 also shows that nothing was left behind.
  EXPECT_EQ(net.AddArc(u, x), -51);
  EXPECT_EQ(net.AddArc(u, d), -51);
  EXPECT_EQ(net.AddArc(x, u), 0);
  EXPECT_EQ(net.AddArc(d, u), 0);
  EXPECT_EQ(net.AddArc(d, x), 0);
  // One dimension for each accepted parent, x and then d with two outcomes apiece, followed by a
  // last dimension of size 1 for the utility's own value.
  EXPECT_EQ(DimensionsOf(net, u), std::vector<int>({2, 2, 1}));
}

// Each refusal says why.
// An arc the node types or the temporal places forbid names both nodes and
// the rule in the way.
TEST(Arcs, ForbiddenArcsSayWhichRuleForbidsThem) {
  VRK_network net;
  int u = net.AddNode(VRK_nodeDef::kUtility, "u");
  int x = AddCpt(net, "x", 2);
  int m = net.AddNode(VRK_nodeDef::kDemorgan, "m");
  int w = net.AddNode(VRK_nodeDef::kMau, "w");
  int d = net.AddNode(VRK_nodeDef::kDecision, "d");
  int e = net.AddNode(VRK_nodeDef::kEquation, "e");
  int p = AddCpt(net, "p", 2), c = AddCpt(net, "c", 2), t = AddCpt(net, "t", 2);
  // Type 3 makes p a plate node and type 2 makes t a terminal node; c keeps its initial type and
  // is reported as contemporal. These three are CPT nodes, between which the node type rule allows
  // arcs, so the temporal rule alone decides the last two cases.
  net.GetNode(p)->SetTemporalTypeField(3);
  net.GetNode(t)->SetTemporalTypeField(2);
  const std::string plate =
      ": a plate node has a value in every slice, so its children can only be plate nodes (in the same slice) or "
      "terminal nodes (after the last slice); a contemporal or anchor node exists once, outside the slices";
  struct Case {
    int parent, child;
    std::string message;
  } cases[] = {
      {u, x,
       "Cannot add the arc from the utility node 'u' to the chance node 'x': a utility node can have no children but "
       "the multi-attribute utility nodes that combine it"},
      {x, m, "Cannot add the arc from the chance node 'x' to the DeMorgan node 'm': a DeMorgan node's parents are "
             "DeMorgan nodes only"},
      {m, x, "Cannot add the arc from the DeMorgan node 'm' to the chance node 'x': a DeMorgan node's children are "
             "DeMorgan nodes only"},
      {x, w, "Cannot add the arc from the chance node 'x' to the multi-attribute utility node 'w': a multi-attribute "
             "utility node combines utility, multi-attribute utility and decision nodes only"},
      {d, e, "Cannot add the arc from the decision node 'd' to the equation node 'e': an equation node cannot depend "
             "on a decision"},
      {e, d, "Cannot add the arc from the equation node 'e' to the decision node 'd': an equation node cannot be the "
             "parent of a utility or decision node"},
      {p, c, "Cannot add the arc from a plate node 'p' to a contemporal node 'c'" + plate},
      {t, p,
       "Cannot add the arc from a terminal node 't' to a plate node 'p': a terminal node exists once, after the last "
       "slice, so its children can only be terminal nodes"},
  };
  // The cases share one network and rely on refusals changing nothing: x -> m is followed by m ->
  // x, which would get -2 instead of -51 if the first arc had been kept.
  for (const Case& k : cases) {
    EXPECT_EQ(net.AddArc(k.parent, k.child), -51);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), k.message);
    // FindPosition answers -2 for a value that is not in the list, so the child did not take the
    // parent.
    EXPECT_EQ(net.GetNode(k.child)->Parents().FindPosition(k.parent), -2);
  }
}

TEST(Arcs, DuplicateSelfAndReverseArcsAreRefused) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2, {a});
  // The network holds handles a and b and the arc a -> b. The reversed arc b -> a gets -2 and a
  // message naming the arc in the way, not the -11 of a longer cycle, because adjacency is judged
  // before the cycle test.
  struct Case {
    int parent, child;
    const char* message;
  } cases[] = {
      {a, b, "The arc from 'a' to 'b' already exists"},
      {b, a, "The arc from 'b' to 'a' would close a cycle with the arc from 'a' to 'b'"},
      {a, a, "Cannot add an arc from node 'a' to itself"},
      {a, 7, "Cannot add the arc: 7 is not a node"},
      {-1, a, "Cannot add the arc: -1 is not a node"},
  };
  for (const Case& c : cases) {
    // The five refusals share one code, so the message is what tells a caller them apart.
    EXPECT_EQ(net.AddArc(c.parent, c.child), -2);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), c.message);
  }
  // The identifier of a new node: taken by a node, by the network.
  EXPECT_EQ(net.AddNode(18, "a"), -2);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Cannot add node 'a': the identifier is already used by another node");
  // Node identifiers and the network's own identifier share one name space, so naming the network
  // takes that name away from later nodes.
  ASSERT_EQ(net.Header().SetId("Net"), 0);
  EXPECT_EQ(net.AddNode(18, "Net"), -2);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Cannot add node 'Net': the identifier is already used by the network");
  EXPECT_EQ(net.GetNode(a)->GetDefinition()->InsertOutcome(5, "x"), -2);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Cannot insert an outcome into node 'a' at position 5: it has 2 outcomes");
}

TEST(Arcs, ArcClosingACycleIsRefusedAndChangesNothing) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 3, {a}, {0.1, 0.2, 0.7, 0.3, 0.3, 0.4});
  int c = AddCpt(net, "c", 2, {b}, {0.5, 0.5, 0.6, 0.4, 0.9, 0.1});
  // Taken before the attempt because an accepted parent would enlarge the table: with c's two
  // outcomes, a's 2 entries would become 4. Equality afterwards shows the refusal came before any
  // resizing.
  std::vector<double> tableA = TableOf(net, a);
  EXPECT_EQ(net.AddArc(c, a), -11);
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), "The arc from 'c' to 'a' would close a cycle");
  EXPECT_EQ(ToVector(net.GetNode(a)->Parents()), std::vector<int>());
  EXPECT_EQ(ToVector(net.GetNode(c)->Children()), std::vector<int>());
  EXPECT_EQ(TableOf(net, a), tableA);
  EXPECT_EQ(net.IsAcyclic(), 1);
  // Asks about an arc without adding it. The path a -> b -> c makes c -> a close a cycle, a -> c
  // runs forward along it, and a self arc counts as a cycle.
  EXPECT_EQ(net.ArcKeepsAcyclic(c, a), 0);
  EXPECT_EQ(net.ArcKeepsAcyclic(a, c), 1);
  EXPECT_EQ(net.ArcKeepsAcyclic(a, a), 0);

  // A read may skip the test; the graph then holds the cycle.
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest);
  // The same arc that got -11 above. Ending the read does not take it out again, so code running
  // after such a read cannot assume an acyclic graph.
  EXPECT_EQ(net.AddArc(c, a), 0);
  net.FinishRead(0, 463);
  EXPECT_EQ(net.IsAcyclic(), 0);
}

TEST(Arcs, TemporalTypesOfTheEnds) {
  const struct {
    int parent, child, expected;
  } cases[] = {
      {3, 0, -51}, {3, 1, -51}, {3, 3, 0}, {3, 2, 0}, {2, 3, -51},
      {2, 0, -51}, {2, 2, 0},   {0, 3, 0}, {1, 2, 0}, {0, 0, 0},
  };
  // A fresh pair of CPT nodes per case leaves the temporal types as the sole difference. In the
  // listed pairs type 3 may lead to 3 or 2, type 2 may lead to 2 but not to 0 or 3, and types 0
  // and 1 are accepted as parents.
  for (const auto& c : cases) {
    VRK_network net;
    int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
    net.GetNode(a)->SetTemporalTypeField(c.parent);
    net.GetNode(b)->SetTemporalTypeField(c.child);
    EXPECT_EQ(net.ValidateArc(a, b), c.expected) << c.parent << " -> " << c.child;
  }
}

TEST(Arcs, AddingAParentRepeatsRowsAndRemovingOneKeepsItsFirstState) {
  VRK_network net;
  int p = AddCpt(net, "p", 3);
  int q = AddCpt(net, "q", 2);
  int x = AddCpt(net, "x", 2, {}, {0.2, 0.8});
  // The new parent becomes a dimension ahead of x's own outcomes, and the single row {0.2, 0.8} is
  // copied for each of p's 3 states, so x keeps its distribution whatever p is.
  ASSERT_EQ(net.AddArc(p, x), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 2}));
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.2, 0.8, 0.2, 0.8, 0.2, 0.8}));
  ASSERT_EQ(net.AddArc(q, x), 0);
  // Twelve entries for dimensions {3, 2, 2}, with p varying slowest. Rows 0 and 1 belong to p's
  // first state, rows 2 to 5 to the others; as the rows differ, the check after the removal can
  // tell which ones survived.
  ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{
                0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6, 0.5, 0.5, 0.6, 0.4}),
            0);
  // Removing p keeps the rows of p's first state.
  ASSERT_EQ(net.RemoveArc(p, x), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2, 2}));
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.1, 0.9, 0.2, 0.8}));
}

TEST(Arcs, RemovingArcs) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  int x = AddCpt(net, "x", 2, {a, b, c});
  // Removal respects direction: a -> x exists, x -> a does not, so this is -2 and the existing arc
  // stays.
  EXPECT_EQ(net.RemoveArc(x, a), -2);
  EXPECT_EQ(net.RemoveArc(a, a), -2);
  EXPECT_EQ(net.RemoveArc(a, 9), -2);
  EXPECT_EQ(net.RemoveArc(b, x), 0);
  EXPECT_EQ(net.RemoveArc(b, x), -2);
  // Taking out the middle parent keeps the order of the rest, which matters because table
  // dimensions follow parent order.
  EXPECT_EQ(ToVector(net.GetNode(x)->Parents()), std::vector<int>({a, c}));
  EXPECT_EQ(ToVector(net.GetNode(b)->Children()), std::vector<int>());
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2, 2, 2}));
  EXPECT_EQ(net.RemoveAllArcs(), 0);
  for (int h : {a, b, c, x}) {
    EXPECT_EQ(net.GetNode(h)->Parents().GetSize(), 0);
    EXPECT_EQ(net.GetNode(h)->Children().GetSize(), 0);
  }
  EXPECT_EQ(net.GetMaxNumberOfParents(), 0);
}

TEST(Arcs, AddParentArcsSkipsExistingParentsAndStopsAtTheFirstRefusal) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  int x = AddCpt(net, "x", 2, {a});
  VRK_intArray list;
  for (int h : {a, b, c, c}) list.Add(h);
  // The existing parent a is passed over without an error, b and c are added, and the second c is
  // refused with -2. Arcs added before the refusal stay, so a caller cannot read a failure as
  // "nothing changed".
  EXPECT_EQ(net.AddParentArcs(x, list), -2);
  EXPECT_EQ(ToVector(net.GetNode(x)->Parents()), std::vector<int>({a, b, c}));
}

TEST(Arcs, PermuteParentsReordersTheTableDimensions) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 3);
  int x = AddCpt(net, "x", 2, {a, b},
                 {0.0, 1.0, 0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6, 0.5, 0.5});
  // A swap is its own inverse, so this test does not settle whether an entry names the old or the
  // new position of a parent.
  VRK_intArray swap;
  swap.Add(1);
  swap.Add(0);
  ASSERT_EQ(net.PermuteParents(x, swap), 0);
  EXPECT_EQ(ToVector(net.GetNode(x)->Parents()), std::vector<int>({b, a}));
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 2, 2}));
  // Row (b, a) of the new table is row (a, b) of the old one.
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.0, 1.0, 0.3, 0.7, 0.1, 0.9, 0.4, 0.6, 0.2,
                                                  0.8, 0.5, 0.5}));
  // One entry for two parents is not a permutation, hence -2.
  VRK_intArray bad;
  bad.Add(0);
  EXPECT_EQ(net.PermuteParents(x, bad), -2);
  EXPECT_EQ(net.PermuteParents(99, swap), -2);
  // A decision has no table to reorder and keeps its parent order.
  int d = tarsk_test::AddNode(net, 17, "d", 2, {a, b});
  EXPECT_EQ(net.PermuteParents(d, swap), -51);
  EXPECT_EQ(ToVector(net.GetNode(d)->Parents()), std::vector<int>({a, b}));
}

TEST(Arcs, CostArcsFormASeparateLayer) {
  VRK_network net;
  int a = AddCpt(net, "a", 3), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  int u = net.AddNode(8, "u");
  EXPECT_EQ(net.AddArc(a, c, 1), 0);
  EXPECT_EQ(net.AddArc(b, c, 1), 0);
  // A repeated cost arc has its own code, -32, where the ordinary layer answers -2.
  EXPECT_EQ(net.AddArc(a, c, 1), -32);
  EXPECT_EQ(net.AddArc(u, c, 1), -19);
  EXPECT_EQ(net.AddArc(c, a, 1), 0);  // cost arcs may form cycles
  EXPECT_EQ(net.GetNode(c)->Parents().GetSize(), 0);
  EXPECT_EQ(net.GetNode(a)->Children().GetSize(), 0);
  EXPECT_EQ(ToVector(net.GetNode(c)->GetCostParents()), std::vector<int>({a, b}));
  // One cost per combination of cost parent states, 3 for a times 2 for b; c's own outcomes add no
  // dimension.
  EXPECT_EQ(net.GetNode(c)->GetCost().GetSize(), 6);
  EXPECT_EQ(net.RemoveArc(c, b, 1), -2);
  EXPECT_EQ(net.RemoveArc(a, c, 1), 0);
  EXPECT_EQ(ToVector(net.GetNode(c)->GetCostParents()), std::vector<int>({b}));
  // Removing a -> c has left b -> c and c -> a, which form no cycle. The order covers the four
  // nodes, including u, which has no cost arc.
  VRK_intArray order;
  net.GetCostOrder(order);
  EXPECT_EQ(order.GetSize(), 4);
}

TEST(Arcs, TestGroupPropertyGoesWithTheLastCostChild) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2), c = AddCpt(net, "c", 2);
  net.AddArc(a, b, 1);
  net.AddArc(a, c, 1);
  // The mixed case value shows that "true" is matched without regard to case.
  net.GetNode(a)->Header().GetUserProperties().AddProperty("DIAG_TESTGROUPCOST", "tRuE");
  EXPECT_TRUE(net.IsTestGroupCost(a));
  net.RemoveArc(a, b, 1);
  EXPECT_TRUE(net.IsTestGroupCost(a));
  net.RemoveArc(a, c, 1);
  EXPECT_FALSE(net.IsTestGroupCost(a));
  // The property itself is deleted along with the last cost child, so a cost arc added later would
  // not bring the group back.
  EXPECT_EQ(net.GetNode(a)->Header().GetUserProperties().GetNumberOfProperties(), 0);
}

}  // namespace

}  // namespace arcs_test
