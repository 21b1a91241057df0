// The words of a solve refused for impossible evidence: the evidence the
// user set, by kind, in the order of identifiers (numbers as numbers), the
// first eight named and the others counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/impossible_evidence.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace impossible_evidence_test {

namespace {

using tarsk_test::AddNode;

}  // namespace

TEST(ImpossibleEvidence, TheMessageNamesTheUsersEvidenceByKindAndIdentifier) {
  struct Case {
    std::vector<int> findings, likelihoods, interventions;  // node numbers (X<n>)
    std::string text;
  };
  const std::string head = "The evidence is impossible whatever the decisions choose";
  const Case cases[] = {
      {{}, {}, {}, head},
      {{3}, {}, {}, head + ": the finding on X3 has probability 0"},
      {{}, {4}, {}, head + ": the likelihoods of X4 have probability 0"},
      {{10, 2}, {}, {}, head + ": the findings on X2, X10 have probability 0 together"},
      {{10, 2}, {5}, {7}, head + ": the findings on X2, X10, the likelihoods of X5 and the intervention on X7 have "
                                 "probability 0 together"},
      {{1, 2, 3, 4, 5, 6, 7}, {8, 9}, {10, 11},
       head + ": the findings on X1, X2, X3, X4, X5, X6, X7, the likelihoods of X8 and 3 more have probability 0 "
              "together"},
  };
  for (const Case& k : cases) {
    VRK_network net;
    net.SetRelevanceOn(false);
    net.SetAutoUpdate(false);
    // Created from the last number down, so that neither the handles nor
    // the order of creation give the order of the names.
    std::vector<int> handle(12, -1);
    for (int i = 11; i >= 1; i--)
      handle[static_cast<size_t>(i)] = AddNode(net, 18, ("X" + std::to_string(i)).c_str(), 2);
    for (int i : k.findings) ASSERT_EQ(net.GetNode(handle[static_cast<size_t>(i)])->GetValue()->SetEvidence(1), 0);
    for (int i : k.likelihoods)
      ASSERT_EQ(
          net.GetNode(handle[static_cast<size_t>(i)])->GetValue()->SetVirtualEvidence(std::vector<double>{0.5, 1}), 0);
    for (int i : k.interventions)
      ASSERT_EQ(net.GetNode(handle[static_cast<size_t>(i)])->GetValue()->ControlValue(0), 0);
    EXPECT_EQ(vrk_decision::ImpossibleEvidenceText(net), k.text);
  }
}

}  // namespace impossible_evidence_test
