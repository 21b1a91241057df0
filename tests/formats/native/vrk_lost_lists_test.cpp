// Lists of the native text format that describe a node (its outcomes'
// comments, repairs, labels and fault flags, its observation costs) and
// those of the network (user functions, text boxes): a list that cannot be
// read whole fails the read, naming the node and the line, as a damaged list
// of outcomes, parents or numbers does; none is dropped in silence. Also
// what the reader keeps of blocks it cannot place: the outcomes'
// documentation beyond the last outcome, and a node header without an
// identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/header.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_lost_lists_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using Entries = std::vector<std::string>;

const std::string kFile =
    "net N\n"                                                                           // 1
    "{\n"                                                                               // 2
    " FUNCTIONS = (\"twice(x)=2*x\", \"half(x)=x/2\");\n"                               // 3
    " SCREENCOMMENT = { (10, 20, 30, 40), \"note\" };\n"                                // 4
    " node a\n"                                                                         // 5
    "  {\n"                                                                             // 6
    "   TYPE = CPT;\n"                                                                  // 7
    "   DEFINITION = { NAMESTATES = (s0, s1, s2); PROBABILITIES = (0.2, 0.3, 0.5); };\n"  // 8
    "   EXTRA_DEFINITION =\n"                                                           // 9
    "    {\n"                                                                           // 10
    "     STATECOMMENTS = (\"first comment\", \"\", \"third comment\");\n"              // 11
    "     STATEREPAIRINFO = (\"fix 0\", \"fix 1\", \"fix 2\");\n"                       // 12
    "     FAULT_LABELS = (\"l0\", \"\", \"l2\");\n"                                     // 13
    "     FAULT_STATES = (1, 0, 1);\n"                                                  // 14
    "     QUESTION = \"q\";\n"                                                          // 15
    "    };\n"                                                                          // 16
    "  };\n"                                                                            // 17
    " node b { PARENTS = (a); DEFINITION = { NAMESTATES = (t0, t1);\n"                  // 18
    "   PROBABILITIES = (0.9, 0.1, 0.2, 0.8, 0.5, 0.5); }; };\n"                        // 19
    " OBSERVATION_COST =\n"                                                             // 20
    "  {\n"                                                                             // 21
    "   node a { COSTS = (4); };\n"                                                     // 22
    "   node b { PARENTS = (a); COSTS = (1, 2, 3); };\n"                                // 23
    "  };\n"                                                                            // 24
    "};\n";                                                                             // 25

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kFile;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos) return text;
  return text.replace(at, from.size(), to);
}

const VRK_discDef& Disc(const VRK_network& net, const char* id) {
  return *dynamic_cast<const VRK_discDef*>(net.GetNode(net.FindNode(id))->GetDefinition());
}

std::string Text(const char* text) { return text != nullptr ? text : "<null>"; }

}  // namespace

// The file itself reads whole: every list it holds is kept.
TEST(VrkLostLists, TheWholeFileKeepsEveryList) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, kFile), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
  const VRK_discDef& a = Disc(net, "a");
  // The format writes no text as "": an empty entry reads as none.
  const std::vector<std::string> comments = {"first comment", "<null>", "third comment"};
  const std::vector<std::string> fixes = {"fix 0", "fix 1", "fix 2"};
  const std::vector<std::string> labels = {"l0", "<null>", "l2"};
  const std::vector<bool> faults = {true, false, true};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(Text(a.GetOutcomeDescription(i)), comments[i]) << i;
    EXPECT_EQ(Text(a.GetOutcomeFix(i)), fixes[i]) << i;
    EXPECT_EQ(Text(a.GetOutcomeLabel(i)), labels[i]) << i;
    EXPECT_EQ(a.IsFaultOutcome(i), faults[i]) << i;
  }
  EXPECT_EQ(net.GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain)->textBoxes.size(), 1u);
}

// Each damage of each list fails the read -127, with the line of the damage
// and the node it stands in, and leaves the caller's network as it was.
TEST(VrkLostLists, AListThatCannotBeReadWholeFailsTheRead) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"comments cut before their end",
       Replaced("\"third comment\");\n", "\"third comment\",\n"),
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a number among the comments", Replaced("\"\", \"third comment\"", "3, \"third comment\""),
       "(line 11) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a word among the repairs", Replaced("\"fix 1\"", "fix1"),
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"repairs without their closing parenthesis", Replaced("\"fix 2\");", "\"fix 2\";"),
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a number among the labels", Replaced("(\"l0\", \"\", \"l2\")", "(\"l0\", 1, \"l2\")"),
       "(line 13) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"labels cut before their end", Replaced("\"l2\");\n", "\"l2\",\n"),
       "(line 14) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a word among the fault flags", Replaced("(1, 0, 1)", "(1, x)"),
       "(line 14) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a trailing comma in the fault flags", Replaced("(1, 0, 1)", "(1, 0,)"),
       "(line 14) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a word among the cost parents", Replaced("PARENTS = (a); COSTS", "PARENTS = (a, 3); COSTS"),
       "(line 23) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"a word among the costs", Replaced("(1, 2, 3)", "(1, 2, x)"),
       "(line 23) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"a number among the user functions", Replaced("\"half(x)=x/2\")", "7)"),
       "(line 3) : ERROR: Part of the network could not be read; the file is damaged"},
      // The text box is passed over to its own closing brace, and the read
      // names its line.
      {"a word among a text box's corners", Replaced("(10, 20, 30, 40)", "(10, 20, y, 40)"),
       "(line 4) : ERROR: Part of the network could not be read; the file is damaged"},
      {"a trailing comma among a text box's corners", Replaced("(10, 20, 30, 40)", "(10, 20, 30, 40,)"),
       "(line 4) : ERROR: Part of the network could not be read; the file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, c.text), -127);
    const Entries log = LogEntries(*net.GetLogger());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::string("-127|") + c.message);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

// The outcomes' documentation blocks belong to the outcomes in their order:
// one past the last outcome, or any for a node without outcomes, has none
// to go to, which fails the read -2 naming the node and the line.
TEST(VrkLostLists, OutcomeDocumentationBeyondTheOutcomesIsRefused) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"a fourth block for three outcomes",
       Replaced("     QUESTION = \"q\";\n",
                "     DOCUMENTATION = { \"d0\" = \"p0\"; };\n"
                "     DOCUMENTATION = { };\n"
                "     DOCUMENTATION = { \"d2\" = \"p2\"; };\n"
                "     DOCUMENTATION = { \"d3\" = \"p3\"; };\n"),
       "(line 18) : ERROR: Node 'a' has 3 outcomes; DOCUMENTATION block 4 of its EXTRA_DEFINITION has no outcome"},
      {"a block for a utility node",
       "net N {\n"
       " node u { TYPE = TABLE; DEFINITION = { UTILITIES = (1); };\n"
       "  EXTRA_DEFINITION = { DOCUMENTATION = { \"t\" = \"p\"; }; }; };\n"
       "};\n",
       "(line 3) : ERROR: Node 'u' has 0 outcomes; DOCUMENTATION block 1 of its EXTRA_DEFINITION has no outcome"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 2, {}, {0.5, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, c.text), -2);
    EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{std::string("-2|") + c.message});
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
  // As many blocks as outcomes are all kept.
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, Replaced("     QUESTION = \"q\";\n",
                                      "     DOCUMENTATION = { \"d0\" = \"p0\"; };\n"
                                      "     DOCUMENTATION = { };\n"
                                      "     DOCUMENTATION = { \"d2\" = \"p2\"; };\n")),
            0);
  const VRK_discDef& a = Disc(net, "a");
  ASSERT_NE(a.GetOutcomeDocumentation(0), nullptr);
  EXPECT_EQ(a.GetOutcomeDocumentation(0)->GetSize(), 1);
  ASSERT_NE(a.GetOutcomeDocumentation(2), nullptr);
  EXPECT_EQ(Text(a.GetOutcomeDocumentation(2)->GetTitle(0)), "d2");
}

// A node header without an identifier keeps the node's own identifier and
// gives its name and comment; an identifier the node cannot take is an
// error naming it.
TEST(VrkLostLists, AHeaderWithoutIdentifierKeepsItsNameAndComment) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, Replaced("   TYPE = CPT;\n", "   TYPE = CPT;\n   HEADER = { NAME = \"Named\"; COMMENT = "
                                                          "\"said\"; };\n")),
            0);
  const VRK_node& a = *net.GetNode(net.FindNode("a"));
  EXPECT_EQ(Text(a.Header().GetName()), "Named");
  EXPECT_EQ(Text(a.Header().GetComment()), "said");

  VRK_network refused;
  tarsk_test::AddCpt(refused, "kept", 2, {}, {0.5, 0.5});
  const std::string before = tarsk_test::WriteXvrk(refused);
  EXPECT_EQ(ReadVrkText(refused, Replaced(" node b { PARENTS = (a);", " node b { HEADER = { ID = a; NAME = \"B\"; }; PARENTS = (a);")),
            -32);
  const Entries log = LogEntries(*refused.GetLogger());
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("(line 18) : ERROR: Node 'b' cannot take the identifier 'a' of its HEADER"),
            std::string::npos)
      << log.back();
  EXPECT_EQ(tarsk_test::WriteXvrk(refused), before);
}

}  // namespace vrk_lost_lists_test
