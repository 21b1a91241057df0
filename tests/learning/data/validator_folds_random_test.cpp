// The validator's k-fold and leave-one-out runs against an EM that
// enumerates every configuration (support/em_oracle.h). Random small
// networks, records drawn from them with cells missing and now and then a
// value at random (which the tables may rule out), EM from the network's
// own tables or uniform ones, with an equivalent sample size and fixed
// nodes now and then, one or two class nodes, folds in record order or
// shuffled by a seed, and now and then a record subset; the caller's
// network is built in a random order and holds an exact algorithm code,
// relevance reasoning on or off, evidence and targets. For every run:
// - the folds part the records the caller sees into k groups of the sizes
//   the run promises (in record order without a seed);
// - the run fails with EM's code (-43) where the records outside some fold
//   are impossible under the tables EM learns from (complete records with
//   nothing fixed are counted, and none is impossible there);
// - otherwise each record's class posteriors are those of the tables the
//   oracle learns from the records outside its fold, given the record's
//   other values; a record those tables rule out is left out of every
//   result (and counted as skipped); the predicted outcome is the most
//   probable one, and the confusion matrices count them;
// - the caller's network and record subset are as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/em_oracle.h"
#include "support/evidence_model.h"
#include "support/network_builder.h"
#include "support/network_plan.h"
#include "support/random_changes.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace validator_folds_random_test {

namespace {

using tarsk_test::EvidenceModel;

// The posterior of every node given the findings of the model, by
// enumeration in long double: EM can learn entries that shrink towards 0
// pass by pass (1e-179 after some passes), and a product of a few of them
// falls below the smallest double while the evidence stays possible.
// Answers the probability of the evidence, 0 when impossible.
long double EnumerateWide(const EvidenceModel& model, std::vector<std::vector<double>>& posteriors) {
  std::vector<int> live;
  for (size_t h = 0; h < model.nodes.size(); h++)
    if (model.nodes[h].live) live.push_back(static_cast<int>(h));
  std::vector<int> x(model.nodes.size(), 0);
  std::vector<std::vector<long double>> sums(model.nodes.size());
  for (int h : live) sums[static_cast<size_t>(h)].assign(static_cast<size_t>(model.nodes[static_cast<size_t>(h)].outcomes), 0);
  long double total = 0;
  for (;;) {
    long double p = 1;
    for (int h : live) {
      const tarsk_test::ModelNode& m = model.nodes[static_cast<size_t>(h)];
      if (m.evidence >= 0 && x[static_cast<size_t>(h)] != m.evidence) {
        p = 0;
        break;
      }
      size_t row = 0;
      for (int q : m.parents) row = row * static_cast<size_t>(model.nodes[static_cast<size_t>(q)].outcomes) + static_cast<size_t>(x[static_cast<size_t>(q)]);
      p *= m.table[row * static_cast<size_t>(m.outcomes) + static_cast<size_t>(x[static_cast<size_t>(h)])];
    }
    total += p;
    for (int h : live) sums[static_cast<size_t>(h)][static_cast<size_t>(x[static_cast<size_t>(h)])] += p;
    size_t k = 0;
    for (; k < live.size(); k++) {
      int h = live[k];
      if (++x[static_cast<size_t>(h)] < model.nodes[static_cast<size_t>(h)].outcomes) break;
      x[static_cast<size_t>(h)] = 0;
    }
    if (k == live.size()) break;
  }
  posteriors.assign(model.nodes.size(), {});
  if (total == 0) return 0;
  for (int h : live)
    for (long double v : sums[static_cast<size_t>(h)]) posteriors[static_cast<size_t>(h)].push_back(static_cast<double>(v / total));
  return total;
}

struct Counts {
  int runs = 0, leaveOneOut = 0, shuffled = 0, subsets = 0, refused = 0, evaluated = 0, leftOut = 0, folds = 0,
      nearBound = 0, counted = 0;
};

TEST(ValidatorFoldsRandom, KFoldAndLeaveOneOutAgainstEnumeratedEm) {
  Counts counts;
  for (int seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 3266489917u + 668265263u);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    VRK_network reference;
    tarsk_test::RandomNetworkShape shape = tarsk_test::MakeShape(3 + pick(3), 2, 3, 0.1, seed % 2 ? 0.15 : 0.0);
    std::vector<int> made = tarsk_test::MakeRandomNetwork(reference, rng, shape);
    int n = static_cast<int>(made.size());
    // The caller's network: the same, its nodes created and arcs added in
    // random orders (support/network_plan.h).
    VRK_network net;
    tarsk_test::NetworkPlan plan = tarsk_test::PlanOfNetwork(reference);
    std::vector<int> handles = tarsk_test::BuildFromPlan(net, plan, tarsk_test::ShuffledOrder(plan, rng));

    // The stored records: forward samples with cells missing, now and then
    // a record of random values.
    int stored = 8 + pick(7);
    std::vector<std::vector<int>> rows;
    for (int r = 0; r < stored; r++) {
      std::vector<int> sample = tarsk_test::ForwardSample(reference, made, rng);
      bool random = unit(rng) < 0.12;
      std::vector<int> row;
      for (int i = 0; i < n; i++) {
        int k = plan[static_cast<size_t>(i)].outcomes;
        int v = random ? pick(k) : sample[static_cast<size_t>(made[static_cast<size_t>(i)])];
        row.push_back(pick(4) == 0 ? -1 : v);
      }
      rows.push_back(row);
    }
    std::vector<std::string> ids;
    for (int i = 0; i < n; i++) ids.push_back(net.GetNode(handles[static_cast<size_t>(i)])->GetId());
    VRK_dataset data = tarsk_test::DataOfRows(ids, rows);
    // The records the caller sees: all, or a subset in some order.
    std::vector<int> visible;
    for (int r = 0; r < stored; r++) visible.push_back(r);
    if (pick(3) == 0) {
      std::shuffle(visible.begin(), visible.end(), rng);
      visible.resize(static_cast<size_t>(std::max(4, stored - 2 - pick(3))));
      data.SetRecordSubset(visible);
      counts.subsets++;
    }
    int records = static_cast<int>(visible.size());

    // EM's options and the oracle's.
    VRK_em em;
    tarsk_test::EmOracleOptions options;
    options.uniformStart = pick(3) == 0;
    if (options.uniformStart) {
      em.SetUniformizeParameters(true);
    } else {
      em.SetRandomizeParameters(false);
      if (pick(2) == 0) {
        ASSERT_EQ(em.SetEqSampleSize(1.5f), 0);
      }
    }
    options.ess = em.eqSampleSize;
    std::vector<int> fixed;
    if (pick(4) == 0) fixed.push_back(handles[static_cast<size_t>(pick(n))]);
    options.fixed = fixed;

    std::vector<int> classes = {pick(n)};
    if (pick(2) == 0) {
      int other = pick(n);
      if (other != classes[0]) classes.push_back(other);
    }
    bool leaveOneOut = pick(4) == 0;
    int k = leaveOneOut ? records : 2 + pick(std::max(1, records / 2 - 1));
    int foldSeed = pick(2) == 0 ? -1 : 1 + pick(1000);
    std::string label = "seed " + std::to_string(seed) + (leaveOneOut ? ", leave-one-out" : ", " + std::to_string(k) + " folds") +
                        (foldSeed > 0 ? " shuffled by " + std::to_string(foldSeed) : "") + ", " +
                        std::to_string(records) + " records" + (options.uniformStart ? ", uniform start" : "") +
                        ", ess " + std::to_string(options.ess) + (fixed.empty() ? "" : ", a fixed node") +
                        (data.HasRecordSubset() ? ", a record subset" : "");
    for (int r = 0; r < records; r++) {
      label += "\n  record " + std::to_string(r) + ":";
      for (int v : rows[static_cast<size_t>(visible[static_cast<size_t>(r)])]) label += " " + std::to_string(v);
    }
    for (int h : handles) {
      label += "\n  " + std::string(net.GetNode(h)->GetId()) + " parents";
      for (int q = 0; q < net.GetNode(h)->Parents().GetSize(); q++) label += " " + std::to_string(net.GetNode(h)->Parents()[q]);
      label += " table";
      for (double v : tarsk_test::TableOf(net, h)) label += " " + std::to_string(v);
    }

    // The switches and state of the caller's network, which the run takes
    // none of: an exact code, relevance reasoning, evidence and targets.
    std::mt19937 beside(static_cast<unsigned>(seed) * 2246822519u + 5u);
    const unsigned kExact[] = {0, 10, 11, 12, 2};
    unsigned code = kExact[beside() % 5];
    if (code == 2 && net.IsSinglyConnected() != 1) code = 0;
    net.SetDefaultBNAlgorithm(code);
    if (beside() % 2 == 0) net.SetRelevanceOn(false);
    for (int h : handles) {
      int outcomes = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      int kind = static_cast<int>(beside() % 8);
      if (kind == 0) net.GetNode(h)->GetValue()->SetEvidence(static_cast<int>(beside() % static_cast<unsigned>(outcomes)));
      if (kind == 1) net.GetNode(h)->GetValue()->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(outcomes), 0.5));
      if (kind == 2) net.GetNode(h)->GetValue()->ControlValue(static_cast<int>(beside() % static_cast<unsigned>(outcomes)));
      if (kind == 3) net.SetTarget(h, true);
    }
    label += ", code " + std::to_string(code) + (net.IsRelevanceOn() ? "" : ", relevance off");
    for (int h : handles) {
      const VRK_nodeVal* value = net.GetNode(h)->GetValue();
      if (value->HasEvidence() || value->HasVirtualEvidence() || net.IsTarget(h) == 1)
        label += std::string(", ") + net.GetNode(h)->GetId() +
                 (value->IsControlled() ? " controlled" : value->HasEvidence() ? " observed" : "") +
                 (value->HasVirtualEvidence() ? " likelihoods" : "") + (net.IsTarget(h) == 1 ? " target" : "");
    }
    SCOPED_TRACE(label);
    const std::string before = tarsk_test::NetworkStateText(net);
    VRK_validator validator(net, data, tarsk_test::MatchInOrder(handles), &fixed);
    for (int c : classes) ASSERT_EQ(validator.AddClassNode(handles[static_cast<size_t>(c)]), 0);
    int status = leaveOneOut ? validator.LeaveOneOut(em, nullptr) : validator.KFold(em, k, foldSeed, nullptr);
    counts.runs++;
    counts.leaveOneOut += leaveOneOut ? 1 : 0;
    counts.shuffled += foldSeed > 0 && !leaveOneOut ? 1 : 0;
    EXPECT_EQ(tarsk_test::NetworkStateText(net), before) << label << ": the run changed the network";
    EXPECT_EQ(data.HasRecordSubset(), visible.size() != static_cast<size_t>(stored));
    if (data.HasRecordSubset()) {
      EXPECT_EQ(data.GetRecordSubset(), visible);
    }

    // The folds: read from the run, checked for the partition it promises,
    // then each learned by the oracle from the records outside it. A run
    // that fails gives no folds; the oracle finds the fold it failed at
    // from the folds it reports, so a failed run is judged by the fold
    // sizes and the first impossible training set in fold order below.
    std::vector<int> foldOf(static_cast<size_t>(records), -1);
    if (status == 0)
      for (int r = 0; r < records; r++) foldOf[static_cast<size_t>(r)] = validator.GetFold(r);
    std::vector<std::vector<int>> members(static_cast<size_t>(k));
    for (int r = 0; r < records && status == 0; r++) {
      int g = foldOf[static_cast<size_t>(r)];
      ASSERT_GE(g, 0) << "record " << r;
      ASSERT_LT(g, k) << "record " << r;
      members[static_cast<size_t>(g)].push_back(r);
    }
    for (int g = 0; g < k && status == 0; g++) {
      int start = static_cast<int>(static_cast<long long>(g) * records / k);
      int end = static_cast<int>(static_cast<long long>(g + 1) * records / k);
      EXPECT_EQ(static_cast<int>(members[static_cast<size_t>(g)].size()), end - start) << "fold " << g;
      if (foldSeed < 0 || leaveOneOut) {
        for (int r : members[static_cast<size_t>(g)]) EXPECT_TRUE(r >= start && r < end) << "fold " << g << " record " << r;
      }
    }

    // The records by handle, as the oracle reads them.
    auto recordOf = [&](int r) {
      std::vector<int> record(static_cast<size_t>(net.GetSlotCount()), -1);
      for (int i = 0; i < n; i++)
        record[static_cast<size_t>(handles[static_cast<size_t>(i)])] = rows[static_cast<size_t>(visible[static_cast<size_t>(r)])][static_cast<size_t>(i)];
      return record;
    };
    if (status != 0) {
      // Refused: the records outside some fold of the run's order are
      // impossible for EM. Without the folds the run took, that is checked
      // in record order (without a seed the folds are known).
      counts.refused++;
      EXPECT_EQ(status, -43) << net.GetLogger()->GetLastErrorMessage();
      if (foldSeed < 0 || leaveOneOut) {
        bool someImpossible = false;
        for (int g = 0; g < k && !someImpossible; g++) {
          int start = static_cast<int>(static_cast<long long>(g) * records / k);
          int end = static_cast<int>(static_cast<long long>(g + 1) * records / k);
          std::vector<std::vector<int>> training;
          for (int r = 0; r < records; r++)
            if (r < start || r >= end) training.push_back(recordOf(r));
          someImpossible = tarsk_test::EnumerationEm(net, training, options).impossibleRecord >= 0;
        }
        EXPECT_TRUE(someImpossible) << "refused though every fold's training records are possible";
      }
      if (::testing::Test::HasFailure()) return;
      continue;
    }

    std::vector<std::vector<std::vector<int>>> confusion(classes.size());
    for (size_t c = 0; c < classes.size(); c++) {
      int outcomes = net.GetNode(handles[static_cast<size_t>(classes[c])])->GetDefinition()->GetNumberOfOutcomes();
      confusion[c].assign(static_cast<size_t>(outcomes), std::vector<int>(static_cast<size_t>(outcomes), 0));
    }
    int skipped = 0;
    bool countsKnown = true;
    for (int g = 0; g < k; g++) {
      counts.folds++;
      std::vector<std::vector<int>> training;
      for (int r = 0; r < records; r++)
        if (foldOf[static_cast<size_t>(r)] != g) training.push_back(recordOf(r));
      tarsk_test::EmOracleResult learned = tarsk_test::EnumerationEm(net, training, options);
      bool complete = fixed.empty();
      for (const std::vector<int>& record : training)
        for (int h : handles) complete = complete && record[static_cast<size_t>(h)] >= 0;
      counts.counted += complete ? 1 : 0;
      EXPECT_LT(learned.impossibleRecord, 0) << "fold " << g << ": the run answered, the oracle finds record "
                                             << learned.impossibleRecord << " of its training impossible";
      if (learned.impossibleRecord >= 0) continue;
      // Rounding may stop EM a pass earlier or later than the oracle.
      if (learned.nearBound) {
        counts.nearBound++;
        countsKnown = false;
        continue;
      }
      EvidenceModel model;
      for (int h : handles) {
        tarsk_test::ModelNode& m = model.At(h);
        m.live = true;
        m.outcomes = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
        const VRK_intArray& parents = net.GetNode(h)->Parents();
        m.parents.assign(parents.Items(), parents.Items() + parents.GetSize());
        m.table = learned.tables[static_cast<size_t>(h)];
      }
      for (int r : members[static_cast<size_t>(g)]) {
        std::vector<int> record = recordOf(r);
        EvidenceModel given = model;
        for (int i = 0; i < n; i++) {
          int h = handles[static_cast<size_t>(i)];
          bool isClass = std::find(classes.begin(), classes.end(), i) != classes.end();
          if (!isClass && record[static_cast<size_t>(h)] >= 0) given.At(h).evidence = record[static_cast<size_t>(h)];
        }
        std::vector<std::vector<double>> posteriors;
        long double pe = EnumerateWide(given, posteriors);
        skipped += pe == 0 ? 1 : 0;
        for (size_t c = 0; c < classes.size(); c++) {
          int h = handles[static_cast<size_t>(classes[c])];
          int recorded = record[static_cast<size_t>(h)];
          std::vector<double> got;
          ASSERT_EQ(validator.GetPosteriors(h, r, got), 0);
          std::string where = "fold " + std::to_string(g) + " record " + std::to_string(r) + " class " + std::to_string(classes[c]);
          if (recorded < 0 || pe == 0) {
            EXPECT_EQ(got, std::vector<double>(got.size(), -1.0)) << where << ": not evaluated";
            counts.leftOut += pe == 0 ? 1 : 0;
            continue;
          }
          const std::vector<double>& exact = posteriors[static_cast<size_t>(h)];
          ASSERT_EQ(got.size(), exact.size()) << where;
          for (size_t j = 0; j < exact.size(); j++) EXPECT_NEAR(got[j], exact[j], 1e-6) << where << " outcome " << j;
          int predicted = validator.GetPredictedOutcome(h, r);
          ASSERT_GE(predicted, 0) << where;
          EXPECT_NEAR(exact[static_cast<size_t>(predicted)], *std::max_element(exact.begin(), exact.end()), 1e-6) << where;
          confusion[c][static_cast<size_t>(recorded)][static_cast<size_t>(predicted)]++;
          counts.evaluated++;
        }
      }
    }
    if (countsKnown) {
      EXPECT_EQ(validator.GetSkippedRecordCount(), skipped);
      for (size_t c = 0; c < classes.size(); c++) {
        std::vector<std::vector<int>> matrix;
        ASSERT_EQ(validator.GetConfusionMatrix(handles[static_cast<size_t>(classes[c])], matrix), 0);
        EXPECT_EQ(matrix, confusion[c]) << "class " << classes[c];
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(counts.evaluated, 600);
  EXPECT_GT(counts.leaveOneOut, 3);
  EXPECT_GT(counts.shuffled, 3);
  EXPECT_GT(counts.subsets, 3);
  std::printf("[ counts   ] %d runs (%d leave-one-out, %d shuffled, %d on a record subset), %d refused, %d folds "
              "learned (%d from complete records), %d near EM's stopping bound, %d class values compared, %d left out\n",
              counts.runs, counts.leaveOneOut, counts.shuffled, counts.subsets, counts.refused, counts.folds,
              counts.counted, counts.nearBound, counts.evaluated, counts.leftOut);
}

}  // namespace

}  // namespace validator_folds_random_test
