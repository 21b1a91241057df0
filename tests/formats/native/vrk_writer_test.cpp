// Writing native text files: the exact layout against golden text, files
// that read back to the same network and the same bytes, and the writes the
// writer refuses or reports as failed.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "formats/native/file_format.h"
#include "foundation/documentation.h"
#include "foundation/double_array.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/screen_info.h"
#include "foundation/string_array.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace vrk_writer_test {

using tarsk_test::AddWithOutcomes;
using tarsk_test::ExpectSameNetworks;
using tarsk_test::LogEntries;
using tarsk_test::ReadVrk;
using tarsk_test::WriteVrk;
using tarsk_test::WriteVrkText;
using Entries = std::vector<std::string>;

namespace {

// Fills the screen fields in the order of the pointer array: centre, width and height, the two
// colours, font, font colour, border thickness, border colour. Only this position ties a number to
// a field, so changing the order here would change the golden file.
void SetScreen(VRK_screenInfo& s, std::vector<int> v) {
  int* fields[] = {&s.centerX, &s.centerY, &s.width, &s.height, &s.color,
                   &s.selColor, &s.font, &s.fontColor, &s.borderThickness, &s.borderColor};
  // A list shorter than ten leaves the remaining fields as they were. The array has ten pointers,
  // so a list must never hold more values than that.
  for (size_t i = 0; i < v.size(); i++) *fields[i] = v[i];
}

// The items are the flat table, with the node's own outcomes running fastest. A refused table is
// recorded as a failure by EXPECT, but the building goes on.
void SetTable(VRK_network& net, int h, std::vector<double> items) {
  EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(items), 0);
}

// The cast result is dereferenced straight away, so h must be a node whose definition derives from
// VRK_discDef. The callers here pass CPT nodes only.
VRK_discDef& Disc(VRK_network& net, int h) {
  return *dynamic_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition());
}

// A network with every definition kind the engine has and every field the
// format carries.
void BuildGolden(VRK_network& net) {
  net.Header().SetId("Golden");
  net.Header().SetName("Golden net");
  net.SetNumberOfSamples(250);
  VRK_submodel& main = *net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  // The numbers run on without repeating inside a submodel's screen and window, so two fields
  // swapped by the writer would show up in the golden text.
  SetScreen(main.display, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  main.window[0] = 11;
  main.window[1] = 12;
  main.window[2] = 13;
  main.window[3] = 14;
  main.backgroundColor = 15;
  // The quotes inside the caption make the writer carry a text that contains its own kind of
  // delimiter, as the node's question does further down.
  main.textBoxes.push_back({"Main \"note\"", 21, 22, 23, 24});
  net.GetUserProperties().AddProperty("owner", "team");
  net.GetDocumentation().Add("Guide", "guide.html");
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int s1 = set.CreateSubmodel(VRK_submodelSet::kMain, "S1");
  // S2 is made inside S1, not beside it, so the file has to hold submodels two levels deep.
  int s2 = set.CreateSubmodel(s1, "S2");
  // ASSERT leaves only this function, not the test that called it: a caller would go on with a
  // half-built network, though already marked as failed.
  ASSERT_GE(s2, 0);
  VRK_submodel& first = *set.GetSubmodel(s1);
  first.header.SetName("First");
  SetScreen(first.display, {31, 32, 33, 34, 35, 36, 37, 38, 39, 40});
  for (int i = 0; i < 4; i++) first.window[i] = 41 + i;
  first.textBoxes.push_back({"box in S1", 5, 6, 7, 8});
  // The second box has an empty caption but a position of its own, so an empty text must still be
  // written as a box.
  first.textBoxes.push_back({"", 9, 10, 11, 12});
  VRK_submodel& second = *set.GetSubmodel(s2);
  second.header.SetComment("Second");
  SetScreen(second.display, {51, 52, 53, 54, 55, 56, 57, 58, 59, 60});
  for (int i = 0; i < 4; i++) second.window[i] = 61 + i;
  // Only the second submodel gets a background colour of its own; the first is written with the
  // one it was created with.
  second.backgroundColor = 65;

  int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {"lo", "hi"}, {});
  SetTable(net, a, {0.25, 0.75});
  VRK_node& na = *net.GetNode(a);
  na.Header().SetName("Node A");
  na.Header().SetComment("This comment is long enough to wrap past the line width of seventy columns.");
  SetScreen(na.Header().GetScreenInfo(), {100, 50, 80, 30, 1, 2, 3, 4, 5, 6});
  net.SetTarget(a, true);
  na.Header().GetUserProperties().AddProperty("unit", "cm");
  na.Header().GetDocumentation().Add("Ref", "a.html");
  na.SetDiagType(VRK_node::kDiagObservation);
  na.SetRanked(true);
  VRK_discDef& da = Disc(net, a);
  // The optional outcome fields are spread unevenly: outcome 1 is default and fault and has a
  // label and a document, while outcome 0 has only a description. The writer must therefore keep
  // each field with its outcome when the neighbour has none.
  da.SetDefaultOutcome(1);
  da.SetFaultOutcome(1, true);
  da.SetOutcomeLabel(1, "high");
  da.SetOutcomeDescription(0, "low value");
  VRK_documentation hiDoc;
  hiDoc.Add("hi doc", "hi.html");
  da.SetOutcomeDocumentation(1, &hiDoc);
  na.SetQuestion("Is it \"high\"?");

  int c = AddWithOutcomes(net, VRK_nodeDef::kCpt, "C", {"c0", "c1", "c2", "c3"}, {a});
  // Two rows of four, one for each outcome of A: "lo" gives 0.1 0.2 0.3 0.4 and "hi" gives the
  // same numbers reversed. A writer that mixed up the rows would change the text.
  SetTable(net, c, {0.1, 0.2, 0.3, 0.4, 0.4, 0.3, 0.2, 0.1});
  // C goes into the inner submodel while its parent A stays in the main one, so an arc crosses
  // submodel borders in the file.
  EXPECT_EQ(net.GetNode(c)->SetSubmodel(s2), 0);
  int d = AddWithOutcomes(net, VRK_nodeDef::kDecision, "D", {"go", "stop"}, {a});
  net.GetNode(d)->SetDiagType(VRK_node::kDiagTarget);
  int t = AddWithOutcomes(net, VRK_nodeDef::kTruthTable, "T", {"t", "f"}, {a});
  // One outcome name is needed for each outcome of A, in A's order: "lo" gives "f" and "hi" gives
  // "t", which as a table is 0 1 1 0.
  VRK_stringArray states;
  states.Add("f");
  states.Add("t");
  EXPECT_EQ(dynamic_cast<VRK_cpt*>(net.GetNode(t)->GetDefinition())->SetResultingStatesByName(states), 0);
  int u = AddWithOutcomes(net, VRK_nodeDef::kUtility, "U", {}, {d, t});
  // Four utilities for the two outcomes of D times the two of T, with T running fastest. The
  // undefined value belongs to D = "stop", T = "t".
  SetTable(net, u, {10, -5, VRK_UNDEFINED_VALUE, 2.5});
  // The third argument makes this a cost arc, separate from the ordinary arc that A and T have
  // already. It must come before the costs of T are set, because only then does T take two of
  // them, one for each outcome of A. U has no cost parent and takes a single cost.
  EXPECT_EQ(net.AddArc(a, t, 1), 0);
  EXPECT_EQ(net.GetNode(t)->SetCostValues({1.5, 2}), 0);
  EXPECT_EQ(net.GetNode(u)->SetCostValues({3.25}), 0);
}

// Compares byte for byte with the stored file, so a change to BuildGolden or to the layout needs a
// matching change in golden.vrk. The status starts at -1 so that the check for 0 cannot pass on
// the initial value.
TEST(VrkWriter, LayoutMatchesTheGoldenFile) {
  VRK_network net;
  BuildGolden(net);
  int status = -1;
  std::string written = WriteVrkText(net, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(written, ReadWholeFile(std::string(TARSK_TEST_DATA) + "/vrk/golden.vrk"));
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
}

TEST(VrkWriter, WrittenReadAndWrittenAgainIsTheSame) {
  VRK_network original;
  BuildGolden(original);
  int status = -1;
  std::string first = WriteVrkText(original, &status, "first.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("first.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  // The two comparisons complement each other: this one finds values lost or changed by the
  // reader, and the byte comparison below finds values that come back alike but are spelled
  // differently the second time.
  ExpectSameNetworks(original, read);
  std::string second = WriteVrkText(read, &status, "second.vrk");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(first, second);
}

// SetIdUnchecked puts in a null identifier, and the writer falls back to the name
// _Unnamed_Network_. With identifier and name both null, the HEADER block is written empty but is
// still there, as are the other empty blocks.
TEST(VrkWriter, NetworkWithoutIdentifierOrNodes) {
  VRK_network net;
  net.Header().SetIdUnchecked(nullptr);
  net.Header().SetName(nullptr);
  VRK_submodel& main = *net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  // The screen is set by hand so that the expected text does not rest on the screen values of a
  // new network. The sample count and background colour below are left as created.
  SetScreen(main.display, {0, 0, 0, 0, 1, 1, 1, 1, 1, 1});
  int status = -1;
  std::string text = WriteVrkText(net, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text,
            "net _Unnamed_Network_\n"
            "{\n"
            " HEADER = \n"
            "  {\n"
            "  };\n"
            " NUMSAMPLES = 10000;\n"
            " SCREEN = \n"
            "  {\n"
            "   POSITION = \n"
            "    {\n"
            "     CENTER_X = 0;\n"
            "     CENTER_Y = 0;\n"
            "     WIDTH = 0;\n"
            "     HEIGHT = 0;\n"
            "    };\n"
            "   COLOR = 1;\n"
            "   SELCOLOR = 1;\n"
            "   FONT = 1;\n"
            "   FONTCOLOR = 1;\n"
            "   BORDERTHICKNESS = 1;\n"
            "   BORDERCOLOR = 1;\n"
            "  };\n"
            " WINDOWPOSITION = \n"
            "  {\n"
            "   CENTER_X = 0;\n"
            "   CENTER_Y = 0;\n"
            "   WIDTH = 0;\n"
            "   HEIGHT = 0;\n"
            "  };\n"
            " BKCOLOR = 16777215;\n"
            " USER_PROPERTIES = \n"
            "  {\n"
            "  };\n"
            " DOCUMENTATION = \n"
            "  {\n"
            "  };\n"
            " OBSERVATION_COST = \n"
            "  {\n"
            "  };\n"
            "};\n");
}

TEST(VrkWriter, LongTextsWrapAndReadBackWhole) {
  VRK_network net;
  std::string words;
  // Each round adds a quote, a tab, a backslash and a blank, which gives 510 characters in all.
  // The wrapped lines thus end at many different places among the characters that need escaping.
  for (int i = 0; i < 40; i++) words += "word" + std::to_string(i) + " \"q\"\t\\ ";
  net.Header().SetComment(words.c_str());
  // With no blank anywhere, this text offers no word boundary to wrap at, yet it is far longer
  // than a line.
  std::string huge(12000, 'h');
  int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
  net.GetNode(a)->Header().SetComment(huge.c_str());
  net.GetNode(a)->SetQuestion(words.c_str());
  VRK_network read;
  int status = -1;
  WriteVrkText(net, &status, "long.vrk");
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ReadVrk(read, TempFilePath("long.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  // The comparisons are exact, down to the blank at the end: wrapping may neither add a character
  // at a line break nor drop one.
  EXPECT_EQ(std::string(read.Header().GetComment()), words);
  EXPECT_EQ(std::string(read.GetNode(read.FindNode("A"))->GetQuestion()), words);
  EXPECT_EQ(std::string(read.GetNode(read.FindNode("A"))->Header().GetComment()), huge);
}

// "%.8f" spells a large value in more digits than a line holds; wrapping
// cut such a number in two and the reader stopped at the second half.
TEST(VrkWriter, NumbersLongerThanALineAreWrittenWhole) {
  VRK_network original;
  int a = AddWithOutcomes(original, VRK_nodeDef::kCpt, "A", {"a0", "a1", "a2"}, {});
  // 3.3e75 is no probability, but the table setter takes it. In "%.8f" it has 76 digits before the
  // point and 85 characters in all.
  SetTable(original, a, {0.25, 3.3e75, 0.5});
  int u = AddWithOutcomes(original, VRK_nodeDef::kUtility, "U", {}, {a});
  // -DBL_MAX is the longest finite value: a sign, 309 digits, the point and eight decimals make
  // 319 characters. The short 0.125 after it shows that reading goes on correctly behind the long
  // ones.
  SetTable(original, u, {-DBL_MAX, 1e300, 0.125});
  int status = -1;
  std::string text = WriteVrkText(original, &status, "longnumbers.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("longnumbers.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{}) << text;
  EXPECT_EQ(ItemsOf(read.GetNode(read.FindNode("A"))->GetDefinition()->GetDefinitionMatrix()),
            (std::vector<double>{0.25, 3.3e75, 0.5}));
  EXPECT_EQ(ItemsOf(read.GetNode(read.FindNode("U"))->GetDefinition()->GetDefinitionMatrix()),
            (std::vector<double>{-DBL_MAX, 1e300, 0.125}));
}

// A cost parent changed into a type of fewer outcomes: the cost table that
// is written fits the parent again, so it reads back without complaint.
TEST(VrkWriter, CostTablesAfterATypeChangeReadBack) {
  VRK_network original;
  int p = AddWithOutcomes(original, VRK_nodeDef::kCpt, "P", {"p0", "p1", "p2"}, {});
  int c = AddWithOutcomes(original, VRK_nodeDef::kCpt, "C", {}, {});
  ASSERT_EQ(original.AddArc(p, c, 1), 0);
  // The three costs fit the three outcomes of P at this moment. They have to be set before the
  // type change, since the test is about what the change does to an existing table.
  ASSERT_EQ(original.GetNode(c)->SetCostValues({1, 2, 3}), 0);
  ASSERT_EQ(original.GetNode(p)->ChangeType(VRK_nodeDef::kDemorgan), 0);
  int status = -1;
  std::string first = WriteVrkText(original, &status, "typechange.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("typechange.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  ExpectSameNetworks(original, read);
  const VRK_matrix& costs = read.GetNode(read.FindNode("C"))->GetCost();
  // A DeMorgan node has two outcomes, so the cost for the third outcome of P is gone and the first
  // two are kept.
  EXPECT_EQ(ItemsOf(costs), (std::vector<double>{1, 2}));
}

// ---- Failed and refused writes -----------------------------------------------------------

TEST(VrkWriter, AFullDiskIsReported) {
  // On Linux /dev/full can be opened, but writing to it fails with "No space left on device". This
  // reaches the write failure, -101, and not the open failure, -103, of the next test.
  VRK_network net;
  BuildGolden(net);
  EXPECT_EQ(WriteVrk(net, "/dev/full"), -101);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-101|Could not write /dev/full: No space left on device; the file was left as it was"});
}

TEST(VrkWriter, AFileThatCannotBeOpened) {
  VRK_network net;
  std::string path = TempFilePath("no_such_dir") + "/x.vrk";
  EXPECT_EQ(WriteVrk(net, path), -103);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{"-103|OPEN FILE FAILED: " + path + ": No such file or directory"});
}

// Each case builds a network with one bad identifier, and the whole log must be the one message
// naming the kind of identifier and its owner. Where a byte escape is followed by "e", the literal
// is split, because the compiler would otherwise read the "e" as one more hex digit.
TEST(VrkWriter, IdentifiersTheTokenizerCannotReadAreRefusedBeforeWriting) {
  struct Case {
    const char* what;
    std::function<void(VRK_network&)> build;
    const char* message;
  } cases[] = {
      {"node",
       [](VRK_network& net) { AddWithOutcomes(net, VRK_nodeDef::kCpt, "Gr\xC3\xB6\xC3\x9F" "e", {}, {}); },
       "-30|Cannot write the identifier 'Gr\xC3\xB6\xC3\x9F" "e' of node 'Gr\xC3\xB6\xC3\x9F" "e' in the "
       "native text format, which takes only ASCII letters, digits and '_' in identifiers"},
      {"outcome",
       [](VRK_network& net) { AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {"ok", "\xC3\xA9t\xC3\xA9"}, {}); },
       "-30|Cannot write the outcome '\xC3\xA9t\xC3\xA9' of node 'A' in the native text format, which "
       "takes only ASCII letters, digits and '_' in identifiers"},
      {"node property",
       [](VRK_network& net) {
         int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
         net.GetNode(a)->Header().GetUserProperties().AddProperty("\xC3\xA9", "v");
       },
       "-30|Cannot write the property '\xC3\xA9' of node 'A' in the native text format, which takes "
       "only ASCII letters, digits and '_' in identifiers"},
      {"network",
       [](VRK_network& net) { net.Header().SetId("n\xC3\xA9t"); },
       "-30|Cannot write the network identifier 'n\xC3\xA9t' in the native text format, which takes "
       "only ASCII letters, digits and '_' in identifiers"},
      {"network property",
       [](VRK_network& net) { net.GetUserProperties().AddProperty("p\xC3\xA9", "v"); },
       "-30|Cannot write the network property 'p\xC3\xA9' in the native text format, which takes "
       "only ASCII letters, digits and '_' in identifiers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    c.build(net);
    // The file exists beforehand with known content, so a writer that opened and emptied it before
    // checking the identifiers would be caught below.
    std::string path = WriteTempFile("refused.vrk", "previous content");
    EXPECT_EQ(WriteVrk(net, path), -30);
    EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{c.message});
    EXPECT_EQ(ReadWholeFile(path), "previous content");
  }
}

// The format has no statements for temporal types, arcs or slices: a
// dynamic network is refused rather than written without its dynamic part.
TEST(VrkWriter, TemporalNodesAreRefusedBeforeWriting) {
  VRK_network net;
  int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
  // The node has no temporal arcs; its temporal type alone is enough for the refusal.
  ASSERT_EQ(net.SetTemporalType(a, 3), 0);
  std::string path = WriteTempFile("dynamic.vrk", "previous content");
  EXPECT_EQ(WriteVrk(net, path), -51);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-51|Cannot write node 'A': the native text format has no statements for temporal nodes"});
  EXPECT_EQ(ReadWholeFile(path), "previous content");
}

// RESULTINGSTATES names one outcome per row: a truth table row that is
// none would read back as another row, so the file is refused before it
// changes, naming the node and the row.
TEST(VrkWriter, ATruthTableRowThatIsNotOneOutcomeIsRefusedBeforeWriting) {
  VRK_network net;
  int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
  int t = AddWithOutcomes(net, VRK_nodeDef::kTruthTable, "T", {"t", "f"}, {a});
  // Row 0 is (0, 1), a proper single outcome, and row 1 is (0.5, 0.5). Rows are counted from 0, so
  // the message speaks of row 1. The general table setter takes such a row, which leaves the check
  // to the writer.
  ASSERT_EQ(net.GetNode(t)->GetDefinition()->SetDefinition(std::vector<double>{0, 1, 0.5, 0.5}), 0);
  std::string path = WriteTempFile("inexact.vrk", "previous content");
  EXPECT_EQ(WriteVrk(net, path), -51);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-51|Cannot write node 'T': row 1 of its truth table is (0.5, 0.5), not one outcome, and the "
                    "native text format names one outcome per row"});
  EXPECT_EQ(ReadWholeFile(path), "previous content");
}

// A text longer than the readers take back is never cut: the file is
// refused, naming the node (or the network) that holds the text, and the
// file on disk stays as it was.
TEST(VrkWriter, TextsTooLongToReadBackAreRefusedBeforeTheFileChanges) {
  // One character over the limit is the shortest text that must be refused. The limit is taken
  // from the writer's own constant, so the test follows when it changes.
  const std::string tooLong(VRK_fileFormat::kMaxWrittenText + 1, 't');
  // The message quotes only the first 40 characters and three dots, which keeps the log readable.
  const std::string shown = "'" + std::string(40, 't') + "...'";
  const std::string limit = std::to_string(VRK_fileFormat::kMaxWrittenText);
  struct Case {
    const char* what;
    std::function<void(VRK_network&)> build;
    std::string message;
  } cases[] = {
      {"node comment",
       [&](VRK_network& net) {
         int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
         // A gets a child so that the network has a second node, and the message must still name
         // A, which holds the text.
         AddWithOutcomes(net, VRK_nodeDef::kCpt, "B", {}, {a});
         net.GetNode(a)->Header().SetComment(tooLong.c_str());
       },
       "-51|Cannot write node 'A' in the native text format: its text " + shown + " is longer than the " + limit +
           " characters its readers take"},
      {"outcome description",
       [&](VRK_network& net) {
         int a = AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
         // A text that belongs to an outcome is reported under its node; the message does not name
         // the outcome.
         Disc(net, a).SetOutcomeDescription(1, tooLong.c_str());
       },
       "-51|Cannot write node 'A' in the native text format: its text " + shown + " is longer than the " + limit +
           " characters its readers take"},
      {"network name",
       [&](VRK_network& net) {
         // The network has a node here, yet the message must blame the network, since the long
         // text is its own name.
         AddWithOutcomes(net, VRK_nodeDef::kCpt, "A", {}, {});
         net.Header().SetName(tooLong.c_str());
       },
       "-51|Cannot write the network in the native text format: its text " + shown + " is longer than the " +
           limit + " characters its readers take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    c.build(net);
    std::string path = WriteTempFile("toolong.vrk", "previous content");
    EXPECT_EQ(WriteVrk(net, path), -51);
    EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{c.message});
    EXPECT_EQ(ReadWholeFile(path), "previous content");
  }
}

}  // namespace

}  // namespace vrk_writer_test
