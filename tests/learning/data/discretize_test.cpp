// Interval edges and numbers of the three methods, and a column turned into
// named intervals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/discretize.h"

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

}  // namespace
