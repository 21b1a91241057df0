/*
 * Checks a junction tree's posteriors and evidence probability against independent answers:
 * enumeration for small networks, hand arithmetic for tiny ones, forward-backward for a long
 * chain, and agreement between triangulations where enumeration is out of reach. Each network
 * lives in a TableSubnet, which feeds tables, evidence and flags to the tree and receives the
 * beliefs, so assertions read results from the subnet's nodes. Some tests make one call to Compile
 * or ProbabilityOfEvidence on a tree of its own. Others drive the steps by hand, in the order
 * Triangulate, BuildCliques, InitCliques, CollectEvidence, DistributeEvidence, then queries and
 * FreeTables. Failure cases also check that no belief was written.
 */
#include "inference/jointree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/table_subnet.h"
#include "support/sanitizer.h"
#include "support/seed_count.h"

namespace jointree_test {

namespace {

// Absolute bound for posteriors, which lie between 0 and 1. Evidence probabilities above 1,
// possible with unnormalised factors, scale it up.
const double kTolerance = 1e-12;

// Compiles and checks every wanted, unobserved node against enumeration.
void ExpectMatchesEnumeration(TableSubnet& net, const std::string& label) {
  EnumeratedPosterior truth = Enumerate(net);
  int zeros = 0;
  VRK_jointree tree(&net);
  (void)zeros;
  // A failed ASSERT leaves only this helper; the calling test carries on with its next statement.
  ASSERT_TRUE(tree.Compile(nullptr, -1)) << label;
  for (int i = 0; i < net.Size(); i++) {
    const TableNode& node = net.Node(i);
    // Zeros in the tables can make the drawn evidence impossible. Then no posterior exists, and
    // every node must stay invalid, wanted or not.
    bool expectValue = node.wanted && node.evidence < 0 && truth.evidenceProbability > 0;
    ASSERT_EQ(node.valid, expectValue) << label << " node " << i;
    if (!expectValue) continue;
    for (int j = 0; j < node.outcomes; j++)
      ASSERT_NEAR(node.belief[static_cast<size_t>(j)],
                  truth.marginals[static_cast<size_t>(i)][static_cast<size_t>(j)], kTolerance)
          << label << " node " << i << " outcome " << j;
  }
  VRK_jointree again(&net);
  double pe = again.ProbabilityOfEvidence();
  // The bound is relative above 1 and absolute below: a true value of 250 allows an error of
  // 2.5e-10, while 0.01 allows 1e-12.
  EXPECT_NEAR(pe, truth.evidenceProbability,
              kTolerance * std::max(1.0, truth.evidenceProbability))
      << label;
}

// One parameter row. The node count in shape is an upper bound, because the test body varies it by
// seed, and heuristic also feeds the random seed.
struct RandomCase {
  const char* name;
  RandomNetworkShape shape;
  int heuristic;
};

class JointreeRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(JointreeRandom, PosteriorsAndEvidenceProbabilityMatchEnumeration) {
  const RandomCase& rc = GetParam();
  for (int seed : tarsk_test::Seeds(60)) {
    // The multiplier keeps the small heuristic offsets from making neighbouring seeds collide:
    // seed 1 gives 7919 with heuristic 0 and 7921 with heuristic 2. A negative sum wraps in a
    // defined way in the cast.
    std::mt19937 rng(static_cast<unsigned>(seed * 7919 + rc.heuristic));
    TableSubnet net;
    net.heuristic = rc.heuristic;
    RandomNetworkShape shape = rc.shape;
    // Cycles through the sizes from 2 up to the row's maximum. With 12 nodes, seed 10 gives 2 + 10
    // % 11 = 12 and seed 11 starts again at 2. A row needs at least 2 nodes, or the modulus is
    // zero.
    shape.nodes = 2 + seed % (rc.shape.nodes - 1);
    MakeRandomNetwork(net, rng, shape);
    std::string label = std::string(rc.name) + " seed " + std::to_string(seed);
    ExpectMatchesEnumeration(net, label);
    // Every clique rebuilt where needed instead of stored: the same
    // posteriors to the last bit.
    std::vector<std::vector<double>> stored;
    // Copied because the second tree writes its beliefs into the same subnet.
    for (int i = 0; i < net.Size(); i++) stored.push_back(net.Node(i).belief);
    VRK_jointree rebuilt(&net);
    rebuilt.SetRebuildFrom(0);
    ASSERT_TRUE(rebuilt.Compile(nullptr, -1)) << label;
    for (int i = 0; i < net.Size(); i++) {
      if (!net.Node(i).valid) continue;
      // Compares with ==, not a tolerance, so rebuilding a clique has to repeat the same
      // floating-point operations in the same order as storing it.
      ASSERT_EQ(net.Node(i).belief, stored[static_cast<size_t>(i)]) << label << " node " << i;
    }
  }
}

// Arguments are positional, and evidence and zeros are neighbouring doubles, so swapping them
// compiles without complaint and quietly changes what a row tests.
RandomNetworkShape Shape(int nodes, int parents, int outcomes, double evidence, double zeros,
                       bool normalised, double wanted) {
  RandomNetworkShape s;
  s.nodes = nodes;
  s.maxParents = parents;
  s.maxOutcomes = outcomes;
  s.evidenceShare = evidence;
  s.zeroShare = zeros;
  s.normalised = normalised;
  s.wantedShare = wanted;
  return s;
}

// Names must stay distinct after spaces become underscores, since they become test names. The
// unnormalised row is the one that leaves some nodes unwanted, with a share of 0.6, and so
// exercises nodes that must get no value.
INSTANTIATE_TEST_SUITE_P(
    Networks, JointreeRandom,
    ::testing::Values(RandomCase{"no evidence", Shape(12, 3, 3, 0.0, 0.0, true, 1.0), 0},
                      RandomCase{"hard evidence", Shape(12, 3, 3, 0.3, 0.0, true, 1.0), 0},
                      RandomCase{"dense loops", Shape(11, 5, 2, 0.2, 0.0, true, 1.0), 0},
                      RandomCase{"zeros in tables", Shape(12, 3, 3, 0.3, 0.25, true, 1.0), 0},
                      RandomCase{"unnormalised factors", Shape(12, 3, 3, 0.3, 0.1, false, 0.6), 0},
                      RandomCase{"min fill", Shape(12, 4, 3, 0.2, 0.0, true, 1.0), 2},
                      RandomCase{"min weight then fill", Shape(12, 4, 3, 0.2, 0.0, true, 1.0), 3},
                      RandomCase{"reverse min weight", Shape(12, 4, 3, 0.2, 0.0, true, 1.0), -1},
                      RandomCase{"reverse min fill", Shape(12, 4, 3, 0.2, 0.0, true, 1.0), -2},
                      RandomCase{"many outcomes", Shape(8, 3, 5, 0.2, 0.0, true, 1.0), 0}),
    [](const ::testing::TestParamInfo<RandomCase>& info) {
      // Test name suffixes may hold only letters, digits and underscores, so "min fill" becomes
      // "min_fill".
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// A -> B with B observed: one clique over A; A's posterior is P(A) P(b | A)
// normalised and the evidence probability is sum_a P(a) P(b | a).
TEST(Jointree, ObservedChildOfRoot) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.3, 0.7}, "A");
  // Tables run with the node's own outcome fastest, one row per parent outcome: 0.1 is P(B=1 |
  // A=0) and 0.8 is P(B=1 | A=1).
  int b = net.Add(2, {a}, {0.9, 0.1, 0.2, 0.8}, "B");
  net.Node(b).evidence = 1;
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Compile(nullptr, 0));
  // 0.03 + 0.56 = 0.59, so A's posterior is about 0.051 and 0.949.
  double pe = 0.3 * 0.1 + 0.7 * 0.8;
  EXPECT_NEAR(net.Node(a).belief[0], 0.03 / pe, 1e-15);
  EXPECT_NEAR(net.Node(a).belief[1], 0.56 / pe, 1e-15);
  EXPECT_FALSE(net.Node(b).valid);
  VRK_jointree again(&net);
  EXPECT_NEAR(again.ProbabilityOfEvidence(), pe, 1e-15);
}

TEST(Jointree, ImpossibleEvidenceReportsEveryWantedNodeOnce) {
  int zeros = 0;
  // The subnet counts reports of all-zero potentials through this pointer, so the counter is
  // declared first and outlives it.
  TableSubnet net(&zeros);
  int a = net.Add(2, {}, {0.5, 0.5}, "A");
  int b = net.Add(2, {a}, {1.0, 0.0, 1.0, 0.0}, "B");  // B is always outcome 0
  // Has no name, so its message must fall back on the handle set below.
  int c = net.Add(3, {a}, {0.2, 0.3, 0.5, 0.1, 0.1, 0.8});
  net.Node(c).handle = 17;
  net.Node(b).evidence = 1;
  VRK_jointree tree(&net);
  // Impossible evidence is a result, not a failure: Compile still answers true, and the two
  // unobserved nodes, A and C, are each reported once.
  ASSERT_TRUE(tree.Compile(nullptr, 0));
  EXPECT_EQ(zeros, 2);
  EXPECT_EQ(net.beliefWrites, 0);
  ASSERT_EQ(net.logger.GetNumberOfErrors(), 2);
  std::vector<std::string> messages = {net.logger.GetErrorMessage(0), net.logger.GetErrorMessage(1)};
  // Sorting frees the check from the order in which the tree reports nodes. "node A" comes first
  // because capitals sort before lower case. The error codes below are equal, so they need no
  // sorting.
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(messages[0], "All potential entries are zeros for node A");
  EXPECT_EQ(messages[1], "All potential entries are zeros for node with handle 17");
  EXPECT_EQ(net.logger.GetError(0), -43);
  EXPECT_EQ(net.logger.GetError(1), -43);
  VRK_jointree again(&net);
  EXPECT_EQ(again.ProbabilityOfEvidence(), 0.0);
}

// A node gets a posterior if it is wanted or its pending flag is set, provided it is unobserved.
// The flags are one writable byte per node, indexed like the nodes, and Compile clears them as it
// serves the nodes.
TEST(Jointree, PendingFlagsAreClearedAndHonoured) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.4, 0.6});
  int b = net.Add(2, {a}, {0.9, 0.1, 0.3, 0.7});
  int c = net.Add(2, {b}, {0.5, 0.5, 0.2, 0.8});
  int d = net.Add(2, {c}, {0.6, 0.4, 0.1, 0.9});
  net.Node(a).wanted = false;  // not wanted but flagged: gets a posterior
  net.Node(b).wanted = false;  // neither: flag cleared, no posterior
  net.Node(d).evidence = 0;    // observed: never a member, flag stays
  std::vector<unsigned char> pending = {1, 0, 1, 1};
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Compile(pending.data(), 0));
  EnumeratedPosterior truth = Enumerate(net);
  EXPECT_TRUE(net.Node(a).valid);
  EXPECT_NEAR(net.Node(a).belief[1], truth.marginals[0][1], kTolerance);
  EXPECT_FALSE(net.Node(b).valid);
  EXPECT_TRUE(net.Node(c).valid);
  // A and C go from 1 to 0, B was already 0, and D keeps its 1 because it is observed.
  EXPECT_EQ(pending, (std::vector<unsigned char>{0, 0, 0, 1}));
}

// A handle of -1 keeps a node out of the results but not out of the calculation: the observed
// child v still shifts A's posterior.
TEST(Jointree, NodesWithoutHandleGetNoValue) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.4, 0.6});
  int v = net.Add(2, {a}, {0.2, 0.8, 0.7, 0.3});  // a virtual-evidence style child
  net.Node(v).handle = -1;
  net.Node(v).evidence = 0;
  int aux = net.Add(2, {a}, {0.5, 0.5, 0.5, 0.5});
  net.Node(aux).handle = -1;
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Compile(nullptr, 0));
  EXPECT_FALSE(net.Node(aux).valid);
  // The weights are 0.08 and 0.42, which gives 0.16. The rows of aux are equal, so it leaves A
  // unchanged.
  EXPECT_NEAR(net.Node(a).belief[0], 0.4 * 0.2 / (0.4 * 0.2 + 0.6 * 0.7), 1e-15);
}

TEST(Jointree, LimitTooSmallWritesNothing) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.4, 0.6});
  int b = net.Add(3, {a}, {0.2, 0.3, 0.5, 0.1, 0.1, 0.8});
  net.Add(2, {b}, {0.5, 0.5, 0.2, 0.8, 0.3, 0.7});
  VRK_jointree tree(&net);
  // The limit applies to the sum over cliques and is inclusive. Cliques {A, B} and {B, C} hold 6
  // entries each, so 11 is refused and 12 accepted.
  EXPECT_FALSE(tree.Compile(nullptr, 2 * 3 + 3 * 2 - 1));
  EXPECT_EQ(net.beliefWrites, 0);
  VRK_jointree exact(&net);
  EXPECT_TRUE(exact.Compile(nullptr, 2 * 3 + 3 * 2));
  // One write per node, all from the second tree, as the refused one wrote none.
  EXPECT_EQ(net.beliefWrites, 3);
}

// A potential-less node is a factor of ones.
TEST(Jointree, MissingPotentialCountsAsOnes) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.25, 0.75});
  int b = net.Add(3, {a});
  net.Node(b).hasPotential = false;
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Compile(nullptr, 0));
  // The ones are not a distribution: the joint table sums to 3 * (0.25 + 0.75) = 3. Normalising
  // brings A back to its prior and leaves B uniform at 1/3.
  EXPECT_NEAR(net.Node(a).belief[0], 0.25, 1e-15);
  EXPECT_NEAR(net.Node(b).belief[2], 1.0 / 3, 1e-15);
}

// A description that would make the tree read outside a table is refused.
TEST(Jointree, InconsistentSubnetIsRefused) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(TableSubnet&);
  };
  // Each entry breaks one property of a valid pair of two-outcome nodes, where node 0 is the
  // parent of node 1. Evidence 2 is then one past the last outcome, and parent 5 does not exist.
  const Case cases[] = {
      {"evidence beyond the outcomes", [](TableSubnet& n) { n.Node(1).evidence = 2; }},
      {"parent outside", [](TableSubnet& n) { n.Node(1).parents = {5}; }},
      {"parent repeated", [](TableSubnet& n) { n.Node(1).parents = {0, 0}; }},
      {"own parent", [](TableSubnet& n) { n.Node(1).parents = {1}; }},
      {"potential of another shape",
       [](TableSubnet& n) {
         // Claims three parent outcomes where the parent has two.
         int sizes[] = {3, 2};
         n.Node(1).potential.Setup(sizes, 2);
       }},
      {"no outcomes", [](TableSubnet& n) { n.Node(0).outcomes = 0; }},
  };
  for (const Case& k : cases) {
    TableSubnet net;
    int a = net.Add(2, {}, {0.4, 0.6});
    net.Add(2, {a}, {0.2, 0.8, 0.7, 0.3});
    // Spoiled only after both nodes were added, so it is the tree that meets the bad description.
    k.spoil(net);
    VRK_jointree tree(&net);
    EXPECT_FALSE(tree.Compile(nullptr, 0)) << k.what;
    VRK_jointree again(&net);
    // The -1.0 marks a refusal and stays distinct from 0.0, which is the valid answer for
    // impossible evidence.
    EXPECT_EQ(again.ProbabilityOfEvidence(), -1.0) << k.what;
    EXPECT_EQ(net.beliefWrites, 0) << k.what;
  }
}

// The steps after a triangulation that did not fit find no clique.
TEST(Jointree, StepsAfterAFailedTriangulationDoNothing) {
  TableSubnet net;
  int a = net.Add(2, {}, {0.4, 0.6});
  int b = net.Add(2, {a}, {0.2, 0.8, 0.7, 0.3});
  VRK_jointree tree(&net);
  // The only clique, {A, B}, needs 2 * 2 = 4 entries, one more than the limit.
  ASSERT_FALSE(tree.Triangulate(3));
  tree.BuildCliques();
  tree.InitCliques();
  tree.CollectEvidence();
  tree.DistributeEvidence();
  tree.ExtractMarginals(nullptr);
  int nodes[] = {a, b}, strides[] = {2, 1};
  double target[4] = {0, 0, 0, 0};
  EXPECT_FALSE(tree.AddPosterior(nodes, strides, 2, target));
  tree.FreeTables();
  EXPECT_EQ(net.beliefWrites, 0);
}

// Tables too large for memory: the tree answers false (and -1.0 for the
// evidence probability) instead of failing the process.
TEST(Jointree, TablesBeyondMemoryFailCleanly) {
#if TARSK_TEST_ASAN
  GTEST_SKIP() << "the address sanitizer refuses such requests itself";
#endif
  TableSubnet net;
  // Nodes are added without tables and enlarged afterwards, so the test itself never has to
  // allocate a table of the size it describes.
  int a = net.Add(2, {});
  int b = net.Add(2, {a});
  int c = net.Add(2, {a, b});
  for (int i : {a, b, c}) {
    net.Node(i).outcomes = 1 << 14;  // 2^42 entries in the one clique
    net.Node(i).hasPotential = false;
  }
  VRK_jointree tree(&net);
  EXPECT_FALSE(tree.Compile(nullptr, -1));
  EXPECT_EQ(net.beliefWrites, 0);
  VRK_jointree again(&net);
  EXPECT_EQ(again.ProbabilityOfEvidence(), -1.0);
}

// A(2) -> B(3) -> C(4) -> D(5): cliques {A, B} (6 entries, separator B),
// {B, C} (12, separator C) and {C, D} (20, the root). An update keeps the
// clique tables below the rebuild size, the separators (3 + 4) and the new
// messages of one clique's children (the most is the root's: 4).
TEST(Jointree, MemoryEstimateCountsWhatTheUpdateKeeps) {
  // One threshold with its expected counts. A rebuildFrom of -1 stores every clique; otherwise
  // cliques with at least that many entries are rebuilt. An observedC of -1 leaves C unobserved.
  struct Row {
    const char* name;
    int64_t rebuildFrom;
    int observedC;
    int64_t stored, rebuilt, separators, fresh;
  };
  // With threshold 12 the clique of exactly 12 is rebuilt too, so 12 + 20 = 32 entries are rebuilt
  // and 6 stored. In the last row the clique of 6 is rebuilt, 3 + 5 = 8 are stored, and the
  // largest message is the one over B, with 3 entries.
  for (const Row& row : {Row{"all stored", -1, -1, 38, 0, 7, 4},
                         Row{"large ones rebuilt", 12, -1, 6, 32, 7, 4},
                         Row{"every one rebuilt", 0, -1, 0, 38, 7, 4},
                         // C observed counts 1: cliques 6, 3 and 5, separators 3 and 1.
                         Row{"with evidence", 6, 2, 8, 6, 4, 3}}) {
    TableSubnet net;
    int a = net.Add(2, {}, {0.3, 0.7});
    int b = net.Add(3, {a}, {0.1, 0.2, 0.7, 0.5, 0.25, 0.25});
    int c = net.Add(4, {b}, std::vector<double>(12, 0.25));
    net.Add(5, {c}, std::vector<double>(20, 0.2));
    net.Node(c).evidence = row.observedC;
    VRK_jointree tree(&net);
    tree.SetRebuildFrom(row.rebuildFrom);
    ASSERT_TRUE(tree.Triangulate(0)) << row.name;
    tree.BuildCliques();
    ASSERT_EQ(tree.GetCliqueCount(), 3) << row.name;
    // The estimate needs the cliques but not their tables, so it can be asked before InitCliques
    // allocates anything.
    VRK_jointree::MemoryNeed need = tree.EstimateMemory();
    EXPECT_EQ(need.storedEntries, row.stored) << row.name;
    EXPECT_EQ(need.rebuiltEntries, row.rebuilt) << row.name;
    EXPECT_EQ(need.separatorEntries, row.separators) << row.name;
    EXPECT_EQ(need.freshEntries, row.fresh) << row.name;
    EXPECT_EQ(need.unionEntries, 0) << row.name;  // no clique merges potentials
    // Rebuilt entries are left out of the byte count because they are not kept. The upper bound
    // below allows less than 4096 bytes on top of tables and bookkeeping.
    EXPECT_GE(need.Bytes(), 8 * (row.stored + row.separators + row.fresh) + need.bookkeepingBytes) << row.name;
    EXPECT_LT(need.Bytes(), 8 * (row.stored + row.separators + row.fresh) + need.bookkeepingBytes + 4096)
        << row.name;
    // The tables the tree then lays out are the ones counted.
    tree.InitCliques();
    // The layout count does include rebuilt cliques: 38 + 7 = 45 in the first three rows and 14 +
    // 4 = 18 in the last.
    EXPECT_EQ(tree.GetTableEntryCount(), row.stored + row.rebuilt + row.separators) << row.name;
  }
}

// On random networks with evidence the counted tables are the tables laid
// out, whatever is rebuilt.
TEST(Jointree, MemoryEstimateMatchesTheTablesLaidOut) {
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    TableSubnet net;
    RandomNetworkShape shape;
    shape.nodes = 4 + seed % 10;
    shape.maxParents = 3;
    shape.maxOutcomes = 4;
    shape.evidenceShare = 0.3;
    MakeRandomNetwork(net, rng, shape);
    VRK_jointree tree(&net);
    // Every third seed stores all cliques; the others use thresholds 0, 8, 16 or 24, so seed 5
    // rebuilds from 8 entries.
    tree.SetRebuildFrom(seed % 3 == 0 ? -1 : 8 * (seed % 4));
    ASSERT_TRUE(tree.Triangulate(-1)) << seed;
    tree.BuildCliques();
    VRK_jointree::MemoryNeed need = tree.EstimateMemory();
    tree.InitCliques();
    EXPECT_EQ(need.storedEntries + need.rebuiltEntries + need.separatorEntries, tree.GetTableEntryCount()) << seed;
    // The total weight covers cliques only, without the separators.
    EXPECT_EQ(need.storedEntries + need.rebuiltEntries, tree.GetTotalWeight()) << seed;
    if (seed % 3 == 0) {
      EXPECT_EQ(need.rebuiltEntries, 0) << seed;
    }
  }
}

// A tree whose rebuilt cliques would take far more passes than an update
// can make is refused, not run: memory is no longer what stops it.
TEST(Jointree, TreesBeyondAnyTimeAreRefused) {
  TableSubnet net;
  int a = net.Add(2, {});
  int b = net.Add(2, {a});
  int c = net.Add(2, {a, b});
  for (int i : {a, b, c}) {
    net.Node(i).outcomes = 1 << 13;  // 2^39 entries in the one clique
    net.Node(i).hasPotential = false;
  }
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Triangulate(-1));
  tree.BuildCliques();
  // No threshold was set, so this relies on the default one rebuilding so large a clique. That
  // keeps the bytes under 1 GiB although the clique has 2^39 entries, which leaves the entry count
  // as the reason Propagate refuses.
  EXPECT_GT(tree.EstimateMemory().rebuiltEntries, VRK_jointree::kMaxRebuiltEntries);
  EXPECT_LT(tree.EstimateMemory().Bytes(), int64_t{1} << 30);
  EXPECT_FALSE(tree.Propagate(nullptr));
  EXPECT_EQ(net.beliefWrites, 0);
}

TEST(Jointree, EmptySubnet) {
  TableSubnet net;
  VRK_jointree tree(&net);
  EXPECT_TRUE(tree.Compile(nullptr, 0));
  VRK_jointree again(&net);
  // A product over no factors is 1.
  EXPECT_EQ(again.ProbabilityOfEvidence(), 1.0);
}

// A hidden chain X0 -> X1 -> ... with an observed child Yi under most Xi,
// checked against forward-backward (an independent oracle) on a tree far
// deeper than a call stack allows and whose evidence probability underflows.
TEST(Jointree, LongChainWithEvidenceNeitherOverflowsTheStackNorUnderflows) {
  const int n = 100000;
  TableSubnet net;
  std::mt19937 rng(5);
  // Staying away from 0 and 1 keeps every likelihood positive, so the normalising divisions below
  // never divide by zero. It also keeps each factor at 0.95 or less: the 66666 observations push
  // the evidence probability below 0.95^66666, far under the smallest double.
  std::uniform_real_distribution<double> u(0.05, 0.95);
  std::vector<std::array<double, 4>> move(static_cast<size_t>(n)), emit(static_cast<size_t>(n));
  std::vector<double> lik0(static_cast<size_t>(n), 1.0), lik1(static_cast<size_t>(n), 1.0);
  for (int i = 0; i < n; i++) {
    double a = u(rng), b = u(rng), c = u(rng), d = u(rng);
    move[static_cast<size_t>(i)] = {a, 1 - a, b, 1 - b};
    emit[static_cast<size_t>(i)] = {c, 1 - c, d, 1 - d};
    // Xi gets index 2i and Yi index 2i + 1, which the parent index here and the later loops rely
    // on. The root uses only the first two entries of its move row, as its prior.
    int x = i == 0 ? net.Add(2, {}, {a, 1 - a}) : net.Add(2, {2 * (i - 1)}, {a, 1 - a, b, 1 - b});
    int y = net.Add(2, {x}, {c, 1 - c, d, 1 - d});
    // Where Yi stays hidden both likelihoods remain 1, since its rows sum to one and it says
    // nothing about Xi.
    if (i % 3 != 0) {
      int e = static_cast<int>(rng() % 2);
      net.Node(y).evidence = e;
      lik0[static_cast<size_t>(i)] = e == 0 ? c : 1 - c;
      lik1[static_cast<size_t>(i)] = e == 0 ? d : 1 - d;
    }
  }
  VRK_jointree tree(&net);
  ASSERT_TRUE(tree.Compile(nullptr, 0));
  // Rebuilt cliques rescale their messages the same way: the same
  // posteriors to the last bit.
  std::vector<std::vector<double>> stored;
  for (int i = 0; i < net.Size(); i++) stored.push_back(net.Node(i).belief);
  VRK_jointree rebuilt(&net);
  rebuilt.SetRebuildFrom(0);
  ASSERT_TRUE(rebuilt.Compile(nullptr, 0));
  // Steps by two to compare the X nodes only.
  for (int i = 0; i < net.Size(); i += 2) ASSERT_EQ(net.Node(i).belief, stored[static_cast<size_t>(i)]) << i;
  // Forward and backward messages, each normalised.
  std::vector<std::array<double, 2>> alpha(static_cast<size_t>(n)), beta(static_cast<size_t>(n));
  for (size_t i = 0; i < static_cast<size_t>(n); i++) {
    double a0, a1;
    if (i == 0) {
      a0 = move[0][0];
      a1 = move[0][1];
    } else {
      // Entries 0 and 2 of a move row lead to outcome 0, from a previous outcome of 0 and 1;
      // entries 1 and 3 lead to outcome 1.
      a0 = alpha[i - 1][0] * move[i][0] + alpha[i - 1][1] * move[i][2];
      a1 = alpha[i - 1][0] * move[i][1] + alpha[i - 1][1] * move[i][3];
    }
    a0 *= lik0[i];
    a1 *= lik1[i];
    alpha[i] = {a0 / (a0 + a1), a1 / (a0 + a1)};
  }
  beta[static_cast<size_t>(n - 1)] = {1.0, 1.0};
  // The decrement sits in the test, so the body runs from n - 2 down to 0 without the unsigned
  // index wrapping.
  for (size_t i = static_cast<size_t>(n - 1); i-- > 0;) {
    // Beta takes in the evidence after i and alpha the evidence up to and including i, so their
    // product counts each observation once.
    double n0 = lik0[i + 1] * beta[i + 1][0], n1 = lik1[i + 1] * beta[i + 1][1];
    double b0 = move[i + 1][0] * n0 + move[i + 1][1] * n1;
    double b1 = move[i + 1][2] * n0 + move[i + 1][3] * n1;
    beta[i] = {b0 / (b0 + b1), b1 / (b0 + b1)};
  }
  for (size_t i = 0; i < static_cast<size_t>(n); i++) {
    const TableNode& x = net.Node(static_cast<int>(2 * i));
    ASSERT_TRUE(x.valid) << i;
    double m0 = alpha[i][0] * beta[i][0], m1 = alpha[i][1] * beta[i][1];
    ASSERT_NEAR(x.belief[0], m0 / (m0 + m1), 1e-9) << i;
  }
}

// Networks too large to enumerate: different triangulations give different
// trees, tables and walks, yet the same posteriors and evidence probability.
TEST(Jointree, TriangulationsAgreeOnLargerNetworks) {
  for (int seed : tarsk_test::Seeds(6)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    TableSubnet net;
    const int n = 160;
    std::uniform_real_distribution<double> u(0.02, 1.0);
    for (int i = 0; i < n; i++) {
      int outcomes = 2 + static_cast<int>(rng() % 3);
      std::vector<int> ps;
      // Capped at i because only i earlier nodes exist. Node 0 thus gets no parents and never
      // reaches the modulus below, which would be zero for it.
      int want = std::min(i, 1 + static_cast<int>(rng() % 3));
      while (static_cast<int>(ps.size()) < want) {
        // Picks from the seven nearest predecessors, or from all of them when there are fewer: for
        // i = 3 the offset is 0 to 2 and p is 2 to 0. Duplicates are drawn again, and the cap
        // above ensures enough distinct choices.
        int p = i - 1 - static_cast<int>(rng() % static_cast<unsigned>(std::min(i, 7)));
        if (std::find(ps.begin(), ps.end(), p) == ps.end()) ps.push_back(p);
      }
      int rows = 1;
      for (int p : ps) rows *= net.Node(p).outcomes;
      std::vector<double> items;
      for (int r = 0; r < rows; r++) {
        double total = 0;
        std::vector<double> row;
        for (int j = 0; j < outcomes; j++) {
          row.push_back(u(rng));
          total += row.back();
        }
        for (double v : row) items.push_back(v / total);
      }
      net.Add(outcomes, ps, items);
      if (rng() % 8 == 0) net.Node(i).evidence = static_cast<int>(rng() % static_cast<unsigned>(outcomes));
    }
    std::vector<std::vector<double>> first;
    double firstPe = 0;
    for (int heuristic : {1, 2, 3, -1}) {
      net.heuristic = heuristic;
      // Without this, beliefs left by the previous heuristic could pass for results of this one.
      net.ClearBeliefs();
      VRK_jointree tree(&net);
      ASSERT_TRUE(tree.Compile(nullptr, -1)) << seed << " " << heuristic;
      VRK_jointree again(&net);
      double pe = again.ProbabilityOfEvidence();
      // Every table entry is positive, so no evidence drawn above can be impossible, and the ratio
      // below is well defined.
      ASSERT_GT(pe, 0.0);
      std::vector<std::vector<double>> beliefs;
      for (int i = 0; i < n; i++) beliefs.push_back(net.Node(i).belief);
      if (first.empty()) {
        first = beliefs;
        firstPe = pe;
        continue;
      }
      // Compared as a ratio because about one node in eight is observed and the probability is
      // tiny; an absolute bound could hide a large relative error.
      EXPECT_NEAR(pe / firstPe, 1.0, 1e-10) << seed << " " << heuristic;
      for (int i = 0; i < n; i++) {
        ASSERT_EQ(beliefs[static_cast<size_t>(i)].size(), first[static_cast<size_t>(i)].size());
        for (size_t j = 0; j < first[static_cast<size_t>(i)].size(); j++)
          ASSERT_NEAR(beliefs[static_cast<size_t>(i)][j], first[static_cast<size_t>(i)][j], 1e-12)
              << seed << " " << heuristic << " node " << i;
      }
    }
  }
}

TEST(Jointree, JointPosteriorOfFamilies) {
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    TableSubnet net;
    RandomNetworkShape shape;
    shape.nodes = 9;
    shape.evidenceShare = 0.25;
    MakeRandomNetwork(net, rng, shape);
    VRK_jointree tree(&net);
    ASSERT_TRUE(tree.Triangulate(0));
    tree.BuildCliques();
    tree.InitCliques();
    tree.CollectEvidence();
    tree.DistributeEvidence();
    for (int i = 0; i < net.Size(); i++) {
      // Unobserved members of the family, with strides into a table over them
      // laid out last-fastest like a count table.
      std::vector<int> family = net.Node(i).parents;
      family.push_back(i);
      std::vector<int> nodes, strides;
      int size = 1;
      // Walks backwards so that the last member gets stride 1, while inserting at the front keeps
      // the family order. Unobserved outcomes {2, 3} give strides {3, 1} and size 6.
      for (size_t k = family.size(); k-- > 0;) {
        int v = family[k];
        if (net.Node(v).evidence >= 0) continue;
        nodes.insert(nodes.begin(), v);
        strides.insert(strides.begin(), size);
        size *= net.Node(v).outcomes;
      }
      std::vector<double> counts(static_cast<size_t>(size), 0.0);
      bool found = tree.AddPosterior(nodes.data(), strides.data(), static_cast<int>(nodes.size()), counts.data());
      // With the whole family observed there is no table to fill, and AddPosterior must answer
      // false.
      if (nodes.empty()) {
        EXPECT_FALSE(found);
        continue;
      }
      ASSERT_TRUE(found) << "seed " << seed << " node " << i;
      std::vector<double> joint = EnumerateJoint(net, nodes);  // first fastest
      for (size_t j = 0; j < joint.size(); j++) {
        // Splits the first-fastest index j into outcomes and recombines them with the strides. For
        // outcomes {2, 3}, j = 3 means outcomes 1 and 1, so index = 1 * 3 + 1 * 1 = 4.
        size_t rest = j, index = 0;
        for (size_t k = 0; k < nodes.size(); k++) {
          size_t o = static_cast<size_t>(net.Node(nodes[k]).outcomes);
          index += (rest % o) * static_cast<size_t>(strides[k]);
          rest /= o;
        }
        ASSERT_NEAR(counts[index], joint[j], kTolerance) << "seed " << seed << " node " << i;
      }
    }
    // Only after the last family, because AddPosterior reads the tables that the two passes left
    // behind.
    tree.FreeTables();
  }
}

}  // namespace

}  // namespace jointree_test
