// KI knowledge bases, written by hand from the format's grammar (no file of
// another tool exists in the shared collection): settings, nodes with
// outcomes and diagnosis flags, CPT rows and noisy-MAX rows, faulty
// statements with their lines, and the refused write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "definitions/disc_def.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace ki_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::TableOf;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

// tests/data/formats/demo.dxp: every block and statement kind of the format.
TEST(KiRead, KnowledgeBaseGivesNodesTablesAndDiagnosisFlags) {
  std::string path = Data("formats/demo.dxp");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  EXPECT_STREQ(net.Header().GetId(), "DemoKB");
  EXPECT_STREQ(net.Header().GetComment(), "A small base");
  int flu = net.FindNode("Flu");
  int cough = net.FindNode("Cough");
  ASSERT_GE(flu, 0);
  ASSERT_GE(cough, 0);
  int sore = net.GetNode(cough)->Parents().GetSize() == 1 ? -1 : -1;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
    if (h != flu && h != cough) sore = h;
  ASSERT_GE(sore, 0);
  EXPECT_STREQ(net.GetNode(sore)->Header().GetName(), "Sore throat");  // blanks trimmed
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, flu), (std::vector<std::string>{"present", "absent"}));
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, sore), (std::vector<std::string>{"x_yes", "no"}));
  EXPECT_EQ(TableOf(net, flu), (std::vector<double>{0.1, 0.9}));
  // Rounded to five decimals.
  std::vector<double> table = TableOf(net, sore);
  ASSERT_EQ(table.size(), 4u);
  EXPECT_NEAR(table[2], 0.33333, 1e-12);
  EXPECT_NEAR(table[3], 0.66667, 1e-12);
  EXPECT_EQ(net.GetNode(flu)->GetDiagType(), 0);    // a fault outcome: target
  EXPECT_EQ(net.GetNode(sore)->GetDiagType(), 1);   // observable: observation
  EXPECT_EQ(net.GetNode(cough)->GetDiagType(), 2);  // auxiliary
  EXPECT_EQ(net.GetNode(cough)->IsRanked(), 1);
  EXPECT_TRUE(static_cast<VRK_discDef*>(net.GetNode(flu)->GetDefinition())->IsFaultOutcome(0));
  EXPECT_EQ(net.GetNode(flu)->Header().GetScreenInfo().centerX, 10);
  EXPECT_STREQ(net.GetNode(cough)->Header().GetUserProperties().GetValue(0), "C");
  // The noisy-MAX rows as read, then the outcomes reversed: none, severe.
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, cough), (std::vector<std::string>{"none", "severe"}));
  const VRK_matrix& p = static_cast<VRK_ciDef*>(net.GetNode(cough)->GetDefinition())->GetParameters();
  ASSERT_EQ(p.GetSize(), 6);
  EXPECT_NEAR(p[0], 0.2, 1e-12);
  EXPECT_NEAR(p[1], 0.8, 1e-12);
  EXPECT_NEAR(p[4], 0.99, 1e-12);
  EXPECT_NEAR(p[5], 0.01, 1e-12);
}

struct BrokenCase {
  std::string network;
  const char* message;
  int status;
};

// Positions and rows from the file are checked before they are used. What
// loses a node, a parent or part of a table fails the read, which leaves the
// caller's network as it was, with the code of the first error reported (a
// node entry for a node never declared, a row of the wrong length: -2); an
// unknown statement is a warning.
TEST(KiRead, FaultyStatementsAreReportedWithTheirLines) {
  const std::string head =
      "diagnostic network \"n\"\nkb { }\nnodes {\n"
      "  standard A { type : discrete [ 2 ] = 3 D { standard a { NAME : \"y\"; } standard b { NAME : \"n\"; } }; }\n"
      "  ci B { type : discrete [ 2 ] = 3 D { standard a { NAME : \"y\"; } standard b { NAME : \"n\"; } }; }\n"
      "}\nnetwork {\n";
  const std::vector<BrokenCase> cases = {
      {"ci B parent ( A ) {\n FUNCTION : f ; 0.1, 0.9 ;\n (5) ; 0.5, 0.5 ;\n}\n",
       "(line 10) : ERROR: '5' : Parent position out of range 0 to 0", -2},
      {"ci B parent ( A ) {\n FUNCTION : f ; 0.1, 0.9 ;\n (0) ; 0.5, 0.5 ;\n end ;\n"
       " predAbsentStates : { predIndex : 0 ; predAbsentStates : { 1 } ; } ;\n}\n",
       "ERROR: Row 1 of parent 0 of node [B] is missing or too short", -2},
      {"ci B parent ( A ) {\n FUNCTION : f ; 0.1, 0.9 ;\n (0) ; 0.5, 0.5 ;\n (0) ; 0, 1 ;\n end ;\n"
       " predAbsentStates : { predIndex : 0 ; predAbsentStates : { 7 } ; } ;\n}\n",
       "ERROR: No valid absent outcome for parent 0 of node [B]", -2},
      {"standard A parent ( ) { PROB : {\n ( ) ; 0.1, 0.2, 0.7 ;\n} }\n", "(line 9) : ERROR: Wrong number of Probabilities",
       -2},
      {"standard A parent ( ) { PROB : {\n ( ) ; 0.1, 0.9 ;\n ( ) ; 0.2, 0.8 ;\n} }\n",
       "(line 10) : ERROR: More rows of probabilities than the table holds", -2},
      {"standard A parent ( ) { PROB : {\n} }\n", "(line 9) : ERROR: The table of node [A] lacks 2 of its 2 numbers",
       -2},
      {"standard Z parent ( ) { }\n", "(line 8) : ERROR: Couldn't Find Node (\"Z\")", -2},
      {"standard Z parent ( A ) { PROB : {\n ( 0 ) ; 0.5, 0.5 ;\n ( 1 ) ; 0.5, 0.5 ;\n} }\n",
       "(line 8) : ERROR: Couldn't Find Node (\"Z\")", -2},
      {"ci B parent ( Z ) { }\n", "(line 8) : ERROR: Couldn't add arc from node [Z] to node [B]", -2},
      {"standard A parent ( ) { PROB : { ( ) ; 0.5, 0.5 ; } COLOUR : 1 ; }\n",
       "(line 8) : WARNING: 'COLOUR' : Unknown Node Definition Statement; passed over", 0},
      {"standard A parent ( ) { PRXB : { ( ) ; 0.5, 0.5 ; } }\n",
       "(line 8) : ERROR: Node (\"A\") has no table, but a statement that is not known", -127},
  };
  for (const BrokenCase& c : cases) {
    std::string path = WriteTempFile("broken.dxp", head + c.network + "}\n");
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << c.network;
    if (c.status != 0) {
      EXPECT_EQ(net.GetNumberOfNodes(), 1) << c.network;
    }
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.network << "\n" << LogText(net);
    // The faulty statement is passed over alone: nothing runs to the end.
    EXPECT_EQ(LogText(net).find("NO MORE TOKENS"), std::string::npos) << c.network << "\n" << LogText(net);
  }
}

// A row shorter than the node's outcomes fails the read with the code of
// the error reported at the row, -2, after the damage is summed up under
// the same code.
TEST(KiRead, ARowShortOfTheOutcomesFailsWithItsOwnCode) {
  const std::string file =
      "diagnostic network \"n\"\nkb { }\nnodes {\n"
      "  standard A { type : discrete [ 3 ] = 3 D { standard a { } standard b { } standard c { } }; }\n"
      "}\nnetwork {\nstandard A parent ( ) { PROB : {\n ( ) ; 0.5, 0.5 ;\n} }\n}\n";
  std::string path = WriteTempFile("short_row.dxp", file);
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 3);
  EXPECT_EQ(net.ReadFile(path.c_str()), -2);
  const std::vector<std::string> log = tarsk_test::LogEntries(*net.GetLogger());
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "-2|(line 8) : ERROR: Wrong number of Probabilities");
  EXPECT_EQ(log.back(), "-2|(line 8) : ERROR: Node 'A' could not be read whole; the file is damaged");
  EXPECT_EQ(net.GetNumberOfNodes(), 1);
  EXPECT_GE(net.FindNode("kept"), 0);
}

// The reader keeps five decimals of every probability, a row at a time: a
// row that sums to 1 as written still does, its entries each at one of
// their two neighbours of five decimals, the largest remainders rounded up.
// Rounding each entry alone gave 0.33333 three times, which the update
// refused (sums to 0.99999).
TEST(KiRead, RowsThatSumToOneStillDoAfterRounding) {
  struct Case {
    std::string row;
    std::vector<double> kept;
    bool distribution = true;  // the update takes it
  };
  const std::vector<Case> cases = {
      {"0.333333, 0.333333, 0.333334", {0.33333, 0.33333, 0.33334}},
      {"0.333334, 0.333333, 0.333333", {0.33334, 0.33333, 0.33333}},
      // 0.999999 as written, within the update's tolerance of 1: the first
      // of the equal remainders takes the unit the row lacks.
      {"0.333333, 0.333333, 0.333333", {0.33334, 0.33333, 0.33333}},
      {"0.999996, 0.000004, 0", {1, 0, 0}},
      {"0.000005, 0.999995, 0", {0.00001, 0.99999, 0}},
      {"0.29, 0.29, 0.42", {0.29, 0.29, 0.42}},
      {"0.1, 0.2, 0.7", {0.1, 0.2, 0.7}},
      {"0.123456789, 0.5, 0.376543211", {0.12346, 0.5, 0.37654}},
      // A row that does not sum to 1 keeps its sum to five decimals.
      {"0.2, 0.2, 0.2", {0.2, 0.2, 0.2}, false},
      {"0.1234449, 0.1, 0.1", {0.12344, 0.1, 0.1}, false},
      // Values that are no probabilities: the others are rounded alone.
      {"1e300, 0.123456, -0.000006", {1e300, 0.12346, -0.00001}, false},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile(
        "rows.dxp", "diagnostic network \"n\"\nkb { }\nnodes {\n"
                    "  standard A { type : discrete [ 3 ] = 3 D { standard a { } standard b { } standard c { } }; }\n"
                    "}\nnetwork {\nstandard A parent ( ) { PROB : {\n ( ) ; " + c.row + " ;\n} }\n}\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.row << LogText(net);
    EXPECT_EQ(TableOf(net, net.FindNode("A")), c.kept) << c.row;
    if (c.distribution) { EXPECT_EQ(net.UpdateBeliefs(), 0) << c.row << LogText(net); }
  }
}

// A node's fields may stand in any order: a mandatoryValue before the type
// names an outcome of the type that follows; one that names none is
// refused with its line.
TEST(KiRead, MandatoryValueMayStandBeforeTheType) {
  for (const auto& c : std::vector<std::pair<int, int>>{{2, 0}, {3, -2}}) {
    std::string path = WriteTempFile(
        "default.dxp", "diagnostic network \"n\"\nkb { }\nnodes {\n  standard A {\n    mandatoryValue : " +
                           std::to_string(c.first) +
                           " ;\n    type : discrete [ 3 ] = 3 D { standard a { } standard b { } standard c { } };\n"
                           "  }\n}\nnetwork {\nstandard A parent ( ) { PROB : { ( ) ; 0.2, 0.3, 0.5 ; } }\n}\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), c.second) << LogText(net);
    if (c.second == 0) {
      EXPECT_EQ(static_cast<VRK_discDef*>(net.GetNode(net.FindNode("A"))->GetDefinition())->GetDefaultOutcome(), 2);
    } else {
      EXPECT_NE(LogText(net).find("(line 5) : ERROR: Node (\"A\") : its mandatoryValue 3 names none of its 3 outcomes"),
                std::string::npos)
          << LogText(net);
    }
  }
}

TEST(KiRead, FaultyNodeFieldsAreReportedWithTheirLines) {
  const std::vector<BrokenCase> cases = {
      {"standard A {\n type : discrete [ 0 ] = 3 D { };\n}\n", "(line 5) : ERROR: '0' : Invalid number of outcomes", -2},
      {"standard A {\n type : discrete [ -3 ] = 3 D { };\n}\n", "(line 5) : ERROR: '-3' : Invalid number of outcomes", -2},
      {"standard A {\n type : discrete [ 2 ] = 3 D { standard a { } standard b { } standard c { } };\n}\n",
       "(line 5) : ERROR: Outcome 3 beyond the 2 declared outcomes", -2},
      {"standard A {\n type : discrete [ 2 ] 3 D { };\n}\n",
       "(line 5) : ERROR: Node 'A' could not be read whole; the file is damaged", -127},
      {"standard A {\n COLOUR : red;\n type : discrete [ 2 ] = 3 D { };\n}\n",
       "(line 5) : WARNING: 'COLOUR' : Unknown Node Statement; passed over",
       0},
      {"standard A {\n APPNAME : \"x\";\n type : discrete [ 2 ] = 3 D { };\n}\n",
       "(line 5) : WARNING: 'APPNAME' : Unknown Node Field; passed over", 0},
      {"standard A {\n txpe : discrete [ 2 ] = 3 D { };\n}\n",
       "(line 6) : ERROR: Node (\"A\") has no type, but a statement that is not known", -127},
  };
  for (const BrokenCase& c : cases) {
    std::string path = WriteTempFile("broken.dxp", "diagnostic network \"n\"\nkb { }\nnodes {\n" + c.network +
                                                       "}\nnetwork { }\n");
    VRK_network net;
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << c.network;
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.network << "\n" << LogText(net);
  }
}

// An outcome's name is made unique among the other outcomes only: a name
// equal to the outcome's own present identifier is kept as it is, and a
// name another outcome holds gets a number.
TEST(KiRead, OutcomeNamesAreUniqueAmongTheOtherOutcomes) {
  std::string path = WriteTempFile(
      "names.dxp",
      "diagnostic network \"n\"\nkb { }\nnodes {\n"
      "  standard A { type : discrete [ 3 ] = 3 D { standard a { NAME : \"State0\"; }"
      " standard b { NAME : \"same\"; } standard c { NAME : \"same\"; } }; }\n"
      "}\nnetwork { }\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, net.FindNode("A")), (std::vector<std::string>{"State0", "same", "same0"}));
}

TEST(KiRead, MissingBlocksEndTheReadAndKeepTheCallersNetwork) {
  std::string path = WriteTempFile("noblocks.dxp", "diagnostic network \"n\"\nnodes { }\n");
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 2);
  EXPECT_NE(net.ReadFile(path.c_str()), 0);
  EXPECT_GE(net.FindNode("kept"), 0);
}

TEST(KiWrite, WritingIsRefused) {
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  std::string path = TempFilePath("never.dxp");
  EXPECT_EQ(net.WriteFile(path.c_str()), -2);
  EXPECT_NE(LogText(net).find("Writing to KI file format not supported."), std::string::npos);
  EXPECT_TRUE(ReadWholeFile(path).empty());
}

}  // namespace

}  // namespace ki_test
