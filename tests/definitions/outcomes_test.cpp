/*
 * Exercises edits to the outcome list of discrete definitions: adding, inserting, removing,
 * renaming, reordering and changing the count. A case builds a small network, makes the edit
 * through the definition and compares the return code with a literal, where 0 means the edit went
 * through. It then reads back what hangs on outcome positions, such as identifiers, the own and
 * the children's tables, intervals, point values, evidence and beliefs, to show that these moved
 * with the outcomes. Refused edits are followed in several cases by a check that the old state is
 * still there.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/counting_listener.h"
#include "support/network_builder.h"

namespace outcomes_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::TableOf;
typedef std::vector<std::string> Ids;

// The cast is unchecked, so h must be the handle of a node whose definition really derives from
// VRK_discDef. The last test works on a node without outcomes and therefore stays with the
// VRK_nodeDef pointer.
VRK_discDef* Disc(VRK_network& net, int h) {
  return static_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition());
}

// Returning the bounds by value lets a whole list be compared in one expectation; n outcomes have
// n + 1 bounds.
std::vector<double> Bounds(VRK_discDef* def) {
  std::vector<double> out;
  def->GetIntervals(out);
  return out;
}

VRK_intArray Ints(std::initializer_list<int> values) {
  VRK_intArray a;
  for (int v : values) a.Add(v);
  return a;
}

VRK_stringArray Strings(std::initializer_list<const char*> values) {
  VRK_stringArray a;
  for (const char* v : values) a.Add(v);
  return a;
}

TEST(Outcomes, RefusedIdentifiersAreReplacedNotFailed) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  // "State1" is already taken by one of the two default outcomes, so the call succeeds but the new
  // outcome gets the next generated name, State2.
  EXPECT_EQ(Disc(net, x)->AddOutcome("State1"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"State0", "State1", "State2"}));
  int y = net.AddNode(18, "y");
  EXPECT_EQ(Disc(net, y)->AddOutcome("has blank"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, y), Ids({"State0", "State1", "State2"}));
  int d = net.AddNode(17, "d");
  EXPECT_EQ(OutcomeIdsOf(net, d), Ids({"Choice0", "Choice1"}));
  // Generated names follow the node type: type 17 numbers its outcomes as Choice, so the duplicate
  // "Choice0" turns into Choice2.
  EXPECT_EQ(Disc(net, d)->AddOutcome("Choice0"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, d), Ids({"Choice0", "Choice1", "Choice2"}));
}

TEST(Outcomes, InsertionPositions) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  // A position equal to the current count appends. With three outcomes after this call, 3 would
  // still be accepted and 4 is the first position past the end.
  EXPECT_EQ(Disc(net, x)->InsertOutcome(2, "last"), 0);
  EXPECT_EQ(Disc(net, x)->InsertOutcome(4, "far"), -2);
  EXPECT_EQ(Disc(net, x)->InsertOutcome(-1, "neg"), -2);
  EXPECT_EQ(Disc(net, x)->InsertOutcome(0, "first"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"first", "State0", "State1", "last"}));
  // Two outcomes is the floor, whatever the index.
  int y = net.AddNode(18, "y");
  EXPECT_EQ(Disc(net, y)->RemoveOutcome(0), -2);
  EXPECT_EQ(Disc(net, y)->RemoveOutcome(9), -2);
  // x has four outcomes here, well above the floor of two, so this refusal can only come from the
  // position.
  EXPECT_EQ(Disc(net, x)->RemoveOutcome(9), -2);
  EXPECT_EQ(Disc(net, x)->GetNumberOfOutcomes(), 4);
}

TEST(Outcomes, IntervalsFollowInsertionsAndRemovals) {
  // An insertion halves an existing interval and leaves the other bounds alone: position 0 splits
  // 0..10 at 5, position 1 splits 10..20 at 15. Appending at 2 has no interval of its own to split
  // and halves the last one, hence the same result as 1. A removal drops one inner bound so that a
  // neighbour takes over the gap: removing 0 drops 10, removing 1 or 2 drops 20. The outermost
  // bounds stay.
  const struct {
    std::vector<double> bounds;
    bool insert;
    int position;
    std::vector<double> expected;
  } cases[] = {
      {{0, 10, 20}, true, 0, {0, 5, 10, 20}},
      {{0, 10, 20}, true, 1, {0, 10, 15, 20}},
      {{0, 10, 20}, true, 2, {0, 10, 15, 20}},
      {{0, 10, 20, 30}, false, 0, {0, 20, 30}},
      {{0, 10, 20, 30}, false, 1, {0, 10, 30}},
      {{0, 10, 20, 30}, false, 2, {0, 10, 30}},
  };
  for (const auto& c : cases) {
    VRK_network net;
    int x = net.AddNode(18, "x");
    ASSERT_EQ(Disc(net, x)->SetIntervals(c.bounds, false), 0);
    if (c.insert)
      ASSERT_EQ(Disc(net, x)->InsertOutcome(c.position, "n"), 0);
    else
      ASSERT_EQ(Disc(net, x)->RemoveOutcome(c.position), 0);
    // The operation and position are printed because a failure would otherwise not tell which row
    // of the table it belongs to.
    EXPECT_EQ(Bounds(Disc(net, x)), c.expected) << c.insert << " " << c.position;
  }
}

TEST(Outcomes, PointValuesAndInfosFollowTheOutcomes) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  VRK_discDef* def = Disc(net, x);
  ASSERT_EQ(def->SetPointValues(std::vector<double>{1, 2, 3}), 0);
  def->SetDefaultOutcome(2);
  def->SetOutcomeDescription(2, "two");
  // Inserting at 1 moves old outcome 2 to position 3, and its default mark and description must
  // move along. The new outcome starts with point value 0 and a null description.
  ASSERT_EQ(def->InsertOutcome(1, "new"), 0);
  std::vector<double> values;
  def->GetPointValues(values);
  EXPECT_EQ(values, std::vector<double>({1, 0, 2, 3}));
  EXPECT_EQ(def->GetDefaultOutcome(), 3);
  EXPECT_STREQ(def->GetOutcomeDescription(3), "two");
  EXPECT_EQ(def->GetOutcomeDescription(1), nullptr);
  // Outcome 3 is the default one at this point. Removing it leaves no default, reported as -1,
  // instead of passing the mark to a neighbour.
  ASSERT_EQ(def->RemoveOutcome(3), 0);
  EXPECT_EQ(def->GetDefaultOutcome(), -1);
  def->GetPointValues(values);
  EXPECT_EQ(values, std::vector<double>({1, 0, 2}));
}

TEST(Outcomes, Renaming) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  // The list form repairs identifiers it cannot use: the second "a" gets a number and becomes
  // "a0", and the leading digit of "1x" is replaced to give "xx". Only a list of the wrong length
  // is refused.
  EXPECT_EQ(Disc(net, x)->RenameOutcomes(Strings({"a", "a", "1x"})), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"a", "a0", "xx"}));
  EXPECT_EQ(Disc(net, x)->RenameOutcomes(Strings({"a", "b"})), -2);
  // An empty identifier becomes "x", while the repeated "p" becomes "p0".
  EXPECT_EQ(Disc(net, x)->RenameOutcomes(std::vector<std::string>{"p", "", "p"}), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"p", "x", "p0"}));
  // Renaming a single outcome is strict where the list form repairs: a name in use, a name
  // starting with a digit and a position past the end are all refused.
  EXPECT_EQ(Disc(net, x)->RenameOutcome(1, "p"), -2);
  EXPECT_EQ(Disc(net, x)->RenameOutcome(1, "9"), -2);
  EXPECT_EQ(Disc(net, x)->RenameOutcome(3, "q"), -2);
  EXPECT_EQ(Disc(net, x)->RenameOutcome(1, "q"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"p", "q", "p0"}));
}

TEST(Outcomes, NumberOfOutcomes) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  EXPECT_EQ(Disc(net, x)->SetNumberOfOutcomes(1), -19);
  // Asking for the count the node already has is a success, not an error.
  EXPECT_EQ(Disc(net, x)->SetNumberOfOutcomes(2), 0);
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(4), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"State0", "State1", "State2", "State3"}));
  // Without children the own table is rebuilt as uniform, 1 / 4 in each cell. Compare the node
  // with a child below, whose old probabilities survive.
  EXPECT_EQ(TableOf(net, x), std::vector<double>(4, 0.25));
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(3), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"State0", "State1", "State2"}));

  // With children the count changes one outcome at a time, and the
  // children's tables gain the states.
  int p = net.AddNode(18, "p");
  int c = AddCpt(net, "c", 2, {p}, {0.1, 0.9, 0.3, 0.7});
  ASSERT_EQ(Disc(net, p)->SetNumberOfOutcomes(4), 0);
  // The rows of c for the two old states of p are untouched, and each of the two added states
  // brings a uniform row of 0.5 and 0.5.
  EXPECT_EQ(TableOf(net, c), std::vector<double>({0.1, 0.9, 0.3, 0.7, 0.5, 0.5, 0.5, 0.5}));
  // Added states get probability 0 in the node's own table, so the old 0.5 and 0.5 still sum to 1.
  EXPECT_EQ(TableOf(net, p), std::vector<double>({0.5, 0.5, 0.0, 0.0}));

  // New identifiers of the same count reset the own table and keep the
  // children's.
  VRK_idArray ids;
  for (const char* s : {"w", "x", "y", "z"}) ids.Add(s);
  ASSERT_EQ(Disc(net, p)->SetNumberOfOutcomes(ids), 0);
  EXPECT_EQ(OutcomeIdsOf(net, p), Ids({"w", "x", "y", "z"}));
  EXPECT_EQ(TableOf(net, p), std::vector<double>(4, 0.25));
  EXPECT_EQ(TableOf(net, c), std::vector<double>({0.1, 0.9, 0.3, 0.7, 0.5, 0.5, 0.5, 0.5}));
  // The minimum of two outcomes holds for the identifier list as well as for the plain number.
  VRK_idArray one;
  one.Add("only");
  EXPECT_EQ(Disc(net, p)->SetNumberOfOutcomes(one), -19);
}

TEST(Outcomes, Reordering) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  VRK_discDef* def = Disc(net, x);
  def->SetPointValues(std::vector<double>{5, 7});
  def->SetDefaultOutcome(0);
  // Each entry names the old position that moves to that place, so the list must be a permutation
  // of all positions. A repeated or missing position is refused below.
  ASSERT_EQ(def->ChangeOrderOfOutcomes(Ints({1, 0})), 0);
  std::vector<double> values;
  def->GetPointValues(values);
  EXPECT_EQ(values, std::vector<double>({7, 5}));
  // The default is bound to the outcome and not to the position: State0 was the default at 0 and
  // is now found at 1.
  EXPECT_EQ(def->GetDefaultOutcome(), 1);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"State1", "State0"}));
  EXPECT_EQ(def->ChangeOrderOfOutcomes(Ints({0, 0})), -2);
  EXPECT_EQ(def->ChangeOrderOfOutcomes(Ints({0})), -2);

  int y = net.AddNode(18, "y");
  Disc(net, y)->SetIntervals(std::vector<double>{0, 1, 2}, false);
  ASSERT_EQ(Disc(net, y)->ChangeOrderOfOutcomes(Ints({1, 0})), 0);
  // Unlike point values, intervals belong to positions. The bounds must stay ascending, so
  // swapping the outcomes leaves them as they were.
  EXPECT_EQ(Bounds(Disc(net, y)), std::vector<double>({0, 1, 2}));
}

TEST(Outcomes, ReorderWithAddAndRemoveKeepsWhatStays) {
  VRK_network net;
  int x = AddCpt(net, "x", 2, {}, {0.3, 0.7});
  Disc(net, x)->RenameOutcomes(Strings({"a", "b"}));
  int y = AddCpt(net, "y", 2, {x}, {0.1, 0.9, 0.6, 0.4});
  // The two lists run in parallel: "c" with -1 is new, "a" with 0 continues old outcome 0. Old
  // outcome 1 is named by no entry and is removed.
  ASSERT_EQ(Disc(net, x)->ChangeOrderOfOutcomesWithAddAndRemove(Strings({"c", "a"}), Ints({-1, 0})), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"c", "a"}));
  // The column of "a" and the children's rows for "a" are kept; "c" is new.
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.0, 0.3}));
  EXPECT_EQ(TableOf(net, y), std::vector<double>({0.5, 0.5, 0.1, 0.9}));

  // One name against two positions: lists of different length are refused.
  EXPECT_EQ(Disc(net, x)->ChangeOrderOfOutcomesWithAddAndRemove(Strings({"c"}), Ints({-1, 0})), -2);
}

// Lists that cannot give a valid outcome set are refused before anything
// changes: no outcome is removed and no temporary outcome stays behind.
TEST(Outcomes, ReorderWithAddAndRemoveRefusesBadListsWholly) {
  VRK_network net;
  int z = AddCpt(net, "z", 4);
  Disc(net, z)->RenameOutcomes(Strings({"a", "b", "c", "d"}));
  int child = AddCpt(net, "child", 2, {z});
  // This copy is taken before the refused calls. The child's table would show an outcome that was
  // added or removed halfway, even if the identifiers looked right afterwards.
  const std::vector<double> table = TableOf(net, child);
  const std::pair<VRK_stringArray, VRK_intArray> cases[] = {
      {Strings({"p", "q", "r"}), Ints({0, 0, 1})},  // an old outcome continued twice
      {Strings({"p", "q"}), Ints({4, 0})},          // no old outcome 4
      {Strings({"p"}), Ints({0})},                  // one outcome
      {Strings({"p"}), Ints({-1})},
      {Strings({}), Ints({})},                      // none
  };
  // The cases share one network, so a change left by one refused list would also fail the rows
  // after it.
  for (const auto& c : cases) {
    EXPECT_EQ(Disc(net, z)->ChangeOrderOfOutcomesWithAddAndRemove(c.first, c.second), -2);
    EXPECT_EQ(OutcomeIdsOf(net, z), Ids({"a", "b", "c", "d"}));
    EXPECT_EQ(TableOf(net, child), table);
  }
  // A negative entry of any size means a new outcome.
  ASSERT_EQ(Disc(net, z)->ChangeOrderOfOutcomesWithAddAndRemove(Strings({"n", "d"}), Ints({-7, 3})), 0);
  EXPECT_EQ(OutcomeIdsOf(net, z), Ids({"n", "d"}));
}

TEST(Outcomes, BlankIdentifiersAfterIntervals) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  EXPECT_TRUE(Disc(net, x)->HasOutcomeIds());
  // With true as second argument the identifiers are blanked, while the calls with false elsewhere
  // in these tests leave them alone.
  ASSERT_EQ(Disc(net, x)->SetIntervals(std::vector<double>{0, 1, 2}, true), 0);
  EXPECT_FALSE(Disc(net, x)->HasOutcomeIds());
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"", ""}));
  // A new count keeps the outcomes blank while the intervals stay, and
  // names them all when the intervals go; never a mix of both.
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(4), 0);
  EXPECT_FALSE(Disc(net, x)->HasIntervals());
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"State0", "State1", "State2", "State3"}));
  int y = net.AddNode(18, "y");
  AddCpt(net, "child", 2, {y});
  ASSERT_EQ(Disc(net, y)->SetIntervals(std::vector<double>{0, 1, 2}, true), 0);
  ASSERT_EQ(Disc(net, y)->SetNumberOfOutcomes(3), 0);
  EXPECT_EQ(OutcomeIdsOf(net, y).size(), 3u);
  // Either outcome is accepted, depending on whether the intervals survived the stepwise change,
  // but the names must be all blank or all generated.
  EXPECT_EQ(OutcomeIdsOf(net, y), Disc(net, y)->HasIntervals() ? Ids({"", "", ""}) : Ids({"State0", "State1", "State2"}));
}

TEST(Outcomes, ACountOrListChangeIsOneUpdateHoweverManyStepsItTakes) {
  // With a child, outcomes are added and removed one at a time so that the
  // child's table follows; an automatically updated network is still updated
  // once per call, not once per outcome.
  VRK_network net;
  int x = AddCpt(net, "x", 2);
  AddCpt(net, "c", 2, {x});
  tarsk_test::CountingListener listener;
  net.SetUpdateListener(&listener);
  net.SetAutoUpdate(true);
  // Switching automatic updating on runs one update by itself, so the later counts start from 1.
  ASSERT_EQ(listener.calls, 1);
  // Going from 2 to 12 takes ten additions, yet the listener may be called just once more.
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(12), 0);
  EXPECT_EQ(listener.calls, 2);
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(3), 0);
  EXPECT_EQ(listener.calls, 3);
  VRK_idArray ids;
  for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) ids.Add(id);
  ASSERT_EQ(Disc(net, x)->SetNumberOfOutcomes(ids), 0);
  EXPECT_EQ(listener.calls, 4);
  // "g" continues old position 6 and the other six outcomes go, with two new ones added: many
  // steps, and again one update.
  ASSERT_EQ(Disc(net, x)->ChangeOrderOfOutcomesWithAddAndRemove(Strings({"n", "g", "m"}),
                                                                  Ints({-1, 6, -1})),
            0);
  EXPECT_EQ(listener.calls, 5);
  EXPECT_EQ(OutcomeIdsOf(net, x), Ids({"n", "g", "m"}));
}

TEST(Outcomes, FitsMatrix) {
  VRK_network net;
  int p = AddCpt(net, "p", 3);
  int x = AddCpt(net, "x", 2, {p});
  // The parent's outcomes come first and the node's own last, so the matrix for x is 3 by 2. Each
  // of the others breaks one rule: the last size, the parent size, or the number of dimensions.
  VRK_intArray sizes = Ints({3, 2});
  VRK_matrix fits(sizes), wrongLast(Ints({3, 3})), wrongParent(Ints({2, 2})), flat(Ints({2}));
  EXPECT_TRUE(Disc(net, x)->FitsMatrix(fits));
  EXPECT_FALSE(Disc(net, x)->FitsMatrix(wrongLast));
  EXPECT_FALSE(Disc(net, x)->FitsMatrix(wrongParent));
  EXPECT_FALSE(Disc(net, x)->FitsMatrix(flat));
  EXPECT_TRUE(Disc(net, p)->FitsMatrix(VRK_matrix(Ints({3}))));
}

// The node's own evidence and beliefs name outcomes; they follow them.
TEST(Outcomes, EvidenceFollowsOutcomeEdits) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  VRK_nodeVal* value = net.GetNode(x)->GetValue();
  ASSERT_EQ(value->SetEvidence(1), 0);
  // Insertion in front shifts the observed State1 from 1 to 2, and the node's value stays a 1 at
  // the observed outcome and 0 elsewhere.
  ASSERT_EQ(Disc(net, x)->InsertOutcome(0, "front"), 0);
  EXPECT_EQ(value->GetEvidence(), 2);
  EXPECT_STREQ(value->GetEvidenceId(), "State1");
  EXPECT_EQ(tarsk_test::ValueOf(net, x), std::vector<double>({0, 0, 1, 0}));
  ASSERT_EQ(Disc(net, x)->ChangeOrderOfOutcomes(Ints({2, 3, 0, 1})), 0);
  EXPECT_EQ(value->GetEvidence(), 0);
  EXPECT_STREQ(value->GetEvidenceId(), "State1");
  // Position 0 holds the observed outcome now. Evidence on an outcome that is gone cannot be kept,
  // so it is dropped.
  ASSERT_EQ(Disc(net, x)->RemoveOutcome(0), 0);
  EXPECT_FALSE(value->HasEvidence());

  int y = AddCpt(net, "y", 2);
  VRK_nodeVal* likelihood = net.GetNode(y)->GetValue();
  ASSERT_EQ(likelihood->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
  // The new outcome gets likelihood 0, leaving the entries of the old ones unchanged.
  ASSERT_EQ(Disc(net, y)->InsertOutcome(1, "mid"), 0);
  std::vector<double> v;
  likelihood->GetVirtualEvidence(v);
  EXPECT_EQ(v, std::vector<double>({0.2, 0.0, 0.8}));

  // A valid belief vector is reordered with its outcomes.
  int z = AddCpt(net, "z", 3);
  // The beliefs are written straight into the node's matrix and marked valid, which stands in for
  // an inference run.
  VRK_matrix* beliefs = net.GetNode(z)->GetValue()->GetMatrix();
  beliefs->Setup(Ints({3}).Items(), 1);
  (*beliefs)[0] = 0.2;
  (*beliefs)[1] = 0.3;
  (*beliefs)[2] = 0.5;
  net.GetNode(z)->GetValue()->MarkValid();
  // Position 0 takes old 2, 1 takes old 0 and 2 takes old 1, so 0.2, 0.3, 0.5 becomes 0.5, 0.2,
  // 0.3. This order is not its own inverse, so a mix-up of old and new positions would show.
  ASSERT_EQ(Disc(net, z)->ChangeOrderOfOutcomes(Ints({2, 0, 1})), 0);
  EXPECT_EQ(tarsk_test::ValueOf(net, z), std::vector<double>({0.5, 0.2, 0.3}));
  EXPECT_TRUE(net.GetNode(z)->GetValue()->IsValid());
}

TEST(Outcomes, FixedDefinitionsAndDefinitionsWithoutOutcomes) {
  VRK_network net;
  int u = net.AddNode(8, "u");
  VRK_nodeDef* def = net.GetNode(u)->GetDefinition();
  VRK_idArray ids;
  ids.Add("a");
  ids.Add("b");
  // The calls that only ask for a count are in the list too: they answer -51 and not 0, so a
  // caller must check for a negative count before using it as a size.
  const int answers[] = {
      def->AddOutcome("a"),
      def->InsertOutcome(0, "a"),
      def->RemoveOutcome(0),
      def->GetNumberOfOutcomes(),
      def->RenameOutcome(0, "a"),
      def->RenameOutcomes(Strings({"a"})),
      def->RenameOutcomes(std::vector<std::string>{"a"}),
      def->SetNumberOfOutcomes(3),
      def->SetNumberOfOutcomes(ids),
      def->ChangeOrderOfOutcomes(Ints({0})),
      def->ChangeOrderOfOutcomesWithAddAndRemove(Strings({"a"}), Ints({0})),
      def->GetNumberOfDiscreteStates(),
  };
  for (int answer : answers) EXPECT_EQ(answer, -51);
  EXPECT_EQ(def->GetOutcomeIds(), nullptr);
}

}  // namespace

}  // namespace outcomes_test
