// The data set's variables, records, record subset, missing cells and
// column queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "learning/data/dataset.h"

namespace dataset_test {

namespace {

// Exercises VRK_dataset on its own, with data sets built in memory and no network or file. Calls
// that can be refused answer with a status, 0 for success and a negative code otherwise, and the
// tests pin both the code and what the data set holds afterwards. Records are read through the
// record subset while one is set, so several expectations depend on the order of the calls before
// them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(Dataset, VariablesAndIdentifiers) {
  VRK_dataset data;
  EXPECT_EQ(data.GetNumberOfRecords(), 0);
  // With no variables there is nothing to hold a record, so the count stays 0.
  data.AddEmptyRecord();
  EXPECT_EQ(data.GetNumberOfRecords(), 0);
  ASSERT_EQ(data.AddIntVariable("a"), 0);
  EXPECT_EQ(data.AddFloatVariable("a"), -32);
  // Empty identifiers are exempt from uniqueness: both additions succeed, and neither column can
  // be found by name.
  EXPECT_EQ(data.AddIntVariable(""), 0);
  EXPECT_EQ(data.AddIntVariable(""), 0);
  EXPECT_EQ(data.FindVariable(""), -1);
  EXPECT_EQ(data.FindVariable("A"), -1);
  // Variable 1 is unnamed here and "a" belongs to variable 0, so only variable 0 may be set to "a"
  // again.
  EXPECT_EQ(data.SetVariableId(1, "a"), -32);
  EXPECT_EQ(data.SetVariableId(0, "a"), 0);
  EXPECT_EQ(data.SetVariableId(0, ""), 0);
  EXPECT_EQ(data.SetVariableId(3, "x"), -2);
  EXPECT_EQ(data.RemoveVariable(3), -2);
  EXPECT_EQ(data.RemoveVariable(1), 0);
  EXPECT_EQ(data.GetNumberOfVariables(), 2);
}

// Identifiers are found through an index kept beside the variables: after
// every kind of change it answers as a walk over the identifiers does.
TEST(Dataset, FindingVariablesAfterEveryChange) {
  // The reference answer: a linear search that, like FindVariable, never finds an empty
  // identifier.
  auto walk = [](const VRK_dataset& data, const std::string& id) {
    if (id.empty()) return -1;
    for (int v = 0; v < data.GetNumberOfVariables(); v++)
      if (data.GetVariableId(v) == id) return v;
    return -1;
  };
  // A fixed seed makes a failing step repeatable.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(0, 999), op(0, 9);
  VRK_dataset data;
  for (int step = 0; step < 5000; step++) {
    std::string id = "v" + std::to_string(pick(rng));
    int n = data.GetNumberOfVariables();
    int k = op(rng);
    // Draws 0 to 4 add a variable, 5 to 7 rename one, 8 removes one and 9 copies; draws 0 and 5
    // use an empty identifier, which is always accepted.
    if (k < 5) {
      int expected = walk(data, id) >= 0 ? -32 : 0;
      ASSERT_EQ(data.AddIntVariable(k == 0 ? std::string() : id), k == 0 ? 0 : expected) << step;
    } else if (k < 8 && n > 0) {
      int v = pick(rng) % n;
      int found = walk(data, id);
      // Renaming a variable to its own identifier succeeds, so that is tested before looking for
      // another holder of the name.
      int expected = data.GetVariableId(v) == id ? 0 : found >= 0 ? -32 : 0;
      ASSERT_EQ(data.SetVariableId(v, k == 5 ? std::string() : id), k == 5 ? 0 : expected) << step;
    } else if (k == 8 && n > 0) {
      ASSERT_EQ(data.RemoveVariable(pick(rng) % n), 0);
    } else if (n > 2) {
      // Copies of a few variables, a copy of the whole and a swap.
      VRK_dataset part;
      // With n > 2 these three positions differ, so no identifier is copied twice.
      ASSERT_EQ(part.CopyVariables(data, {n - 1, 0, n / 2}), 0);
      for (int v = 0; v < 3; v++) EXPECT_EQ(part.FindVariable(part.GetVariableId(v)), walk(part, part.GetVariableId(v)));
      VRK_dataset whole(data);
      // The loop goes on with the copy's contents while the former ones die with this block, so an
      // index still tied to them would show in the later probes.
      data.Swap(whole);
    }
    for (int probe = 0; probe < 3; probe++) {
      std::string any = "v" + std::to_string(pick(rng));
      ASSERT_EQ(data.FindVariable(any), walk(data, any)) << step << " " << any;
    }
  }
  for (int v = 0; v < data.GetNumberOfVariables(); v++)
    EXPECT_EQ(data.FindVariable(data.GetVariableId(v)), walk(data, data.GetVariableId(v)));
  // Clearing must empty the index too, or adding "v1" again could be refused as a duplicate.
  data.Clear();
  EXPECT_EQ(data.FindVariable("v1"), -1);
  EXPECT_EQ(data.AddIntVariable("v1"), 0);
  EXPECT_EQ(data.FindVariable("v1"), 0);
}

TEST(Dataset, RecordsAndSubset) {
  VRK_dataset data;
  data.AddIntVariable("d", -7);
  data.SetNumberOfRecords(3);
  for (int r = 0; r < 3; r++) data.SetInt(0, r, 10 + r);
  // Positions map to stored records 2, 2 and 0, so position 0 reads 12 and position 2 reads 10;
  // the repeat counts as a record.
  data.SetRecordSubset({2, 2, 0});
  EXPECT_EQ(data.GetNumberOfRecords(), 3);
  EXPECT_EQ(data.Int(0, 0), 12);
  EXPECT_EQ(data.Int(0, 2), 10);
  // A variable added under a subset covers every stored record, all missing.
  data.AddFloatVariable("f");
  EXPECT_EQ(data.FloatColumn(1).size(), 3u);
  EXPECT_TRUE(data.IsMissing(1, 0));
  float f = 0;
  int i = 0;
  EXPECT_EQ(data.GetFloat(0, 0, f), -52);
  EXPECT_EQ(data.GetInt(1, 0, i), -52);
  // A refused removal has dropped the subset all the same.
  EXPECT_EQ(data.RemoveRecord(3), -2);
  EXPECT_FALSE(data.HasRecordSubset());
  EXPECT_EQ(data.RemoveRecord(0), 0);
  EXPECT_EQ(data.Int(0, 0), 11);
  // Two records remain, so records 2 and 3 are new and filled with the variable's missing code,
  // -7.
  data.SetNumberOfRecords(4);
  EXPECT_TRUE(data.IsMissing(0, 3));
  EXPECT_EQ(data.Int(0, 3), -7);
}

TEST(Dataset, MissingFloatRule) {
  // With a NaN code, infinities are missing as well as NaN; with a finite code such as -1, NaN and
  // infinity count as present values.
  struct Case {
    float code, cell;
    bool missing;
  } cases[] = {
      {kNaN, kNaN, true},   {kNaN, kInf, true},  {kNaN, -kInf, true}, {kNaN, 0.0f, false},
      {-1.0f, kNaN, false}, {-1.0f, kInf, false}, {-1.0f, -1.0f, true}, {kInf, kNaN, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VRK_dataset::IsMissingFloatValue(c.cell, c.code), c.missing) << c.code << " " << c.cell;
}

TEST(Dataset, ColumnQueries) {
  VRK_dataset data;
  data.AddIntVariable("i");
  data.AddFloatVariable("f", 5.0f);
  EXPECT_TRUE(data.IsConstant(0));
  data.SetNumberOfRecords(3);
  EXPECT_TRUE(data.IsConstant(0));  // all missing
  EXPECT_TRUE(data.HasMissingData(0));
  int lo, hi;
  // No value is present, so the call reports -3, yet it still writes lo.
  EXPECT_EQ(data.GetMinMaxInt(0, lo, hi), -3);
  EXPECT_EQ(lo, -1);
  // The cells are now missing, 4, 4: missing cells don't count against being constant.
  data.SetInt(0, 1, 4);
  data.SetInt(0, 2, 4);
  EXPECT_TRUE(data.IsConstant(0));
  data.SetInt(0, 0, 2);
  EXPECT_FALSE(data.IsConstant(0));
  EXPECT_FALSE(data.HasMissingData(0));
  EXPECT_EQ(data.GetMinMaxInt(0, lo, hi), 0);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 4);
  // With a finite code a NaN cell is present and differs from everything.
  data.SetFloat(1, 1, kNaN);
  data.SetFloat(1, 2, kNaN);
  EXPECT_FALSE(data.IsConstant(1));
  // The subset leaves one missing cell and a single NaN, which has no other value to differ from.
  data.SetRecordSubset({0, 1});
  EXPECT_TRUE(data.HasMissingData(1));
  EXPECT_TRUE(data.IsConstant(1));
}

TEST(Dataset, CopyCellAndVariables) {
  VRK_dataset a, b;
  a.AddIntVariable("x");
  a.AddFloatVariable("y");
  a.SetNumberOfRecords(2);
  a.SetInt(0, 0, 3);
  b.AddIntVariable("u", -9);
  b.AddFloatVariable("v");
  b.SetNumberOfRecords(2);
  // The arguments are source variable and record, then target variable and record.
  EXPECT_EQ(b.CopyCell(a, 0, 0, 0, 1), 0);
  EXPECT_EQ(b.Int(0, 1), 3);
  EXPECT_EQ(b.CopyCell(a, 0, 1, 0, 0), 0);  // missing travels as the target's code
  EXPECT_EQ(b.Int(0, 0), -9);
  b.SetFloat(1, 0, 1.0f);
  // The source cell is missing, but the kinds of the columns must still agree.
  EXPECT_EQ(b.CopyCell(a, 1, 1, 0, 0), -4);
  EXPECT_EQ(b.CopyCell(a, 0, 1, 1, 0), -4);
  EXPECT_EQ(b.Float(1, 0), 1.0f);
  EXPECT_EQ(b.CopyCell(a, 0, 2, 0, 0), -2);
  // Index 1 is valid but 2 is not, and the refusal leaves every variable of b in place.
  EXPECT_EQ(b.CopyVariables(a, {1, 2}), -2);
  EXPECT_EQ(b.GetVariableId(0), "u");
  // Columns arrive in list order, so "x" becomes variable 1 and brings its 3 along.
  EXPECT_EQ(b.CopyVariables(a, {1, 0}), 0);
  EXPECT_EQ(b.GetVariableId(0), "y");
  EXPECT_EQ(b.Int(1, 0), 3);
  EXPECT_EQ(b.CopyVariables(a, {}), 0);
  EXPECT_EQ(b.GetNumberOfVariables(), 0);
  EXPECT_EQ(a.SetStateNames(1, {"p"}), -4);
  // The cell 9 lies beyond the two state names; naming the states neither refuses nor changes it.
  a.SetInt(0, 1, 9);
  EXPECT_EQ(a.SetStateNames(0, {"p", "q"}), 0);
  EXPECT_EQ(a.Int(0, 1), 9);
}

}  // namespace

}  // namespace dataset_test
