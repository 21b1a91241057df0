#include "support/influence_diagrams.h"

#include "definitions/node_def.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

OneDecisionDiagram::OneDecisionDiagram(bool observed) {
  c = AddWithOutcomes(net, 18, "C", {"c1", "c2"}, {});
  net.GetNode(c)->GetDefinition()->SetDefinition(std::vector<double>{0.3, 0.7});
  d = AddWithOutcomes(net, 17, "D", {"a", "b"}, observed ? std::vector<int>{c} : std::vector<int>{});
  u = AddNode(net, 8, "U", 0, {d, c}, {100, -20, 10, 10});
}

}  // namespace tarsk_test
