// Relevance reasoning may leave a value marked valid only when the change
// could not affect it. On seeded random networks, after every random edit
// each value still marked valid must equal the posterior that enumeration of
// the joint distribution gives for the network as it now is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace relevance_property_test {

namespace {

struct RandomNetwork {
  VRK_network net;
  VRK_randGen gen;
  tarsk_test::EnumerationAlgorithm oracle;

  explicit RandomNetwork(int seed) : gen(seed) {
    net.SetAlgorithmOverride(0, &oracle);
    int n = 5 + static_cast<int>(gen.UniformInt(5));
    for (int i = 0; i < n; i++) {
      // Some deterministic nodes, so that propagation and impossible
      // evidence take part.
      int type = gen.UniformInt(4) == 0 ? 20 : 18;
      int h = net.AddNode(type, ("n" + std::to_string(i)).c_str());
      net.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(2 + static_cast<int>(gen.UniformInt(2)));
      for (int p = 0; p < i; p++)
        if (gen.UniformInt(3) == 0 && net.GetNode(h)->Parents().GetSize() < 3) net.AddArc(p, h);
      net.GetNode(h)->GetDefinition()->Randomize(gen);
    }
  }

  int Pick() {
    VRK_intArray live;
    net.GetAllNodes(live);
    return live[static_cast<int>(gen.UniformInt(static_cast<uint32_t>(live.GetSize())))];
  }
  int Outcomes(int h) { return net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(); }

  // One random edit; returns its name for the failure message.
  std::string Edit() {
    int h = Pick();
    VRK_node* node = net.GetNode(h);
    VRK_nodeDef* def = node->GetDefinition();
    std::string at = " at " + std::to_string(h);
    switch (gen.UniformInt(13)) {
      case 0:
      case 1:
        node->GetValue()->SetEvidence(static_cast<int>(gen.UniformInt(Outcomes(h))));
        return "evidence" + at;
      case 2:
        node->GetValue()->ClearEvidence();
        return "evidence cleared" + at;
      case 3: {
        std::vector<double> likelihood;
        for (int i = 0; i < Outcomes(h); i++) likelihood.push_back(0.05 + 0.9 * gen.Uniform01());
        node->GetValue()->SetVirtualEvidence(likelihood);
        return "virtual evidence" + at;
      }
      case 4: {
        int other = Pick();
        net.AddArc(std::min(h, other), std::max(h, other));
        def->Randomize(gen);
        return "arc added" + at + " and " + std::to_string(other);
      }
      case 5:
        if (node->Parents().GetSize() > 0) net.RemoveArc(node->Parents()[0], h);
        return "arc removed" + at;
      case 6:
        def->Randomize(gen);
        return "new table" + at;
      case 7:
        if (Outcomes(h) < 4) def->InsertOutcome(static_cast<int>(gen.UniformInt(Outcomes(h) + 1)), nullptr);
        return "outcome inserted" + at;
      case 8:
        if (def->RemoveOutcome(static_cast<int>(gen.UniformInt(Outcomes(h)))) == 0) {
          // The removal leaves rows that no longer sum to 1 (a table only a
          // further edit can make whole); relevance reasoning assumes proper
          // tables, so that edit follows.
          VRK_matrix table(*def->GetDefinitionMatrix());
          table.Normalize();
          def->SetDefinition(table);
        }
        return "outcome removed" + at;
      case 9: {
        VRK_intArray perm;
        perm.SetIdentity(Outcomes(h));
        for (int i = perm.GetSize() - 1; i > 0; i--) std::swap(perm[i], perm[static_cast<int>(gen.UniformInt(i + 1))]);
        def->ChangeOrderOfOutcomes(perm);
        return "outcomes reordered" + at;
      }
      case 10:
        node->ChangeType(node->GetType() == 18 ? 20 : 18);
        return "type changed" + at;
      case 11:
        if (net.GetNumberOfNodes() > 3) {
          net.DeleteNode(h);
        } else {
          int n = net.AddNode(18, nullptr);
          net.GetNode(n)->GetDefinition()->Randomize(gen);
        }
        return "node deleted" + at;
      default:
        net.ClearAllEvidence();
        return "all evidence cleared";
    }
  }
};

TEST(RelevanceProperty, ValidValuesAreNeverStale) {
  int checked = 0;
  for (int seed : tarsk_test::Seeds(100)) {
    RandomNetwork r(seed);
    for (int step = 0; step < 80; step++) {
      // Start every edit from fresh posteriors; skip states whose evidence
      // has probability 0.
      if (r.net.UpdateBeliefs() != 0) {
        // Removing outcomes can leave rows without mass; start over from new
        // tables.
        r.net.ClearAllEvidence();
        for (int h = r.net.GetFirstNode(); h >= 0; h = r.net.GetNextNode(h))
          r.net.GetNode(h)->GetDefinition()->Randomize(r.gen);
        ASSERT_EQ(r.net.UpdateBeliefs(), 0);
      }
      std::string edit = r.Edit();
      std::vector<std::vector<double>> exact;
      if (tarsk_test::EnumeratePosteriors(r.net, exact, nullptr) != 0) continue;
      for (int h = r.net.GetFirstNode(); h >= 0; h = r.net.GetNextNode(h)) {
        const VRK_nodeVal* value = r.net.GetNode(h)->GetValue();
        if (!value->IsValid()) continue;
        std::vector<double> held = tarsk_test::ValueOf(r.net, h);
        ASSERT_EQ(held.size(), exact[h].size()) << "seed " << seed << " after " << edit;
        for (size_t i = 0; i < held.size(); i++)
          ASSERT_NEAR(held[i], exact[h][i], 1e-12)
              << "seed " << seed << " step " << step << " node " << h << " after " << edit;
        checked++;
      }
    }
  }
  // The property is not vacuous: many values stay valid across edits.
  EXPECT_GT(checked, 10000);
}

}  // namespace

}  // namespace relevance_property_test
