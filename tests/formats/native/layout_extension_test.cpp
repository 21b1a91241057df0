// The layout element: colours and rectangles in both directions, the
// elements written only when they hold something, the texts with their line
// breaks, and the reader's fatal errors.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/screen_info.h"
#include "network/network.h"
#include "foundation/text_box.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace layout_extension_test {

using tarsk_test::LoggedEntries;
using tarsk_test::ReadXvrk;
using tarsk_test::WriteXvrk;

namespace {

// A logged entry as the pair of its numeric code and its message, for instance -100 for a warning
// and -103 for the error that ends a read.
typedef std::vector<std::pair<int, std::string>> Entries;

// A network of a chance node a (outcomes x, y) and a utility node u; the
// layout element starts on line 4 and its body on line 5.
std::string Layout(const std::string& body, const std::string& pelko = "version=\"1.0\" name=\"Net\"") {
  // The utility node is there beside the chance node so that tests can aim a state at a node
  // without outcomes, or name a second end for an arc. The line breaks in this frame are part of
  // the contract: adding or removing one before the body shifts the line in the positions
  // LayoutErrors() expects.
  return "<tarsk version=\"1.0\" id=\"N\">\n"
         "<nodes><cpt id=\"a\"><state id=\"x\"/><state id=\"y\"/><probabilities>1 0</probabilities>"
         "</cpt><utility id=\"u\"><utilities>1</utilities></utility></nodes>\n"
         "<extensions>\n<pelko " +
         pelko + ">\n" + body + "\n</pelko>\n</extensions>\n</tarsk>\n";
}

// A node element with every required child and the given extra children.
std::string NodeElement(const std::string& id, const std::string& extra,
                        const std::string& position = "0 0 10 10",
                        const std::string& outline = "<outline color=\"000000\"/>",
                        const std::string& interior = "ffffff") {
  // With the default arguments and a one-letter identifier, the text before the position element
  // is exactly 118 characters long, and the error table counts its columns from that. Changing a
  // name, a font or even a blank here moves those columns.
  return "<node id=\"" + id + "\"><name>A</name><interior color=\"" + interior + "\"/>" + outline +
         "<font color=\"000000\" name=\"f\" size=\"8\"/><position>" + position + "</position>" +
         extra + "</node>";
}

// gtest builds a new fixture for each test, so net starts empty each time. The accessors look node
// a up again on each call and dereference the result, so they may be used only after a document
// holding a has been read into net.
class LayoutRead : public ::testing::Test {
 protected:
  // ASSERT_EQ needs a function returning void, and on failure it leaves just this helper: the
  // calling test runs on with whatever net holds by then.
  void Read(const std::string& text) {
    ASSERT_EQ(ReadXvrk(net, text), 0) << net.GetLogger()->GetLastErrorMessage();
  }
  VRK_node& A() { return *net.GetNode(net.FindNode("a")); }
  const VRK_screenInfo& Screen() { return A().Header().GetScreenInfo(); }
  // The cast holds because Layout() makes a a cpt with two outcomes; for a definition that is no
  // VRK_discDef it would give null, and the dereference would be invalid.
  VRK_discDef& Def() { return *dynamic_cast<VRK_discDef*>(A().GetDefinition()); }
  VRK_network net;
};

// Red is written first but stored in the lowest byte: ff8000 has red ff, green 80 and blue 00,
// which gives 0x000080FF. Both spellings of the hex digits must give that same value.
TEST_F(LayoutRead, ColoursAreReadRedFirstInAnyCase) {
  for (const char* text : {"ff8000", "FF8000"}) {
    // Each case reads into its own network, so a value left by the case before cannot make this
    // one pass.
    VRK_network fresh;
    ASSERT_EQ(ReadXvrk(fresh, Layout(NodeElement("a", "", "0 0 10 10",
                                                 "<outline color=\"000000\"/>", text))),
              0);
    EXPECT_EQ(fresh.GetNode(0)->Header().GetScreenInfo().color, 0x000080FF) << text;
  }
}

// The four numbers are two opposite corners, in either order: 10 20 30 40 and 30 40 10 20 both
// give centre (20, 30) and size 20 by 20. In the third case the x corners -3 and 0 add up to -3,
// whose half is cut toward zero to -1, not rounded down to -2, while the width stays 3.
TEST_F(LayoutRead, RectanglesBecomeCentreAndSize) {
  struct {
    const char* text;
    int x, y, w, h;
  } cases[] = {{"10 20 30 40", 20, 30, 20, 20}, {"30 40 10 20", 20, 30, 20, 20}, {"-3 0 0 0", -1, 0, 3, 0}};
  for (const auto& c : cases) {
    VRK_network fresh;
    ASSERT_EQ(ReadXvrk(fresh, Layout(NodeElement("a", "", c.text))), 0);
    const VRK_screenInfo& s = fresh.GetNode(0)->Header().GetScreenInfo();
    EXPECT_EQ(s.centerX, c.x) << c.text;
    EXPECT_EQ(s.centerY, c.y) << c.text;
    EXPECT_EQ(s.width, c.w) << c.text;
    EXPECT_EQ(s.height, c.h) << c.text;
  }
}

TEST_F(LayoutRead, DefaultsOfAnElementThatLeavesThingsOut) {
  // Set something first, so that the element's defaults show.
  Read(Layout(NodeElement("a", "")));
  // The outline of NodeElement() has no width attribute, and a missing one means 1. The writer
  // relies on this when it leaves out a border width of 1.
  EXPECT_EQ(Screen().borderThickness, 1);
  EXPECT_FALSE(Screen().barchartActive);
  EXPECT_EQ(Screen().barchartWidth, VRK_SCREEN_UNSET);
  EXPECT_EQ(Screen().barchartHeight, VRK_SCREEN_UNSET);
  // No comment element: no description (an empty element is the empty one).
  EXPECT_EQ(A().Header().GetComment(), nullptr);
  // A question that was not given is null and not an empty string; the writer keeps the two apart
  // as well.
  EXPECT_EQ(A().GetQuestion(), nullptr);
  EXPECT_STREQ(net.Header().GetName(), "Net");
}

// An older version number such as 0.9 is accepted, while 1.1 is refused in the NewerVersion case
// below. The empty body also shows that a layout element need not mention the nodes of the
// network.
TEST_F(LayoutRead, AnEmptyNameIsKeptAndAnOlderVersionIsRead) {
  Read(Layout("", "version=\"0.9\" name=\"\""));
  EXPECT_STREQ(net.Header().GetName(), "");
}

// The reader insists on the name attribute (see the NameRequired case), so an empty name has to be
// written as an empty attribute and not left out.
TEST(LayoutRoundTrip, AnEmptyNetworkNameSurvivesTheDocument) {
  VRK_network first;
  first.Header().SetName("");
  std::string text;
  ASSERT_EQ(first.WriteString(text), 0);
  VRK_network second;
  ASSERT_EQ(second.ReadString(text.c_str()), 0);
  EXPECT_STREQ(second.Header().GetName(), "");
}

// Older writers dropped carriage returns and wrote line feeds as "\n" from
// texts kept with carriage return and line feed: the escape gives both.
TEST_F(LayoutRead, EscapedLineBreaksOfOlderFilesGiveCarriageReturnAndLineFeed) {
  // The doubled backslashes put a real backslash and a letter into the document. The escape for a
  // line break becomes two characters, and the one for a tab becomes a single tab character. The
  // state element names y and its texts land on outcome 1, although no state element for x comes
  // before it: outcomes are matched by identifier, not by position in the element.
  Read(Layout(NodeElement("a",
                          "<comment>one\\ntwo</comment><state id=\"y\"><fix>do\\nthis</fix>"
                          "<comment>tab\\there</comment></state><question>why\\n?</question>") +
              "\n<comment>net\\ncomment</comment>"));
  EXPECT_STREQ(A().Header().GetComment(), "one\r\ntwo");
  EXPECT_STREQ(Def().GetOutcomeFix(1), "do\r\nthis");
  EXPECT_STREQ(Def().GetOutcomeDescription(1), "tab\there");
  EXPECT_STREQ(A().GetQuestion(), "why\r\n?");
  EXPECT_STREQ(net.Header().GetComment(), "net\r\ncomment");
}

// Line breaks and tabs written as characters or character references stand
// for themselves, whatever the escapes of older files give.
TEST_F(LayoutRead, LineBreaksAsCharactersComeAsTheyStand) {
  // A carriage return has to come as a character reference, because an XML parser turns a literal
  // one into a line feed. The text mixes a lone line feed, a lone carriage return and the pair, to
  // show that none is completed or doubled on the way in. In the state's comment the line break is
  // a literal character of the document.
  Read(Layout(NodeElement("a", "<comment>lf&#10;cr&#13;crlf&#13;&#10;tab&#9;</comment><state id=\"y\">"
                               "<comment>typed\nline</comment></state>")));
  EXPECT_STREQ(A().Header().GetComment(), "lf\ncr\rcrlf\r\ntab\t");
  EXPECT_STREQ(Def().GetOutcomeDescription(1), "typed\nline");
}

TEST_F(LayoutRead, LinksKeepTheirOrderAndAStateWithoutLinksHasNone) {
  std::string text = Layout(NodeElement(
      "a", "<state id=\"x\"/><state id=\"y\"><link title=\"t2\" path=\"p2\"/></state>"
           "<link title=\"n1\" path=\"q1\"/><link title=\"n2\" path=\"q2\"/>"));
  ASSERT_EQ(ReadXvrk(net, text), 0);
  VRK_documentation& links = A().Header().GetDocumentation();
  ASSERT_EQ(links.GetSize(), 2);
  EXPECT_STREQ(links.GetTitle(0), "n1");
  EXPECT_STREQ(links.GetPath(1), "q2");
  // A state without links empties the outcome's links.
  const VRK_documentation* x = Def().GetOutcomeDocumentation(0);
  // Both ways of having no links are accepted here, a null list and an empty one, so code that
  // reads an outcome's links must be ready for null.
  EXPECT_TRUE(x == nullptr || x->GetSize() == 0);
  ASSERT_NE(Def().GetOutcomeDocumentation(1), nullptr);
  EXPECT_STREQ(Def().GetOutcomeDocumentation(1)->GetTitle(0), "t2");
}

TEST_F(LayoutRead, KnownButIgnoredElementsAndAPlateAreDropped) {
  // These elements carry the attributes they require and must then pass without even a warning.
  // Being ignored does not spare them the check: an arcformat without its width is a fatal error
  // in the table below.
  Read(Layout("<arccomment parent=\"a\" child=\"u\">x</arccomment>\n"
              "<diagautoformat target=\"1\" targetnr=\"2\" observation=\"3\" observationnr=\"4\" auxiliary=\"5\"/>\n"
              "<plate leftwidth=\"1\" rightwidth=\"2\">0 0 10 10</plate>\n" +
              NodeElement("a", "<defcomment row=\"0\" col=\"1\">c</defcomment>")));
  EXPECT_TRUE(LoggedEntries(net).empty());
}

// One refused document and the entry it must log. The name becomes part of the gtest test name, so
// it has to be unique and made of letters and digits. The body and the attribute text go to
// Layout(); line counts from 1 and column from 0.
struct LayoutError {
  const char* name;
  std::string body;
  std::string pelko;
  int line;
  int column;
  std::string message;
};

// Some values are chosen for how they would overflow. The height -4294967306 cut to 32 bits would
// be -10, exactly what the corners give, so it must be refused as text. The corners 4294967296 and
// 4294967298 can still be read, since corners may lie outside the int range, but their centre
// 4294967297 does not fit. The corner 99999999999 is already refused as an element of the list.
std::vector<LayoutError> LayoutErrors() {
  const std::string pelko = "version=\"1.0\" name=\"Net\"";
  // Columns follow from the lengths in NodeElement(). The node tag (13) and the name (14) put the
  // interior element at 27; interior (26), outline (25) and font (40) put the position tag at 118
  // and its text at 128. A bad number in the list is reported where the text starts, a wrong count
  // or range where it ends: 0 0 10 has 6 characters, giving 134. With the default 0 0 10 10 and
  // the closing tag, the extra children start at 148.
  return {
      {"NodeUnknown", NodeElement("zz", ""), pelko, 5, 0, "Node 'zz' doesn't exist in TARSK network"},
      {"ColourTooShort", NodeElement("a", "", "0 0 10 10", "<outline color=\"000000\"/>", "ff800"), pelko, 5,
       27, "Color specification 'rrggbb' expected"},
      {"ColourNotHex", NodeElement("a", "", "0 0 10 10", "<outline color=\"000000\"/>", "gg0000"), pelko, 5,
       27, "Color specification 'rrggbb' expected"},
      // A negative size stands beside the corners, which must give it.
      {"SignedWidthNotTheCorners",
       "<node id=\"a\"><name>A</name><interior color=\"ffffff\"/><outline color=\"000000\"/>"
       "<font color=\"000000\" name=\"f\" size=\"8\"/><position width=\"-9\">0 0 10 10</position></node>",
       pelko, 5, 148, "Invalid width attribute"},
      {"SignedHeightNotTheCorners",
       "<node id=\"a\"><name>A</name><interior color=\"ffffff\"/><outline color=\"000000\"/>"
       "<font color=\"000000\" name=\"f\" size=\"8\"/><position height=\"-11\">0 0 10 10</position></node>",
       pelko, 5, 150, "Invalid height attribute"},
      // A size that is no int is refused where it stands.
      {"SignedWidthNoNumber",
       "<node id=\"a\"><name>A</name><interior color=\"ffffff\"/><outline color=\"000000\"/>"
       "<font color=\"000000\" name=\"f\" size=\"8\"/><position width=\"wide\">0 0 10 10</position></node>",
       pelko, 5, 118, "Integer value expected for attribute 'width'"},
      {"SignedHeightBeyondTheIntRange",
       "<node id=\"a\"><name>A</name><interior color=\"ffffff\"/><outline color=\"000000\"/>"
       "<font color=\"000000\" name=\"f\" size=\"8\"/><position width=\"-10\" height=\"-4294967306\">0 0 10 "
       "10</position></node>",
       pelko, 5, 118, "Integer value expected for attribute 'height'"},
      {"ThreeIntegers", NodeElement("a", "", "0 0 10"), pelko, 5, 134,
       "Error while reading object position"},
      {"FiveIntegers", NodeElement("a", "", "0 0 10 10 1"), pelko, 5, 139,
       "Exactly 4 integers expected"},
      {"IntegerWithLetter", NodeElement("a", "", "10 20 3x 40"), pelko, 5, 128,
       "Can't read list of integers, failed at element 3"},
      {"CornerBeyondAnyCentre", NodeElement("a", "", "0 0 99999999999 10"), pelko, 5, 128,
       "Can't read list of integers, failed at element 3"},
      {"CentreBeyondTheIntRange", NodeElement("a", "", "4294967296 0 4294967298 10"), pelko, 5, 154,
       "Object position out of range"},
      {"StateOfAUtility", NodeElement("u", "<state id=\"x\"/>"), pelko, 5, 148,
       "unexpected state info : 'x'"},
      {"StateUnknown", NodeElement("a", "<state id=\"zz\"/>"), pelko, 5, 148, "Invalid state id: 'zz'"},
      {"NameMissing", "<node id=\"a\"><interior color=\"ffffff\"/><outline color=\"000000\"/>"
                      "<font color=\"000000\" name=\"f\" size=\"8\"/><position>0 0 1 1</position></node>",
       pelko, 5, 132, "Required element 'name' not present in element 'node'"},
      {"IgnoredElementNeedsItsAttributes", "<arcformat parent=\"a\" child=\"u\" color=\"000000\"/>", pelko,
       5, 0, "Required attribute 'width' not found in element 'arcformat'"},
      {"NewerVersion", "", "version=\"1.1\" name=\"Net\"", 4, 0,
       "Invalid version number '1.1', expected 1.0\n"},
      {"NameRequired", "", "version=\"1.0\"", 4, 0, "Required attribute 'name' not found in element 'pelko'"},
      {"TwoComments", "<comment>a</comment>\n<comment>b</comment>", pelko, 6, 0,
       "Multiple occurences of 'comment' not allowed in 'pelko'"},
  };
}

class LayoutReadError : public ::testing::TestWithParam<LayoutError> {};

// The same -103 is both the result of the read and the code of the logged entry. Only the last
// entry is compared, so the fatal error must be the final thing logged, whatever was logged before
// it.
TEST_P(LayoutReadError, FailsWithTheExactMessageAndPosition) {
  const LayoutError& c = GetParam();
  VRK_network net;
  EXPECT_EQ(ReadXvrk(net, Layout(c.body, c.pelko)), -103);
  Entries entries = LoggedEntries(net);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back(), (std::pair<int, std::string>(
                                -103, "Error at " + std::to_string(c.line) + ", " +
                                          std::to_string(c.column) + ": " + c.message)));
}

// The case name replaces the running number gtest would give, so a failure shows which document
// was refused.
INSTANTIATE_TEST_SUITE_P(Table, LayoutReadError, ::testing::ValuesIn(LayoutErrors()),
                         [](const ::testing::TestParamInfo<LayoutError>& info) {
                           return std::string(info.param.name);
                         });

// ---- Writing ----------------------------------------------------------------------

class LayoutWrite : public ::testing::Test {
 protected:
  // The new node gets the outcomes State0 and State1, which the tests on outcome texts rely on.
  void SetUp() override { h = tarsk_test::AddCpt(net, "a", 2); }
  VRK_screenInfo& Screen() { return net.GetNode(h)->Header().GetScreenInfo(); }
  // Whether the layout element holds the piece.
  bool Writes(const std::string& piece) { return Pelko().find(piece) != std::string::npos; }
  // Cuts away what stands before the layout element. The node definitions there hold state
  // elements of their own, so a search of the whole document could not tell whether the layout
  // wrote one. If no layout element was written, substr throws, because find gives npos.
  std::string Pelko() {
    std::string text = WriteXvrk(net);
    return text.substr(text.find("<pelko"));
  }
  VRK_network net;
  int h = -1;
};

TEST_F(LayoutWrite, ColoursAreWrittenRedFirstWithoutTheTopByte) {
  // The lowest stored byte is written first: 0xFF123456 gives 56, 34, 12, and its top byte ff is
  // dropped. The second case has three different bytes, so any swap of them would show.
  struct {
    int stored;
    const char* text;
  } cases[] = {{0x000080FF, "ff8000"}, {0x00F7F6E5, "e5f6f7"}, {static_cast<int>(0xFF123456), "563412"}};
  for (const auto& c : cases) {
    Screen().color = c.stored;
    EXPECT_TRUE(Writes(std::string("<interior color=\"") + c.text + "\" />")) << c.text;
  }
}

TEST_F(LayoutWrite, RectanglesAreWrittenAsCorners) {
  // Half the size goes to each side of the centre: 20 - 10 and 20 + 10 give 10 and 30, and 30 - 10
  // and 30 + 10 give 20 and 40.
  Screen().centerX = 20;
  Screen().centerY = 30;
  Screen().width = 20;
  Screen().height = 20;
  EXPECT_TRUE(Writes("<position>10 20 30 40</position>"));
  // With an odd size the half is cut, and the far corner takes the rest so that the size is kept:
  // width 5 gives -2 and 3, height 3 gives -1 and 2.
  Screen().centerX = 0;
  Screen().centerY = 0;
  Screen().width = 5;
  Screen().height = 3;
  EXPECT_TRUE(Writes("<position>-2 -1 3 2</position>"));
}

// A centre at either end of the int range has corners beyond it: they are
// written as they are and read back to the same centre and size.
TEST_F(LayoutWrite, ExtremeCentresReadBackUnchanged) {
  // The smallest int is built by subtraction because 2147483648 does not fit an int, so negating
  // that literal would not give an int constant.
  const int kMax = 2147483647, kMin = -kMax - 1;
  struct {
    int x, y, w, h;
  } cases[] = {{120, kMax, 76, 36}, {kMin, kMax, 75, 35}, {kMax, kMin, kMax, kMax}};
  // In the first case the lower edge lies at kMax + 18, so corners need a type wider than int on
  // both the writing and the reading side. The sizes 75 and 35 are odd: their halves are cut, and
  // the centre must still come back exactly, also at the negative end.
  for (const auto& c : cases) {
    Screen().centerX = c.x;
    Screen().centerY = c.y;
    Screen().width = c.w;
    Screen().height = c.h;
    VRK_network again;
    ASSERT_EQ(ReadXvrk(again, WriteXvrk(net)), 0) << c.x << " " << c.y << " "
                                                   << again.GetLogger()->GetLastErrorMessage();
    const VRK_screenInfo& s = again.GetNode(again.FindNode("a"))->Header().GetScreenInfo();
    EXPECT_EQ(s.centerX, c.x);
    EXPECT_EQ(s.centerY, c.y);
    EXPECT_EQ(s.width, c.w);
    EXPECT_EQ(s.height, c.h);
  }
}

TEST_F(LayoutWrite, BorderWidthUnlessOne) {
  // A width of 1 is left out because the reader assumes it for an outline without the attribute. A
  // width of 0 must be written, or it would read back as 1.
  Screen().borderThickness = 1;
  EXPECT_TRUE(Writes("<outline color=\"0000bb\" />"));
  Screen().borderThickness = 2;
  EXPECT_TRUE(Writes("<outline color=\"0000bb\" width=\"2\" />"));
  Screen().borderThickness = 0;
  EXPECT_TRUE(Writes("<outline color=\"0000bb\" width=\"0\" />"));
}

// What the setters take and the native text format keeps comes back from the
// XML too: a border width of 0 or below (it read back as 1), a negative
// width or height (the corners in order lost the sign: a box at (100, 10)
// of -20 by -10 came back at (80, 0) of 20 by 10), and a text box alike.
// Sizes are signed beside the corners; a file without them reads as before.
TEST_F(LayoutWrite, NegativeSizesAndBorderWidthsReadBack) {
  struct Box {
    int centerX, centerY, width, height;
  };
  // As stored: the centre is the corner plus half the size, toward zero.
  const Box boxes[] = {{90, 5, -20, -10}, {0, 0, -1, -1}, {-7, 3, -21, 4}, {5, -8, 6, -3}, {4, 4, 0, 0},
                       {INT_MAX, INT_MIN, INT_MIN, -1}};
  // For the first box the corner 100 plus half of -20 gives the centre 90, and 10 plus half of -10
  // gives 5. For -1 the half is 0, so the centre equals the corner. In the last box the width
  // INT_MIN has no positive counterpart in an int, so taking its absolute value as an int would
  // overflow.
  for (const Box& b : boxes) {
    for (int border : {0, -3, 1, 7}) {
      SCOPED_TRACE(std::to_string(b.centerX) + ", " + std::to_string(b.centerY) + ", " + std::to_string(b.width) +
                   ", " + std::to_string(b.height) + ", border " + std::to_string(border));
      Screen().centerX = b.centerX;
      Screen().centerY = b.centerY;
      Screen().width = b.width;
      Screen().height = b.height;
      Screen().borderThickness = border;
      VRK_submodel& main = *net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
      // The same network serves each round, so the text box of the round before has to go;
      // otherwise the count of one checked after reading would fail from the second round on.
      main.textBoxes.clear();
      VRK_textBox box;
      box.text = "note";
      box.centerX = b.centerX;
      box.centerY = b.centerY;
      box.width = b.width;
      box.height = b.height;
      main.textBoxes.push_back(box);
      int status = -1;
      const std::string text = WriteXvrk(net, nullptr, &status);
      ASSERT_EQ(status, 0);
      VRK_network back;
      ASSERT_EQ(ReadXvrk(back, text), 0) << back.GetLogger()->GetLastErrorMessage();
      const VRK_screenInfo& s = back.GetNode(back.FindNode("a"))->Header().GetScreenInfo();
      EXPECT_EQ(s.centerX, b.centerX);
      EXPECT_EQ(s.centerY, b.centerY);
      EXPECT_EQ(s.width, b.width);
      EXPECT_EQ(s.height, b.height);
      EXPECT_EQ(s.borderThickness, border);
      const VRK_submodel& readMain = *back.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
      ASSERT_EQ(readMain.textBoxes.size(), 1u);
      EXPECT_EQ(readMain.textBoxes[0].centerX, b.centerX);
      EXPECT_EQ(readMain.textBoxes[0].centerY, b.centerY);
      EXPECT_EQ(readMain.textBoxes[0].width, b.width);
      EXPECT_EQ(readMain.textBoxes[0].height, b.height);
      // Written again, the same document.
      EXPECT_EQ(WriteXvrk(back), text);
    }
  }
}

TEST_F(LayoutWrite, BarChartOnlyWhenShownOrSized) {
  Screen().barchartActive = false;
  Screen().barchartWidth = 50;
  Screen().barchartHeight = VRK_SCREEN_UNSET;
  // A single size does not count: with the height unset the bar chart is neither shown nor sized,
  // and the width 50 is not written.
  EXPECT_FALSE(Writes("<barchart"));
  Screen().barchartActive = true;
  // When the chart is shown with just one of the two sizes set, the element is written but the
  // lone width is still left out.
  EXPECT_TRUE(Writes("<barchart active=\"true\"></barchart>"));
  Screen().barchartActive = false;
  Screen().barchartHeight = 70;
  // The active attribute appears only when true, so a hidden chart with both sizes keeps them
  // without it.
  EXPECT_TRUE(Writes("<barchart width=\"50\" height=\"70\"></barchart>"));
}

TEST_F(LayoutWrite, OutcomeTextsOnlyForOutcomesThatHaveThem) {
  VRK_discDef& def = *dynamic_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition());
  EXPECT_FALSE(Writes("<state"));
  def.SetOutcomeDescription(1, "line\r\nbreak");
  std::string text = Pelko();
  // The line break is written as two character references, because an XML parser would reduce a
  // literal carriage return and line feed to a line feed alone.
  EXPECT_NE(text.find("<state id=\"State1\">\n\t\t\t\t\t<comment>line&#13;&#10;break</comment>\n"
                      "\t\t\t\t</state>"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("<state id=\"State0\""), std::string::npos);
  // Outcome-less nodes never get states.
  int u = net.AddNode(VRK_nodeDef::kUtility, "u");
  ASSERT_GE(u, 0);
  text = Pelko();
  // The search starts at the element of u, since the state written for node a stands earlier in
  // the same text.
  EXPECT_EQ(text.find("<state", text.find("<node id=\"u\">")), std::string::npos);
}

TEST_F(LayoutWrite, AQuestionIsWrittenWheneverTheNodeHoldsOne) {
  EXPECT_FALSE(Writes("<question>"));
  // An empty question still counts as held and gives an empty element, while a node without one
  // gives no element.
  net.GetNode(h)->SetQuestion("");
  EXPECT_TRUE(Writes("<question></question>"));
}

TEST_F(LayoutWrite, TheNetworkCommentOnceAndNoPlateWithoutPlateNodes) {
  net.Header().SetComment("about");
  std::string text = Pelko();
  size_t first = text.find("<comment>about</comment>");
  ASSERT_NE(first, std::string::npos);
  // Searching on from just behind the first match finds a second copy, which the reader would
  // refuse as a repeated comment.
  EXPECT_EQ(text.find("<comment>about</comment>", first + 1), std::string::npos);
  EXPECT_EQ(text.find("<plate"), std::string::npos);
}

}  // namespace

// ---- Submodels and text boxes -------------------------------------------------------

namespace {

// The children that open each submodel element in these tests. Callers append the optional parts,
// such as a comment, a window or nested elements, behind them.
std::string Common(const std::string& name, const std::string& colors, const std::string& position) {
  return "<name>" + name + "</name>" + colors + "<position>" + position + "</position>";
}

// The nine bytes differ from each other, so both a swap within one colour and a mix-up between
// interior, outline and font show in the stored values: 112233 must become 0x332211.
const char kColors[] =
    "<interior color=\"112233\"/><outline color=\"445566\" width=\"3\"/>"
    "<font color=\"778899\" name=\"f\" size=\"8\"/>";

TEST(LayoutSubmodels, NestedSubmodelsWithWindowsTextBoxesAndNodes) {
  std::string body =
      "<submodel id=\"outer\">" + Common("Outer", kColors, "0 0 100 50") +
      "<comment>c1</comment><window>10 10 410 310</window>\n"
      "<submodel id=\"inner\">" +
      Common("Inner", kColors, "0 0 10 10") + NodeElement("a", "") +
      "<textbox><caption>Hello\\nworld</caption><font color=\"ff0000\" name=\"f\" size=\"10\" "
      "align=\"left\"/><position>0 0 20 10</position><comment>dropped</comment></textbox>"
      "</submodel></submodel>\n"
      "<textbox><caption>Main</caption><font color=\"000000\" name=\"f\" size=\"10\"/>"
      "<position>2 4 6 8</position></textbox>";
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, Layout(body)), 0) << net.GetLogger()->GetLastErrorMessage();
  // The align attribute and the comment of the inner text box have no counterpart in what is
  // checked below; they must be passed over without a warning.
  EXPECT_TRUE(LoggedEntries(net).empty());
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int outer = set.FindSubmodel("outer");
  int inner = set.FindSubmodel("inner");
  ASSERT_GE(outer, 0);
  ASSERT_GE(inner, 0);
  EXPECT_EQ(set.GetParent(outer), VRK_submodelSet::kMain);
  EXPECT_EQ(set.GetParent(inner), outer);
  // A node goes into the submodel whose element holds its own element. Node u has none in this
  // layout and therefore stays in the main submodel.
  EXPECT_EQ(net.GetNode(net.FindNode("a"))->GetSubmodel(), inner);
  EXPECT_EQ(net.GetNode(net.FindNode("u"))->GetSubmodel(), VRK_submodelSet::kMain);

  const VRK_submodel& o = *set.GetSubmodel(outer);
  EXPECT_STREQ(o.header.GetName(), "Outer");
  EXPECT_STREQ(o.header.GetComment(), "c1");
  EXPECT_EQ(o.display.color, 0x332211);
  EXPECT_EQ(o.display.borderColor, 0x665544);
  EXPECT_EQ(o.display.fontColor, 0x998877);
  EXPECT_EQ(o.display.borderThickness, 3);
  EXPECT_EQ(o.display.centerX, 50);
  EXPECT_EQ(o.display.centerY, 25);
  EXPECT_EQ(o.display.width, 100);
  EXPECT_EQ(o.display.height, 50);
  // The window is converted like a position, from corners to centre and size: 10 and 410 give 210
  // and 400, 10 and 310 give 160 and 300. The array holds centre x, centre y, width, height in
  // that order.
  EXPECT_EQ(std::vector<int>(o.window, o.window + 4), (std::vector<int>{210, 160, 400, 300}));
  EXPECT_TRUE(o.textBoxes.empty());

  const VRK_submodel& i = *set.GetSubmodel(inner);
  ASSERT_EQ(i.textBoxes.size(), 1u);
  EXPECT_EQ(i.textBoxes[0].text, "Hello\r\nworld");
  EXPECT_EQ(i.textBoxes[0].centerX, 10);
  EXPECT_EQ(i.textBoxes[0].centerY, 5);
  EXPECT_EQ(i.textBoxes[0].width, 20);
  EXPECT_EQ(i.textBoxes[0].height, 10);
  const VRK_submodel& main = *set.GetSubmodel(VRK_submodelSet::kMain);
  ASSERT_EQ(main.textBoxes.size(), 1u);
  EXPECT_EQ(main.textBoxes[0].text, "Main");
  EXPECT_EQ(main.textBoxes[0].centerX, 4);
}

// A submodel the network refuses must not leave anything applied to a
// submodel that does not exist: the element is skipped with a warning and
// the read goes on.
TEST(LayoutSubmodels, ARefusedSubmodelIsSkippedWithAWarning) {
  // The second submodel repeats the identifier s and holds one of each kind of child: a submodel,
  // a node and a text box. None of them may take effect, neither in the first s nor in the main
  // submodel.
  std::string body = "<submodel id=\"s\">" + Common("First", kColors, "0 0 10 10") + "</submodel>\n" +
                     "<submodel id=\"s\">" + Common("Second", kColors, "0 0 10 10") +
                     "<submodel id=\"deeper\">" + Common("D", kColors, "0 0 10 10") +
                     NodeElement("u", "") + "</submodel>" +
                     "<textbox><caption>lost</caption><font color=\"000000\" name=\"f\" size=\"10\"/>"
                     "<position>0 0 1 1</position></textbox></submodel>\n" +
                     NodeElement("a", "", "0 0 30 40");
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, Layout(body)), 0) << net.GetLogger()->GetLastErrorMessage();
  // The whole list is compared, so the children of the skipped element must add no warnings of
  // their own. The position 6, 0 is the start of the second submodel's tag, one line below the
  // first.
  EXPECT_EQ(LoggedEntries(net),
            (Entries{{-100, "Warning: Ignored submodel 's', the network refuses its identifier at 6, 0"}}));
  VRK_submodelSet& set = *net.GetSubmodelSet();
  // The count includes the main submodel, so 2 means that just the first s was added.
  EXPECT_EQ(set.GetSubmodelCount(), 2);
  EXPECT_STREQ(set.GetSubmodel(set.FindSubmodel("s"))->header.GetName(), "First");
  EXPECT_LT(set.FindSubmodel("deeper"), 0);
  VRK_node& u = *net.GetNode(net.FindNode("u"));
  EXPECT_EQ(u.GetSubmodel(), VRK_submodelSet::kMain);
  // NodeElement() would have given the name A; the name still being u shows that the skipped node
  // element was not applied.
  EXPECT_STREQ(u.Header().GetName(), "u");
  EXPECT_TRUE(set.GetSubmodel(VRK_submodelSet::kMain)->textBoxes.empty());
  // What follows the skipped element is read.
  EXPECT_EQ(net.GetNode(net.FindNode("a"))->Header().GetScreenInfo().width, 30);
}

TEST(LayoutSubmodels, WrittenBeforeNodesAndTextBoxesAtEveryLevel) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddCpt(net, "b", 2);
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int s = set.CreateSubmodel(VRK_submodelSet::kMain, "s");
  ASSERT_GE(s, 0);
  // With a inside s and b left in the main submodel, the text shows both orders at once: the
  // nested node stands before the closing tag of s, and the main submodel's own node and text box
  // come after it.
  ASSERT_EQ(net.GetNode(a)->SetSubmodel(s), 0);
  VRK_textBox box;
  box.text = "note";
  set.GetSubmodel(VRK_submodelSet::kMain)->textBoxes.push_back(box);
  std::string text = WriteXvrk(net);
  size_t submodel = text.find("<submodel id=\"s\">");
  size_t nodeA = text.find("<node id=\"a\">");
  size_t nodeB = text.find("<node id=\"b\">");
  size_t textBox = text.find("<textbox>");
  ASSERT_NE(submodel, std::string::npos);
  EXPECT_LT(submodel, nodeA);
  EXPECT_LT(nodeA, text.find("</submodel>"));
  EXPECT_LT(text.find("</submodel>"), nodeB);
  EXPECT_LT(nodeB, textBox);
  // A text box with nothing but its text set is written with its default font and an all-zero
  // position. Its sizes are not negative, so no width or height stands beside the corners.
  EXPECT_NE(text.find("\t\t\t<textbox>\n\t\t\t\t<caption>note</caption>\n"
                      "\t\t\t\t<font color=\"000000\" name=\"MS Sans Serif\" size=\"10\" bold=\"true\" />\n"
                      "\t\t\t\t<position>0 0 0 0</position>\n\t\t\t</textbox>\n"),
            std::string::npos)
      << text;
}

}  // namespace

}  // namespace layout_extension_test
