// One policy for a negative number in a probability table, in every reader:
// the file's numbers are kept as written (no reader scales, clamps or drops
// them, so the network holds what the file says), and the check of the table
// at the update refuses the table naming node, row and entry. A value that
// a definition cannot hold at all (a noisy parameter outside 0 to 1 in an
// Ergo file) is damage instead, and fails the read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace negative_entries_test {

namespace {

using tarsk_test::LogText;

TEST(NegativeEntries, EveryReaderKeepsThemAndTheUpdateNamesTheEntry) {
  const struct {
    const char* file;
    const char* text;
  } files[] = {
      {"neg.net", "net { }\nnode A { states = (\"a\" \"b\"); }\npotential (A) { data = (-0.2 1.2); }\n"},
      {"neg.dne", "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (a, b); parents = ();\n"
                  "probs = (-0.2, 1.2); };\n};\n"},
      {"neg.dsc", "belief network \"n\"\nnode A {\n  type : discrete [ 2 ] = { \"a\", \"b\" };\n}\n"
                  "probability ( A ) {\n   -0.2, 1.2;\n}\n"},
      {"neg.erg", "1\n2\n0\n/* Probabilities */\n2 -0.2 1.2\n/* Names */\nA\n/* Labels */\na b\n"},
      {"neg.bif", "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n"
                  "<VARIABLE TYPE=\"nature\">\n<NAME>A</NAME>\n<OUTCOME>a</OUTCOME>\n<OUTCOME>b</OUTCOME>\n"
                  "</VARIABLE>\n<DEFINITION>\n<FOR>A</FOR>\n<TABLE>-0.2 1.2</TABLE>\n</DEFINITION>\n</NETWORK>\n</BIF>\n"},
      {"neg.vrk", "net N\n{\n node A { TYPE = CPT; DEFINITION = { NAMESTATES = (a, b); PROBABILITIES = (-0.2, 1.2); "
                  "}; };\n};\n"},
      {"neg.xvrk", "<?xml version=\"1.0\"?>\n<tarsk version=\"1.0\" id=\"N\">\n<nodes>\n<cpt id=\"A\">\n"
                   "<state id=\"a\" />\n<state id=\"b\" />\n<probabilities>-0.2 1.2</probabilities>\n</cpt>\n"
                   "</nodes>\n</tarsk>\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(WriteTempFile(f.file, f.text).c_str()), 0) << LogText(net);
    const VRK_matrix& table = *net.GetNode(net.FindNode("A"))->GetDefinition()->GetDefinitionMatrix();
    ASSERT_EQ(table.GetSize(), 2);
    EXPECT_EQ(table.GetItem(0), -0.2);
    EXPECT_EQ(table.GetItem(1), 1.2);
    net.GetLogger()->Flush();
    EXPECT_EQ(net.UpdateBeliefs(), -4);
    EXPECT_EQ(tarsk_test::LogEntries(*net.GetLogger()),
              std::vector<std::string>{"-4|Node 'A': row 0 of its probability table holds the negative entry -0.2"});
  }
}

}  // namespace

}  // namespace negative_entries_test
