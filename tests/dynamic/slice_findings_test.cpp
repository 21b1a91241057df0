// Findings of plate nodes in any slice are refused as the findings of an
// ordinary network are: -26, nothing set, where the findings of every
// slice together leave some family with probability 0 under the
// propagation rules, whatever the order in which they were set, and named
// after the dynamic network's node and slice, not a node of the private
// unrolled network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace slice_findings_test {

namespace {

using tarsk_test::AddCpt;

// X -> X of order 1 copying the slice before (1, 0 | 0, 1), three slices.
struct Copying {
  Copying() {
    x = AddCpt(net, "X", 2, {}, {0.5, 0.5});
    EXPECT_EQ(net.SetTemporalType(x, VRK_node::kPlate), 0);
    EXPECT_EQ(net.SetNumberOfSlices(3), 0);
    EXPECT_EQ(net.AddTemporalArc(x, x, 1), 0);
    EXPECT_EQ(net.GetNode(x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
  }
  VRK_nodeVal* Value() { return net.GetNode(x)->GetValue(); }
  VRK_network net;
  int x;
};

struct Finding {
  int slice, outcome;
};

TEST(SliceFindings, AContradictionAcrossSlicesIsRefusedWhateverTheOrder) {
  struct Case {
    std::vector<Finding> findings;  // the last one is refused
    const char* refused;            // the copy named in the reason
  } cases[] = {
      {{{0, 0}, {1, 1}}, "slice 1"},
      {{{1, 1}, {0, 0}}, "slice 0"},
      {{{2, 1}, {0, 0}}, "slice 0"},
      {{{0, 0}, {2, 1}}, "slice 2"},
      {{{1, 0}, {2, 1}}, "slice 2"},
  };
  for (const Case& c : cases) {
    const Finding& last = c.findings.back();
    SCOPED_TRACE(testing::Message() << "refused: outcome " << last.outcome << " in " << c.refused);
    Copying t;
    for (size_t i = 0; i + 1 < c.findings.size(); i++)
      ASSERT_EQ(t.Value()->SetTemporalEvidence(c.findings[i].slice, c.findings[i].outcome), 0);
    t.net.GetLogger()->Flush();
    EXPECT_EQ(t.Value()->SetTemporalEvidence(last.slice, last.outcome), -26);
    const std::string message = t.net.GetLogger()->GetLastErrorMessage();
    const std::string start = "Outcome 'State" + std::to_string(last.outcome) + "' of 'X' in " + c.refused +
                              " contradicts the evidence of the dynamic network";
    EXPECT_EQ(message.rfind(start, 0), 0u) << message;
    EXPECT_EQ(message.find("X_"), std::string::npos) << message;
    // Nothing was set: the slice holds what it held, and the rest stays.
    EXPECT_EQ(t.Value()->GetTemporalEvidence(last.slice), -2);
    for (size_t i = 0; i + 1 < c.findings.size(); i++)
      EXPECT_EQ(t.Value()->GetTemporalEvidence(c.findings[i].slice), c.findings[i].outcome);
    // Findings that agree are taken, and the update answers them.
    ASSERT_EQ(t.Value()->SetTemporalEvidence(last.slice, 1 - last.outcome), 0);
    EXPECT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
  }
}

// The unrolled network the findings are tested on is kept between
// findings: each clearing, change of a table and finding of another node
// is what the next test sees.
TEST(SliceFindings, EachChangeOfEvidenceOrTablesCountsForTheNextFinding) {
  Copying t;
  const int y = AddCpt(t.net, "Y", 2, {}, {0.5, 0.5});
  ASSERT_EQ(t.net.SetTemporalType(y, VRK_node::kPlate), 0);
  VRK_nodeVal* yv = t.net.GetNode(y)->GetValue();
  ASSERT_EQ(yv->SetTemporalEvidence(1, 1), 0);  // unrelated to X
  ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 0), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), -26);
  ASSERT_EQ(t.Value()->ClearEvidence(), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), -26);  // X in slice 2 still says 0
  ASSERT_EQ(t.Value()->ClearTemporalEvidence(2), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 0), -26);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  // Replacing a finding is tested without the one it replaces.
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  // The temporal table turned over: each slice is the other outcome.
  ASSERT_EQ(t.net.GetNode(t.x)->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0, 1, 1, 0}), 0);
  ASSERT_EQ(t.Value()->ClearTemporalEvidence(2), 0);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), -26);
  EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 0), 0);
  EXPECT_EQ(t.Value()->SetEvidence(1), -26);
  EXPECT_EQ(t.Value()->SetEvidence(0), 0);
  EXPECT_EQ(yv->GetTemporalEvidence(1), 1);
  EXPECT_EQ(t.net.UpdateBeliefs(), 0) << t.net.GetLogger()->GetLastErrorMessage();
}

// Whether any table holds an entry of 0 is kept between findings while the
// model is unchanged: a table given a 0 after findings were taken unchecked
// is read again by the next finding, an own table as a temporal one.
TEST(SliceFindings, ATableGivenAZeroAfterFindingsCountsForTheNext) {
  for (bool temporal : {true, false}) {
    SCOPED_TRACE(temporal ? "temporal table" : "own table");
    Copying t;
    VRK_nodeDef* def = t.net.GetNode(t.x)->GetDefinition();
    ASSERT_EQ(def->SetTemporalDefinition(1, std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
    ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);  // nothing to refuse: no zero anywhere
    ASSERT_EQ(t.Value()->SetTemporalEvidence(1, 1), 0);
    if (temporal) {
      ASSERT_EQ(def->SetTemporalDefinition(1, std::vector<double>{1, 0, 0, 1}), 0);
      EXPECT_EQ(t.Value()->SetEvidence(0), -26);  // slice 0 = 0 keeps slice 1 at 0
      EXPECT_EQ(t.Value()->SetEvidence(1), 0);
    } else {
      // Y copies X in each slice once its own table says so.
      const int y = AddCpt(t.net, "Y", 2);
      ASSERT_EQ(t.net.SetTemporalType(y, VRK_node::kPlate), 0);
      ASSERT_EQ(t.net.AddArc(t.x, y), 0);
      ASSERT_EQ(t.net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.5, 0.5}), 0);
      VRK_nodeVal* yv = t.net.GetNode(y)->GetValue();
      ASSERT_EQ(yv->SetTemporalEvidence(2, 0), 0);
      ASSERT_EQ(t.net.GetNode(y)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0, 1}), 0);
      EXPECT_EQ(t.Value()->SetTemporalEvidence(2, 1), -26);  // replacing X's finding in slice 2
      EXPECT_EQ(t.Value()->GetTemporalEvidence(2), 1);       // the finding it would replace stays
      EXPECT_EQ(yv->SetTemporalEvidence(1, 0), -26);         // X is 1 in slice 1
      EXPECT_EQ(yv->SetTemporalEvidence(1, 1), 0);
    }
  }
}

// Through setEvidence, the finding of slice 0, as through the temporal
// setter.
TEST(SliceFindings, TheOrdinaryFindingOfAPlateNodeIsSliceZeros) {
  Copying t;
  ASSERT_EQ(t.Value()->SetTemporalEvidence(2, 1), 0);
  EXPECT_EQ(t.Value()->SetEvidence(0), -26);
  EXPECT_FALSE(t.Value()->HasEvidence());
  EXPECT_EQ(t.Value()->SetEvidence(1), 0);
}

// A number selects the interval's outcome, and is checked alike.
TEST(SliceFindings, ANumberIsCheckedAsTheOutcomeItSelects) {
  Copying t;
  ASSERT_EQ(static_cast<VRK_discDef*>(t.net.GetNode(t.x)->GetDefinition())->SetIntervals(std::vector<double>{0, 1, 2}, false), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 0.5), 0);
  t.net.GetLogger()->Flush();
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 1.5), -26);
  EXPECT_EQ(std::string(t.net.GetLogger()->GetLastErrorMessage()).rfind("The number 1.5 of 'X' in slice 1 ", 0), 0u)
      << t.net.GetLogger()->GetLastErrorMessage();
  EXPECT_EQ(t.Value()->SetTemporalEvidence(1, 0.25), 0);
}

// With relevance reasoning off, findings are taken unchecked, as in an
// ordinary network, and the update refuses what they rule out, naming the
// node and the slice rather than the unrolled network's copy.
TEST(SliceFindings, WithRelevanceOffTheUpdateRefusesThem) {
  Copying t;
  t.net.SetRelevanceOn(false);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(0, 0), 0);
  ASSERT_EQ(t.Value()->SetTemporalEvidence(1, 1), 0);
  t.net.GetLogger()->Flush();
  EXPECT_EQ(t.net.UpdateBeliefs(), -43);
  const std::string message = t.net.GetLogger()->GetLastErrorMessage();
  EXPECT_NE(message.find("X in slice 1"), std::string::npos) << message;
  EXPECT_EQ(message.find("X_1"), std::string::npos) << message;
}

}  // namespace

}  // namespace slice_findings_test
