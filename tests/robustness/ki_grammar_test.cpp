// KI knowledge bases generated from the format's grammar (every block,
// field and table form, keywords in any case), each through the reader's
// contract. The walk must also read most of its files.
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/ki_grammar.h"

namespace ki_grammar_test {

TEST(KiGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  tarsk_test::ExpectGrammarWalk("ki", tarsk_test::KiGrammarFile, 300, VRK_network::kFormatKi);
}

}  // namespace ki_grammar_test
