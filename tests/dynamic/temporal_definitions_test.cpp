// Temporal arcs of any order into non-equation plate nodes: the parent
// layout of every order's definition, the queries, removal, and the edits of
// ordinary arcs and temporal types that reach the definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace temporal_definitions_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;
using Pairs = std::vector<std::pair<int, int>>;

// Copies the engine's array into a std::vector, so that a test can compare it with a literal list
// and a failure prints both.
std::vector<int> List(const VRK_intArray& a) {
  std::vector<int> out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(a[i]);
  return out;
}

// The owner nodes standing behind the parents of the definition of (c, k).
std::vector<int> DefinitionParents(VRK_network& net, int c, int k) {
  // Works through the definition that slice k of c uses and drops the lag of each pair. What is
  // left is the parent order of that table, its own outcomes not included. The status is not
  // checked here, so tests that care about it call GetUnrolledParents themselves.
  std::vector<std::pair<int, int>> unrolled;
  net.FindDbnImpl()->GetUnrolledParents(c, k, unrolled);
  std::vector<int> out;
  for (const auto& p : unrolled) out.push_back(p.first);
  return out;
}

// A plate child c with a contemporal parent A and an anchor parent B, and
// the plate nodes p, q, r that become its temporal parents.
struct Plate {
  // The ordinary arcs A -> C and B -> C are made first, while all nodes are still contemporal. C,
  // P, Q and R then enter the plate (type 3) and B becomes an anchor (type 1), while A stays
  // contemporal (type 0).
  Plate() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 3, {}, {0.2, 0.3, 0.5});
    // P(c | A, B): rows (a, b) in order.
    c = AddCpt(net, "C", 2, {a, b}, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6, 0.5, 0.5, 0.6, 0.4});
    // Q has three outcomes where P and R have two, so a table over Q differs in size from one over
    // the others.
    p = AddCpt(net, "P", 2);
    q = AddCpt(net, "Q", 3);
    r = AddCpt(net, "R", 2);
    // EXPECT is used because gtest's ASSERT macros return from the function, which does not
    // compile inside a constructor.
    for (int h : {c, p, q, r}) EXPECT_EQ(net.SetTemporalType(h, 3), 0);
    EXPECT_EQ(net.SetTemporalType(b, 1), 0);
  }
  VRK_network net;
  int a, b, c, p, q, r;
};

TEST(TemporalDefinitions, FirstArcCopiesTheTableWithoutAnchorsAndAppendsTheParent) {
  Plate t;
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  // The anchor B is still an ordinary parent of C, but slices after the first do not refer to it.
  // The order-1 layout is therefore the remaining ordinary parent A, followed by the temporal
  // parent P.
  EXPECT_EQ(DefinitionParents(t.net, t.c, 1), (std::vector<int>{t.a, t.p}));
  const VRK_matrix* table = t.net.GetNode(t.c)->GetDefinition()->GetTemporalDefinition(1);
  ASSERT_NE(table, nullptr);
  // The dimensions are A, P and C's own outcomes last, 2 * 2 * 2 = 8 entries, with C's outcome
  // varying fastest.
  ASSERT_EQ(table->GetNumberOfDimensions(), 3);
  EXPECT_EQ(table->GetSizeOfDimension(0), 2);
  EXPECT_EQ(table->GetSizeOfDimension(1), 2);
  // B removed keeps its first outcome's rows; the new parent repeats them.
  for (int av = 0; av < 2; av++)
    for (int pv = 0; pv < 2; pv++) {
      // For av = 1 and pv = 0 the index is (1 * 2 + 0) * 2 = 4. The value comes from the row a =
      // 1, b = 0 of the ordinary table, the fourth row, which holds 0.4 and 0.6.
      EXPECT_DOUBLE_EQ((*table)[(av * 2 + pv) * 2], av == 0 ? 0.1 : 0.4);
      EXPECT_DOUBLE_EQ((*table)[(av * 2 + pv) * 2 + 1], av == 0 ? 0.9 : 0.6);
    }
}

TEST(TemporalDefinitions, HigherOrdersInheritLowerParentsAtTheSamePositions) {
  Plate t;
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  // The first arc of order 2 creates that order's definition. It starts from the parents of order
  // 1 and appends its own, giving A, P, Q.
  ASSERT_EQ(t.net.AddTemporalArc(t.q, t.c, 2), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.p, t.q}));
  // R joins order 1 after order 2 exists. It has to be inserted there before Q, not appended, so
  // that the inherited parents keep the positions they have in order 1.
  ASSERT_EQ(t.net.AddTemporalArc(t.r, t.c, 1), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 1), (std::vector<int>{t.a, t.p, t.r}));
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.p, t.r, t.q}));

  VRK_intArray parents, orders;
  // This query lists only the parents that an order has of its own. Inherited ones are left out,
  // so order 2 answers Q alone although its table also has A, P and R.
  ASSERT_EQ(t.net.GetTemporalParents(t.c, 1, parents), 0);
  EXPECT_EQ(List(parents), (std::vector<int>{t.p, t.r}));
  // Emptied before reuse, so that the expectation does not depend on whether the call appends or
  // replaces.
  parents.SetSize(0);
  ASSERT_EQ(t.net.GetTemporalParents(t.c, 2, parents), 0);
  EXPECT_EQ(List(parents), (std::vector<int>{t.q}));
  ASSERT_EQ(t.net.GetTemporalOrders(t.c, orders), 0);
  EXPECT_EQ(List(orders), (std::vector<int>{1, 2}));
  // The order-2 layout is A, P, R, Q, counted from 0, so Q stands at 3. P is in that table too,
  // but its arc is of order 1, and asking for it at order 2 gives -1.
  EXPECT_EQ(t.net.GetTemporalParentPosition(t.q, t.c, 2), 3);
  EXPECT_EQ(t.net.GetTemporalParentPosition(t.p, t.c, 2), -1);
  EXPECT_EQ(t.net.GetMaxNodeTemporalOrder(t.c), 2);
  EXPECT_EQ(t.net.GetMaxTemporalOrder(), 2);

  Pairs unrolled;
  ASSERT_EQ(t.net.GetUnrolledParents(t.c, 1, unrolled), 0);
  EXPECT_EQ(unrolled, (Pairs{{t.a, 0}, {t.p, 1}, {t.r, 1}}));
  unrolled.clear();
  // Slice 5 lies past the largest order, 2, and so uses the order-2 definition. The second number
  // of a pair is the lag of the arc itself: inherited P and R keep 1, Q has 2 and the contemporal
  // A has 0.
  ASSERT_EQ(t.net.GetUnrolledParents(t.c, 5, unrolled), 0);
  EXPECT_EQ(unrolled, (Pairs{{t.a, 0}, {t.p, 1}, {t.r, 1}, {t.q, 2}}));

  Pairs children;
  // Seen from the parent, a pair is the child and the order of the arc. The inherited use of P in
  // C's order-2 table is not a second arc and is not listed.
  ASSERT_EQ(t.net.GetTemporalChildren(t.p, children), 0);
  EXPECT_EQ(children, (Pairs{{t.c, 1}}));
}

TEST(TemporalDefinitions, RemovingTheLastOwnParentDropsThatOrder) {
  Plate t;
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  ASSERT_EQ(t.net.AddTemporalArc(t.q, t.c, 2), 0);
  // P is the only parent that order 1 has of its own, so order 1 disappears with it. Order 2
  // survives through Q but loses the P it had inherited.
  ASSERT_EQ(t.net.RemoveTemporalArc(t.p, t.c, 1), 0);
  VRK_intArray orders;
  t.net.GetTemporalOrders(t.c, orders);
  EXPECT_EQ(List(orders), (std::vector<int>{2}));
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.q}));
  EXPECT_EQ(t.net.RemoveTemporalArc(t.p, t.c, 1), -2);
  // A node with a lowest order of 2 has no parents in a slice of order 1.
  Pairs unrolled;
  // The 7 is a value the call would not return here, which shows that -1 is really written.
  int definition = 7;
  // Having no definition for the slice is no error: the status is 0, the list stays empty even of
  // the contemporal parent A, and the definition index is -1.
  ASSERT_EQ(t.net.FindDbnImpl()->GetUnrolledParents(t.c, 1, unrolled, &definition), 0);
  EXPECT_TRUE(unrolled.empty());
  EXPECT_EQ(definition, -1);
}

TEST(TemporalDefinitions, RefusalsChangeNothing) {
  Plate t;
  int contemporal = AddCpt(t.net, "D", 2);
  struct Case {
    int parent, child, order;
  } cases[] = {{t.p, t.c, 0}, {t.p, t.c, -1}, {contemporal, t.c, 1}, {t.p, contemporal, 1}, {99, t.c, 1}};
  // The cases are an order of 0, a negative order, a contemporal parent, a contemporal child and a
  // handle that names no node. The existence query answers plain 0 for them as well, not an error
  // code.
  for (const Case& k : cases) {
    EXPECT_EQ(t.net.AddTemporalArc(k.parent, k.child, k.order), -2);
    EXPECT_EQ(t.net.TemporalArcExists(k.parent, k.child, k.order), 0);
  }
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  // A duplicate arc is refused with the same code as the cases above, and the arc already there
  // stays.
  EXPECT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), -2);
  EXPECT_EQ(t.net.TemporalArcExists(t.p, t.c, 1), 1);
  // A parent the child's definition type refuses is answered, not dropped.
  int utility = t.net.AddNode(8, "U");
  // The utility node is put into the plate first. Otherwise its temporal type would be the reason
  // for the refusal, and the test of the definition types would not be reached.
  ASSERT_EQ(t.net.SetTemporalType(utility, 3), 0);
  EXPECT_EQ(t.net.AddTemporalArc(utility, t.c, 1), -51);
  EXPECT_STREQ(t.net.GetLogger()->GetLastErrorMessage(),
               "A temporal arc from the utility node 'U' to the chance node 'C' is not allowed: a utility node can have "
               "no children but the multi-attribute utility nodes that combine it");
  EXPECT_EQ(t.net.TemporalArcExists(utility, t.c, 1), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 1), (std::vector<int>{t.a, t.p}));
}

TEST(TemporalDefinitions, OrdinaryArcsAndTypeChangesReachEveryOrder) {
  Plate t;
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  ASSERT_EQ(t.net.AddTemporalArc(t.q, t.c, 2), 0);
  int d = AddCpt(t.net, "D", 2);
  // A new ordinary parent goes behind the ordinary ones and before the temporal ones, in the
  // tables of both orders. Positions of temporal parents therefore shift when an ordinary arc is
  // added.
  ASSERT_EQ(t.net.AddArc(d, t.c), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 1), (std::vector<int>{t.a, d, t.p}));
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, d, t.p, t.q}));
  // As an anchor, D leaves the temporal definitions while its ordinary arc into C remains.
  ASSERT_EQ(t.net.SetTemporalType(d, 1), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.p, t.q}));
  // The opposite change: B is no longer an anchor and enters the temporal definitions. It takes
  // its place in the ordinary parent order, right after A, and is not appended.
  ASSERT_EQ(t.net.SetTemporalType(t.b, 0), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.b, t.p, t.q}));
  ASSERT_EQ(t.net.DeleteNode(t.b), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.p, t.q}));
  // Deleting a node acts like removing its temporal arcs. Order 1 had only P and is dropped, and
  // order 2 keeps A and Q.
  ASSERT_EQ(t.net.DeleteNode(t.p), 0);
  EXPECT_EQ(DefinitionParents(t.net, t.c, 2), (std::vector<int>{t.a, t.q}));
  VRK_intArray orders;
  t.net.GetTemporalOrders(t.c, orders);
  EXPECT_EQ(List(orders), (std::vector<int>{2}));
  // Outcome edits follow: the temporal table of C keeps q's three outcomes
  // and C's two, then C's three.
  ASSERT_EQ(t.net.GetNode(t.c)->GetDefinition()->AddOutcome(nullptr), 0);
  const VRK_matrix* table = t.net.GetNode(t.c)->GetDefinition()->GetTemporalDefinition(2);
  // The dimensions are now A, Q and C, with sizes 2, 3 and 3. Dimension 2 is C's own and has grown
  // from 2 to 3.
  ASSERT_EQ(table->GetNumberOfDimensions(), 3);
  EXPECT_EQ(table->GetSizeOfDimension(2), 3);
}

// A temporal parent's outcome edits reach the temporal tables exactly as an
// ordinary parent's reach its children: Z's order-1 table over X[t-1] and
// Y's ordinary table over X start equal and must stay equal.
TEST(TemporalDefinitions, OutcomeEditsOfATemporalParentFollowTheOrdinaryRules) {
  VRK_network net;
  int x = AddCpt(net, "X", 3);
  const std::vector<double> table = {0.1, 0.9, 0.2, 0.8, 0.3, 0.7};
  int y = AddCpt(net, "Y", 2, {x}, table);
  int z = AddCpt(net, "Z", 2);
  // The order matters: X comes last because a plate node's children must be plate or terminal
  // nodes, and Y is its ordinary child. With X first, the change would be refused.
  for (int h : {y, z, x}) ASSERT_EQ(net.SetTemporalType(h, 3), 0);
  ASSERT_EQ(net.AddTemporalArc(x, z, 1), 0);
  VRK_nodeDef* zDef = net.GetNode(z)->GetDefinition();
  // The order-1 table of Z has the dimensions X and Z, 3 * 2 entries, the same shape as Y's table,
  // so the same numbers fit both.
  ASSERT_EQ(zDef->SetTemporalDefinition(1, table), 0);
  // Fetches the matrix afresh at every call instead of keeping a pointer, so the comparison reads
  // the table as it stands after the latest edit.
  auto temporal = [&] {
    const VRK_matrix* m = zDef->GetTemporalDefinition(1);
    return std::vector<double>(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
  };
  VRK_nodeDef* xDef = net.GetNode(x)->GetDefinition();
  VRK_intArray permutation;
  for (int i : {2, 0, 1}) permutation.Add(i);
  ASSERT_EQ(xDef->ChangeOrderOfOutcomes(permutation), 0);
  EXPECT_EQ(temporal(), TableOf(net, y));
  ASSERT_EQ(xDef->RemoveOutcome(1), 0);
  EXPECT_EQ(temporal(), TableOf(net, y));
  ASSERT_EQ(xDef->AddOutcome(nullptr), 0);
  EXPECT_EQ(temporal(), TableOf(net, y));
  // X went from three outcomes to two and back to three, so 3 * 2 = 6 entries are expected. This
  // guards against both tables being equal but of the wrong size.
  EXPECT_EQ(temporal().size(), 6u);
}

TEST(TemporalTypes, RulesOfChange) {
  VRK_network net;
  int x = AddCpt(net, "X", 2);
  int y = AddCpt(net, "Y", 2, {x});
  int z = AddCpt(net, "Z", 2, {y});
  EXPECT_EQ(net.SetTemporalType(y, 3), -2);  // a contemporal child
  EXPECT_EQ(net.SetTemporalType(z, 2), 0);   // no children at all
  EXPECT_EQ(net.SetTemporalType(y, 2), 0);   // its only child is terminal
  // Allowed because the only child, Z, became terminal above. With Z still contemporal the same
  // call was refused.
  EXPECT_EQ(net.SetTemporalType(y, 3), 0);
  EXPECT_EQ(net.SetTemporalType(x, 2), -2);  // a plate child
  EXPECT_EQ(net.SetTemporalType(z, 1), -2);  // a plate parent
  EXPECT_EQ(net.SetTemporalType(z, 0), -2);
  EXPECT_EQ(net.SetTemporalType(y, 7), -4);
  // A node may be its own temporal parent. From here on Y has a temporal arc, and that alone keeps
  // it in the plate.
  ASSERT_EQ(net.AddTemporalArc(y, y, 1), 0);
  for (int type : {0, 1, 2}) EXPECT_EQ(net.SetTemporalType(y, type), -2) << type;
  // A type that is none is refused as such first, whatever the arcs.
  EXPECT_EQ(net.SetTemporalType(y, 7), -4);
  EXPECT_EQ(net.GetTemporalType(y), 3);
  ASSERT_EQ(net.RemoveTemporalArc(y, y, 1), 0);
  EXPECT_EQ(net.SetTemporalType(y, 0), 0);  // without temporal arcs
  EXPECT_EQ(net.SetTemporalType(x, 1), 0);
}

// Refusals name the temporal types with their articles ("an anchor node",
// "a plate node"), here in C (contemporal) -> A (anchor) -> P (plate) -> R
// (terminal).
TEST(TemporalTypes, RefusalsSayTheTypeWithItsArticle) {
  struct Case {
    const char* name;
    // Finds its nodes by identifier, since the network is built anew for every case and does not
    // exist yet when the table of cases is written.
    std::function<int(VRK_network&)> refused;
    const char* message;
  };
  const Case cases[] = {
      {"the anchor's parent made a plate node",
       [](VRK_network& net) { return net.SetTemporalType(net.FindNode("C"), 3); },
       "Node 'C' cannot become a plate node: its child 'A' is an anchor node, and a plate node's children must be "
       "plate or terminal nodes"},
      {"the plate's child made an anchor",
       [](VRK_network& net) { return net.SetTemporalType(net.FindNode("R"), 1); },
       "Node 'R' cannot become an anchor node: its parent 'P' is a plate node, and a plate node's children must be "
       "plate or terminal nodes"},
      {"a temporal arc from the anchor",
       [](VRK_network& net) { return net.AddTemporalArc(net.FindNode("A"), net.FindNode("P"), 1); },
       "Cannot add the temporal arc from 'A' to 'P': node 'A' is an anchor node, and temporal arcs join plate "
       "nodes only"},
      {"evidence in slice 1 of the anchor",
       [](VRK_network& net) { return net.GetNode(net.FindNode("A"))->GetValue()->SetTemporalEvidence(1, 0); },
       "Cannot set the evidence of slice 1 of node 'A': it is an anchor node, and only plate nodes have evidence "
       "per slice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int contemporal = AddCpt(net, "C", 2);
    int anchor = AddCpt(net, "A", 2, {contemporal});
    int plate = AddCpt(net, "P", 2, {anchor});
    int terminal = AddCpt(net, "R", 2, {plate});
    // The plate node is set last, once its child R is terminal; a contemporal child would make the
    // change fail.
    ASSERT_EQ(net.SetTemporalType(anchor, 1), 0);
    ASSERT_EQ(net.SetTemporalType(terminal, 2), 0);
    ASSERT_EQ(net.SetTemporalType(plate, 3), 0);
    // Three slices make slice 1 a real slice, so the evidence case is refused for the node's type
    // and not for the slice number.
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    EXPECT_NE(c.refused(net), 0);
    // Fatal on purpose: the last message is read only when at least one was logged.
    ASSERT_GT(net.GetLogger()->GetNumberOfErrors(), 0);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.message);
  }
}

TEST(TemporalTypes, NewPartDefaultsAndSliceCount) {
  VRK_network net;
  EXPECT_EQ(net.GetNumberOfSlices(), 0);
  EXPECT_EQ(net.GetMaxTemporalOrder(), 0);
  // A count below 1 is refused and makes no dynamic part.
  for (int count : {0, -3}) {
    EXPECT_EQ(net.SetNumberOfSlices(count), -4);
    EXPECT_EQ(net.GetNumberOfSlices(), 0);
    EXPECT_EQ(net.FindDbnImpl(), nullptr);
  }
  ASSERT_EQ(net.SetNumberOfSlices(5), 0);
  EXPECT_EQ(net.GetNumberOfSlices(), 5);
  // A dynamic part without temporal arcs answers -1, while a network with no such part answers 0
  // above. Callers can tell the two apart by this.
  EXPECT_EQ(net.GetMaxTemporalOrder(), -1);
  int rect[4], left, right;
  net.FindDbnImpl()->GetPlateLayout(rect, left, right);
  EXPECT_EQ((std::vector<int>{rect[0], rect[1], rect[2], rect[3], left, right}),
            (std::vector<int>{320, 170, 600, 300, 120, 120}));
}

TEST(TemporalEvidence, KindsSlicesAndClearing) {
  VRK_network net;
  int x = AddCpt(net, "X", 3);
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  VRK_dbnImpl* dbn = net.FindDbnImpl();
  // Evidence is accepted here for slices beyond any count set so far; SetNumberOfSlices has not
  // been called yet.
  ASSERT_EQ(dbn->SetTemporalEvidence(x, 3, 2), 0);
  EXPECT_EQ(dbn->GetTemporalEvidence(x, 3), 2);
  EXPECT_EQ(dbn->SetTemporalContEvidence(x, 3, 1.5), -51);  // no intervals
  std::vector<double> bounds = {0.0, 1.0, 2.0, 3.0};
  // Three outcomes need four bounds. Once the intervals exist, a number can be given as evidence.
  ASSERT_EQ(dynamic_cast<VRK_discDef*>(net.GetNode(x)->GetDefinition())->SetIntervals(bounds, false), 0);
  ASSERT_EQ(dbn->SetTemporalContEvidence(x, 3, 1.5), 0);
  // The number has replaced outcome 2 as the evidence of slice 3. The discrete query answers -2
  // for such evidence, and the number itself comes from GetTemporalContEvidence.
  EXPECT_EQ(dbn->GetTemporalEvidence(x, 3), -2);
  double value = 0;
  ASSERT_EQ(dbn->GetTemporalContEvidence(x, 3, value), 0);
  EXPECT_EQ(value, 1.5);
  for (int s : {1, 2, 5}) ASSERT_EQ(dbn->SetTemporalVirtualEvidence(x, s, {0.1, 0.2, 0.7}), 0);
  EXPECT_TRUE(dbn->IsTemporalVirtualEvidence(x, 5));
  // Three slices are numbered 0 to 2. Evidence of slices 3 and 5 is dropped by the cut, while that
  // of 1 and 2 stays.
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  EXPECT_TRUE(dbn->IsTemporalEvidence(x, 1));
  EXPECT_TRUE(dbn->IsTemporalEvidence(x, 2));
  EXPECT_FALSE(dbn->IsTemporalEvidence(x, 3));
  EXPECT_FALSE(dbn->IsTemporalEvidence(x, 5));
  EXPECT_EQ(net.SetNumberOfSlices(0), -4);
  EXPECT_EQ(dbn->ClearTemporalEvidence(x, 2), 0);
  // Clearing a slice that holds no evidence is reported as -2, not passed over. Slice 1 still has
  // its evidence until the next line clears the whole network.
  EXPECT_EQ(dbn->ClearTemporalEvidence(x, 2), -2);
  net.ClearAllEvidence();
  EXPECT_FALSE(dbn->HasTemporalEvidence(x));
}

// Evidence of later slices, kept by the dynamic part, is tested as the
// node's own evidence of slice 0 is: likelihoods one per outcome in [0, 1]
// and not all 0, a number inside the intervals; a refusal stores nothing.
TEST(TemporalEvidence, LaterSlicesRefuseWhatSliceZeroRefuses) {
  VRK_network net;
  int x = AddCpt(net, "X", 3);
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(4), 0);
  std::vector<double> bounds = {0.0, 1.0, 2.0, 3.0};
  ASSERT_EQ(dynamic_cast<VRK_discDef*>(net.GetNode(x)->GetDefinition())->SetIntervals(bounds, false), 0);
  VRK_nodeVal* value = net.GetNode(x)->GetValue();
  struct Likelihoods {
    std::vector<double> values;
    int code;
  } likelihoods[] = {
      {{0.1, 0.2, 0.7}, 0}, {{NAN, 0.2, 0.7}, -4}, {{-0.1, 0.2, 0.7}, -4}, {{0.1, 1.5, 0.7}, -4},
      {{0, 0, 0}, -3},      {{0.5, 0.5}, -2},
  };
  for (const Likelihoods& c : likelihoods) {
    // The same call serves both slices: 0 is the node's own evidence and 2 goes to the dynamic
    // part. Running both against one expected code shows that they follow the same rules.
    for (int slice : {0, 2}) {
      // Clearing before each call makes the later check depend on this call alone; evidence left
      // from an accepted case would hide a refusal that stores something.
      net.ClearAllEvidence();
      EXPECT_EQ(value->SetTemporalEvidence(slice, c.values), c.code) << slice;
      EXPECT_EQ(value->IsTemporalVirtualEvidence(slice), c.code == 0) << slice;
    }
  }
  struct Number {
    double value;
    int code;
  } numbers[] = {{1.5, 0}, {3.0, 0}, {NAN, -2}, {3.5, -2}, {-HUGE_VAL, -2}};
  // The upper bound 3.0 belongs to the last interval and is accepted, while 3.5, minus infinity
  // and NaN lie in no interval.
  for (const Number& c : numbers) {
    for (int slice : {0, 2}) {
      net.ClearAllEvidence();
      EXPECT_EQ(value->SetTemporalEvidence(slice, c.value), c.code) << slice << " " << c.value;
      EXPECT_EQ(value->IsTemporalContEvidence(slice), c.code == 0) << slice << " " << c.value;
    }
  }
}

TEST(TemporalParts, CopiesCarryDefinitionsAndEvidence) {
  Plate t;
  ASSERT_EQ(t.net.AddTemporalArc(t.p, t.c, 1), 0);
  ASSERT_EQ(t.net.FindDbnImpl()->SetTemporalEvidence(t.c, 2, 1), 0);
  // The copy keeps the node handles, so t.c and t.a name the same nodes in it.
  VRK_network copy(t.net, 0);
  EXPECT_EQ(DefinitionParents(copy, t.c, 1), (std::vector<int>{t.a, t.p}));
  // Both sides are dereferenced so that the matrices are compared by content, not by address.
  EXPECT_TRUE(*copy.GetNode(t.c)->GetDefinition()->GetTemporalDefinition(1) ==
              *t.net.GetNode(t.c)->GetDefinition()->GetTemporalDefinition(1));
  EXPECT_EQ(copy.FindDbnImpl()->GetTemporalEvidence(t.c, 2), 1);
  // With this flag the plate, its definitions and its evidence stay behind, and the copy is an
  // ordinary network.
  VRK_network flat(t.net, VRK_network::kCopyNoDynamicPart);
  EXPECT_EQ(flat.FindDbnImpl(), nullptr);
  EXPECT_EQ(flat.IsDynamic(), 0);
}

}  // namespace

}  // namespace temporal_definitions_test
