/*
 * Checks what node definitions offer whatever their type: neighbour lookup, reading and writing
 * the table, copying parameters and testing a parent's relevance, and then what a type change does
 * to arcs, tables, evidence and node settings. Tests that need nodes build their own network, so
 * nothing carries over between them. Definitions are reached through node handles, and calls
 * report 0 for success or a negative code for a refusal. After a refusal the tests also look at
 * the table, output argument or listener count, since a refused call must leave these as they
 * were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"
#include "support/counting_listener.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace definition_base_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::CountingListener;
using tarsk_test::DimensionsOf;
using tarsk_test::TableOf;

// Looks the definition up on every call, so a test that has just changed a node's type gets the
// definition now in force.
VRK_nodeDef* Def(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition(); }
TEST(DefinitionBase, ValidTypes) {
  for (int type : {4, 8, 17, 18, 20, 50, 82, 146, 274, 520}) EXPECT_TRUE(VRK_nodeDef::IsValidType(type));
  for (int type : {0, 1, 2, 16, 19, 21, 7, -1, 1024}) EXPECT_FALSE(VRK_nodeDef::IsValidType(type));
}

TEST(DefinitionBase, NeighboursAndIdentity) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 3);
  int x = AddCpt(net, "x", 2, {a, b});
  VRK_nodeDef* def = Def(net, x);
  EXPECT_EQ(ToVector(def->GetParents()), std::vector<int>({a, b}));
  EXPECT_EQ(ToVector(Def(net, a)->GetChildren()), std::vector<int>({x}));
  // The result is a position in the parent list, not a handle: b comes second in {a, b}, hence 1.
  // A node that is not a parent, here x itself, gives -2.
  EXPECT_EQ(def->FindParent(b), 1);
  EXPECT_EQ(def->FindParent(x), -2);
  EXPECT_STREQ(def->GetNodeId(), "x");
  EXPECT_STREQ(def->GetIdOf(b), "b");
  EXPECT_EQ(def->GetDefinitionOf(a), Def(net, a));
  const int chance[] = {18, 20};
  EXPECT_TRUE(def->IsOfType(chance, 2));
  // Moving the pointer on by one leaves only 20 in view, and x has type 18. With a count of 0
  // there is nothing to match, so the answer is false even though the array starts with 18.
  EXPECT_FALSE(def->IsOfType(chance + 1, 1));
  EXPECT_FALSE(def->IsOfType(chance, 0));
}

TEST(DefinitionBase, TableSetters) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int x = AddCpt(net, "x", 2, {p});
  VRK_nodeDef* def = Def(net, x);
  const std::vector<double> before = TableOf(net, x);
  // Each refusal says why: the caller of the engine has only the code.
  EXPECT_EQ(def->SetDefinition(std::vector<double>{0.1, 0.9, 0.2}), -4);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "The table of node 'x' holds 4 entries, not the 3 given");
  VRK_doubleArray items;
  for (double v : {0.1, 0.9, 0.2}) items.Add(v);
  // Clears the log first; otherwise the identical message from the previous refusal would satisfy
  // the next check.
  net.GetLogger()->Flush();
  EXPECT_EQ(def->SetDefinition(items), -4);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "The table of node 'x' holds 4 entries, not the 3 given");
  VRK_intArray sizes;
  // One dimension of 4 has as many entries as x's 2 by 2 table, so this refusal can only come from
  // the shape, not from the count.
  sizes.Add(4);
  net.GetLogger()->Flush();
  EXPECT_EQ(def->SetDefinition(VRK_matrix(sizes)), -4);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "The table given for node 'x' has other dimensions than its own");
  EXPECT_EQ(TableOf(net, x), before);
  // The fourth value completes the two rows, (0.1, 0.9) and (0.2, 0.8), and the same array is now
  // accepted.
  items.Add(0.8);
  EXPECT_EQ(def->SetDefinition(items), 0);
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.1, 0.9, 0.2, 0.8}));

  const VRK_matrix* read = nullptr;
  EXPECT_EQ(def->GetDefinition(read), 0);
  EXPECT_EQ(read, def->GetDefinitionMatrix());
  VRK_matrix* change = nullptr;
  EXPECT_EQ(def->GetDefinitionForChange(change), 0);

  // Copying parameters between definitions of the same type.
  int y = AddCpt(net, "y", 2, {p});
  // The argument is the target: x's table is written into y, which has the same 2 by 2 shape.
  EXPECT_EQ(def->CopyParameters(*Def(net, y)), 0);
  EXPECT_EQ(TableOf(net, y), TableOf(net, x));
  int z = AddCpt(net, "z", 3, {p});
  // With three outcomes z needs 2 * 3 = 6 entries, so x's 4 do not fit.
  EXPECT_EQ(def->CopyParameters(*Def(net, z)), -4);

  int d = net.AddNode(17, "d");
  // read still points at x's matrix from the earlier call, so the null check below proves that a
  // failed read clears the pointer.
  EXPECT_EQ(Def(net, d)->GetDefinition(read), -51);
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(Def(net, d)->SetDefinition(items), -51);
  EXPECT_EQ(Def(net, d)->CopyParameters(*Def(net, y)), -51);
}

TEST(DefinitionBase, DefaultParentRelevance) {
  VRK_network net;
  int p = AddCpt(net, "p", 3), q = AddCpt(net, "q", 2);
  int x = AddCpt(net, "x", 2, {p, q},
                 {0.2, 0.8, 0.3, 0.7, 0.2, 0.8, 0.3, 0.7, 0.2, 0.8, 0.3, 0.7});
  bool relevant = true;
  // Every state of p gives the same distributions; q's states differ.
  ASSERT_EQ(Def(net, x)->IsParentRelevant(0, relevant, 0.0), 0);
  EXPECT_FALSE(relevant);
  ASSERT_EQ(Def(net, x)->IsParentRelevant(1, relevant, 0.0), 0);
  EXPECT_TRUE(relevant);
  // (sqrt 0.2 - sqrt 0.3)^2 = 0.01010 and (sqrt 0.8 - sqrt 0.7)^2 = 0.00334
  // add up to 0.01344: below 0.12^2, above 0.11^2, and the first term alone
  // is above 0.1^2.
  for (double eps : {0.12, 0.11, 0.1}) {
    ASSERT_EQ(Def(net, x)->IsParentRelevant(1, relevant, eps), 0);
    // 0.115 merely separates the tested values. The distance is sqrt(0.01344), about 0.116, so q
    // counts as relevant at 0.11 and 0.1 but not at 0.12.
    EXPECT_EQ(relevant, eps < 0.115) << eps;
  }
  // The loop left this true. Starting from false shows that a refused index does not write the
  // result.
  relevant = false;
  EXPECT_EQ(Def(net, x)->IsParentRelevant(3, relevant, 0.0), -2);
  EXPECT_EQ(Def(net, x)->IsParentRelevant(-1, relevant, 0.0), -2);
  EXPECT_FALSE(relevant);
  // A type 17 node has no table to compare, and its parent is reported as relevant even so.
  int d = tarsk_test::AddNode(net, 17, "d", 2, {p});
  ASSERT_EQ(Def(net, d)->IsParentRelevant(0, relevant, 0.0), 0);
  EXPECT_TRUE(relevant);
}

TEST(ChangeType, SameTypeChangesNothing) {
  VRK_network net;
  int x = AddCpt(net, "x", 2);
  CountingListener listener;
  net.SetUpdateListener(&listener);
  net.SetAutoUpdate(true);
  // Switching automatic updating on already causes one call, which is the baseline for the counts
  // below.
  ASSERT_EQ(listener.calls, 1);
  EXPECT_EQ(net.GetNode(x)->ChangeType(18), 0);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(net.GetNode(x)->ChangeType(7), -51);
  EXPECT_EQ(net.GetNode(x)->ChangeType(20), 0);
  // This count spans the refused code 7 and the real change to 20; together they add a single
  // call.
  EXPECT_EQ(listener.calls, 2);
}

TEST(ChangeType, ArcsTheNewTypeRefusesAreRemovedFirst) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int x = AddCpt(net, "x", 3, {p});
  int c = AddCpt(net, "c", 2, {x});
  int d = net.AddNode(17, "d");
  ASSERT_EQ(net.AddArc(d, x), 0);
  // The pointer is kept across the conversion, which changes the node in place.
  VRK_node* node = net.GetNode(x);
  node->SetQuestion("Why?");
  node->SetDiagType(0);
  node->SetRanked(true);
  ASSERT_EQ(node->ChangeType(8), 0);
  // A utility may have chance and decision parents but no chance children.
  EXPECT_EQ(ToVector(node->Parents()), std::vector<int>({p, d}));
  EXPECT_EQ(ToVector(node->Children()), std::vector<int>());
  // Without x as a parent, c's table shrinks from 3 by 2 to its own two outcomes.
  EXPECT_EQ(DimensionsOf(net, c), std::vector<int>({2}));
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2, 2, 1}));
  EXPECT_EQ(node->GetDiagFlags(), 2);
  EXPECT_EQ(node->GetQuestion(), nullptr);
  EXPECT_EQ(node->GetValue()->GetType(), 4);

  // A decision that becomes a utility loses its chance children.
  ASSERT_EQ(net.AddArc(d, c), 0);
  ASSERT_EQ(net.GetNode(d)->ChangeType(8), 0);
  // d also had an arc to x, which is a utility by now, so that arc has to go as well as the one to
  // c.
  EXPECT_EQ(ToVector(net.GetNode(d)->Children()), std::vector<int>());
  EXPECT_EQ(ToVector(net.GetNode(c)->Parents()), std::vector<int>());
}

TEST(ChangeType, EvidenceThatStillFitsIsKept) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  // Outcome 2 is the last of three, so it stays in range only if each conversion keeps the outcome
  // count.
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(2), 0);
  ASSERT_EQ(net.GetNode(x)->ChangeType(20), 0);
  EXPECT_EQ(net.GetNode(x)->GetValue()->GetEvidence(), 2);
  ASSERT_EQ(net.GetNode(x)->ChangeType(17), 0);
  EXPECT_EQ(net.GetNode(x)->GetValue()->GetType(), 6);
  EXPECT_EQ(net.GetNode(x)->GetValue()->GetEvidence(), 2);
}

// Every type code has a definition now; the arcs the new type does not allow
// go, the others stay, and the tables they touched follow.
TEST(ChangeType, ArcsTheNewTypeRefusesAreDropped) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int q = AddCpt(net, "q", 2);
  int x = AddCpt(net, "x", 2, {p, q}, {0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6});
  int c = AddCpt(net, "c", 3, {x}, {0.1, 0.2, 0.7, 0.5, 0.25, 0.25});
  int d = net.AddNode(17, "d");
  ASSERT_EQ(net.AddArc(d, x), 0);

  // A MAU node takes only the decision among these parents and no child.
  EXPECT_EQ(net.GetNode(x)->ChangeType(520), 0);
  EXPECT_EQ(Def(net, x)->GetType(), 520);
  EXPECT_EQ(ToVector(net.GetNode(x)->Parents()), std::vector<int>({d}));
  EXPECT_EQ(ToVector(net.GetNode(x)->Children()), std::vector<int>());
  // Both ends of a dropped arc are checked, since a handle left in either list would leave the
  // graph inconsistent.
  EXPECT_EQ(ToVector(net.GetNode(p)->Children()), std::vector<int>());
  EXPECT_EQ(ToVector(net.GetNode(c)->Parents()), std::vector<int>());
  EXPECT_EQ(DimensionsOf(net, c), std::vector<int>({3}));
  EXPECT_EQ(net.IsAcyclic(), 1);

  // A decision loses its parents inside the conversion; the new equation
  // node takes parents again.
  int e = tarsk_test::AddNode(net, 17, "e", 2, {p, q});
  EXPECT_EQ(net.GetNode(e)->ChangeType(4), 0);
  EXPECT_EQ(ToVector(net.GetNode(e)->Parents()), std::vector<int>());
  EXPECT_EQ(Def(net, e)->GetType(), 4);
  // q was a parent of e before the conversion. Adding it again succeeds and lists it once, so no
  // trace of the old arc remained.
  EXPECT_EQ(net.AddArc(q, e), 0);
  EXPECT_EQ(ToVector(net.GetNode(e)->Parents()), std::vector<int>({q}));
}

}  // namespace

}  // namespace definition_base_test
