// The evidence of a plate node in later slices follows every edit of its
// node as the node's own evidence (slice 0) does: a new outcome moves the
// findings after it and gets likelihood 0, a removed one takes its findings
// with it and leaves the other likelihoods as set, scaled again, a reordering
// moves both, and a new type keeps what its value takes of the evidence.
// Each case is run with the evidence in slice 0 and in a later slice, which
// must answer alike.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/likelihood_pair.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace slice_evidence_edits_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddNode;
using tarsk_test::ValueOf;

constexpr int kSlices = 3;

// Plate node P (State0, State1, p2) with an order-1 temporal arc P -> P and
// uniform tables, three slices.
struct Plate {
  Plate() {
    p = AddCpt(net, "P", 3);
    EXPECT_EQ(Def()->RenameOutcome(2, "p2"), 0);
    EXPECT_EQ(net.SetTemporalType(p, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(kSlices), 0);
    EXPECT_EQ(net.AddTemporalArc(p, p, 1), 0);
    MakeUniform();
  }
  VRK_nodeDef* Def() { return net.GetNode(p)->GetDefinition(); }
  VRK_nodeVal* Value() { return net.GetNode(p)->GetValue(); }
  // An edit leaves rows that no longer sum to 1 (a removed outcome's share
  // goes): the tables are made uniform again over the outcomes P has.
  void MakeUniform() {
    const int n = Def()->GetNumberOfOutcomes();
    EXPECT_EQ(Def()->SetDefinition(std::vector<double>(n, 1.0 / n)), 0);
    EXPECT_EQ(Def()->SetTemporalDefinition(1, std::vector<double>(n * n, 1.0 / n)), 0);
  }
  // P's posterior in the slice, after an update that must succeed.
  std::vector<double> Posterior(int slice) {
    EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    const std::vector<double> all = ValueOf(net, p);
    const size_t n = all.size() / kSlices;
    return std::vector<double>(all.begin() + slice * n, all.begin() + (slice + 1) * n);
  }
  VRK_network net;
  int p;
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    ASSERT_FALSE(std::isnan(actual[i])) << "entry " << i;
    EXPECT_NEAR(actual[i], expected[i], 1e-12) << "entry " << i;
  }
}

VRK_intArray Ints(const std::vector<int>& items) {
  VRK_intArray out;
  for (int x : items) out.Add(x);
  return out;
}

int SetOutcomes(VRK_nodeDef* def, const std::vector<const char*>& ids, const std::vector<int>& map) {
  VRK_stringArray names;
  for (const char* id : ids) names.Add(id);
  return def->ChangeOrderOfOutcomesWithAddAndRemove(names, Ints(map));
}

TEST(SliceEvidenceEdits, FindingsAndLikelihoodsFollowTheOutcomeEditsInEverySlice) {
  struct Case {
    const char* name;
    int finding;                      // -1: the likelihoods instead
    std::vector<double> likelihoods;  // as set
    std::function<int(VRK_nodeDef*)> edit;
    // After the edit: the finding (-1: none), the likelihoods as read back
    // (empty: none) and the posterior in the slice.
    int findingAfter;
    std::vector<double> likelihoodsAfter;
    std::vector<double> posterior;
  } cases[] = {
      {"setOutcomes reorders the likelihoods", -1, {0.1, 0.2, 0.7},
       [](VRK_nodeDef* d) { return SetOutcomes(d, {"p2", "State0", "State1"}, {2, 0, 1}); }, -1, {0.7, 0.1, 0.2},
       {0.7, 0.1, 0.2}},
      {"setOutcomes reorders a finding", 2, {},
       [](VRK_nodeDef* d) { return SetOutcomes(d, {"p2", "State0", "State1"}, {2, 0, 1}); }, 0, {}, {1, 0, 0}},
      {"a reordering moves a finding", 0, {}, [](VRK_nodeDef* d) { return d->ChangeOrderOfOutcomes(Ints({1, 2, 0})); },
       2, {}, {0, 0, 1}},
      {"an insertion before a finding moves it", 2, {},
       [](VRK_nodeDef* d) { return d->InsertOutcome(1, "nn"); }, 3, {}, {0, 0, 0, 1}},
      {"an insertion after a finding leaves it", 0, {}, [](VRK_nodeDef* d) { return d->InsertOutcome(1, "nn"); }, 0,
       {}, {1, 0, 0, 0}},
      {"an insertion gives the new outcome likelihood 0", -1, {0.1, 0.2, 0.7},
       [](VRK_nodeDef* d) { return d->InsertOutcome(0, "nn"); }, -1, {0, 0.1, 0.2, 0.7}, {0, 0.1, 0.2, 0.7}},
      {"removing an outcome before a finding moves it", 2, {}, [](VRK_nodeDef* d) { return d->RemoveOutcome(0); },
       1, {}, {0, 1}},
      {"removing the observed outcome removes the finding", 2, {},
       [](VRK_nodeDef* d) { return d->RemoveOutcome(2); }, -1, {}, {0.5, 0.5}},
      {"removing an outcome scales the rest of the likelihoods again", -1, {0.1, 0.2, 0.7},
       [](VRK_nodeDef* d) { return d->RemoveOutcome(1); }, -1, {0.125, 0.875}, {0.125, 0.875}},
      {"likelihoods left all 0 go", -1, {0, 0, 1}, [](VRK_nodeDef* d) { return d->RemoveOutcome(2); }, -1, {},
       {0.5, 0.5}},
      // Scaled, (5e-324, 1, 1) would read (0, 0.5, 0.5): the likelihoods as
      // set keep the smallest one positive.
      {"the likelihoods as set are scaled again", -1, {5e-324, 1, 1},
       [](VRK_nodeDef* d) { return d->RemoveOutcome(2); }, -1, {5e-324, 1}, {5e-324, 1}},
      {"setOutcomes with outcomes removed and added", -1, {0.1, 0.2, 0.7},
       [](VRK_nodeDef* d) { return SetOutcomes(d, {"a", "p2", "b", "State0"}, {-1, 2, -1, 0}); }, -1,
       {0, 0.875, 0, 0.125}, {0, 0.875, 0, 0.125}},
      {"setOutcomes without the observed outcome removes the finding", 1, {},
       [](VRK_nodeDef* d) { return SetOutcomes(d, {"p2", "State0"}, {2, 0}); }, -1, {}, {0.5, 0.5}},
  };
  for (const Case& c : cases) {
    for (int slice : {0, 2}) {
      SCOPED_TRACE(testing::Message() << c.name << ", slice " << slice);
      Plate t;
      if (c.finding >= 0)
        ASSERT_EQ(t.Value()->SetTemporalEvidence(slice, c.finding), 0);
      else
        ASSERT_EQ(t.Value()->SetTemporalEvidence(slice, c.likelihoods), 0);
      ASSERT_EQ(c.edit(t.Def()), 0) << t.net.GetLogger()->GetLastErrorMessage();
      t.MakeUniform();
      EXPECT_EQ(t.Value()->GetTemporalEvidence(slice), c.findingAfter >= 0 ? c.findingAfter : -2);
      std::vector<double> read;
      const int status = t.Value()->GetTemporalEvidence(slice, read);
      if (c.likelihoodsAfter.empty()) {
        EXPECT_NE(status, 0);
        EXPECT_FALSE(t.Value()->IsTemporalVirtualEvidence(slice));
      } else {
        ASSERT_EQ(status, 0);
        ExpectNear(read, c.likelihoodsAfter);
        if (c.likelihoodsAfter[0] == 5e-324) { EXPECT_EQ(read[0], 5e-324); }
      }
      // The slices without evidence are uniform over the outcomes P has.
      const std::vector<double> posterior = t.Posterior(slice);
      ExpectNear(posterior, c.posterior);
      const std::vector<double> other = t.Posterior(1);
      ExpectNear(other, std::vector<double>(other.size(), 1.0 / other.size()));
    }
  }
}

// A node with intervals observed as a number: the number stays while its
// outcome does, and goes with it, in slice 0 as later.
TEST(SliceEvidenceEdits, ANumberGoesWithTheOutcomeItWasFoundIn) {
  for (int removed : {0, 1}) {
    for (int slice : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "outcome " << removed << " removed, slice " << slice);
      VRK_network net;
      const int n = AddCpt(net, "N", 3);
      auto* disc = static_cast<VRK_discDef*>(net.GetNode(n)->GetDefinition());
      ASSERT_EQ(disc->SetIntervals(std::vector<double>{0, 1, 2, 3}, false), 0);
      ASSERT_EQ(net.SetTemporalType(n, VRK_node::kPlate), 0);
      ASSERT_EQ(net.SetNumberOfSlices(2), 0);
      VRK_nodeVal* value = net.GetNode(n)->GetValue();
      ASSERT_EQ(value->SetTemporalEvidence(slice, 1.5), 0);
      ASSERT_EQ(disc->RemoveOutcome(removed), 0);
      ASSERT_EQ(disc->SetDefinition(std::vector<double>{0.5, 0.5}), 0);
      double number = 0;
      const bool kept = removed != 1;
      EXPECT_EQ(value->GetTemporalEvidence(slice, number) == 0, kept);
      if (kept) { EXPECT_EQ(number, 1.5); }
      EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    }
  }
}

// A plate decision D (a, b) with a plate utility U(a) = 1, U(b) = 5, b
// taken in both slices: an outcome inserted before b leaves b taken.
TEST(SliceEvidenceEdits, ADecisionTakenInEverySliceStaysTakenAfterAnInsertion) {
  VRK_network net;
  const int d = tarsk_test::AddWithOutcomes(net, 17, "D", {"a", "b"}, {});
  const int u = AddNode(net, 8, "U", 0);
  for (int h : {d, u}) ASSERT_EQ(net.SetTemporalType(h, VRK_node::kPlate), 0);
  ASSERT_EQ(net.AddArc(d, u), 0);
  ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{1, 5}), 0);
  ASSERT_EQ(net.SetNumberOfSlices(2), 0);
  VRK_nodeVal* value = net.GetNode(d)->GetValue();
  for (int slice : {0, 1}) ASSERT_EQ(value->SetTemporalEvidence(slice, 1), 0);
  ASSERT_EQ(net.GetNode(d)->GetDefinition()->InsertOutcome(0, "New"), 0);
  for (int slice : {0, 1}) EXPECT_EQ(value->GetTemporalEvidence(slice), 2);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
  ExpectNear(ValueOf(net, u), {5, 5});
}

// A new type keeps in every slice what the node's new value keeps of its
// own evidence: a decision a finding, a chance node likelihoods too, and a
// utility or equation node nothing; the update then answers.
TEST(SliceEvidenceEdits, ANewTypeKeepsInEverySliceWhatItKeepsInSliceZero) {
  struct Case {
    int type;
    bool findingKept, likelihoodsKept;
  } cases[] = {{17, true, false}, {8, false, false}, {4, false, false}, {146, true, true}, {20, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    VRK_network net;
    // X observed and Y with likelihoods, each in slices 0 and 2.
    const int x = AddCpt(net, "X", 2);
    const int y = AddCpt(net, "Y", 2);
    for (int h : {x, y}) ASSERT_EQ(net.SetTemporalType(h, VRK_node::kPlate), 0);
    ASSERT_EQ(net.SetNumberOfSlices(kSlices), 0);
    for (int slice : {0, 2}) {
      ASSERT_EQ(net.GetNode(x)->GetValue()->SetTemporalEvidence(slice, 1), 0);
      ASSERT_EQ(net.GetNode(y)->GetValue()->SetTemporalEvidence(slice, std::vector<double>{0.2, 0.9}), 0);
    }
    for (int h : {x, y}) ASSERT_EQ(net.GetNode(h)->ChangeType(c.type), 0) << net.GetLogger()->GetLastErrorMessage();
    for (int slice : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "slice " << slice);
      EXPECT_EQ(net.GetNode(x)->GetValue()->GetTemporalEvidence(slice) == 1, c.findingKept);
      EXPECT_EQ(net.GetNode(y)->GetValue()->IsTemporalVirtualEvidence(slice), c.likelihoodsKept);
    }
    // A truth table makes its first outcome certain: the finding 1 is
    // impossible there. Equation nodes need equations first.
    if (c.type == 20) {
      EXPECT_EQ(net.UpdateBeliefs(), -43);
    } else if (c.type != 4) {
      EXPECT_EQ(net.UpdateBeliefs(), 0) << net.GetLogger()->GetLastErrorMessage();
    }
    // And back to a chance node: what is kept comes back as it was.
    for (int h : {x, y}) ASSERT_EQ(net.GetNode(h)->ChangeType(18), 0) << net.GetLogger()->GetLastErrorMessage();
    for (int slice : {0, 2}) {
      EXPECT_EQ(net.GetNode(x)->GetValue()->GetTemporalEvidence(slice) == 1, c.findingKept);
      EXPECT_EQ(net.GetNode(y)->GetValue()->IsTemporalVirtualEvidence(slice), c.likelihoodsKept);
    }
  }
}

// Likelihoods read back scaled to sum 1 in every slice, as in slice 0, on
// an anchor node and on the copies of the unrolled network; the network's
// copy and the update keep both forms.
TEST(SliceEvidenceEdits, LikelihoodsReadBackScaledInEverySlice) {
  VRK_network net;
  const int p = AddCpt(net, "P", 2);
  const int a = AddCpt(net, "A", 2);
  ASSERT_EQ(net.SetTemporalType(p, VRK_node::kPlate), 0);
  ASSERT_EQ(net.SetTemporalType(a, VRK_node::kAnchor), 0);
  ASSERT_EQ(net.SetNumberOfSlices(kSlices), 0);
  const std::vector<double> set = {0.2, 0.9}, scaled = {0.2 / 1.1, 0.9 / 1.1};
  for (int slice = 0; slice < kSlices; slice++)
    ASSERT_EQ(net.GetNode(p)->GetValue()->SetTemporalEvidence(slice, set), 0);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetVirtualEvidence(set), 0);
  VRK_network copy(net);
  for (VRK_network* n : {&net, &copy}) {
    for (int slice = 0; slice < kSlices; slice++) {
      std::vector<double> read;
      ASSERT_EQ(n->GetNode(p)->GetValue()->GetTemporalEvidence(slice, read), 0);
      ExpectNear(read, scaled);
      VRK_likelihoodPair pair;
      ASSERT_EQ(n->GetNode(p)->GetValue()->GetTemporalLikelihoods(slice, pair), 0);
      EXPECT_EQ(pair.Given(), set);
    }
    std::vector<double> read;
    ASSERT_EQ(n->GetNode(a)->GetValue()->GetTemporalEvidence(0, read), 0);
    ExpectNear(read, scaled);
  }
  VRK_network unrolled;
  std::vector<int> map;
  ASSERT_EQ(net.UnrollNetwork(unrolled, map), 0);
  for (int slice = 0; slice < kSlices; slice++) {
    const int id = unrolled.FindNode(slice == 0 ? "P" : ("P_" + std::to_string(slice)).c_str());
    ASSERT_GE(id, 0);
    std::vector<double> read;
    ASSERT_EQ(unrolled.GetNode(id)->GetValue()->GetVirtualEvidence(read), 0);
    ExpectNear(read, scaled);
  }
}

}  // namespace

}  // namespace slice_evidence_edits_test
