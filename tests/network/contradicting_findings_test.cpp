// Impossible evidence that relevance reasoning off let through is refused
// naming the findings that make it so, under every exact algorithm, in the
// order of identifiers however the network was built; evidence that a
// likelihood or the tables make impossible keeps the update's own words;
// the messages of the update stay in their order, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "network/bn_algorithm.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace contradicting_findings_test {

namespace {

// Rain -> Wet, rain always wetting (Wet | Rain = yes: (1, 0)), and Other
// alone, made in the given order; relevance reasoning off.
struct Garden {
  explicit Garden(bool rainFirst) {
    if (!rainFirst) other = tarsk_test::AddWithOutcomes(net, 18, "Other", {"x", "y"}, {});
    rain = tarsk_test::AddWithOutcomes(net, 18, "Rain", {"yes", "no"}, {});
    wet = tarsk_test::AddWithOutcomes(net, 18, "Wet", {"yes", "no"}, {rain});
    if (rainFirst) other = tarsk_test::AddWithOutcomes(net, 18, "Other", {"x", "y"}, {});
    EXPECT_EQ(net.GetNode(rain)->GetDefinition()->SetDefinition(std::vector<double>{0.2, 0.8}), 0);
    EXPECT_EQ(net.GetNode(wet)->GetDefinition()->SetDefinition(std::vector<double>{1, 0, 0.15, 0.85}), 0);
    net.SetRelevanceOn(false);
  }
  VRK_network net;
  int rain = -1, wet = -1, other = -1;
};

}  // namespace

TEST(ContradictingFindings, TheRefusalNamesTheFindingsThatContradictOneAnother) {
  const char* const kNamed =
      ", so the evidence is impossible: the findings 'Rain' = 'yes' and 'Wet' = 'no' contradict one another";
  for (bool rainFirst : {true, false})
    for (bool wetSetFirst : {true, false})
      for (int code : {int{VRK_bnAlgorithm::kClustering}, int{VRK_bnAlgorithm::kPolytree}, int{VRK_bnAlgorithm::kCliqueEngine},
                       int{VRK_bnAlgorithm::kRelevanceDecomposition}, VRK_bnAlgorithm::kRelevanceDecomposition + 1}) {
        SCOPED_TRACE(testing::Message() << "Rain made first " << rainFirst << ", Wet's finding set first "
                                        << wetSetFirst << ", code " << code);
        Garden g(rainFirst);
        g.net.SetDefaultBNAlgorithm(code);
        if (wetSetFirst) { ASSERT_EQ(g.net.GetNode(g.wet)->GetValue()->SetEvidence(1), 0); }
        ASSERT_EQ(g.net.GetNode(g.other)->GetValue()->SetEvidence(0), 0);
        ASSERT_EQ(g.net.GetNode(g.rain)->GetValue()->SetEvidence(0), 0);
        if (!wetSetFirst) { ASSERT_EQ(g.net.GetNode(g.wet)->GetValue()->SetEvidence(1), 0); }
        g.net.GetLogger()->Flush();
        std::vector<std::string> captured;
        {
          VRK_logCapture capture;
          EXPECT_EQ(g.net.UpdateBeliefs(), -43);
          captured = capture.Messages();
        }
        const std::string message = g.net.GetLogger()->GetLastErrorMessage();
        EXPECT_EQ(message.rfind("All potential entries are zeros for node ", 0), 0u) << message;
        ASSERT_GE(message.size(), std::string(kNamed).size());
        EXPECT_EQ(message.substr(message.size() - std::string(kNamed).size()), kNamed);
        // Each message of the update once, as the Logger holds them.
        ASSERT_EQ(captured.size(), static_cast<size_t>(g.net.GetLogger()->GetNumberOfErrors()));
        EXPECT_EQ(captured.back(), message);
        // The naming leaves the evidence as it was.
        EXPECT_EQ(g.net.GetNode(g.wet)->GetValue()->GetEvidence(), 1);
        EXPECT_EQ(g.net.GetNode(g.rain)->GetValue()->GetEvidence(), 0);
        EXPECT_EQ(g.net.GetNode(g.other)->GetValue()->GetEvidence(), 0);
      }
}

// One finding of an outcome of probability 0 is named alone; a likelihood
// that rules out what the tables leave says nothing of findings; with
// relevance reasoning on no update is asked for a named finding (the
// finding is refused as it is set).
TEST(ContradictingFindings, OneFindingIsNamedAloneAndLikelihoodsNotAtAll) {
  {
    Garden g(true);
    ASSERT_EQ(g.net.GetNode(g.rain)->GetDefinition()->SetDefinition(std::vector<double>{1, 0}), 0);
    ASSERT_EQ(g.net.GetNode(g.rain)->GetValue()->SetEvidence(1), 0);
    EXPECT_EQ(g.net.UpdateBeliefs(), -43);
    EXPECT_STREQ(g.net.GetLogger()->GetLastErrorMessage(),
                 "All potential entries are zeros for node Rain, so the evidence is impossible: the finding 'Rain' = "
                 "'no' has probability 0");
  }
  {
    Garden g(true);
    ASSERT_EQ(g.net.GetNode(g.rain)->GetValue()->SetEvidence(0), 0);
    ASSERT_EQ(g.net.GetNode(g.wet)->GetValue()->SetVirtualEvidence(std::vector<double>{0, 1}), 0);
    EXPECT_EQ(g.net.UpdateBeliefs(), -43);
    EXPECT_EQ(std::string(g.net.GetLogger()->GetLastErrorMessage()).find("so the evidence"), std::string::npos)
        << g.net.GetLogger()->GetLastErrorMessage();
  }
  {
    Garden g(true);
    g.net.SetRelevanceOn(true);
    ASSERT_EQ(g.net.GetNode(g.rain)->GetValue()->SetEvidence(0), 0);
    EXPECT_NE(g.net.GetNode(g.wet)->GetValue()->SetEvidence(1), 0);
    EXPECT_EQ(g.net.UpdateBeliefs(), 0);
  }
}

}  // namespace contradicting_findings_test
