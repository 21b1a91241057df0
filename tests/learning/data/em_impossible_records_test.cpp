// EM on records that are impossible under the tables it learns with: the
// learned tables hold distributions, or EM refuses with -43 naming the
// record and the network is left as it was, byte for byte. Checked on a
// pedigree with records of random values, by hand on small networks (tables taken as
// they are, fixed nodes, a value the working copy refuses, online and
// dynamic EM), and on random networks with entries near 0 and 1 against an
// EM that enumerates every configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"
#include "support/em_oracle.h"
#include "support/learning_fixtures.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/xvrk_io.h"

namespace em_impossible_records_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::FirstRowNotADistribution;
using tarsk_test::HandleRecords;
using tarsk_test::WriteXvrk;

// Three records, each with about a third of the nodes observed at an
// outcome drawn uniformly.
std::vector<std::vector<int>> RandomValueRecords(VRK_network& net, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::vector<int>> records(3, std::vector<int>(static_cast<size_t>(net.GetSlotCount()), -1));
  for (std::vector<int>& record : records)
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      if (rng() % 3 == 0) record[static_cast<size_t>(h)] = static_cast<int>(rng() % static_cast<unsigned>(
                              net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()));
  return records;
}

// A pedigree, as genetic linkage networks are: generations of six persons,
// three couples, each couple with two children, who marry children of other
// couples; each person has a genotype (AA, Aa, aa) and a trait that shows
// aa. Inheritance puts zeros in the tables: a child has no allele neither
// parent has, founders take Hardy-Weinberg priors, and the trait follows
// the genotype. Marriages across couples close loops, as in a real pedigree.
void BuildPedigree(VRK_network& net, int generations) {
  const int kWidth = 6;
  // The chance that a parent of each genotype passes allele a on.
  const double passes[] = {0, 0.5, 1};
  std::vector<double> inheritance;
  for (double f : passes)
    for (double m : passes) inheritance.insert(inheritance.end(), {(1 - f) * (1 - m), f * (1 - m) + (1 - f) * m, f * m});
  std::vector<int> previous;
  for (int g = 0; g < generations; g++) {
    std::vector<int> persons(kWidth);
    for (int i = 0; i < kWidth; i++) {
      const std::string id = "g" + std::to_string(g) + "_" + std::to_string(i);
      if (g == 0) {
        persons[static_cast<size_t>(i)] = AddCpt(net, id.c_str(), 3, {}, {0.25, 0.5, 0.25});
      } else {
        // Child 0 of couple c stands at 2c + 1, child 1 at 2c + 2: the
        // couples of this generation join children of two couples.
        const int couple = i % 2 == 1 ? (i - 1) / 2 : ((i + kWidth - 2) / 2) % (kWidth / 2);
        const int father = previous[static_cast<size_t>(2 * couple)];
        const int mother = previous[static_cast<size_t>(2 * couple + 1)];
        persons[static_cast<size_t>(i)] = AddCpt(net, id.c_str(), 3, {father, mother}, inheritance);
      }
      AddCpt(net, ("t" + id).c_str(), 2, {persons[static_cast<size_t>(i)]}, {0, 1, 0, 1, 1, 0});
    }
    previous = persons;
  }
}

// The pedigree's tables are full of zeros, and a third of its nodes at
// random values rules every record out. From a random start every learned
// table is positive where a record reaches, and a parent configuration
// reached with less weight than a double holds (1e-310) keeps its start
// instead of becoming a row of zeros; from the pedigree's own tables every
// record is impossible, which EM and online EM refuse.
TEST(EmImpossibleRecords, PedigreeWithRecordsOfRandomValues) {
  for (int seed : tarsk_test::Seeds(2)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    VRK_network net;
    BuildPedigree(net, 16);
    HandleRecords f(net, RandomValueRecords(net, static_cast<unsigned>(seed)));
    const std::string before = WriteXvrk(net);
    for (bool online : {false, true}) {
      VRK_em em;
      em.SetRandomizeParameters(false);
      int status = online ? em.LearnTemporal(f.data, net, f.matches, {}, nullptr, nullptr)
                          : em.Learn(f.data, net, f.matches, {}, nullptr, nullptr);
      EXPECT_EQ(status, -43) << online;
      EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage())
                    .rfind("EM: record 0 is impossible under the tables EM starts from", 0),
                0u)
          << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(WriteXvrk(net), before) << online;
    }
    VRK_em em;
    em.seed = 2;
    double score = 0;
    ASSERT_EQ(em.Learn(f.data, net, f.matches, {}, &score, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_TRUE(std::isfinite(score)) << score;
    EXPECT_EQ(FirstRowNotADistribution(net), "");
    EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  }
}

// Small cases by hand. Each learns from the records (a, b) of A -> B, or of
// a plate chain, with one column left all missing so that EM iterates; the
// third record is the impossible one.
TEST(EmImpossibleRecords, RefusedNamingTheRecordAndTheNetworkStaysAsItWas) {
  struct Case {
    const char* what;
    // Builds the network (handles A, B in that order) and the options.
    std::function<std::vector<int>(VRK_network&, VRK_em&)> build;
    bool online;
    const char* said;  // what the message says after the record
  };
  // B | A = 0 is (1, 0): the record (0, 1) is impossible.
  auto zeroInB = [](VRK_network& net, VRK_em& em) {
    int a = AddCpt(net, "A", 2, {}, {0.6, 0.4});
    AddCpt(net, "B", 2, {a}, {1, 0, 0.5, 0.5});
    em.SetRandomizeParameters(false);
    return std::vector<int>();
  };
  // B a truth table copying A, kept fixed; the start is random.
  auto fixedCopy = [](VRK_network& net, VRK_em& em) {
    int a = AddCpt(net, "A", 2, {}, {0.6, 0.4});
    int b = tarsk_test::AddNode(net, 20, "B", 2, {a}, {1, 0, 0, 1});
    em.seed = 5;
    return std::vector<int>{b};
  };
  const Case cases[] = {
      {"a zero of the tables as they are", zeroInB, false,
       "(its evidence has probability 0), and EM learns only from possible records: the network's tables are taken "
       "as they are (random and uniform starts are off); correct the record, or start from random or uniform "
       "parameters"},
      {"the same, online", zeroInB, true, "(its evidence has probability 0)"},
      {"a fixed deterministic node", fixedCopy, false,
       "(its evidence has probability 0), and EM learns only from possible records: a random or uniform start "
       "leaves every learned table positive, so the fixed nodes' tables rule it out; correct the record, or learn "
       "those nodes too"},
      // With relevance reasoning the working copy derives B = 0 from A = 0
      // and refuses the record's B = 1 as it is set; the record's
      // probability says why.
      {"a fixed deterministic node, relevance on",
       [&](VRK_network& net, VRK_em& em) {
         em.relevance = true;
         return fixedCopy(net, em);
       },
       false, "(its evidence has probability 0)"},
      {"a fixed deterministic node, online", fixedCopy, true, "(its evidence has probability 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    VRK_em em;
    std::vector<int> fixed = c.build(net, em);
    std::vector<std::vector<int>> records = {{0, 0, -1}, {1, 1, -1}, {0, 1, -1}, {1, 0, -1}};
    for (auto& r : records) r.resize(static_cast<size_t>(net.GetSlotCount()), -1);
    HandleRecords f(net, records);
    f.data.AddIntVariable("unused");  // all missing
    const std::string before = WriteXvrk(net);
    net.GetLogger()->Flush();
    int status = c.online ? em.LearnTemporal(f.data, net, f.matches, fixed, nullptr, nullptr)
                          : em.Learn(f.data, net, f.matches, fixed, nullptr, nullptr);
    EXPECT_EQ(status, -43);
    std::string expected = std::string("EM: record 2 is impossible under ") +
                           (c.online ? "the tables learned from the records before it " : "the tables EM starts from ") +
                           c.said;
    std::string message = net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(message.rfind(expected, 0), 0u) << message;
    EXPECT_EQ(WriteXvrk(net), before);
  }
}

// Dynamic EM: Rain (plate, order-1 self arc) and Umbrella, a fixed copy of
// Rain in every slice; a record with Umbrella differing from Rain in slice 1
// is impossible, whatever the start.
TEST(EmImpossibleRecords, DynamicRecordRefused) {
  VRK_network net;
  int rain = AddCpt(net, "Rain", 2, {}, {0.5, 0.5});
  int umbrella = AddCpt(net, "Umbrella", 2, {rain}, {1, 0, 0, 1});
  ASSERT_EQ(net.SetTemporalType(umbrella, 3), 0);
  ASSERT_EQ(net.SetTemporalType(rain, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  ASSERT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
  VRK_dataset data;
  for (const char* id : {"Rain", "Rain_1", "Umbrella", "Umbrella_1"}) data.AddIntVariable(id);
  const int rows[][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}};
  data.SetNumberOfRecords(3);
  for (int r = 0; r < 3; r++)
    for (int v = 0; v < 4; v++) data.SetInt(v, r, rows[r][v]);
  std::vector<VRK_dataMatch> matches;
  std::string error;
  ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  const std::string before = WriteXvrk(net);
  VRK_em em;
  em.seed = 3;
  EXPECT_EQ(em.Learn(data, net, matches, {umbrella}, nullptr, nullptr), -43);
  std::string message = net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(message.rfind("EM: record 2 is impossible under the tables EM starts from", 0), 0u) << message;
  EXPECT_EQ(WriteXvrk(net), before);
}

// From a random start with no node fixed every record is possible, also
// where the network's own tables rule it out and where noisy-MAX nodes are
// learned through the tables they are taken apart into: learning succeeds
// and every learned row holds a distribution.
TEST(EmImpossibleRecords, RandomStartLearnsFromEveryRecord) {
  for (int seed : tarsk_test::Seeds(20)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    std::vector<int> handles;
    for (int i = 0; i < 6; i++) {
      std::string id = "n" + std::to_string(i);
      int type = i >= 2 && rng() % 2 == 0 ? 146 : 18;
      int h = tarsk_test::AddNode(net, type, id.c_str(), 2 + static_cast<int>(rng() % 2));
      for (int p : handles)
        if (rng() % 3 == 0) {
          ASSERT_EQ(net.AddArc(p, h), 0);
        }
      handles.push_back(h);
    }
    // Deterministic CPT rows where the start is the network's own.
    for (int h : handles) {
      if (net.GetNode(h)->GetType() != 18) continue;
      std::vector<double> t = tarsk_test::TableOf(net, h);
      int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      for (size_t row = 0; row < t.size(); row += static_cast<size_t>(n))
        for (int k = 0; k < n; k++) t[row + static_cast<size_t>(k)] = k == 0 ? 1 : 0;
      ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(t), 0);
    }
    std::vector<std::vector<int>> records(8, std::vector<int>(static_cast<size_t>(net.GetSlotCount()), -1));
    for (auto& record : records)
      for (int h : handles)
        if (rng() % 3 != 0)
          record[static_cast<size_t>(h)] =
              static_cast<int>(rng() % static_cast<unsigned>(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()));
    records[0][static_cast<size_t>(handles[0])] = -1;
    HandleRecords f(net, records);
    VRK_em em;
    em.seed = seed;
    ASSERT_EQ(em.Learn(f.data, net, f.matches, {}, nullptr, nullptr), 0) << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(FirstRowNotADistribution(net), "");
  }
}

// Random networks of up to seven nodes whose tables hold exact zeros,
// deterministic rows and entries of 1e-18 to 1e-12 beside ones, learned from
// forward samples with cells missing and from records of random values
// (often impossible), by batch and online EM from the tables as they are or
// uniform ones, with and without a fixed node and an equivalent sample
// size. EM written here over every configuration says which record is the
// first impossible one, or what the tables become.
TEST(EmImpossibleRecords, AgreesWithEnumerationNearZeroAndOne) {
  int refused = 0, learned = 0, findings = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 2654435761u);
    VRK_network net;
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(3 + seed % 5, 1 + seed % 3, 3, seed % 4 == 0 ? 0.25 : 0.0, 0.15);
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    // Entries next to 0 and 1: one outcome of some rows gets 1e-18 to 1e-12,
    // taken from the row's largest entry (a row then may be an exact 1 beside
    // 1e-18, which must not count as deterministic).
    std::uniform_real_distribution<double> u(0, 1);
    for (int h : handles) {
      std::vector<double> t = tarsk_test::TableOf(net, h);
      int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      for (size_t row = 0; row < t.size(); row += static_cast<size_t>(n)) {
        if (u(rng) > 0.4) continue;
        size_t big = row, small = row + rng() % static_cast<unsigned>(n);
        for (size_t k = row; k < row + static_cast<size_t>(n); k++)
          if (t[k] > t[big]) big = k;
        if (small == big) continue;
        t[small] = std::pow(10.0, -12.0 - static_cast<double>(rng() % 7));
        double rest = 0;
        for (size_t k = row; k < row + static_cast<size_t>(n); k++)
          if (k != big) rest += t[k];
        t[big] = 1 - rest;
      }
      ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(t), 0);
    }
    std::vector<std::vector<int>> records;
    int count = 4 + static_cast<int>(rng() % 10);
    for (int r = 0; r < count; r++) {
      std::vector<int> record(static_cast<size_t>(net.GetSlotCount()), -1);
      bool random = u(rng) < 0.15;
      std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
      for (int h : handles) {
        if (u(rng) < 0.35) continue;
        int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
        record[static_cast<size_t>(h)] = random ? static_cast<int>(rng() % static_cast<unsigned>(n)) : sample[static_cast<size_t>(h)];
      }
      records.push_back(record);
    }
    // One missing cell at least: EM iterates.
    records[0][static_cast<size_t>(handles[0])] = -1;
    tarsk_test::EmOracleOptions options;
    VRK_em em;
    options.uniformStart = seed % 3 == 0;
    if (options.uniformStart) {
      em.SetUniformizeParameters(true);
    } else {
      em.SetRandomizeParameters(false);
      if (seed % 2 == 0) {
        ASSERT_EQ(em.SetEqSampleSize(2), 0);
      }
    }
    options.ess = em.eqSampleSize;
    if (seed % 5 < 2) options.fixed.push_back(handles[rng() % handles.size()]);
    options.online = seed % 4 == 1;
    em.relevance = seed % 7 == 3;
    SCOPED_TRACE("seed " + std::to_string(seed) + (options.online ? ", online" : ", batch"));
    tarsk_test::EmOracleResult expected = tarsk_test::EnumerationEm(net, records, options);
    // What the caller's network holds besides its tables counts for nothing:
    // its algorithm, relevance switch, evidence of every kind and targets,
    // drawn apart so that the networks and records stay those of the seed.
    std::mt19937 beside(static_cast<unsigned>(seed) * 40503u + 1u);
    if (beside() % 2 == 0) {
      const unsigned kCodes[] = {0, 10, 11, 12, 3, 9};
      net.SetDefaultBNAlgorithm(kCodes[beside() % 6]);
      if (beside() % 2 == 0) net.SetRelevanceOn(false);
      for (int h : handles) {
        int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
        int kind = static_cast<int>(beside() % 6);
        if (kind == 0) net.GetNode(h)->GetValue()->SetEvidence(static_cast<int>(beside() % static_cast<unsigned>(n)));
        if (kind == 1) net.GetNode(h)->GetValue()->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(n), 0.5));
        if (kind == 2) net.GetNode(h)->GetValue()->ControlValue(static_cast<int>(beside() % static_cast<unsigned>(n)));
        if (kind == 3) net.SetTarget(h, true);
      }
    }
    if (expected.nearBound) continue;
    HandleRecords f(net, records);
    const std::string before = WriteXvrk(net);
    double score = 0;
    int status = options.online ? em.LearnTemporal(f.data, net, f.matches, options.fixed, &score, nullptr)
                                : em.Learn(f.data, net, f.matches, options.fixed, &score, nullptr);
    const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    if (expected.impossibleRecord >= 0) {
      refused++;
      EXPECT_EQ(status, -43);
      std::string said = "EM: record " + std::to_string(expected.impossibleRecord) + " is impossible under " +
                         (expected.impossiblePass == 1 ? "the tables EM starts from"
                          : options.online          ? "the tables learned from the records before it"
                                                    : "the tables of pass " + std::to_string(expected.impossiblePass));
      std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(message.rfind(said, 0), 0u) << message;
      EXPECT_EQ(WriteXvrk(net), before);
    } else {
      learned++;
      ASSERT_EQ(status, 0) << net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(FirstRowNotADistribution(net), "");
      for (int h : handles) {
        std::vector<double> got = tarsk_test::TableOf(net, h);
        const std::vector<double>& want = expected.tables[static_cast<size_t>(h)];
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); i++)
          EXPECT_NEAR(got[i], want[i], 1e-7) << net.GetNode(h)->GetId() << " entry " << i;
      }
      if (!options.online) {
        EXPECT_NEAR(score, expected.score, 1e-9 * std::fabs(expected.score) + 1e-12);
      }
    }
    if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != failures)
      findings++;
  }
  EXPECT_EQ(findings, 0);
  // Both ways visited: records refused and tables learned.
  EXPECT_GT(refused, 0);
  EXPECT_GT(learned, 0);
}

}  // namespace

}  // namespace em_impossible_records_test
