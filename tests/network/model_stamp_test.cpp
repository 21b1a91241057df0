// The model stamp: every change of what the network computes with besides
// its evidence moves it, so that an object keeping a private copy of the
// network (a diagnosis session's ranker) takes a new one; evidence, targets,
// belief updates and reads leave it alone, so that such copies survive an
// observation and an update.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"

namespace model_stamp_test {

namespace {

using tarsk_test::AddCpt;

// A (0.3, 0.7) -> B (0.9, 0.1 | 0.2, 0.8), C (0.5, 0.5) apart, and an
// equation node E.
struct Fixture {
  // The handles come back from the builders in the order of creation, and B can name A as its
  // parent only because A already exists. B's table holds one row per outcome of A, so A = 0 gives
  // (0.9, 0.1) and A = 1 gives (0.2, 0.8). E gets the bounds -4 and 4 but no intervals, which the
  // second test relies on.
  Fixture() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
    e = tarsk_test::AddEquation(net, "E", "E=Normal(0,1)", -4, 4);
  }
  VRK_network net;
  int a, b, c, e;
};

// One row of a test table: the name goes into the failure trace, and apply acts on a fixture made
// for that row alone.
struct Change {
  const char* name;
  std::function<void(Fixture&)> apply;
};

// The cast gives null when the definition is not a VRK_discDef, and the callers dereference the
// result unchecked, so pass it the table nodes A, B or C and not the equation node E.
VRK_discDef* Disc(Fixture& f, int h) { return dynamic_cast<VRK_discDef*>(f.net.GetNode(h)->GetDefinition()); }

// Applies each change to a new fixture and compares the stamp before and after. The check is for
// inequality, so it does not matter by how much a change moves the stamp or how many times. A new
// setter that affects results belongs here as another row.
TEST(ModelStamp, EveryChangeOfTheModelMovesIt) {
  // Declared outside the loop because a fixture's network is handed its address; this way it
  // outlives each network that uses it.
  tarsk_test::EnumerationAlgorithm oracle;
  const Change changes[] = {
      {"a table", [](Fixture& f) { f.net.GetNode(f.b)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5}); }},
      {"a table written in place",
       [](Fixture& f) {
         // Nothing is written through the pointer. Asking for the table for change must move the
         // stamp by itself, since later writes through a raw pointer pass by the network
         // unnoticed.
         VRK_matrix* table = nullptr;
         f.net.GetNode(f.a)->GetDefinition()->GetDefinitionForChange(table);
       }},
      {"an arc added", [](Fixture& f) { f.net.AddArc(f.c, f.b); }},
      {"an arc removed", [](Fixture& f) { f.net.RemoveArc(f.a, f.b); }},
      {"parents reordered",
       [](Fixture& f) {
         // B needs a second parent before there is an order to change. Adding that arc moves the
         // stamp too, so the check in the loop would pass even if the permutation did nothing; the
         // stamp is therefore read again after the arc and compared here.
         f.net.AddArc(f.c, f.b);
         VRK_intArray order;
         order.Add(1);
         order.Add(0);
         unsigned long long before = f.net.GetModelStamp();
         f.net.PermuteParents(f.b, order);
         EXPECT_NE(f.net.GetModelStamp(), before);
       }},
      {"a node added", [](Fixture& f) { AddCpt(f.net, "D", 2); }},
      {"a node deleted", [](Fixture& f) { f.net.DeleteNode(f.c); }},
      {"an outcome added", [](Fixture& f) { Disc(f, f.a)->AddOutcome("third"); }},
      {"an outcome removed",
       [](Fixture& f) {
         // C starts with outcomes 0 and 1, so the added one has index 2 and can be removed again.
         // As with the parents, the addition moves the stamp by itself, and the inner comparison
         // isolates the removal.
         Disc(f, f.c)->AddOutcome("third");
         unsigned long long before = f.net.GetModelStamp();
         Disc(f, f.c)->RemoveOutcome(2);
         EXPECT_NE(f.net.GetModelStamp(), before);
       }},
      {"outcomes reordered",
       [](Fixture& f) {
         // The order (1, 0) swaps the two outcomes of A.
         VRK_intArray order;
         order.Add(1);
         order.Add(0);
         Disc(f, f.a)->ChangeOrderOfOutcomes(order);
       }},
      {"a node type", [](Fixture& f) { f.net.GetNode(f.c)->ChangeType(VRK_nodeDef::kTruthTable); }},
      {"a node identifier", [](Fixture& f) { f.net.GetNode(f.c)->Header().SetId("Renamed"); }},
      {"a cost", [](Fixture& f) { f.net.GetNode(f.b)->SetCostValues({2.5}); }},
      {"a cost arc", [](Fixture& f) { f.net.AddCostArc(f.a, f.b); }},
      {"a diagnosis type", [](Fixture& f) { f.net.GetNode(f.b)->SetDiagType(VRK_node::kDiagObservation); }},
      {"a ranked test", [](Fixture& f) { f.net.GetNode(f.b)->SetRanked(true); }},
      {"a mandatory test", [](Fixture& f) { f.net.GetNode(f.b)->SetMandatory(true); }},
      {"a fault outcome", [](Fixture& f) { Disc(f, f.a)->SetFaultOutcome(0, true); }},
      {"a default outcome", [](Fixture& f) { Disc(f, f.b)->SetDefaultOutcome(1); }},
      {"an equation", [](Fixture& f) { tarsk_test::EquationOf(f.net, f.e)->SetEquation("E=Normal(1,1)", nullptr, nullptr); }},
      {"discretization intervals",
       [](Fixture& f) {
         tarsk_test::EquationOf(f.net, f.e)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4);
       }},
      {"the algorithm", [](Fixture& f) { f.net.SetDefaultBNAlgorithm(2); }},
      {"the samples", [](Fixture& f) { f.net.SetNumberOfSamples(123); }},
      {"the seed", [](Fixture& f) { f.net.SetRandSeed(7); }},
      {"zero avoidance", [](Fixture& f) { f.net.SetZeroAvoidance(false); }},
      {"an algorithm put in place of the engine's", [&oracle](Fixture& f) { f.net.SetAlgorithmOverride(0, &oracle); }},
      {"a copy onto the network",
       [](Fixture& f) {
         // The other network holds an A with the same table as the fixture's own, yet copying it
         // over must count as a change, because B, C and E are replaced as well.
         VRK_network other;
         AddCpt(other, "A", 2, {}, {0.3, 0.7});
         f.net.Copy(other, 0);
       }},
      {"the network read anew",
       [](Fixture& f) {
         std::string text;
         // The text comes from this same network, so reading it back brings no new content, and
         // the stamp must move all the same. A failing ASSERT in a lambda leaves the lambda only;
         // the loop then still compares the stamps.
         ASSERT_EQ(f.net.WriteString(text), 0);
         ASSERT_EQ(f.net.ReadString(text.c_str()), 0);
       }},
      {"the network cleaned up", [](Fixture& f) { f.net.CleanUp(); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    Fixture f;
    unsigned long long before = f.net.GetModelStamp();
    change.apply(f);
    EXPECT_NE(f.net.GetModelStamp(), before);
  }
}

TEST(ModelStamp, EvidenceTargetsUpdatesAndReadsLeaveIt) {
  // These rows start from a network that is already updated and has B = 0 observed, unlike those
  // of the first test.
  const Change kept[] = {
      {"a finding", [](Fixture& f) { f.net.GetNode(f.b)->GetValue()->SetEvidence(1); }},
      {"a finding cleared",
       [](Fixture& f) {
         // B carries the finding set in the loop below, so there is something to clear and 0 is
         // expected.
         ASSERT_EQ(f.net.GetNode(f.b)->GetValue()->ClearEvidence(), 0);
       }},
      {"likelihoods", [](Fixture& f) { f.net.GetNode(f.a)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 0.8}); }},
      {"a controlled value", [](Fixture& f) { f.net.GetNode(f.c)->GetValue()->ControlValue(1); }},
      {"all evidence cleared", [](Fixture& f) { f.net.ClearAllEvidence(); }},
      {"a number as evidence", [](Fixture& f) { f.net.GetNode(f.e)->GetValue()->SetEvidence(0.5); }},
      {"a target", [](Fixture& f) { f.net.SetTarget(f.b, true); }},
      {"a belief update", [](Fixture& f) { f.net.UpdateBeliefs(); }},
      {"values read", [](Fixture& f) { tarsk_test::ValueOf(f.net, f.b); }},
      {"a copy of the network taken", [](Fixture& f) { VRK_network copy(f.net, 0); }},
  };
  for (const Change& change : kept) {
    SCOPED_TRACE(change.name);
    Fixture f;
    // Evidence to clear, for the cases that clear it.
    ASSERT_EQ(f.net.GetNode(f.b)->GetValue()->SetEvidence(0), 0);
    // The first update gives the equation node, which has no intervals of
    // its own, its default discretization: a change of the model, once.
    ASSERT_EQ(tarsk_test::EquationOf(f.net, f.e)->GetNumberOfIntervals(), 0);
    // Must run before the stamp is read. Otherwise the row that updates beliefs would also include
    // the one-time discretization of E and fail.
    f.net.UpdateBeliefs();
    ASSERT_GT(tarsk_test::EquationOf(f.net, f.e)->GetNumberOfIntervals(), 0);
    unsigned long long before = f.net.GetModelStamp();
    change.apply(f);
    EXPECT_EQ(f.net.GetModelStamp(), before);
  }
}

}  // namespace

}  // namespace model_stamp_test
