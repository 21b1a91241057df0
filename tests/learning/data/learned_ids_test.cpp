// The identifiers the learners give columns and states: each text's
// identifier as the rule states it (a valid text kept, any other repaired
// and numbered with the first free suffix _1, _2, ... past the valid texts
// and the earlier identifiers), checked against that rule applied word for
// word, suffix after suffix, on random lists of texts that collide.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/identifiers.h"
#include "learning/data/learned_ids.h"
#include "support/seed_count.h"

namespace learned_ids_test {

namespace {

// The rule, one suffix at a time from _1 for every text.
std::vector<std::string> ByTheRule(const std::vector<std::string>& texts) {
  std::set<std::string> valid, taken;
  for (const std::string& t : texts)
    if (VRK_isValidId(t.c_str())) valid.insert(t);
  std::vector<std::string> out;
  for (const std::string& t : texts) {
    std::string id = t;
    if (!VRK_isValidId(t.c_str()) || taken.count(t) != 0) {
      if (!VRK_isValidId(t.c_str())) VRK_makeValidId(id, 'x');
      std::string base = id;
      for (int k = 1; valid.count(id) != 0 || taken.count(id) != 0; k++) id = base + "_" + std::to_string(k);
    }
    taken.insert(id);
    out.push_back(id);
  }
  return out;
}

TEST(LearnedIds, FirstFreeSuffixPastValidTextsAndEarlierIdentifiers) {
  // By hand.
  EXPECT_EQ(VRK_learnedIds({"", "x_1", "", "x_2", "", "x"}),
            (std::vector<std::string>{"x_3", "x_1", "x_4", "x_2", "x_5", "x"}));
  EXPECT_EQ(VRK_learnedIds({"a/b", "a-b", "a_b_1", "a+b", "a_b", "a b"}),
            (std::vector<std::string>{"a_b_2", "a_b_3", "a_b_1", "a_b_4", "a_b", "a_b_5"}));
  // A repeated valid text (states may repeat) takes a suffix as well.
  EXPECT_EQ(VRK_learnedIds({"s", "s", "s_1", "s"}), (std::vector<std::string>{"s", "s_2", "s_1", "s_3"}));
  // Suffixes of a numbered base: x_1 repaired from "x-1" numbers on as x_1_1.
  EXPECT_EQ(VRK_learnedIds({"x-1", "x_1", "x/1", ""}), (std::vector<std::string>{"x_1_1", "x_1", "x_1_2", "x"}));
  // A file without a header: thousands of columns of the empty text.
  std::vector<std::string> ids = VRK_learnedIds(std::vector<std::string>(5000, ""));
  ASSERT_EQ(ids.size(), 5000u);
  EXPECT_EQ(ids[0], "x");
  for (size_t k = 1; k < ids.size(); k++) ASSERT_EQ(ids[k], "x_" + std::to_string(k));

  const std::vector<std::string> pool = {"",  "x",   "x_1", "x_2", "x_3",  "x_10", "x-1", "x_1_1", "a/b", "a_b",
                                         "a_b_1", "a-b", "a_b_2", "7", "x7", "x7_1", "7-1", "x7_1_1", "_", "x__"};
  for (int seed = 0; seed < tarsk_test::SeedCount(500); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<std::string> texts(1 + rng() % 40);
    for (std::string& t : texts) t = pool[rng() % pool.size()];
    ASSERT_EQ(VRK_learnedIds(texts), ByTheRule(texts)) << "seed " << seed;
  }
}

}  // namespace

}  // namespace learned_ids_test
