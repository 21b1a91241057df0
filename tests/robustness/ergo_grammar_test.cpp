// Ergo files generated from the format's grammar, forms the engine never
// writes among them (noisy parameters, shortened and repeated section
// headers, single states), each through the reader's contract. The walk
// must also read most of its files.
#include <gtest/gtest.h>

#include <cstdio>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/ergo_grammar.h"

namespace ergo_grammar_test {

TEST(ErgoGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  const tarsk_test::GrammarWalk walk =
      tarsk_test::WalkGrammar("ergo", tarsk_test::ErgoGrammarFile, 300, VRK_network::kFormatErgo);
  EXPECT_EQ(walk.failures, 0) << walk.firstFailure;
  EXPECT_GT(walk.read, walk.files / 2) << tarsk_test::Summary(walk);
  std::printf("ergo grammar walk: %s\n", tarsk_test::Summary(walk).c_str());
}

}  // namespace ergo_grammar_test
