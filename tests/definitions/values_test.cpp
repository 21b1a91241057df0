/*
 * Exercises the value object a network node holds: evidence set as an outcome, a number,
 * likelihoods, an implied outcome or an intervention, and what may replace or clear it. Tests
 * build a fresh network, fetch the node's value through the network by handle, and check return
 * codes together with the state left behind, since a refused call must leave earlier evidence as
 * it was. 0 is success; a negative code has meaning only for the call that returned it, so -2 is a
 * bad outcome in one place and nothing to clear in another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/belief_vector.h"
#include "definitions/disc_def.h"
#include "definitions/saved_evidence.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/value_validity.h"

namespace values_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::Value;
using tarsk_test::ValueOf;

// The cast is unchecked, so the handle must belong to a node whose definition really is a
// VRK_discDef.
VRK_discDef* Disc(VRK_network& net, int h) {
  return static_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition());
}

TEST(Values, OutcomeEvidence) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  VRK_nodeVal* v = Value(net, x);
  EXPECT_EQ(v->GetType(), 3);
  // With nothing observed, GetEvidence answers -2 rather than an outcome index, so callers must
  // test for a negative result before indexing with it.
  EXPECT_EQ(v->GetEvidence(), -2);
  EXPECT_EQ(v->GetEvidenceId(), nullptr);
  ASSERT_EQ(v->SetEvidence(1), 0);
  // Evidence alone fills the value: outcome 1 of 3 gives 0, 1, 0 and marks it valid with no
  // UpdateBeliefs call.
  EXPECT_EQ(ValueOf(net, x), std::vector<double>({0, 1, 0}));
  EXPECT_TRUE(v->IsValid());
  EXPECT_TRUE(v->HasRealEvidence());
  EXPECT_STREQ(v->GetEvidenceId(), "State1");
  EXPECT_EQ(v->SetEvidence(3), -2);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Outcome 3 is out of range for node 'x', which has 3 outcomes");
  EXPECT_EQ(v->SetEvidence(-1), -2);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Outcome -1 is out of range for node 'x', which has 3 outcomes");
  // Both refused indices, 3 and -1, lie just outside the range 0 to 2; the observation of outcome
  // 1 and its numbers outlive them.
  EXPECT_EQ(v->GetEvidence(), 1);
  EXPECT_EQ(ValueOf(net, x), std::vector<double>({0, 1, 0}));
  ASSERT_EQ(v->SetEvidence("State2"), 0);
  EXPECT_EQ(v->GetEvidence(), 2);
  // An unknown outcome identifier has its own code, -30, apart from the -2 of an index out of
  // range.
  EXPECT_EQ(v->SetEvidence("nope"), -30);
  double value;
  // The evidence was entered as an outcome, so there is no number to read back; value stays unread
  // because the call fails.
  EXPECT_EQ(v->GetContEvidence(value), -51);
  EXPECT_EQ(v->ClearEvidence(), 0);
  EXPECT_FALSE(v->HasEvidence());
  EXPECT_FALSE(v->IsValid());
  // Clearing twice is reported, not ignored: the second call finds no evidence and returns -2.
  EXPECT_EQ(v->ClearEvidence(), -2);
}

TEST(Values, NumericEvidenceThroughIntervals) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  VRK_nodeVal* v = Value(net, x);
  // The double overload needs intervals to place the number in; before SetIntervals it refuses
  // with -3.
  EXPECT_EQ(v->SetEvidence(2.5), -3);
  // Four edges bound three outcomes: 0 to 1, 1 to 3 and 3 to 7. The number 2.5 falls in the
  // second, outcome 1, while 8.0 lies past the last edge and is refused.
  ASSERT_EQ(Disc(net, x)->SetIntervals(std::vector<double>{0, 1, 3, 7}, false), 0);
  ASSERT_EQ(v->SetEvidence(2.5), 0);
  EXPECT_EQ(v->GetEvidence(), 1);
  double value = 0;
  EXPECT_EQ(v->GetContEvidence(value), 0);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(v->SetEvidence(8.0), -2);
  // Passing an int picks the outcome overload. It names the same outcome 1, yet drops the stored
  // 2.5, so GetContEvidence fails afterwards.
  ASSERT_EQ(v->SetEvidence(1), 0);
  EXPECT_EQ(v->GetContEvidence(value), -51);
}

// An outcome added or removed beside the observed one keeps the number the
// node was observed at, not only the outcome it lies in.
TEST(Values, NumericEvidenceOutlivesTheEditsOfOtherOutcomes) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  ASSERT_EQ(Disc(net, x)->SetIntervals(std::vector<double>{0, 1, 3, 7}, false), 0);
  ASSERT_EQ(Disc(net, x)->SetDefinition(std::vector<double>{0.2, 0.3, 0.5}), 0);
  VRK_nodeVal* v = Value(net, x);
  ASSERT_EQ(v->SetEvidence(2.5), 0);
  struct Step {
    // A field of -1 means that edit is not made in the step. The steps build on one another:
    // inserting at 0 shifts the observed outcome from 1 to 2, removing 0 brings it back to 1, and
    // removing 2, above it, leaves it at 1.
    int insertAt, removeAt, outcome;
  } steps[] = {{0, -1, 2}, {-1, 0, 1}, {-1, 2, 1}};
  for (const Step& step : steps) {
    ASSERT_EQ(step.insertAt >= 0 ? Disc(net, x)->InsertOutcome(step.insertAt, "low")
                                 : Disc(net, x)->RemoveOutcome(step.removeAt),
              0);
    EXPECT_EQ(v->GetEvidence(), step.outcome);
    double value = 0;
    ASSERT_EQ(v->GetContEvidence(value), 0);
    EXPECT_EQ(value, 2.5);
  }
}

TEST(Values, PropagatedEvidenceMayOnlyBeConfirmed) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  VRK_nodeVal* v = Value(net, x);
  // Sets an implied outcome directly, with no other node to imply it, so that the rules between
  // implied and real evidence can be checked alone.
  ASSERT_EQ(v->SetPropagatedEvidence(2), 0);
  EXPECT_TRUE(v->HasPropagatedEvidence());
  EXPECT_EQ(v->GetEvidence(), 2);
  EXPECT_EQ(v->SetPropagatedEvidence(1), -2);
  // Real evidence against the implied outcome gets -26, the code for a contradiction, and the
  // implied outcome 2 stays in place.
  EXPECT_EQ(v->SetEvidence(0), -26);
  EXPECT_TRUE(v->HasPropagatedEvidence());
  EXPECT_EQ(v->GetEvidence(), 2);
  // Propagated evidence is not what ClearEvidence clears.
  EXPECT_EQ(v->ClearEvidence(), -2);
  // Observing the very outcome that was implied is accepted and turns it into real evidence; from
  // then on the propagated calls can neither change nor clear it.
  ASSERT_EQ(v->SetEvidence(2), 0);
  EXPECT_TRUE(v->HasRealEvidence());
  EXPECT_EQ(v->SetPropagatedEvidence(1), -2);
  EXPECT_EQ(v->ClearPropagatedEvidence(), -2);
}

TEST(Values, VirtualEvidence) {
  // Likelihoods are stored divided by their sum: 0.2 and 0.2 become 0.5 and 0.5. The refusals
  // differ by code: -3 for a zero sum, -4 for an entry below 0, above 1 or NaN, -2 for a count
  // other than the node's two outcomes.
  const struct {
    std::vector<double> given;
    int expected;
    std::vector<double> stored;
  } cases[] = {
      {{0.2, 0.2}, 0, {0.5, 0.5}},
      {{0.3, 0.7}, 0, {0.3, 0.7}},
      // A sum near 1 is scaled all the same.
      {{0.3, 0.7000049}, 0, {0.3 / 1.0000049, 0.7000049 / 1.0000049}},
      {{1, 1e-6}, 0, {1 / 1.000001, 1e-6 / 1.000001}},
      // Likelihoods whose sum is subnormal (its reciprocal overflows).
      {{4.9e-324, 0.0}, 0, {1.0, 0.0}},
      {{0x1p-1070, 0x3p-1070}, 0, {0.25, 0.75}},
      {{0.0, 0.0}, -3, {}},
      {{1.2, 0.0}, -4, {}},
      {{-0.1, 0.5}, -4, {}},
      {{NAN, 0.5}, -4, {}},
      {{0.1, 0.2, 0.3}, -2, {}},
  };
  for (const auto& c : cases) {
    VRK_network net;
    int x = net.AddNode(18, "x");
    VRK_nodeVal* v = Value(net, x);
    EXPECT_EQ(v->SetVirtualEvidence(c.given), c.expected);
    std::vector<double> stored;
    // After a refusal there is nothing to read: the getter returns -2 and leaves the vector empty,
    // which matches the empty stored list of those cases.
    EXPECT_EQ(v->GetVirtualEvidence(stored), c.expected == 0 ? 0 : -2);
    ASSERT_EQ(stored.size(), c.stored.size());
    for (size_t i = 0; i < stored.size(); i++) EXPECT_DOUBLE_EQ(stored[i], c.stored[i]);
  }
  VRK_network net;
  int x = net.AddNode(18, "x");
  VRK_nodeVal* v = Value(net, x);
  // Unlike ClearEvidence, which returns -2 when there is nothing to clear, this call returns -3.
  EXPECT_EQ(v->ClearVirtualEvidence(), -3);
  ASSERT_EQ(v->SetEvidence(0), 0);
  VRK_doubleArray likelihoods;
  likelihoods.Add(0.4);
  likelihoods.Add(0.6);
  ASSERT_EQ(v->SetVirtualEvidence(likelihoods), 0);
  // Virtual evidence takes the place of the observation and does not count as evidence for
  // HasEvidence; code that must see both has to ask both questions.
  EXPECT_FALSE(v->HasEvidence());
  EXPECT_TRUE(v->HasVirtualEvidence());
  VRK_doubleArray out;
  ASSERT_EQ(v->GetVirtualEvidence(out), 0);
  EXPECT_EQ(out[1], 0.6);
  // Evidence replaces virtual evidence, and clearing removes either.
  ASSERT_EQ(v->SetEvidence(1), 0);
  EXPECT_FALSE(v->HasVirtualEvidence());
  ASSERT_EQ(v->SetVirtualEvidence(likelihoods), 0);
  EXPECT_EQ(v->ClearEvidence(), 0);
  EXPECT_FALSE(v->HasVirtualEvidence());
}

TEST(Values, Means) {
  VRK_network net;
  int x = net.AddNode(18, "x");
  VRK_nodeVal* v = Value(net, x);
  double mean, sd;
  // With neither point values nor evidence there is nothing to average, and both calls refuse with
  // -4.
  EXPECT_EQ(v->GetMean(mean), -4);
  EXPECT_EQ(v->GetStdDev(sd), -4);
  // Outcome 1 stands for the point value 6. Observing it puts all the mass there, so the mean is
  // exactly 6 and the deviation exactly 0.
  Disc(net, x)->SetPointValues(std::vector<double>{2, 6});
  ASSERT_EQ(v->SetEvidence(1), 0);
  ASSERT_EQ(v->GetMean(mean), 0);
  EXPECT_EQ(mean, 6);
  ASSERT_EQ(v->GetStdDev(sd), 0);
  EXPECT_EQ(sd, 0);
  VRK_doubleArray means, sds;
  EXPECT_EQ(v->GetTemporalMeanStdDev(means, sds), -51);
}

TEST(Values, SavedEvidenceSurvivesATypeChange) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  ASSERT_EQ(Value(net, x)->SetVirtualEvidence(std::vector<double>{0.2, 0.3, 0.5}), 0);
  // The value is fetched through the network again after a type change, so the test does not rely
  // on a pointer taken before it.
  ASSERT_EQ(net.GetNode(x)->ChangeType(20), 0);
  std::vector<double> v;
  ASSERT_EQ(Value(net, x)->GetVirtualEvidence(v), 0);
  EXPECT_EQ(v, std::vector<double>({0.2, 0.3, 0.5}));

  // Propagated evidence is derived again under the new definition, never
  // turned into an observation: here nothing implies it.
  int y = AddCpt(net, "y", 2);
  ASSERT_EQ(Value(net, y)->SetPropagatedEvidence(1), 0);
  ASSERT_EQ(net.GetNode(y)->ChangeType(20), 0);
  EXPECT_FALSE(Value(net, y)->HasEvidence());

  int z = net.AddNode(18, "z");
  Disc(net, z)->SetIntervals(std::vector<double>{0, 1, 2}, false);
  ASSERT_EQ(Value(net, z)->SetEvidence(1.5), 0);
  // The snapshot keeps both the number and the outcome it falls in: with edges 0, 1 and 2, the
  // number 1.5 lies in outcome 1. It is only inspected here; ChangeType below has to carry the
  // evidence over by itself.
  VRK_savedEvidence saved(&net, z);
  Value(net, z)->SaveEvidence(saved);
  EXPECT_EQ(saved.kind, VRK_savedEvidence::kValue);
  EXPECT_EQ(saved.outcome, 1);
  EXPECT_EQ(saved.value, 1.5);
  ASSERT_EQ(net.GetNode(z)->ChangeType(20), 0);
  double value;
  EXPECT_EQ(Value(net, z)->GetContEvidence(value), 0);
  EXPECT_EQ(value, 1.5);
  // A utility takes no evidence.
  ASSERT_EQ(net.GetNode(z)->ChangeType(8), 0);
  EXPECT_FALSE(Value(net, z)->HasEvidence());
  EXPECT_EQ(Value(net, z)->SetEvidence(0), -51);
}

TEST(Values, IndexingParents) {
  VRK_network net;
  int a = AddCpt(net, "a", 3);
  int d = net.AddNode(17, "d");
  int u = net.AddNode(8, "u");
  VRK_nodeVal* dv = Value(net, d);
  // Handle 9 names no node in this network of three, so it is refused with -2.
  EXPECT_EQ(dv->AddIndexingParent(9), -2);
  ASSERT_EQ(dv->AddIndexingParent(a), 0);
  // Adding a parent that is already listed succeeds without listing it twice, so the dimension is
  // not multiplied again.
  ASSERT_EQ(dv->AddIndexingParent(a), 0);
  EXPECT_EQ(dv->GetIndexingParents().GetSize(), 1);
  // Indexed by a, the value has 3 entries, one per outcome of a, and not 3 times the decision's
  // own 2. Once the parents are cleared it is back to 2.
  EXPECT_EQ(ValueOf(net, d).size(), 3u);
  // A node whose value already lists this one is not taken.
  EXPECT_EQ(Value(net, a)->AddIndexingParent(d), 0);
  EXPECT_EQ(Value(net, a)->GetIndexingParents().GetSize(), 0);
  // A decision adds its dimension; a utility has no states: it is listed
  // without one.
  VRK_nodeVal* uv = Value(net, u);
  ASSERT_EQ(uv->AddIndexingParent(d), 0);
  ASSERT_EQ(uv->AddIndexingParent(net.AddNode(8, "w")), 0);
  EXPECT_EQ(uv->GetIndexingParents().GetSize(), 2);
  // Two parents are listed but the size is 2: the decision brings its two states and the utility w
  // brings none.
  EXPECT_EQ(ValueOf(net, u).size(), 2u);
  dv->ClearIndexingParents();
  EXPECT_EQ(dv->GetIndexingParents().GetSize(), 0);
  EXPECT_EQ(ValueOf(net, d).size(), 2u);
}

TEST(Values, ControlledValues) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 2, {a});
  int c = AddCpt(net, "c", 2, {b});
  int s = AddCpt(net, "s", 2);
  // The rows (1, 0) and (0, 1) make t copy s, so observing s in outcome 0 implies t in outcome 0.
  // The pair is cut off from the chain a, b, c, to show what an intervention there leaves alone.
  int t = AddCpt(net, "t", 2, {s}, {1, 0, 0, 1});
  ASSERT_EQ(Value(net, c)->SetEvidence(1), 0);
  EXPECT_FALSE(Value(net, a)->CanBeControlled());
  EXPECT_EQ(Value(net, a)->ControlValue(0), -2);
  // The refusal names the observation in the way.
  EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
            "Cannot control node 'a': its descendant 'c' is observed, and an intervention cannot be set on a node "
            "whose effects are observed (clear the evidence of 'c' first)");
  // Only observed descendants stand in the way; c's own observation does not keep c from being
  // controlled.
  EXPECT_TRUE(Value(net, c)->CanBeControlled());
  ASSERT_EQ(Value(net, c)->ClearEvidence(), 0);

  ASSERT_EQ(Value(net, s)->SetEvidence(0), 0);
  ASSERT_TRUE(Value(net, t)->HasPropagatedEvidence());
  // No update runs in this test, so the values are marked valid by hand; otherwise the checks
  // after ControlValue could not tell an invalidated value from one never computed.
  for (int h : {a, c, t}) Value(net, h)->MarkValid();
  ASSERT_EQ(Value(net, b)->ControlValue(1), 0);
  EXPECT_TRUE(Value(net, b)->IsControlled());
  EXPECT_EQ(Value(net, b)->GetEvidence(), 1);
  // The intervention on b invalidates its parent a as well as its child c.
  for (int h : {a, c}) {
    EXPECT_FALSE(Value(net, h)->IsValid()) << h;
    EXPECT_FALSE(Value(net, h)->HasPropagatedEvidence()) << h;
  }
  // t follows from s, which the intervention on b does not touch: its
  // implied outcome is derived again and shown.
  EXPECT_TRUE(Value(net, t)->HasPropagatedEvidence());
  EXPECT_TRUE(Value(net, t)->IsValid());
  EXPECT_TRUE(Value(net, s)->IsValid());
  // A controlled descendant does not stop its ancestors being controlled.
  EXPECT_TRUE(Value(net, a)->CanBeControlled());
  ASSERT_EQ(Value(net, b)->ClearControlledValue(), 0);
  EXPECT_FALSE(Value(net, b)->HasEvidence());
  // Clearing a control that is no longer there succeeds, in contrast to a second ClearEvidence.
  EXPECT_EQ(Value(net, b)->ClearControlledValue(), 0);
}

TEST(Values, TemporalEvidenceNeedsAPlateNode) {
  VRK_network net;
  int x = AddCpt(net, "x", 2);
  VRK_nodeVal* v = Value(net, x);
  ASSERT_EQ(v->SetEvidence(1), 0);
  // Without a plate type, reading slice 0 still answers from the node's own evidence and later
  // slices hold none, but the temporal setters refuse with -51 even for slice 0.
  EXPECT_EQ(v->GetTemporalEvidence(0), 1);
  EXPECT_EQ(v->GetTemporalEvidence(1), -2);
  EXPECT_TRUE(v->IsTemporalEvidence(0));
  EXPECT_FALSE(v->IsTemporalEvidence(3));
  EXPECT_FALSE(v->HasTemporalEvidence());
  std::vector<double> likelihoods;
  EXPECT_EQ(v->SetTemporalEvidence(0, 1), -51);
  EXPECT_EQ(v->SetTemporalEvidence(2, 0.5), -51);
  EXPECT_EQ(v->SetTemporalEvidence(2, likelihoods), -51);
  EXPECT_EQ(v->ClearTemporalEvidence(0), -51);
  EXPECT_EQ(v->ClearAllTemporalEvidence(), -51);
  EXPECT_EQ(v->CheckTemporalValueValid(), -51);
  VRK_sliceOutcomeList outcomes;
  VRK_sliceValueList values;
  VRK_sliceVirtualList virtuals;
  EXPECT_EQ(v->SetTemporalEvidenceLists(outcomes, values, virtuals), -51);
  EXPECT_EQ(v->GetTemporalEvidenceLists(outcomes, values, virtuals), -51);
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), -51);
}

// Slice 0 of a plate node is the node's own evidence; later slices belong to
// the dynamic-network part, which holds none here.
TEST(Values, TemporalEvidenceOfAPlateNode) {
  VRK_network net;
  int x = AddCpt(net, "x", 3);
  net.GetNode(x)->SetTemporalTypeField(3);
  VRK_nodeVal* v = Value(net, x);
  // The plate type on the node is not enough: until MakeDbnImpl gives the network its dynamic
  // part, a later slice is refused with -2.
  EXPECT_EQ(v->SetTemporalEvidence(2, 1), -2);
  net.MakeDbnImpl();
  ASSERT_EQ(v->SetTemporalEvidence(0, 1), 0);
  EXPECT_EQ(v->GetEvidence(), 1);
  // In contrast to a node outside the plate, evidence in slice 0 does not make the value valid.
  EXPECT_FALSE(v->IsValid());
  EXPECT_TRUE(v->HasTemporalEvidence());
  EXPECT_EQ(v->CheckTemporalValueValid(), -4);
  EXPECT_EQ(v->ClearTemporalEvidence(2), -4);

  VRK_sliceOutcomeList outcomes;
  VRK_sliceValueList values;
  VRK_sliceVirtualList virtuals;
  // Three empty lists are refused with -3 instead of being taken as a request to clear, and the
  // finding in slice 0 stays.
  EXPECT_EQ(v->SetTemporalEvidenceLists(outcomes, values, virtuals), -3);
  EXPECT_EQ(v->GetEvidence(), 1);
  // Entries are pairs of slice and finding. Outcome 3 is one past the last of three outcomes, and
  // the next entry fails for its negative slice.
  outcomes.push_back({0, 3});
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), -2);
  outcomes[0] = {-1, 0};
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), -2);
  outcomes.clear();
  values.push_back({1, 0.5});
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), -51);
  values.clear();
  // Two likelihoods do not fit three outcomes; with a third the list passes, although its sum is
  // 1.5.
  virtuals.push_back({1, {0.5, 0.5}});
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), -2);
  virtuals[0].second.push_back(0.5);
  EXPECT_EQ(v->CheckTemporalEvidenceLists(outcomes, values, virtuals), 0);

  virtuals.clear();
  // The check above stored nothing: only the finding set earlier, outcome 1 in slice 0, comes
  // back.
  EXPECT_EQ(v->GetTemporalEvidenceLists(outcomes, values, virtuals), 0);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], std::make_pair(0, 1));
  EXPECT_EQ(v->ClearTemporalEvidence(0), 0);
  // Slice 0 held the only finding, so once it is cleared there is nothing left and the call
  // returns -4.
  EXPECT_EQ(v->ClearAllTemporalEvidence(), -4);
}

TEST(Values, PolicyValuesTakeNoVirtualEvidence) {
  VRK_network net;
  int d = net.AddNode(17, "d");
  VRK_nodeVal* v = Value(net, d);
  EXPECT_EQ(v->GetType(), 6);
  EXPECT_EQ(v->SetVirtualEvidence(std::vector<double>{0.5, 0.5}), -51);
  ASSERT_EQ(v->SetEvidence(1), 0);
  // The clone carries the evidence along and belongs to the caller, who has to delete it.
  VRK_nodeVal* copy = v->Clone(&net);
  EXPECT_EQ(copy->GetType(), 6);
  EXPECT_EQ(copy->GetEvidence(), 1);
  delete copy;
}

}  // namespace

}  // namespace values_test
