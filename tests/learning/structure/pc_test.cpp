// PC: the test statistics against tabulated values, the independence test's
// subsets and degrees of freedom, the learner on sampled data, the count
// cache, and the time-lagged variant.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/count_cache.h"
#include "learning/structure/count_tree.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "sampled_data.h"
#include "support/progress_recorder.h"

namespace pc_test {

namespace {

TEST(PcStatistics, ChiSquareTailAgainstTables) {
  // Upper critical values of the chi-square distribution (NIST tables).
  struct Row {
    double df, x, p;
  };
  std::vector<Row> rows = {{1, 3.841, 0.05},   {1, 6.635, 0.01},  {2, 5.991, 0.05},  {3, 7.815, 0.05},
                           {4, 9.488, 0.05},   {5, 11.070, 0.05}, {10, 18.307, 0.05}, {10, 23.209, 0.01},
                           {20, 31.410, 0.05}, {4, 1.064, 0.90},  {30, 43.773, 0.05}, {2, 0.211, 0.90}};
  for (const Row& r : rows) EXPECT_NEAR(VRK_chiSquareTail(r.df, r.x), r.p, 2e-4) << r.df << " " << r.x;
  EXPECT_EQ(VRK_chiSquareTail(1, -1), -1);
  EXPECT_EQ(VRK_chiSquareTail(0, 1), -1);
  EXPECT_EQ(VRK_chiSquareTail(3, 0), 1);
}

TEST(PcStatistics, FisherZAgainstTheNormalTable) {
  // z = atanh(r) sqrt(N - |S| - 3); two-sided p = 2 (1 - Phi(z)).
  struct Row {
    double z, p;
  };
  for (Row row : std::vector<Row>{{1.959964, 0.05}, {2.575829, 0.01}, {1.644854, 0.10}, {0.674490, 0.50}}) {
    int N = 103, s = 0;  // sqrt(N - 3) = 10
    double r = std::tanh(row.z / 10);
    EXPECT_NEAR(VRK_fisherZPValue(r, N, s), row.p, 2e-6) << row.z;
  }
  EXPECT_EQ(VRK_fisherZPValue(0.9999, 1000, 2), 0);
  EXPECT_EQ(VRK_fisherZPValue(1.0, 10, 0), 0);
}

TEST(PcIndependence, DegreesOfFreedomShrinkForEmptyMargins) {
  // x has 3 states, y 2; x = 2 never occurs with y... through an empty
  // margin of x: value 2 of x never appears at all in the records.
  std::vector<int> x, y;
  std::mt19937 rng(1);
  for (int r = 0; r < 200; r++) {
    x.push_back(static_cast<int>(rng() % 2));
    y.push_back(static_cast<int>(rng() % 2));
  }
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y"}, {x, y});
  data.SetStateNames(0, {"s0", "s1", "s2"});
  VRK_countTree tree(&data);
  double cmi = -1;
  double p = VRK_pc::TestDiscrete(tree, 0, 1, {}, cmi);
  // Brute-force G2 and df = (3 - 1 - 1)(2 - 1) = 1.
  double n[2][2] = {{0, 0}, {0, 0}};
  for (int r = 0; r < 200; r++) n[x[r]][y[r]]++;
  double G2 = 0;
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++) {
      double nx = n[a][0] + n[a][1], ny = n[0][b] + n[1][b];
      G2 += 2 * n[a][b] * std::log(n[a][b] * 200 / (nx * ny));
    }
  EXPECT_NEAR(p, VRK_chiSquareTail(1, G2), 1e-9);
  EXPECT_NEAR(cmi, G2 / (2 * std::log(2.0) * 200), 1e-12);
  // 5 x cells >= N: not tested.
  EXPECT_EQ(VRK_pc::TestDiscrete(tree, 0, 1, {}, cmi), p);
  VRK_dataset few = tarsk_test::MakeDiscreteData({"x", "y"}, {{0, 1, 0, 1}, {0, 0, 1, 1}});
  VRK_countTree small(&few);
  EXPECT_EQ(VRK_pc::TestDiscrete(small, 0, 1, {}, cmi), -1);
}

// Conditioning variables on both sides of x in the index order, y last: the
// table's margins are sums over x, over y and over both at strides of the
// other variables. Value 2 of x never occurs with s0 = 1, which also leaves
// margins empty and takes degrees of freedom away.
TEST(PcIndependence, ConditionalTestAgainstBruteForce) {
  std::vector<int> s0, x, s1, y;
  std::mt19937 rng(5);
  for (int r = 0; r < 2000; r++) {
    s0.push_back(static_cast<int>(rng() % 2));
    x.push_back(static_cast<int>(rng() % (s0.back() == 1 ? 2 : 3)));
    s1.push_back(static_cast<int>(rng() % 2));
    y.push_back(static_cast<int>((x.back() + s1.back() + rng() % 3) % 2));
  }
  VRK_dataset data = tarsk_test::MakeDiscreteData({"s0", "x", "s1", "y"}, {s0, x, s1, y});
  VRK_countTree tree(&data);
  double cmi = -1;
  double p = VRK_pc::TestDiscrete(tree, 1, 3, {0, 2}, cmi);
  double n[2][2][3][2] = {};  // [s0][s1][x][y]
  for (int r = 0; r < 2000; r++) n[s0[r]][s1[r]][x[r]][y[r]]++;
  double G2 = 0, df = 0;
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++) {
      double nS = 0, nx[3] = {}, ny[2] = {};
      for (int u = 0; u < 3; u++)
        for (int v = 0; v < 2; v++) nS += n[a][b][u][v], nx[u] += n[a][b][u][v], ny[v] += n[a][b][u][v];
      for (int u = 0; u < 3; u++)
        for (int v = 0; v < 2; v++)
          if (n[a][b][u][v] > 0) G2 += 2 * n[a][b][u][v] * std::log(n[a][b][u][v] * nS / (nx[u] * ny[v]));
      int emptyX = (nx[0] == 0) + (nx[1] == 0) + (nx[2] == 0), emptyY = (ny[0] == 0) + (ny[1] == 0);
      df += (3 - 1 - emptyX) * (2 - 1 - emptyY);
    }
  ASSERT_EQ(df, 2 * 2 + 2 * 1);  // s0 = 1 lacks x = 2
  EXPECT_NEAR(p, VRK_chiSquareTail(df, G2), 1e-9);
  EXPECT_NEAR(cmi, G2 / (2 * std::log(2.0) * 2000), 1e-12);
}

TEST(PcIndependence, ExactlyIndependentCountsAreAPerfectFit) {
  // 66 87 / 44 58: the odds ratio is exactly 1 (66 * 58 = 87 * 44), so
  // G-squared is 0, though its sum of logarithms comes out a little below
  // 0. That is a p-value of 1 and the pair is apart, not an untested pair
  // whose edge stays.
  std::vector<int> x, y;
  const int counts[2][2] = {{66, 87}, {44, 58}};
  for (int a = 0; a < 2; a++)
    for (int b = 0; b < 2; b++)
      for (int k = 0; k < counts[a][b]; k++) {
        x.push_back(a);
        y.push_back(b);
      }
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y"}, {x, y});
  VRK_countTree tree(&data);
  double cmi = -1;
  EXPECT_EQ(VRK_pc::TestDiscrete(tree, 0, 1, {}, cmi), 1.0);
  EXPECT_EQ(cmi, 0.0);
  VRK_pc pc;
  pc.maxAdjacency = 0;
  VRK_pattern pattern;
  std::string error;
  ASSERT_EQ(VRK_pc::Learn(pc, data, pattern, nullptr, &error), 0) << error;
  EXPECT_FALSE(pattern.Adjacent(0, 1));
}

TEST(PcIndependence, UntestablePairKeepsItsEdge) {
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y", "z"}, {{0, 1, 0, 1, 1}, {0, 0, 1, 1, 0}, {1, 0, 0, 1, 0}});
  VRK_pattern p;
  p.SetSize(3);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++)
      if (i != j) p.SetEdge(i, j, 1);
  VRK_countTree tree(&data);
  VRK_pc::Flags untestable(3, std::vector<char>(3, 0));
  double pMax = 0, cmi = 0;
  std::vector<int> sep;
  VRK_pc::TestIndependence(p, nullptr, 0, {}, 0, 1, 0.05, pMax, sep, &tree, true, cmi, untestable);
  EXPECT_EQ(pMax, 0);
  EXPECT_EQ(untestable[0][1], 1);
  // More conditioning variables than candidates: nothing changes.
  VRK_pc::TestIndependence(p, nullptr, 2, {}, 1, 0, 0.05, pMax, sep, &tree, true, cmi, untestable);
  EXPECT_EQ(untestable[1][0], 0);
}

// Two variables of 10 states, every pair of values equally often (as
// independent as records can be): with 500 records their table of 100 cells
// is not tested (5 x 100 >= 500) and the edge stays; with 510, where the
// first 10 pairs occur once more, it is tested and goes.
TEST(PcLearner, APairWithAFifthAsManyCellsAsRecordsIsNeverTested) {
  for (int records : {500, 510}) {
    SCOPED_TRACE(records);
    std::vector<int> x, y;
    for (int r = 0; r < records; r++) {
      x.push_back(r % 10);
      y.push_back(r / 10 % 10);
    }
    VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y"}, {x, y});
    VRK_pattern pattern;
    std::string error;
    ASSERT_EQ(VRK_pc::Learn(VRK_pc(), data, pattern, nullptr, &error), 0) << error;
    EXPECT_EQ(pattern.Adjacent(0, 1), records == 500);
  }
}

TEST(PcLearner, RecoversAColliderAndLeavesAChainUndirected) {
  VRK_network truth;
  tarsk_test::BuildSixNodes(truth);
  VRK_dataset data = tarsk_test::SampleNetwork(truth, 5000, 42);
  VRK_pc options;
  VRK_pattern p;
  std::string error;
  ASSERT_EQ(VRK_pc::Learn(options, data, p, nullptr, &error), 0) << error;
  const int a = 0, b = 1, c = 2, d = 3, e = 4, f = 5;
  struct Mark {
    int from, to, mark;
  };
  std::vector<Mark> expected = {{a, c, 2}, {c, a, 0}, {b, c, 2}, {c, b, 0}, {c, d, 2}, {d, c, 0},
                                {a, e, 1}, {e, a, 1}, {e, f, 1}, {f, e, 1}, {a, b, 0}, {d, e, 0},
                                {a, f, 0}, {b, d, 0}, {c, e, 0}};
  for (const Mark& m : expected) EXPECT_EQ(p.GetEdge(m.from, m.to), m.mark) << m.from << " -> " << m.to;
}

TEST(PcLearner, KnowledgeTimeAndRefusals) {
  VRK_network truth;
  tarsk_test::BuildSixNodes(truth);
  VRK_dataset data = tarsk_test::SampleNetwork(truth, 2000, 8);
  VRK_pc options;
  options.bkKnowledge.forcedArcs = {{5, 1}, {40, 1}};  // f -> b; the second names no column
  options.bkKnowledge.forbiddenArcs = {{0, 4}, {4, 0}};  // a and e apart
  VRK_pattern p;
  ASSERT_EQ(VRK_pc::Learn(options, data, p, nullptr, nullptr), 0);
  EXPECT_EQ(p.GetEdge(5, 1), 2);
  EXPECT_FALSE(p.Adjacent(0, 4));

  tarsk_test::ProgressRecorder cancel(1);
  VRK_pattern untouched;
  untouched.SetSize(2);
  EXPECT_EQ(VRK_pc::Learn(VRK_pc(), data, untouched, &cancel, nullptr), -99);
  EXPECT_EQ(untouched.GetSize(), 2);

  struct Case {
    VRK_dataset data;
    const char* message;
  };
  VRK_dataset mixed = tarsk_test::MakeDiscreteData({"a", "b"}, {{0, 1, 0}, {1, 0, 1}});
  mixed.AddFloatVariable("z");
  VRK_dataset missing = tarsk_test::MakeDiscreteData({"a", "b"}, {{0, 1, 0}, {1, -1, 1}});
  VRK_dataset outside = tarsk_test::MakeDiscreteData({"a", "b"}, {{0, 1, 0}, {1, -4, 1}});
  std::vector<Case> cases = {
      {tarsk_test::MakeDiscreteData({"a", "b"}, {{0, 1}, {1, 0}}), "PC: too few data points"},
      {tarsk_test::MakeDiscreteData({"a"}, {{0, 1, 0}}), "PC: too few variables"},
      {mixed, "PC: a mix of continuous and discrete variables is not allowed"},
      {tarsk_test::MakeDiscreteData({"a", "b", "c"}, {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}}),
       "PC: constant not allowed: a b"},
      {missing, "PC: missing values not allowed; variable: b, record: 1. Learn the structure from the records without "
                "missing values: copy them into a new DataSet (addIntVariable and setStateNames for each column, then "
                "addEmptyRecord and setInt for each record in which isMissing finds no cell), then the tables from "
                "every record with EM, which takes missing values"},
      {outside, "PC: values outside the states not allowed; variable: b"},
      {VRK_dataset(), "PC: too few data points"},
  };
  for (const Case& c : cases) {
    std::string error;
    VRK_pattern out;
    EXPECT_EQ(VRK_pc::Learn(VRK_pc(), c.data, out, nullptr, &error), -1);
    EXPECT_EQ(error, c.message);
  }
}

VRK_dataset Continuous(const std::vector<std::string>& ids, const std::vector<std::vector<double>>& columns) {
  VRK_dataset data;
  for (const std::string& id : ids) data.AddFloatVariable(id);
  data.SetNumberOfRecords(static_cast<int>(columns[0].size()));
  for (size_t v = 0; v < ids.size(); v++)
    for (size_t r = 0; r < columns[v].size(); r++)
      data.SetFloat(static_cast<int>(v), static_cast<int>(r), static_cast<float>(columns[v][r]));
  return data;
}

TEST(CountCache, CorrelationsAndPartialCorrelations) {
  VRK_dataset data = Continuous({"x", "y", "z"}, {{1, 2, 3, 4, 5, 7}, {2, 1, 4, 3, 6, 5}, {1, 3, 2, 5, 4, 4}});
  VRK_countCache cache;
  cache.Fill(data);
  // Pearson correlations by the textbook two-pass formula.
  auto pearson = [&](int i, int j) {
    double mi = 0, mj = 0;
    int N = data.GetNumberOfRecords();
    for (int r = 0; r < N; r++) mi += data.Float(i, r), mj += data.Float(j, r);
    mi /= N, mj /= N;
    double sij = 0, sii = 0, sjj = 0;
    for (int r = 0; r < N; r++) {
      double a = data.Float(i, r) - mi, b = data.Float(j, r) - mj;
      sij += a * b, sii += a * a, sjj += b * b;
    }
    return sij / std::sqrt(sii * sjj);
  };
  EXPECT_NEAR(cache.GetPartialCorrelation(0, 1, {}), pearson(0, 1), 1e-12);
  EXPECT_EQ(cache.GetPartialCorrelation(1, 0, {}), cache.GetPartialCorrelation(0, 1, {}));
  double rxy = pearson(0, 1), rxz = pearson(0, 2), ryz = pearson(1, 2);
  double expected = (rxy - rxz * ryz) / std::sqrt((1 - ryz * ryz) * (1 - rxz * rxz));
  EXPECT_NEAR(cache.GetPartialCorrelation(0, 1, {2}), expected, 1e-12);
  EXPECT_EQ(cache.GetPartialCorrelation(1, 0, {2}), cache.GetPartialCorrelation(0, 1, {2}));
  VRK_countCache discrete;
  discrete.Fill(tarsk_test::MakeDiscreteData({"a"}, {{0, 1}}));
  EXPECT_EQ(discrete.GetNumberOfVariables(), 1);
}

// Gaussian data x -> y <- z, y -> w: Fisher's z finds the collider.
TEST(PcLearner, ContinuousCollider) {
  std::mt19937 rng(4);
  std::normal_distribution<double> noise(0, 1);
  std::vector<std::vector<double>> cols(4);
  for (int r = 0; r < 2000; r++) {
    double x = noise(rng), z = noise(rng);
    double y = x + z + 0.7 * noise(rng);
    double w = y + noise(rng);
    cols[0].push_back(x);
    cols[1].push_back(y);
    cols[2].push_back(z);
    cols[3].push_back(w);
  }
  VRK_dataset data = Continuous({"x", "y", "z", "w"}, cols);
  VRK_pattern p;
  ASSERT_EQ(VRK_pc::Learn(VRK_pc(), data, p, nullptr, nullptr), 0);
  EXPECT_EQ(p.GetEdge(0, 1), 2);
  EXPECT_EQ(p.GetEdge(2, 1), 2);
  EXPECT_EQ(p.GetEdge(1, 3), 2);
  EXPECT_EQ(p.GetEdge(3, 1), 0);
  EXPECT_FALSE(p.Adjacent(0, 2));
}

TEST(PcLagged, KeepsTheLagsThatMatter) {
  // Two series, T = 1: columns kind 1 lag 0, kind 2 lag 0, kind 1 lag 1,
  // kind 2 lag 1 (blocks of s = 2). u depends on its own past, v does not.
  std::mt19937 rng(2);
  std::normal_distribution<double> noise(0, 1);
  int N = 1500;
  std::vector<double> u(N + 2), v(N + 2);
  for (int t = 0; t < N + 2; t++) {
    u[t] = (t > 0 ? 0.8 * u[t - 1] : 0) + noise(rng);
    v[t] = noise(rng);
  }
  std::vector<std::vector<double>> cols(8);
  std::vector<std::string> ids = {"u0__a", "v0__a", "u0__b", "v0__b", "u1__a", "v1__a", "u1__b", "v1__b"};
  for (int t = 1; t <= N; t++) {
    double row[8] = {u[t + 1], v[t + 1], u[t], v[t], u[t], v[t], u[t - 1], v[t - 1]};
    for (int k = 0; k < 8; k++) cols[k].push_back(row[k]);
  }
  VRK_dataset data = Continuous(ids, cols);
  std::vector<std::vector<int>> lags;
  VRK_pattern p;
  VRK_dataset output;
  ASSERT_EQ(VRK_pc::LearnLagged(VRK_pc(), data, 1, lags, p, &output, nullptr), 0);
  ASSERT_EQ(lags.size(), 2u);
  EXPECT_EQ(lags[0].size(), 2u);  // u keeps its lag
  int out = p.GetSize();
  EXPECT_EQ(out, static_cast<int>(lags[0].size() + lags[1].size()));
  EXPECT_EQ(output.GetNumberOfVariables(), out);
  EXPECT_EQ(output.GetVariableId(0), "u0");
  EXPECT_EQ(output.GetNumberOfRecords(), N);
  // Arcs run from the lower lag copy to the higher one.
  EXPECT_EQ(p.GetEdge(lags[0][0], lags[0][1]), 2);
  EXPECT_EQ(p.GetEdge(lags[0][1], lags[0][0]), 0);
  EXPECT_EQ(VRK_pc::LearnLagged(VRK_pc(), VRK_dataset(), 1, lags, p, nullptr, nullptr), -1);
}

}  // namespace

}  // namespace pc_test
