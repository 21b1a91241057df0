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
  tarsk_test::ExpectGrammarWalk("hugin", tarsk_test::HuginGrammarFile, 300, VRK_network::kFormatHugin, true);
}

}  // namespace hugin_grammar_walk_test
