// KI knowledge bases generated from the format's grammar (every block,
// field and table form, keywords in any case), each through the reader's
// contract. The walk must also read most of its files.
#include <gtest/gtest.h>

#include <cstdio>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/ki_grammar.h"

namespace ki_grammar_test {

TEST(KiGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  const tarsk_test::GrammarWalk walk =
      tarsk_test::WalkGrammar("ki", tarsk_test::KiGrammarFile, 300, VRK_network::kFormatKi);
  EXPECT_EQ(walk.failures, 0) << walk.firstFailure;
  EXPECT_GT(walk.read, walk.files / 2) << tarsk_test::Summary(walk);
  std::printf("ki grammar walk: %s\n", tarsk_test::Summary(walk).c_str());
}

}  // namespace ki_grammar_test
