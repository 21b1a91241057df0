// EM and the nodes the data say nothing of: a node without a value in the
// data and without one below it keeps its own table, under every start and
// by batch and online EM, and the log says so; a hidden node above an
// observed one still learns, as an EM worked out here independently (by
// enumerating the hidden nodes of every record) learns it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/network_builder.h"

namespace em_beyond_data_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DataOfRows;
using tarsk_test::TableOf;

// The entries logged with code 0 since the last flush, in order.
std::vector<std::string> Notes(VRK_network& net) {
  std::vector<std::string> notes;
  for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
    if (net.GetLogger()->GetError(i) == 0) notes.push_back(net.GetLogger()->GetErrorMessage(i));
  return notes;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected, double tolerance,
                const std::string& what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], tolerance) << what << " entry " << i;
}

const char* const kWetKept =
    "EM: node 'Wet' has no value in the data and no node below with one: nothing in the data bears on its table, "
    "which it keeps (a column for it, or for a node below it, lets EM learn it)";

}  // namespace

// Rain -> Wet, Wet (0.9, 0.1 | 0.15, 0.85), and data of the columns Rain
// and Wett (misspelt): Wet is never observed and nothing is below it, so
// the likelihood of the data does not depend on its table. It keeps it,
// under a random start of any seed, a uniform start or the tables as they
// are, by batch and by online EM; Rain, 4 yes and 2 no, learns (2/3, 1/3)
// in batch EM. Wet's table need not even be a distribution: nothing reads
// it while learning.
TEST(EmBeyondData, AnUnmatchedLeafKeepsItsTable) {
  struct Start {
    const char* name;
    bool random, uniform;
    int seed;
    std::vector<double> wet;
  };
  const Start starts[] = {
      {"random start, seed 1", true, false, 1, {0.9, 0.1, 0.15, 0.85}},
      {"random start, seed 2", true, false, 2, {0.9, 0.1, 0.15, 0.85}},
      {"random start, seed from the clock", true, false, 0, {0.9, 0.1, 0.15, 0.85}},
      {"uniform start", false, true, 0, {0.9, 0.1, 0.15, 0.85}},
      {"tables as they are", false, false, 0, {0.9, 0.1, 0.15, 0.85}},
      {"random start, Wet no distribution", true, false, 3, {0.6, 0.6, 0.0, 0.0}},
  };
  for (bool online : {false, true})
    for (const Start& start : starts) {
      SCOPED_TRACE(std::string(start.name) + (online ? ", online" : ", batch"));
      VRK_network net;
      int rain = tarsk_test::AddWithOutcomes(net, 18, "Rain", {"yes", "no"}, {});
      int wet = tarsk_test::AddWithOutcomes(net, 18, "Wet", {"yes", "no"}, {rain});
      ASSERT_EQ(net.GetNode(wet)->GetDefinition()->SetDefinition(start.wet), 0);
      VRK_dataset data = DataOfRows({"Rain", "Wett"}, {{0, 1}, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}});
      std::vector<VRK_dataMatch> matches;
      std::string error;
      ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
      ASSERT_EQ(matches.size(), 1u);
      VRK_em em;
      em.randomizeParameters = start.random;
      em.uniformizeParameters = start.uniform;
      em.seed = start.seed;
      net.GetLogger()->Flush();
      int status = online ? em.LearnTemporal(data, net, matches, {}, nullptr, nullptr)
                          : em.Learn(data, net, matches, {}, nullptr, nullptr);
      ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(TableOf(net, wet), start.wet);
      if (!online) ExpectNear(TableOf(net, rain), {2.0 / 3, 1.0 / 3}, 1e-12, "Rain");
      EXPECT_EQ(Notes(net), std::vector<std::string>{kWetKept});
    }
}

// G -> H -> A, H -> B, A -> W -> V, and R alone; columns A and B (some
// cells missing) and one that matches nothing. G and H are hidden but
// above what is observed: they learn. W and V have nothing observed below
// them, nor has R: they keep their tables, and one line names all three.
// Starting from the tables as they are (prior size 0), every table of G,
// H, A and B and the score are those of an EM worked out here: per record
// the posterior of (g, h) by enumeration, the expected counts, each column
// divided by its sum (a column no record reaches keeps its start), until
// the log-likelihood of a pass improves by a ratio below 1.0001, the tables
// maximized once more after it.
TEST(EmBeyondData, HiddenParentsLearnAndWhatNothingObservedIsBelowKeepsItsTable) {
  VRK_network net;
  int r = AddCpt(net, "R", 2, {}, {0.35, 0.65});
  int g = AddCpt(net, "G", 2, {}, {0.6, 0.4});
  int h = AddCpt(net, "H", 2, {g}, {0.7, 0.3, 0.2, 0.8});
  int a = AddCpt(net, "A", 2, {h}, {0.8, 0.2, 0.3, 0.7});
  int b = AddCpt(net, "B", 3, {h}, {0.5, 0.3, 0.2, 0.1, 0.3, 0.6});
  int w = AddCpt(net, "W", 2, {a}, {0.95, 0.05, 0.45, 0.55});
  int v = AddCpt(net, "V", 2, {w}, {0.25, 0.75, 0.5, 0.5});
  const std::vector<double> rTable = TableOf(net, r), wTable = TableOf(net, w), vTable = TableOf(net, v),
                            hStart = TableOf(net, h);
  const std::vector<std::vector<int>> rows = {{0, 0, 1},  {0, 2, 0},  {1, 2, 1},  {1, 1, 0}, {0, -1, 1},
                                              {-1, 0, 0}, {1, 2, -1}, {0, 0, 0},  {1, 0, 1}, {0, 1, 1},
                                              {1, 2, 0},  {-1, 2, 1}, {0, 0, -1}, {1, 1, 1}};
  VRK_dataset data = DataOfRows({"A", "B", "Nothing"}, rows);
  const std::vector<VRK_dataMatch> matches = {VRK_dataMatch{a, 0, 0}, VRK_dataMatch{b, 0, 1}};

  // The independent EM over G, H, A, B.
  std::vector<double> pg = {0.6, 0.4}, ph = hStart, pa = TableOf(net, a), pb = TableOf(net, b);
  const std::vector<double> startG = pg, startH = ph, startA = pa, startB = pb;
  double previous = 0, score = 0;
  for (int pass = 1; pass < 1000; pass++) {
    std::vector<double> cg(2, 0), ch(4, 0), ca(4, 0), cb(6, 0);
    double likelihood = 0;
    for (const std::vector<int>& row : rows) {
      double joint[2][2], total = 0;
      for (int x = 0; x < 2; x++)
        for (int y = 0; y < 2; y++) {
          double p = pg[x] * ph[x * 2 + y];
          if (row[0] >= 0) p *= pa[y * 2 + row[0]];
          if (row[1] >= 0) p *= pb[y * 3 + row[1]];
          joint[x][y] = p;
          total += p;
        }
      likelihood += std::log(total);
      for (int x = 0; x < 2; x++)
        for (int y = 0; y < 2; y++) {
          double post = joint[x][y] / total;
          cg[x] += post;
          ch[x * 2 + y] += post;
          for (int o = 0; o < 2; o++) ca[y * 2 + o] += post * (row[0] < 0 ? pa[y * 2 + o] : o == row[0]);
          for (int o = 0; o < 3; o++) cb[y * 3 + o] += post * (row[1] < 0 ? pb[y * 3 + o] : o == row[1]);
        }
    }
    bool converged = likelihood == 0 || (previous != 0 && (previous / likelihood < 1.0001 || previous >= likelihood));
    auto maximize = [](std::vector<double>& table, const std::vector<double>& counts, const std::vector<double>& start,
                       int n) {
      for (size_t c = 0; c < table.size() / n; c++) {
        double sum = 0;
        for (int k = 0; k < n; k++) sum += counts[c * n + k];
        for (int k = 0; k < n; k++) table[c * n + k] = sum > 0 ? counts[c * n + k] / sum : start[c * n + k];
      }
    };
    maximize(pg, cg, startG, 2);
    maximize(ph, ch, startH, 2);
    maximize(pa, ca, startA, 2);
    maximize(pb, cb, startB, 3);
    if (converged) {
      score = likelihood;
      break;
    }
    previous = likelihood;
  }

  VRK_em em;
  em.randomizeParameters = false;
  net.GetLogger()->Flush();
  double learnedScore = 0;
  ASSERT_EQ(em.Learn(data, net, matches, {}, &learnedScore, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(TableOf(net, g), pg, 1e-9, "G");
  ExpectNear(TableOf(net, h), ph, 1e-9, "H");
  ExpectNear(TableOf(net, a), pa, 1e-9, "A");
  ExpectNear(TableOf(net, b), pb, 1e-9, "B");
  EXPECT_NEAR(learnedScore, score, 1e-9);
  EXPECT_GT(std::fabs(TableOf(net, h)[0] - hStart[0]), 1e-3) << "the hidden H learned nothing";
  EXPECT_EQ(TableOf(net, r), rTable);
  EXPECT_EQ(TableOf(net, w), wTable);
  EXPECT_EQ(TableOf(net, v), vTable);
  EXPECT_EQ(Notes(net), std::vector<std::string>{
                            "EM: 3 nodes 'R', 'W', 'V' have no value in the data and no node below with one: nothing "
                            "in the data bears on their tables, which they keep (a column for it, or for a node "
                            "below it, lets EM learn it)"});

  // Under a random start the same three keep their own tables, and the
  // others learn from it.
  em.randomizeParameters = true;
  em.seed = 9;
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(TableOf(net, r), rTable);
  EXPECT_EQ(TableOf(net, w), wTable);
  EXPECT_EQ(TableOf(net, v), vTable);

  // A column whose every cell is missing is no value: B, a leaf, keeps
  // its table then; A's column alone still teaches H and G.
  VRK_dataset noB = DataOfRows({"A", "B"}, {{0, -1}, {1, -1}, {1, -1}});
  std::vector<double> bTable = TableOf(net, b), gTable = TableOf(net, g);
  net.GetLogger()->Flush();
  ASSERT_EQ(em.Learn(noB, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(TableOf(net, b), bTable);
  EXPECT_NE(TableOf(net, g), gTable);
  ASSERT_EQ(Notes(net).size(), 1u);
  EXPECT_EQ(Notes(net)[0].rfind("EM: 4 nodes 'R', 'B', 'W', 'V' have no value", 0), 0u) << Notes(net)[0];
}

// In a dynamic network the arcs into later slices count as well: Rain
// (plate, self-arc of order 1) -> Umbrella (plate), and Mood (plate) below
// Rain; columns Umbrella and Umbrella_1 only. Rain, hidden, is above what
// is observed in both slices and learns, its transition table too; Mood
// has nothing observed below it in any slice and keeps both of its tables.
TEST(EmBeyondData, TemporalArcsCountInADynamicNetwork) {
  VRK_network net;
  int rain = AddCpt(net, "Rain", 2, {}, {0.5, 0.5});
  int umbrella = AddCpt(net, "Umbrella", 2, {rain}, {0.8, 0.2, 0.3, 0.7});
  int mood = AddCpt(net, "Mood", 2, {rain}, {0.4, 0.6, 0.9, 0.1});
  for (int x : {umbrella, mood, rain}) ASSERT_EQ(net.SetTemporalType(x, 3), 0) << x;
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  ASSERT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
  ASSERT_EQ(net.AddTemporalArc(mood, mood, 1), 0);
  ASSERT_EQ(net.GetNode(rain)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.7, 0.3, 0.3, 0.7}), 0);
  ASSERT_EQ(net.GetNode(mood)->GetDefinition()->SetTemporalDefinition(
                1, std::vector<double>{0.5, 0.5, 0.5, 0.5, 0.2, 0.8, 0.6, 0.4}),
            0);
  VRK_dataset data = DataOfRows({"Umbrella", "Umbrella_1"}, {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 0}});
  std::vector<VRK_dataMatch> matches;
  std::string error;
  ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  ASSERT_EQ(matches.size(), 2u);
  auto temporal = [&](int x) {
    const VRK_matrix* table = net.GetNode(x)->GetDefinition()->GetTemporalDefinition(1);
    std::vector<double> out;
    for (int i = 0; table != nullptr && i < table->GetSize(); i++) out.push_back((*table)[i]);
    return out;
  };
  const std::vector<double> moodTable = TableOf(net, mood), moodTransition = temporal(mood),
                            rainTransition = temporal(rain);
  VRK_em em;
  em.randomizeParameters = false;
  net.GetLogger()->Flush();
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(TableOf(net, mood), moodTable);
  EXPECT_EQ(temporal(mood), moodTransition);
  EXPECT_NE(temporal(rain), rainTransition);
  EXPECT_NE(TableOf(net, rain), (std::vector<double>{0.5, 0.5}));
  ASSERT_EQ(Notes(net).size(), 1u);
  EXPECT_EQ(Notes(net)[0].rfind("EM: node 'Mood' has no value", 0), 0u) << Notes(net)[0];
}

}  // namespace em_beyond_data_test
