// Ergo files generated from the format's grammar, forms the engine never
// writes among them (noisy parameters, shortened and repeated section
// headers, single states), each through the reader's contract. The walk
// must also read most of its files.
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/ergo_grammar.h"

namespace ergo_grammar_test {

TEST(ErgoGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  tarsk_test::ExpectGrammarWalk("ergo", tarsk_test::ErgoGrammarFile, 300, VRK_network::kFormatErgo);
}

}  // namespace ergo_grammar_test
