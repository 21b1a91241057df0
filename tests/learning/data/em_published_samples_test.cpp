// EM on published samples of the alarm network: the learned network explains
// the records at least as well as the network they were drawn from.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "network/node.h"

namespace em_published_samples_test {

namespace {

struct Alarm {
  Alarm() {
    std::string dir = TARSK_TEST_DATA;
    EXPECT_EQ(generating.ReadFile((dir + "/alarm.xvrk").c_str()), 0);
    EXPECT_EQ(learned.ReadFile((dir + "/alarm.xvrk").c_str()), 0);
    std::string error;
    EXPECT_EQ(data.ReadFile((dir + "/learning/alarm_1000_1.csv").c_str(), nullptr, &error), 0) << error;
    EXPECT_EQ(data.MatchNetwork(learned, matches, error), 0) << error;
  }
  // Log-likelihood of the records under a network, by the chain rule over
  // complete records, or by the probability of each record's evidence.
  double LogLikelihood(VRK_network& net) {
    double sum = 0;
    for (int r = 0; r < data.GetNumberOfRecords(); r++) {
      net.ClearAllEvidence();
      bool complete = true;
      for (const VRK_dataMatch& m : matches) {
        int v = data.Int(m.column, r);
        if (v < 0)
          complete = false;
        else
          EXPECT_EQ(net.GetNode(m.node)->GetValue()->SetEvidence(v), 0);
      }
      if (complete) {
        for (const VRK_dataMatch& m : matches) {
          const VRK_node* node = net.GetNode(m.node);
          const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
          int index = node->GetValue()->GetEvidence();
          for (int k = 0; k < node->Parents().GetSize(); k++)
            index += net.GetNode(node->Parents()[k])->GetValue()->GetEvidence() * table->GetStrides()[k];
          sum += std::log(table->GetItem(index));
        }
      } else {
        double p = 0;
        EXPECT_EQ(net.ProbEvidence(&p, false), 0);
        sum += std::log(p);
      }
    }
    net.ClearAllEvidence();
    return sum;
  }
  VRK_network generating, learned;
  VRK_dataset data;
  std::vector<VRK_dataMatch> matches;
};

TEST(EmPublishedSamples, AlarmCompleteRecords) {
  Alarm f;
  ASSERT_EQ(f.matches.size(), 37u);
  VRK_em em;
  double score = 0;
  ASSERT_EQ(em.Learn(f.data, f.learned, f.matches, {}, &score, nullptr), 0);
  double generating = f.LogLikelihood(f.generating);
  EXPECT_NEAR(score, f.LogLikelihood(f.learned), 1e-6 * std::fabs(score));
  EXPECT_GE(score, generating);
}

TEST(EmPublishedSamples, AlarmWithMissingValues) {
  Alarm f;
  // The first 300 records, a fifth of their values removed at random.
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(0, 1);
  f.data.SetNumberOfRecords(300);
  for (int v = 0; v < f.data.GetNumberOfVariables(); v++)
    for (int r = 0; r < 300; r++)
      if (u(rng) < 0.2) f.data.SetMissing(v, r);
  VRK_em em;
  em.seed = 4;
  double score = 0;
  ASSERT_EQ(em.Learn(f.data, f.learned, f.matches, {}, &score, nullptr), 0);
  double generating = f.LogLikelihood(f.generating);
  double learned = f.LogLikelihood(f.learned);
  // The score is that of the last pass, before its maximization.
  EXPECT_NEAR(score, learned, 0.01 * std::fabs(learned));
  EXPECT_GE(learned, generating - 1.0);
}

}  // namespace

}  // namespace em_published_samples_test
