// The count tree against counts made by scanning the records, also under a
// memory limit that forces it to drop everything between queries.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/structure/count_tree.h"
#include "sampled_data.h"

namespace count_tree_test {

namespace {

using Pairs = VRK_countTree::Pairs;

VRK_dataset RandomData(int vars, int states, int records, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> ids;
  std::vector<std::vector<int>> columns(static_cast<size_t>(vars));
  for (int v = 0; v < vars; v++) {
    ids.push_back("v" + std::to_string(v));
    for (int r = 0; r < records; r++) columns[v].push_back(static_cast<int>(rng() % states));
    columns[v][0] = states - 1;  // every state name exists
  }
  return tarsk_test::MakeDiscreteData(ids, columns);
}

int Scan(const VRK_dataset& data, const Pairs& pairs) {
  int count = 0;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    bool all = true;
    for (auto p : pairs) all = all && data.Int(p.first, r) == p.second;
    count += all;
  }
  return count;
}

// Every value combination of several variable lists, in an order that
// revisits lists and extends them below and between earlier ones.
void ExpectAllCountsMatch(VRK_countTree& tree, const VRK_dataset& data, int states) {
  std::vector<std::vector<int>> lists = {{2}, {0, 2}, {0, 1, 2}, {2, 0}, {4, 1}, {3}, {0, 1, 2, 3, 4}, {1, 3}};
  for (const auto& vars : lists) {
    std::vector<int> values(vars.size(), 0);
    for (;;) {
      Pairs pairs;
      for (size_t k = 0; k < vars.size(); k++) pairs.emplace_back(vars[k], values[k]);
      ASSERT_EQ(tree.GetCounts(pairs), Scan(data, pairs));
      size_t k = 0;
      for (; k < vars.size() && ++values[k] == states; k++) values[k] = 0;
      if (k == vars.size()) break;
    }
  }
}

TEST(CountTree, CountsMatchAScanOfTheRecords) {
  VRK_dataset data = RandomData(5, 3, 400, 7);
  VRK_countTree tree(&data);
  EXPECT_EQ(tree.GetCounts({}), 400);
  ExpectAllCountsMatch(tree, data, 3);
  // Same list in another order needs no expansion and gives the same count.
  EXPECT_EQ(tree.GetCounts({{2, 1}, {0, 2}}), tree.GetCounts({{0, 2}, {2, 1}}));
}

TEST(CountTree, RecordSubsetIsWhatItCounts) {
  VRK_dataset data = RandomData(3, 2, 100, 3);
  data.SetRecordSubset({4, 8, 15, 16, 23});
  VRK_countTree tree(&data);
  EXPECT_EQ(tree.GetCounts({}), 5);
  for (int v = 0; v < 2; v++) EXPECT_EQ(tree.GetCounts({{1, v}}), Scan(data, {{1, v}}));
}

TEST(CountTree, TinyMemoryLimitStillGivesCorrectCounts) {
  // Each query fits in a fresh tree; all of them together do not, so the
  // tree is dropped and rebuilt many times on the way.
  VRK_dataset data = RandomData(5, 3, 20000, 11);
  VRK_countTree tree(&data);
  tree.SetMemoryLimit(1);
  ExpectAllCountsMatch(tree, data, 3);
  EXPECT_LE(tree.GetMemoryUsage(), 1);
}

TEST(CountTree, QueryTooLargeForAnEmptyTreeFailsInsteadOfRetrying) {
  // 6 variables of 12 states over 40,000 records: the five-variable
  // expansion alone needs far more than the limit.
  VRK_dataset data = RandomData(6, 12, 40000, 5);
  VRK_countTree tree(&data);
  tree.SetMemoryLimit(1);
  EXPECT_THROW(tree.GetCounts({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}), VRK_countTreeFull);
  // The refusal says how far the query got past the limit, and the limit.
  try {
    tree.GetCounts({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
    ADD_FAILURE() << "the query fitted";
  } catch (const VRK_countTreeFull& full) {
    EXPECT_EQ(full.LimitMegabytes(), 1);
    EXPECT_GT(full.ReachedMegabytes(), 1);
    EXPECT_EQ(full.Text(), "a single count query does not fit the count memory limit: it had reached " +
                               std::to_string(full.ReachedMegabytes()) + " MB of the 1 MB allowed when it passed it");
  }
  // The tree is usable afterwards.
  EXPECT_EQ(tree.GetCounts({{5, 3}}), Scan(data, {{5, 3}}));
}

// Whole tables against a tally of the records: variable lists in and out of
// index order, with and without a record subset, a table large enough to be
// counted without partial tables, a radix above the state count (the extra
// cells are empty) and one below it (values past the radix are not counted,
// as cell-by-cell queries would not ask for them). Every list is asked twice
// of the same tree, the second time from the remembered tables, which must
// keep lists of other orders and radices apart.
TEST(CountTree, WholeTablesMatchATallyOfTheRecords) {
  struct Case {
    std::vector<int> vars;
    std::vector<int> radix;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{3}, {7}},
      {{2, 0}, {7, 7}},
      {{0, 2}, {7, 7}},
      {{0, 2, 4}, {7, 7, 7}},
      {{4, 1, 3, 0}, {7, 7, 7, 7}},  // 2401 cells
      {{1, 3}, {9, 7}},              // values never reach 7 or 8
      {{1, 3}, {7, 7}},
      {{3, 1}, {7, 5}},  // values 5 and 6 of variable 1 not counted
  };
  VRK_dataset data = RandomData(5, 7, 4003, 13);
  std::vector<int> subset;
  for (int r = 4002; r >= 0; r -= 3) subset.push_back(r);
  subset.push_back(17);  // a record seen twice counts twice
  subset.push_back(17);
  for (bool withSubset : {false, true}) {
    if (withSubset)
      data.SetRecordSubset(subset);
    else
      data.UseAllRecords();
    VRK_countTree tree(&data);
    for (int pass = 0; pass < 2; pass++)
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variables " << c.vars.size() << " subset " << withSubset << " pass "
                                        << pass);
        std::vector<int> table;
        tree.GetTable(c.vars, c.radix, table);
        int cells = 1;
        for (int s : c.radix) cells *= s;
        // Each visible record tallied into its cell, read cell by cell.
        std::vector<int> expected(static_cast<size_t>(cells), 0);
        for (int r = 0; r < data.GetNumberOfRecords(); r++) {
          int cell = 0, weight = 1;
          bool inside = true;
          for (size_t i = 0; i < c.vars.size(); i++) {
            int value = data.Int(c.vars[i], r);
            inside = inside && value < c.radix[i];
            cell += weight * value;
            weight *= c.radix[i];
          }
          if (inside) expected[cell]++;
        }
        EXPECT_EQ(table, expected);
      }
  }
}

}  // namespace

}  // namespace count_tree_test
