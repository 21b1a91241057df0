/*
 * Builds two small decision networks, each parent added before the nodes that list it, with
 * closed-form Bayes values for the second; a separate helper runs an update under a log capture.
 */
#include "support/influence_diagrams.h"

#include "definitions/node_def.h"
#include "foundation/log_capture.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

OneDecisionDiagram::OneDecisionDiagram(bool observed) {
  c = AddWithOutcomes(net, 18, "C", {"c1", "c2"}, {});
  net.GetNode(c)->GetDefinition()->SetDefinition(std::vector<double>{0.3, 0.7});
  d = AddWithOutcomes(net, 17, "D", {"a", "b"}, observed ? std::vector<int>{c} : std::vector<int>{});
  // D is the first parent and C varies fastest: 100 and -20 belong to a, both 10s to b.
  u = AddNode(net, 8, "U", 0, {d, c}, {100, -20, 10, 10});
}

TestAndActDiagram::TestAndActDiagram() {
  h = AddNode(net, 18, "H", 2, {}, {pH[0], pH[1]});
  d1 = AddWithOutcomes(net, 17, "D1", {"test", "skip"}, {});
  std::vector<double> xTable, uTable;
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
      for (int k = 0; k < 2; k++) {
        xTable.push_back(pX[i][j][k]);
        uTable.push_back(u[i][j][k]);
      }
  // The nested loops flattened pX with the last index fastest, which matches parents h, then d1,
  // then X's own outcome.
  x = AddNode(net, 18, "X", 2, {h, d1}, xTable);
  d2 = AddWithOutcomes(net, 17, "D2", {"act", "wait"}, {x});
  ut = AddNode(net, 8, "U", 0, {d1, h, d2}, uTable);
}

double TestAndActDiagram::ProbX(int d1, int x) { return pH[0] * pX[0][d1][x] + pH[1] * pX[1][d1][x]; }

double TestAndActDiagram::PosteriorH(int d1, int x, int h) { return pH[h] * pX[h][d1][x] / ProbX(d1, x); }

SeenUpdate UpdateAsSeen(VRK_network& network) {
  // The capture must exist before the update runs, or its messages would be missed.
  VRK_logCapture capture;
  SeenUpdate seen;
  seen.status = network.UpdateBeliefs();
  seen.messages = capture.Messages();
  return seen;
}

}  // namespace tarsk_test
