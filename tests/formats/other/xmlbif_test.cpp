// XMLBIF 0.3 files: hand-written documents, the files of other tools, broken
// documents with their located messages, and write -> read round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/comma_locale.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace xmlbif_test {

namespace {

using tarsk_test::LogText;

// The path is only joined here, never checked, so a missing data file first shows as a failed
// ReadFile in the calling test.
std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

std::string Document(const std::string& network) {
  return "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n" + network + "</NETWORK>\n</BIF>\n";
}

// Two variables whose names cannot serve as identifiers, one for its blank and one for its leading
// digit. PROPERTY stands last in the first variable and first in the second, so the reader must
// take the children in either order. There are no definitions here: each test that uses the text
// appends its own.
const char kVariables[] =
    "<VARIABLE TYPE=\"nature\"><NAME>Smoker status</NAME><OUTCOME>0</OUTCOME><OUTCOME>1</OUTCOME>\n"
    "  <PROPERTY>position = (10, 20)</PROPERTY></VARIABLE>\n"
    "<VARIABLE TYPE=\"nature\"><PROPERTY>position = (30.9, -40)</PROPERTY><NAME>3rd</NAME>\n"
    "  <OUTCOME>yes</OUTCOME><OUTCOME>no</OUTCOME><OUTCOME>maybe</OUTCOME></VARIABLE>\n";

// The table of '3rd' lists its own three outcomes fastest, one group for each outcome of its
// parent: 0.1 0.2 0.7 for the first outcome of 'Smoker status', then 0.5 0.5 0 for the second. The
// line feed within the first TABLE is plain white space between numbers.
TEST(XmlbifRead, HandWrittenDocumentGivesNamesIdentifiersPositionsAndTables) {
  std::string path = WriteTempFile(
      "hand.bif", Document(std::string("<NAME>Lung study</NAME>\n<PROPERTY>detailed = two lines</PROPERTY>\n") +
                           kVariables +
                           "<DEFINITION><FOR>Smoker status</FOR><TABLE> 0.25\n0.75 </TABLE></DEFINITION>\n"
                           "<DEFINITION><FOR>3rd</FOR><GIVEN>Smoker status</GIVEN>\n"
                           "  <TABLE>0.1 0.2 0.7 0.5 0.5 0</TABLE></DEFINITION>\n"));
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_STREQ(net.Header().GetName(), "Lung study");
  // The identifier is made from the name, with the blank turned into an underscore, while the name
  // itself stays as written.
  EXPECT_STREQ(net.Header().GetId(), "Lung_study");
  EXPECT_STREQ(net.Header().GetComment(), "two lines");
  int smoker = net.FindNode("Smoker_status");
  // Nodes are looked up by identifier, so the two variables have to be found under the identifiers
  // the reader made for them, not under the text in NAME.
  int third = net.FindNode("Node3");
  ASSERT_GE(smoker, 0);
  ASSERT_GE(third, 0);
  EXPECT_STREQ(net.GetNode(smoker)->Header().GetName(), "Smoker status");
  EXPECT_STREQ(net.GetNode(third)->Header().GetName(), "3rd");
  // Outcomes '0' and '1' get the prefix 'x' because an identifier cannot start with a digit;
  // 'yes', 'no' and 'maybe' can stand unchanged.
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, smoker), (std::vector<std::string>{"x0", "x1"}));
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, third), (std::vector<std::string>{"yes", "no", "maybe"}));
  // The fraction is cut off, not rounded: 30.9 gives 30, where rounding would give 31.
  EXPECT_EQ(net.GetNode(third)->Header().GetScreenInfo().centerX, 30);
  EXPECT_EQ(net.GetNode(third)->Header().GetScreenInfo().centerY, -40);
  EXPECT_EQ(tarsk_test::TableOf(net, third), (std::vector<double>{0.1, 0.2, 0.7, 0.5, 0.5, 0}));
}

// dog.bifxml, the classic example written by another tool; P(light-on) =
// 0.15 * 0.6 + 0.85 * 0.05 by hand.
TEST(XmlbifRead, ClassicExampleFileGivesHandComputedMarginal) {
  VRK_network net;
  // The format is passed explicitly here, unlike in the tests that read '.bif' files and leave the
  // choice to ReadFile.
  ASSERT_EQ(net.ReadFile(Data("formats/dog.bifxml").c_str(), VRK_network::kFormatXmlbif), 0) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 5);
  int dogOut = net.FindNode("dog_out");
  ASSERT_GE(dogOut, 0);
  // Eight numbers are two outcomes for each of four parent combinations. They are compared
  // exactly, because a decimal read correctly gives the same double as the literal here.
  EXPECT_EQ(tarsk_test::TableOf(net, dogOut), (std::vector<double>{0.99, 0.01, 0.97, 0.03, 0.9, 0.1, 0.3, 0.7}));
  ASSERT_EQ(net.UpdateBeliefs(), 0);
  std::vector<double> light = tarsk_test::ValueOf(net, net.FindNode("light_on"));
  // The sum is 0.09 + 0.0425 = 0.1325. A tolerance is needed because inference adds and multiplies
  // doubles, and its rounding may differ from that of this expression.
  EXPECT_NEAR(light[0], 0.15 * 0.6 + 0.85 * 0.05, 1e-12);
}

TEST(XmlbifRead, InfluenceDiagramGetsDecisionAndUtilityNodes) {
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data("formats/Pinball.xml").c_str(), VRK_network::kFormatXmlbif), 0) << LogText(net);
  int setting = net.FindNode("Setting");
  ASSERT_GE(setting, 0);
  EXPECT_EQ(net.GetNode(setting)->GetType(), 17);
  EXPECT_EQ(net.GetNode(setting)->Parents().GetSize(), 1);  // listed twice in the file
  int utilities = 0;
  // The comparison yields 0 or 1, so adding it counts the matching nodes. The walk ends at the
  // first negative handle.
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) utilities += net.GetNode(h)->GetType() == 8;
  EXPECT_EQ(utilities, 1);
}

// Neither variable has a position property. The test asks only that the two nodes do not end up on
// the same spot, so the layout may change freely without breaking it.
TEST(XmlbifRead, NodesWithoutPositionsAreLaidOut) {
  std::string path = WriteTempFile(
      "nopos.bif", Document("<VARIABLE TYPE=\"nature\"><NAME>a</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE>"
                            "<VARIABLE TYPE=\"nature\"><NAME>b</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE>"
                            "<DEFINITION><FOR>a</FOR><TABLE>.5 .5</TABLE></DEFINITION>"
                            "<DEFINITION><FOR>b</FOR><GIVEN>a</GIVEN><TABLE>1 0 0 1</TABLE></DEFINITION>"));
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  const VRK_screenInfo& a = net.GetNode(net.FindNode("a"))->Header().GetScreenInfo();
  const VRK_screenInfo& b = net.GetNode(net.FindNode("b"))->Header().GetScreenInfo();
  // One differing coordinate is enough: nodes placed in one column or one row pass.
  EXPECT_TRUE(a.centerX != b.centerX || a.centerY != b.centerY);
}

// The message is a printf format, not plain text: '%s' stands for the path of the file, which is
// known only at run time. A message without '%s' is used as it is, and a literal percent sign
// would have to be doubled. It may be just a part of the logged text, since the test searches for
// it.
struct BrokenCase {
  const char* label;
  std::string body;
  const char* message;
};

// Each broken document fails the read with the message at its position and
// leaves the caller's network as it was.
TEST(XmlbifRead, BrokenDocumentsAreRefusedWithLocatedMessages) {
  const std::string ab =
      "<VARIABLE TYPE=\"nature\"><NAME>a</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE>\n"
      "<VARIABLE TYPE=\"nature\"><NAME>b</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE>\n";
  // Columns count from 0, and many errors are reported at the closing tag, once the whole element
  // is known. In 'duplicate' the opening tag takes 24 characters, NAME 14 and the outcomes 20
  // each, so '</VARIABLE>' starts at column 78. In 'short table' 12 + 12 + 18 gives 42, the start
  // of '</DEFINITION>'. A misplaced element is reported at its opening tag instead, hence 7, 0.
  // Editing a body means counting again.
  const std::vector<BrokenCase> cases = {
      {"type", "<VARIABLE TYPE=\"chance\"><NAME>a</NAME></VARIABLE>\n",
       "Error at 4, 0 while loading %s: Variable type is 'chance', but only 'nature', 'decision' and 'utility' are supported"},
      {"empty name", "<VARIABLE TYPE=\"nature\"><NAME></NAME><OUTCOME>x</OUTCOME></VARIABLE>\n",
       "Empty variable name is not allowed"},
      {"duplicate", ab + "<VARIABLE TYPE=\"nature\"><NAME>a</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE>\n",
       "Error at 6, 78 while loading %s: Duplicate variable name: 'a'"},
      {"one option", "<VARIABLE TYPE=\"decision\"><NAME>a</NAME><OUTCOME>x</OUTCOME></VARIABLE>\n",
       "Decision 'a' has a single option, which is not supported"},
      {"no definition", ab + "<DEFINITION><FOR>a</FOR><TABLE>0.5 0.5</TABLE></DEFINITION>\n",
       "Variable 'b' has no DEFINITION with a TABLE"},
      {"unknown for", ab + "<DEFINITION><FOR>c</FOR><TABLE>1</TABLE></DEFINITION>\n",
       "Error at 6, 40 while loading %s: Can't find node 'c'"},
      {"unknown given", ab + "<DEFINITION><FOR>b</FOR><GIVEN>c</GIVEN><TABLE>1</TABLE></DEFINITION>\n",
       "Can't find parent node 'c'"},
      {"short table", ab + "<DEFINITION><FOR>a</FOR><TABLE>0.5</TABLE></DEFINITION>\n",
       "Error at 6, 42 while loading %s: Can't set definition for node 'a', error code: -4 (it needs 2 numbers, the table holds 1)"},
      {"bad number", ab + "<DEFINITION><FOR>a</FOR><TABLE>0.5x 0.5</TABLE></DEFINITION>\n",
       "Invalid definition table element: '0.5x'"},
      {"no table", ab + "<DEFINITION><FOR>a</FOR></DEFINITION>\n", "DEFINITION of node 'a' has no TABLE"},
      {"cycle", ab + "<DEFINITION><FOR>a</FOR><GIVEN>b</GIVEN><TABLE>1 0 0 1</TABLE></DEFINITION>\n"
                     "<DEFINITION><FOR>b</FOR><GIVEN>a</GIVEN><TABLE>1 0 0 1</TABLE></DEFINITION>\n",
       "Can't add arc from 'a' to 'b', error code:"},
      {"not well-formed", ab + "<!- a pseudo comment ->\n", "Error at 6, 3 while loading %s: not well-formed (invalid token)"},
      // Elements of the network where they mean nothing would be passed
      // over, and the part of the network they hold lost.
      {"variable inside a definition",
       ab + "<DEFINITION><FOR>a</FOR><TABLE>0.5 0.5</TABLE>\n" +
           "<VARIABLE TYPE=\"nature\"><NAME>c</NAME><OUTCOME>x</OUTCOME><OUTCOME>y</OUTCOME></VARIABLE></DEFINITION>\n",
       "Error at 7, 0 while loading %s: Element 'VARIABLE' stands inside 'DEFINITION', where it is lost; the file is damaged"},
      {"given inside a variable",
       "<VARIABLE TYPE=\"nature\"><NAME>a</NAME><OUTCOME>x</OUTCOME><GIVEN>b</GIVEN><OUTCOME>y</OUTCOME></VARIABLE>\n",
       "Element 'GIVEN' stands inside 'VARIABLE', where it is lost; the file is damaged"},
  };
  for (const BrokenCase& c : cases) {
    std::string path = WriteTempFile("broken.bif", Document(c.body));
    VRK_network net;
    // The network is not empty before the read, so a reader that clears it or adds nodes before it
    // has seen the whole file is caught.
    tarsk_test::AddCpt(net, "kept", 3);
    // The checks in this loop do not stop the test, so one failing case still lets the others run;
    // the label tells them apart.
    EXPECT_NE(net.ReadFile(path.c_str()), 0) << c.label;
    char expected[1024];
    // The path goes in as an extra argument even where the message has no '%s'; printf functions
    // ignore surplus arguments.
    std::snprintf(expected, sizeof expected, c.message, path.c_str());
    EXPECT_NE(LogText(net).find(expected), std::string::npos) << c.label << "\n" << LogText(net);
    // One node means nothing of the file was taken over, even where two good variables came before
    // the error.
    EXPECT_EQ(net.GetNumberOfNodes(), 1) << c.label;
    EXPECT_GE(net.FindNode("kept"), 0) << c.label;
  }
}

// The network goes from its own format to XMLBIF and back, and the tables read back are compared
// with those of the network first read, not with numbers kept in the test.
TEST(XmlbifWrite, RoundTripKeepsEveryTableOfAStandardNetwork) {
  VRK_network source;
  ASSERT_EQ(source.ReadFile(Data("alarm.xvrk").c_str()), 0);
  std::string path = TempFilePath("alarm.bif");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
}

// NAME holds the identifier and a name that differs comes back from its
// property: with A named "B" and C named "Visit to Asia?", the file reads
// back as A, B and C (it read as B, B_1 and Visit_to_Asia_, C's parent the
// node that was B), and the network keeps its identifier and name.
TEST(XmlbifWrite, NamesThatDifferFromIdentifiersComeBackBesideThem) {
  VRK_network source;
  source.Header().SetId("Chest");
  source.Header().SetName("Chest clinic");
  source.Header().SetComment("a comment");
  // The probabilities here are multiples of 1/8, which a double holds exactly, so a difference in
  // the tables cannot come from rounding in the test's own numbers.
  int a = tarsk_test::AddCpt(source, "A", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(source, "B", 3, {}, {0.5, 0.25, 0.25});
  int c = tarsk_test::AddCpt(source, "C", 2, {a}, {0.125, 0.875, 0.625, 0.375});
  // The name of A is now the identifier of another node. If FOR and GIVEN were matched by name,
  // the parent of C could become the wrong node.
  source.GetNode(a)->Header().SetName("B");
  // The property has the form 'name = value', so a value with its own equals sign and with blanks
  // at both ends shows whether the reader splits at the first sign and trims nothing.
  source.GetNode(b)->Header().SetName("  name = with blanks ");
  source.GetNode(c)->Header().SetName("Visit to Asia?");
  std::string path = TempFilePath("names_and_ids.bif");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  // A status of 0 is not taken as enough: the read must not have logged errors either.
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  EXPECT_STREQ(back.Header().GetId(), "Chest");
  EXPECT_STREQ(back.Header().GetName(), "Chest clinic");
  EXPECT_STREQ(back.Header().GetComment(), "a comment");
  ASSERT_EQ(back.GetNumberOfNodes(), 3);
  const struct {
    const char* id;
    const char* name;
    std::vector<const char*> parents;
  } expected[] = {{"A", "B", {}}, {"B", "  name = with blanks ", {}}, {"C", "Visit to Asia?", {"A"}}};
  for (const auto& e : expected) {
    int h = back.FindNode(e.id);
    ASSERT_GE(h, 0) << e.id;
    EXPECT_STREQ(back.GetNode(h)->Header().GetName(), e.name) << e.id;
    // Parents are handles of the network read back, so they are compared through their
    // identifiers. Their order is checked too, since it decides how the table is laid out.
    const VRK_intArray& parents = back.GetNode(h)->Parents();
    ASSERT_EQ(parents.GetSize(), static_cast<int>(e.parents.size())) << e.id;
    for (int p = 0; p < parents.GetSize(); p++) EXPECT_STREQ(back.GetNode(parents[p])->GetId(), e.parents[p]) << e.id;
  }
  tarsk_test::ExpectSameTables(source, back, 0);
}

// A network that kept its first identifier and was given a name that is
// none: NAME holds the identifier and the name comes back from its PROPERTY.
TEST(XmlbifWrite, ANetworkNameThatIsNoIdentifierComesBack) {
  VRK_network source;
  // The identifier is noted before the name is set, and the later checks need it unchanged. The
  // null test comes first because building a std::string from a null pointer is undefined.
  const std::string id = source.Header().GetId() != nullptr ? source.Header().GetId() : "";
  ASSERT_EQ(source.Header().SetName("My Net 1"), 0);
  tarsk_test::AddCpt(source, "A", 2, {}, {0.25, 0.75});
  std::string path = TempFilePath("my_net.bif");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  // The raw text is checked as well as the network read back: a writer and a reader that agreed on
  // some other layout would pass the round trip alone.
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(text.find("<NAME>" + id + "</NAME>"), std::string::npos) << text;
  EXPECT_NE(text.find("<PROPERTY>name = My Net 1</PROPERTY>"), std::string::npos) << text;
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  std::remove(path.c_str());
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0) << LogText(back);
  EXPECT_STREQ(back.Header().GetName(), "My Net 1");
  EXPECT_EQ(std::string(back.Header().GetId()), id);
}

TEST(XmlbifWrite, DuplicateAndEmptyNamesAreWrittenSoThatTheFileReadsBack) {
  VRK_network source;
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
  int b = tarsk_test::AddCpt(source, "b", 2, {a}, {0.5, 0.5, 0.125, 0.875});
  int c = tarsk_test::AddWithOutcomes(source, 17, "c", {"go", "stay"}, {b});
  // The utility has one value for each option of its parent 'c': 3 for 'go' and -1 for 'stay'.
  int u = tarsk_test::AddNode(source, 8, "u", 0, {c}, {3, -1});
  // A '<' in text must be escaped in XML, or the parser would take '<name>' for an element. Giving
  // the same name to two nodes shows that it need not be unique.
  source.GetNode(a)->Header().SetName("same \"quoted\" <name>");
  source.GetNode(b)->Header().SetName("same \"quoted\" <name>");
  source.GetNode(c)->Header().SetName("");
  std::string path = TempFilePath("names.bif");
  ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  tarsk_test::ExpectSameTables(source, back, 0);
  // The identifiers stand in the file; the names beside them, the same
  // name twice and an empty one included.
  for (const char* id : {"a", "b", "c", "u"}) ASSERT_GE(back.FindNode(id), 0) << id << "\n" << LogText(back);
  EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), "same \"quoted\" <name>");
  EXPECT_STREQ(back.GetNode(back.FindNode("b"))->Header().GetName(), "same \"quoted\" <name>");
  EXPECT_STREQ(back.GetNode(back.FindNode("c"))->Header().GetName(), "");
  EXPECT_EQ(back.GetNode(back.FindNode("u"))->GetType(), 8);
  (void)u;
}

TEST(XmlbifWrite, DefinitionTheFormatCannotHoldIsRefusedBeforeAnyOutput) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  tarsk_test::AddNode(net, 146, "noisy", 2, {a});
  // The file exists beforehand with known content, so a writer that opened it before checking the
  // nodes would be seen to have emptied it.
  std::string path = WriteTempFile("kept.bif", "old content");
  EXPECT_EQ(net.WriteFile(path.c_str()), -51);
  // The node, its kind and what the format holds.
  EXPECT_NE(LogText(net).find("Node 'noisy': ERROR: This Network cannot be saved in XMLBIF format: it is a noisy-MAX "
                              "node, and the format holds chance nodes of a probability table, deterministic, "
                              "decision and utility nodes only (noisy-MAX, noisy-adder, DeMorgan, CAST, "
                              "multi-attribute utility and equation nodes cannot be written)"),
            std::string::npos)
      << LogText(net);
  EXPECT_EQ(ReadWholeFile(path), "old content");
}

// Names of the network and its nodes and the network's description come
// back byte for byte with tabs, carriage returns, line feeds (also at their
// ends) and non-ASCII text, and a file written from the file read is the
// same file. A text no XML document can hold is refused naming the node.
TEST(XmlbifWrite, TextsComeBackByteForByte) {
  // An XML parser turns a literal carriage return, alone or before a line feed, into a line feed,
  // so these survive only if written as character references. Blanks at the ends catch trimming,
  // and the last text has UTF-8 sequences of two, three and four bytes.
  const char* const texts[] = {"tab\there", "cr\ronly", "lf\nonly", "crlf\r\nline", "\r\n\t both ends \t\r\n",
                               "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\r\n\xF0\x9F\x98\x80"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    VRK_network source;
    source.Header().SetId("net");
    source.Header().SetName(text);
    source.Header().SetComment(text);
    int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.25, 0.75});
    int b = tarsk_test::AddCpt(source, "b", 2, {a}, {0.5, 0.5, 0.125, 0.875});
    source.GetNode(a)->Header().SetName(text);
    // Apart, or the reader lays them out.
    source.GetNode(b)->Header().GetScreenInfo().centerX = 100;
    std::string path = TempFilePath("texts.bif");
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
    // The first output is kept in memory because the second write goes to the same path.
    std::string written = ReadWholeFile(path);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    EXPECT_STREQ(back.Header().GetName(), text);
    EXPECT_STREQ(back.Header().GetComment(), text);
    ASSERT_GE(back.FindNode("a"), 0);
    EXPECT_STREQ(back.GetNode(back.FindNode("a"))->Header().GetName(), text);
    // Node 'b' is not renamed in this test, and its name reads back equal to its identifier.
    EXPECT_STREQ(back.GetNode(back.FindNode("b"))->Header().GetName(), "b");
    ASSERT_EQ(back.WriteFile(path.c_str()), 0) << LogText(back);
    // Equal bytes show that reading changed nothing the writer puts out, positions included.
    EXPECT_EQ(ReadWholeFile(path), written);
    std::remove(path.c_str());
  }

  VRK_network refused;
  int a = tarsk_test::AddCpt(refused, "a", 2);
  // XML 1.0 allows only tab, line feed and carriage return below U+0020, and a character reference
  // cannot bring in the others, so escaping is no way out. The name differs from the identifier
  // and therefore goes to PROPERTY, the element the message names.
  refused.GetNode(a)->Header().SetName("escape \x1B");
  std::string path = WriteTempFile("refused.bif", "old content");
  EXPECT_EQ(refused.WriteFile(path.c_str()), -2);
  EXPECT_STREQ(refused.GetLogger()->GetLastErrorMessage(),
               "Node 'a': its text in the element 'PROPERTY' holds the control character U+001B, which no XML "
               "document can hold; the file was left as it was");
  EXPECT_EQ(ReadWholeFile(path), "old content");
  std::remove(path.c_str());
}

// A C++ caller whose locale writes a decimal comma (never set to "C") reads
// and writes the same numbers: tables, positions, and the numbers written.
TEST(XmlbifRead, NumbersAreTheSameUnderADecimalCommaLocale) {
  tarsk_test::CommaLocale comma;
  // A machine without a suitable locale skips the test with the reason instead of failing it.
  if (!comma.Ready()) GTEST_SKIP() << comma.Why();
  std::string path = WriteTempFile(
      "comma.bif", Document(std::string(kVariables) +
                            "<DEFINITION><FOR>Smoker status</FOR><TABLE>0.25 0.75</TABLE></DEFINITION>\n"
                            "<DEFINITION><FOR>3rd</FOR><GIVEN>Smoker status</GIVEN>\n"
                            "  <TABLE>0.1 0.2 0.7 5e-1 0.5 0</TABLE></DEFINITION>\n"));
  // The document is already on disk here, so the decimal points in it do not depend on the locale;
  // reading and writing below run with the comma in force.
  tarsk_test::CommaLocale::Scope scope(comma);
  char probe[16];
  // The C library's own output proves that the comma is in force. Without this check the rest
  // could pass under a locale with a point and show nothing.
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  ASSERT_STREQ(probe, "0,5") << comma.Why();
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  int third = net.FindNode("Node3");
  ASSERT_GE(third, 0);
  // Number parsing that followed the locale would stop at the point and read 0.1 as 0. The element
  // written as 5e-1 covers the exponent form and must equal 0.5.
  EXPECT_EQ(tarsk_test::TableOf(net, third), (std::vector<double>{0.1, 0.2, 0.7, 0.5, 0.5, 0}));
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("Smoker_status")), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(net.GetNode(third)->Header().GetScreenInfo().centerX, 30);
  EXPECT_EQ(net.GetNode(third)->Header().GetScreenInfo().centerY, -40);
  ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
  // The writer must put points, not commas, and it writes 0.5 where the file read had 5e-1: the
  // value is kept, not its spelling.
  EXPECT_NE(ReadWholeFile(path).find("<TABLE>0.1 0.2 0.7 0.5 0.5 0</TABLE>"), std::string::npos) << ReadWholeFile(path);
  std::remove(path.c_str());
}

}  // namespace

}  // namespace xmlbif_test
