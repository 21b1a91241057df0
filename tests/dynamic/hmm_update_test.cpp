// The dynamic belief update of a hidden-Markov chain against the
// forward-backward recursion computed here.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace hmm_update_test {

namespace {

using tarsk_test::AddCpt;

const double kPrior[2] = {0.6, 0.4};
const double kStep[2][2] = {{0.7, 0.3}, {0.25, 0.75}};
const double kSeen[2][2] = {{0.9, 0.1}, {0.2, 0.8}};

// Rain (plate, self-arc of order 1) with its umbrella child; with a note,
// also the plate node Note below the umbrella, made first so that its handle
// comes before the others.
struct Hmm {
  explicit Hmm(int slices, bool withNote = false) {
    if (withNote) note = AddCpt(net, "Note", 2, {}, {0.5, 0.5});
    rain = AddCpt(net, "Rain", 2, {}, {kPrior[0], kPrior[1]});
    umbrella = AddCpt(net, "Umbrella", 2, {rain}, {kSeen[0][0], kSeen[0][1], kSeen[1][0], kSeen[1][1]});
    if (withNote) {
      EXPECT_EQ(net.AddArc(umbrella, note), 0);
      EXPECT_EQ(net.GetNode(note)->GetDefinition()->SetDefinition(std::vector<double>{0.8, 0.2, 0.3, 0.7}), 0);
      EXPECT_EQ(net.SetTemporalType(note, 3), 0);
    }
    // Children first: a plate node cannot have a contemporal child.
    EXPECT_EQ(net.SetTemporalType(umbrella, 3), 0);
    EXPECT_EQ(net.SetTemporalType(rain, 3), 0);
    EXPECT_EQ(net.SetNumberOfSlices(slices), 0);
    EXPECT_EQ(net.AddTemporalArc(rain, rain, 1), 0);
    EXPECT_EQ(net.GetNode(rain)->GetDefinition()->SetTemporalDefinition(
                  1, std::vector<double>{kStep[0][0], kStep[0][1], kStep[1][0], kStep[1][1]}),
              0);
  }
  VRK_network net;
  int rain, umbrella, note = -1;
};

// Posteriors of rain in every slice given the umbrella seen (-1: unseen).
std::vector<std::vector<double>> ForwardBackward(const std::vector<int>& seen) {
  size_t n = seen.size();
  auto like = [&](size_t t, int r) { return seen[t] < 0 ? 1.0 : kSeen[r][seen[t]]; };
  std::vector<std::vector<double>> alpha(n, std::vector<double>(2)), beta(n, std::vector<double>(2, 1.0));
  for (int r = 0; r < 2; r++) alpha[0][r] = kPrior[r] * like(0, r);
  for (size_t t = 1; t < n; t++)
    for (int r = 0; r < 2; r++)
      alpha[t][r] = (alpha[t - 1][0] * kStep[0][r] + alpha[t - 1][1] * kStep[1][r]) * like(t, r);
  for (size_t t = n - 1; t-- > 0;)
    for (int r = 0; r < 2; r++)
      beta[t][r] = kStep[r][0] * like(t + 1, 0) * beta[t + 1][0] + kStep[r][1] * like(t + 1, 1) * beta[t + 1][1];
  std::vector<std::vector<double>> post(n, std::vector<double>(2));
  for (size_t t = 0; t < n; t++) {
    double z = alpha[t][0] * beta[t][0] + alpha[t][1] * beta[t][1];
    for (int r = 0; r < 2; r++) post[t][r] = alpha[t][r] * beta[t][r] / z;
  }
  return post;
}

void ExpectPosteriors(const VRK_matrix& table, const std::vector<std::vector<double>>& expected) {
  ASSERT_EQ(table.GetNumberOfDimensions(), 2);
  ASSERT_EQ(table.GetSizeOfDimension(0), static_cast<int>(expected.size()));
  ASSERT_EQ(table.GetSizeOfDimension(1), 2);
  for (size_t t = 0; t < expected.size(); t++)
    for (int r = 0; r < 2; r++) EXPECT_NEAR(table[static_cast<int>(t * 2 + r)], expected[t][r], 1e-12) << t;
}

TEST(DynamicUpdate, HiddenMarkovChainMatchesForwardBackward) {
  Hmm hmm(4);
  VRK_nodeVal* seen = hmm.net.GetNode(hmm.umbrella)->GetValue();
  ASSERT_EQ(seen->SetTemporalEvidence(0, 0), 0);
  ASSERT_EQ(seen->SetTemporalEvidence(1, 1), 0);
  ASSERT_EQ(hmm.net.UpdateBeliefs(), 0);
  VRK_nodeVal* rain = hmm.net.GetNode(hmm.rain)->GetValue();
  ASSERT_TRUE(rain->IsValid());
  ExpectPosteriors(*rain->GetMatrix(), ForwardBackward({0, 1, -1, -1}));
  // The umbrella's own rows: observed slices are certain.
  const VRK_matrix& u = *seen->GetMatrix();
  EXPECT_DOUBLE_EQ(u[0], 1.0);
  EXPECT_DOUBLE_EQ(u[3], 1.0) << u[0] << " " << u[1] << " " << u[2] << " " << u[3] << " " << u[4];
}

TEST(DynamicUpdate, VirtualEvidenceInALaterSliceWeighsLikeALikelihood) {
  Hmm hmm(3);
  VRK_nodeVal* seen = hmm.net.GetNode(hmm.umbrella)->GetValue();
  ASSERT_EQ(seen->SetTemporalEvidence(2, 0), 0);
  ASSERT_EQ(hmm.net.UpdateBeliefs(), 0);
  ExpectPosteriors(*hmm.net.GetNode(hmm.rain)->GetValue()->GetMatrix(), ForwardBackward({-1, -1, 0}));
  // Likelihoods proportional to the umbrella's table rows for "seen" give
  // the same answer when put directly on rain in slice 2.
  ASSERT_EQ(seen->ClearTemporalEvidence(2), 0);
  VRK_nodeVal* rain = hmm.net.GetNode(hmm.rain)->GetValue();
  ASSERT_EQ(rain->SetTemporalEvidence(2, std::vector<double>{kSeen[0][0], kSeen[1][0]}), 0);
  ASSERT_EQ(hmm.net.UpdateBeliefs(), 0);
  ExpectPosteriors(*rain->GetMatrix(), ForwardBackward({-1, -1, 0}));
}

// Setting the umbrella from outside (an intervention) in slice 0 tells
// nothing of the rain: only the umbrella seen in slice 2 does. The note below
// the umbrella is observed too, and its handle comes first: the intervention
// must still be possible in the unrolled network.
TEST(DynamicUpdate, AControlledValueStaysAnInterventionWhenUnrolled) {
  for (bool relevance : {true, false}) {
    SCOPED_TRACE(relevance ? "relevance reasoning on" : "relevance reasoning off");
    Hmm hmm(4, true);
    hmm.net.SetRelevanceOn(relevance);
    VRK_nodeVal* umbrella = hmm.net.GetNode(hmm.umbrella)->GetValue();
    ASSERT_EQ(umbrella->ControlValue(0), 0);
    ASSERT_EQ(hmm.net.GetNode(hmm.note)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(umbrella->SetTemporalEvidence(2, 1), 0);
    ASSERT_EQ(hmm.net.UpdateBeliefs(), 0) << hmm.net.GetLogger()->GetLastErrorMessage();
    std::vector<std::vector<double>> rain = ForwardBackward({-1, -1, 1, -1});
    ExpectPosteriors(*hmm.net.GetNode(hmm.rain)->GetValue()->GetMatrix(), rain);
    // The umbrella: set in slice 0, seen in slice 2, else from the rain.
    std::vector<std::vector<double>> expected(4);
    for (int t = 0; t < 4; t++)
      for (int u = 0; u < 2; u++) expected[t].push_back(rain[t][0] * kSeen[0][u] + rain[t][1] * kSeen[1][u]);
    expected[0] = {1, 0};
    expected[2] = {0, 1};
    ExpectPosteriors(*umbrella->GetMatrix(), expected);
    EXPECT_TRUE(umbrella->IsControlled());
  }
}

TEST(DynamicUpdate, AThousandSlicesWithEvidenceEverywhere) {
  const int n = 1000;
  Hmm hmm(n);
  VRK_nodeVal* seen = hmm.net.GetNode(hmm.umbrella)->GetValue();
  std::vector<int> pattern(n);
  for (int t = 0; t < n; t++) {
    pattern[t] = (t * 7 / 3) % 2;
    ASSERT_EQ(seen->SetTemporalEvidence(t, pattern[t]), 0);
  }
  ASSERT_EQ(hmm.net.UpdateBeliefs(), 0);
  ExpectPosteriors(*hmm.net.GetNode(hmm.rain)->GetValue()->GetMatrix(), ForwardBackward(pattern));
}

// Ten plate nodes in a row per slice, the last feeding the first of the next
// slice: a chain of 10,000 nodes through 1,000 slices, walked without
// running out of stack. Each step keeps its parent's outcome with chance
// 0.9, so node k steps from the start shows the chain's closed form.
TEST(DynamicUpdate, ALongChainThroughAThousandSlices) {
  const int width = 10, slices = 1000;
  VRK_network net;
  std::vector<int> row;
  for (int i = 0; i < width; i++) {
    std::string id = "X" + std::to_string(i);
    row.push_back(i == 0 ? AddCpt(net, id.c_str(), 2, {}, {1.0, 0.0})
                         : AddCpt(net, id.c_str(), 2, {row.back()}, {0.9, 0.1, 0.1, 0.9}));
  }
  for (int i = width - 1; i >= 0; i--) ASSERT_EQ(net.SetTemporalType(row[i], 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(slices), 0);
  ASSERT_EQ(net.AddTemporalArc(row.back(), row.front(), 1), 0);
  ASSERT_EQ(net.GetNode(row.front())->GetDefinition()->SetTemporalDefinition(1, std::vector<double>{0.9, 0.1, 0.1, 0.9}),
            0);
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  const VRK_matrix& last = *net.GetNode(row.back())->GetValue()->GetMatrix();
  for (int s : {0, 1, 7, slices - 1}) {
    int steps = s * width + width - 1;
    EXPECT_NEAR(last[s * 2], tarsk_test::FlipChainKeeps(0.1, steps), 1e-9) << s;
  }
}

TEST(DynamicUpdate, AFailedUnrolledUpdateLeavesTheValuesAlone) {
  Hmm hmm(3);
  ASSERT_EQ(hmm.net.UpdateBeliefs(), 0);
  VRK_nodeVal* rain = hmm.net.GetNode(hmm.rain)->GetValue();
  VRK_matrix before = *rain->GetMatrix();
  // Outcome 5 does not exist: the slice copy refuses it.
  ASSERT_EQ(hmm.net.GetNode(hmm.umbrella)->GetValue()->SetTemporalEvidence(2, 5), 0);
  rain->MarkValid();
  EXPECT_NE(hmm.net.UpdateBeliefs(), 0);
  EXPECT_TRUE(*rain->GetMatrix() == before);
  EXPECT_TRUE(rain->IsValid());
  EXPECT_GT(hmm.net.GetLogger()->GetNumberOfErrors(), 0);
}

// A temporal table the update cannot read is named after the plate node and
// its order, as its setter names it, not after the slice copy that holds it
// in the unrolled network ("Node 'Rain_1'", or a generated identifier where
// a node of the network is called Rain_1 already), also when the network
// was read from a file. A table of an order no slice reaches is not read.
TEST(DynamicUpdate, ABadTemporalTableIsNamedAfterItsNodeAndOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> table;
    int slices;
    bool rain1;  // a node of the network is called Rain_1
    const char* fault;  // null: the update succeeds
  };
  const Case cases[] = {
      {"NaN", {0.7, 0.3, nan, 0.75}, 3, false, "row 1 of its probability table for order 1 holds a NaN entry"},
      {"NaN beside Rain_1", {0.7, 0.3, nan, 0.75}, 3, true,
       "row 1 of its probability table for order 1 holds a NaN entry"},
      {"short row", {0.7, 0.2, 0.25, 0.75}, 3, false,
       "row 0 of its probability table for order 1 sums to 0.9 instead of 1"},
      {"negative", {0.7, 0.3, 1.25, -0.25}, 2, false,
       "row 1 of its probability table for order 1 holds the negative entry -0.25"},
      {"one slice", {0.7, 0.3, nan, 0.75}, 1, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hmm hmm(c.slices);
    if (c.rain1) AddCpt(hmm.net, "Rain_1", 2, {}, {0.5, 0.5});
    ASSERT_EQ(hmm.net.GetNode(hmm.rain)->GetDefinition()->SetTemporalDefinition(1, c.table), 0);
    std::string text;
    ASSERT_EQ(hmm.net.WriteString(text), 0);
    for (bool read : {false, true}) {
      VRK_network fromFile;
      if (read) {
        ASSERT_EQ(tarsk_test::ReadXvrk(fromFile, text), 0);
      }
      VRK_network& net = read ? fromFile : hmm.net;
      if (c.fault == nullptr) {
        EXPECT_EQ(net.UpdateBeliefs(), 0);
        continue;
      }
      EXPECT_EQ(net.UpdateBeliefs(), -4);
      EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()), std::string("Node 'Rain': ") + c.fault);
    }
  }
}

}  // namespace

}  // namespace hmm_update_test
