// The most probable explanation (AnnealedMPE) and annealed MAP (AnnealedMAP)
// answer given all the network's evidence, by small cases worked by hand:
// likelihoods count, evidence of probability 0 is refused, an outcome other
// evidence implies is a MAP node's answer, an intervention says nothing of
// its causes. Random networks against enumeration are in
// annealed_differential_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace annealed_explanations_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;

VRK_intArray List(std::initializer_list<int> handles) {
  VRK_intArray out;
  for (int h : handles) out.Add(h);
  return out;
}

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

std::string LastMessage(VRK_network& net) {
  const char* m = net.GetLogger()->GetLastErrorMessage();
  return m != nullptr ? m : "";
}

struct Answer {
  int status = 0;
  std::vector<int> states;
  double score = -5, pe = -5;
};

Answer Map(VRK_network& net, const VRK_intArray& nodes, int seed = 3) {
  Answer a;
  VRK_intArray states;
  a.status = net.AnnealedMAP({}, nodes, states, &a.score, &a.pe, seed, nullptr);
  for (int i = 0; i < states.GetSize(); i++) a.states.push_back(states[i]);
  return a;
}

// The MPE's outcomes of the listed nodes, in list order (-1 when absent).
Answer Mpe(VRK_network& net, const std::vector<int>& nodes, int seed = 3) {
  Answer a;
  std::vector<std::pair<int, int>> result;
  a.status = net.AnnealedMPE(result, &a.score, &a.pe, seed, nullptr);
  for (int h : nodes) {
    int outcome = -1;
    for (const auto& r : result)
      if (r.first == h) outcome = r.second;
    a.states.push_back(outcome);
  }
  return a;
}

// A (0.5, 0.5) -> B (0.9, 0.1 | 0.2, 0.8); A's likelihoods (0.1, 0.9).
// P(e) = 0.5 x 0.1 + 0.5 x 0.9 = 0.5; the joint given e is 0.09, 0.01,
// 0.18, 0.72 at (a0 b0), (a0 b1), (a1 b0), (a1 b1): (1, 1) with 0.72.
TEST(AnnealedExplanations, LikelihoodsAreEvidence) {
  for (bool relevance : {true, false}) {
    SCOPED_TRACE(relevance ? "relevance on" : "relevance off");
    VRK_network net;
    net.SetRelevanceOn(relevance);
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    ASSERT_EQ(Val(net, a)->SetVirtualEvidence(std::vector<double>{0.1, 0.9}), 0);
    for (const Answer& got : {Map(net, List({a, b})), Mpe(net, {a, b})}) {
      ASSERT_EQ(got.status, 0) << LastMessage(net);
      EXPECT_EQ(got.states, (std::vector<int>{1, 1}));
      EXPECT_NEAR(got.score, 0.72, 1e-12);
      EXPECT_NEAR(got.pe, 0.5, 1e-12);
    }
    // B alone: P(b1 | e) = 0.01 + 0.72 = 0.73.
    Answer alone = Map(net, List({b}));
    ASSERT_EQ(alone.status, 0);
    EXPECT_EQ(alone.states, (std::vector<int>{1}));
    EXPECT_NEAR(alone.score, 0.73, 1e-12);
    // The network keeps its likelihoods.
    std::vector<double> kept;
    ASSERT_EQ(Val(net, a)->GetVirtualEvidence(kept), 0);
    EXPECT_EQ(kept, (std::vector<double>{0.1, 0.9}));
  }
}

// Likelihoods on a node that is not searched and beside a finding: B's
// likelihoods (0.9, 0.1) and C = c1 below A (C | a0 = (0.5, 0.5), C | a1 =
// (0.2, 0.8)). Unnormalised joint over A: a0 0.5 x (0.9 x 0.9 + 0.1 x 0.1)
// x 0.5 = 0.205, a1 0.5 x (0.2 x 0.9 + 0.8 x 0.1) x 0.8 = 0.104; P(e) =
// 0.309, and a0 wins with 0.205 / 0.309.
TEST(AnnealedExplanations, LikelihoodsBesideFindingsOnOtherNodes) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "C", 2, {a}, {0.5, 0.5, 0.2, 0.8});
  ASSERT_EQ(Val(net, b)->SetVirtualEvidence(std::vector<double>{0.9, 0.1}), 0);
  ASSERT_EQ(Val(net, c)->SetEvidence(1), 0);
  Answer got = Map(net, List({a}));
  ASSERT_EQ(got.status, 0) << LastMessage(net);
  EXPECT_EQ(got.states, (std::vector<int>{0}));
  EXPECT_NEAR(got.score, 0.205 / 0.309, 1e-12);
  EXPECT_NEAR(got.pe, 0.309, 1e-12);
}

// Evidence of probability 0 is refused (-43, saying so), with relevance
// reasoning on and off, for a finding and for a likelihood; the network
// keeps its evidence. A (1, 0) -> B as above.
TEST(AnnealedExplanations, ImpossibleEvidenceIsRefused) {
  struct Case {
    const char* name;
    bool relevance;
    bool finding;  // else the likelihoods (0, 1)
  };
  for (const Case& k : {Case{"finding, relevance off", false, true}, Case{"likelihood, relevance on", true, false},
                        Case{"likelihood, relevance off", false, false}}) {
    SCOPED_TRACE(k.name);
    VRK_network net;
    net.SetRelevanceOn(k.relevance);
    int a = AddCpt(net, "A", 2, {}, {1.0, 0.0});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    if (k.finding)
      ASSERT_EQ(Val(net, a)->SetEvidence(1), 0);
    else
      ASSERT_EQ(Val(net, a)->SetVirtualEvidence(std::vector<double>{0.0, 1.0}), 0);
    const VRK_intArray map = k.finding ? List({b}) : List({a, b});
    for (const Answer& got : {Map(net, map), Mpe(net, {b})}) {
      EXPECT_EQ(got.status, -43);
      EXPECT_NE(LastMessage(net).find("The evidence is impossible"), std::string::npos) << LastMessage(net);
      EXPECT_EQ(got.score, -5);
      EXPECT_EQ(got.pe, -5);
      EXPECT_TRUE(got.states.empty() || got.states == std::vector<int>{-1});
    }
    EXPECT_EQ(k.finding ? Val(net, a)->GetEvidence() : static_cast<int>(Val(net, a)->HasVirtualEvidence()), 1);
  }
}

// On asia, where "either" is lung or tub: lung = yes with either = no
// (relevance off, which lets the pair stand), or with either's likelihoods
// (0, 1) (relevance on): impossible, and refused.
TEST(AnnealedExplanations, ImpossibleEvidenceOnAsiaIsRefused) {
  for (bool relevance : {false, true}) {
    SCOPED_TRACE(relevance ? "likelihoods, relevance on" : "findings, relevance off");
    VRK_network net;
    ASSERT_EQ(net.ReadFile((std::string(TARSK_TEST_DATA) + "/asia.xvrk").c_str()), 0);
    net.SetRelevanceOn(relevance);
    int lung = net.FindNode("lung"), either = net.FindNode("either"), xray = net.FindNode("xray");
    ASSERT_EQ(Val(net, lung)->SetEvidence(0), 0);
    if (relevance)
      ASSERT_EQ(Val(net, either)->SetVirtualEvidence(std::vector<double>{0.0, 1.0}), 0);
    else
      ASSERT_EQ(Val(net, either)->SetEvidence(1), 0);
    double pe = -1;
    ASSERT_EQ(net.ProbEvidence(&pe, false), 0);
    EXPECT_EQ(pe, 0.0);
    EXPECT_EQ(Mpe(net, {xray}).status, -43);
    EXPECT_EQ(Map(net, List({xray})).status, -43);
    EXPECT_NE(LastMessage(net).find("The evidence is impossible"), std::string::npos) << LastMessage(net);
  }
}

// A (0.5, 0.5) -> B (a copy of A, a truth table), A -> C (0.9, 0.1 | 0.2,
// 0.8), A = a0 set: B is implied b0 (relevance on) or follows from A's
// finding through its table (off). As a MAP node, B takes that outcome:
// (b0, c0) with 0.9. A node with a finding of its own is still refused.
TEST(AnnealedExplanations, AnImpliedOutcomeIsTheMapNodesAnswer) {
  for (bool relevance : {true, false}) {
    SCOPED_TRACE(relevance ? "relevance on" : "relevance off");
    VRK_network net;
    net.SetRelevanceOn(relevance);
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddNode(net, 20, "B", 2, {a}, {1, 0, 0, 1});
    int c = AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    ASSERT_EQ(Val(net, a)->SetEvidence(0), 0);
    EXPECT_EQ(Val(net, b)->HasPropagatedEvidence(), relevance);
    Answer got = Map(net, List({b, c}));
    ASSERT_EQ(got.status, 0) << LastMessage(net);
    EXPECT_EQ(got.states, (std::vector<int>{0, 0}));
    EXPECT_NEAR(got.score, 0.9, 1e-12);
    EXPECT_NEAR(got.pe, 0.5, 1e-12);

    Answer refused = Map(net, List({a, c}));
    EXPECT_EQ(refused.status, -2);
    EXPECT_EQ(LastMessage(net), "Node A is both a MAP node and an evidence node");
    EXPECT_EQ(refused.score, -5);
  }
}

// An implied outcome beside likelihoods of the same node: B implied b0 with
// likelihoods (0.25, 0.75) weighs P(e) by 0.25 and its answer by nothing
// (given e, b0 is certain).
TEST(AnnealedExplanations, AnImpliedOutcomeBesideLikelihoods) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddNode(net, 20, "B", 2, {a}, {1, 0, 0, 1});
  int c = AddCpt(net, "C", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  ASSERT_EQ(Val(net, a)->SetEvidence(0), 0);
  ASSERT_EQ(Val(net, b)->SetVirtualEvidence(std::vector<double>{0.25, 0.75}), 0);
  ASSERT_TRUE(Val(net, b)->HasPropagatedEvidence());
  Answer got = Map(net, List({b, c}));
  ASSERT_EQ(got.status, 0) << LastMessage(net);
  EXPECT_EQ(got.states, (std::vector<int>{0, 0}));
  EXPECT_NEAR(got.score, 0.9, 1e-12);
  EXPECT_NEAR(got.pe, 0.5 * 0.25, 1e-12);
}

// A (0.3, 0.7) -> B (0.9, 0.1 | 0.1, 0.9), B set to b0 from outside: A
// keeps its prior (a1 with 0.7) and the intervention has probability 1,
// where an observation b0 would make a0 the answer (0.27 / 0.34).
TEST(AnnealedExplanations, AnInterventionSaysNothingOfItsCauses) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.1, 0.9});
  ASSERT_EQ(Val(net, b)->ControlValue(0), 0);
  for (const Answer& got : {Map(net, List({a})), Mpe(net, {a})}) {
    ASSERT_EQ(got.status, 0) << LastMessage(net);
    EXPECT_EQ(got.states, (std::vector<int>{1}));
    EXPECT_NEAR(got.score, 0.7, 1e-12);
    EXPECT_NEAR(got.pe, 1.0, 1e-12);
  }
  EXPECT_TRUE(Val(net, b)->IsControlled());
  EXPECT_EQ(Map(net, List({a, b})).status, -2);

  ASSERT_EQ(Val(net, b)->SetEvidence(0), 0);
  Answer observed = Map(net, List({a}));
  ASSERT_EQ(observed.status, 0);
  EXPECT_EQ(observed.states, (std::vector<int>{0}));
  EXPECT_NEAR(observed.score, 0.27 / 0.34, 1e-12);
  EXPECT_NEAR(observed.pe, 0.34, 1e-12);
}

// A (0.4, 0.6), B a copy of A, C = XOR(A, B), D | A, C, B: only (0, 0, 0,
// 0) with 0.4 and (1, 1, 0, 1) with 0.6 are possible, and each change of
// one node leads from either to a configuration of probability 0. Loopy
// propagation gives outcomes the nodes set so far rule out a belief above
// 0 (with B set, A = a1 has none): the copy refuses such an outcome
// (relevance on) or the update then finds the evidence impossible
// (relevance off), and the move counts as one of probability 0 instead of
// ending the search. Every algorithm answers; polytree refuses the loop.
// The exact updates and the samplers find (1, 1, 0, 1); loopy propagation's
// beliefs may lead the search to (0, 0, 0, 0), which impossible
// configurations wall off from the other: the answer then reports its own
// probability, 0.4.
TEST(AnnealedExplanations, AMoveTheSetNodesRuleOutIsNoMoveUnderEveryAlgorithm) {
  for (bool relevance : {true, false})
    for (int code = 0; code <= 12; code++) {
      SCOPED_TRACE(testing::Message() << "code " << code << (relevance ? ", relevance on" : ", relevance off"));
      VRK_network net;
      net.SetRelevanceOn(relevance);
      int a = AddCpt(net, "A", 2, {}, {0.4, 0.6});
      int b = AddCpt(net, "B", 2, {a}, {1, 0, 0, 1});
      int c = AddCpt(net, "C", 2, {a, b}, {1, 0, 0, 1, 0, 1, 1, 0});
      int d = AddCpt(net, "D", 2, {a, c, b}, {1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0});
      net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
      net.SetNumberOfSamples(500);
      net.SetRandSeed(5);
      for (int seed : {1, 2, 3}) {
        for (const Answer& got : {Map(net, List({a, b, c, d}), seed), Mpe(net, {a, b, c, d}, seed)}) {
          if (code == 2) {
            EXPECT_EQ(got.status, -1) << LastMessage(net);
            continue;
          }
          ASSERT_EQ(got.status, 0) << "seed " << seed << ": " << LastMessage(net);
          const bool other = code == 9 && got.states == std::vector<int>{0, 0, 0, 0};
          if (!other) {
            EXPECT_EQ(got.states, (std::vector<int>{1, 1, 0, 1})) << "seed " << seed;
          }
          EXPECT_NEAR(got.score, other ? 0.4 : 0.6, 1e-12);
          EXPECT_NEAR(got.pe, 1.0, 1e-12);
        }
      }
    }
}


// The same nodes listed in any order make the same search: A (0.5, 0.5)
// and four children that copy it with 0.9 (0.9, 0.1 | 0.1, 0.9) have two
// configurations of the most probability, all a0 and all a1, each 0.5 x
// 0.9^4 = 0.32805, which the search, steered by its seeded draws, may end
// at either. With a seed, every order of the list and the explanation (the
// same nodes, handle order) end at the same one, handed back in the order
// asked, under an exact update and under a sampler.
TEST(AnnealedExplanations, TheOrderOfTheNodesChangesNeitherTheSearchNorTheAnswer) {
  for (int code : {0, 3}) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    std::vector<int> nodes{a};
    for (const char* id : {"B", "C", "D", "E"}) nodes.push_back(AddCpt(net, id, 2, {a}, {0.9, 0.1, 0.1, 0.9}));
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
    net.SetNumberOfSamples(400);
    net.SetRandSeed(11);
    const std::vector<std::vector<int>> orders{{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 4, 0, 3, 2}};
    for (int seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      const Answer explanation = Mpe(net, nodes, seed);
      ASSERT_EQ(explanation.status, 0) << LastMessage(net);
      const int mode = explanation.states[0];
      EXPECT_EQ(explanation.states, std::vector<int>(5, mode));
      EXPECT_NEAR(explanation.score, 0.32805, 1e-12);
      for (const std::vector<int>& order : orders) {
        VRK_intArray listed;
        for (int i : order) listed.Add(nodes[static_cast<size_t>(i)]);
        const Answer got = Map(net, listed, seed);
        ASSERT_EQ(got.status, 0) << LastMessage(net);
        EXPECT_EQ(got.states, std::vector<int>(5, mode)) << "order " << order[0] << order[1] << order[2] << order[3]
                                                         << order[4];
        EXPECT_NEAR(got.score, 0.32805, 1e-12);
        EXPECT_NEAR(got.pe, 1.0, 1e-12);
      }
    }
  }
}

// Nor does the order the nodes were created in: the network above built
// with its nodes created in other orders (arcs and tables added after
// them), asked for the same nodes with the same seed, ends at the same one
// of the two configurations every time, also through the explanation.
TEST(AnnealedExplanations, TheOrderTheNodesWereCreatedInChangesNeitherTheSearchNorTheAnswer) {
  const char* const ids[] = {"A", "B", "C", "D", "E"};
  const std::vector<std::vector<int>> creations{
      {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 4, 0, 3, 2}, {3, 1, 4, 2, 0}};
  for (int code : {0, 3}) {
    for (int seed = 1; seed <= 12; seed++) {
      SCOPED_TRACE(testing::Message() << "code " << code << ", seed " << seed);
      std::vector<int> first;
      for (const std::vector<int>& creation : creations) {
        VRK_network net;
        std::vector<int> nodes(5);
        for (int i : creation) nodes[static_cast<size_t>(i)] = AddCpt(net, ids[i], 2);
        for (size_t i = 1; i < 5; i++) {
          ASSERT_EQ(net.AddArc(nodes[0], nodes[i]), 0);
          ASSERT_EQ(net.GetNode(nodes[i])->GetDefinition()->SetDefinition(std::vector<double>{0.9, 0.1, 0.1, 0.9}),
                    0);
        }
        net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        net.SetNumberOfSamples(400);
        net.SetRandSeed(11);
        VRK_intArray listed;
        for (int h : nodes) listed.Add(h);
        const Answer got = Map(net, listed, seed);
        ASSERT_EQ(got.status, 0) << LastMessage(net);
        EXPECT_EQ(got.states, std::vector<int>(5, got.states[0]));
        EXPECT_NEAR(got.score, 0.32805, 1e-12);
        const Answer explanation = Mpe(net, nodes, seed);
        ASSERT_EQ(explanation.status, 0) << LastMessage(net);
        EXPECT_EQ(explanation.states, got.states);
        if (first.empty()) first = got.states;
        EXPECT_EQ(got.states, first) << "created in the order " << creation[0] << creation[1] << creation[2]
                                     << creation[3] << creation[4];
      }
    }
  }
}

// Random twins: networks of three nodes N0, N1, N2 (2 or 3 outcomes, arcs
// drawn among them in identifier order, tables of tenths, which make ties
// common) built in all six creation orders, each asked for all three nodes
// with one seed under every exact code: one configuration and one
// probability for all six.
TEST(AnnealedExplanations, TwinsBuiltInEveryOrderGiveOneAnswer) {
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<int> outcomes(3);
    for (int& n : outcomes) n = 2 + static_cast<int>(rng() % 2);
    std::vector<std::pair<int, int>> arcs;
    for (int child = 1; child < 3; child++)
      for (int parent = 0; parent < child; parent++)
        if (rng() % 2 == 0) arcs.push_back({parent, child});
    // Each node's table, rows of tenths (a row per parent configuration).
    std::vector<std::vector<double>> tables(3);
    for (int i = 0; i < 3; i++) {
      int rows = 1;
      for (const auto& arc : arcs)
        if (arc.second == i) rows *= outcomes[static_cast<size_t>(arc.first)];
      for (int r = 0; r < rows; r++) {
        std::vector<int> tenths(static_cast<size_t>(outcomes[static_cast<size_t>(i)]), 0);
        for (int k = 0; k < 10; k++) tenths[rng() % tenths.size()]++;
        for (int t : tenths) tables[static_cast<size_t>(i)].push_back(t / 10.0);
      }
    }
    for (int code : {0, 10, 11, 12}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", code " << code);
      std::vector<int> creation{0, 1, 2};
      Answer first;
      bool any = false;
      do {
        VRK_network net;
        std::vector<int> nodes(3);
        for (int i : creation) {
          const std::string id = "N" + std::to_string(i);
          nodes[static_cast<size_t>(i)] = AddCpt(net, id.c_str(), outcomes[static_cast<size_t>(i)]);
        }
        for (const auto& arc : arcs)
          ASSERT_EQ(net.AddArc(nodes[static_cast<size_t>(arc.first)], nodes[static_cast<size_t>(arc.second)]), 0);
        for (int i = 0; i < 3; i++)
          ASSERT_EQ(net.GetNode(nodes[static_cast<size_t>(i)])->GetDefinition()->SetDefinition(
                        tables[static_cast<size_t>(i)]),
                    0);
        net.SetDefaultBNAlgorithm(static_cast<unsigned>(code));
        VRK_intArray listed;
        for (int h : nodes) listed.Add(h);
        const Answer got = Map(net, listed, seed + 1);
        ASSERT_EQ(got.status, 0) << LastMessage(net);
        if (!any) {
          first = got;
          any = true;
          continue;
        }
        EXPECT_EQ(got.states, first.states) << "created in the order " << creation[0] << creation[1] << creation[2];
        EXPECT_NEAR(got.score, first.score, 1e-12);
      } while (std::next_permutation(creation.begin(), creation.end()));
    }
  }
}

}  // namespace

}  // namespace annealed_explanations_test
