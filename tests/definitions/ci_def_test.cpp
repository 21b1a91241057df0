#include "definitions/ci_def.h"

#include <gtest/gtest.h>

#include <vector>

#include "definitions/noisy_adder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"

namespace ci_def_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;

VRK_ciDef* Ci(VRK_network& net, int h) {
  return static_cast<VRK_ciDef*>(net.GetNode(h)->GetDefinition());
}
std::vector<double> Parameters(VRK_network& net, int h) {
  return ItemsOf(Ci(net, h)->GetParameters());
}

// Parameter rows whose first item names the row: 0.01 * (row + 1), second
// item the rest of 1.
std::vector<double> NamedRows(int rows) {
  std::vector<double> items;
  for (int r = 0; r < rows; r++) {
    items.push_back(0.01 * (r + 1));
    items.push_back(1 - 0.01 * (r + 1));
  }
  return items;
}

TEST(CanonicalLayout, ParentBlocksFollowAParentReorder) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int q = AddCpt(net, "q", 3);
  int r = AddCpt(net, "r", 4);
  // The noisy-adder keeps every row as given, fixed rows included, so the
  // blocks can be told apart by their rows.
  int x = AddNode(net, 274, "x", 2, {p, q, r}, NamedRows(10));
  VRK_ciDef* def = Ci(net, x);
  EXPECT_EQ(def->GetParentRowOffset(0), 0);
  EXPECT_EQ(def->GetParentRowOffset(1), 2);
  EXPECT_EQ(def->GetParentRowOffset(2), 5);
  EXPECT_EQ(def->GetParentRowOffset(3), 9);
  // New position i takes old position (2, 0, 1)[i]: blocks of 4, 2, 3 rows
  // holding the old third, first and second blocks; the leak stays last.
  ASSERT_EQ(net.PermuteParents(x, Ints({2, 0, 1})), 0);
  std::vector<double> p2 = Parameters(net, x);
  const int expectedRows[] = {5, 6, 7, 8, 0, 1, 2, 3, 4, 9};
  for (int row = 0; row < 10; row++)
    EXPECT_NEAR(p2[2 * row], 0.01 * (expectedRows[row] + 1), 1e-15) << row;
  EXPECT_EQ(def->GetParentRowOffset(1), 4);
  EXPECT_TRUE(def->IsParameterMatrixConsistent(-1));
  // A refused permutation leaves parents and rows as they are.
  EXPECT_EQ(net.PermuteParents(x, Ints({0, 1})), -2);
  EXPECT_EQ(Parameters(net, x), p2);
}

TEST(CanonicalLayout, ANewParentsBlockGoesBeforeTheLeak) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int x = AddNode(net, 274, "x", 2, {p}, {0.2, 0.8, 0.3, 0.7, 0.4, 0.6});
  int q = AddCpt(net, "q", 3);
  ASSERT_EQ(net.AddArc(q, x), 0);
  // Two uniform rows and a last row 0, 1; the rows that summed to 1 keep
  // their values.
  EXPECT_EQ(Parameters(net, x),
            std::vector<double>({0.2, 0.8, 0.3, 0.7, 0.5, 0.5, 0.5, 0.5, 0, 1, 0.4, 0.6}));
  // Rows that did not sum to 1 are normalized on the way.
  ASSERT_EQ(
      Ci(net, x)->SetParameters(Doubles({0.2, 0.2, 0.3, 0.7, 0.5, 0.5, 0.5, 0.5, 0, 1, 0.4, 0.6})),
      0);
  int s = AddCpt(net, "s", 2);
  ASSERT_EQ(net.AddArc(s, x), 0);
  std::vector<double> items = Parameters(net, x);
  EXPECT_EQ(std::vector<double>(items.begin(), items.begin() + 2), std::vector<double>({0.5, 0.5}));
  EXPECT_EQ(items.size(), 16u);
}

TEST(CanonicalLayout, OwnOutcomeEditsDoNotRenormalize) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int x = AddNode(net, 274, "x", 3, {p}, {0.2, 0.3, 0.5, 0, 0, 1, 0.1, 0.6, 0.3});
  VRK_nodeDef* def = net.GetNode(x)->GetDefinition();
  ASSERT_EQ(def->InsertOutcome(1, "new"), 0);
  EXPECT_EQ(Parameters(net, x),
            std::vector<double>({0.2, 0, 0.3, 0.5, 0, 0, 0, 1, 0.1, 0, 0.6, 0.3}));
  ASSERT_EQ(def->RemoveOutcome(2), 0);
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.2, 0, 0.5, 0, 0, 1, 0.1, 0, 0.3}));
  // A new count resets every row to uniform, with the fixed rows refreshed.
  ASSERT_EQ(def->SetNumberOfOutcomes(2), 0);
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.5, 0.5, 0, 1, 0.5, 0.5}));
}

TEST(CanonicalLayout, RowFillers) {
  double row[4] = {9, 9, 9, 9};
  VRK_fillRowUniform(nullptr, row, 4);
  EXPECT_EQ(std::vector<double>(row, row + 4), std::vector<double>({0.25, 0.25, 0.25, 0.25}));
  double untouched[2] = {9, 9};
  VRK_fillRowUniform(nullptr, untouched, 0);
  EXPECT_EQ(untouched[0], 9);
}

TEST(CanonicalLayout, OutOfRangePositions) {
  VRK_network net;
  int p = AddCpt(net, "p", 2);
  int x = AddNode(net, 146, "x", 2, {p});
  VRK_ciDef* def = Ci(net, x);
  EXPECT_EQ(def->GetParentOutcomeCount(1), -2);
  EXPECT_EQ(def->GetParentOutcomeCount(-1), -2);
  EXPECT_EQ(def->GetParentRowOffset(-1), -2);
  EXPECT_EQ(def->InsertParentOutcomeRow(1, 5, true), -2);
  EXPECT_EQ(def->RemoveParentOutcomeRow(0, 2), -2);
  EXPECT_EQ(def->RemoveParentOutcomeRow(3, 0), -2);
  EXPECT_EQ(def->ReorderParentBlocks(Ints({1, 0})), -2);
  int other = AddCpt(net, "other", 2);
  EXPECT_EQ(def->AddParent(other), -2);
  EXPECT_EQ(def->RemoveParent(other), -2);
  EXPECT_EQ(def->AddParentOutcome(other, 0), -2);
  EXPECT_EQ(def->ChangeOrderOfParentOutcomes(other, Ints({1, 0})), -2);
  EXPECT_EQ(Parameters(net, x), std::vector<double>({0.5, 0.5, 0, 1, 0.5, 0.5}));
}

}  // namespace

}  // namespace ci_def_test
