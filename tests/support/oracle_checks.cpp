/*
 * Runs updates under a chosen algorithm and turns their status, log message and values into gtest
 * checks.
 */
#include "support/oracle_checks.h"

#include <gtest/gtest.h>

#include "network/exact_answer_memo.h"
#include "support/network_builder.h"

namespace tarsk_test {

int UpdateWithAlgorithm(VRK_network& network, unsigned code) {
  network.SetDefaultBNAlgorithm(code);
  network.InvalidateValues();
  // Emptied before the update, so that a message read afterwards comes from this update.
  network.GetLogger()->Flush();
  return network.UpdateBeliefs();
}

int SolveWithAlgorithm(VRK_network& network, int code) {
  network.SetDefaultIDAlgorithm(code);
  return network.UpdateBeliefs();
}

void ExpectMemoAnswerConfirmed(VRK_network& network, int status, const std::string& where) {
  VRK_exactAnswerMemo::CheckingScope checking;
  // The counter may already stand above zero from earlier checks, so only its change counts.
  const long long before = VRK_exactAnswerMemo::Contradictions();
  EXPECT_EQ(network.UpdateBeliefs(), status) << where << ": asked again";
  EXPECT_EQ(VRK_exactAnswerMemo::Contradictions(), before) << where << ": the memo's answer differs from a propagation";
}

void ExpectImpossibleEvidenceFailure(VRK_network& network, int status, const std::string& where) {
  EXPECT_EQ(status, -43) << where;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(std::string(network.GetLogger()->GetLastErrorMessage()).rfind("All potential entries are zeros for node ", 0),
            0u)
      << where;
}

void AssertPosterior(VRK_network& network, int handle, const std::vector<double>& posterior, double tolerance,
                     const std::string& where) {
  std::vector<double> belief = ValueOf(network, handle);
  // The loop indexes the posterior by the belief's size, so unequal sizes must stop here.
  ASSERT_EQ(belief.size(), posterior.size()) << where << " node " << handle;
  for (size_t j = 0; j < belief.size(); j++)
    ASSERT_NEAR(belief[j], posterior[j], tolerance) << where << " node " << handle << " outcome " << j;
}

}  // namespace tarsk_test
