// After an update of a dynamic network, every change leaves valid only the
// values it cannot alter. The walk that decides staleness follows neither
// temporal arcs nor evidence of later slices, and a plate node's value holds
// all its slices, so each change below is tried after an update with and
// without evidence in the last slice, and every value still reported valid is
// compared with the value the same network gives when built with the change
// already made and updated once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace dynamic_staleness_test {

namespace {

using tarsk_test::AddCpt;

// Z alone; plate X -> Y with X -> X and X -> W of order 1; three slices.
struct Dynamic {
  VRK_network net;
  int z, x, y, w;

  explicit Dynamic(bool lastSliceEvidence) {
    z = AddCpt(net, "Z", 2, {}, {0.5, 0.5});
    x = AddCpt(net, "X", 2, {}, {0.6, 0.4});
    y = AddCpt(net, "Y", 2, {x}, {0.9, 0.1, 0.3, 0.7});
    w = AddCpt(net, "W", 2, {}, {0.5, 0.5});
    for (int h : {y, x, w}) EXPECT_EQ(net.SetTemporalType(h, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(3), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(Def(x)->SetTemporalDefinition(1, std::vector<double>{0.7, 0.3, 0.2, 0.8}), 0);
    EXPECT_EQ(net.AddTemporalArc(x, w, 1), 0);
    EXPECT_EQ(Def(w)->SetTemporalDefinition(1, std::vector<double>{0.95, 0.05, 0.1, 0.9}), 0);
    if (lastSliceEvidence) EXPECT_EQ(Val(y)->SetTemporalEvidence(2, 0), 0);
  }
  VRK_nodeDef* Def(int h) { return net.GetNode(h)->GetDefinition(); }
  VRK_nodeVal* Val(int h) { return net.GetNode(h)->GetValue(); }
};

std::vector<double> ValueOf(VRK_network& net, int h) {
  const VRK_matrix* m = net.GetNode(h)->GetValue()->GetMatrix();
  std::vector<double> v;
  for (int i = 0; i < m->GetSize(); i++) v.push_back(m->GetItem(i));
  return v;
}

using Change = std::function<int(Dynamic&)>;

const std::vector<std::pair<std::string, Change>>& Changes() {
  static const std::vector<std::pair<std::string, Change>> changes = {
      {"table of Y", [](Dynamic& d) { return d.Def(d.y)->SetDefinition(std::vector<double>{0.5, 0.5, 0.1, 0.9}); }},
      {"table of X in slice 0", [](Dynamic& d) { return d.Def(d.x)->SetDefinition(std::vector<double>{0.1, 0.9}); }},
      {"temporal table of X",
       [](Dynamic& d) { return d.Def(d.x)->SetTemporalDefinition(1, std::vector<double>{0.1, 0.9, 0.2, 0.8}); }},
      {"temporal table of W",
       [](Dynamic& d) { return d.Def(d.w)->SetTemporalDefinition(1, std::vector<double>{0.5, 0.5, 0.5, 0.5}); }},
      {"arc Z -> Y", [](Dynamic& d) { return d.net.AddArc(d.z, d.y); }},
      {"temporal arc Y -> Y", [](Dynamic& d) { return d.net.AddTemporalArc(d.y, d.y, 1); }},
      {"temporal arc X -> X removed", [](Dynamic& d) { return d.net.RemoveTemporalArc(d.x, d.x, 1); }},
      {"temporal arc X -> W removed", [](Dynamic& d) { return d.net.RemoveTemporalArc(d.x, d.w, 1); }},
      {"four slices", [](Dynamic& d) { return d.net.SetNumberOfSlices(4); }},
      {"Z made a plate node", [](Dynamic& d) { return d.net.SetTemporalType(d.z, VRK_node::kPlate); }},
      {"outcome added to X", [](Dynamic& d) { return d.Def(d.x)->AddOutcome("extra"); }},
      {"evidence on Y in slice 0", [](Dynamic& d) { return d.Val(d.y)->SetEvidence(1); }},
      {"evidence on W in slice 1", [](Dynamic& d) { return d.Val(d.w)->SetTemporalEvidence(1, 1); }},
      {"evidence on X in slice 2", [](Dynamic& d) { return d.Val(d.x)->SetTemporalEvidence(2, 0); }},
      {"W deleted", [](Dynamic& d) { return d.net.DeleteNode(d.w); }},
  };
  return changes;
}

TEST(DynamicStaleness, NoChangeLeavesAStaleValueValid) {
  for (bool lastSliceEvidence : {false, true}) {
    for (const auto& change : Changes()) {
      SCOPED_TRACE(change.first + (lastSliceEvidence ? ", evidence on Y in slice 2" : ""));
      Dynamic before(lastSliceEvidence);
      ASSERT_EQ(before.net.UpdateBeliefs(), 0);
      ASSERT_EQ(change.second(before), 0);

      Dynamic fresh(lastSliceEvidence);
      ASSERT_EQ(change.second(fresh), 0);
      ASSERT_EQ(fresh.net.UpdateBeliefs(), 0);

      for (int h = before.net.GetFirstNode(); h >= 0; h = before.net.GetNextNode(h)) {
        if (!before.Val(h)->IsValid()) continue;
        std::vector<double> kept = ValueOf(before.net, h), truth = ValueOf(fresh.net, h);
        ASSERT_EQ(kept.size(), truth.size()) << before.net.GetNode(h)->GetId();
        for (size_t i = 0; i < kept.size(); i++)
          EXPECT_NEAR(kept[i], truth[i], 1e-12) << before.net.GetNode(h)->GetId() << " cell " << i;
      }
      // An update after the change answers as the fresh network does.
      ASSERT_EQ(before.net.UpdateBeliefs(), 0);
      for (int h = before.net.GetFirstNode(); h >= 0; h = before.net.GetNextNode(h)) {
        std::vector<double> got = ValueOf(before.net, h), truth = ValueOf(fresh.net, h);
        ASSERT_EQ(got.size(), truth.size());
        for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], truth[i], 1e-12);
      }
    }
  }
}

// Staleness stays with what a change is connected to: Z, apart from the
// plate, keeps its value through new evidence in a later slice.
TEST(DynamicStaleness, AnUnconnectedValueStaysValid) {
  Dynamic d(true);
  ASSERT_EQ(d.net.UpdateBeliefs(), 0);
  ASSERT_EQ(d.Val(d.w)->SetTemporalEvidence(1, 1), 0);
  EXPECT_FALSE(d.Val(d.x)->IsValid());
  EXPECT_FALSE(d.Val(d.y)->IsValid());
  EXPECT_TRUE(d.Val(d.z)->IsValid());
}

}  // namespace

}  // namespace dynamic_staleness_test
