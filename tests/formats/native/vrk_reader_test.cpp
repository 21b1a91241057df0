// Reading native text files: every statement of a complete file lands in
// the network, and broken files give their exact Logger entries while the
// rest of the network is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "foundation/text_box.h"
#include "support/matrix_fixtures.h"
#include "support/network_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_reader_test {

using tarsk_test::LogEntries;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::ReadVrkText;
using tarsk_test::TableOf;
using Entries = std::vector<std::string>;
using Strings = std::vector<std::string>;

namespace {

std::string Text(const char* s) { return s != nullptr ? s : "<null>"; }

const VRK_discDef& Disc(VRK_network& net, const char* id) {
  return *dynamic_cast<const VRK_discDef*>(net.GetNode(net.FindNode(id))->GetDefinition());
}

VRK_node& Node(VRK_network& net, const char* id) {
  int h = net.FindNode(id);
  EXPECT_GE(h, 0) << id;
  return *net.GetNode(h);
}

std::vector<int> Handles(const VRK_network& net, std::initializer_list<const char*> ids) {
  std::vector<int> out;
  for (const char* id : ids) out.push_back(net.FindNode(id));
  return out;
}

std::vector<int> ParentsOf(VRK_network& net, const char* id) {
  return ToVector(Node(net, id).Parents());
}

const char kComplete[] =
    "net Demo\n"
    "{\n"
    " HEADER = \n"
    "  {\n"
    "   ID = Demo;\n"
    "   NAME = \"Demo network\";\n"
    "   COMMENT = \"A \\\"quoted\\\" comment\";\n"
    "  };\n"
    " NUMSAMPLES = 500;\n"
    " SCREEN = \n"
    "  {\n"
    "   POSITION = { CENTER_X = 10; CENTER_Y = 20; WIDTH = 30; HEIGHT = 40; };\n"
    "   COLOR = 16777215; SELCOLOR = 12; FONT = 3; FONTCOLOR = 4;\n"
    "   BORDERTHICKNESS = 2; BORDERCOLOR = 255; SHOWINARCS = TRUE; SHOWOUTARCS = FALSE;\n"
    "  };\n"
    " WINDOWPOSITION = { CENTER_X = 1; CENTER_Y = 2; WIDTH = 300; HEIGHT = 200; };\n"
    " BKCOLOR = 65535;\n"
    " SHOWAS = 3;\n"
    " USER_PROPERTIES = { author = \"me\"; version = \"1.0\"; };\n"
    " DOCUMENTATION = { \"Manual\" = \"http://x/manual\"; };\n"
    " SCREENCOMMENT = { (1, 2, 3, 4), \"main box\" };\n"
    " submodel Outer\n"
    " {\n"
    "  HEADER = { ID = Outer; NAME = \"Outer part\"; };\n"
    "  SCREEN = { POSITION = { CENTER_X = 7; }; COLOR = 8; };\n"
    "  WINDOWPOSITION = { WIDTH = 9; };\n"
    "  BKCOLOR = 10;\n"
    "  SCREENCOMMENT = { (11, 12, 13, 14), \"outer box\" };\n"
    " };\n"
    " submodel Inner { PARENT = Outer; };\n"
    " /# the nodes /# nested #/ #/\n"
    " node Rain\n"
    " {\n"
    "  TYPE = CPT;\n"
    "  SUBMODEL = Inner;\n"
    "  HEADER = { ID = Rain; NAME = \"It rains\"; };\n"
    "  SCREEN = { POSITION = { CENTER_X = 100; CENTER_Y = 50; WIDTH = 80; HEIGHT = 30; }; };\n"
    "  TARGET = TRUE;\n"
    "  USER_PROPERTIES = { unit = \"mm\"; };\n"
    "  DOCUMENTATION = { \"Doc\" = \"rain.html\"; };\n"
    "  PARENTS = ();\n"
    "  DEFINITION = { NAMESTATES = (yes, no, maybe); PROBABILITIES = (0.2, 0.7, 0.1); };\n"
    "  EXTRA_DEFINITION = \n"
    "   {\n"
    "    DIAGNOSIS_TYPE = OBSERVATION; RANKED = TRUE; MANDATORY = FALSE; SETASDEFAULT = TRUE;\n"
    "    DEFAULT_STATE = 1; FAULT_STATES = (1, 0); FAULT_LABELS = (\"\", \"dry\");\n"
    "    DOCUMENTATION = { \"y\" = \"y.html\"; };\n"
    "    DOCUMENTATION = { };\n"
    "    STATECOMMENTS = (\"wet\", \"\", \"unsure\");\n"
    "    STATEREPAIRINFO = (\"\", \"water\", \"\");\n"
    "    QUESTION = \"Does it rain?\";\n"
    "   };\n"
    " };\n"
    " node Wet\n"
    " {\n"
    "  TYPE = TRUTHTABLE;\n"
    "  PARENTS = (Rain);\n"
    "  DEFINITION = { NAMESTATES = (wet, dry); RESULTINGSTATES = (wet, dry, dry); };\n"
    "  EXTRA_DEFINITION = { DIAGNOSIS_TYPE = TARGET; };\n"
    " };\n"
    " node Act { TYPE = LIST; PARENTS = (Rain); DEFINITION = { NAMECHOICES = (go, stay); }; };\n"
    " node Gain\n"
    " {\n"
    "  TYPE = TABLE; PARENTS = (Act, Wet);\n"
    "  DEFINITION = { UTILITIES = (1, -2, 0.0E-2, 4.5); };\n"
    "  EXTRA_DEFINITION = { DIAGNOSIS_TYPE = SOMETHING; QUESTION = \"q\"; };\n"
    " };\n"
    " OBSERVATION_COST = \n"
    "  {\n"
    "   node Rain { PARENTS = (); COSTS = (0); };\n"
    "   node Wet { PARENTS = (Rain); COSTS = (1, 2.5, 0.0E-4); };\n"
    "   node Act { COSTS = (7); };\n"
    "  };\n"
    "};\n";

TEST(VrkReader, EveryStatementOfACompleteFile) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, kComplete), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
  EXPECT_EQ(net.GetReadFlags(), 0);

  EXPECT_EQ(Text(net.Header().GetId()), "Demo");
  EXPECT_EQ(Text(net.Header().GetName()), "Demo network");
  EXPECT_EQ(Text(net.Header().GetComment()), "A \"quoted\" comment");
  EXPECT_EQ(net.GetNumberOfSamples(), 500);
  const VRK_submodel& main = *net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  const VRK_screenInfo& s = main.display;
  EXPECT_EQ((std::vector<int>{s.centerX, s.centerY, s.width, s.height, s.color, s.selColor, s.font,
                              s.fontColor, s.borderThickness, s.borderColor}),
            (std::vector<int>{10, 20, 30, 40, 16777215, 12, 3, 4, 2, 255}));
  EXPECT_EQ(std::vector<int>(main.window, main.window + 4), (std::vector<int>{1, 2, 300, 200}));
  EXPECT_EQ(main.backgroundColor, 65535);
  const VRK_userProperties& props = net.GetUserProperties();
  ASSERT_EQ(props.GetNumberOfProperties(), 2);
  EXPECT_EQ(Text(props.GetId(1)), "version");
  EXPECT_EQ(Text(props.GetValue(1)), "1.0");
  ASSERT_EQ(net.GetDocumentation().GetSize(), 1);
  EXPECT_EQ(Text(net.GetDocumentation().GetPath(0)), "http://x/manual");

  ASSERT_EQ(net.GetNumberOfNodes(), 4);
  VRK_node& rain = Node(net, "Rain");
  EXPECT_EQ(rain.GetType(), VRK_nodeDef::kCpt);
  EXPECT_EQ(Text(rain.Header().GetName()), "It rains");
  EXPECT_EQ(rain.Header().GetScreenInfo().centerX, 100);
  EXPECT_EQ(rain.Header().GetScreenInfo().height, 30);
  EXPECT_EQ(net.IsTarget(rain.GetHandle()), 1);
  EXPECT_EQ(Text(rain.Header().GetUserProperties().GetValue(0)), "mm");
  EXPECT_EQ(Text(rain.Header().GetDocumentation().GetTitle(0)), "Doc");
  EXPECT_EQ(OutcomeIdsOf(net, rain.GetHandle()), (Strings{"yes", "no", "maybe"}));
  EXPECT_EQ(TableOf(net, rain.GetHandle()), (std::vector<double>{0.2, 0.7, 0.1}));
  EXPECT_EQ(rain.GetDiagType(), VRK_node::kDiagObservation);
  EXPECT_EQ(rain.IsRanked(), 1);
  EXPECT_EQ(rain.IsMandatory(), 0);
  const VRK_discDef& r = Disc(net, "Rain");
  EXPECT_EQ(r.GetDefaultOutcome(), 1);
  EXPECT_EQ((std::vector<bool>{r.IsFaultOutcome(0), r.IsFaultOutcome(1), r.IsFaultOutcome(2)}),
            (std::vector<bool>{true, false, false}));
  // Entry i of FAULT_LABELS belongs to outcome i, also after an empty entry.
  EXPECT_EQ((Strings{Text(r.GetOutcomeLabel(0)), Text(r.GetOutcomeLabel(1)), Text(r.GetOutcomeLabel(2))}),
            (Strings{"<null>", "dry", "<null>"}));
  EXPECT_EQ((Strings{Text(r.GetOutcomeDescription(0)), Text(r.GetOutcomeDescription(1)),
                     Text(r.GetOutcomeDescription(2))}),
            (Strings{"wet", "<null>", "unsure"}));
  EXPECT_EQ(Text(r.GetOutcomeFix(1)), "water");
  ASSERT_NE(r.GetOutcomeDocumentation(0), nullptr);
  EXPECT_EQ(Text(r.GetOutcomeDocumentation(0)->GetPath(0)), "y.html");
  EXPECT_TRUE(r.GetOutcomeDocumentation(1) == nullptr || r.GetOutcomeDocumentation(1)->GetSize() == 0);
  EXPECT_EQ(Text(rain.GetQuestion()), "Does it rain?");

  VRK_node& wet = Node(net, "Wet");
  EXPECT_EQ(wet.GetType(), VRK_nodeDef::kTruthTable);
  EXPECT_EQ(ParentsOf(net, "Wet"), Handles(net, {"Rain"}));
  EXPECT_EQ(TableOf(net, wet.GetHandle()), (std::vector<double>{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(wet.GetDiagType(), VRK_node::kDiagTarget);
  EXPECT_EQ(ParentsOf(net, "Act"), Handles(net, {"Rain"}));
  EXPECT_EQ(Node(net, "Act").GetType(), VRK_nodeDef::kDecision);
  EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("Act")), (Strings{"go", "stay"}));
  VRK_node& gain = Node(net, "Gain");
  EXPECT_EQ(gain.GetType(), VRK_nodeDef::kUtility);
  EXPECT_EQ(ParentsOf(net, "Gain"), Handles(net, {"Act", "Wet"}));
  EXPECT_EQ(TableOf(net, gain.GetHandle()), (std::vector<double>{1, -2, VRK_UNDEFINED_VALUE, 4.5}));
  EXPECT_EQ(gain.GetDiagType(), VRK_node::kDiagAuxiliary);
  EXPECT_EQ(Text(gain.GetQuestion()), "q");
  const VRK_intArray& costParents = wet.GetCostParents();
  ASSERT_EQ(costParents.GetSize(), 1);
  EXPECT_EQ(costParents[0], rain.GetHandle());
  const VRK_matrix& costs = wet.GetCost();
  EXPECT_EQ(ItemsOf(costs), (std::vector<double>{1, 2.5, VRK_NOT_AVAILABLE}));
  EXPECT_EQ(Node(net, "Act").GetCost().GetItem(0), 7.0);

  // Text boxes take four integers; submodels are created under the
  // main one and moved by PARENT.
  ASSERT_EQ(main.textBoxes.size(), 1u);
  EXPECT_EQ(main.textBoxes[0].text, "main box");
  EXPECT_EQ((std::vector<int>{main.textBoxes[0].centerX, main.textBoxes[0].centerY,
                              main.textBoxes[0].width, main.textBoxes[0].height}),
            (std::vector<int>{1, 2, 3, 4}));
  const VRK_submodelSet& set = *net.GetSubmodelSet();
  int outer = set.FindSubmodel("Outer"), inner = set.FindSubmodel("Inner");
  ASSERT_GE(outer, 0);
  ASSERT_GE(inner, 0);
  EXPECT_EQ(set.GetParent(outer), VRK_submodelSet::kMain);
  EXPECT_EQ(set.GetParent(inner), outer);
  const VRK_submodel& o = *set.GetSubmodel(outer);
  EXPECT_EQ(Text(o.header.GetName()), "Outer part");
  EXPECT_EQ(o.display.centerX, 7);
  EXPECT_EQ(o.display.color, 8);
  EXPECT_EQ(o.window[2], 9);
  EXPECT_EQ(o.backgroundColor, 10);
  ASSERT_EQ(o.textBoxes.size(), 1u);
  EXPECT_EQ(o.textBoxes[0].text, "outer box");
  EXPECT_EQ(rain.GetSubmodel(), inner);
}

TEST(VrkReader, WindowsLineEndingsReadTheSame) {
  std::string crlf;
  for (const char* p = kComplete; *p; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  VRK_network lf, windows;
  ASSERT_EQ(ReadVrkText(lf, kComplete), 0);
  ASSERT_EQ(ReadVrkText(windows, crlf), 0);
  EXPECT_EQ(LogEntries(*windows.GetLogger()), Entries{});
  EXPECT_EQ(windows.GetNumberOfNodes(), 4);
  EXPECT_EQ(Text(windows.Header().GetComment()), "A \"quoted\" comment");
  EXPECT_EQ(TableOf(windows, windows.FindNode("Gain")), TableOf(lf, lf.FindNode("Gain")));
}

// ---- Files that hold no network or cannot be read ---------------------------------------

// A file without the net block is no network file: reading it as an empty
// network would pass a foreign or damaged file for a successful read.
TEST(VrkReader, FilesWithoutANetBlock) {
  struct Case {
    const char* text;
    int result;
    Entries log;
  } cases[] = {{"NET x { NUMSAMPLES = 5; };", -127, {"-127|(line 1) : ERROR: The file does not begin with a net block"}},
               {"node a { };", -127, {"-127|(line 1) : ERROR: The file does not begin with a net block"}},
               {"// nothing but a comment\n", -127, {"-127|(line 1) : ERROR: The file does not begin with a net block"}},
               {"", -102, {"-102|ERROR: The file is empty"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VRK_network net;
    EXPECT_EQ(ReadVrkText(net, c.text), c.result);
    EXPECT_EQ(net.GetNumberOfNodes(), 0);
    EXPECT_EQ(net.GetNumberOfSamples(), 10000);
    EXPECT_EQ(LogEntries(*net.GetLogger()), c.log);
  }
}

TEST(VrkReader, ThroughTheFileDispatchByExtensionInAnyCase) {
  for (const char* name : {"net.vrk", "NET.VRK", "mixed.VrK"}) {
    SCOPED_TRACE(name);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(WriteTempFile(name, kComplete).c_str()), 0);
    EXPECT_EQ(net.GetNumberOfNodes(), 4);
    EXPECT_EQ(Text(net.Header().GetId()), "Demo");
    // And written back through the same dispatch.
    std::string out = TempFilePath(std::string("out_") + name);
    ASSERT_EQ(net.WriteFile(out.c_str()), 0);
    VRK_network again;
    ASSERT_EQ(again.ReadFile(out.c_str()), 0);
    EXPECT_EQ(again.GetNumberOfNodes(), 4);
  }
}

TEST(VrkReader, MissingFile) {
  VRK_network net;
  std::string path = TempFilePath("no_such_file.vrk");
  EXPECT_EQ(tarsk_test::ReadVrk(net, path), -103);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{"-103|OPEN FILE FAILED: " + path + ": No such file or directory"});
}

TEST(VrkReader, BrokenNetHeaderFailsTheRead) {
  struct Case {
    const char* text;
    Entries log;
  } cases[] = {
      {"net { NUMSAMPLES = 5; };", {"-127|(line 1) : ERROR: '{' : Identifier expected"}},
      {"net\nx NUMSAMPLES = 5;", {"-127|(line 2) : ERROR: 'NUMSAMPLES' : '{' expected"}},
      {"net x", {"-127|(line 1) : ERROR: End of File : Expecting '{'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VRK_network net;
    EXPECT_EQ(ReadVrkText(net, c.text), -127);
    EXPECT_EQ(LogEntries(*net.GetLogger()), c.log);
    EXPECT_EQ(net.GetNumberOfSamples(), 10000);
  }
}

// ---- Broken statements: reported and skipped; the rest is read for its messages, and the read
// fails with the first error's code, leaving the network as it was --------------------------------

struct BrokenFile {
  const char* name;
  const char* text;
  Entries log;
  int status;  // the first error's code (or the damage verdict's)
};

TEST(VrkReader, BrokenFilesAreReportedWholeAndFailTheRead) {
  const BrokenFile cases[] = {
      {"net statements",
       "net N\n"
       "{\n"
       " numsamples = 500;\n"
       " CREATION = 1;\n"
       " NUMSAMPLES = 700;\n"
       " BKCOLOR = x;\n"
       " HEADER = { FOO = \"x\"; NAME = \"n\"; ID = 12; };\n"
       " node a { TYPE = LIST; };\n"
       "};\n",
       // Words the reader does not know are warnings, said when their block
       // ends.
       {"-127|(line 6) : ERROR: 'x' : Integer expected",
        "-127|(line 7) : ERROR: '12' : Identifier expected",
        "-100|(line 7) : WARNING: 'FOO' : Unknown Header Statement; passed over",
        "-100|(line 3) : WARNING: 'numsamples' : Unknown Net Statement; passed over",
        "-100|(line 4) : WARNING: 'CREATION' : Unknown Net Field; passed over"}, -127},
      {"node statements",
       "net N\n"
       "{\n"
       " node a\n"
       " {\n"
       "  TYPE = CPT;\n"
       "  FOO = 1;\n"
       "  HEADER = { ID = ; NAME = \"x\"; };\n"
       "  PARENTS = ();\n"
       "  DEFINITION = { NAMESTATES = (s1, s2, s3); PROBABILITIES = (0.2, 0.3, 0.5); BOGUS = (1); };\n"
       "  EXTRA_DEFINITION = { STATECOMMENTS = (\"one\"); STATEREPAIRINFO = (\"a\", \"b\", \"c\", \"d\");\n"
       "   WHAT = 1; DOCUMENTATION = {}; DOCUMENTATION = {}; DOCUMENTATION = {}; DOCUMENTATION = {}; };\n"
       "  SUBMODEL = Nowhere;\n"
       "  TARGET = YES;\n"
       "  SCREEN = { FOO = 1; POSITION = { BAR = 2; CENTER_X = 5; }; };\n"
       "  USER_PROPERTIES = { 1x = \"v\"; ok = \"w\"; };\n"
       " };\n"
       " node b { TYPE = CPT; PARENTS = (a); };\n"
       "};\n",
       {"-127|(line 7) : ERROR: ';' : Identifier expected",
        "-100|(line 9) : WARNING: 'BOGUS' : Unknown Definition Statement; passed over",
        "-2|(line 10) : Wrong number of state comments",
        "-2|(line 10) : Wrong number of state repairs",
        "-2|(line 11) : ERROR: Node 'a' has 3 outcomes; DOCUMENTATION block 4 of its EXTRA_DEFINITION has no outcome",
        "-100|(line 11) : WARNING: 'WHAT' : Unknown Definition Statement; passed over",
        "-30|(line 12) : ERROR: Node 'a': Invalid submodel 'Nowhere': the file has no submodel of that identifier "
        "before it",
        "-127|(line 13) : ERROR: (\"YES\") : int Expected",
        "-100|(line 14) : WARNING: 'BAR' : Unknown Rectangle Statement; passed over",
        "-100|(line 14) : WARNING: 'FOO' : Unknown Screen Information Statement; passed over",
        "-127|(line 15) : ERROR: '1' : Identifier expected",
        "-100|(line 6) : WARNING: 'FOO' : Unknown Node Statement; passed over"}, -127},
      {"duplicate node",
       "net N\n"
       "{\n"
       " node a { TYPE = LIST; };\n"
       " node a { TYPE = TABLE; DEFINITION = { UTILITIES = (1); }; };\n"
       " node b { TYPE = CPT; };\n"
       "};\n",
       {"-100|(line 3) : WARNING: Node 'a' has no states; it keeps the states it was made with (State0, State1)",
        "-2|Cannot add node 'a': the identifier is already used by another node",
        "-2|(line 4) : ERROR: Couldn't Create Node (\"a\")",
        "-127|(line 4) : ERROR: Node 'a' could not be read whole; the file is damaged"},
       -127},
      {"text box with three coordinates",
       "net N\n"
       "{\n"
       " SCREENCOMMENT = { (1, 2, 3), \"note\" };\n"
       " NUMSAMPLES = 42;\n"
       " node a { TYPE = LIST; };\n"
       "};\n",
       {"-2|(line 3) : ERROR: Wrong Number Of Screen Coordinates"}, -2},
      {"observation costs",
       "net N\n"
       "{\n"
       " node a { TYPE = CPT; };\n"
       " node b { TYPE = CPT; };\n"
       " OBSERVATION_COST =\n"
       " {\n"
       "  node zz { PARENTS = (a); };\n"
       "  node b { PARENTS = (a, qq, a); FOO = 1; };\n"
       "  other;\n"
       " };\n"
       " NUMSAMPLES = 9;\n"
       "};\n",
       {"-100|(line 3) : WARNING: Node 'a' has no states; it keeps the states it was made with (State0, State1)",
        "-100|(line 3) : WARNING: Node 'a' has no PROBABILITIES; its table is uniform",
        "-100|(line 4) : WARNING: Node 'b' has no states; it keeps the states it was made with (State0, State1)",
        "-100|(line 4) : WARNING: Node 'b' has no PROBABILITIES; its table is uniform",
        "-2|(line 7) : ERROR: Couldn't Find Node (\"zz\")",
        "-2|(line 8) : ERROR: Couldn't add cost arc from node [qq] to node [b]: the file has no node 'qq'",
        "-32|The cost arc from 'a' to 'b' already exists",
        "-32|(line 8) : ERROR: Couldn't add cost arc from node [a] to node [b]",
        "-100|(line 8) : WARNING: 'FOO' : Unknown Cost Statement; passed over"}, -2},
      {"submodels",
       "net N\n"
       "{\n"
       " submodel s1 { HEADER = { NAME = \"one\"; }; };\n"
       " submodel s1 { BKCOLOR = 5; };\n"
       " submodel s2 { PARENT = s9; FOO = 1; TYPE = CPT; };\n"
       " submodel s3 { PARENT = s2; };\n"
       " submodel s4 { PARENT = s4; };\n"
       " node a { SUBMODEL = s3; };\n"
       "};\n",
       {"-2|(line 4) : ERROR: Couldn't Create Submodel (\"s1\")",
        "-2|(line 5) : ERROR: (\"s9\") : Unknown Submodel",
        "-100|(line 5) : WARNING: 'FOO' : Unknown Submodel Statement; passed over",
        "-100|(line 5) : WARNING: 'TYPE' : Unknown Submodel Statement; passed over",
        "-2|(line 7) : ERROR: (\"s4\") : Unknown Submodel"}, -2},
      {"costs of the wrong size",
       "net N\n"
       "{\n"
       " node a { TYPE = CPT; };\n"
       " node b { TYPE = CPT; };\n"
       " OBSERVATION_COST = { node b { PARENTS = (a); COSTS = (1, 2, 3); };\n"
       // a has cost data as the cost parent of b: its one cost is set by
       // a list of one.
       "  node a { COSTS = (1, 2); };\n"
       "  node a { COSTS = (4); }; };\n"
       "};\n",
       {"-100|(line 3) : WARNING: Node 'a' has no states; it keeps the states it was made with (State0, State1)",
        "-100|(line 3) : WARNING: Node 'a' has no PROBABILITIES; its table is uniform",
        "-100|(line 4) : WARNING: Node 'b' has no states; it keeps the states it was made with (State0, State1)",
        "-100|(line 4) : WARNING: Node 'b' has no PROBABILITIES; its table is uniform", "-4|(line 5) : INVALID VALUE",
        "-4|(line 6) : INVALID VALUE",
        "-100|(line 7) : WARNING: Node 'a': its observation costs stand more than once; the last ones hold"},
       -4},
      {"integers beyond the int range",
       "net N\n"
       "{\n"
       " NUMSAMPLES = 2147483648;\n"
       " BKCOLOR = 2147483647;\n"
       " node a { TYPE = LIST; SCREEN = { POSITION = { CENTER_X = -2147483649; CENTER_Y = -2147483648; }; }; };\n"
       "};\n",
       {"-2|(line 3) : ERROR: '2147483648' : Integer out of range -2147483648 to 2147483647",
        "-2|(line 5) : ERROR: '-2147483649' : Integer out of range -2147483648 to 2147483647"}, -2},
      // No writer puts an exponent in a whole number; its leading digits
      // are not its value ("5E2" is not 5).
      {"integers written with an exponent",
       "net N\n"
       "{\n"
       " NUMSAMPLES = 5E2;\n"
       " node a { TYPE = CPT; DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.5, 0.5); };\n"
       "  EXTRA_DEFINITION = { DEFAULT_STATE = 1e0; FAULT_STATES = (0, 1E309); }; };\n"
       "};\n",
       // The fault outcomes' list is lost with the number, as a table would be.
       {"-2|(line 3) : ERROR: '5E2' : Expecting a whole number written in digits",
        "-2|(line 5) : ERROR: '1e0' : Expecting a whole number written in digits",
        "-2|(line 5) : ERROR: '1E309' : Expecting a whole number written in digits",
        "-127|(line 5) : ERROR: Node 'a' could not be read whole; the file is damaged"}, -127},
      {"file cut off inside a node block",
       "net N\n"
       "{\n"
       " node a\n"
       " {\n"
       "  TYPE = LIST;\n",
       // The node block and the net block each report the missing brace;
       // every resynchronisation meets the end of the input.
       {"-127|(line 5) : ERROR: End of File : Expecting '}'", "-111|NO MORE TOKENS",
        "-111|NO MORE TOKENS", "-127|(line 5) : ERROR: End of File : Expecting '}'",
        "-111|NO MORE TOKENS", "-128|(line 5) : ERROR: The file ends inside a block; it is incomplete"},
       -128},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, c.text), c.status);
    EXPECT_EQ(LogEntries(*net.GetLogger()), c.log);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

// The log keeps a bounded number of entries; the read fails on the error it
// logged all the same when that error is the 1,500th entry, behind 1,499
// warnings of nodes without PROBABILITIES, and nodes after it warn no more.
TEST(VrkReader, AnErrorBeyondTheKeptEntriesStillFailsTheRead) {
  std::string text = "net N\n{\n";
  for (int i = 0; i < 1499; i++)
    text += " node n" + std::to_string(i) + " { TYPE = CPT; DEFINITION = { NAMESTATES = (x, y); }; };\n";
  text += " node z { TYPE = LIST; SCREEN = { POSITION = { CENTER_X = -2147483649; CENTER_Y = 0; }; }; };\n";
  for (int i = 0; i < 20; i++) text += " node m" + std::to_string(i) + " { TYPE = CPT; };\n";
  text += "};\n";
  VRK_network net;
  tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
  const std::string before = tarsk_test::WriteXvrk(net);
  EXPECT_EQ(ReadVrkText(net, text), -2);
  EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  const VRK_logger& log = *net.GetLogger();
  EXPECT_EQ(log.GetNumberLogged(), 1500);
  const int kept = VRK_logger::kMaxKept;
  EXPECT_EQ(log.GetNumberOfErrors(), kept);
  EXPECT_EQ(log.GetLastError(), -2);
  EXPECT_STREQ(log.GetLastErrorMessage(),
               "(line 1502) : ERROR: '-2147483649' : Integer out of range -2147483648 to 2147483647");
}

// Every node kind the engine holds, as its writer writes it, reads back with
// nothing filled in: the outcomes of each kind that names them are written.
TEST(VrkReader, WrittenNetworksOfEveryKindReadBackWithoutWarnings) {
  for (unsigned seed : {1u, 2u, 5u, 9u}) {
    SCOPED_TRACE(seed);
    VRK_network original;
    tarsk_test::BuildCorpusNetwork(original, seed);
    int status = -1;
    const std::string text = tarsk_test::WriteVrkText(original, &status, "every_kind.vrk");
    ASSERT_EQ(status, 0);
    VRK_network read;
    ASSERT_EQ(ReadVrkText(read, text), 0);
    EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  }
}

TEST(VrkReader, UnknownCharacterEndsTheRead) {
  // Nothing after an unknown character can be read: the file is damaged
  // there, the read fails naming the line and the node, and the network
  // stays as it was.
  VRK_network net;
  EXPECT_EQ(ReadVrkText(net,
                        "net N\n{\n node a { TYPE = LIST; DEFINITION = { NAMECHOICES = (go, stay); }; };\n"
                        " node b { TYPE = \x01; };\n"
                        " node c { };\n};\n"),
            -127);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
  Entries log = LogEntries(*net.GetLogger());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "-126|ERROR: Line 4 : UNKNOWN CHARACTER");
  EXPECT_EQ(log.back(), "-127|(line 4) : ERROR: Node 'b' could not be read whole; the file is damaged");
}

TEST(VrkReader, CutAndGarbledFilesAreReadWithoutHarm) {
  // Prefixes of a complete file, and the file with one structural character
  // removed or replaced: each read ends, leaves the network out of
  // its reading state, and either succeeds or fails with a syntax error or
  // as incomplete, or with the code of the first error it logged.
  const std::string full = kComplete;
  std::vector<std::string> inputs;
  for (size_t n = 1; n < full.size(); n += 29) inputs.push_back(full.substr(0, n));
  const char* const replacements[] = {"", "}", "\"", "{", ";"};
  int k = 0;
  for (size_t i = 0; i < full.size(); i++) {
    const char c = full[i];
    if (c != '{' && c != '}' && c != ';' && c != '"' && c != '(' && c != ',' && c != '=') continue;
    std::string garbled = full;
    garbled.replace(i, 1, replacements[k++ % 5]);
    inputs.push_back(garbled);
  }
  for (const std::string& text : inputs) {
    VRK_network net;
    int status = ReadVrkText(net, text, "garbled.vrk");
    EXPECT_LE(status, 0) << text;
    // A failed read (with the first error's code) leaves the network empty.
    if (status != 0) {
      EXPECT_EQ(net.GetNumberOfNodes(), 0) << status << " for\n" << text;
    }
    EXPECT_EQ(net.GetReadFlags(), 0);
  }
}

// ---- Statements of the edge cases ------------------------------------------------------------

// A state or choice named twice is renamed, with a warning naming the node
// and the line, as every other format's reader does: dropping it would
// lose an outcome and shift the table onto the wrong ones.
TEST(VrkReader, RepeatedStateNamesAreRenamed) {
  const struct {
    const char* node;
    Strings outcomes;
    const char* warning;
  } cases[] = {
      {" node a { TYPE = CPT; DEFINITION = { NAMESTATES = (s, t, s); PROBABILITIES = (0.2, 0.3, 0.5); }; };\n",
       {"s", "t", "x2"},
       "-100|(line 2) : WARNING: Node 'a' lists a state name twice (or names that become one identifier); 's' "
       "becomes 'x2'"},
      {" node a { TYPE = CPT; DEFINITION = { NAMESTATES = (s, s); PROBABILITIES = (0.4, 0.6); }; };\n",
       {"s", "x2"},
       "-100|(line 2) : WARNING: Node 'a' lists a state name twice (or names that become one identifier); 's' "
       "becomes 'x2'"},
      {" node a { TYPE = LIST; DEFINITION = { NAMECHOICES = (go, stop, go); }; };\n",
       {"go", "stop", "x2"},
       "-100|(line 2) : WARNING: Node 'a' lists a state name twice (or names that become one identifier); 'go' "
       "becomes 'x2'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node);
    VRK_network net;
    ASSERT_EQ(ReadVrkText(net, std::string("net N {\n") + c.node + "}"), 0);
    EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("a")), c.outcomes);
    EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{c.warning});
  }
  // The table stays with its outcomes: the third state keeps 0.5.
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, std::string("net N {\n") + cases[0].node + "}"), 0);
  const VRK_matrix* table = Node(net, "a").GetDefinition()->GetDefinitionMatrix();
  ASSERT_EQ(table->GetSize(), 3);
  EXPECT_EQ(table->GetItem(2), 0.5);
}

TEST(VrkReader, StatementEdgeCases) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net,
                        "net N {\n"
                        " node a { HEADER = { name = \"A\"; id = a; }; };\n"
                        " node b { HEADER = { NAME = \"B\"; COMMENT = \"c\"; }; };\n"
                        " node c { HEADER = { ID = d; NAME = \"renamed\"; }; };\n"
                        " node e { };\n"
                        " node f { EXTRA_DEFINITION = { FAULT_LABELS = (\"x\", \"y\", \"z\");\n"
                        "   FAULT_STATES = (0, 1, 1, 1); DEFAULT_STATE = 1; }; };\n"
                        "}"),
            0);
  // Keywords inside blocks are matched ignoring case.
  EXPECT_EQ(Text(Node(net, "a").Header().GetName()), "A");
  // Without an identifier the node keeps the one of its block and takes
  // the header's name and comment.
  EXPECT_EQ(Text(Node(net, "b").Header().GetName()), "B");
  EXPECT_EQ(Text(Node(net, "b").Header().GetComment()), "c");
  // The node takes the identifier, then the name.
  EXPECT_LT(net.FindNode("c"), 0);
  EXPECT_EQ(Text(Node(net, "d").Header().GetName()), "renamed");
  // A node block without TYPE gives a CPT node with the default outcomes.
  EXPECT_EQ(Node(net, "e").GetType(), VRK_nodeDef::kCpt);
  EXPECT_EQ(OutcomeIdsOf(net, net.FindNode("e")), (Strings{"State0", "State1"}));
  // Lists longer than the outcomes apply as far as the outcomes go, and the
  // read says what it passed over.
  const VRK_discDef& f = Disc(net, "f");
  EXPECT_EQ(Text(f.GetOutcomeLabel(1)), "y");
  EXPECT_TRUE(f.IsFaultOutcome(1));
  EXPECT_EQ(f.GetDefaultOutcome(), 1);
  // Every CPT without NAMESTATES keeps the outcomes it was made with, and
  // without PROBABILITIES is uniform; the read says so.
  Entries filledIn;
  const std::vector<std::pair<int, std::string>> filledNodes = {{2, "a"}, {3, "b"}, {4, "c"}, {5, "e"}, {7, "f"}};
  for (const auto& [line, id] : filledNodes) {
    const std::string at = "-100|(line " + std::to_string(line) + ") : WARNING: Node '" + id + "' has no ";
    if (id == "f") {
      filledIn.push_back(
          "-100|(line 6) : WARNING: Node 'f' gives 3 fault labels for its 2 outcomes; those past its last outcome are "
          "passed over");
      filledIn.push_back(
          "-100|(line 7) : WARNING: Node 'f' gives 4 fault states for its 2 outcomes; those past its last outcome are "
          "passed over");
    }
    filledIn.push_back(at + "states; it keeps the states it was made with (State0, State1)");
    filledIn.push_back(at + "PROBABILITIES; its table is uniform");
  }
  EXPECT_EQ(LogEntries(*net.GetLogger()), filledIn);
  // A text box of more than four coordinates takes the first four, and the
  // read says so; one of fewer is refused.
  VRK_network boxed;
  ASSERT_EQ(ReadVrkText(boxed, "net N {\n SCREENCOMMENT = { (1, 2, 3, 4, 5), \"box\" };\n}"), 0);
  const VRK_submodel& box = *boxed.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  ASSERT_EQ(box.textBoxes.size(), 1u);
  EXPECT_EQ((std::vector<int>{box.textBoxes[0].centerX, box.textBoxes[0].centerY, box.textBoxes[0].width,
                              box.textBoxes[0].height}),
            (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(LogEntries(*boxed.GetLogger()),
            Entries{"-100|(line 2) : WARNING: A screen comment gives 5 coordinates; its first four are its rectangle, "
                    "the rest are passed over"});
  // A default state beyond the outcomes is an error, which fails the read.
  VRK_network other;
  EXPECT_EQ(ReadVrkText(other, "net N {\n node f { EXTRA_DEFINITION = {\n DEFAULT_STATE = 5; }; };\n}"), -2);
  EXPECT_EQ(LogEntries(*other.GetLogger()), Entries{"-2|(line 3) : OUT OF RANGE"});
  EXPECT_EQ(other.GetNumberOfNodes(), 0);
}

TEST(VrkReader, OutcomeStatementsOfNodesWithoutOutcomes) {
  // A utility node has no outcomes: the outcome statements are read and not
  // applied; DOCUMENTATION and STATECOMMENTS keep their count checks (a
  // DOCUMENTATION block there is refused, see
  // OutcomeDocumentationBeyondTheOutcomesIsRefused).
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net,
                        "net N {\n"
                        " node u { TYPE = TABLE; EXTRA_DEFINITION = {\n"
                        "  FAULT_STATES = (1); FAULT_LABELS = (\"l\"); DEFAULT_STATE = 0;\n"
                        "  STATECOMMENTS = ();\n"
                        "\n"
                        "  QUESTION = \"q\"; }; };\n"
                        "};\n"),
            0);
  EXPECT_EQ(Node(net, "u").GetType(), VRK_nodeDef::kUtility);
  EXPECT_EQ(Text(Node(net, "u").GetQuestion()), "q");
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-100|(line 6) : WARNING: Node 'u' has no UTILITIES; its table is all 1"});
}

TEST(VrkReader, ANodeMayShareItsIdentifierWithASubmodel) {
  // A submodel made after a node may take the node's identifier; the file lists
  // submodels first, and the node must still be read.
  VRK_network first;
  int a = tarsk_test::AddCpt(first, "A", 2);
  int sub = first.GetSubmodelSet()->CreateSubmodel(VRK_submodelSet::kMain, "A");
  ASSERT_GE(sub, 0);
  ASSERT_EQ(first.GetNode(a)->SetSubmodel(sub), 0);
  int status = -1;
  std::string text = tarsk_test::WriteVrkText(first, &status);
  ASSERT_EQ(status, 0);
  VRK_network second;
  ASSERT_EQ(ReadVrkText(second, text), 0) << text;
  const VRK_submodelSet& set = *second.GetSubmodelSet();
  ASSERT_GE(set.FindSubmodel("A"), 0);
  EXPECT_EQ(Node(second, "A").GetSubmodel(), set.FindSubmodel("A"));
  // Another node's identifier is still refused, and the file is damaged.
  VRK_network third;
  EXPECT_NE(ReadVrkText(third, "net N\n{\n node b { TYPE = CPT; };\n node b { TYPE = CPT; };\n};\n"),
            0);
}

// The writer gives every node of the observation-cost block its COSTS. A
// block that lost that line leaves the node the costs it had, and the read
// says so, naming the node and the line, where it read them as 0 without a
// word (the XML reader refuses the same loss). A block without PARENTS is a
// node without cost parents, as written.
TEST(VrkReader, ACostBlockWithoutCostsIsWarnedOf) {
  const std::string head =
      "net N\n"
      "{\n"
      " node a { TYPE = CPT; HEADER = { ID = a; }; PARENTS = (); DEFINITION = { NAMESTATES = (x, y); "
      "PROBABILITIES = (0.5, 0.5); }; };\n"
      " node b { TYPE = CPT; HEADER = { ID = b; }; PARENTS = (); DEFINITION = { NAMESTATES = (x, y); "
      "PROBABILITIES = (0.5, 0.5); }; };\n"
      " OBSERVATION_COST =\n"
      " {\n"
      "  node a { PARENTS = (); COSTS = (3); };\n";
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, head + "  node b { PARENTS = (a);\n  };\n };\n};\n"), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-100|(line 9) : WARNING: Node 'b' has no COSTS; its observation costs are (0, 0)"});
  EXPECT_EQ(Node(net, "b").GetCostParents().GetSize(), 1);
  EXPECT_EQ(Node(net, "a").GetCost()[0], 3);

  VRK_network written;
  ASSERT_EQ(ReadVrkText(written, head + "  node b { COSTS = (2); };\n };\n};\n"), 0);
  EXPECT_EQ(LogEntries(*written.GetLogger()), Entries{});
  EXPECT_EQ(Node(written, "b").GetCostParents().GetSize(), 0);
  EXPECT_EQ(Node(written, "b").GetCost()[0], 2);
}

}  // namespace

}  // namespace vrk_reader_test
