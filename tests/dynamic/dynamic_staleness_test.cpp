// After an update of a dynamic network, every change leaves valid only the
// values it cannot alter. The walk that decides staleness follows neither
// temporal arcs nor evidence of later slices, and a plate node's value holds
// all its slices, so each change below is tried after an update with and
// without evidence in the last slice, and every value still reported valid is
// compared with the value the same network gives when built with the change
// already made and updated once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/network_builder.h"
#include "support/random_changes.h"
#include "support/seed_count.h"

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
    if (lastSliceEvidence) {
      EXPECT_EQ(Val(y)->SetTemporalEvidence(2, 0), 0);
    }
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

// Random plate networks of three to five binary nodes, some deterministic,
// take random sequences of changes: evidence of every slice (hard and
// virtual), interventions, tables of every order, node types, arcs and
// temporal arcs added and removed, temporal types, slice counts, deleted
// and added nodes, updates, with relevance reasoning on or off, targets now
// and then and each exact algorithm, one to six changes between reads. At each read every value still valid is the one a
// copy of the network gives when all its values are computed afresh (with
// relevance off only right after an update: without one, values may be
// stale by design), and the copy's values are those found by enumerating
// the joint distribution of the unrolled network; after each refused
// change the network is as it was.
struct RandomDynamic : tarsk_test::ChangeSequence {
  std::mt19937 gen;
  VRK_network net;
  std::vector<int> nodes;

  explicit RandomDynamic(unsigned seed) : gen(seed) {
    int n = 3 + static_cast<int>(gen() % 3);
    for (int i = 0; i < n; i++) nodes.push_back(AddCpt(net, ("N" + std::to_string(i)).c_str(), 2, {}, {0.5, 0.5}));
    for (int i = 1; i < n; i++)
      for (int j = 0; j < i; j++)
        if (gen() % 3 == 0) {
          EXPECT_EQ(net.AddArc(nodes[j], nodes[i]), 0);
        }
    for (int h : nodes) EXPECT_EQ(Def(h)->SetDefinition(Rows(Def(h)->GetDefinitionMatrix()->GetSize() / 2)), 0);
    for (int h : nodes)
      if (gen() % 3 == 0) net.GetNode(h)->ChangeType(VRK_nodeDef::kTruthTable);
    // Children first; a node with a contemporal child stays contemporal.
    for (int i = n - 1; i >= 0; i--)
      if (gen() % 4 != 0) net.SetTemporalType(nodes[i], VRK_node::kPlate);
    EXPECT_EQ(net.SetNumberOfSlices(2 + static_cast<int>(gen() % 3)), 0);
    if (gen() % 4 == 0) net.SetRelevanceOn(false);
    // Targets and an exact algorithm of its own, drawn apart so that the
    // network and its changes stay those of the seed.
    std::mt19937 beside(seed * 2654435761u + 9u);
    const unsigned kExact[] = {0, 10, 11, 12};
    net.SetDefaultBNAlgorithm(kExact[beside() % 4]);
    if (beside() % 3 == 0)
      for (int h : nodes)
        if (beside() % 2 == 0) net.SetTarget(h, true);
  }
  VRK_nodeDef* Def(int h) { return net.GetNode(h)->GetDefinition(); }
  VRK_nodeVal* Val(int h) { return net.GetNode(h)->GetValue(); }
  int Slice() { return static_cast<int>(gen() % static_cast<unsigned>(net.GetNumberOfSlices())); }
  int Outcome() { return static_cast<int>(gen() % 2); }
  // Rows of two positive numbers that sum to 1.
  std::vector<double> Rows(int count) {
    std::vector<double> table;
    for (int r = 0; r < count; r++) {
      double p = 0.05 + 0.9 * static_cast<double>(gen() % 1000) / 1000.0;
      table.push_back(p);
      table.push_back(1 - p);
    }
    return table;
  }
  VRK_network& Network() override { return net; }
  bool IsUpdate(int kind) const override { return kind == 8; }
  int Change(int& kind) override {
    int a = nodes[gen() % nodes.size()], b = nodes[gen() % nodes.size()];
    kind = static_cast<int>(gen() % 20);
    switch (kind) {
      case 0: return Val(a)->SetTemporalEvidence(Slice(), Outcome());
      case 1: return Val(a)->ClearTemporalEvidence(Slice());
      case 2: return Val(a)->SetEvidence(Outcome());
      case 3: return Val(a)->ClearEvidence();
      case 4: return net.AddTemporalArc(a, b, 1 + static_cast<int>(gen() % 2));
      case 5: return net.RemoveTemporalArc(a, b, 1 + static_cast<int>(gen() % 2));
      case 6: return Def(a)->SetDefinition(Rows(Def(a)->GetDefinitionMatrix()->GetSize() / 2));
      case 7: {
        VRK_intArray orders;
        net.GetTemporalOrders(a, orders);
        if (orders.GetSize() == 0) return 1;
        int order = orders[static_cast<int>(gen() % static_cast<unsigned>(orders.GetSize()))];
        return Def(a)->SetTemporalDefinition(order, Rows(Def(a)->GetTemporalDefinition(order)->GetSize() / 2));
      }
      case 8: return net.UpdateBeliefs();
      case 9: return net.SetNumberOfSlices(2 + static_cast<int>(gen() % 3));
      case 10: return net.SetTemporalType(a, static_cast<int>(gen() % 4));
      case 11: return Val(a)->SetTemporalEvidence(Slice(), std::vector<double>{0.2 + 0.1 * (gen() % 5), 0.3});
      case 12: {
        int status = net.AddArc(a, b);
        return status != 0 ? status : Def(b)->SetDefinition(Rows(Def(b)->GetDefinitionMatrix()->GetSize() / 2));
      }
      case 13: return net.RemoveArc(a, b);
      case 14: {
        int type = net.GetNode(a)->GetType() == VRK_nodeDef::kCpt ? VRK_nodeDef::kTruthTable : VRK_nodeDef::kCpt;
        return net.GetNode(a)->ChangeType(type);
      }
      case 15: return Val(a)->ControlValue(Outcome());
      case 16: return Val(a)->ClearControlledValue();
      case 17: return Val(a)->SetVirtualEvidence(std::vector<double>{0.3, 0.9});
      case 18: {
        if (gen() % 2 != 0 || nodes.size() <= 2) return 1;
        int status = net.DeleteNode(a);
        if (status == 0) nodes.erase(std::find(nodes.begin(), nodes.end(), a));
        return status;
      }
      default: {
        // A new node, maybe in a deleted node's slot, below a and in the
        // plate when a is.
        if (gen() % 2 != 0 || nodes.size() >= 6) return 1;
        int h = net.AddNode(VRK_nodeDef::kCpt, ("M" + std::to_string(added++)).c_str());
        if (h < 0) return h;
        nodes.push_back(h);
        if (gen() % 2 == 0 && net.AddArc(a, h) == 0) {
          EXPECT_EQ(Def(h)->SetDefinition(Rows(Def(h)->GetDefinitionMatrix()->GetSize() / 2)), 0);
        }
        if (net.GetNode(a)->GetTemporalType() == VRK_node::kPlate) net.SetTemporalType(h, VRK_node::kPlate);
        return 0;
      }
    }
  }
  // The values of the copy against the posteriors of the unrolled network
  // found by enumeration: a plate node's value holds a row per slice.
  std::string CheckAnswers(VRK_network& fresh, int updated) override {
    VRK_network unrolled;
    std::vector<int> map;
    bool dynamic = fresh.IsDynamic() != 0;
    if (dynamic && fresh.UnrollNetwork(unrolled, map) != 0) return "";
    VRK_network& joint = dynamic ? unrolled : fresh;
    double configurations = 1;
    for (int h = joint.GetFirstNode(); h >= 0; h = joint.GetNextNode(h))
      configurations *= joint.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    if (configurations > 4096) return "";
    std::vector<int> plate;
    for (int h = fresh.GetFirstNode(); h >= 0; h = fresh.GetNextNode(h))
      if (fresh.GetNode(h)->GetTemporalType() == VRK_node::kPlate) plate.push_back(h);
    // The nodes of the unrolled network the targets stand for: a plate
    // node's copy in every slice.
    std::vector<int> wanted;
    for (int h = fresh.GetFirstNode(); h >= 0; h = fresh.GetNextNode(h)) {
      if (fresh.IsTarget(h) != 1) continue;
      auto at = std::find(plate.begin(), plate.end(), h);
      if (!dynamic || at == plate.end()) {
        wanted.push_back(h);
        continue;
      }
      for (size_t s = 0; s < static_cast<size_t>(fresh.GetNumberOfSlices()); s++)
        wanted.push_back(map[s * plate.size() + static_cast<size_t>(at - plate.begin())]);
    }
    // The model cuts an intervened node off from its causes; with targets
    // the answer is given the evidence they depend on.
    std::vector<std::vector<double>> posteriors;
    tarsk_test::EvidenceModel model = tarsk_test::ModelOfNetwork(joint, &wanted);
    double probability = wanted.empty() ? model.Enumerate(posteriors)
                                        : tarsk_test::EnumerateDependedEvidence(model, posteriors);
    int status = probability > 0 ? 0 : -43;
    if ((status == 0) != (updated == 0))
      return "update " + std::to_string(updated) + " where the evidence depended on has probability " +
             std::to_string(probability);
    if (status != 0) return "";
    for (int h = fresh.GetFirstNode(); h >= 0; h = fresh.GetNextNode(h)) {
      // With targets the update answers those (given the evidence they
      // depend on, which is what the posteriors are then); other nodes
      // with evidence show their outcome.
      if (!fresh.GetNode(h)->GetValue()->IsValid() || (!wanted.empty() && fresh.IsTarget(h) != 1)) continue;
      std::vector<double> got = ValueOf(fresh, h), expected;
      auto at = std::find(plate.begin(), plate.end(), h);
      if (!dynamic || at == plate.end()) {
        expected = posteriors[static_cast<size_t>(h)];
      } else {
        size_t i = static_cast<size_t>(at - plate.begin());
        for (size_t s = 0; s < static_cast<size_t>(fresh.GetNumberOfSlices()); s++) {
          const std::vector<double>& row = posteriors[static_cast<size_t>(map[s * plate.size() + i])];
          expected.insert(expected.end(), row.begin(), row.end());
        }
      }
      bool same = got.size() == expected.size();
      for (size_t k = 0; same && k < got.size(); k++) same = std::fabs(got[k] - expected[k]) < 1e-9;
      if (!same) return std::string(fresh.GetNode(h)->GetId()) + " differs from enumeration of the joint";
    }
    return "";
  }
  int added = 0;
};

TEST(DynamicStaleness, RandomChangesLeaveNoStaleValueValid) {
  tarsk_test::ExpectNoStaleValueValid(static_cast<unsigned>(tarsk_test::SeedCount(800)), 25,
                                      [](unsigned seed) { return std::make_unique<RandomDynamic>(seed); });
}

// A terminal node follows the last slice of its plate parent, whose
// evidence is of slice 0: A (0.5, 0.5) with A -> A of order 1 ((0.9, 0.1),
// (0.1, 0.9)), T copies A, three slices. A = 1 in slice 0 implies nothing
// for T, and T = 0 is possible: P(A2 = 0 | A0 = 1) = 0.1 * 0.9 + 0.9 * 0.1
// = 0.18. Given both, A1 is (0.09, 0.09) / 0.18 = (0.5, 0.5) and A2 is
// (1, 0). With a single slice T follows slice 0, A = 1 implies T = 1 again.
TEST(DynamicStaleness, PlateEvidenceSaysNothingOfATerminalChild) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int t = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "T", 2, {a}, {1, 0, 0, 1});
  ASSERT_EQ(net.SetTemporalType(t, VRK_node::kTerminal), 0);
  ASSERT_EQ(net.SetTemporalType(a, VRK_node::kPlate), 0);
  ASSERT_EQ(net.AddTemporalArc(a, a, 1), 0);
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.9, 0.1, 0.1, 0.9}), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  EXPECT_FALSE(net.GetNode(t)->GetValue()->HasEvidence());
  ASSERT_EQ(net.GetNode(t)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  std::vector<double> expected = {0, 1, 0.5, 0.5, 1, 0}, got = ValueOf(net, a);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-12) << i;

  ASSERT_EQ(net.GetNode(t)->GetValue()->ClearEvidence(), 0);
  ASSERT_EQ(net.SetNumberOfSlices(1), 0);
  ASSERT_TRUE(net.GetNode(t)->GetValue()->HasPropagatedEvidence());
  EXPECT_EQ(net.GetNode(t)->GetValue()->GetEvidence(), 1);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  EXPECT_FALSE(net.GetNode(t)->GetValue()->HasEvidence());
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

void ExpectValue(VRK_network& net, int h, const std::vector<double>& expected) {
  std::vector<double> got = ValueOf(net, h);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-12) << "cell " << i;
}

// A and B plate nodes (0.5, 0.5), three slices, joined only by the temporal
// arc A -> B of order 1 ((0.9, 0.1), (0.2, 0.8)); B = 0 seen in slice 2.
// Slice 1 of A is then 0.5 * 0.9 / (0.5 * 0.9 + 0.5 * 0.2) = 9/11, the
// other slices stay (0.5, 0.5). Deleting B takes that evidence away: A is
// stale and (0.5, 0.5) in every slice, also when other changes were made
// before the deletion without the network being read in between.
TEST(DynamicStaleness, DeletingANodeJoinedOnlyByTemporalArcsMakesItsNeighboursStale) {
  using Before = std::function<int(VRK_network&, int a, int b)>;
  const std::vector<std::pair<std::string, Before>> cases = {
      {"deletion alone", [](VRK_network&, int, int) { return 0; }},
      {"B seen in slice 1 first",
       [](VRK_network& net, int, int b) { return net.GetNode(b)->GetValue()->SetTemporalEvidence(1, 1); }},
      {"B's temporal table changed first",
       [](VRK_network& net, int, int b) {
         return net.GetNode(b)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.5, 0.5, 0.4, 0.6});
       }},
      {"A's table changed and changed back first",
       [](VRK_network& net, int a, int) {
         VRK_nodeDef* def = net.GetNode(a)->GetDefinition();
         int status = def->SetDefinition(std::vector<double>{0.1, 0.9});
         return status != 0 ? status : def->SetDefinition(std::vector<double>{0.5, 0.5});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "B", 2, {}, {0.5, 0.5});
    for (int h : {a, b}) ASSERT_EQ(net.SetTemporalType(h, VRK_node::kPlate), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.AddTemporalArc(a, b, 1), 0);
    ASSERT_EQ(net.GetNode(b)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.9, 0.1, 0.2, 0.8}), 0);
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetTemporalEvidence(2, 0), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectValue(net, a, {0.5, 0.5, 9.0 / 11, 2.0 / 11, 0.5, 0.5});

    ASSERT_EQ(c.second(net, a, b), 0);
    ASSERT_EQ(net.DeleteNode(b), 0);
    EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectValue(net, a, {0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
  }
}

// A (0.5, 0.5) -> B ((0.9, 0.1), (0.2, 0.8)), B a plate node of three
// slices seen B = 0 in slice 1: A is 0.45 / 0.55 = (9/11, 2/11). B leaving
// the plate leaves that evidence behind, so A is stale and (0.5, 0.5)
// after the next update, whether or not another plate node keeps the
// network dynamic, and whether or not other changes wait to be walked.
TEST(DynamicStaleness, LeavingThePlateWithLaterEvidenceMakesAncestorsStale) {
  for (int type : {VRK_node::kContemporal, VRK_dbnImpl::kAnchor, VRK_node::kTerminal}) {
    for (bool otherPlate : {false, true}) {
      for (bool otherChange : {false, true}) {
        SCOPED_TRACE("type " + std::to_string(type) + (otherPlate ? ", another plate node" : "") +
                     (otherChange ? ", another change first" : ""));
        VRK_network net;
        int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
        int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
        int d = AddCpt(net, "D", 2, {}, {0.3, 0.7});
        ASSERT_EQ(net.SetTemporalType(b, VRK_node::kPlate), 0);
        if (otherPlate) {
          ASSERT_EQ(net.SetTemporalType(d, VRK_node::kPlate), 0);
        }
        ASSERT_EQ(net.SetNumberOfSlices(3), 0);
        ASSERT_EQ(net.GetNode(b)->GetValue()->SetTemporalEvidence(1, 0), 0);
        ASSERT_EQ(net.UpdateBeliefs(), 0);
        ExpectValue(net, a, {9.0 / 11, 2.0 / 11});

        if (otherChange) {
          ASSERT_EQ(net.GetNode(d)->GetDefinition()->SetDefinition(std::vector<double>{0.6, 0.4}), 0);
        }
        ASSERT_EQ(net.SetTemporalType(b, type), 0);
        EXPECT_FALSE(net.GetNode(a)->GetValue()->IsValid());
        ASSERT_EQ(net.UpdateBeliefs(), 0);
        ExpectValue(net, a, {0.5, 0.5});
      }
    }
  }
}

// An update outside the plate leaves an observed value as its evidence
// made it: a node leaving the plate with evidence gets that value back at
// once, rather than a stale row per slice no update replaces. A (0.5, 0.5)
// -> B ((0.9, 0.1), (0.2, 0.8)), B plate of three slices seen B = 1 in
// slice 0: A is 0.05 / 0.45 = (1/9, 8/9) before and after.
TEST(DynamicStaleness, ANodeLeavingThePlateWithEvidenceHoldsItsEvidence) {
  for (int type : {VRK_node::kContemporal, VRK_dbnImpl::kAnchor, VRK_node::kTerminal}) {
    SCOPED_TRACE("type " + std::to_string(type));
    VRK_network net;
    int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
    int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    ASSERT_EQ(net.SetTemporalType(b, VRK_node::kPlate), 0);
    ASSERT_EQ(net.SetNumberOfSlices(3), 0);
    ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    ExpectValue(net, a, {1.0 / 9, 8.0 / 9});

    ASSERT_EQ(net.SetTemporalType(b, type), 0);
    EXPECT_TRUE(net.GetNode(b)->GetValue()->IsValid());
    ExpectValue(net, b, {0, 1});
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_TRUE(net.GetNode(b)->GetValue()->IsValid());
    ExpectValue(net, b, {0, 1});
    ExpectValue(net, a, {1.0 / 9, 8.0 / 9});
  }
}

}  // namespace

}  // namespace dynamic_staleness_test
