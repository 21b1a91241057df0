// Interval edges and numbers of the three methods, and a column turned into
// named intervals.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/discretize.h"
#include "support/child_process.h"

namespace discretize_test {

namespace {

DiscretizeInput Floats(std::vector<float> values) {
  DiscretizeInput in;
  in.floats = std::move(values);
  return in;
}

TEST(Discretize, MethodsOnOneList) {
  struct Case {
    int method, n;
    std::vector<float> values;
    int status;
    std::vector<double> edges;
    std::vector<int> numbers;
  } cases[] = {
      {Hierarchical, 3, {1, 1, 2, 5, 6, 10}, 0, {3.5, 8}, {0, 0, 0, 1, 1, 2}},
      {UniformWidth, 3, {1, 1, 2, 5, 6, 10}, 0, {4, 7}, {0, 0, 0, 1, 1, 2}},
      {UniformCount, 3, {1, 1, 2, 5, 6, 10}, 0, {2, 6}, {0, 0, 1, 1, 2, 2}},
      {Hierarchical, 2, {1, 2, 3}, 0, {2.5}, {0, 0, 1}},
      {UniformCount, 3, {1, 1, 1, 1, 2}, 0, {1, 1}, {2, 2, 2, 2, 2}},
      // Repeated edges inside: a value on them falls past all of them.
      {UniformCount, 4, {3, 2, 1, 2, 2}, 0, {2, 2, 2}, {3, 3, 0, 3, 3}},
      // Values on an edge belong to the interval above it.
      {UniformWidth, 4, {0, 1, 2, 3, 4}, 0, {1, 2, 3}, {0, 1, 2, 3, 3}},
      {Hierarchical, 2, {4}, -3, {}, {}},
      {7, 1, {1, 2}, -19, {}, {}},
      {7, 2, {1, 2}, -30, {}, {}},
      {Hierarchical, 2, {3, 3, 3}, -2, {}, {}},
      {UniformWidth, 2, {3, 3, 3}, -2, {}, {}},
      {UniformCount, 2, {3, 3, 3}, -2, {}, {}},
      {Hierarchical, 3, {1, 2, 2}, -2, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<double> edges;
    std::vector<int> numbers;
    EXPECT_EQ(DiscretizeValues(Floats(c.values), c.method, c.n, &edges, &numbers), c.status) << c.method;
    if (c.status != 0) {
      EXPECT_TRUE(edges.empty());
      continue;
    }
    EXPECT_EQ(edges, c.edges) << c.method;
    EXPECT_EQ(numbers, c.numbers) << c.method;
  }
  // Int values take the same road.
  DiscretizeInput ints;
  ints.isFloat = false;
  ints.ints = {1, 1, 2, 5, 6, 10};
  std::vector<double> edges;
  ASSERT_EQ(DiscretizeValues(ints, UniformWidth, 3, &edges, nullptr), 0);
  EXPECT_EQ(edges, (std::vector<double>{4, 7}));
  // A width whose 32-bit difference wraps gives descending edges
  // (-2e9 + k * (4e9 - 2^32) / 4); each value takes the first k whose next
  // edge lies above it, none here, so both fall into the last interval.
  ints.ints = {-2000000000, 2000000000};
  edges.clear();
  std::vector<int> numbers;
  ASSERT_EQ(DiscretizeValues(ints, UniformWidth, 4, &edges, &numbers), 0);
  EXPECT_EQ(edges, (std::vector<double>{-2073741824, -2147483648, -2221225472}));
  EXPECT_EQ(numbers, (std::vector<int>{3, 3}));
}

TEST(Discretize, SafeNumbers) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {{2.5, "2_5"}, {-1.25, "_1_25"}, {0.00001, "1e_05"}, {4, "4"}};
  for (const Case& c : cases) {
    std::string out;
    VRK_dataset::AppendSafeNumber(out, c.x);
    EXPECT_EQ(out, c.text);
  }
}

TEST(Discretize, ColumnBecomesNamedIntervals) {
  VRK_dataset data;
  data.AddFloatVariable("x");
  float values[] = {1, 1, 2, 5, 6, 10};
  data.SetNumberOfRecords(7);
  for (int r = 0; r < 6; r++) data.SetFloat(0, r, values[r]);
  std::vector<double> edges;
  ASSERT_EQ(data.Discretize(0, Hierarchical, 3, "s", edges), 0);
  EXPECT_EQ(edges, (std::vector<double>{3.5, 8}));
  EXPECT_TRUE(data.IsDiscrete(0));
  EXPECT_EQ(data.GetMissingInt(0), -1);
  EXPECT_EQ(data.GetStateNames(0), (std::vector<std::string>{"s1_below_3_5", "s2_3_5_8", "s3_8_up"}));
  std::vector<int> cells(data.IntColumn(0));
  EXPECT_EQ(cells, (std::vector<int>{0, 0, 0, 1, 1, 2, -1}));
  // Records outside a record subset are discretized too.
  VRK_dataset subset;
  subset.AddFloatVariable("y");
  subset.SetNumberOfRecords(4);
  for (int r = 0; r < 4; r++) subset.SetFloat(0, r, static_cast<float>(r));
  subset.SetRecordSubset({0, 1});
  edges.clear();
  ASSERT_EQ(subset.Discretize(0, UniformWidth, 2, "", edges), 0);
  EXPECT_EQ(edges, (std::vector<double>{1.5}));
  EXPECT_EQ(subset.IntColumn(0), (std::vector<int>{0, 0, 1, 1}));
  // An int column keeps its code; an empty prefix leaves no names; a failure
  // changes nothing.
  VRK_dataset ints;
  ints.AddIntVariable("k", -5);
  ints.SetNumberOfRecords(4);
  ints.SetInt(0, 0, 1);
  ints.SetInt(0, 1, 9);
  ints.SetInt(0, 2, 3);
  edges.clear();
  EXPECT_EQ(ints.Discretize(0, Hierarchical, 4, "p", edges), -2);
  EXPECT_EQ(ints.Int(0, 1), 9);
  ASSERT_EQ(ints.Discretize(0, UniformWidth, 2, "", edges), 0);
  EXPECT_EQ(ints.IntColumn(0), (std::vector<int>{0, 1, 0, -5}));
  EXPECT_TRUE(ints.GetStateNames(0).empty());
}

// Everything a variable is, byte for byte: kind, codes, names and cells.
std::string Snapshot(const VRK_dataset& data, int v) {
  std::string out = data.GetVariableId(v) + (data.IsDiscrete(v) ? " int " : " float ");
  out += std::to_string(data.GetMissingInt(v)) + " ";
  float code = data.GetMissingFloat(v);
  out.append(reinterpret_cast<const char*>(&code), sizeof code);
  for (const std::string& name : data.GetStateNames(v)) out += "|" + name;
  const std::vector<int>& ints = data.IntColumn(v);
  const std::vector<float>& floats = data.FloatColumn(v);
  out.append(reinterpret_cast<const char*>(ints.data()), ints.size() * sizeof(int));
  out.append(reinterpret_cast<const char*>(floats.data()), floats.size() * sizeof(float));
  return out;
}

// Every refusal says why and leaves the variable as it was; so does an
// interval count whose edges and names no memory holds.
TEST(Discretize, RefusalsChangeNothing) {
  VRK_dataset data;
  data.AddFloatVariable("x");
  data.AddIntVariable("same", 7);
  data.AddIntVariable("few");
  data.SetNumberOfRecords(5);
  const float x[] = {0.5f, 2.5f, 1.0f, 4.0f};
  for (int r = 0; r < 4; r++) {
    data.SetFloat(0, r, x[r]);
    data.SetInt(1, r, 3);
    data.SetInt(2, r, r % 2);
  }
  data.SetStateNames(1, {"a", "b", "c", "d"});
  struct Case {
    int var, method, n;
    int status;
    const char* message;
  } cases[] = {
      {0, UniformWidth, 1, -19, "Discretizing needs at least 2 intervals, not 1"},
      {0, UniformWidth, -4, -19, "Discretizing needs at least 2 intervals, not -4"},
      {0, 7, 3, -30, "Unknown discretization method 7 (0 hierarchical, 1 uniform width, 2 uniform count)"},
      {1, UniformCount, 2, -2, "All present values of variable 'same' are equal: there is nothing to cut"},
      {2, Hierarchical, 3, -2, "Variable 'few' has 2 distinct values, fewer than the 3 intervals asked for"},
      {0, UniformWidth, INT_MAX, -42, "Discretizing into 2147483647 intervals needs "},
  };
  for (const Case& c : cases) {
    std::string before = Snapshot(data, c.var), error;
    std::vector<double> edges = {42.0};
    EXPECT_EQ(data.Discretize(c.var, c.method, c.n, "s", edges, &error), c.status) << c.message;
    EXPECT_EQ(error.compare(0, std::strlen(c.message), c.message), 0) << error;
    EXPECT_EQ(Snapshot(data, c.var), before) << c.message;
    EXPECT_EQ(edges, std::vector<double>{42.0}) << c.message;
  }
  VRK_dataset one;
  one.AddFloatVariable("one");
  one.SetNumberOfRecords(3);
  one.SetFloat(0, 1, 2.0f);
  std::string before = Snapshot(one, 0), error;
  std::vector<double> edges;
  EXPECT_EQ(one.Discretize(0, UniformWidth, 2, "", edges, &error), -3);
  EXPECT_EQ(error, "Variable 'one' has 1 present values; discretizing needs at least 2");
  EXPECT_EQ(Snapshot(one, 0), before);
}

// Memory that runs out half way (here the new column of four million
// records) leaves the variable as it was, and the refusal says what it asked
// for and what was left.
TEST(Discretize, RunningOutOfMemoryChangesNothing) {
  tarsk_test::ChildOutcome outcome = tarsk_test::RunInChild([] {
    VRK_dataset data;
    data.AddFloatVariable("x");
    data.SetNumberOfRecords(4 << 20);
    for (int r = 0; r < (4 << 20); r++) data.SetFloat(0, r, static_cast<float>(r % 1000));
    std::string before = Snapshot(data, 0), error;
    if (!tarsk_test::LimitAddressSpace(20 << 20)) return 77;
    std::vector<double> edges;
    if (data.Discretize(0, UniformWidth, 4, "s", edges, &error) != -42) return 1;
    // The variable, and what memory was left.
    // The variable, the new column of 4 * 2^20 ints (16,777,216 bytes) it
    // asked for, and what memory was left.
    if (error.rfind("Out of memory discretizing variable 'x': it asked for 16.8 MB more, ", 0) != 0) return 2;
    if (error.find(tarsk_test::kLeftUnderLimit) == std::string::npos &&
        error.find(tarsk_test::kLeftUnderLimitAfterWith) == std::string::npos)
      return 5;
    if (Snapshot(data, 0) != before) return 3;
    return edges.empty() ? 0 : 4;
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.status == 77) GTEST_SKIP() << "no address-space limit under the sanitizers";
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace

}  // namespace discretize_test
