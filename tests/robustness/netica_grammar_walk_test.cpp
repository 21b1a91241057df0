// Netica files made from the format's grammar, every construct among them,
// keep the reader's contract: read or refused with a message, a refusal
// leaves the network as it was, and what is read writes back, reads again
// and writes the same file (TARSK_WIDE_SEEDS widens the walk).
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/netica_grammar.h"

namespace netica_grammar_walk_test {

TEST(NeticaGrammarWalk, EveryFileKeepsTheReadersContract) {
  tarsk_test::ExpectGrammarWalk("netica", tarsk_test::NeticaGrammarFile, 300, VRK_network::kFormatNetica, true);
}

}  // namespace netica_grammar_walk_test
