#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace canonical_validation_test {

namespace {

// A node with one parent of two states and two own outcomes: rows parent
// state 0, parent state 1 (fixed), leak.
struct OneParent {
  VRK_network net;
  int a, x;
  VRK_ciDef* def;
  explicit OneParent(int type = 146) {
    a = tarsk_test::AddCpt(net, "a", 2);
    x = tarsk_test::AddNode(net, type, "x", 2, {a});
    def = static_cast<VRK_ciDef*>(net.GetNode(x)->GetDefinition());
  }
};

struct Verdict {
  int status;
  std::string message;
  int column, row;
};

Verdict Validate(const VRK_ciDef& def, const VRK_matrix& candidate) {
  Verdict v{0, "unset", 7, 7};
  v.status = def.ValidateParameters(candidate, v.message, v.column, v.row);
  return v;
}

void ExpectVerdict(const Verdict& v, int status, const char* message, int column, int row) {
  EXPECT_EQ(v.status, status);
  EXPECT_EQ(v.message, message);
  EXPECT_EQ(v.column, column);
  EXPECT_EQ(v.row, row);
}

TEST(CanonicalValidation, CasesOfTheOrdinaryForm) {
  struct Case {
    std::vector<double> items;
    int status;
    const char* message;
    int column, row;
  } cases[] = {
      {{0.3, 0.7, 0, 1, 0.2, 0.8}, 0, "OK", -1, -1},
      {{0.3, 0.7, 0.1, 0.9, 0.2, 0.8}, -4, "Constraints violated", 0, 1},
      {{0.3, 0.7, 0, 0.9, 0.2, 0.8}, -4, "Constraints violated", 1, 1},
      {{-0.1, 1.1, 0, 1, 0.2, 0.8}, -4, "Negative probabilitys", 0, 0},
      {{0.3, 0.6, 0, 1, 0.2, 0.8}, -4, "Probabilities don't sum up to 1", 0, 0},
      // Within a row a negative item is reported before the sum.
      {{0.3, 0.7, 0, 1, 1.2, -0.2}, -4, "Negative probabilitys", 1, 2},
      // A negative item left of a broken fixed item comes first.
      {{0.3, 0.7, -0.5, 1, 0.2, 0.8}, -4, "Negative probabilitys", 0, 1},
      // Rows are checked in order: row 0's sum before row 2's sign.
      {{0.5, 0.6, 0, 1, -0.2, 1.2}, -4, "Probabilities don't sum up to 1", 0, 0},
      // Within five millionths of 1 a row passes.
      {{0.300004, 0.7, 0, 1, 0.2, 0.8}, 0, "OK", -1, -1},
      {{0.3, 0.699996, 0, 1, 0.2, 0.8}, 0, "OK", -1, -1},
      {{0.30001, 0.7, 0, 1, 0.2, 0.8}, -4, "Probabilities don't sum up to 1", 0, 0},
      {{0.3, 0.7, 0, 1, 0.2, 0.79999}, -4, "Probabilities don't sum up to 1", 0, 2},
  };
  OneParent t;
  for (const Case& c : cases) {
    VRK_matrix candidate = MakeMatrix({3, 2}, {});
    for (size_t i = 0; i < c.items.size(); i++) candidate[static_cast<int>(i)] = c.items[i];
    SCOPED_TRACE(c.message);
    ExpectVerdict(Validate(*t.def, candidate), c.status, c.message, c.column, c.row);
  }
}

TEST(CanonicalValidation, ShapeMismatch) {
  OneParent t;
  ExpectVerdict(Validate(*t.def, MakeMatrix({2, 2}, {0.3, 0.7, 0, 1})), -2, "Invalid dimensions",
                -1, -1);
  ExpectVerdict(Validate(*t.def, MakeMatrix({3, 3}, {})), -2, "Invalid dimensions", -1, -1);
  ExpectVerdict(Validate(*t.def, MakeMatrix({6}, {})), -2, "Invalid dimensions", -1, -1);
}

TEST(CanonicalValidation, FixedRowsOfSeveralParents) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 3);
  int b = tarsk_test::AddCpt(net, "b", 2);
  int x = tarsk_test::AddNode(net, 146, "x", 3, {a, b});
  const VRK_ciDef& def = *static_cast<VRK_ciDef*>(net.GetNode(x)->GetDefinition());
  // Rows: a0 a1 a2(fixed) b0 b1(fixed) leak.
  VRK_matrix candidate =
      MakeMatrix({6, 3}, {0.2, 0.3, 0.5, 1, 0, 0, 0, 0, 1, 0.6, 0.4, 0, 0, 0, 1, 0.1, 0.1, 0.8});
  ExpectVerdict(Validate(def, candidate), 0, "OK", -1, -1);
  for (int index = 0; index < 18; index++)
    EXPECT_EQ(def.IsDistinguishedItem(candidate, index), index / 3 == 2 || index / 3 == 4) << index;
  candidate[14] = 0.5;
  candidate[13] = 0.5;
  ExpectVerdict(Validate(def, candidate), -4, "Constraints violated", 1, 4);
}

TEST(CanonicalValidation, WithoutParentsOnlyTheLeakRowCounts) {
  VRK_network net;
  int x = net.AddNode(274, "x");
  const VRK_ciDef& def = *static_cast<VRK_ciDef*>(net.GetNode(x)->GetDefinition());
  ExpectVerdict(Validate(def, MakeMatrix({1, 2}, {0, 1})), 0, "OK", -1, -1);
  ExpectVerdict(Validate(def, MakeMatrix({1, 2}, {1, 0})), 0, "OK", -1, -1);
  ExpectVerdict(Validate(def, MakeMatrix({1, 2}, {1, 1})), -4, "Probabilities don't sum up to 1", 0,
                0);
}

TEST(CanonicalValidation, HenrionForm) {
  OneParent t;
  struct Case {
    std::vector<double> items;
    int status;
    const char* message;
    int column, row;
    bool leak;
  } cases[] = {
      // Sums from the end: (1, 0.7), fixed, leak (1, 0.8): 0.7 <= 0.8.
      {{0.3, 0.7, 0, 1, 0.2, 0.8}, 0, "OK", -1, -1, false},
      // (1, 0.9) puts more on outcome 1 than the leak (0.8).
      {{0.1, 0.9, 0, 1, 0.2, 0.8}, -4, "Leak inconsistent", 1, 0, true},
      // Within the tolerance of the leak.
      {{0.199996, 0.800004, 0, 1, 0.2, 0.8}, 0, "OK", -1, -1, false},
      // A negative item is reported first, and the leak flag stays clear.
      {{-0.1, 1.1, 0, 1, 0.2, 0.8}, -4, "Negative probabilitys", 0, 0, false},
      {{0.3, 0.7, 0.1, 0.9, 0.2, 0.8}, -4, "Constraints violated", 0, 1, false},
  };
  for (const Case& c : cases) {
    VRK_matrix candidate = MakeMatrix({3, 2}, {});
    for (size_t i = 0; i < c.items.size(); i++) candidate[static_cast<int>(i)] = c.items[i];
    const std::vector<double> given = ItemsOf(candidate);
    std::string message;
    int column = 7, row = 7;
    bool leak = !c.leak;
    SCOPED_TRACE(c.message);
    EXPECT_EQ(t.def->ValidateHenrionParameters(candidate, message, column, row, leak), c.status);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(leak, c.leak);
    // The candidate is left as it was given.
    EXPECT_EQ(ItemsOf(candidate), given);
  }
}

TEST(CanonicalValidation, AHenrionFormFromTheDefinitionPasses) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 3);
  int x = tarsk_test::AddNode(net, 146, "x", 3, {a},
                              {0.5, 0.3, 0.2, 0.1, 0.6, 0.3, 0, 0, 1, 0.2, 0.3, 0.5});
  const VRK_ciDef& def = *static_cast<VRK_ciDef*>(net.GetNode(x)->GetDefinition());
  VRK_matrix henrion;
  ASSERT_EQ(def.GetHenrionProbabilities(henrion), 0);
  std::string message;
  int column, row;
  bool leak;
  EXPECT_EQ(def.ValidateHenrionParameters(henrion, message, column, row, leak), 0);
  EXPECT_EQ(message, "OK");
  // The stored rows are no Henrion form here: a1 puts 0.9 on outcomes 1
  // and 2 together, more than the leak's 0.8.
  EXPECT_EQ(def.ValidateHenrionParameters(def.GetParameters(), message, column, row, leak), -4);
  EXPECT_EQ(message, "Leak inconsistent");
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  EXPECT_TRUE(leak);
}

// The check a Henrion form passes before it may replace the parameters: the
// rows must be distributions (NaN, infinite and negative entries, sums), the
// fixed row 0, ..., 0, 1 and the free rows consistent with the leak, each
// refusal naming the node and the row.
TEST(CanonicalValidation, HenrionFormCheckedBeforeItIsSet) {
  const double nan = std::nan("");
  struct Case {
    std::vector<double> items;
    int status;
    const char* message;  // after "Node 'x': row "
  } cases[] = {
      {{0.3, 0.7, 0, 1, 0.2, 0.8}, 0, ""},
      {{nan, 0.7, 0, 1, 0.2, 0.8}, -4, "0 of its parameters in Henrion form holds a NaN entry"},
      {{0.3, 0.7, 0, 1, HUGE_VAL, 0.8}, -4, "2 of its parameters in Henrion form holds an infinite entry"},
      {{1.5, -0.5, 0, 1, 0.2, 0.8}, -4, "0 of its parameters in Henrion form holds the negative entry -0.5"},
      {{0.3, 0.3, 0, 1, 0.2, 0.8}, -4, "0 of its parameters in Henrion form sums to 0.6 instead of 1"},
      {{0.3, 0.7, 0.5, 0.5, 0.2, 0.8}, -4,
       "1 of its parameters in Henrion form must be 0, ..., 0, 1: it stands for the parent's distinguished outcome"},
      {{0.1, 0.9, 0, 1, 0.2, 0.8}, -4,
       "0 of its parameters in Henrion form puts more probability on outcome 1 and those after it than the leak "
       "row does, which no parameters can give"},
  };
  for (const Case& c : cases) {
    OneParent t;
    const std::vector<double> before = ItemsOf(t.def->GetParameters());
    VRK_matrix candidate = MakeMatrix({3, 2}, {});
    for (size_t i = 0; i < c.items.size(); i++) candidate[static_cast<int>(i)] = c.items[i];
    std::string message = "unset";
    EXPECT_EQ(t.def->CheckHenrionProbabilities(candidate, message), c.status) << c.message;
    if (c.status != 0) {
      EXPECT_EQ(message, std::string("Node 'x': row ") + c.message);
    }
    EXPECT_EQ(ItemsOf(t.def->GetParameters()), before);
  }
  OneParent t;
  std::string message;
  EXPECT_EQ(t.def->CheckHenrionProbabilities(MakeMatrix({2, 2}, {0.5, 0.5, 0.5, 0.5}), message), -2);
  // A form read from the definition passes; the stored parameters of this
  // node (uniform free rows) are one too.
  VRK_matrix henrion;
  ASSERT_EQ(t.def->GetHenrionProbabilities(henrion), 0);
  EXPECT_EQ(t.def->CheckHenrionProbabilities(henrion, message), 0);
}

// Items meant to replace a table are checked as the update checks the
// table, naming the node, the row and the table meant.
TEST(CanonicalValidation, CandidateTablesAreCheckedLikeTheTablesTheyReplace) {
  struct Case {
    int type;
    std::vector<double> items;
    int status;
    const char* message;
  } cases[] = {
      {18, {0.5, 0.5, 0.2, 0.8}, 0, ""},
      {18, {0.5, 0.5, 0.2, 0.7}, -4, "Node 'x': row 1 of its probability table for order 2 sums to 0.9 instead of 1"},
      {20, {1, 0, 0, -1}, -4, "Node 'x': row 1 of its probability table for order 2 holds the negative entry -1"},
      {146, {0.3, 0.7, 0, 1, std::nan(""), 0.8}, -4,
       "Node 'x': row 2 of its parameters for order 2 holds a NaN entry"},
      {146, {0.3, 0.7, 0, 1, 0.2, 0.8}, 0, ""},
      {8, {5, -HUGE_VAL}, -4, "Node 'x': row 1 of its utility table for order 2 holds an infinite entry"},
      {8, {5, -7}, 0, ""},
  };
  for (const Case& c : cases) {
    VRK_network net;
    int a = tarsk_test::AddCpt(net, "a", 2);
    int x = tarsk_test::AddNode(net, c.type, "x", c.type == 8 ? 0 : 2, {a});
    const VRK_nodeDef* def = net.GetNode(x)->GetDefinition();
    const VRK_matrix* table = nullptr;
    ASSERT_EQ(def->GetDefinition(table), 0) << c.type;
    VRK_matrix candidate(*table);
    ASSERT_EQ(candidate.GetSize(), static_cast<int>(c.items.size())) << c.type;
    for (size_t i = 0; i < c.items.size(); i++) candidate[static_cast<int>(i)] = c.items[i];
    std::string message;
    EXPECT_EQ(def->CheckCandidateTable(candidate, " for order 2", message), c.status) << c.type;
    if (c.status != 0) {
      EXPECT_EQ(message, c.message);
    }
  }
}

}  // namespace

}  // namespace canonical_validation_test
