// Files as other programs write them: nodes named by numbers, lines ended by
// a carriage return alone, variables of a single outcome, and node kinds
// that are chance nodes by another name. Each reads into the network it
// describes, table by table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/temp_files.h"

namespace files_of_other_writers_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::TableOf;
using Texts = std::vector<std::string>;
using Values = std::vector<double>;

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

void ExpectNear(const Values& actual, const Values& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); i++) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

std::string ParentsOf(const VRK_network& net, int h) {
  std::string out;
  for (int i = 0; i < net.GetNode(h)->Parents().GetSize(); i++)
    out += std::string(i ? " " : "") + net.GetNode(net.GetNode(h)->Parents()[i])->GetId();
  return out;
}

// A modelling tool that names its nodes by numbers and keeps the names as
// labels: the nodes get identifiers made of the numbers, and the labels.
TEST(FilesOfOtherWriters, HuginNodesNamedByNumbers) {
  std::string path = WriteTempFile("numbers.net",
                                   "net\n{\n}\n"
                                   "node 0\n{\n  label = \"C0\";\n  states = (\"a\" \"b\");\n}\n"
                                   "node 1\n{\n  label = \"C1\";\n  states = (\"a\" \"b\" \"c\");\n}\n"
                                   "node 12\n{\n  states = (\"y\" \"n\");\n}\n"
                                   "potential (0) { data = (0.3 0.7); }\n"
                                   "potential (1 | 0) { data = ((0.2 0.3 0.5) (0.6 0.3 0.1)); }\n"
                                   "potential (12 | 0 1) { data = (((1 0) (0 1) (0.5 0.5)) ((0 1) (1 0) (0.9 0.1))); }\n");
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
  ASSERT_EQ(net.GetNumberOfNodes(), 3);
  int c0 = net.FindNode("x0"), c1 = net.FindNode("x1"), c12 = net.FindNode("x12");
  ASSERT_GE(c0, 0);
  ASSERT_GE(c1, 0);
  ASSERT_GE(c12, 0);
  EXPECT_STREQ(net.GetNode(c0)->Header().GetName(), "C0");
  EXPECT_STREQ(net.GetNode(c1)->Header().GetName(), "C1");
  EXPECT_STREQ(net.GetNode(c12)->Header().GetName(), "12");  // no label: the name as written
  EXPECT_EQ(ParentsOf(net, c1), "x0");
  EXPECT_EQ(ParentsOf(net, c12), "x0 x1");
  ExpectNear(TableOf(net, c0), {0.3, 0.7});
  ExpectNear(TableOf(net, c1), {0.2, 0.3, 0.5, 0.6, 0.3, 0.1});
  ExpectNear(TableOf(net, c12), {1, 0, 0, 1, 0.5, 0.5, 0, 1, 1, 0, 0.9, 0.1});
}

// Every text reader reads a file whose lines end with a carriage return
// alone, or with a carriage return and a line feed, as the same file with
// line feeds.
TEST(FilesOfOtherWriters, CarriageReturnLineEndsInEveryTextReader) {
  VRK_network asia;
  ASSERT_EQ(asia.ReadFile(Data("asia.xvrk").c_str()), 0);
  struct Source {
    std::string extension;
    std::string text;
  };
  std::vector<Source> sources;
  for (const char* extension : {"dne", "dsc", "net", "vrk", "erg"}) {
    std::string path = TempFilePath(std::string("asia.") + extension);
    ASSERT_EQ(asia.WriteFile(path.c_str()), 0) << extension;
    sources.push_back({extension, ReadWholeFile(path)});
  }
  sources.push_back({"dxp", ReadWholeFile(Data("formats/demo.dxp"))});
  for (const Source& source : sources) {
    SCOPED_TRACE(source.extension);
    ASSERT_NE(source.text.find('\n'), std::string::npos);
    VRK_network unix;
    std::string path = WriteTempFile("lf." + source.extension, source.text);
    ASSERT_EQ(unix.ReadFile(path.c_str()), 0) << LogText(unix);
    std::string mac = source.text, windows;
    for (char& c : mac)
      if (c == '\n') c = '\r';
    for (char c : source.text) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {mac, windows}) {
      VRK_network other;
      path = WriteTempFile("cr." + source.extension, text);
      ASSERT_EQ(other.ReadFile(path.c_str()), 0) << LogText(other);
      EXPECT_EQ(LogText(other), LogText(unix));
      tarsk_test::ExpectSameNetworks(unix, other);
    }
  }
  // Lines are counted at carriage returns too: a message names the line
  // (of the table, the node's seventh).
  std::string path = WriteTempFile(
      "bad.dne", "// ~->[DNET-1]->~\r\rbnet N {\r\rnode A {\r\tstates = (a, b);\r\tprobs = (0.5, 0.2, 0.3);\r\t};\r};\r");
  VRK_network net;
  EXPECT_EQ(net.ReadFile(path.c_str()), -127);
  EXPECT_NE(LogText(net).find("(line 7) : Can't set probabilities for node [A]"), std::string::npos) << LogText(net);
}

// A chance variable of one outcome gets a second one, "impossible", of
// probability 0: A (one outcome) -> B (yes, no) -> C (one outcome) with
// P(B = yes | A) = 0.3 reads, in every format, into A = (1, 0), B = (0.3, 0.7
// given A's outcome; uniform given the impossible one) and C = (1, 0) given
// each outcome of B. So P(B = yes) = 0.3 and P(C = one) = 1.
TEST(FilesOfOtherWriters, SingleOutcomesInEveryReader) {
  struct Case {
    const char* file;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"single.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (only); parents = (); probs = (1); };\n"
       "node B { kind = NATURE; discrete = TRUE; states = (yes, no); parents = (A); probs = ((0.3, 0.7)); };\n"
       "node C { kind = NATURE; discrete = TRUE; states = (one); parents = (B); probs = ((1), (1)); };\n};\n"},
      {"single.net",
       "net { }\nnode A { states = (\"only\"); }\nnode B { states = (\"yes\" \"no\"); }\nnode C { states = (\"one\"); }\n"
       "potential (A) { data = (1); }\npotential (B | A) { data = ((0.3 0.7)); }\npotential (C | B) { data = ((1) (1)); }\n"},
      {"single.dsc",
       "belief network \"n\"\nnode A { type : discrete [ 1 ] = { \"only\" }; }\n"
       "node B { type : discrete [ 2 ] = { \"yes\", \"no\" }; }\nnode C { type : discrete [ 1 ] = { \"one\" }; }\n"
       "probability ( A ) { 1; }\nprobability ( B | A ) { (0) : 0.3, 0.7; }\nprobability ( C | B ) { (0) : 1; (1) : 1; }\n"},
      {"single.erg",
       "3\n1 2 1\n0\n1 1\n1 2\n/* Probabilities */\n1 1\n2 0.3 0.7\n2 1 1\n/* Names */\nA B C\n"
       "/* Labels */\nonly\nyes no\none\n"},
      {"single.bif",
       "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\"><NETWORK><NAME>N</NAME>\n"
       "<VARIABLE TYPE=\"nature\"><NAME>A</NAME><OUTCOME>only</OUTCOME></VARIABLE>\n"
       "<VARIABLE TYPE=\"nature\"><NAME>B</NAME><OUTCOME>yes</OUTCOME><OUTCOME>no</OUTCOME></VARIABLE>\n"
       "<VARIABLE TYPE=\"nature\"><NAME>C</NAME><OUTCOME>one</OUTCOME></VARIABLE>\n"
       "<DEFINITION><FOR>A</FOR><TABLE>1</TABLE></DEFINITION>\n"
       "<DEFINITION><FOR>B</FOR><GIVEN>A</GIVEN><TABLE>0.3 0.7</TABLE></DEFINITION>\n"
       "<DEFINITION><FOR>C</FOR><GIVEN>B</GIVEN><TABLE>1 1</TABLE></DEFINITION>\n</NETWORK></BIF>\n"},
      {"single.dxp",
       "diagnostic network \"n\"\nkb { }\nnodes {\n"
       "  standard A { type : discrete [ 1 ] = 3 D { standard a { NAME : \"only\"; } }; }\n"
       "  standard B { type : discrete [ 2 ] = 3 D { standard a { NAME : \"yes\"; } standard b { NAME : \"no\"; } }; }\n"
       "  standard C { type : discrete [ 1 ] = 3 D { standard a { NAME : \"one\"; } }; }\n}\nnetwork {\n"
       "  standard A parent ( ) { PROB : { ( ) ; 1 ; } }\n  standard B parent ( A ) { PROB : { (0) ; 0.3, 0.7 ; } }\n"
       "  standard C parent ( B ) { PROB : { (0) ; 1 ; (1) ; 1 ; } }\n}\n"},
      {"single.vrk",
       "net N\n{\n node A { TYPE = CPT; DEFINITION = { NAMESTATES = (only); PROBABILITIES = (1); }; };\n"
       " node B { TYPE = CPT; PARENTS = (A); DEFINITION = { NAMESTATES = (yes, no); PROBABILITIES = (0.3, 0.7); }; };\n"
       " node C { TYPE = CPT; PARENTS = (B); DEFINITION = { NAMESTATES = (one); PROBABILITIES = (1, 1); }; };\n};\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = WriteTempFile(c.file, c.text);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
    int a = net.FindNode("A"), b = net.FindNode("B"), k = net.FindNode("C");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(k, 0);
    EXPECT_EQ(OutcomeIdsOf(net, a), (Texts{"only", "impossible"}));
    EXPECT_EQ(OutcomeIdsOf(net, b), (Texts{"yes", "no"}));
    EXPECT_EQ(OutcomeIdsOf(net, k), (Texts{"one", "impossible"}));
    EXPECT_EQ(ParentsOf(net, b), "A");
    EXPECT_EQ(ParentsOf(net, k), "B");
    ExpectNear(TableOf(net, a), {1, 0});
    ExpectNear(TableOf(net, b), {0.3, 0.7, 0.5, 0.5});
    ExpectNear(TableOf(net, k), {1, 0, 1, 0});
    // One warning for each of A and C (named as the nodes were named when
    // their outcomes were read).
    const std::string log = LogText(net);
    const std::string warning = "has a single state; a second state 'impossible' of probability 0 was added";
    size_t first = log.find(warning);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(warning, first + 1), std::string::npos) << log;
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    EXPECT_NEAR(tarsk_test::ValueOf(net, b)[0], 0.3, 1e-12);
    EXPECT_NEAR(tarsk_test::ValueOf(net, k)[0], 1, 1e-12);
  }
}

// A decision of one option is no choice: refused with its line, in every
// reader that reads decisions.
TEST(FilesOfOtherWriters, DecisionsOfOneOptionAreRefused) {
  const struct {
    const char* file;
    std::string text;
    const char* message;
  } cases[] = {
      {"one.dne", "bnet N {\nnode D { kind = DECISION; discrete = TRUE; states = (go); parents = (); };\n};\n",
       "(line 2) : ERROR: 'D' : A decision with a single option is not supported"},
      {"one.net", "net { }\ndecision D { states = (\"go\"); }\npotential (D) { }\n",
       "(line 2) : ERROR: 'D' : A decision with a single option is not supported"},
      {"one.dsc", "belief network \"n\"\nnode D { type : discrete [ 1 ] = { \"go\" }; }\ninformation ( D );\n",
       "(line 3) : ERROR: 'D' : A decision with a single option is not supported"},
      {"one.vrk", "net N\n{\n node D { TYPE = LIST; DEFINITION = { NAMECHOICES = (go); }; };\n};\n",
       "(line 3) : ERROR: 'D' : A decision with a single option is not supported"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = WriteTempFile(c.file, c.text);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3);
    EXPECT_EQ(net.ReadFile(path.c_str()), -127);
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << LogText(net);
    EXPECT_EQ(net.GetNumberOfNodes(), 1);
  }
}

// Every node kind but DECISION and UTILITY is a chance node, read with its
// table: ASSUME, CONSTANT, DISCONNECTED or a kind the reader has never seen.
TEST(FilesOfOtherWriters, NeticaKindsOfChanceNodes) {
  for (const char* kind : {"NATURE", "ASSUME", "CONSTANT", "DISCONNECTED", "ADVERSARY", "SOMETHING_NEW"}) {
    SCOPED_TRACE(kind);
    std::string path =
        WriteTempFile("kinds.dne", std::string("bnet N {\nnode A { kind = ") + kind +
                                       "; discrete = TRUE; states = (a, b, c); parents = (); probs = (0.2, 0.3, 0.5); };\n"
                                       "node B { kind = " + kind +
                                       "; discrete = TRUE; chance = DETERMIN; states = (y, n); parents = (A);"
                                       " functable = (y, n, n); };\n};\n");
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
    EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0) << LogText(net);
    int a = net.FindNode("A"), b = net.FindNode("B");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(net.GetNode(a)->GetType(), VRK_nodeDef::kCpt);
    EXPECT_EQ(net.GetNode(b)->GetType(), VRK_nodeDef::kTruthTable);
    EXPECT_EQ(TableOf(net, a), (Values{0.2, 0.3, 0.5}));
    EXPECT_EQ(TableOf(net, b), (Values{1, 0, 0, 1, 0, 1}));
  }
  // A file with a title node: CONSTANT, one state, no table.
  VRK_network net;
  ASSERT_EQ(net.ReadFile(Data("formats/determin_functable.dne").c_str()), 0) << LogText(net);
  EXPECT_EQ(net.GetNumberOfNodes(), 5);
  int title = net.FindNode("TITLE1");
  ASSERT_GE(title, 0);
  EXPECT_STREQ(net.GetNode(title)->Header().GetName(), "A deterministic example");
  EXPECT_EQ(OutcomeIdsOf(net, title), (Texts{"State0", "impossible"}));
  EXPECT_EQ(TableOf(net, title), (Values{1, 0}));
  EXPECT_EQ(TableOf(net, net.FindNode("D")), (Values{0.9, 0.1, 0, 1}));
}

}  // namespace

}  // namespace files_of_other_writers_test
