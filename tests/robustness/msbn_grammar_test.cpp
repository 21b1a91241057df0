// MSBN files generated from the format's grammar, forms the engine never
// writes among them, each through the reader's contract. The walk must also
// read most of its files: a generator that only made refused files would
// test the refusals alone.
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/msbn_grammar.h"

namespace msbn_grammar_test {

TEST(MsbnGrammar, EveryGeneratedFileKeepsTheReadersContract) {
  tarsk_test::ExpectGrammarWalk("msbn", tarsk_test::MsbnGrammarFile, 300, VRK_network::kFormatMsbn);
}

}  // namespace msbn_grammar_test
