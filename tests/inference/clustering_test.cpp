// The drivers around the junction tree: the clique-weight limit of code 0 and
// its fallback, the relevance decomposition's handling of targets, the
// probability of evidence and the evidence saver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/user_properties.h"
#include "inference/clustering.h"
#include "inference/evidence_saver.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_jointree_adapter.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/random_network.h"
#include "support/sanitizer.h"

namespace clustering_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::ValueOf;

// A(2) -> B(3) -> C(2). Its junction tree has the cliques {A, B} and {B, C},
// each of 6 entries: total weight 12.
struct Chain {
  Chain() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 3, {a}, {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
    c = AddCpt(net, "C", 2, {b}, {0.9, 0.1, 0.4, 0.6, 0.25, 0.75});
  }
  // P(B) = 0.3 (0.2 0.3 0.5) + 0.7 (0.6 0.3 0.1); P(C = 0) = sum_b P(b) P(C = 0 | b).
  double PB(int j) const {
    const double rows[2][3] = {{0.2, 0.3, 0.5}, {0.6, 0.3, 0.1}};
    return 0.3 * rows[0][j] + 0.7 * rows[1][j];
  }
  double PC0() const { return PB(0) * 0.9 + PB(1) * 0.4 + PB(2) * 0.25; }
  VRK_network net;
  int a, b, c;
};

struct LimitCase {
  const char* name;
  const char* limit;
  std::vector<const char*> targets;
  bool fallback;
  int status;
};

class ClusteringLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ClusteringLimit, StatusAndValues) {
  const LimitCase& lc = GetParam();
  Chain chain;
  VRK_network& net = chain.net;
  net.GetUserProperties().AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", lc.limit);
  if (!lc.fallback) net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
  for (const char* t : lc.targets) net.SetTarget(net.FindNode(t), true);
  net.InvalidateValues();
  EXPECT_EQ(net.UpdateBeliefs(), lc.status);
  bool written = lc.status == 0;
  int wanted = lc.targets.empty() ? chain.c : net.FindNode(lc.targets.back());
  EXPECT_EQ(net.GetNode(wanted)->GetValue()->IsValid(), written);
  if (written && wanted == chain.c) {
    EXPECT_NEAR(ValueOf(net, chain.c)[0], chain.PC0(), 1e-15);
  }
  if (written && wanted == chain.b) {
    EXPECT_NEAR(ValueOf(net, chain.b)[2], chain.PB(2), 1e-15);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClusteringLimit,
    ::testing::Values(LimitCase{"met_exactly", "12", {}, false, 0},
                      LimitCase{"missed_by_one", "11", {}, false, -42},
                      LimitCase{"missed_by_one_falls_back", "11", {}, true, 0},
                      LimitCase{"default_limit", "0", {}, false, 0},
                      LimitCase{"two_targets_keep_the_limit", "11", {"A", "C"}, false, -42},
                      LimitCase{"two_targets_fall_back", "11", {"A", "C"}, true, 0},
                      // With one target the tree {B, C} (weight 6) runs
                      // although the limit is 5.
                      LimitCase{"one_target_has_no_limit", "5", {"C"}, false, 0},
                      LimitCase{"one_middle_target_has_no_limit", "1", {"B"}, false, 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(Clustering, EmptyNetworkAnswersZero) {
  VRK_network net;
  EXPECT_EQ(net.UpdateBeliefsClustering(), 0);
  EXPECT_EQ(net.UpdateBeliefsRelevanceDecomposition(), 0);
  EXPECT_EQ(net.UpdateBeliefsRelevanceDecomposition2(), 0);
}

// A grid of side x side nodes of the given outcome count, each the child of
// its left and upper neighbours (uniform tables): its moral graph has no
// small triangulation.
void BuildGrid(VRK_network& net, int side, int outcomes) {
  std::vector<int> h(static_cast<size_t>(side * side));
  for (int r = 0; r < side; r++)
    for (int c = 0; c < side; c++) {
      std::string id = "g" + std::to_string(r) + "_" + std::to_string(c);
      int node = tarsk_test::AddCpt(net, id.c_str(), outcomes);
      h[static_cast<size_t>(r * side + c)] = node;
      if (c > 0) net.AddArc(h[static_cast<size_t>(r * side + c - 1)], node, 0);
      if (r > 0) net.AddArc(h[static_cast<size_t>((r - 1) * side + c)], node, 0);
    }
}

// What a refusal of a clique of too many nodes says to do.
const std::string kTooLargeAdvice =
    ". Another elimination criterion may make smaller cliques (the network property VRK_TRIANG_HEUR: 1 smallest "
    "clique table, 2 fewest fill-in edges, 3 smallest clique table and then fewest fill-in edges; the negative values "
    "break ties the other way); or update with a sampling algorithm (1 logic sampling, 3 and 5 likelihood weighting, "
    "4 self-importance, 6 backward sampling, 7 adaptive importance, 8 EPIS) or loopy propagation (9), which make no "
    "cliques";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A junction tree that cannot be built is refused with -42 and the reason,
// never as memory that ran out: also where the relevance decomposition
// behind the clustering fails for the same reason (tried where it fails
// fast; on the large grids it goes through group after group).
TEST(Clustering, ATreeThatCannotBeBuiltSaysWhy) {
  const std::string head = "The junction tree could not be built: ";
  struct Case {
    const char* name;
    std::function<void(VRK_network&)> build;
    const char* heuristic;  // VRK_TRIANG_HEUR, or null
    std::string start, end;
    bool alsoWithFallback;
  } cases[] = {
      // R0 -> R1 -> R2 -> R3 -> R4 <- R5 <- R0: once R4 is eliminated the
      // rest is a 5-cycle, and criterion 4 has to choose.
      {"criterion",
       [](VRK_network& net) {
         int r[6];
         for (int i = 0; i < 6; i++) r[i] = AddCpt(net, ("R" + std::to_string(i)).c_str(), 2);
         for (int i = 0; i < 4; i++) net.AddArc(r[i], r[i + 1], 0);
         net.AddArc(r[0], r[5], 0);
         net.AddArc(r[5], r[4], 0);
       },
       "4",
       head + "the network property VRK_TRIANG_HEUR is 4, which names no elimination criterion (1 smallest clique "
              "table, 2 fewest fill-in edges, 3 smallest clique table and then fewest fill-in edges; the negative "
              "values break ties the other way)",
       "", true},
      // A 32 x 32 grid of binary nodes needs cliques of more than 30 nodes.
      {"members", [](VRK_network& net) { BuildGrid(net, 32, 2); }, nullptr, head + "eliminating node 'g",
       "' would make a clique of more than 30 nodes, the most a clique holds, under elimination criteria 1 and 2, "
       "both tried" + kTooLargeAdvice,
       false},
      // A 16 x 16 grid of 16 outcomes needs cliques of about 16^17 entries.
      {"entries", [](VRK_network& net) { BuildGrid(net, 16, 16); }, nullptr,
       head + "its cliques would need more than 1152921504606846975 table entries in all, more than can be counted",
       "", false},
  };
  for (const Case& c : cases) {
    for (bool fallback : {false, true}) {
      if (fallback && !c.alsoWithFallback) continue;
      SCOPED_TRACE(std::string(c.name) + (fallback ? " with the fallback" : ""));
      VRK_network net;
      c.build(net);
      if (c.heuristic != nullptr) net.GetUserProperties().AddProperty("VRK_TRIANG_HEUR", c.heuristic);
      if (!fallback) net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
      EXPECT_EQ(net.UpdateBeliefs(), -42);
      std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(message.rfind(c.start, 0), 0u) << message;
      EXPECT_TRUE(EndsWith(message, c.end)) << message;
    }
  }
}

// A 24 x 24 grid, each node a child of its upper and left neighbours, with
// six findings, needs a clique of more than 30 nodes under every criterion,
// with one target or none, by the clustering and the relevance
// decomposition alike: the refusal names the criterion it used and what to
// do, and the sampling algorithm it suggests answers the network.
TEST(Clustering, ACliqueOfTooManyNodesSaysWhatToDo) {
  const std::string head = "The junction tree could not be built: eliminating node 'g";
  struct Case {
    const char* heuristic;  // VRK_TRIANG_HEUR, or null
    bool oneTarget;
    unsigned code;
    std::string criterion;
  } cases[] = {
      {nullptr, false, 0, "elimination criteria 1 and 2, both tried"},
      {nullptr, true, 0, "elimination criteria 1 and 2, both tried"},
      {"1", false, 0, "elimination criterion 1"},
      {"2", false, 0, "elimination criterion 2"},
      {"3", true, 0, "elimination criterion 3"},
      {"-2", false, 0, "elimination criterion -2"},
      {"2", true, 12, "elimination criterion 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.heuristic != nullptr ? c.heuristic : "default") + (c.oneTarget ? " one target" : "") +
                 " code " + std::to_string(c.code));
    VRK_network net;
    BuildGrid(net, 24, 2);
    net.SetDefaultBNAlgorithm(c.code);
    for (int k = 0; k < 6; k++) {
      std::string id = "g" + std::to_string(4 * k) + "_" + std::to_string(23 - 3 * k);
      ASSERT_EQ(net.GetNode(net.FindNode(id.c_str()))->GetValue()->SetEvidence(k % 2), 0) << id;
    }
    if (c.heuristic != nullptr) net.GetUserProperties().AddProperty("VRK_TRIANG_HEUR", c.heuristic);
    net.GetUserProperties().AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
    if (c.oneTarget) net.SetTarget(net.FindNode("g23_23"), true);
    EXPECT_EQ(net.UpdateBeliefs(), -42);
    std::string message = net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(message.rfind(head, 0), 0u) << message;
    EXPECT_TRUE(EndsWith(message, "' would make a clique of more than 30 nodes, the most a clique holds, under " +
                                      c.criterion + kTooLargeAdvice))
        << message;
  }
  VRK_network net;
  BuildGrid(net, 24, 2);
  net.SetDefaultBNAlgorithm(3);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
}

// The decomposition algorithms set groups of wanted nodes as targets while
// they run and put the network's own targets back.
TEST(Clustering, DecompositionRestoresTheTargets) {
  for (int code : {11, 12}) {
    Chain chain;
    VRK_network& net = chain.net;
    net.GetUserProperties().AddProperty("VRK_REL_DECOMP_THRESHOLD", "1");
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    ASSERT_EQ(net.UpdateBeliefs(), 0) << code;
    EXPECT_EQ(net.GetNumberOfTargets(), 0) << code;
    EXPECT_NEAR(ValueOf(net, chain.c)[0], chain.PC0(), 1e-15);
    EXPECT_NEAR(ValueOf(net, chain.a)[1], 0.7, 1e-15);
    net.SetTarget(chain.a, true);
    net.SetTarget(chain.b, true);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << code;
    EXPECT_EQ(net.GetNumberOfTargets(), 2) << code;
    EXPECT_EQ(net.IsTarget(chain.a) + net.IsTarget(chain.b), 2) << code;
    EXPECT_FALSE(net.GetNode(chain.c)->GetValue()->IsValid()) << code;
    EXPECT_NEAR(ValueOf(net, chain.b)[1], chain.PB(1), 1e-15);
  }
}

// Impossible evidence: every algorithm answers -43 and leaves the values of
// the nodes it concerns unwritten.
TEST(Clustering, ImpossibleEvidenceIsReportedByEveryCode) {
  for (unsigned code : {0u, 11u, 12u}) {
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "B", 3, {a}, {0.5, 0.5, 0, 0.1, 0.9, 0});
    net.SetRelevanceOn(false);
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(2), 0);
    net.SetRelevanceOn(true);
    net.InvalidateValues();
    net.SetDefaultBNAlgorithm(code);
    EXPECT_EQ(net.UpdateBeliefs(), -43) << code;
    EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "All potential entries are zeros for node A");
    EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid()) << code;
  }
}

// An observation that its observed parents make impossible is cut off from
// every junction tree; it is reported all the same.
TEST(Clustering, ImpossibleObservationOfObservedParents) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 3, {a}, {0.5, 0.5, 0, 0.1, 0.9, 0});
  int c = AddCpt(net, "C", 2, {a}, {0.5, 0.5, 0.2, 0.8});
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  net.SetRelevanceOn(false);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(2), 0);
  net.SetRelevanceOn(true);
  net.InvalidateValues();
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "All potential entries are zeros for node B");
  // The rest of the network is still answered.
  EXPECT_NEAR(ValueOf(net, c)[0], 0.2, 1e-15);
  double p = -2;
  EXPECT_TRUE(net.CalcProbEvidence(p));
  EXPECT_EQ(p, 0.0);
}

// A controlled node is set from outside: it informs its children but not its
// causes, which keep their priors; a CAST node so set is cut off the same way.
TEST(Clustering, ControlledNodesDoNotInformTheirCauses) {
  Chain chain;
  VRK_network& net = chain.net;
  ASSERT_EQ(net.GetNode(chain.b)->GetValue()->ControlValue(2), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(net, chain.a)[0], 0.3, 1e-15);
  EXPECT_NEAR(ValueOf(net, chain.c)[0], 0.25, 1e-15);
  EXPECT_EQ(ValueOf(net, chain.b), (std::vector<double>{0, 0, 1}));
  // Observed instead, it does inform A: P(A = 0 | B = 2) = 0.3 0.5 / P(B = 2).
  ASSERT_EQ(net.GetNode(chain.b)->GetValue()->ClearControlledValue(), 0);
  ASSERT_EQ(net.GetNode(chain.b)->GetValue()->SetEvidence(2), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(net, chain.a)[0], 0.15 / chain.PB(2), 1e-15);

  // CAST nodes: A (baseline 0.3) causes X (baseline 0.5, weights 0.6 and
  // -0.4: P(X = True | A) = 0.8 or 0.3). Set to False, X leaves A at its
  // prior; observed False, it gives P(A = True | X = False) = 0.3 0.2 / 0.55.
  VRK_network cast;
  int a = cast.AddNode(VRK_nodeDef::kCast, "A");
  int x = cast.AddNode(VRK_nodeDef::kCast, "X");
  ASSERT_EQ(cast.AddArc(a, x), 0);
  VRK_cast* ca = static_cast<VRK_cast*>(cast.GetNode(a)->GetDefinition());
  VRK_cast* cx = static_cast<VRK_cast*>(cast.GetNode(x)->GetDefinition());
  ASSERT_EQ(ca->SetBaseline(0.3), 0);
  ASSERT_EQ(cx->SetWeight(0, true, 0.6), 0);
  ASSERT_EQ(cx->SetWeight(0, false, -0.4), 0);
  ASSERT_EQ(cast.GetNode(x)->GetValue()->ControlValue(1), 0);
  ASSERT_EQ(cast.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(cast, a)[0], 0.3, 1e-15);
  ASSERT_EQ(cast.GetNode(x)->GetValue()->ClearControlledValue(), 0);
  ASSERT_EQ(cast.GetNode(x)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(cast.UpdateBeliefs(), 0);
  EXPECT_NEAR(ValueOf(cast, a)[0], 0.06 / 0.55, 1e-15);
}

// ---- Relevance decomposition across the clique-weight limit ---------------------

// Generated networks of the kinds that exceed the limit, small enough for
// enumeration: a grid of binary variables whose unary and pairwise factors
// are observed children, a chain with some nodes observed, and the two side
// by side (one part fits, the other does not).
std::vector<double> FactorTable(int rows, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.05, 0.95);
  std::vector<double> table;
  for (int r = 0; r < rows; r++) {
    double f = u(rng);
    table.insert(table.end(), {f, 1 - f});
  }
  return table;
}

void AddFactorGrid(VRK_network& net, int width, int height, std::mt19937& rng) {
  std::vector<int> vars, factors;
  for (int i = 0; i < width * height; i++)
    vars.push_back(AddCpt(net, ("v" + std::to_string(i)).c_str(), 2, {}, FactorTable(1, rng)));
  for (int i = 0; i < width * height; i++) {
    int v = vars[static_cast<size_t>(i)];
    factors.push_back(AddCpt(net, ("u" + std::to_string(i)).c_str(), 2, {v}, FactorTable(2, rng)));
    if (i % width + 1 < width)
      factors.push_back(AddCpt(net, ("r" + std::to_string(i)).c_str(), 2, {v, vars[static_cast<size_t>(i + 1)]},
                               FactorTable(4, rng)));
    if (i + width < width * height)
      factors.push_back(AddCpt(net, ("d" + std::to_string(i)).c_str(), 2, {v, vars[static_cast<size_t>(i + width)]},
                               FactorTable(4, rng)));
  }
  for (int f : factors) ASSERT_EQ(net.GetNode(f)->GetValue()->SetEvidence(0), 0);
}

void AddChain(VRK_network& net, int n, int observeEvery, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.05, 0.95);
  int last = -1;
  for (int i = 0; i < n; i++) {
    double p = u(rng), q = u(rng);
    std::string id = "c" + std::to_string(i);
    last = last < 0 ? AddCpt(net, id.c_str(), 2, {}, {p, 1 - p}) : AddCpt(net, id.c_str(), 2, {last}, {p, 1 - p, q, 1 - q});
    if (observeEvery > 0 && i % observeEvery == observeEvery - 1) {
      ASSERT_EQ(net.GetNode(last)->GetValue()->SetEvidence(i % 2), 0);
    }
  }
}

// Posteriors by brute force over the unobserved nodes only (the observed
// ones stay at their evidence), indexed by handle: the factor networks have
// too many nodes to enumerate whole. Empty when the evidence is impossible.
std::vector<std::vector<double>> EnumerateUnobserved(VRK_network& net) {
  struct Var {
    int handle, outcomes, evidence;
    const VRK_matrix* table;
    std::vector<int> parents;
  };
  std::vector<Var> vars;
  std::vector<int> of(static_cast<size_t>(net.GetSlotCount()), -1);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    of[static_cast<size_t>(h)] = static_cast<int>(vars.size());
    vars.push_back(Var{h, node->GetDefinition()->GetNumberOfOutcomes(),
                       node->GetValue()->HasEvidence() ? node->GetValue()->GetEvidence() : -1,
                       node->GetDefinition()->GetExpandedDefinition(), {}});
  }
  std::vector<size_t> free;
  for (Var& v : vars) {
    const VRK_intArray& parents = net.GetNode(v.handle)->Parents();
    for (int k = 0; k < parents.GetSize(); k++) v.parents.push_back(of[static_cast<size_t>(parents[k])]);
    if (v.evidence < 0) free.push_back(static_cast<size_t>(&v - vars.data()));
  }
  std::vector<int> x(vars.size());
  for (size_t i = 0; i < vars.size(); i++) x[i] = std::max(vars[i].evidence, 0);
  std::vector<std::vector<double>> sums(vars.size());
  for (size_t i = 0; i < vars.size(); i++) sums[i].assign(static_cast<size_t>(vars[i].outcomes), 0.0);
  double total = 0;
  for (;;) {
    double p = 1;
    for (size_t i = 0; i < vars.size(); i++) {
      int index = x[i];
      for (size_t k = 0; k < vars[i].parents.size(); k++)
        index += x[static_cast<size_t>(vars[i].parents[k])] * vars[i].table->GetStrides()[static_cast<int>(k)];
      p *= vars[i].table->GetItem(index);
    }
    total += p;
    for (size_t i : free) sums[i][static_cast<size_t>(x[i])] += p;
    size_t k = 0;
    for (; k < free.size(); k++) {
      if (++x[free[k]] < vars[free[k]].outcomes) break;
      x[free[k]] = 0;
    }
    if (k == free.size()) break;
  }
  std::vector<std::vector<double>> posteriors(static_cast<size_t>(net.GetSlotCount()));
  if (!(total > 0)) return {};
  for (size_t i : free) {
    for (double& v : sums[i]) v /= total;
    posteriors[static_cast<size_t>(vars[i].handle)] = sums[i];
  }
  return posteriors;
}

// Entries of the clique tables of the trees code 0 would build.
int64_t TreeWeight(VRK_network& net) {
  VRK_subnetList* list = nullptr;
  EXPECT_TRUE(TryBuildRelevantSubnets(&list, &net, 7));
  int64_t weight = 0;
  for (int i = 0; list != nullptr && i < list->GetSize(); i++) {
    if ((*list)[i]->GetSize() < 2) continue;
    VRK_subnetJointreeAdapter adapter((*list)[i], nullptr);
    std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
    if (tree) weight = std::max(weight, tree->GetTotalWeight());
  }
  DeleteSubnetList(&list);
  return weight;
}

struct AcrossCase {
  const char* name;
  int grid;            // side of the factor grid, 0 for none
  int chain;           // chain length, 0 for none
  bool targets;        // half the variables as targets
  bool impossible;     // an observation of probability 0 on the grid
};

class DecompositionAcrossTheLimit : public ::testing::TestWithParam<AcrossCase> {};

// Below, at and above the largest tree's weight, and far above it: code 0
// (falling back), 11 and 12 give the enumerated posteriors of every wanted
// node and nothing else, and put the targets back.
TEST_P(DecompositionAcrossTheLimit, PosteriorsMatchEnumeration) {
  const AcrossCase& c = GetParam();
  std::mt19937 rng(2027);
  VRK_network net;
  if (c.grid > 0) {
    ASSERT_NO_FATAL_FAILURE(AddFactorGrid(net, c.grid, c.grid, rng));
  }
  if (c.chain > 0) {
    ASSERT_NO_FATAL_FAILURE(AddChain(net, c.chain, 5, rng));
  }
  if (c.impossible) {
    ASSERT_GE(tarsk_test::AddImpossibleObservation(net, net.FindNode("v0")), 0);
  }
  std::vector<int> targets;
  if (c.targets)
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      if (h % 2 == 0 && !net.GetNode(h)->GetValue()->HasEvidence()) {
        net.SetTarget(h, true);
        targets.push_back(h);
      }
  std::vector<std::vector<double>> truth = EnumerateUnobserved(net);
  ASSERT_EQ(truth.empty(), c.impossible);
  int64_t weight = TreeWeight(net);
  ASSERT_GT(weight, 4);
  // 4: a single clique of two binary nodes.
  for (int64_t limit : {weight + 1, weight, weight - 1, int64_t{4}}) {
    for (unsigned code : {0u, 11u, 12u}) {
      std::string where = std::string(c.name) + " limit " + std::to_string(limit) + " code " + std::to_string(code);
      VRK_userProperties& properties = net.GetUserProperties();
      for (const char* id : {"VRK_CLUSTERING_INITIAL_THRESHOLD", "VRK_REL_DECOMP_THRESHOLD2", "VRK_REL_DECOMP_THRESHOLD3"}) {
        int at = properties.FindProperty(id);
        if (at >= 0) properties.DeleteProperty(at);
        properties.AddProperty(id, std::to_string(limit).c_str());
      }
      int status = tarsk_test::UpdateWithAlgorithm(net, code);
      ASSERT_EQ(net.GetNumberOfTargets(), static_cast<int>(targets.size())) << where;
      if (c.impossible) {
        tarsk_test::ExpectImpossibleEvidenceFailure(net, status, where);
        continue;
      }
      ASSERT_EQ(status, 0) << where;
      for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
        const VRK_nodeVal* value = net.GetNode(h)->GetValue();
        bool wanted = targets.empty() || std::find(targets.begin(), targets.end(), h) != targets.end();
        if (value->HasEvidence()) continue;
        ASSERT_EQ(value->IsValid(), wanted) << where << " node " << h;
        if (wanted) {
          ASSERT_NO_FATAL_FAILURE(
              tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], 1e-12, where));
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Generated, DecompositionAcrossTheLimit,
    ::testing::Values(AcrossCase{"grid", 4, 0, false, false}, AcrossCase{"grid_targets", 4, 0, true, false},
                      AcrossCase{"chain", 0, 20, false, false}, AcrossCase{"grid_and_chain", 3, 12, false, false},
                      AcrossCase{"grid_and_chain_targets", 3, 12, true, false},
                      AcrossCase{"impossible", 3, 10, false, true}),
    [](const ::testing::TestParamInfo<AcrossCase>& info) { return std::string(info.param.name); });

// One target runs without weight limit: each variable of a grid whose trees
// are all far above the limit, as the only target with the fallback closed,
// is answered by code 0 as enumeration answers it, and so is every node by
// the fallback's one-node groups.
TEST(DecompositionAcrossTheLimit, OneTargetRunsWithoutLimit) {
  std::mt19937 rng(4104);
  VRK_network net;
  ASSERT_NO_FATAL_FAILURE(AddFactorGrid(net, 4, 4, rng));
  std::vector<std::vector<double>> truth = EnumerateUnobserved(net);
  ASSERT_FALSE(truth.empty());
  ASSERT_GT(TreeWeight(net), 64);
  VRK_userProperties& properties = net.GetUserProperties();
  properties.AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "4");
  properties.AddProperty("VRK_REL_DECOMP_DISABLE_FALLBACK", "");
  std::vector<int> variables;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (!net.GetNode(h)->GetValue()->HasEvidence()) variables.push_back(h);
  for (int h : variables) {
    std::string where = "target " + std::string(net.GetNode(h)->GetId());
    net.SetTarget(h, true);
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
    ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], 1e-12, where));
    net.SetTarget(h, false);
  }
  // Without targets the limit holds: closed fallback refuses, open answers.
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), -42);
  properties.DeleteProperty(properties.FindProperty("VRK_REL_DECOMP_DISABLE_FALLBACK"));
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
  for (int h : variables)
    ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, h, truth[static_cast<size_t>(h)], 1e-12, "fallback"));
}

// Networks too large to enumerate: the decomposition above the limit against
// one junction tree without limit.
TEST(Clustering, DecompositionMatchesOneTreeOnLargerNetworks) {
  for (int kind = 0; kind < 2; kind++) {
    std::mt19937 rng(77 + kind);
    VRK_network net;
    if (kind == 0) {
      ASSERT_NO_FATAL_FAILURE(AddFactorGrid(net, 7, 7, rng));
    } else {
      ASSERT_NO_FATAL_FAILURE(AddChain(net, 600, 5, rng));
    }
    VRK_userProperties& properties = net.GetUserProperties();
    properties.AddProperty("VRK_CLUSTERING_INITIAL_THRESHOLD", "-1");
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), 0);
    std::vector<std::vector<double>> tree(static_cast<size_t>(net.GetSlotCount()));
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) tree[static_cast<size_t>(h)] = ValueOf(net, h);
    int64_t weight = TreeWeight(net);
    for (int64_t limit : {weight - 1, int64_t{64}}) {
      for (const char* id : {"VRK_CLUSTERING_INITIAL_THRESHOLD", "VRK_REL_DECOMP_THRESHOLD2", "VRK_REL_DECOMP_THRESHOLD3"}) {
        int at = properties.FindProperty(id);
        if (at >= 0) properties.DeleteProperty(at);
        properties.AddProperty(id, std::to_string(limit).c_str());
      }
      for (unsigned code : {0u, 11u, 12u}) {
        std::string where = "kind " + std::to_string(kind) + " limit " + std::to_string(limit) + " code " +
                            std::to_string(code);
        ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, code), 0) << where;
        for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
          ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << where << " node " << h;
          ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, h, tree[static_cast<size_t>(h)], 1e-12, where));
        }
      }
    }
  }
}

// At the default limit: a 20 x 20 grid whose one tree needs some 8.6 x 10^8
// entries, far above the default limit of 2^28, and whose one-node pieces
// need more than that too. Code 0 falls back to the decomposition, whose
// one-node groups run without limit; the halving decomposition (code 12)
// reaches the same nodes by another road. Skipped under the address
// sanitizer, where the large cliques take minutes.
TEST(DecompositionAcrossTheLimit, GridAboveTheDefaultLimitIsAnswered) {
  if (TARSK_TEST_ASAN) GTEST_SKIP() << "large cliques under the address sanitizer";
  std::mt19937 rng(20);
  VRK_network net;
  ASSERT_NO_FATAL_FAILURE(AddFactorGrid(net, 20, 20, rng));
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), 0) << net.GetLogger()->GetLastErrorMessage();
  std::vector<std::vector<double>> first(static_cast<size_t>(net.GetSlotCount()));
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (net.GetNode(h)->GetValue()->HasEvidence()) continue;
    ASSERT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << h;
    first[static_cast<size_t>(h)] = ValueOf(net, h);
  }
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 12), 0) << net.GetLogger()->GetLastErrorMessage();
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (!net.GetNode(h)->GetValue()->HasEvidence()) {
      ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, h, first[static_cast<size_t>(h)], 1e-9, "code 12"));
    }
  }
}

// ---- Probability of evidence ---------------------------------------------------

TEST(EvidenceProbability, ObservedChildSumsOverItsParent) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  (void)a;
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  double p = -2;
  ASSERT_TRUE(net.CalcProbEvidence(p));
  EXPECT_NEAR(p, 0.3 * 0.1 + 0.7 * 0.8, 1e-15);
}

// Every node observed: no sub-network is left and the answer is the chain
// rule over the tables.
TEST(EvidenceProbability, FullyObservedChain) {
  Chain chain;
  VRK_network& net = chain.net;
  net.SetPropagationOn(false);
  ASSERT_EQ(net.GetNode(chain.a)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(chain.b)->GetValue()->SetEvidence(2), 0);
  ASSERT_EQ(net.GetNode(chain.c)->GetValue()->SetEvidence(0), 0);
  double p = -2;
  ASSERT_EQ(net.ProbabilityOfEvidenceJointree(p), 0);
  EXPECT_NEAR(p, 0.7 * 0.1 * 0.25, 1e-15);
}

TEST(EvidenceProbability, NothingObservedIsCertain) {
  Chain chain;
  double p = -2;
  ASSERT_TRUE(chain.net.CalcProbEvidence(p));
  EXPECT_NEAR(p, 1.0, 1e-15);
  VRK_network empty;
  ASSERT_EQ(empty.ProbabilityOfEvidenceJointree(p), 0);
  EXPECT_EQ(p, 1.0);
}

// Eight nodes of four outcomes, each a child of all before it, and an
// observed child of all eight: a clique of 4^8 entries, large enough that the
// smallest-weight criterion is weighed against fewest fill-in edges. The
// probability comes from the tree the comparison kept and must match
// enumeration.
TEST(EvidenceProbability, LargeTreeMatchesEnumeration) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> entry(0.05, 1.0);
  VRK_network net;
  std::vector<int> nodes;
  size_t rows = 1;
  for (int i = 0; i <= 8; i++, rows *= 4) {
    std::string id = "N" + std::to_string(i);
    int h = tarsk_test::AddWithOutcomes(net, 18, id.c_str(), {"a", "b", "c", "d"}, nodes);
    std::vector<double> table(rows * 4);
    for (size_t r = 0; r < rows; r++) {
      double total = 0;
      for (size_t k = 0; k < 4; k++) total += table[r * 4 + k] = entry(rng);
      for (size_t k = 0; k < 4; k++) table[r * 4 + k] /= total;
    }
    ASSERT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
    nodes.push_back(h);
  }
  ASSERT_EQ(net.GetNode(nodes.back())->GetValue()->SetEvidence(2), 0);
  std::vector<std::vector<double>> posteriors;
  double expected = -1;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, posteriors, &expected), 0);
  double p = -2;
  ASSERT_TRUE(net.CalcProbEvidence(p));
  EXPECT_NEAR(p, expected, 1e-12 * expected);
}

// ---- Evidence saver ---------------------------------------------------------------

TEST(EvidenceSaver, TargetsOnlyLeavesTheEvidence) {
  Chain chain;
  VRK_network& net = chain.net;
  net.SetTarget(chain.b, true);
  ASSERT_EQ(net.GetNode(chain.a)->GetValue()->SetEvidence(1), 0);
  {
    VRK_evidenceSaver saver(&net, true);
    net.ClearAllTargets();
    net.SetTarget(chain.c, true);
    ASSERT_EQ(net.GetNode(chain.c)->GetValue()->SetEvidence(0), 0);
    net.SetRelevanceOn(false);
  }
  EXPECT_EQ(net.IsTarget(chain.b), 1);
  EXPECT_EQ(net.IsTarget(chain.c), 0);
  EXPECT_EQ(net.GetNode(chain.c)->GetValue()->GetEvidence(), 0);
  EXPECT_EQ(net.GetNode(chain.a)->GetValue()->GetEvidence(), 1);
  EXPECT_TRUE(net.IsRelevanceOn());
}

// Propagated evidence comes back as ordinary evidence on the same outcome;
// continuous evidence comes back as the same number.
TEST(EvidenceSaver, PropagatedEvidenceComesBackAsEvidence) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {1, 0, 0, 1});
  int x = AddCpt(net, "X", 3);
  static_cast<VRK_discDef*>(net.GetNode(x)->GetDefinition())
      ->SetIntervals(std::vector<double>{0, 1, 2, 3}, false);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(b)->GetValue()->GetFlags() & VRK_nodeVal::kPropagated, VRK_nodeVal::kPropagated);
  ASSERT_EQ(net.GetNode(x)->GetValue()->SetEvidence(2.5), 0);
  {
    VRK_evidenceSaver saver(&net, false);
    net.ClearAllEvidence();
    net.SetRelevanceOn(false);
  }
  EXPECT_TRUE(net.IsRelevanceOn());
  EXPECT_EQ(net.GetNode(b)->GetValue()->GetFlags() & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated),
            VRK_nodeVal::kEvidence);
  EXPECT_EQ(net.GetNode(b)->GetValue()->GetEvidence(), 1);
  EXPECT_EQ(net.GetNode(a)->GetValue()->GetEvidence(), 1);
  double value = 0;
  ASSERT_EQ(net.GetNode(x)->GetValue()->GetContEvidence(value), 0);
  EXPECT_EQ(value, 2.5);
}

}  // namespace

}  // namespace clustering_test
