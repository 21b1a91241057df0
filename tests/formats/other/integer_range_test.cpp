// Integers beyond the int range in the text formats of other tools: each
// reader refuses them with a located message where it reads an integer,
// instead of reading the nearest int in their place, and the int range's
// own ends are still read exactly.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace integer_range_test {

namespace {

using tarsk_test::LogText;

std::string OutOfRange(const std::string& number) {
  return "ERROR: '" + number + "' : Integer out of range -2147483648 to 2147483647";
}

// A KI knowledge base with one node A whose position is the given pair.
std::string KiWithPosition(const std::string& x, const std::string& y) {
  return "diagnostic network \"n\"\nkb { }\nnodes {\n"
         "  standard A { type : discrete [ 2 ] = 3 D { standard a { NAME : \"y\"; } standard b { NAME : \"n\"; } };\n"
         "  position = 3 D ( " + x + ", " + y + " ); }\n"
         "}\nnetwork { }\n";
}

std::string MsbnWithPosition(const std::string& x, const std::string& y) {
  return "belief network \"n\"\nnode A { type : discrete [ 2 ] = { \"y\", \"n\" };\n position : (" + x + ", " + y +
         "); }\nprobability ( A ) {\n 0.5, 0.5;\n}\n";
}

const char kNeticaNode[] = "node A { kind = NATURE; discrete = TRUE; states = (y, n); parents = (); probs = (0.5, 0.5); };\n";

struct RangeCase {
  const char* file;  // the extension picks the reader
  std::string text;
  int status;
  std::string message;
};

// A number that does not fit is never read as something else. Ergo fails
// the read at once; the other readers pass over the faulty statement and
// read on, and the read fails at its end: an error, even in a position that
// is only display, fails the read.
TEST(IntegerRange, NumbersBeyondTheIntRangeAreRefusedWithTheirLine) {
  const std::vector<RangeCase> cases = {
      {"count.erg", "2147483648\n", -2, "(line 1) : " + OutOfRange("2147483648")},
      {"centre.erg", "1\n2\n0\n/* Centers */\n10 -2147483649\n", -2, "(line 5) : " + OutOfRange("-2147483649")},
      {"position.dxp", KiWithPosition("2147483648", "0"), -2, "(line 5) : " + OutOfRange("2147483648")},
      {"outcomes.dxp",
       "diagnostic network \"n\"\nkb { }\nnodes {\n standard A {\n type : discrete [ 4294967298 ] = 3 D { };\n}\n}\n"
       "network { }\n",
       -2, "(line 5) : " + OutOfRange("4294967298")},
      {"position.dsc", MsbnWithPosition("2147483648", "0"), -2, "(line 3) : " + OutOfRange("2147483648")},
      {"outcomes.dsc", "belief network \"n\"\nnode A {\n type : discrete [ 4294967298 ] = { \"y\", \"n\" }; }\n", -127,
       "(line 3) : " + OutOfRange("4294967298")},
      {"numstates.dne", "bnet N {\nnode A { kind = NATURE; discrete = TRUE;\n numstates = 2147483648; };\n};\n", -127,
       "(line 3) : " + OutOfRange("2147483648")},
      {"functable.dne",
       std::string("bnet N {\n") + kNeticaNode +
           "node B { chance = DETERMIN; states = (y, n); parents = (A);\n functable = (#0, #2147483648); };\n};\n",
       -127, "(line 4) : " + OutOfRange("2147483648")},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = WriteTempFile(c.file, c.text);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status);
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << LogText(net);
    if (c.status != 0) {
      EXPECT_GE(net.FindNode("kept"), 0);
      EXPECT_EQ(net.GetNumberOfNodes(), 1);
    }
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      const VRK_screenInfo& screen = net.GetNode(h)->Header().GetScreenInfo();
      EXPECT_NE(screen.centerX, INT_MAX);
      EXPECT_NE(screen.centerY, INT_MIN);
    }
  }
}

// A whole-number field (a count, a parent number, a position, a state
// index) takes digits alone, with a sign at most. An integer written with an
// exponent is refused at its line: its leading digits are not its value
// ("1e1" is not 1, and no file of these formats writes a count so), and
// neither is the nearest int of "1e309". Before, Ergo read "1e1", "1e309"
// and "1e-320" as 1 without a word. Positions and sizes the Hugin and
// Netica formats give as numbers of any form keep their value ("1e1" is
// 10) and are refused beyond the int range rather than brought into it.
TEST(IntegerRange, WholeNumbersWrittenWithAnExponentAreRefusedWithTheirLine) {
  const std::string whole = " : Expecting a whole number written in digits";
  // Two nodes; the second's parent is the first, given in the place of X.
  const auto ergo = [](const std::string& count, const std::string& parent, const std::string& centre) {
    return count + "\n2 2\n0\n1 " + parent + "\n/* Probabilities */\n2 0.5 0.5\n4 0.9 0.1 0.2 0.8\n"
           "/* Names */\nA B\n/* Labels */\na0 a1\nb0 b1\n/* Centers */\n" + centre + " 5\n7 9\n";
  };
  const std::vector<RangeCase> cases = {
      {"count.erg", ergo("2e0", "1", "3"), -2, "(line 1) : ERROR: '2e0'" + whole},
      {"parent.erg", ergo("2", "1e1", "3"), -2, "(line 4) : ERROR: '1e1'" + whole},
      {"huge_parent.erg", ergo("2", "1e309", "3"), -2, "(line 4) : ERROR: '1e309'" + whole},
      {"tiny_parent.erg", ergo("2", "1e-320", "3"), -2, "(line 4) : ERROR: '1e-320'" + whole},
      {"centre.erg", ergo("2", "1", "3E2"), -2, "(line 14) : ERROR: '3E2'" + whole},
      {"position.dxp", KiWithPosition("1e1", "0"), -2, "(line 5) : ERROR: '1e1'" + whole},
      {"outcomes.dxp",
       "diagnostic network \"n\"\nkb { }\nnodes {\n standard A {\n type : discrete [ 2e0 ] = 3 D { };\n}\n}\n"
       "network { }\n",
       -2, "(line 5) : ERROR: '2e0'" + whole},
      {"position.dsc", MsbnWithPosition("1e1", "0"), -2, "(line 3) : ERROR: '1e1'" + whole},
      {"outcomes.dsc", "belief network \"n\"\nnode A {\n type : discrete [ 2e0 ] = { \"y\", \"n\" }; }\n", -127,
       "(line 3) : ERROR: '2e0'" + whole},
      {"numstates.dne", "bnet N {\nnode A { kind = NATURE; discrete = TRUE;\n numstates = 2e0; };\n};\n", -127,
       "(line 3) : ERROR: '2e0'" + whole},
      {"functable.dne",
       std::string("bnet N {\n") + kNeticaNode +
           "node B { chance = DETERMIN; states = (y, n); parents = (A);\n functable = (#0, #1e0); };\n};\n",
       -127, "(line 4) : ERROR: '1e0'" + whole},
      {"position.net",
       "net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n position = (1e300 0);\n}\n"
       "potential (A)\n{\n data = (0.5 0.5);\n}\n",
       0, "(line 7) : WARNING: 'position' : Node (\"A\") gives (1e+300 0), which is not two numbers of the range "
          "-2147483648 to 2147483647; passed over"},
      {"node_size.net",
       "net\n{\n node_size = (80 -3e9);\n}\nnode A\n{\n states = (\"y\" \"n\");\n}\n"
       "potential (A)\n{\n data = (0.5 0.5);\n}\n",
       0, "(line 3) : WARNING: 'node_size' : The net block gives (80 -3000000000), which is not two numbers of the "
          "range -2147483648 to 2147483647; passed over"},
      // No integer at all where one must stand is reported too (before,
      // the KI reader passed over such a field without a word).
      {"fraction.dxp", KiWithPosition("3.5", "0"), -127, "(line 5) : ERROR: '3.5' : Integer expected"},
      // The format's y axis points up: positions that span more than an
      // int holds cannot all be mirrored onto the engine's.
      {"mirror.net",
       "net\n{\n}\nnode A\n{\n states = (\"y\" \"n\");\n position = (0 2147483000);\n}\n"
       "node B\n{\n states = (\"y\" \"n\");\n position = (0 -2147483000);\n}\n"
       "potential (A)\n{\n data = (0.5 0.5);\n}\npotential (B)\n{\n data = (0.5 0.5);\n}\n",
       -2, "ERROR: Node (\"B\") : its position mirrored to the engine's axis, 4294966018, is out of range"},
      // A display statement of the Netica and Hugin formats that cannot be
      // read costs the network nothing: passed over with a warning, the node
      // keeps its place (and the network the default node size).
      {"center.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (y, n); parents = (); probs = (0.5, 0.5);\n"
       " visual V1 { center = (1e300, 5); }; };\n};\n",
       0, "(line 3) : WARNING: '1e+300' : Node center out of range -2147483648 to 2147483647; passed over"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = WriteTempFile(c.file, c.text);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << LogText(net);
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << LogText(net);
    if (c.status != 0) {
      EXPECT_GE(net.FindNode("kept"), 0);
      EXPECT_EQ(net.GetNumberOfNodes(), 1);
    } else {
      EXPECT_EQ(net.GetNode(net.FindNode("A"))->Header().GetScreenInfo().centerX, 0);
    }
  }
  // Signs and leading zeros spell the number they show.
  VRK_network net;
  ASSERT_EQ(net.ReadFile(WriteTempFile("signs.erg", ergo("+2", "01", "-3")).c_str()), 0) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 2);
  EXPECT_EQ(net.GetNode(net.FindNode("B"))->Parents().GetSize(), 1);
  EXPECT_EQ(net.GetNode(net.FindNode("A"))->Header().GetScreenInfo().centerX, -3);
}

struct EndsCase {
  const char* file;
  std::string text;
  // The two values the file sets to the int maximum and minimum.
  std::pair<int, int> (*read)(const VRK_network&);
};

std::pair<int, int> CentreOfA(const VRK_network& net) {
  const VRK_screenInfo& screen = net.GetNode(net.FindNode("A"))->Header().GetScreenInfo();
  return {screen.centerX, screen.centerY};
}

std::pair<int, int> MainColours(const VRK_network& net) {
  const VRK_submodel* main = net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  return {main->backgroundColor, main->display.borderColor};
}

TEST(IntegerRange, TheEndsOfTheIntRangeAreReadExactly) {
  const std::vector<EndsCase> cases = {
      {"ends.erg", "1\n2\n0\n/* Probabilities */\n2 0.5 0.5\n/* Names */\nA\n/* Labels */\na b\n/* Centers */\n2147483647 "
       "-2147483648\n",
       CentreOfA},
      {"ends.dxp", KiWithPosition("2147483647", "-2147483648"), CentreOfA},
      {"ends.dsc", MsbnWithPosition("2147483647", "-2147483648"), CentreOfA},
      {"ends.dne",
       std::string("bnet N {\nvisual V1 { backcolor = 2147483647; nodebordercolor = -2147483648; };\n") + kNeticaNode +
           "};\n",
       MainColours},
  };
  for (const EndsCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = WriteTempFile(c.file, c.text);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
    ASSERT_GE(net.FindNode("A"), 0);
    EXPECT_EQ(c.read(net), std::make_pair(INT_MAX, INT_MIN));
  }
}

}  // namespace

}  // namespace integer_range_test
