#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/truth_table.h"
#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace cpt_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DimensionsOf;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::TableOf;

VRK_nodeDef* Def(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition(); }
VRK_cpt* Cpt(VRK_network& net, int h) { return static_cast<VRK_cpt*>(Def(net, h)); }

void ExpectTable(VRK_network& net, int h, const std::vector<double>& expected) {
  std::vector<double> actual = TableOf(net, h);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(actual[i], expected[i], 1e-15) << "cell " << i;
}

TEST(Cpt, NewTable) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0.5, 0.5}));
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"State0", "State1"}));
  EXPECT_EQ(Def(net, x)->GetType(), 18);
  EXPECT_STREQ(Def(net, x)->GetTypeName(), "CPT");
  EXPECT_EQ(Def(net, x)->GetExpandedDefinition(), Def(net, x)->GetDefinitionMatrix());
}

// One table through a sequence of edits, checked cell by cell after each.
TEST(Cpt, TableFollowsParentAndOutcomeEdits) {
  VRK_network net;
  int p = AddCpt(net, "p", 3);
  int q = AddCpt(net, "q", 2);
  int x = AddCpt(net, "x", 2, {}, {0.1, 0.9});

  ASSERT_EQ(net.AddArc(p, x), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 2}));
  ExpectTable(net, x, {0.1, 0.9, 0.1, 0.9, 0.1, 0.9});

  ASSERT_EQ(net.AddArc(q, x), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 2, 2}));
  ASSERT_EQ(Def(net, x)->SetDefinition(std::vector<double>{0.1, 0.9, 0.2, 0.8, 0.3, 0.7, 0.4, 0.6,
                                                           0.5, 0.5, 0.6, 0.4}),
            0);

  // Losing p keeps the rows of p's first state.
  ASSERT_EQ(net.RemoveArc(p, x), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({2, 2}));
  ExpectTable(net, x, {0.1, 0.9, 0.2, 0.8});

  // A new own outcome in the middle has probability 0 in every row.
  ASSERT_EQ(Def(net, x)->InsertOutcome(1, "mid"), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"State0", "mid", "State1"}));
  ExpectTable(net, x, {0.1, 0.0, 0.9, 0.2, 0.0, 0.8});

  // Reordering: new position i takes old outcome perm[i].
  VRK_intArray perm;
  for (int i : {2, 0, 1}) perm.Add(i);
  ASSERT_EQ(Def(net, x)->ChangeOrderOfOutcomes(perm), 0);
  EXPECT_EQ(OutcomeIdsOf(net, x), std::vector<std::string>({"State1", "State0", "mid"}));
  ExpectTable(net, x, {0.9, 0.1, 0.0, 0.8, 0.2, 0.0});

  // The parent gains an outcome in the middle: its rows start uniform.
  ASSERT_EQ(Def(net, q)->InsertOutcome(1, "qmid"), 0);
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 3}));
  ExpectTable(net, x, {0.9, 0.1, 0.0, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0.8, 0.2, 0.0});

  // The parent's outcomes are reversed, and so are the rows.
  VRK_intArray reverse;
  for (int i : {2, 1, 0}) reverse.Add(i);
  ASSERT_EQ(Def(net, q)->ChangeOrderOfOutcomes(reverse), 0);
  ExpectTable(net, x, {0.8, 0.2, 0.0, 1.0 / 3, 1.0 / 3, 1.0 / 3, 0.9, 0.1, 0.0});

  // The parent loses its first outcome, and the rows go with it.
  ASSERT_EQ(Def(net, q)->RemoveOutcome(0), 0);
  ExpectTable(net, x, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.9, 0.1, 0.0});

  // Removing an own outcome does not renormalize the rows.
  ASSERT_EQ(Def(net, x)->RemoveOutcome(0), 0);
  ExpectTable(net, x, {1.0 / 3, 1.0 / 3, 0.1, 0.0});
}

TEST(Cpt, OwnOutcomeInsertionAndRemoval) {
  VRK_network net;
  int x = AddCpt(net, "x", 2, {}, {0.2, 0.8});
  ASSERT_EQ(Def(net, x)->AddOutcome("more"), 0);
  ExpectTable(net, x, {0.2, 0.8, 0.0});
  int y = AddCpt(net, "y", 3, {}, {0.2, 0.3, 0.5});
  ASSERT_EQ(Def(net, y)->RemoveOutcome(1), 0);
  ExpectTable(net, y, {0.2, 0.5});
}

TEST(Cpt, RandomizeDrawsEveryRowAnew) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  int x = AddCpt(net, "x", 3, {a, b});
  VRK_randGen gen(11);
  ASSERT_EQ(Def(net, x)->Randomize(gen), 0);
  std::vector<double> t = TableOf(net, x);
  ASSERT_EQ(t.size(), 12u);
  for (int r = 0; r < 4; r++) {
    double sum = t[3 * r] + t[3 * r + 1] + t[3 * r + 2];
    EXPECT_NEAR(sum, 1.0, 1e-12) << r;
    bool changed = false;
    for (int j = 0; j < 3; j++) {
      EXPECT_GT(t[3 * r + j], 0.0);
      if (t[3 * r + j] != 1.0 / 3) changed = true;
    }
    EXPECT_TRUE(changed) << r;
  }
  ASSERT_EQ(Def(net, x)->MakeUniform(), 0);
  for (double v : TableOf(net, x)) EXPECT_EQ(v, 1.0 / 3);
}

TEST(TruthTable, NewTableAndConversionFromACpt) {
  VRK_network net;
  int t = net.AddNode(20, "t");
  EXPECT_EQ(TableOf(net, t), std::vector<double>({1.0, 0.0}));
  EXPECT_STREQ(Def(net, t)->GetTypeName(), "TRUTHTABLE");
  EXPECT_EQ(Def(net, t)->MakeUniform(), -51);

  int p = AddCpt(net, "p", 3);
  int x = AddCpt(net, "x", 3, {p}, {0.3, 0.3, 0.4, 0.5, 0.5, 0.0, 0.4, 0.4, 0.2});
  ASSERT_EQ(net.GetNode(x)->ChangeType(20), 0);
  EXPECT_EQ(Def(net, x)->GetType(), 20);
  EXPECT_EQ(TableOf(net, x), std::vector<double>({0, 0, 1, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(DimensionsOf(net, x), std::vector<int>({3, 3}));

  // A new outcome count rebuilds the rows on the first outcome.
  int lone = net.AddNode(20, "lone");
  ASSERT_EQ(Def(net, lone)->SetNumberOfOutcomes(3), 0);
  EXPECT_EQ(TableOf(net, lone), std::vector<double>({1, 0, 0}));
}

TEST(TruthTable, RandomizeKeepsRowsDeterministic) {
  VRK_network net;
  int p = AddCpt(net, "p", 5);
  int t = tarsk_test::AddNode(net, 20, "t", 4, {p});
  VRK_randGen gen(3);
  ASSERT_EQ(Def(net, t)->Randomize(gen), 0);
  std::vector<double> items = TableOf(net, t);
  for (int r = 0; r < 5; r++) {
    int ones = 0;
    for (int j = 0; j < 4; j++) {
      double v = items[4 * r + j];
      EXPECT_TRUE(v == 0.0 || v == 1.0);
      ones += v == 1.0;
    }
    EXPECT_EQ(ones, 1);
  }
}

// The outcome each row of a truth table names, -1 for a row that is not
// one outcome (a single 1.0, 0.0 elsewhere).
std::vector<int> RowOutcomes(VRK_network& net, int h) {
  std::vector<double> items = TableOf(net, h);
  const int n = Def(net, h)->GetNumberOfOutcomes();
  std::vector<int> out;
  for (size_t start = 0; start + n <= items.size(); start += n) {
    int named = -1, ones = 0, zeros = 0;
    for (int j = 0; j < n; j++) {
      if (items[start + j] == 1.0) named = j, ones++;
      zeros += items[start + j] == 0.0;
    }
    out.push_back(ones == 1 && zeros == n - 1 ? named : -1);
  }
  return out;
}

// t, with outcomes t0 t1 t2 over the parents p (p0 p1) and q (q0 q1),
// names t2, t1, t0, t2 for (p0 q0), (p0 q1), (p1 q0), (p1 q1). After each
// edit every row is still one outcome: the rows of a new parent outcome
// name the first outcome, as a new truth table's rows do, and a row whose
// outcome is removed names the first outcome left.
TEST(TruthTable, OutcomeEditsKeepEveryRowOneOutcome) {
  struct Case {
    const char* name;
    std::function<int(VRK_network&, int p, int q, int t)> edit;
    std::vector<int> dimensions;
    std::vector<int> rows;
  };
  auto ids = [](std::initializer_list<const char*> list) {
    VRK_stringArray a;
    for (const char* id : list) a.Add(id);
    return a;
  };
  auto map = [](std::initializer_list<int> list) {
    VRK_intArray a;
    for (int i : list) a.Add(i);
    return a;
  };
  const std::vector<Case> cases = {
      {"an outcome inserted into the first parent", [](VRK_network& net, int p, int, int) {
         return Def(net, p)->InsertOutcome(1, "x");
       }, {3, 2, 3}, {2, 1, 0, 0, 0, 2}},
      {"an outcome inserted first into the last parent", [](VRK_network& net, int, int q, int) {
         return Def(net, q)->InsertOutcome(0, "y");
       }, {2, 3, 3}, {0, 2, 1, 0, 0, 2}},
      {"a parent's outcomes set anew with a new one between",
       [&](VRK_network& net, int p, int, int) {
         return Def(net, p)->ChangeOrderOfOutcomesWithAddAndRemove(ids({"p1", "z", "p0"}), map({1, -1, 0}));
       }, {3, 2, 3}, {0, 2, 0, 0, 2, 1}},
      {"a parent's outcome count raised", [](VRK_network& net, int p, int, int) {
         return Def(net, p)->SetNumberOfOutcomes(4);
       }, {4, 2, 3}, {2, 1, 0, 2, 0, 0, 0, 0}},
      {"the node's last outcome removed", [](VRK_network& net, int, int, int t) {
         return Def(net, t)->RemoveOutcome(2);
       }, {2, 2, 2}, {0, 1, 0, 0}},
      {"the node's first outcome removed", [](VRK_network& net, int, int, int t) {
         return Def(net, t)->RemoveOutcome(0);
       }, {2, 2, 2}, {1, 0, 0, 1}},
      {"the node's outcomes set anew, all new", [&](VRK_network& net, int, int, int t) {
         return Def(net, t)->ChangeOrderOfOutcomesWithAddAndRemove(ids({"n0", "n1"}), map({-1, -1}));
       }, {2, 2, 2}, {0, 0, 0, 0}},
      // t1 goes: its row names t0, the first left, which then moves last.
      {"the node's outcomes set anew, one dropped and the others swapped", [&](VRK_network& net, int, int, int t) {
         return Def(net, t)->ChangeOrderOfOutcomesWithAddAndRemove(ids({"t2", "t0"}), map({2, 0}));
       }, {2, 2, 2}, {0, 1, 1, 0}},
      // As removing the last outcome does: the rows naming t0 and t1 keep
      // them, the rows naming t2 name t0.
      {"the node's outcome count lowered", [](VRK_network& net, int, int, int t) {
         return Def(net, t)->SetNumberOfOutcomes(2);
       }, {2, 2, 2}, {0, 1, 0, 0}},
      {"the node's outcome count raised", [](VRK_network& net, int, int, int t) {
         return Def(net, t)->SetNumberOfOutcomes(4);
       }, {2, 2, 4}, {2, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int p = tarsk_test::AddWithOutcomes(net, 18, "p", {"p0", "p1"}, {});
    int q = tarsk_test::AddWithOutcomes(net, 18, "q", {"q0", "q1"}, {});
    int t = tarsk_test::AddWithOutcomes(net, 20, "t", {"t0", "t1", "t2"}, {p, q});
    VRK_intArray states;
    for (int s : {2, 1, 0, 2}) states.Add(s);
    ASSERT_EQ(Cpt(net, t)->SetResultingStates(states), 0);
    ASSERT_EQ(c.edit(net, p, q, t), 0);
    EXPECT_EQ(DimensionsOf(net, t), c.dimensions);
    EXPECT_EQ(RowOutcomes(net, t), c.rows);
  }
}

TEST(Cpt, ResultingStates) {
  VRK_network net;
  int p = AddCpt(net, "p", 3);
  int t = tarsk_test::AddNode(net, 20, "t", 2, {p});
  VRK_cpt* cpt = Cpt(net, t);
  VRK_intArray states;
  for (int s : {1, 0, 1}) states.Add(s);
  ASSERT_EQ(cpt->SetResultingStates(states), 0);
  EXPECT_EQ(TableOf(net, t), std::vector<double>({0, 1, 1, 0, 0, 1}));
  VRK_intArray out;
  out.Add(9);
  cpt->GetResultingStates(out);
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[3], 1);
  VRK_stringArray names;
  cpt->GetResultingStatesByName(names);
  ASSERT_EQ(names.GetSize(), 3);
  EXPECT_STREQ(names[0], "State1");

  const std::vector<double> before = TableOf(net, t);
  VRK_intArray tooMany(states);
  tooMany.Add(0);
  EXPECT_EQ(cpt->SetResultingStates(tooMany), -4);
  VRK_intArray outOfRange;
  for (int s : {0, 2, 0}) outOfRange.Add(s);
  EXPECT_EQ(cpt->SetResultingStates(outOfRange), -2);
  VRK_stringArray unknown;
  for (const char* s : {"State0", "nope", "State1"}) unknown.Add(s);
  EXPECT_EQ(cpt->SetResultingStatesByName(unknown), -2);
  EXPECT_EQ(TableOf(net, t), before);
  VRK_stringArray byName;
  for (const char* s : {"State0", "State0", "State1"}) byName.Add(s);
  ASSERT_EQ(cpt->SetResultingStatesByName(byName), 0);
  EXPECT_EQ(TableOf(net, t), std::vector<double>({1, 0, 1, 0, 0, 1}));

  // A row without a 1.0 answers its first outcome.
  int x = net.AddNode(18, "x");
  out.Flush();
  Cpt(net, x)->GetResultingStates(out);
  EXPECT_EQ(out[0], 0);
}

TEST(Cpt, TemporalOperationsNeedAPlateNode) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  VRK_cpt* cpt = Cpt(net, x);
  VRK_intArray states;
  EXPECT_EQ(cpt->GetTemporalDefinition(1), nullptr);
  EXPECT_EQ(cpt->GetTemporalResultingStates(1, states), -51);
  EXPECT_EQ(cpt->SetTemporalResultingStates(1, states), -51);
  VRK_doubleArray items;
  EXPECT_EQ(cpt->SetTemporalProbabilities(1, items), -51);
  EXPECT_EQ(cpt->SetTemporalDefinition(1, items), -51);
  VRK_nodeDef* def = nullptr;
  EXPECT_EQ(cpt->LookupTemporalDefinition(1, def), -51);
  net.MakeDbnImpl();
  EXPECT_EQ(cpt->LookupTemporalDefinition(1, def), -2);
  EXPECT_EQ(cpt->GetPlateTemporalDefinition(1), nullptr);
}

}  // namespace

}  // namespace cpt_test
