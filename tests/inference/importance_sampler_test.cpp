// The importance-sampler engine behind codes 7 and 8: posteriors against
// enumeration within the exact error of the importance tables it sampled
// from; the heuristic start of adaptive importance sampling and its
// learning, replayed by hand; the EPIS threshold on importance rows;
// evidence ancestors.
#include "inference/importance_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/changed_rows.h"
#include "inference/subnet.h"
#include "inference/subnet_adapter.h"
#include "network/algorithm_settings.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"

namespace importance_sampler_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::MakeShape;

const int kSamplingMode = 3;

// The first sub-network of a network set up in an engine, as the drivers do.
class EngineOnSubnet {
 public:
  explicit EngineOnSubnet(VRK_network& net, int index = 0) {
    list_ = net.BuildRelevantSubnets(kSamplingMode);
    subnet_ = (*list_)[index];
    adapter_.reset(new VRK_subnetAdapter(subnet_, net.GetRandGen()));
    engine.Setup(adapter_.get());
    engine.Prepare();
  }
  ~EngineOnSubnet() {
    engine.ReleaseTables();
    DeleteSubnetList(&list_);
  }
  // Engine index of a network node.
  int IndexOf(int handle) const {
    for (int i = 0; i < subnet_->GetSize(); i++)
      if ((*subnet_)[i]->node != nullptr && (*subnet_)[i]->node->GetHandle() == handle) return i;
    return -1;
  }
  VRK_matrix& Importance(int handle) { return *engine.Node(IndexOf(handle)).importance; }

  VRK_importanceSampler engine;

 private:
  VRK_subnetList* list_ = nullptr;
  VRK_subnet* subnet_ = nullptr;
  std::unique_ptr<VRK_subnetAdapter> adapter_;
};

// ---- Error of the importance tables sampled from ----------------------------------

// For N samples x drawn from the engine's importance tables q, with weights
// w = P(x, e) / q(x), the self-normalized estimate of P(X_i = k | e) has the
// variance E_q[w^2 (1[x_i = k] - p)^2] / (N E_q[w]^2); both expectations are
// summed here over every configuration of the unobserved nodes.
struct Moments {
  std::vector<std::vector<double>> posterior;
  std::vector<std::vector<double>> variance;
  bool computed = false;
};

Moments ExactMoments(const VRK_importanceSampler& engine, int samples) {
  Moments result;
  int count = engine.GetCount();
  std::vector<int> x(static_cast<size_t>(count), 0), free;
  double configurations = 1;
  for (int i = 0; i < count; i++) {
    const VRK_samplerNode& node = engine.Node(i);
    if (node.evidence >= 0) {
      x[static_cast<size_t>(i)] = node.evidence;
    } else {
      free.push_back(i);
      configurations *= node.outcomeCount;
    }
  }
  if (configurations > (1 << 20)) return result;
  std::vector<std::vector<double>> firstMoment(static_cast<size_t>(count)),
      squareMoment(firstMoment);
  for (int i = 0; i < count; i++) {
    firstMoment[static_cast<size_t>(i)].assign(static_cast<size_t>(engine.Node(i).outcomeCount),
                                               0.0);
    squareMoment[static_cast<size_t>(i)].assign(static_cast<size_t>(engine.Node(i).outcomeCount),
                                                0.0);
  }
  double meanWeight = 0, meanSquare = 0;
  for (;;) {
    double q = 1, p = 1;
    for (int i = 0; i < count; i++) {
      const VRK_samplerNode& node = engine.Node(i);
      const VRK_intArray& strides = node.cpt->GetStrides();
      int e = x[static_cast<size_t>(i)];
      for (int j = 0; j < node.parentCount; j++)
        e += x[static_cast<size_t>(node.parentPositions[j])] * strides[j];
      p *= node.cpt->GetItem(e);
      if (node.evidence < 0) q *= node.importance->GetItem(e);
    }
    if (q > 0) {
      double w = p / q;
      meanWeight += q * w;
      meanSquare += q * w * w;
      for (int i = 0; i < count; i++) {
        firstMoment[static_cast<size_t>(i)][static_cast<size_t>(x[static_cast<size_t>(i)])] +=
            q * w;
        squareMoment[static_cast<size_t>(i)][static_cast<size_t>(x[static_cast<size_t>(i)])] +=
            q * w * w;
      }
    }
    size_t d = 0;
    while (d < free.size()) {
      int i = free[d];
      if (++x[static_cast<size_t>(i)] < engine.Node(i).outcomeCount) break;
      x[static_cast<size_t>(i)] = 0;
      d++;
    }
    if (d == free.size()) break;
  }
  result.posterior = firstMoment;
  result.variance = squareMoment;
  for (int i = 0; i < count; i++)
    for (size_t k = 0; k < firstMoment[static_cast<size_t>(i)].size(); k++) {
      double pk = firstMoment[static_cast<size_t>(i)][k] / meanWeight;
      double c = squareMoment[static_cast<size_t>(i)][k];
      result.posterior[static_cast<size_t>(i)][k] = pk;
      result.variance[static_cast<size_t>(i)][k] =
          std::max(0.0, c * (1 - 2 * pk) + pk * pk * meanSquare) /
          (meanWeight * meanWeight * samples);
    }
  result.computed = true;
  return result;
}

struct EngineCase {
  const char* name;
  tarsk_test::RandomNetworkShape shape;
  double evidence;
  double virtualShare;
  bool targets;
};

class ImportanceSamplerError : public ::testing::TestWithParam<EngineCase> {};

// Runs the engine on every sub-network as the driver of codes 7 and 8 does,
// checks each written posterior against enumeration within 5 exact standard
// errors of the tables sampled from, then checks that the update through
// the network writes the very same values.
TEST_P(ImportanceSamplerError, PosteriorsWithinTheErrorOfTheirTables) {
  const EngineCase& c = GetParam();
  const int samples = 20000;
  int checked = 0;
  for (int seed = 1; seed <= 8; seed++) {
    for (int code : {7, 8}) {
      std::mt19937 rng(static_cast<unsigned>(seed * 4099 + 5));
      VRK_network net;
      tarsk_test::RandomNetworkShape shape = c.shape;
      shape.nodes = 3 + seed % (c.shape.nodes - 2);
      std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
      std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
      tarsk_test::ObserveSample(net, handles, sample, c.evidence, rng);
      tarsk_test::AddVirtualEvidence(net, handles, c.virtualShare, rng);
      if (c.targets) net.SetTarget(handles.back(), true);
      std::vector<std::vector<double>> truth;
      ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, nullptr), 0);
      net.SetNumberOfSamples(samples);
      net.SetRandSeed(seed);
      std::string where =
          std::string(c.name) + " seed " + std::to_string(seed) + " code " + std::to_string(code);

      net.InvalidateValues();
      net.ReseedRandGen();
      VRK_randGen* generator = net.GetRandGen();
      VRK_subnetList* list = net.BuildRelevantSubnets(kSamplingMode);
      ASSERT_NE(list, nullptr);
      std::vector<std::vector<double>> written(static_cast<size_t>(net.GetSlotCount()));
      for (int s = 0; s < list->GetSize(); s++) {
        VRK_subnet* subnet = (*list)[s];
        VRK_subnetAdapter adapter(subnet, generator);
        VRK_importanceSampler engine;
        engine.Setup(&adapter);
        engine.Prepare();
        ASSERT_EQ(code == 7 ? engine.RunAdaptive() : engine.RunEpis(), 0) << where;
        Moments m = ExactMoments(engine, samples);
        for (int i = 0; i < subnet->GetSize(); i++) {
          const VRK_node* node = (*subnet)[i]->node;
          if (node == nullptr) continue;
          int h = node->GetHandle();
          written[static_cast<size_t>(h)] = tarsk_test::ValueOf(net, h);
          if (!m.computed) continue;
          const std::vector<double>& p = truth[static_cast<size_t>(h)];
          // The tables cover every possible configuration: the estimator
          // aims at the true posterior.
          for (size_t k = 0; k < p.size(); k++) {
            ASSERT_NEAR(m.posterior[static_cast<size_t>(i)][k], p[k], 1e-9) << where;
            double tolerance = 5 * std::sqrt(m.variance[static_cast<size_t>(i)][k]) + 1e-12;
            EXPECT_NEAR(written[static_cast<size_t>(h)][k], p[k], tolerance)
                << where << " node " << h;
            checked++;
          }
        }
        engine.ReleaseTables();
      }
      DeleteSubnetList(&list);

      net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
      ASSERT_EQ(net.UpdateBeliefs(), 0) << where;
      for (int h : handles) {
        if (written[static_cast<size_t>(h)].empty()) continue;
        EXPECT_EQ(tarsk_test::ValueOf(net, h), written[static_cast<size_t>(h)]) << where;
        EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << where;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(
    RandomNetworks, ImportanceSamplerError,
    ::testing::Values(EngineCase{"no evidence", MakeShape(9, 3, 3, 0, 0), 0, 0, false},
                      EngineCase{"hard evidence", MakeShape(9, 3, 3, 0, 0.1), 0.3, 0, false},
                      EngineCase{"dense loops", MakeShape(9, 5, 2, 0, 0), 0.3, 0, false},
                      EngineCase{"target", MakeShape(9, 3, 3, 0, 0), 0.3, 0, true},
                      EngineCase{"virtual evidence", MakeShape(9, 3, 3, 0, 0), 0.2, 0.3, false},
                      EngineCase{"implied evidence", MakeShape(9, 3, 3, 0.4, 0.2), 0.3, 0, false},
                      EngineCase{"many outcomes", MakeShape(6, 2, 12, 0, 0.1), 0.3, 0, false}),
    [](const ::testing::TestParamInfo<EngineCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// ---- Heuristic start of adaptive importance sampling --------------------------------

std::vector<double> Items(const VRK_matrix& m) {
  return std::vector<double>(m.GetItems().Items(), m.GetItems().Items() + m.GetSize());
}

void ExpectItemsNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < expected.size(); k++)
    EXPECT_NEAR(actual[k], expected[k], 1e-15) << "entry " << k;
}

TEST(AdaptiveImportanceStart, SmallProbabilitiesRaisedAndParentsOfEvidenceUniform) {
  VRK_network net;
  // x -> y -> z with z observed: x is an evidence ancestor but no parent of
  // an observed node, y is one; w -> v is no ancestor of the evidence.
  int x = AddCpt(net, "x", 4, {}, {0.95, 0.03, 0.02, 0.0});
  int y = AddCpt(net, "y", 3, {x}, {0.5, 0.5, 0, 0.2, 0.3, 0.5, 0.1, 0.9, 0, 0.6, 0.4, 0});
  int z = AddCpt(net, "z", 2, {y}, {0.7, 0.3, 0.4, 0.6, 0.1, 0.9});
  int w = AddCpt(net, "w", 4, {}, {0.95, 0.03, 0.02, 0.0});
  int v = AddCpt(net, "v", 2, {w, y}, std::vector<double>(24, 0.5));
  ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(1), 0);
  EngineOnSubnet run(net);
  run.engine.HeuristicStart();
  // 0.03 and 0.02 are raised to 0.1; the 0.15 added is taken from 0.95.
  ExpectItemsNear(Items(run.Importance(x)), {0.8, 0.1, 0.1, 0.0});
  // Uniform over the outcomes each row allows.
  ExpectItemsNear(Items(run.Importance(y)),
                  {0.5, 0.5, 0, 1 / 3.0, 1 / 3.0, 1 / 3.0, 0.5, 0.5, 0, 0.5, 0.5, 0});
  ExpectItemsNear(Items(run.Importance(w)), {0.95, 0.03, 0.02, 0.0});
  ExpectItemsNear(Items(run.Importance(v)), std::vector<double>(24, 0.5));
  EXPECT_TRUE(run.engine.Node(run.IndexOf(x)).evidenceAncestor);
  EXPECT_TRUE(run.engine.Node(run.IndexOf(y)).evidenceAncestor);
  EXPECT_FALSE(run.engine.Node(run.IndexOf(z)).evidenceAncestor);
  EXPECT_FALSE(run.engine.Node(run.IndexOf(w)).evidenceAncestor);
}

TEST(AdaptiveImportanceStart, ThresholdsByOutcomeCountAndUniformBeyondTwenty) {
  struct Row {
    int outcomes;
    double small;     // one small entry; the rest of the mass on outcome 0
    double expected;  // what the small entry starts at
  };
  // 5 outcomes: 0.1; 6 to 8: 0.04; 9 to 20: 0.0025; beyond: uniform over the
  // non-zero entries.
  for (Row row : {Row{5, 0.05, 0.1}, Row{6, 0.01, 0.04}, Row{8, 0.01, 0.04}, Row{9, 0.001, 0.0025},
                  Row{20, 0.001, 0.0025}, Row{21, 0.001, 0.5}}) {
    VRK_network net;
    std::vector<double> table(static_cast<size_t>(row.outcomes), 0.0);
    table[0] = 1 - row.small;
    table[1] = row.small;
    int x = AddCpt(net, "x", row.outcomes, {}, table);
    int y =
        AddCpt(net, "y", 2, {x}, std::vector<double>(static_cast<size_t>(2 * row.outcomes), 0.5));
    int z = AddCpt(net, "z", 2, {y}, {0.3, 0.7, 0.6, 0.4});
    ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(0), 0);
    EngineOnSubnet run(net);
    run.engine.HeuristicStart();
    std::vector<double> start = Items(run.Importance(x));
    EXPECT_NEAR(start[1], row.expected, 1e-15) << row.outcomes << " outcomes";
    EXPECT_NEAR(start[0], row.outcomes > 20 ? 0.5 : 1 - row.expected, 1e-15) << row.outcomes;
    EXPECT_EQ(start[2], 0.0) << row.outcomes;
  }
}

// ---- EPIS threshold -------------------------------------------------------------------

// a -> b -> c with c observed: a and b are evidence ancestors; d, a parent
// of e with b, is not.
struct CutoffNetwork {
  explicit CutoffNetwork(int outcomes) {
    std::vector<double> prior(static_cast<size_t>(outcomes), 1.0 / outcomes);
    a = AddCpt(net, "a", outcomes, {}, prior);
    b = AddCpt(net, "b", 2, {a}, std::vector<double>(static_cast<size_t>(2 * outcomes), 0.5));
    c = AddCpt(net, "c", 2, {b}, {0.3, 0.7, 0.6, 0.4});
    d = AddCpt(net, "d", outcomes, {}, prior);
    e = AddCpt(net, "e", 2, {d, b}, std::vector<double>(static_cast<size_t>(4 * outcomes), 0.5));
    EXPECT_EQ(net.GetNode(c)->GetValue()->SetEvidence(0), 0);
  }
  VRK_network net;
  int a, b, c, d, e;
};

void SetRow(VRK_matrix& m, const std::vector<double>& row) {
  for (size_t k = 0; k < row.size(); k++) m[static_cast<int>(k)] = row[k];
}

TEST(EpisCutoff, RaisesSmallEntriesOfEvidenceAncestorsOnly) {
  CutoffNetwork n(3);
  EngineOnSubnet run(n.net);
  int a = run.IndexOf(n.a), d = run.IndexOf(n.d);
  SetRow(run.Importance(n.a), {0.995, 0.004, 0.001});
  SetRow(run.Importance(n.d), {0.995, 0.004, 0.001});
  run.engine.ApplyEpsilonCutoff(a);
  run.engine.ApplyEpsilonCutoff(d);
  ExpectItemsNear(Items(run.Importance(n.a)), {0.988, 0.006, 0.006});
  ExpectItemsNear(Items(run.Importance(n.d)), {0.995, 0.004, 0.001});
}

TEST(EpisCutoff, ThresholdChosenByOutcomeCount) {
  VRK_episParams params;
  params.eps1 = 0.01;
  params.eps2 = 0.001;
  params.eps3 = 0.0001;
  params.eps4 = 0.00001;
  struct Row {
    int outcomes;
    double eps;
  };
  for (Row row : {Row{5, 0.01}, Row{6, 0.001}, Row{8, 0.001}, Row{9, 0.0001}, Row{20, 0.0001},
                  Row{25, 0.00001}}) {
    CutoffNetwork n(row.outcomes);
    ASSERT_EQ(n.net.SetEpisParams(params), 0);
    EngineOnSubnet run(n.net);
    std::vector<double> items(static_cast<size_t>(row.outcomes), 0.0);
    items[0] = 1 - 1e-7;
    items[1] = 1e-7;
    SetRow(run.Importance(n.a), items);
    run.engine.ApplyEpsilonCutoff(run.IndexOf(n.a));
    std::vector<double> cut = Items(run.Importance(n.a));
    EXPECT_EQ(cut[1], row.eps) << row.outcomes;
    EXPECT_NEAR(cut[0], 1 - row.eps, 1e-15) << row.outcomes;
    EXPECT_EQ(cut[2], 0.0) << row.outcomes;
  }
}

// An entry just above the threshold cannot give up its share of what the
// small entries gained: the row is raised and scaled to sum 1 instead of
// getting a negative probability.
TEST(EpisCutoff, RowsStayDistributions) {
  CutoffNetwork n(8);  // eps2 = 1e-4 by default
  EngineOnSubnet run(n.net);
  std::vector<double> row = {0, 1.5e-4, 1e-10, 1e-10, 1e-10, 1e-10, 1e-10, 1e-10};
  row[0] = 1 - 1.5e-4 - 6e-10;
  SetRow(run.Importance(n.a), row);
  run.engine.ApplyEpsilonCutoff(run.IndexOf(n.a));
  std::vector<double> cut = Items(run.Importance(n.a));
  double sum = 0;
  for (double v : cut) {
    EXPECT_GT(v, 0.0);
    sum += v;
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // The small entries all end at the same share, the larger ones keep their order.
  for (int k = 3; k < 8; k++) EXPECT_EQ(cut[static_cast<size_t>(k)], cut[2]);
  EXPECT_GT(cut[1], cut[2]);
  EXPECT_GT(cut[0], cut[1]);
}

}  // namespace

// ---- Learning steps of adaptive importance sampling ------------------------------------

// After a sample of weight w, the counts entry of each evidence ancestor at
// the sample's family grows by w and its squares entry by w^2. A stage whose
// samples are not poor (this one sample is all of them: its effective share
// is 1) learns only the rows its samples show changed, and one sample never
// shows that: the row becomes the node's own row. The rate then shrinks by
// 0.9 and the counts start afresh.
TEST(AdaptiveImportanceLearning, CountsAndRevision) {
  VRK_network net;
  int x = AddCpt(net, "x", 3, {}, {0.5, 0.3, 0.2});
  int y = AddCpt(net, "y", 2, {x}, {0.9, 0.1, 0.4, 0.6, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(y)->GetValue()->SetEvidence(1), 0);
  net.SetRandSeed(8);
  EngineOnSubnet run(net);
  VRK_importanceSampler& engine = run.engine;
  int i = run.IndexOf(x);
  ASSERT_TRUE(engine.Node(i).evidenceAncestor);
  engine.HeuristicStart();  // x is a parent of the evidence: uniform
  ExpectItemsNear(Items(run.Importance(x)), {1 / 3.0, 1 / 3.0, 1 / 3.0});
  double w = engine.Learn(engine.DrawScaledSample());
  int outcome = engine.GetOutcome(i);
  // Weight: the prior over the uniform importance, times the evidence.
  double prior[] = {0.5, 0.3, 0.2}, evidence[] = {0.1, 0.6, 0.8};
  EXPECT_NEAR(w, prior[outcome] * 3 * evidence[outcome], 1e-15);
  std::vector<double> counts = engine.Counts(i), squares = engine.Squares(i);
  for (int k = 0; k < 3; k++) {
    EXPECT_NEAR(counts[static_cast<size_t>(k)], k == outcome ? w : 0.0, 1e-16);
    EXPECT_NEAR(squares[static_cast<size_t>(k)], k == outcome ? w * w : 0.0, 1e-16);
  }
  EXPECT_EQ(engine.Stage().EffectiveShare(), 1.0);
  EXPECT_EQ(engine.GetLearningRate(), 0.4);
  engine.ReviseAll();
  ExpectItemsNear(Items(run.Importance(x)), {0.5, 0.3, 0.2});
  EXPECT_NEAR(engine.GetLearningRate(), 0.36, 1e-16);
  EXPECT_EQ(engine.Counts(i), std::vector<double>(3, 0.0));
  EXPECT_EQ(engine.Squares(i), std::vector<double>(3, 0.0));
  EXPECT_EQ(engine.Stage().Samples(), 0);
}

// A poor stage (effective share below a quarter) learns every row it
// reached, also where its few samples cannot show that the evidence changed
// the row: x has 20 outcomes of prior 0.05 and only x = 18 and 19 make the
// finding possible, so about one sample in ten is useful. Its row moves
// towards the useful samples' shares by the rate 0.4 and keeps a tenth of
// its own row.
TEST(AdaptiveImportanceLearning, PoorStageLearnsEveryRowReached) {
  VRK_network net;
  int x = AddCpt(net, "x", 20, {}, std::vector<double>(20, 0.05));
  std::vector<double> table(40, 0.0);
  for (int k = 0; k < 18; k++) table[static_cast<size_t>(2 * k)] = 1;
  for (int k = 36; k < 40; k++) table[static_cast<size_t>(k)] = 0.5;
  int y = AddCpt(net, "y", 2, {x}, table);
  ASSERT_EQ(net.GetNode(y)->GetValue()->SetEvidence(1), 0);
  net.SetRandSeed(5);
  EngineOnSubnet run(net);
  VRK_importanceSampler& engine = run.engine;
  int i = run.IndexOf(x);
  ASSERT_GE(i, 0);
  ASSERT_TRUE(engine.Node(i).evidenceAncestor);
  engine.HeuristicStart();  // uniform: its own row
  const int samples = 20;
  std::vector<double> sums(20, 0.0), squares(20, 0.0);
  int useful = 0;
  for (int s = 0; s < samples; s++) {
    double w = engine.Learn(engine.DrawScaledSample());
    int k = engine.GetOutcome(i);
    // A useful sample weighs 0.05 / 0.05 x 0.5.
    EXPECT_EQ(w, k >= 18 ? 0.5 : 0.0);
    sums[static_cast<size_t>(k)] += w;
    squares[static_cast<size_t>(k)] += w * w;
    if (w > 0) useful++;
  }
  // This seed: few useful samples, a poor stage, and a row the test alone
  // would leave at its own row.
  ASSERT_GE(useful, 1);
  ASSERT_LT(static_cast<double>(useful) / samples, 0.25);
  EXPECT_NEAR(engine.Stage().EffectiveShare(), static_cast<double>(useful) / samples, 1e-12);
  std::vector<double> own(20, 0.05);
  ASSERT_FALSE(VRK_evidenceChangedRow(sums.data(), squares.data(), own.data(), 20,
                                      VRK_rowTestMargin(1)));
  engine.ReviseAll();
  std::vector<double> expected(20);
  for (size_t k = 0; k < 20; k++)
    expected[k] = 0.9 * (0.6 * 0.05 + 0.4 * sums[k] / (0.5 * useful)) + 0.1 * 0.05;
  ExpectItemsNear(Items(run.Importance(x)), expected);
}

// Tables that draw no useful sample: a -> b -> c with c observed at 1,
// impossible when b = 0, and b's importance rows made to draw b = 0 alone.
// Every sample from them weighs 0; the last step then draws from the
// nodes' own tables and answers: P(b = 0 | e) = 0 and P(a | e)
// proportional to P(a) (0.3 P(b = 1 | a) + 0.9 P(b = 2 | a)).
TEST(AdaptiveImportanceLearning, FallsBackToTheOwnTablesWhenNoSampleIsUseful) {
  VRK_network net;
  int a = AddCpt(net, "a", 2, {}, {0.7, 0.3});
  int b = AddCpt(net, "b", 3, {a}, {0.8, 0.15, 0.05, 0.6, 0.3, 0.1});
  int c = AddCpt(net, "c", 2, {b}, {1, 0, 0.7, 0.3, 0.1, 0.9});
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  const int samples = 20000;
  net.SetNumberOfSamples(samples);
  net.SetRandSeed(6);
  EngineOnSubnet run(net);
  VRK_importanceSampler& engine = run.engine;
  ASSERT_GE(run.IndexOf(b), 0);
  ASSERT_GE(run.IndexOf(a), 0);
  auto drawOnlyZero = [&] {
    double* q = run.Importance(b).GetItems().Items();
    for (int k = 0; k < 6; k++) q[k] = k % 3 == 0 ? 1.0 : 0.0;
  };
  drawOnlyZero();
  engine.ResetPosteriors();
  ASSERT_EQ(engine.SampleAndWriteScaled(), -5);  // those tables alone answer nothing
  drawOnlyZero();
  engine.ResetPosteriors();
  ASSERT_EQ(engine.SampleWithFallback(), 0);
  EXPECT_EQ(tarsk_test::ValueOf(net, b)[0], 0.0);
  double e0 = 0.7 * (0.3 * 0.15 + 0.9 * 0.05), e1 = 0.3 * (0.3 * 0.3 + 0.9 * 0.1);
  double a0 = e0 / (e0 + e1);
  // Likelihood weighting's draws: P(e) = 0.117 of the samples count.
  EXPECT_NEAR(tarsk_test::ValueOf(net, a)[0], a0, 5 * std::sqrt(a0 * (1 - a0) / (samples * (e0 + e1))));
  EXPECT_EQ(Items(run.Importance(b)), (std::vector<double>{0.8, 0.15, 0.05, 0.6, 0.3, 0.1}));
}

// a -> b -> c with c observed at 1: a and b learn, a from its heuristic
// start (no entry below 0.1: its own table), b from the uniform start of a
// parent of evidence. The finding changes every row plainly: P(a | e) is
// about (0.54, 0.46), both rows of P(b | a, e) put about 0.55 and 0.42 on
// b = 1 and 2; and the uniform start draws b better than its own rows
// (effective share 0.61 against 0.23). A second table of b makes the
// finding nearly impossible unless a = 1 and b = 2 (the `rare` chain).
struct LearningChain {
  explicit LearningChain(bool rare = false) {
    if (rare) {
      const double b[2][3] = {{0.8, 0.199, 0.001}, {0.6, 0.3, 0.1}}, c[3] = {0.0, 1e-4, 1.0};
      std::copy(&b[0][0], &b[0][0] + 6, &pb[0][0]);
      std::copy(c, c + 3, pc);
    }
    a = AddCpt(net, "a", 2, {}, {pa[0], pa[1]});
    b = AddCpt(net, "b", 3, {a}, {pb[0][0], pb[0][1], pb[0][2], pb[1][0], pb[1][1], pb[1][2]});
    c = AddCpt(net, "c", 2, {b}, {1 - pc[0], pc[0], 1 - pc[1], pc[1], 1 - pc[2], pc[2]});
    EXPECT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
  }
  const double pa[2] = {0.7, 0.3};
  double pb[2][3] = {{0.8, 0.15, 0.05}, {0.6, 0.3, 0.1}};
  double pc[3] = {0.005, 0.4, 0.9};  // P(c = 1 | b)
  VRK_network net;
  int a, b, c;
};

// Three stages of 300 samples replayed by hand: every sample's weight from
// the tables and its outcomes, the counts and squares as the sums of those
// weights and their squares per family, and each revision from the rule at
// the rates 0.4, 0.36 and 0.324: when the stage's tables drew worse than
// the own rows would have (sum r x sum w L < N x sum w^2, with r the
// sample's ratio of own rows to tables and L its evidence factor), every row
// is the own row; otherwise each row reached moves towards its counts when
// the stage's samples count for little (an effective share (sum w)^2 / (N
// sum w^2) below a quarter) or the row's test says the evidence changed it,
// and is the own row when not. The plain chain's stages have an effective
// share near 0.6; the rare chain's first stage about 0.1, so it learns
// every row its samples reached.
TEST(AdaptiveImportanceLearning, StagesReplayedByHand) {
  int exploringStages = 0, testedStages = 0;
  for (bool rare : {false, true}) {
    SCOPED_TRACE(rare ? "rare chain" : "plain chain");
    LearningChain n(rare);
    n.net.SetRandSeed(12);
    EngineOnSubnet run(n.net);
    VRK_importanceSampler& engine = run.engine;
    int ia = run.IndexOf(n.a), ib = run.IndexOf(n.b);
    engine.HeuristicStart();
    std::vector<double> qa = {0.7, 0.3}, qb(6, 1 / 3.0);
    const std::vector<double> ownA = {0.7, 0.3}, ownB(&n.pb[0][0], &n.pb[0][0] + 6);
    ExpectItemsNear(Items(run.Importance(n.a)), qa);
    ExpectItemsNear(Items(run.Importance(n.b)), qb);
    const double margin = std::log(100.0 * 3);  // three rows learn: a's and b's two
    double rate = 0.4;
    int learnedStages = 0;
    for (int stage = 0; stage < 3; stage++) {
      std::vector<double> ca(2, 0.0), cb(6, 0.0), sa(2, 0.0), sb(6, 0.0);
      double ratios = 0, sum = 0, squares = 0, cross = 0;
      const int samples = 300;
      for (int s = 0; s < samples; s++) {
        double w = engine.Learn(engine.DrawScaledSample());
        int x = engine.GetOutcome(ia), y = engine.GetOutcome(ib);
        size_t fb = static_cast<size_t>(3 * x + y);
        double r = n.pa[x] * n.pb[x][y] / (qa[static_cast<size_t>(x)] * qb[fb]);
        double expected = r * n.pc[y];
        ASSERT_NEAR(w, expected, 1e-12 * expected) << "stage " << stage << " sample " << s;
        ca[static_cast<size_t>(x)] += expected;
        cb[fb] += expected;
        sa[static_cast<size_t>(x)] += expected * expected;
        sb[fb] += expected * expected;
        ratios += r;
        sum += expected;
        squares += expected * expected;
        cross += expected * n.pc[y];
      }
      std::vector<double> countsA = engine.Counts(ia), countsB = engine.Counts(ib);
      std::vector<double> squaresA = engine.Squares(ia), squaresB = engine.Squares(ib);
      for (size_t e = 0; e < 2; e++) EXPECT_NEAR(countsA[e], ca[e], 1e-12 * ca[e]);
      for (size_t e = 0; e < 6; e++) EXPECT_NEAR(countsB[e], cb[e], 1e-12 * cb[e]);
      for (size_t e = 0; e < 2; e++) EXPECT_NEAR(squaresA[e], sa[e], 1e-12 * sa[e]);
      for (size_t e = 0; e < 6; e++) EXPECT_NEAR(squaresB[e], sb[e], 1e-12 * sb[e]);
      EXPECT_NEAR(engine.Stage().EffectiveSamples(), sum * sum / squares, 1e-9 * sum * sum / squares);
      EXPECT_NEAR(engine.Stage().EffectiveShare(), sum * sum / (samples * squares), 1e-9);
      engine.ReviseAll();
      bool tablesBetter = ratios * cross >= samples * squares;
      bool exploring = sum * sum / (samples * squares) < 0.25;
      if (tablesBetter) (exploring ? exploringStages : testedStages)++;
      auto revise = [&](std::vector<double>& q, const std::vector<double>& c,
                        const std::vector<double>& c2, const std::vector<double>& own, size_t n) {
        if (!tablesBetter) {
          q = own;
          return;
        }
        for (size_t r = 0; r < q.size(); r += n) {
          double s = 0;
          for (size_t k = 0; k < n; k++) s += c[r + k];
          if (s == 0) continue;
          if (!exploring &&
              !VRK_evidenceChangedRow(&c[r], &c2[r], &own[r], static_cast<int>(n), margin)) {
            for (size_t k = 0; k < n; k++) q[r + k] = own[r + k];
            continue;
          }
          for (size_t k = 0; k < n; k++)
            q[r + k] = 0.9 * ((1 - rate) * q[r + k] + rate * c[r + k] / s) + 0.1 * own[r + k];
        }
      };
      revise(qa, ca, sa, ownA, 2);
      revise(qb, cb, sb, ownB, 3);
      if (tablesBetter && qb != ownB) learnedStages++;
      std::vector<double> gotA = Items(run.Importance(n.a)), gotB = Items(run.Importance(n.b));
      for (size_t e = 0; e < 2; e++) EXPECT_NEAR(gotA[e], qa[e], 1e-12) << "stage " << stage;
      for (size_t e = 0; e < 6; e++) EXPECT_NEAR(gotB[e], qb[e], 1e-12) << "stage " << stage;
      rate *= 0.9;
      EXPECT_NEAR(engine.GetLearningRate(), rate, 1e-15);
    }
    // The finding changes every row plainly: the stages learn.
    EXPECT_EQ(learnedStages, 3);
  }
  // Both ways of revising ran.
  EXPECT_GE(exploringStages, 1);
  EXPECT_GE(testedStages, 1);
}

// After the whole training of an update the learned rows lie where the
// rule takes them when every stage estimates the posterior conditionals
// P(a | e) and P(b | a, e) exactly: from the start q0, nine steps
// q <- 0.9 ((1 - rate) q + rate P) + 0.1 own, at the rates 0.4 x 0.9^k (the
// tenth stage measures the ninth step's tables, and the tables of the stage
// that measured best draw the samples: near the end of the learning they
// differ by less than the tolerance). The stages see 2500 samples each;
// their estimates stray by about 0.01.
TEST(AdaptiveImportanceLearning, LearnedTablesApproachThePosteriorConditionals) {
  LearningChain n;
  // The posterior conditionals by hand: P(b | a, e) is proportional to
  // P(b | a) P(c = 1 | b), P(a | e) to P(a) times the sum over b of that.
  std::vector<double> postA(2), postB(6);
  for (int x = 0; x < 2; x++) {
    double s = 0;
    for (int y = 0; y < 3; y++) s += n.pb[x][y] * n.pc[y];
    for (int y = 0; y < 3; y++) postB[static_cast<size_t>(3 * x + y)] = n.pb[x][y] * n.pc[y] / s;
    postA[static_cast<size_t>(x)] = n.pa[x] * s;
  }
  double pe = postA[0] + postA[1];
  postA[0] /= pe;
  postA[1] /= pe;
  std::vector<double> qa = {0.7, 0.3}, qb(6, 1 / 3.0);
  std::vector<double> ownA = {0.7, 0.3}, ownB = {0.8, 0.15, 0.05, 0.6, 0.3, 0.1};
  double rate = 0.4;
  for (int k = 0; k < 9; k++, rate *= 0.9) {
    for (size_t e = 0; e < 2; e++) qa[e] = 0.9 * ((1 - rate) * qa[e] + rate * postA[e]) + 0.1 * ownA[e];
    for (size_t e = 0; e < 6; e++) qb[e] = 0.9 * ((1 - rate) * qb[e] + rate * postB[e]) + 0.1 * ownB[e];
  }
  for (int seed : {1, 2, 3}) {
    n.net.SetRandSeed(seed);
    n.net.SetNumberOfSamples(25000);  // the longest training
    EngineOnSubnet run(n.net);
    ASSERT_EQ(run.engine.RunAdaptive(), 0);
    std::vector<double> gotA = Items(run.Importance(n.a)), gotB = Items(run.Importance(n.b));
    for (size_t e = 0; e < 2; e++) EXPECT_NEAR(gotA[e], qa[e], 0.02) << "seed " << seed;
    for (size_t e = 0; e < 6; e++) EXPECT_NEAR(gotB[e], qb[e], 0.02) << "seed " << seed << " entry " << e;
  }
}

// Every draw takes one uniform number: after an update the generator has
// moved by as many draws as the algorithm's schedule makes, so sample
// counts and learning lengths show in its state.
TEST(SamplingSchedule, NumberOfDraws) {
  const int samples = 700;
  struct Row {
    unsigned code;
    bool evidence;
    long draws;
  };
  // Chain a -> b -> c, all probabilities positive; c observed in the rows
  // that say so. Backward sampling draws b from c's slice and then a from
  // b's: two draws per sample, none forward. Adaptive importance sampling
  // trains on as many samples as it counts, at least 2,500 (and at most
  // 25,000), and not at all without evidence, where no table learns.
  for (Row row :
       {Row{1, false, 3L * samples}, Row{3, true, 2L * samples}, Row{5, true, 2L * samples},
        Row{4, true, 2L * samples}, Row{6, true, 2L * samples}, Row{6, false, 3L * samples},
        Row{7, true, 2L * (2500 + samples)}, Row{7, false, 3L * samples}, Row{8, true, 2L * samples},
        Row{9, true, 0}}) {
    VRK_network net;
    int a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
    int b = AddCpt(net, "b", 3, {a}, {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
    int c = AddCpt(net, "c", 2, {b}, {0.7, 0.3, 0.4, 0.6, 0.1, 0.9});
    if (row.evidence) {
      ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
    }
    net.SetNumberOfSamples(samples);
    net.SetRandSeed(31);
    net.SetDefaultBNAlgorithm(row.code);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << row.code;
    VRK_randGen expected(31);
    for (long k = 0; k < row.draws; k++) expected.Uniform01();
    EXPECT_EQ(net.GetRandGen()->Uniform01(), expected.Uniform01()) << "code " << row.code;
    (void)a;
  }
  // Above 2,500 samples the training grows with the sample count, up to
  // 25,000.
  for (int count : {4000, 30000}) {
    VRK_network net;
    int a = AddCpt(net, "a", 2, {}, {0.4, 0.6});
    int b = AddCpt(net, "b", 3, {a}, {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
    int c = AddCpt(net, "c", 2, {b}, {0.7, 0.3, 0.4, 0.6, 0.1, 0.9});
    ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(1), 0);
    net.SetNumberOfSamples(count);
    net.SetRandSeed(31);
    net.SetDefaultBNAlgorithm(7);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    VRK_randGen expected(31);
    long draws = 2L * (count + (count < 25000 ? count : 25000));
    for (long k = 0; k < draws; k++) expected.Uniform01();
    EXPECT_EQ(net.GetRandGen()->Uniform01(), expected.Uniform01()) << count << " samples";
    (void)a;
    (void)b;
  }
}

}  // namespace importance_sampler_test
