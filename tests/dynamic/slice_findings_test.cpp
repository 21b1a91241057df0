// Findings of plate nodes in any slice are refused as the findings of an
// ordinary network are: -26, nothing set, where the findings of every
// slice together leave some family with probability 0 under the
// propagation rules, whatever the order in which they were set, and named
// after the dynamic network's node and slice, not a node of the private
// unrolled network.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dynamic_plan.h"
#include "support/evidence_model.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace slice_findings_test {

namespace {

using tarsk_test::AddCpt;

// X -> X of order 1 copying the slice before (1, 0 | 0, 1), three slices.
struct Copying {
  Copying() {
    x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    EXPECT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(3), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
  }
  VRK_nodeVal* Value() { return net.GetNode(x)->GetValue(); }
  VRK_network net;
  int x;
};

struct Finding {
  int slice, outcome;
};

TEST(SliceFindings, AContradictionAcrossSlicesIsRefusedWhateverTheOrder) {
  struct Case {
    std::vector<Finding> findings;  // the last one is refused
    const char* refused;            // the copy named in the reason
  } cases[] = {
      {{{0, 0}, {1, 1}}, "slice 1"},
      {{{1, 1}, {0, 0}}, "slice 0"},
      {{{2, 1}, {0, 0}}, "slice 0"},
      {{{0, 0}, {2, 1}}, "slice 2"},
      {{{1, 0}, {2, 1}}, "slice 2"},
  };
  for (const Case& c : cases) {
    const Finding& last = c.findings.back();
    SCOPED_TRACE(testing::Message() << "refused: outcome " << last.outcome << " in " << c.refused);
    Copying t;
    for (size_t i = 0; i + 1 < c.findings.size(); i++)
      ASSERT_EQ(t.Value()->SetTemporalEvidence(c.findings[i].slice, c.findings[i].outcome), 0);
    t.net.GetLogger()->Flush();
    EXPECT_EQ(t.Value()->SetTemporalEvidence(last.slice, last.outcome), -26);
    const std::string message = t.net.GetLogger()->GetLastErrorMessage();
    const std::string start = "Outcome 'State" + std::to_string(last.outcome) + "' of 'X' in " + c.refused +
                              " contradicts the evidence of the dynamic network";
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    EXPECT_EQ(message.find("X_"), std::string::npos) << message;
    // Nothing was set: the slice holds what it held, and the rest stays.
    EXPECT_EQ(t.Value()->GetTemporalEvidence(last.slice), -2);
    for (size_t i = 0; i + 1 < c.findings.size(); i++)
      EXPECT_EQ(t.Value()->GetTemporalEvidence(c.findings[i].slice), c.findings[i].outcome);
    // Findings that agree are taken, and the update answers them.
    ASSERT_EQ(t.Value()->SetTemporalEvidence(last.slice, 1 - last.outcome), 0);
    EXPECT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
  }
}

// The unrolled network the findings are tested on is kept between
// findings: each clearing, change of a table and finding of another node
// is what the next test sees.
TEST(SliceFindings, EachChangeOfEvidenceOrTablesCountsForTheNextFinding) {
  Copying t;
  const int y = AddCpt(t.net, "Y", 2, {}, {0.5, 0.5});
  ASSERT_EQ(t.net.SetTemporalType(y, VRK_node::kPlate), 0);
  VRK_nodeVal* yv = t.net.GetNode(y)->GetValue();
  ASSERT_EQ(yv->SetTemporalEvidence(1, 1), 0);  // unrelated to X
  ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 0), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), -26);
  ASSERT_EQ(t.Value()->ClearEvidence(), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), -26);  // X in slice 2 still says 0
  ASSERT_EQ(t.Value()->ClearTemporalEvidence(2), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 0), -26);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  // Replacing a finding is tested without the one it replaces.
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  // The temporal table turned over: each slice is the other outcome.
  ASSERT_EQ(t.net.GetNode(t.x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0, 1, 1, 0}), 0);
  ASSERT_EQ(t.Value()->ClearTemporalEvidence(2), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), -26);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0);
  EXPECT_EQ(t.Value()->SetEvidence(1), -26);
  EXPECT_EQ(t.Value()->SetEvidence(0), 0);
  EXPECT_EQ(yv->GetTemporalEvidence(1), 1);
  EXPECT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
}

// Whether any table holds an entry of 0 is kept between findings while the
// model is unchanged: a table given a 0 after findings were taken unchecked
// is read again by the next finding, an own table as a temporal one.
TEST(SliceFindings, ATableGivenAZeroAfterFindingsCountsForTheNext) {
  for (bool temporal : {true, false}) {
    SCOPED_TRACE(temporal ? "temporal table" : "own table");
    Copying t;
    VRK_nodeDef* def = t.net.GetNode(t.x)->GetDefinition();
    ASSERT_EQ(def->SetTemporalDefinition(1, std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
    ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);  // nothing to refuse: no zero anywhere
    ASSERT_EQ(t.Value()->SetTemporalEvidence(1, 1), 0);
    if (temporal) {
      ASSERT_EQ(def->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
      EXPECT_EQ(t.Value()->SetEvidence(0), -26);  // slice 0 = 0 keeps slice 1 at 0
      EXPECT_EQ(t.Value()->SetEvidence(1), 0);
    } else {
      // Y copies X in each slice once its own table says so.
      const int y = AddCpt(t.net, "Y", 2);
      ASSERT_EQ(t.net.SetTemporalType(y, VRK_node::kPlate), 0);
      ASSERT_EQ(t.net.AddArc(t.x, y), 0);
      ASSERT_EQ(t.net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
      VRK_nodeVal* yv = t.net.GetNode(y)->GetValue();
      ASSERT_EQ(yv->SetTemporalEvidence(2, 0), 0);
      ASSERT_EQ(t.net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1}), 0);
      EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), -26);  // replacing X's finding in slice 2
      EXPECT_EQ(t.Value()->GetTemporalEvidence(2), 1);       // the finding it would replace stays
      EXPECT_EQ(yv->SetTemporalEvidence(1, 0), -26);         // X is 1 in slice 1
      EXPECT_EQ(yv->SetTemporalEvidence(1, 1), 0);
    }
  }
}

// Through setEvidence, the finding of slice 0, as through the temporal
// setter.
TEST(SliceFindings, TheOrdinaryFindingOfAPlateNodeIsSliceZeros) {
  Copying t;
  ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  EXPECT_EQ(t.Value()->SetEvidence(0), -26);
  EXPECT_FALSE(t.Value()->HasEvidence());
  EXPECT_EQ(t.Value()->SetEvidence(1), 0);
}

// A number selects the interval's outcome, and is checked alike.
TEST(SliceFindings, ANumberIsCheckedAsTheOutcomeItSelects) {
  Copying t;
  ASSERT_EQ(static_cast<VRK_discDef*>(t.net.GetNode(t.x)->GetDefinition())->SetIntervals(std::vector<double>{0, 1, 2}, false), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 0.5), 0);
  t.net.GetLogger()->Flush();
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1.5), -26);
  EXPECT_EQ(std::string(t.net.GetLogger()->GetLastErrorMessage()).rfind("The number 1.5 of 'X' in slice 1 ", 0), 0u)
      << t.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 0.25), 0);
}

// With relevance reasoning off, findings are taken unchecked, as in an
// ordinary network, and the update refuses what they rule out, naming the
// node and the slice rather than the unrolled network's copy, and the
// findings that contradict one another, not those that play no part.
TEST(SliceFindings, WithRelevanceOffTheUpdateRefusesThem) {
  Copying t;
  const int y = AddCpt(t.net, "Y", 2, {}, {0.5, 0.5});
  ASSERT_EQ(t.net.SetTemporalType(y, VRK_node::kPlate), 0);
  t.net.SetRelevanceOn(false);
  ASSERT_EQ(t.net.GetNode(y)->GetValue()->SetTemporalEvidence(1, 1), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 1), 0);
  t.net.GetLogger()->Flush();
  EXPECT_EQ(t.net.UpdateBeliefs(), -43);
  const std::string message = t.net.GetLogger()->GetLastErrorMessage();
  EXPECT_NE(message.find("X in slice "), std::string::npos) << message;
  EXPECT_EQ(message.find("X_"), std::string::npos) << message;
  EXPECT_NE(message.find(": the findings 'X' = 'State1' in slice 0 and 'X' = 'State0' in slice 2 contradict one "
                         "another"),
            std::string::npos)
      << message;
  EXPECT_EQ(message.find("'Y'"), std::string::npos) << message;
}

// The contradicting findings are named alike however the network was built
// and the findings set: before the slices what lies outside the plate, then
// slice by slice. Z (contemporal) -> X, X in slice t is Z xor X of slice
// t - 1: Z = 1, X = 1 in slices 0 and 1 contradict, any two of them agree.
TEST(SliceFindings, ContradictingFindingsAreNamedAlikeWhateverTheOrder) {
  const std::string expected =
      ": the findings 'Z' = 'State1', 'X' = 'State1' in slice 0 and 'X' = 'State1' in slice 1 contradict one "
      "another";
  for (bool zFirst : {true, false})
    for (bool zFindingFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "Z made first " << zFirst << ", its finding set first " << zFindingFirst);
      VRK_network net;
      int z = -1, x = -1;
      if (zFirst) z = AddCpt(net, "Z", 2, {}, {0.5, 0.5});
      x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
      if (!zFirst) z = AddCpt(net, "Z", 2, {}, {0.5, 0.5});
      ASSERT_EQ(net.AddArc(z, x), 0);
      ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
      ASSERT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
      ASSERT_EQ(net.SetNumberOfSlices(2), 0);
      ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
      ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1, 0, 1, 1, 0}),
                0);
      net.SetRelevanceOn(false);
      VRK_nodeVal* xv = net.GetNode(x)->GetValue();
      if (zFindingFirst) {
        ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(1), 0);
      }
      ASSERT_EQ(xv->SetTemporalEvidence(1, 1), 0);
      ASSERT_EQ(xv->SetTemporalEvidence(0, 1), 0);
      if (!zFindingFirst) {
        ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(1), 0);
      }
      net.GetLogger()->Flush();
      EXPECT_EQ(net.UpdateBeliefs(), -43);
      const std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

// Findings of nodes outside the plate meet the findings of later slices
// through the unrolled network: an anchor rules slice 0, a contemporal node
// every slice, a terminal node follows the last slice. Each pair is
// refused in either order, the second finding -26 with nothing set.
TEST(SliceFindings, FindingsOutsideThePlateAreCheckedAgainstLaterSlices) {
  struct Case {
    const char* name;
    int type;                     // temporal type of N, the node outside the plate
    bool outsideIsParent;         // N -> P, else P -> N
    std::vector<double> nTable;   // N's own table
    std::vector<double> pTable;   // P's own table
    std::vector<double> order1;   // P's temporal table of order 1, empty for none
    int nOutcome;                 // N's finding
    int slice, pOutcome;          // P's finding
    bool contradicts;
  } cases[] = {
      // P copies the anchor in slice 0, then copies itself.
      {"anchor", VRK_node::kAnchor, true, {0.5, 0.5}, {1, 0, 0, 1}, {1, 0, 0, 1}, 1, 1, 0, true},
      {"anchor, agreeing", VRK_node::kAnchor, true, {0.5, 0.5}, {1, 0, 0, 1}, {1, 0, 0, 1}, 1, 2, 1, false},
      // The anchor rules slice 0 only: without a temporal arc the later
      // slices take the row of its first outcome and say nothing of it.
      {"anchor, no temporal arc", VRK_node::kAnchor, true, {0.5, 0.5}, {1, 0, 0, 1}, {}, 1, 1, 0, false},
      // A contemporal parent rules every slice.
      {"contemporal", VRK_node::kContemporal, true, {0.5, 0.5}, {1, 0, 0, 1}, {}, 0, 2, 1, true},
      // A terminal child of the last slice (2), T = 1 only where P is 1.
      {"terminal, last slice", VRK_node::kTerminal, false, {1, 0, 0.5, 0.5}, {0.5, 0.5}, {}, 1, 2, 0, true},
      {"terminal, earlier slice", VRK_node::kTerminal, false, {1, 0, 0.5, 0.5}, {0.5, 0.5}, {}, 1, 1, 0, false},
      // P always 0 and a copy of itself: T = 1 contradicts P = 0 anywhere.
      {"terminal, chain", VRK_node::kTerminal, false, {1, 0, 0.5, 0.5}, {0.5, 0.5}, {1, 0, 0, 1}, 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    for (int nFirst = 0; nFirst < 2; nFirst++) {
      SCOPED_TRACE(testing::Message() << c.name << (nFirst ? ", N first" : ", P first"));
      VRK_network net;
      int n = -1, p = -1;
      if (c.outsideIsParent) {
        n = AddCpt(net, "N", 2, {}, c.nTable);
        p = AddCpt(net, "P", 2, {n}, c.pTable);
      } else {
        p = AddCpt(net, "P", 2, {}, c.pTable);
        n = AddCpt(net, "N", 2, {p}, c.nTable);
      }
      // A plate node's child outside the plate is a terminal node first.
      if (!c.outsideIsParent) {
        ASSERT_EQ(net.SetTemporalType(n, c.type), 0);
      }
      ASSERT_EQ(net.SetTemporalType(p, VRK_node::kPlate), 0);
      if (c.outsideIsParent) {
        ASSERT_EQ(net.SetTemporalType(n, c.type), 0);
      }
      ASSERT_EQ(net.SetNumberOfSlices(3), 0);
      if (!c.order1.empty()) {
        ASSERT_EQ(net.AddTemporalArc(p, p, 1), 0);
        std::vector<double> table;
        // A contemporal parent is a parent of the temporal table too.
        for (int k = 0; k < (c.type == VRK_node::kContemporal && c.outsideIsParent ? 2 : 1); k++)
          table.insert(table.end(), c.order1.begin(), c.order1.end());
        ASSERT_EQ(net.GetNode(p)->GetDefinition()->SetTemporalDefinition(1, table), 0);
      }
      VRK_nodeVal* nv = net.GetNode(n)->GetValue();
      VRK_nodeVal* pv = net.GetNode(p)->GetValue();
      auto setN = [&] { return nv->SetEvidence(c.nOutcome); };
      auto setP = [&] { return c.slice > 0 ? pv->SetTemporalEvidence(c.slice, c.pOutcome) : pv->SetEvidence(c.pOutcome); };
      ASSERT_EQ(nFirst ? setN() : setP(), 0);
      net.GetLogger()->Flush();
      const int second = nFirst ? setP() : setN();
      if (!c.contradicts) {
        EXPECT_EQ(second, 0) << net.GetLogger()->GetLastErrorMessage();
        EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
        continue;
      }
      EXPECT_EQ(second, -26);
      const std::string message = net.GetLogger()->GetLastErrorMessage();
      EXPECT_NE(message.find(nFirst ? "'P' in slice " : "of 'N' contradicts the evidence of the dynamic network"),
                std::string::npos)
          << message;
      EXPECT_EQ(message.find("P_"), std::string::npos) << message;
      // Nothing was set by the refused finding; the first one stays.
      if (nFirst) {
        EXPECT_EQ(c.slice > 0 ? pv->GetTemporalEvidence(c.slice) : (pv->HasEvidence() ? 0 : -2), -2);
        EXPECT_EQ(nv->GetEvidence(), c.nOutcome);
      } else {
        EXPECT_FALSE(nv->HasEvidence() && !nv->HasPropagatedEvidence());
      }
      EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    }
  }
}

// Two findings outside the plate meet through the later slices, with no
// finding in them: a contemporal cause C of every slice of P, and a
// terminal effect T of the last.
TEST(SliceFindings, AContemporalCauseAndATerminalEffectMeetThroughTheSlices) {
  for (bool causeFirst : {true, false}) {
    SCOPED_TRACE(causeFirst ? "C first" : "T first");
    VRK_network net;
    const int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
    const int t = AddCpt(net, "T", 2);
    const int p = AddCpt(net, "P", 2);
    ASSERT_EQ(net.SetTemporalType(t, VRK_node::kTerminal), 0);
    ASSERT_EQ(net.SetTemporalType(p, VRK_node::kPlate), 0);
    ASSERT_EQ(net.AddArc(c, p), 0);
    ASSERT_EQ(net.AddArc(p, t), 0);
    // P is free in slice 0 and copies C from slice 1 on (its temporal table
    // over C and P one slice before); T copies P of the last slice. The
    // dynamic network's own nodes, slice 0 beside T, show no contradiction.
    ASSERT_EQ(net.GetNode(p)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
    ASSERT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1}), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.AddTemporalArc(p, p, 1), 0);
    ASSERT_EQ(net.GetNode(p)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 1, 0, 0, 1, 0, 1}),
              0);
    VRK_nodeVal* cv = net.GetNode(c)->GetValue();
    VRK_nodeVal* tv = net.GetNode(t)->GetValue();
    ASSERT_EQ(causeFirst ? cv->SetEvidence(1) : tv->SetEvidence(0), 0);
    EXPECT_EQ(causeFirst ? tv->SetEvidence(0) : cv->SetEvidence(1), -26);
    EXPECT_EQ(causeFirst ? tv->SetEvidence(1) : cv->SetEvidence(0), 0);
    EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  }
}

// Random dynamic networks (support/dynamic_plan.h: plate chains, a
// contemporal and an anchor cause, a terminal node) and pairs of findings
// on any of their nodes in any slice, each pair set in both orders, against
// the unrolled network: the second finding is refused -26 exactly when the
// same findings, set in the same order on the network unroll() gives, are
// refused there (the propagation rules of an ordinary network, which see
// every impossible pair of a network without loops), only where the
// enumeration of the unrolled network gives the pair probability 0 (the
// first alone possible); an accepted pair gives each slice the posterior
// that enumeration gives, or, where it is impossible all the same (the
// rules do not see through every loop), the update refuses it -43.
TEST(SliceFindings, RandomPairsInEitherOrderAnswerAsTheUnrolledNetwork) {
  using tarsk_test::DynamicPlan;
  using tarsk_test::EvidenceModel;
  using tarsk_test::SliceEvidence;
  using tarsk_test::UnrolledPlan;
  int pairs = 0, refused = 0, outside = 0, beyond = 0;
  for (int seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 11u);
    const DynamicPlan plan = tarsk_test::DrawDynamicPlan(rng, false, 10);
    const UnrolledPlan u = tarsk_test::WriteOutDynamic(plan);
    const EvidenceModel bare = tarsk_test::ModelOfUnrolled(plan, u);
    const size_t copies = u.copies.size();
    for (int draw = 0; draw < 12; draw++) {
      SliceEvidence f[2];
      for (SliceEvidence& e : f) {
        const size_t k = rng() % copies;
        e = {SliceEvidence::kFinding, u.copies[k].first, u.copies[k].second, static_cast<int>(rng() % 2), {}};
      }
      if (f[0].node == f[1].node && f[0].slice == f[1].slice) continue;
      const std::vector<SliceEvidence> items(f, f + 2);
      auto mass = [&](bool first, bool second) {
        std::vector<std::vector<double>> posteriors;
        return tarsk_test::WithEvidence(bare, plan, u, items, {first, second}).Enumerate(posteriors);
      };
      const bool possible = mass(true, true) > 0;
      for (int order = 0; order < 2; order++) {
        const SliceEvidence& a = f[order];
        const SliceEvidence& b = f[1 - order];
        if (mass(order == 0, order == 1) <= 0) continue;  // the first alone impossible
        const std::string where = "seed " + std::to_string(seed) + ": " + tarsk_test::Describe(a, plan) +
                                  " then " + tarsk_test::Describe(b, plan);
        VRK_network net;
        const std::vector<int> h = tarsk_test::BuildDynamic(net, plan, tarsk_test::DynamicPlanOrder(plan));
        for (int handle : h) ASSERT_GE(handle, 0) << where;
        // The same findings on the unrolled network, an ordinary one.
        VRK_network unrolled;
        std::vector<int> map;
        ASSERT_EQ(net.UnrollNetwork(unrolled, map), 0) << where;
        const int n = static_cast<int>(map.size()) / plan.slices;
        auto copyOf = [&](const SliceEvidence& e) {
          const int handle = h[static_cast<size_t>(e.node)];
          for (int i = 0; i < n; i++)
            if (map[static_cast<size_t>(i)] == handle) return map[static_cast<size_t>(e.slice * n + i)];
          return handle;
        };
        ASSERT_EQ(unrolled.GetNode(copyOf(a))->GetValue()->SetEvidence(a.outcome), 0) << where;
        const int expected = unrolled.GetNode(copyOf(b))->GetValue()->SetEvidence(b.outcome);

        ASSERT_EQ(tarsk_test::Enter(net, h[static_cast<size_t>(a.node)], a), 0)
            << where << ": " << net.GetLogger()->GetLastErrorMessage();
        const int status = tarsk_test::Enter(net, h[static_cast<size_t>(b.node)], b);
        pairs++;
        if (plan.nodes[static_cast<size_t>(a.node)].temporal != 3 || plan.nodes[static_cast<size_t>(b.node)].temporal != 3)
          outside++;
        EXPECT_EQ(status, expected) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        if (status != 0) {
          EXPECT_EQ(status, -26) << where;
          EXPECT_FALSE(possible) << where << ": a possible pair was refused";
          refused++;
          continue;
        }
        if (!possible) {
          beyond++;
          EXPECT_EQ(net.UpdateBeliefs(), -43) << where;
          continue;
        }
        ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        std::vector<std::vector<double>> posteriors;
        tarsk_test::WithEvidence(bare, plan, u, items, {true, true}).Enumerate(posteriors);
        for (size_t i = 0; i < plan.nodes.size(); i++) {
          const VRK_matrix* m = net.GetNode(h[i])->GetValue()->GetMatrix();
          const int slices = plan.nodes[i].temporal == 3 ? plan.slices : 1;
          for (int s = 0; s < slices; s++) {
            const std::vector<double>& want = posteriors[static_cast<size_t>(u.Copy(plan, static_cast<int>(i), s))];
            for (int o = 0; o < 2; o++)
              EXPECT_NEAR(m->GetItems()[s * 2 + o], want[static_cast<size_t>(o)], 1e-9)
                  << where << ": " << plan.nodes[i].id << " in slice " << s;
          }
        }
      }
    }
  }
  std::printf("[ counts   ] %d pairs set, %d refused, %d impossible ones the rules let through (the update "
              "refused them), %d with a node outside the plate\n",
              pairs, refused, beyond, outside);
}


// A finding refused because the others imply another outcome of its node
// says so once, naming the findings that imply it: the node's own in another
// slice where a temporal table carries it there, several where it takes
// them together, the nearest that does where too many came before it to
// search them all, and never a finding that plays no part.
TEST(SliceFindings, ARefusalNamesTheFindingsThatImplyAnotherOutcome) {
  const std::string head = " contradicts the evidence of the dynamic network, set in ";
  // W -> W of order 1: once State0, W stays State0 (row (1, 0)); from
  // State1 it may go either way. Y is unrelated to W.
  auto sticky = [](VRK_network& net, int slices) {
    const int w = AddCpt(net, "W", 2, {}, {0.5, 0.5});
    const int y = AddCpt(net, "Y", 2, {}, {0.5, 0.5});
    EXPECT_EQ(net.SetTemporalType(w, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetTemporalType(y, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(w, w, 1), 0);
    EXPECT_EQ(net.GetNode(w)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0.3, 0.7}), 0);
    return w;
  };
  {
    SCOPED_TRACE("an earlier slice of the node itself");
    VRK_network net;
    const int w = sticky(net, 4);
    VRK_nodeVal* wv = net.GetNode(w)->GetValue();
    ASSERT_EQ(net.GetNode(net.FindNode("Y"))->GetValue()->SetTemporalEvidence(1, 1), 0);
    ASSERT_EQ(wv->SetEvidence(0), 0);
    ASSERT_EQ(wv->SetTemporalEvidence(3, 0), 0);  // implied already: no part in what follows
    net.GetLogger()->Flush();
    EXPECT_EQ(wv->SetTemporalEvidence(2, 1), -26);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              "Outcome 'State1' of 'W' in slice 2" + head +
                  "this or other slices: the finding 'W' = 'State0' in slice 0 implies its outcome 'State0' in "
                  "slice 2");
    EXPECT_EQ(wv->GetTemporalEvidence(2), -2);
  }
  {
    SCOPED_TRACE("a later slice of the node itself, set through setEvidence");
    VRK_network net;
    const int w = sticky(net, 4);
    VRK_nodeVal* wv = net.GetNode(w)->GetValue();
    ASSERT_EQ(wv->SetTemporalEvidence(3, 1), 0);  // W was State1 all along
    net.GetLogger()->Flush();
    EXPECT_EQ(wv->SetEvidence(0), -26);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              "Outcome 'State0' of 'W' in slice 0" + head +
                  "this or other slices: the finding 'W' = 'State1' in slice 3 implies its outcome 'State1' in "
                  "slice 0");
  }
  {
    SCOPED_TRACE("beyond the findings searched one by one");
    // W = State1 in the odd slices 1 to 99 (50 findings), State0 in slice
    // 100: slice 110 is State0, and the nearest finding says why.
    VRK_network net;
    const int w = sticky(net, 120);
    VRK_nodeVal* wv = net.GetNode(w)->GetValue();
    for (int s = 1; s < 100; s += 2) ASSERT_EQ(wv->SetTemporalEvidence(s, 1), 0) << s;
    ASSERT_EQ(wv->SetTemporalEvidence(100, 0), 0);
    net.GetLogger()->Flush();
    EXPECT_EQ(wv->SetTemporalEvidence(110, 1), -26);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              "Outcome 'State1' of 'W' in slice 110" + head +
                  "this or other slices: the finding 'W' = 'State0' in slice 100 implies its outcome 'State0' in "
                  "slice 110");
    EXPECT_EQ(wv->SetTemporalEvidence(110, 0), 0);
  }
  {
    SCOPED_TRACE("two findings together, one outside the plate");
    // Z (contemporal) -> X, X in slice t is Z xor X of slice t - 1: Z = 1
    // and X = 1 in slice 0 make X = 0 in slice 1; either alone says nothing.
    VRK_network net;
    const int z = AddCpt(net, "Z", 2, {}, {0.5, 0.5});
    const int x = AddCpt(net, "X", 2, {z}, {0.5, 0.5, 0.5, 0.5});
    ASSERT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
    ASSERT_EQ(net.SetNumberOfSlices(2), 0);
    ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
    ASSERT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1, 0, 1, 1, 0}),
              0);
    VRK_nodeVal* xv = net.GetNode(x)->GetValue();
    ASSERT_EQ(xv->SetEvidence(1), 0);
    ASSERT_EQ(net.GetNode(z)->GetValue()->SetEvidence(1), 0);
    net.GetLogger()->Flush();
    EXPECT_EQ(xv->SetTemporalEvidence(1, 1), -26);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              "Outcome 'State1' of 'X' in slice 1" + head +
                  "this or other slices: the findings 'Z' = 'State1' and 'X' = 'State1' in slice 0 imply its "
                  "outcome 'State0' in slice 1");
  }
  {
    SCOPED_TRACE("a terminal node");
    // P copies itself from slice to slice; T copies P of the last slice.
    VRK_network net;
    const int p = AddCpt(net, "P", 2, {}, {0.5, 0.5});
    const int t = AddCpt(net, "T", 2, {p}, {1, 0, 0, 1});
    ASSERT_EQ(net.SetTemporalType(t, VRK_node::kTerminal), 0);
    ASSERT_EQ(net.SetTemporalType(p, VRK_node::kPlate), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.AddTemporalArc(p, p, 1), 0);
    ASSERT_EQ(net.GetNode(p)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
    ASSERT_EQ(net.GetNode(p)->GetValue()->SetTemporalEvidence(1, 0), 0);
    net.GetLogger()->Flush();
    EXPECT_EQ(net.GetNode(t)->GetValue()->SetEvidence(1), -26);
    EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
              "Outcome 'State1' of 'T'" + head +
                  "its slices: the finding 'P' = 'State0' in slice 1 implies its outcome 'State0'");
  }
}

// A dynamic part without a plate node has no slice copies: there is no
// finding of a slice to name, whatever the findings of its other nodes,
// and the update, an ordinary one, refuses them in its own words.
TEST(SliceFindings, WithoutPlateNodesNoSliceFindingIsNamed) {
  VRK_network net;
  const int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  const int b = AddCpt(net, "B", 2, {a}, {1, 0, 0, 1});
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_NE(net.FindDbnImpl(), nullptr);
  net.SetRelevanceOn(false);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  EXPECT_EQ(net.FindDbnImpl()->NameContradictingFindings(), "");
  net.GetLogger()->Flush();
  EXPECT_EQ(net.UpdateBeliefs(), -43);
  // The update of a network without plate nodes names them itself, in no
  // slice.
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(),
               "All potential entries are zeros for node B, so the evidence is impossible: the findings 'A' = "
               "'State0' and 'B' = 'State1' contradict one another");
}

}  // namespace

}  // namespace slice_findings_test
