// EM over dynamic networks: every record unrolled into the slices its values
// reach, the counts of each slice copy going to the table of the temporal
// order that copy uses. Checked against the generating tables of a
// hidden-Markov chain, against counts made here from complete sequences,
// against online steps worked out here, and for what failures leave.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/em_work.h"
#include "network/network.h"
#include "network/node.h"
#include "support/learning_fixtures.h"
#include "support/network_builder.h"
#include "support/progress_recorder.h"

namespace em_dynamic_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;

std::vector<double> TemporalTableOf(VRK_network& net, int handle, int order) {
  const VRK_matrix* table = net.GetNode(handle)->GetDefinition()->GetTemporalDefinition(order);
  if (table == nullptr) return {};
  std::vector<double> out;
  for (int i = 0; i < table->GetSize(); i++) out.push_back((*table)[i]);
  return out;
}

// Every table of every node, temporal ones included, for comparing a network
// before and after a call.
std::vector<std::vector<double>> AllTables(VRK_network& net) {
  std::vector<std::vector<double>> out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    out.push_back(TableOf(net, h));
    for (int order = 1; order <= 3; order++) out.push_back(TemporalTableOf(net, h, order));
  }
  return out;
}

// Rain (plate, self-arc of order 1) with its umbrella child, over `slices`
// slices; tables uniform unless given.
struct Chain {
  explicit Chain(int slices, const std::vector<double>& prior = {}, const std::vector<double>& step = {},
                 const std::vector<double>& seen = {}) {
    rain = AddCpt(net, "Rain", 2, {}, prior);
    umbrella = AddCpt(net, "Umbrella", 2, {rain}, seen);
    // Children first: a plate node cannot have a contemporal child.
    EXPECT_EQ(net.SetTemporalType(umbrella, 3), 0);
    EXPECT_EQ(net.SetTemporalType(rain, 3), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
    if (!step.empty()) {
      EXPECT_EQ(net.GetNode(rain)->GetDefinition()->SetTemporalDefinition(1, step), 0);
    }
  }
  VRK_network net;
  int rain, umbrella;
};

// Columns Rain, Rain_1, ..., Umbrella, Umbrella_1, ... (so matching binds
// them to slices), one record per sequence.
VRK_dataset SliceColumns(int slices) {
  VRK_dataset data;
  for (const char* id : {"Rain", "Umbrella"})
    for (int s = 0; s < slices; s++)
      data.AddIntVariable(s == 0 ? std::string(id) : std::string(id) + "_" + std::to_string(s));
  return data;
}

std::vector<VRK_dataMatch> Match(VRK_dataset& data, VRK_network& net) {
  std::vector<VRK_dataMatch> matches;
  std::string error;
  EXPECT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  return matches;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected, double tolerance,
                const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], tolerance) << what << " entry " << i;
}

TEST(EmDynamic, RecoversTheTransitionTableOfAHiddenMarkovChain) {
  const std::vector<double> prior{0.3, 0.7}, step{0.8, 0.2, 0.35, 0.65}, seen{0.85, 0.15, 0.25, 0.75};
  const int sequences = 2000, slices = 5;
  VRK_dataset data = SliceColumns(slices);
  data.SetNumberOfRecords(sequences);
  // Sequences drawn from the generating tables; the umbrella is always
  // seen, the rain in only 70 % of the slices.
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> u(0, 1);
  for (int r = 0; r < sequences; r++) {
    int rain = u(rng) < prior[0] ? 0 : 1;
    for (int s = 0; s < slices; s++) {
      if (s > 0) rain = u(rng) < step[static_cast<size_t>(rain * 2)] ? 0 : 1;
      int umbrella = u(rng) < seen[static_cast<size_t>(rain * 2)] ? 0 : 1;
      if (u(rng) < 0.7) data.SetInt(s, r, rain);
      data.SetInt(slices + s, r, umbrella);
    }
  }
  Chain learner(slices);
  std::vector<VRK_dataMatch> matches = Match(data, learner.net);
  ASSERT_EQ(matches.size(), static_cast<size_t>(2 * slices));
  VRK_em em;
  em.seed = 5;
  double score = 0;
  ASSERT_EQ(em.Learn(data, learner.net, matches, {}, &score, nullptr), 0);
  EXPECT_LT(score, 0);
  ExpectNear(TemporalTableOf(learner.net, learner.rain, 1), step, 0.03, "transition");
  ExpectNear(TableOf(learner.net, learner.rain), prior, 0.03, "first slice");
  ExpectNear(TableOf(learner.net, learner.umbrella), seen, 0.03, "umbrella");
}

// X (plate) with self-arcs of orders 1 and 2 and its child Y: X's order-1
// table holds in slice 1 only, its order-2 table (parents X lag 1, X lag 2)
// from slice 2 on, Y's own table in every slice.
struct SecondOrder {
  SecondOrder() {
    x = AddCpt(net, "X", 2);
    y = AddCpt(net, "Y", 2, {x});
    EXPECT_EQ(net.SetTemporalType(y, 3), 0);
    EXPECT_EQ(net.SetTemporalType(x, 3), 0);
    EXPECT_EQ(net.SetNumberOfSlices(4), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 2), 0);
  }
  VRK_network net;
  int x, y;
};

// Per column of n items: the counts divided by their sum, or 1/n for a
// column no slice reached (the start, kept).
std::vector<double> Frequencies(std::vector<double> counts, size_t n) {
  for (size_t c = 0; c < counts.size(); c += n) {
    double sum = 0;
    for (size_t k = 0; k < n; k++) sum += counts[c + k];
    for (size_t k = 0; k < n; k++) counts[c + k] = sum > 0 ? counts[c + k] / sum : 1.0 / static_cast<double>(n);
  }
  return counts;
}

TEST(EmDynamic, CompleteSequencesGiveTheCountedFrequencies) {
  // X and Y per slice; the last sequence ends after slice 2, so that it is
  // learned over three slices only.
  const std::vector<std::vector<int>> xs{{0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 0}, {1, 0, 0}, {0, 0, 0, 1}};
  const std::vector<std::vector<int>> ys{{0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 1, 0}, {1, 1, 0}, {0, 1, 0, 0}};
  VRK_dataset data;
  for (const char* id : {"X", "X_1", "X_2", "X_3", "Y", "Y_1", "Y_2", "Y_3"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(static_cast<int>(xs.size()));
  std::vector<double> first(2, 0), order1(4, 0), order2(8, 0), child(4, 0);
  for (size_t r = 0; r < xs.size(); r++) {
    const std::vector<int>& x = xs[r];
    for (size_t t = 0; t < x.size(); t++) {
      data.SetInt(static_cast<int>(t), static_cast<int>(r), x[t]);
      data.SetInt(static_cast<int>(4 + t), static_cast<int>(r), ys[r][t]);
      child[static_cast<size_t>(x[t] * 2 + ys[r][t])] += 1;
      if (t == 0) first[static_cast<size_t>(x[0])] += 1;
      if (t == 1) order1[static_cast<size_t>(x[0] * 2 + x[1])] += 1;
      if (t >= 2) order2[static_cast<size_t>(x[t - 1] * 4 + x[t - 2] * 2 + x[t])] += 1;
    }
  }
  SecondOrder learner;
  std::vector<VRK_dataMatch> matches = Match(data, learner.net);
  ASSERT_EQ(matches.size(), 8u);
  VRK_em em;
  em.SetRandomizeParameters(false);
  ASSERT_EQ(em.SetEqSampleSize(0), 0);
  ASSERT_EQ(em.Learn(data, learner.net, matches, {}, nullptr, nullptr), 0);
  ExpectNear(TableOf(learner.net, learner.x), Frequencies(first, 2), 1e-12, "X");
  ExpectNear(TemporalTableOf(learner.net, learner.x, 1), Frequencies(order1, 2), 1e-12, "X order 1");
  ExpectNear(TemporalTableOf(learner.net, learner.x, 2), Frequencies(order2, 2), 1e-12, "X order 2");
  ExpectNear(TableOf(learner.net, learner.y), Frequencies(child, 2), 1e-12, "Y");
}

TEST(EmDynamic, AnchorParentsCountInTheFirstSliceOnly) {
  // A (anchor) -> X (plate, self-arc of order 2 only). Slice 0 learns X's
  // own table over (A, X); slice 1 uses that table without its anchor,
  // whose arc the unrolling removed keeping the rows of A's first outcome,
  // so slice 1 counts in the row A = 0 whatever A is; slice 2 learns the
  // order-2 table over (X lag 2, X).
  VRK_network net;
  int a = -1, x = -1;
  ASSERT_NO_FATAL_FAILURE(tarsk_test::BuildAnchoredOrderTwoPlate(net, a, x));
  const std::vector<std::vector<int>> rows{{0, 0, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 0}};
  VRK_dataset data;
  for (const char* id : {"A", "X", "X_1", "X_2"}) data.AddIntVariable(id);
  data.SetNumberOfRecords(static_cast<int>(rows.size()));
  std::vector<double> own(4, 0), order2(4, 0), anchor(2, 0);
  for (size_t r = 0; r < rows.size(); r++) {
    for (int v = 0; v < 4; v++) data.SetInt(v, static_cast<int>(r), rows[r][static_cast<size_t>(v)]);
    anchor[static_cast<size_t>(rows[r][0])] += 1;
    own[static_cast<size_t>(rows[r][0] * 2 + rows[r][1])] += 1;
    own[static_cast<size_t>(rows[r][2])] += 1;
    order2[static_cast<size_t>(rows[r][1] * 2 + rows[r][3])] += 1;
  }
  std::vector<VRK_dataMatch> matches = Match(data, net);
  ASSERT_EQ(matches.size(), 4u);
  VRK_em em;
  em.SetRandomizeParameters(false);
  ASSERT_EQ(em.SetEqSampleSize(0), 0);
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0);
  ExpectNear(TableOf(net, a), Frequencies(anchor, 2), 1e-12, "A");
  ExpectNear(TableOf(net, x), Frequencies(own, 2), 1e-12, "X");
  ExpectNear(TemporalTableOf(net, x, 2), Frequencies(order2, 2), 1e-12, "X order 2");
}

// A (anchor) -> P (plate, no temporal arc), three slices: slice 0 uses P's
// own table over (A, P), slices 1 and 2 the same table without the anchor,
// whose arc the unrolling removed keeping the rows of A's first outcome.
// Complete records (A, P0, P1, P2) (0,0,1,1) (1,1,0,0) (0,0,0,0) (1,1,1,0):
// the row A = 0 counts P0 of the records with A = 0 (0, 0) and every P1 and
// P2 (1,1, 0,0, 0,0, 1,0): 7 zeros and 3 ones; the row A = 1 counts P0 of
// the others (1, 1). P = (0.7, 0.3 | 0, 1).
TEST(EmDynamic, AnAnchorParentWithoutTemporalArcsLearnsByTheUnrolledModel) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int p = AddCpt(net, "P", 2, {a}, {0.5, 0.5, 0.5, 0.5});
  ASSERT_EQ(net.SetTemporalType(p, 3), 0);
  ASSERT_EQ(net.SetTemporalType(a, 1), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  VRK_dataset data;
  for (const char* id : {"A", "P", "P_1", "P_2"}) data.AddIntVariable(id);
  const int rows[4][4] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}};
  data.SetNumberOfRecords(4);
  for (int r = 0; r < 4; r++)
    for (int v = 0; v < 4; v++) data.SetInt(v, r, rows[r][v]);
  std::vector<VRK_dataMatch> matches = Match(data, net);
  ASSERT_EQ(matches.size(), 4u);
  VRK_em em;
  em.SetRandomizeParameters(false);
  ASSERT_EQ(em.SetEqSampleSize(0), 0);
  net.GetLogger()->Flush();
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(TableOf(net, a), {0.5, 0.5}, 1e-12, "A");
  ExpectNear(TableOf(net, p), {0.7, 0.3, 0, 1}, 1e-12, "P");
}

// A (anchor) -> X (plate, self-arc of order 2 only) -> Y (plate): slice 0
// uses X's own table, slice 1 the same without the anchor, slices from 2 on
// the order-2 table.
void BuildAnchored(VRK_network& net) {
  int a = AddCpt(net, "A", 2, {}, {0.4, 0.6});
  int x = AddCpt(net, "X", 2, {a}, {0.7, 0.3, 0.2, 0.8});
  int y = AddCpt(net, "Y", 3, {x}, {0.5, 0.3, 0.2, 0.1, 0.2, 0.7});
  ASSERT_EQ(net.SetTemporalType(y, 3), 0);
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetTemporalType(a, 1), 0);
  ASSERT_EQ(net.SetNumberOfSlices(4), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 2), 0);
}

void BuildChain(VRK_network& net) {
  int rain = AddCpt(net, "Rain", 2, {}, {0.3, 0.7});
  int umbrella = AddCpt(net, "Umbrella", 2, {rain}, {0.85, 0.15, 0.25, 0.75});
  ASSERT_EQ(net.SetTemporalType(umbrella, 3), 0);
  ASSERT_EQ(net.SetTemporalType(rain, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(4), 0);
  ASSERT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
}

TEST(EmDynamic, SliceTreesCountAsEachRecordUnrolled) {
  // Batch EM counts records on a tree compiled per number of slices; the
  // counts and probabilities must be those of the record's own unrolling,
  // with automatic slices and without (all four slices, unseen at the end).
  for (bool oneSlice : {true, false})
  for (void (*build)(VRK_network&) : {BuildChain, BuildAnchored}) {
    SCOPED_TRACE(oneSlice);
    VRK_network compiled, unrolled;
    build(compiled);
    build(unrolled);
    // Every node in slices 0..3 (the anchor in slice 0 only), random values,
    // 35 % missing, and every third record without its last slice.
    VRK_dataset data;
    std::vector<int> outcomes;
    for (int h = compiled.GetFirstNode(); h >= 0; h = compiled.GetNextNode(h)) {
      std::string id = compiled.GetNode(h)->GetId();
      for (int s = 0; s < (compiled.GetTemporalType(h) == 3 ? 4 : 1); s++) {
        data.AddIntVariable(s == 0 ? id : id + "_" + std::to_string(s));
        outcomes.push_back(compiled.GetNode(h)->GetDefinition()->GetNumberOfOutcomes());
      }
    }
    const int records = 60;
    data.SetNumberOfRecords(records);
    std::mt19937 rng(77);
    for (int r = 0; r < records; r++)
      for (int v = 0; v < data.GetNumberOfVariables(); v++) {
        bool lastSlice = data.GetVariableId(v).back() == '3';
        if (rng() % 100 < 35 || (r % 3 == 0 && lastSlice)) continue;
        data.SetInt(v, r, static_cast<int>(rng() % static_cast<unsigned>(outcomes[static_cast<size_t>(v)])));
      }
    std::vector<VRK_dataMatch> matches = Match(data, compiled);
    ASSERT_EQ(matches.size(), static_cast<size_t>(data.GetNumberOfVariables()));
    VRK_em em;
    em.seed = 9;  // the same start in both
    VRK_emWork onTrees(em, compiled, {}), byRecord(em, unrolled, {});
    ASSERT_EQ(onTrees.Prepare(false), 0);
    ASSERT_EQ(byRecord.Prepare(false), 0);
    double treeLog = 0, recordLog = 0;
    for (int r = 0; r < records; r++) {
      double weight = 1 + r % 2, logP = 0, p = -1;
      ASSERT_TRUE(onTrees.CountOnSliceTree(data, matches, r, oneSlice, weight, logP, size_t{1} << 20)) << r;
      treeLog += weight * logP;
      byRecord.SetRecordEvidence(data, matches, r, oneSlice);
      ASSERT_EQ(byRecord.Unroll(), 0);
      ASSERT_EQ(byRecord.CountRecord(&p, weight), 0) << r;
      if (p < 0) {
        ASSERT_EQ(byRecord.Inference().ProbEvidence(&p, false), 0);
      }
      recordLog += weight * std::log(p);
    }
    EXPECT_NEAR(treeLog, recordLog, 1e-9);
    for (int h = compiled.GetFirstNode(); h >= 0; h = compiled.GetNextNode(h)) {
      for (int order = 0; order <= 2; order++) {
        const VRK_matrix* a = onTrees.Counts(h, order);
        const VRK_matrix* b = byRecord.Counts(h, order);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a == nullptr) continue;
        ASSERT_TRUE(a->SameDimensions(*b));
        double total = 0;
        for (int i = 0; i < a->GetSize(); i++) {
          EXPECT_NEAR((*a)[i], (*b)[i], 1e-9) << compiled.GetNode(h)->GetId() << " order " << order << " entry " << i;
          total += (*a)[i];
        }
        EXPECT_GT(total, 0) << compiled.GetNode(h)->GetId() << " order " << order;
      }
    }
  }
}

TEST(EmDynamic, OnlineStepsOverSequences) {
  // Complete pairs (rain in slice 0, rain in slice 1). From a uniform start
  // (equivalent sample size 1) the record at position r has t = 1 + r: the
  // first only collects, the second steps with the counts of both, the
  // third with its own.
  const std::vector<std::pair<int, int>> pairs{{0, 1}, {1, 1}, {0, 0}};
  VRK_dataset data;
  data.AddIntVariable("Rain");
  data.AddIntVariable("Rain_1");
  data.SetNumberOfRecords(3);
  for (int r = 0; r < 3; r++) {
    data.SetInt(0, r, pairs[static_cast<size_t>(r)].first);
    data.SetInt(1, r, pairs[static_cast<size_t>(r)].second);
  }
  Chain learner(2);
  std::vector<VRK_dataMatch> matches = Match(data, learner.net);
  VRK_em em;
  em.SetUniformizeParameters(true);
  ASSERT_EQ(em.LearnTemporal(data, learner.net, matches, {}, nullptr, nullptr), 0);
  std::vector<double> first(2, 0.5), step(4, 0.5), c0(2, 0), c1(4, 0);
  for (int r = 0; r < 3; r++) {
    c0[static_cast<size_t>(pairs[static_cast<size_t>(r)].first)] += 1;
    c1[static_cast<size_t>(pairs[static_cast<size_t>(r)].first * 2 + pairs[static_cast<size_t>(r)].second)] += 1;
    int t = 1 + r;
    if (t <= 1) continue;
    double eta = 1.0f / std::pow(static_cast<float>(t), 0.6f);
    for (size_t i = 0; i < 2; i++) first[i] = (1 - eta) * first[i] + eta * c0[i];
    for (size_t i = 0; i < 4; i++) step[i] = (1 - eta) * step[i] + eta * c1[i];
    first = Frequencies(first, 2);
    step = Frequencies(step, 2);
    c0.assign(2, 0);
    c1.assign(4, 0);
  }
  ExpectNear(TableOf(learner.net, learner.rain), first, 1e-6, "first slice");
  ExpectNear(TemporalTableOf(learner.net, learner.rain, 1), step, 1e-6, "transition");
}

TEST(EmDynamic, CancelledLearningLeavesTheCallerAsItWas) {
  Chain chain(3, {0.3, 0.7}, {0.8, 0.2, 0.35, 0.65}, {0.85, 0.15, 0.25, 0.75});
  VRK_dataset data = SliceColumns(3);
  data.SetNumberOfRecords(4);
  for (int r = 0; r < 4; r++)
    for (int v = 0; v < 6; v++)
      if ((r + v) % 3 != 0) data.SetInt(v, r, (r * v) % 2);
  std::vector<VRK_dataMatch> matches = Match(data, chain.net);
  std::vector<std::vector<double>> before = AllTables(chain.net);
  VRK_em em;  // randomizing the start, temporal tables included
  for (bool online : {false, true}) {
    tarsk_test::ProgressRecorder cancel(3);
    int status = online ? em.LearnTemporal(data, chain.net, matches, {}, nullptr, &cancel)
                        : em.Learn(data, chain.net, matches, {}, nullptr, &cancel);
    EXPECT_EQ(status, -99) << online;
    EXPECT_EQ(AllTables(chain.net), before) << online;
  }
}

TEST(EmDynamic, RefusedStructuresChangeNothing) {
  struct Case {
    const char* what;
    bool online;
    int status;
    const char* message;
  } cases[] = {
      {"noisy-MAX", false, -51,
       "EM: noisy-max nodes are not supported in DBNs: node 'X' is a noisy-MAX node in a network with plate nodes"},
      {"noisy-MAX", true, -1,
       "EM: noisy-max is not supported in dbns: node 'X' is a noisy-MAX node in a network with plate nodes"},
      {"noisy-MAX outside the plate", false, -51,
       "EM: noisy-max nodes are not supported in DBNs: node 'Y' is a noisy-MAX node in a network with plate nodes"},
      {"noisy-MAX outside the plate", true, -1,
       "EM: noisy-max is not supported in dbns: node 'Y' is a noisy-MAX node in a network with plate nodes"},
      {"two anchors, one order-1 parent", true, -19,
       "EM: temporal plate node number of parents mismatch for t=0 and t>0"},
      {"anchor of three outcomes", true, -19,
       "EM: temporal plate node number of parent states mismatch for t=0 and t>0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string what = c.what;
    VRK_network net;
    int a = AddCpt(net, "A", what == "anchor of three outcomes" ? 3 : 2);
    int b = what == "two anchors, one order-1 parent" ? AddCpt(net, "B", 2) : -1;
    int x = what == "noisy-MAX" ? tarsk_test::AddNode(net, 146, "X", 2, {a}) : AddCpt(net, "X", 2, {a});
    if (b >= 0) {
      ASSERT_EQ(net.AddArc(b, x), 0);
    }
    if (what == "noisy-MAX outside the plate") tarsk_test::AddNode(net, 146, "Y", 2, {a});
    ASSERT_EQ(net.SetTemporalType(x, 3), 0);
    if (what.compare(0, 9, "noisy-MAX") != 0) {
      ASSERT_EQ(net.SetTemporalType(a, 1), 0);
      if (b >= 0) {
        ASSERT_EQ(net.SetTemporalType(b, 1), 0);
      }
    }
    if (what != "anchor, no temporal arc") {
      ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
    }
    VRK_dataset data;
    data.AddIntVariable("X");
    data.SetNumberOfRecords(2);
    data.SetInt(0, 0, 1);
    std::vector<VRK_dataMatch> matches = Match(data, net);
    std::vector<std::vector<double>> before = AllTables(net);
    VRK_em em;
    net.GetLogger()->Flush();
    int status = c.online ? em.LearnTemporal(data, net, matches, {}, nullptr, nullptr)
                          : em.Learn(data, net, matches, {}, nullptr, nullptr);
    EXPECT_EQ(status, c.status);
    ASSERT_GT(net.GetLogger()->GetNumberOfErrors(), 0);
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), c.message);
    EXPECT_EQ(AllTables(net), before);
  }
}

}  // namespace

}  // namespace em_dynamic_test
