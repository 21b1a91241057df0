// A refused update of an influence diagram or of a network with equation
// nodes changes no value: a solve resets and reshapes every value before it
// finds the evidence impossible, and the equation sampler empties every
// node's samples before it finds a node without a valid one. Each value
// goes back as it was: valid or not, its entries, the nodes that index it,
// an equation node's samples and their statistics, and the note that the
// values are a solve's (a later change must still make them stale).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/influence_diagrams.h"
#include "support/network_builder.h"
#include "support/refusal_checks.h"
#include "support/value_validity.h"

namespace refused_solve_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::AddEquation;
using tarsk_test::EquationValueOf;
using tarsk_test::TestAndActDiagram;
using tarsk_test::Value;
using tarsk_test::ValueOf;

// Every value's indexing parents, valid or not, in handle order.
std::vector<std::vector<int>> Indexing(VRK_network& net) {
  std::vector<std::vector<int>> out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_intArray& list = Value(net, h)->GetIndexingParents();
    out.emplace_back(list.Items(), list.Items() + list.GetSize());
  }
  return out;
}

// H -> X <- D1, X -> D2, U(D1, H, D2) (support/influence_diagrams.h): a
// solve indexes X by D1 and H and D2 by D1 and X. Each way below makes the
// evidence impossible after a good solve, every configuration of D1 and X
// then of probability 0:
// - "X's table": X = x0 observed, and with relevance reasoning off X's
//   table made (0, 1) in every row (a change the values do not hear of);
// - "likelihoods on H": H's table (1, 0) from the start, and with relevance
//   reasoning off the likelihoods (0, 1) on H;
// - "relevance on": as the last, relevance reasoning on, so that only the
//   values of the evidence (X = x0) are valid before the update.
// With a second utility V(D2) = (1, 0), Cooper's solver adds a node of its
// own to sum the utilities and deletes it again.
TEST(RefusedSolve, AnImpossibleSolveLeavesEveryValueAndItsIndexingParents) {
  const char* ways[] = {"X's table", "likelihoods on H", "relevance on"};
  for (int algorithm : {0, 1})
    for (bool twoUtilities : {false, true})
      for (int way = 0; way < 3; way++) {
        std::string where = std::string(ways[way]) + ", influence-diagram algorithm " + std::to_string(algorithm) +
                            (twoUtilities ? ", two utilities" : "");
        TestAndActDiagram g;
        VRK_network& net = g.net;
        net.SetDefaultIDAlgorithm(static_cast<unsigned>(algorithm));
        if (twoUtilities) tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "V", 0, {g.d2}, {1, 0});
        // The best-policy solver needs the first decision's parents
        // observed: D1 has none.
        if (way == 0) {
          ASSERT_EQ(Value(net, g.x)->SetEvidence(0), 0) << where;
        } else {
          ASSERT_EQ(net.GetNode(g.h)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0) << where;
          if (way == 2) {
            ASSERT_EQ(Value(net, g.x)->SetEvidence(0), 0) << where;
          }
        }
        ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        ASSERT_TRUE(net.HasSolvedValues()) << where;
        if (way < 2) {
          net.SetRelevanceOn(false);
          // Cooper's solver indexes the decisions' values by what is known
          // before them (D2 by D1 and X unless X is observed).
          if (algorithm == 0 && way == 1) {
            EXPECT_EQ(Value(net, g.d2)->GetIndexingParents().GetSize(), 2) << where;
          }
        }
        if (way == 0) {
          ASSERT_EQ(net.GetNode(g.x)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}), 0)
              << where;
        } else {
          ASSERT_EQ(Value(net, g.h)->SetVirtualEvidence(std::vector<double>{0, 1}), 0) << where;
        }
        // Off, the values stay as the solve left them; on, only X's.
        EXPECT_EQ(Value(net, g.d1)->IsValid(), way < 2) << where;
        if (way == 2) {
          EXPECT_TRUE(Value(net, g.x)->IsValid()) << where;
        }
        tarsk_test::NetworkState before = tarsk_test::CaptureState(net);
        std::vector<std::vector<int>> indexing = Indexing(net);
        bool solved = net.HasSolvedValues();
        tarsk_test::ExpectNextRefusal(net);
        int status = net.UpdateBeliefs();
        EXPECT_EQ(status, -43) << where;
        tarsk_test::CheckRefusal(net, status, before, where);
        EXPECT_EQ(Indexing(net), indexing) << where;
        EXPECT_EQ(net.HasSolvedValues(), solved) << where;
        EXPECT_EQ(net.GetNumberOfNodes(), twoUtilities ? 6 : 5) << where;
        if (way == 1) {
          // The values are still the last solve's: a change of evidence the
          // walk takes makes them stale.
          net.SetRelevanceOn(true);
          ASSERT_EQ(Value(net, g.h)->ClearEvidence(), 0) << where;
          EXPECT_EQ(tarsk_test::Invalid(net).size(), static_cast<size_t>(net.GetNumberOfNodes())) << where;
          EXPECT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
        }
      }
}

// The statistics of an equation node's value, with its samples.
struct Sampled {
  bool valid;
  std::vector<double> samples;
  double mean = 0, deviation = 0, minimum = 0, maximum = 0;
  bool operator==(const Sampled& o) const {
    return valid == o.valid && samples == o.samples && mean == o.mean && deviation == o.deviation &&
           minimum == o.minimum && maximum == o.maximum;
  }
};

Sampled SampledOf(VRK_network& net, int h) {
  const VRK_equationEvaluation* value = EquationValueOf(net, h);
  Sampled s{value->IsValid(), value->GetSamples()};
  if (s.valid) value->GetSampleStats(&s.mean, &s.deviation, &s.minimum, &s.maximum);
  return s;
}

// x = Uniform(1, 2) -> y = Sqrt(x); z = Normal(0, 1), c = 5 and W (0.3, 0.7)
// apart. After a good update, x = -1 observed leaves y no valid sample: -5.
// The sampler emptied every node's samples before it found y. With
// relevance reasoning on, the evidence makes every value but x's stale (one
// run draws them all); off, every value stays as the first update left it,
// and each keeps its samples.
TEST(RefusedSolve, AFailedSamplingOfEquationsLeavesEveryValue) {
  for (bool relevance : {true, false}) {
    std::string where = relevance ? "relevance on" : "relevance off";
    VRK_network net;
    net.SetNumberOfSamples(200);
    int x = AddEquation(net, "x", "x = Uniform(1, 2)", -5, 5);
    int y = AddEquation(net, "y", "y = Sqrt(x)", -5, 5);
    int z = AddEquation(net, "z", "z = Normal(0, 1)", -10, 10);
    int c = AddEquation(net, "c", "c = 5", 0, 10);
    int w = AddCpt(net, "W", 2, {}, {0.3, 0.7});
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(EquationValueOf(net, z)->GetSamples().size(), 200u) << where;
    net.SetRelevanceOn(relevance);
    ASSERT_EQ(Value(net, x)->SetEvidence(-1.0), 0) << where;
    EXPECT_EQ(Value(net, y)->IsValid(), !relevance) << where;
    std::vector<Sampled> before;
    for (int h : {x, y, z, c}) before.push_back(SampledOf(net, h));
    tarsk_test::NetworkState state = tarsk_test::CaptureState(net);
    std::vector<double> wBefore = ValueOf(net, w);
    tarsk_test::ExpectNextRefusal(net);
    int status = net.UpdateBeliefs();
    EXPECT_EQ(status, -5) << where;
    tarsk_test::CheckRefusal(net, status, state, where);
    std::vector<Sampled> after;
    for (int h : {x, y, z, c}) after.push_back(SampledOf(net, h));
    for (size_t i = 0; i < after.size(); i++) EXPECT_TRUE(after[i] == before[i]) << where << " node " << i;
    EXPECT_TRUE(Value(net, x)->IsValid()) << where;
    EXPECT_EQ(Value(net, w)->IsValid(), !relevance) << where;
    if (relevance) continue;
    EXPECT_EQ(ValueOf(net, w), wBefore) << where;
    double mean = 0;
    ASSERT_EQ(Value(net, c)->GetMean(mean), 0) << where;
    EXPECT_EQ(mean, 5.0) << where;
    EXPECT_EQ(after[1].samples.size(), 200u) << where;
  }
}

}  // namespace

}  // namespace refused_solve_test
