// Changes repeated with nothing read in between (no update, no validity
// read): findings set and cleared over and over, likelihoods, new and
// removed arcs. What relevance reasoning keeps of the changes it has not
// settled yet stays within a few times the network's size, however many
// cycles run, and what it settles to is what reading after every cycle
// gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/random_network.h"
#include "support/value_validity.h"

namespace relevance_bookkeeping_test {

namespace {

using tarsk_test::Value;

std::string State(VRK_network& net) { return tarsk_test::FlagsAndEvidence(net); }

// A cycle of changes on both networks; the twin has a value's validity
// read after it, which settles what it owes.
struct Twins {
  VRK_network net, twin;
  size_t largest = 0;
  void Cycle(const std::function<void(VRK_network&)>& change) {
    change(net);
    change(twin);
    Value(twin, twin.GetFirstNode())->IsValid();
    largest = std::max(largest, net.RelevanceBookkeepingSize());
  }
  // Within ten times the nodes (the notes, the nodes whose propagation is
  // decided again and those given implied outcomes each stay within a few
  // times), and settled alike.
  void Expect(const std::string& where) {
    size_t bound = 10 * static_cast<size_t>(net.GetSlotCount()) + 256;
    EXPECT_LE(largest, bound) << where;
    EXPECT_EQ(State(net), State(twin)) << where;
  }
};

// win95pts with its evidence "a" (tests/data): every finding set, then
// every finding cleared, 300 times over; then each finding's likelihoods
// set and cleared. Unbounded, the notes alone would hold twice the findings
// per cycle.
TEST(RelevanceBookkeeping, StaysBoundedAcrossSetAndClearCycles) {
  const std::string base = std::string(TARSK_TEST_DATA) + "/win95pts";
  Twins t;
  ASSERT_EQ(t.net.ReadFile((base + ".xvrk").c_str()), 0);
  ASSERT_EQ(t.twin.ReadFile((base + ".xvrk").c_str()), 0);
  std::ifstream in(base + ".evidence-a.txt");
  std::vector<std::pair<int, std::string>> findings;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string node, outcome;
    if (words >> node >> outcome) findings.push_back({t.net.FindNode(node.c_str()), outcome});
  }
  ASSERT_GT(findings.size(), 5u);
  const int cycles = 300;
  ASSERT_GT(2 * findings.size() * cycles, 10 * static_cast<size_t>(t.net.GetSlotCount()) + 256);
  for (int cycle = 0; cycle < cycles; cycle++)
    t.Cycle([&](VRK_network& net) {
      for (const auto& f : findings)
        if (!Value(net, f.first)->HasEvidence()) Value(net, f.first)->SetEvidence(f.second.c_str());
      for (const auto& f : findings) Value(net, f.first)->ClearEvidence();
    });
  t.Expect("findings");
  for (int cycle = 0; cycle < cycles; cycle++)
    t.Cycle([&](VRK_network& net) {
      for (const auto& f : findings) {
        int n = net.GetNode(f.first)->GetDefinition()->GetNumberOfOutcomes();
        Value(net, f.first)->SetVirtualEvidence(std::vector<double>(static_cast<size_t>(n), 0.5));
      }
      for (const auto& f : findings) Value(net, f.first)->ClearEvidence();
    });
  t.Expect("likelihoods");
}

// Random networks of many deterministic tables, whose findings imply
// others, take cycles of findings at drawn outcomes (some refused as
// contradictions), their clearing, and an arc added and removed.
TEST(RelevanceBookkeeping, StaysBoundedWhereFindingsImplyOthers) {
  for (int seed = 1; seed <= 4; seed++) {
    std::string where = "seed " + std::to_string(seed);
    Twins t;
    std::mt19937 build(static_cast<unsigned>(seed));
    std::vector<int> nodes = tarsk_test::MakeRandomNetwork(t.net, build, tarsk_test::MakeShape(40, 3, 3, 0.5, 0.2));
    t.twin.Copy(t.net, 0);
    std::mt19937 rng(static_cast<unsigned>(seed) + 100);
    int implied = 0;
    for (int cycle = 0; cycle < 200; cycle++) {
      std::vector<std::pair<int, int>> draws;
      for (int k = 0; k < 12; k++) {
        int h = nodes[rng() % nodes.size()];
        draws.push_back({h, static_cast<int>(rng() % static_cast<unsigned>(
                                                t.net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes()))});
      }
      int parent = nodes[0], child = nodes[nodes.size() - 1];
      t.Cycle([&](VRK_network& net) {
        for (const auto& d : draws) Value(net, d.first)->SetEvidence(d.second);
        if (&net == &t.net)
          for (int h : nodes) implied += Value(net, h)->HasPropagatedEvidence() ? 1 : 0;
        for (const auto& d : draws) Value(net, d.first)->ClearEvidence();
        if (net.AddArc(parent, child) == 0) net.RemoveArc(parent, child);
      });
    }
    EXPECT_GT(implied, 0) << where;
    t.Expect(where);
  }
}

}  // namespace

}  // namespace relevance_bookkeeping_test
