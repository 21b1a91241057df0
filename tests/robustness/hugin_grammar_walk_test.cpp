// Hugin files made from the format's grammar, every construct among them,
// keep the reader's contract: read or refused with a message, a refusal
// leaves the network as it was, and what is read writes back, reads again
// and writes the same file (TARSK_WIDE_SEEDS widens the walk).
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/hugin_grammar.h"

namespace hugin_grammar_walk_test {

TEST(HuginGrammarWalk, EveryFileKeepsTheReadersContract) {
  const tarsk_test::GrammarWalk walk{"hugin", VRK_network::kFormatHugin, tarsk_test::HuginGrammarFile};
  const tarsk_test::WalkTally tally = tarsk_test::RunGrammarWalk(walk, 300);
  // The walk reaches what a file that is read holds, not only refusals.
  EXPECT_GT(tally.read * 5, tally.files) << tally.read << " of " << tally.files << " files read";
  RecordProperty("files", tally.files);
  RecordProperty("read", tally.read);
}

}  // namespace hugin_grammar_walk_test
