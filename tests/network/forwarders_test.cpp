/*
 * Checks that calls on a network return the right codes and carry their changes through to what
 * depends on them: the optional dynamic part, user functions, probability tables, cost tables,
 * saved cases and computed values. A status of 0 is success and a negative one a refusal, and
 * several tests also assert that a refusal left the earlier state alone. Validity flags are the
 * usual probe: a change that makes computed values stale must clear them, a refused one must not.
 * The tests build their own networks and share none, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace forwarders_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

// Every question of the temporal structure, and every temporal change that
// is refused, on a network without a dynamic part: it answers as a network
// with a new, empty part does (the same code, the same outputs, the same
// message logged), and still has no part, its slice count 0 and its largest
// temporal order 0.
TEST(DynamicForwarders, QueriesAndRefusalsWithoutADynamicPartCreateNone) {
  // Runs twice, on two separately built networks, so an entry must keep no state between runs;
  // otherwise the two texts could differ for reasons unrelated to the dynamic part.
  struct Call {
    const char* what;
    std::function<std::string(VRK_network&, int a, int b)> run;  // the answer and outputs, as text
  };
  // The leading space sets each pair off from the status code printed before it: a status of 2
  // with the pairs (0, 1) and (3, 1) reads "2 0/1 3/1". Two entries below capture this lambda by
  // reference, so it has to outlive the calls.
  auto pairs = [](const std::vector<std::pair<int, int>>& list) {
    std::string text;
    for (const auto& p : list) text += " " + std::to_string(p.first) + "/" + std::to_string(p.second);
    return text;
  };
  // The handles passed in are those of an arc A -> B: a is the parent and b the child. That is why
  // the entry for unrolled parents asks about b, and the one for temporal children about a.
  const std::vector<Call> calls = {
      {"TemporalArcExists", [](VRK_network& net, int a, int b) { return std::to_string(net.TemporalArcExists(a, b, 1)); }},
      {"GetMaxNodeTemporalOrder", [](VRK_network& net, int a, int) { return std::to_string(net.GetMaxNodeTemporalOrder(a)); }},
      {"GetTemporalOrders",
       [](VRK_network& net, int a, int) {
         VRK_intArray orders;
         return std::to_string(net.GetTemporalOrders(a, orders)) + " " + std::to_string(orders.GetSize());
       }},
      {"GetTemporalParents",
       [](VRK_network& net, int a, int) {
         VRK_intArray parents;
         return std::to_string(net.GetTemporalParents(a, 1, parents)) + " " + std::to_string(parents.GetSize());
       }},
      {"GetTemporalParentPosition",
       [](VRK_network& net, int a, int b) { return std::to_string(net.GetTemporalParentPosition(a, b, 1)); }},
      {"GetTemporalChildren",
       [&](VRK_network& net, int a, int) {
         std::vector<std::pair<int, int>> children;
         return std::to_string(net.GetTemporalChildren(a, children)) + pairs(children);
       }},
      {"GetUnrolledParents",
       [&](VRK_network& net, int, int b) {
         std::vector<std::pair<int, int>> parents;
         return std::to_string(net.GetUnrolledParents(b, parents)) + pairs(parents);
       }},
      {"AddTemporalArc refused", [](VRK_network& net, int a, int b) { return std::to_string(net.AddTemporalArc(a, b, 1)); }},
      {"RemoveTemporalArc refused",
       [](VRK_network& net, int a, int b) { return std::to_string(net.RemoveTemporalArc(a, b, 1)); }},
      {"SetTemporalType of no type", [](VRK_network& net, int a, int) { return std::to_string(net.SetTemporalType(a, 4)); }},
      {"SetTemporalType forbidden by an arc",
       [](VRK_network& net, int a, int) { return std::to_string(net.SetTemporalType(a, 3)); }},
      {"SetTemporalType of a node that is none",
       [](VRK_network& net, int, int) { return std::to_string(net.SetTemporalType(77, 3)); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    std::string answers[2], logged[2];
    // Pass 0 leaves the network without a dynamic part, pass 1 gives it an empty one; the results
    // land at the same index, to be compared after the loop.
    for (int withPart = 0; withPart < 2; withPart++) {
      VRK_network net;
      int a = AddCpt(net, "A", 2);
      int b = AddCpt(net, "B", 2, {a});
      if (withPart) net.MakeDbnImpl();
      // Empties the log after the building steps, so that the messages collected below come from
      // the tested call alone.
      net.GetLogger()->Flush();
      answers[withPart] = call.run(net, a, b);
      for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
        logged[withPart] += std::string(net.GetLogger()->GetErrorMessage(i)) + "\n";
      // The checks below are about a part that must not appear, so they make sense only for the
      // pass that began without one.
      if (withPart) continue;
      EXPECT_EQ(net.FindDbnImpl(), nullptr);
      EXPECT_EQ(net.GetNumberOfSlices(), 0);
      EXPECT_EQ(net.GetMaxTemporalOrder(), 0);
      EXPECT_EQ(net.IsDynamic(), 0);
    }
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(logged[0], logged[1]);
  }
  VRK_network net;
  AddCpt(net, "A", 2);
  VRK_network target;
  std::vector<int> map;
  // Tested apart from the list because it needs a target network and a map; here only the refusal
  // code and the continued absence of the part are checked.
  EXPECT_EQ(net.UnrollNetwork(target, map), -2);
  EXPECT_EQ(net.FindDbnImpl(), nullptr);
}

// The first change that gives the network a temporal structure makes its
// part: a node put in the plate, a slice count.
TEST(DynamicForwarders, TheFirstTemporalChangeMakesThePart) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  ASSERT_EQ(net.SetTemporalType(a, 3), 0);
  ASSERT_NE(net.FindDbnImpl(), nullptr);
  // A new part starts with 10 slices, where a network without one reports 0.
  EXPECT_EQ(net.GetNumberOfSlices(), 10);
  // With a part but no temporal arc the largest order is -1, not the 0 reported when there is no
  // part. The first arc, of order 1, raises it to 1.
  EXPECT_EQ(net.GetMaxTemporalOrder(), -1);
  // A node may be its own temporal parent, since the order of 1 puts the two ends in different
  // slices.
  EXPECT_EQ(net.AddTemporalArc(a, a, 1), 0);
  EXPECT_EQ(net.GetMaxTemporalOrder(), 1);
  // A second network, so that the slice count alone, with no temporal type set before it, has to
  // create the part.
  VRK_network other;
  ASSERT_EQ(other.SetNumberOfSlices(3), 0);
  ASSERT_NE(other.FindDbnImpl(), nullptr);
  EXPECT_EQ(other.GetNumberOfSlices(), 3);
}

TEST(DynamicForwarders, SliceCountInvalidatesValues) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  // Marked by hand, so the test needs no inference and any later loss of validity comes from the
  // slice count call.
  net.GetNode(a)->GetValue()->MarkValid();
  // A count of 0 is refused before anything happens: no part is made and the value stays valid.
  // The accepted count of 4 below does both.
  EXPECT_EQ(net.SetNumberOfSlices(0), -4);
  EXPECT_EQ(net.GetNumberOfSlices(), 0);
  EXPECT_EQ(net.FindDbnImpl(), nullptr);
  EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
  EXPECT_EQ(net.SetNumberOfSlices(4), 0);
  EXPECT_EQ(net.GetNumberOfSlices(), 4);
  EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
}

TEST(DynamicForwarders, TemporalTypes) {
  VRK_network net;
  EXPECT_EQ(net.IsDynamic(), 0);
  int a = AddCpt(net, "A", 2);
  // No node has handle 5, so the handle is refused with -2, unlike the -4 given further down for a
  // type that is not accepted.
  EXPECT_EQ(net.SetTemporalType(5, 1), -2);
  // The current type: nothing happens, no part is made.
  EXPECT_EQ(net.SetTemporalType(a, 0), 0);
  EXPECT_EQ(net.FindDbnImpl(), nullptr);
  // The dynamic part decides; a refusal stores nothing.
  EXPECT_EQ(net.SetTemporalType(a, 4), -4);
  EXPECT_EQ(net.GetTemporalType(a), 0);
  // Writes the node's field directly, past the checks of SetTemporalType, to show that IsDynamic
  // follows the types the nodes hold.
  net.GetNode(a)->SetTemporalTypeField(1);
  EXPECT_EQ(net.IsDynamic(), 1);
}

TEST(UserFunctions, InstalledOnlyWhenEveryTextParses) {
  VRK_network net;
  int a = AddCpt(net, "A", 2);
  int index = -9, position = -9;
  std::string message;
  ASSERT_EQ(net.SetExtFunctions({"f(x) = x + 1", "g(x) = Normal(x, 1)"}, &index, &position, &message), 0);
  // The stale entry proves that the output list is replaced rather than appended to: the size
  // afterwards is 2, not 3.
  std::vector<std::string> texts = {"stale"};
  net.GetExtFunctions(texts, true);
  EXPECT_EQ(texts.size(), 2u);
  // With the flag false one of the two installed functions is left out; the test fixes the count,
  // not which one stays.
  net.GetExtFunctions(texts, false);
  EXPECT_EQ(texts.size(), 1u);
  // Kept to compare identity: after the failed call below the network must still hold this very
  // container, not an equal copy. It is not used after the next successful install.
  const VRK_extFunctionContainer* installed = net.GetExtFunctionContainer();
  ASSERT_NE(installed, nullptr);

  net.GetNode(a)->GetValue()->MarkValid();
  // The first text parses and the second has no body, so index reports 1, counting from 0. The
  // good first text must not be installed on its own.
  EXPECT_EQ(net.SetExtFunctions({"h(x) = x", "k(x) = "}, &index, &position, &message), -4);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(net.GetExtFunctionContainer(), installed);
  EXPECT_TRUE(net.GetNode(a)->GetValue()->IsValid());
  EXPECT_EQ(net.ParseExtFunctions({"k(x) = "}, &index, &position, &message), nullptr);

  // An empty list is a valid install: it removes the functions and, like other successful changes,
  // makes the computed values stale.
  ASSERT_EQ(net.SetExtFunctions({}, &index, &position, &message), 0);
  EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
  net.GetExtFunctions(texts, true);
  EXPECT_TRUE(texts.empty());
}

// A -> B -> C with a decision D; C copies B.
struct ParameterFixture {
  ParameterFixture() {
    // Tables hold one row per parent outcome, with the node's own outcomes side by side. B's six
    // numbers are thus (0.1, 0.2, 0.7) for A = 0 and (0.5, 0.4, 0.1) for A = 1.
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 3, {a}, {0.1, 0.2, 0.7, 0.5, 0.4, 0.1});
    // Type 20 is a truth table; its identity rows are what make C repeat B.
    c = tarsk_test::AddNode(net, 20, "C", 3, {b}, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    d = net.AddNode(17, "D");
  }
  VRK_network net;
  int a, b, c, d;
};

// A list limits the change to its nodes, so A keeps (0.3, 0.7) at first; a null list means the
// whole network, including the decision, which must not make the call fail.
TEST(UniformizeParameters, ListedNodesOrAll) {
  ParameterFixture fx;
  VRK_intArray list;
  list.Add(fx.b);
  ASSERT_EQ(fx.net.UniformizeParameters(&list), 0);
  EXPECT_EQ(TableOf(fx.net, fx.a), (std::vector<double>{0.3, 0.7}));
  EXPECT_EQ(TableOf(fx.net, fx.b), std::vector<double>(6, 1.0 / 3));
  ASSERT_EQ(fx.net.UniformizeParameters(nullptr), 0);
  EXPECT_EQ(TableOf(fx.net, fx.a), (std::vector<double>{0.5, 0.5}));
  // A truth table has no parameters to make uniform and stays.
  EXPECT_EQ(TableOf(fx.net, fx.c), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// A list naming no node is refused as a whole: nothing changes.
TEST(UniformizeParameters, BadHandleIsAnErrorAndChangesNothing) {
  // Two of the lists put other handles ahead of the bad one, so a check made while writing would
  // already have changed a table by the time it failed. The whole list has to be checked first.
  for (std::vector<int> handles : {std::vector<int>{1, -1, 0}, std::vector<int>{0, 99}, std::vector<int>{7}}) {
    ParameterFixture fx;
    VRK_intArray list;
    for (int h : handles) list.Add(h);
    EXPECT_EQ(fx.net.UniformizeParameters(&list), -2);
    EXPECT_EQ(fx.net.RandomizeParameters(nullptr, &list), -2);
    EXPECT_EQ(TableOf(fx.net, fx.a), (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(TableOf(fx.net, fx.b), (std::vector<double>{0.1, 0.2, 0.7, 0.5, 0.4, 0.1}));
  }
}

// Propagated evidence follows the new tables: it stays where they still
// imply it and goes where they no longer do.
TEST(UniformizeParameters, DerivesPropagatedEvidenceAgain) {
  ParameterFixture fx;
  // C's row for B = 2 is (0, 0, 1), so this finding implies C = 2.
  ASSERT_EQ(fx.net.GetNode(fx.b)->GetValue()->SetEvidence(2), 0);
  ASSERT_TRUE(fx.net.GetNode(fx.c)->GetValue()->HasPropagatedEvidence());
  VRK_intArray list;
  list.Add(fx.c);
  // The truth table keeps its rows.
  ASSERT_EQ(fx.net.UniformizeParameters(&list), 0);
  EXPECT_TRUE(fx.net.GetNode(fx.c)->GetValue()->HasPropagatedEvidence());
  // The type change keeps the numbers, so the rows are still certain and the implied finding
  // survives. As a CPT, however, C can now be made uniform: its row becomes three thirds and B = 2
  // no longer settles C.
  ASSERT_EQ(fx.net.GetNode(fx.c)->ChangeType(VRK_nodeDef::kCpt), 0);
  ASSERT_TRUE(fx.net.GetNode(fx.c)->GetValue()->HasPropagatedEvidence());
  ASSERT_EQ(fx.net.UniformizeParameters(&list), 0);
  EXPECT_FALSE(fx.net.GetNode(fx.c)->GetValue()->HasPropagatedEvidence());
  // The finding set by hand on B is not derived from a table, so it must outlast the change, and
  // relevance reasoning must still be on afterwards.
  EXPECT_EQ(fx.net.GetNode(fx.b)->GetValue()->GetEvidence(), 2);
  EXPECT_TRUE(fx.net.IsRelevanceOn());
}

// Values computed with the old tables are stale: A (0.2, 0.8) becomes
// (0.5, 0.5), B | A = (0.9, 0.1), (0.3, 0.7) becomes uniform.
TEST(UniformizeParameters, ValuesComputedBeforeAreStale) {
  for (bool randomize : {false, true}) {
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.2, 0.8});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.3, 0.7});
    // Computes the values first; without this there would be nothing valid to go stale. B starts
    // at 0.2 * 0.9 + 0.8 * 0.3 = 0.42 for its first outcome, so a leftover value would show
    // against the 0.5 expected later.
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    VRK_randGen generator(7);
    ASSERT_EQ(randomize ? net.RandomizeParameters(&generator, nullptr) : net.UniformizeParameters(nullptr), 0);
    EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid()) << randomize;
    EXPECT_FALSE(net.GetNode(b)->GetValue()->IsValid()) << randomize;
    // Random tables have no result known in advance, so only the uniform run goes on to compare
    // numbers.
    if (randomize) continue;
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_EQ(tarsk_test::ValueOf(net, a), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(tarsk_test::ValueOf(net, b), (std::vector<double>{0.5, 0.5}));
  }
}

TEST(RandomizeParameters, RowsAreDistributionsDrawnFromTheGenerator) {
  ParameterFixture first, second;
  // Equal seeds must give equal tables, which shows that the draws come from the generator passed
  // in and from nothing else.
  VRK_randGen g1(12345), g2(12345);
  ASSERT_EQ(first.net.RandomizeParameters(&g1, nullptr), 0);
  ASSERT_EQ(second.net.RandomizeParameters(&g2, nullptr), 0);
  std::vector<double> b = TableOf(first.net, first.b);
  EXPECT_EQ(b, TableOf(second.net, second.b));
  EXPECT_NE(b, (std::vector<double>{0.1, 0.2, 0.7, 0.5, 0.4, 0.1}));
  // B has two rows of three, so row 1 is entries 3 to 5. The tolerance allows for rounding when a
  // row is scaled to sum to 1.
  for (int row = 0; row < 2; row++)
    EXPECT_NEAR(b[3 * row] + b[3 * row + 1] + b[3 * row + 2], 1.0, 1e-12);
  // A truth table gets one 1 per row.
  std::vector<double> c = TableOf(first.net, first.c);
  for (int row = 0; row < 3; row++)
    EXPECT_EQ(c[3 * row] + c[3 * row + 1] + c[3 * row + 2], 1.0);
  // Without a generator the network's own is used.
  ParameterFixture third;
  ASSERT_EQ(third.net.RandomizeParameters(nullptr, nullptr), 0);
  EXPECT_NE(TableOf(third.net, third.a), (std::vector<double>{0.3, 0.7}));
}

TEST(IsArcRelevant, WhetherTheChildsTableDependsOnTheParent) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {}, {0.5, 0.5});
  // C depends on A only (up to 1e-4 in one row).
  int c = AddCpt(net, "C", 2, {a, b}, {0.9, 0.1, 0.9, 0.1, 0.2, 0.8, 0.2001, 0.7999});
  // The last parent varies fastest, so the rows are (A, B) = (0, 0), (0, 1), (1, 0), (1, 1).
  // Changing B moves an entry by at most 0.0001, below the limit 1e-3 but above 1e-6, which flips
  // the answer. Changing A moves entries by about 0.7.
  bool relevant = false;
  ASSERT_EQ(net.IsArcRelevant(a, c, relevant, 1e-3), 0);
  EXPECT_TRUE(relevant);
  ASSERT_EQ(net.IsArcRelevant(b, c, relevant, 1e-3), 0);
  EXPECT_FALSE(relevant);
  ASSERT_EQ(net.IsArcRelevant(b, c, relevant, 1e-6), 0);
  EXPECT_TRUE(relevant);
  // The arguments are parent, then child. Reversed, both nodes exist but no arc joins them, giving
  // -3; a handle that names no node gives -2.
  EXPECT_EQ(net.IsArcRelevant(c, a, relevant, 1e-3), -3);
  EXPECT_EQ(net.IsArcRelevant(a, 9, relevant, 1e-3), -2);
  EXPECT_EQ(net.IsTemporalArcRelevant(a, c, 0, relevant, 1e-3), -51);
}

// The owner of the outcomes passes each edit on to the cost tables of its
// cost children.
TEST(OutcomeNotifications, ReachTheCostTables) {
  VRK_network net;
  int p = AddCpt(net, "P", 2);
  int c = AddCpt(net, "C", 2);
  ASSERT_EQ(net.AddCostArc(p, c), 0);
  // C's cost table has one entry per outcome of its cost parent P. Only P is edited below, so the
  // sizes 3 and then 2 can come only from P's edits reaching C.
  ASSERT_EQ(net.GetNode(c)->GetCost().GetSize(), 2);
  ASSERT_EQ(net.GetNode(p)->GetDefinition()->InsertOutcome(1, "Middle"), 0);
  EXPECT_EQ(net.GetNode(c)->GetCost().GetSize(), 3);
  ASSERT_EQ(net.GetNode(p)->GetDefinition()->RemoveOutcome(0), 0);
  EXPECT_EQ(net.GetNode(c)->GetCost().GetSize(), 2);
}

TEST(CaseForwarders, AnswerAsTheCaseLibrary) {
  VRK_network net;
  // A null name, an empty one and, further down, a name already taken are refused with a null
  // pointer, and the count stays at the two cases really added.
  EXPECT_EQ(net.AddCase(nullptr), nullptr);
  EXPECT_EQ(net.AddCase(""), nullptr);
  VRK_case* first = net.AddCase("first");
  ASSERT_NE(first, nullptr);
  VRK_case* second = net.AddCase("second");
  EXPECT_EQ(net.AddCase("first"), nullptr);
  EXPECT_EQ(net.GetNumberOfCases(), 2);
  EXPECT_EQ(net.GetCase(1), second);
  EXPECT_EQ(net.GetCase(2), nullptr);
  EXPECT_EQ(net.GetCase(-1), nullptr);
  // The const overloads must hand out the same case objects as the others, not copies.
  const VRK_network& view = net;
  EXPECT_EQ(view.GetCase(0), first);
  EXPECT_EQ(view.FindCaseByName("second"), second);
  // Names are matched with regard to upper and lower case.
  EXPECT_EQ(net.FindCaseByName("Second"), nullptr);
  EXPECT_EQ(net.FindCaseByName(nullptr), nullptr);
  EXPECT_EQ(net.FindCase("second"), 1);
  EXPECT_EQ(net.FindCase("third"), -1);
  // Index 2 equals the count, so it is just past the end and refused. Deleting index 0 then moves
  // the later case down, so indices kept from before a deletion no longer fit.
  EXPECT_EQ(net.DeleteCase(2), -2);
  EXPECT_EQ(net.DeleteCase(0), 0);
  EXPECT_EQ(net.GetCase(0), second);
  net.ClearCases();
  EXPECT_EQ(net.GetNumberOfCases(), 0);
  // Tracking is on without having been asked for, and clearing the cases does not switch it off.
  EXPECT_TRUE(net.GetCaseTracking());
  net.SetCaseTracking(false);
  EXPECT_FALSE(net.GetCaseTracking());
}

// The state a saved case holds for a node follows the node's outcome edits
// and its type change while tracking is on.
TEST(OutcomeNotifications, ReachTheSavedCases) {
  VRK_network net;
  int p = AddCpt(net, "P", 3);
  VRK_case* saved = net.AddCase("c");
  ASSERT_EQ(saved->SetEvidence(p, 2), 0);
  // Reads the first finding held by the case; -1 stands for a case that holds none.
  auto state = [&]() {
    int node = -1, s = -1;
    return saved->GetEvidence(0, node, s) == 0 ? s : -1;
  };
  VRK_nodeDef* def = net.GetNode(p)->GetDefinition();
  // Entry i names the old position of the outcome that moves to i. With {2, 0, 1} old outcome 2
  // comes first, so the saved state goes from 2 to 0.
  VRK_intArray permutation;
  for (int i : {2, 0, 1}) permutation.Add(i);
  ASSERT_EQ(def->ChangeOrderOfOutcomes(permutation), 0);
  EXPECT_EQ(state(), 0);
  ASSERT_EQ(def->InsertOutcome(0, "New"), 0);
  EXPECT_EQ(state(), 1);
  // With tracking off the insertion at 0 still shifts the node's outcomes, but the saved state
  // stays at 1.
  net.SetCaseTracking(false);
  ASSERT_EQ(def->InsertOutcome(0, "Newer"), 0);
  EXPECT_EQ(state(), 1);
  // Switching tracking on again does not make up for the missed insertion: the removal of outcome
  // 0 simply lowers the stored 1 to 0.
  net.SetCaseTracking(true);
  ASSERT_EQ(def->RemoveOutcome(0), 0);
  EXPECT_EQ(state(), 0);
  // Evidence of a CPT does not fit a truth table: the list goes.
  ASSERT_EQ(net.GetNode(p)->ChangeType(20), 0);
  EXPECT_EQ(saved->GetNumberOfEvidenceNodes(), 0);
}

}  // namespace

}  // namespace forwarders_test
