// XMLBIF files made from the format's grammar, every construct among them,
// keep the reader's contract: read or refused with a message, a refusal
// leaves the network as it was, and what is read writes back, reads again
// and writes the same file (TARSK_WIDE_SEEDS widens the walk).
#include <gtest/gtest.h>

#include "network/network.h"
#include "support/grammar_walk.h"
#include "support/xmlbif_grammar.h"

namespace xmlbif_grammar_walk_test {

TEST(XmlbifGrammarWalk, EveryFileKeepsTheReadersContract) {
  tarsk_test::ExpectGrammarWalk("xmlbif", tarsk_test::XmlbifGrammarFile, 300, VRK_network::kFormatXmlbif, true);
}

}  // namespace xmlbif_grammar_walk_test
