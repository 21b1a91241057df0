// Random small influence diagrams (support/random_influence_diagram.h) with
// every utility table scaled by 2^k, k from -1070 (each utility a few dozen
// smallest subnormals) to 1019 (near the largest double). An expected utility
// is linear in the utilities, so Cooper's solver answers every cell 2^k times
// what it answers unscaled, within the rounding of the scaled cell: a
// relative 1e-12 of the utilities' size and a few subnormal units; the
// beliefs stay as they were, impossible cells keep the undefined marker, and
// the best-policy solver makes the same choice.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/number_text.h"
#include "network/network.h"
#include "network/node.h"
#include "support/influence_enumeration.h"
#include "support/network_builder.h"
#include "support/random_influence_diagram.h"
#include "support/seed_count.h"

namespace utility_scale_random_test {

namespace {

using tarsk_test::ValueOf;

// Every node's validity and entries after a solve with the algorithm; an
// empty list for a node whose value is not valid.
std::vector<std::vector<double>> Solve(VRK_network& net, unsigned algorithm, int& status) {
  net.SetDefaultIDAlgorithm(algorithm);
  status = net.UpdateBeliefs();
  std::vector<std::vector<double>> values;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    values.push_back(net.GetNode(h)->GetValue()->IsValid() ? ValueOf(net, h) : std::vector<double>());
  return values;
}

// Sets every utility table of the diagram to its model's table times 2^k.
void ScaleUtilities(tarsk_test::RandomDiagram& g, int k) {
  for (int i : g.model.utilities) {
    const tarsk_test::InfluenceModel::Node& n = g.model.nodes[static_cast<size_t>(i)];
    std::vector<double> table;
    for (double u : n.table) table.push_back(std::ldexp(u, k));
    ASSERT_EQ(g.net.GetNode(n.handle)->GetDefinition()->SetDefinition(table), 0);
  }
}

}  // namespace

TEST(UtilityScaleRandom, ExpectedUtilitiesScaleWithTheUtilitiesAtBothEnds) {
  const double denormMin = std::numeric_limits<double>::denorm_min();
  int solved = 0, cells = 0, policies = 0;
  for (int seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    tarsk_test::RandomDiagram g;
    tarsk_test::BuildRandomDiagram(g, rng);
    double size = 0;
    for (int i : g.model.utilities)
      for (double u : g.model.nodes[static_cast<size_t>(i)].table) size = std::fmax(size, std::fabs(u));
    std::vector<bool> utilityOrDecision;
    for (int h = g.net.GetFirstNode(); h >= 0; h = g.net.GetNextNode(h)) {
      const int type = g.net.GetNode(h)->GetType();
      utilityOrDecision.push_back(type == VRK_nodeDef::kUtility || type == VRK_nodeDef::kDecision);
    }
    int status = 0;
    const std::vector<std::vector<double>> plain = Solve(g.net, 0, status);
    if (status != 0) continue;
    const std::vector<std::vector<double>> plainPolicy = Solve(g.net, 1, status);
    const bool policyAnswered = status == 0;
    // Not next to 2^-1022: integer utilities times 2^-1022 to 2^-1030 may
    // land on the undefined marker, 2^-1021, which stands for no value.
    for (int k : {-1070, -1050, -1040, -600, 600, 1000, 1019}) {
      const std::string where = "seed " + std::to_string(seed) + ", utilities times 2^" + std::to_string(k);
      ScaleUtilities(g, k);
      const std::vector<std::vector<double>> scaled = Solve(g.net, 0, status);
      ASSERT_EQ(status, 0) << where << ": " << g.net.GetLogger()->GetLastErrorMessage();
      ASSERT_EQ(scaled.size(), plain.size()) << where;
      const double tolerance = 1e-12 * std::ldexp(size, k) + 4 * denormMin;
      for (size_t n = 0; n < plain.size(); n++) {
        ASSERT_EQ(scaled[n].size(), plain[n].size()) << where << ", node " << n;
        for (size_t c = 0; c < plain[n].size(); c++) {
          const double expected = plain[n][c];
          if (expected == VRK_UNDEFINED_VALUE) {
            EXPECT_EQ(scaled[n][c], VRK_UNDEFINED_VALUE) << where << ", node " << n << ", cell " << c;
          } else if (utilityOrDecision[n]) {
            EXPECT_NEAR(scaled[n][c], std::ldexp(expected, k), tolerance) << where << ", node " << n << ", cell " << c;
            cells++;
          } else {
            EXPECT_NEAR(scaled[n][c], expected, 1e-12) << where << ", node " << n << ", cell " << c;
          }
        }
      }
      // The best policy is the same for utilities scaled by any positive
      // factor, where the unscaled choice is no tie (the enumeration's rule
      // answers -1 for one).
      if (policyAnswered && tarsk_test::BestPolicyChoice(g.model, g.model.decisions, g.EvidenceAssignment()) >= 0) {
        EXPECT_EQ(Solve(g.net, 1, status), plainPolicy) << where;
        EXPECT_EQ(status, 0) << where << ": " << g.net.GetLogger()->GetLastErrorMessage();
        policies++;
      }
    }
    ScaleUtilities(g, 0);
    solved++;
  }
  EXPECT_GT(solved, 100);
  EXPECT_GT(cells, 1000);
  EXPECT_GT(policies, 0);
}

}  // namespace utility_scale_random_test
