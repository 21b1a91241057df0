// MSBN files generated from the format's grammar, forms the engine never
// writes among them, each through the reader's contract. The walk must also
// read most of its files: a generator that only made refused files would
// test the refusals alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/msbn_grammar.h"

namespace msbn_grammar_test {

TEST(MsbnGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  const tarsk_test::GrammarWalk walk =
      tarsk_test::WalkGrammar("msbn", tarsk_test::MsbnGrammarFile, 300, VRK_network::kFormatMsbn);
  EXPECT_EQ(walk.failures, 0) << walk.firstFailure;
  EXPECT_GT(walk.read, walk.files / 2) << tarsk_test::Summary(walk);
  std::printf("msbn grammar walk: %s\n", tarsk_test::Summary(walk).c_str());
}

}  // namespace msbn_grammar_test
