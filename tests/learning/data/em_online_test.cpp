// Online EM: the step after each record against steps worked by hand, and
// the learning-rate limits.
#include <gtest/gtest.h>

#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "support/network_builder.h"

namespace em_online_test {

namespace {

struct Root {
  Root() {
    a = tarsk_test::AddCpt(net, "A", 2, {}, {0.3, 0.7});
    data.AddIntVariable("A");
    for (int v : {0, 0, 1, 0}) {
      data.AddEmptyRecord();
      data.SetInt(0, data.GetNumberOfRecords() - 1, v);
    }
    matches = {VRK_dataMatch{a, 0, 0}};
  }
  VRK_network net;
  int a;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

TEST(EmOnline, StepsAfterEachRecord) {
  Root f;
  VRK_em em;
  em.SetUniformizeParameters(true);  // start (0.5, 0.5), equivalent sample size 1
  em.learningRate = 1.0f;
  double score = 1;
  ASSERT_EQ(em.LearnTemporal(f.data, f.net, f.matches, {}, &score, nullptr), 0);
  EXPECT_EQ(score, 0);
  // t = 1: counts kept; t = 2: eta 1/2 with counts (2, 0) gives (5/6, 1/6);
  // t = 3: eta 1/3 with (0, 1) gives (5/9, 4/9); t = 4: eta 1/4 with (1, 0)
  // gives (2/3, 1/3).
  std::vector<double> got = tarsk_test::TableOf(f.net, f.a);
  EXPECT_NEAR(got[0], 2.0 / 3, 1e-6);
  EXPECT_NEAR(got[1], 1.0 / 3, 1e-6);
}

TEST(EmOnline, LearningRateOutsideItsRange) {
  struct Case {
    float rate;
    const char* message;
  } cases[] = {{0.5f, "EM: learningrate must be larger than 0.5"}, {1.5f, "EM: learningrate can not be over 1"}};
  for (const Case& c : cases) {
    Root f;
    VRK_em em;  // randomizing the start
    em.learningRate = c.rate;
    EXPECT_EQ(em.LearnTemporal(f.data, f.net, f.matches, {}, nullptr, nullptr), -1);
    EXPECT_STREQ(f.net.GetLogger()->GetLastErrorMessage(), c.message);
    // The caller's network keeps what it had.
    EXPECT_EQ(tarsk_test::TableOf(f.net, f.a), (std::vector<double>{0.3, 0.7}));
  }
}

}  // namespace

}  // namespace em_online_test
