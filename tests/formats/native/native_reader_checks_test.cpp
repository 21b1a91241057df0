// What the native readers refuse and warn of that a setter would refuse, or
// that the file says twice: noisy-OR and noisy-AND rows that no parameters
// can give, CAST weights outside -1 to 1, parents and submodels that are no
// such thing, equation bounds given by halves, and statements and
// properties given twice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "definitions/cast.h"
#include "definitions/noisy_max.h"
#include "equations/equation_def.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace native_reader_checks_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using tarsk_test::ReadXvrk;

// A two-outcome root P and a node X of the type under P, its definition
// statements those given.
std::string NoisyFile(const std::string& type, const std::string& probabilities) {
  return "net N\n{\n"
         "node P\n{\n TYPE = CPT;\n DEFINITION =\n {\n  NAMESTATES = (p0, p1);\n  PROBABILITIES = (0.5, 0.5);\n };\n};\n"
         "node X\n{\n TYPE = " + type + ";\n PARENTS = (P);\n DEFINITION =\n {\n  NAMESTATES = (a, b);\n"
         "  PROBABILITIES = " + probabilities + ";\n };\n};\n};\n";
}

// Whether an entry begins and ends so.
bool Logs(const std::vector<std::string>& entries, const std::string& head, const std::string& tail) {
  for (const std::string& entry : entries)
    if (entry.size() >= head.size() + tail.size() && entry.compare(0, head.size(), head) == 0 &&
        entry.compare(entry.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  return false;
}

}  // namespace

// A cause may only move the node towards its last outcome from where the
// leak puts it (noisy-OR; noisy-AND mirrors it): with the leak (0.8, 0.2),
// a row (0.1, 0.9) moves it the other way, which no parameters give. Read
// as given, it became parameters whose row sums to 4.5, which every update
// refused; the read now refuses it, naming the row, the line and the form.
TEST(NoisyForms, ARowNoParametersGiveIsRefusedNamingNodeRowAndLine) {
  const struct {
    const char* type;
    const char* list;
  } cases[] = {{"NOISY_OR", "(0.1, 0.9, 0.8, 0.2)"}, {"NOISY_AND", "(0.8, 0.2, 0.1, 0.9)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    VRK_network net;
    EXPECT_NE(ReadVrkText(net, NoisyFile(c.type, c.list)), 0);
    EXPECT_EQ(net.GetNumberOfNodes(), 0);
    const std::vector<std::string> log = LogEntries(*net.GetLogger());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], std::string("-4|(line 19) : ERROR: Node 'X': row 0 of its PROBABILITIES in the ") + c.type +
                          " form (2 rows, the leak's last) puts more probability on outcome 1 and those after it than "
                          "the leak row does, which no parameters can give");
  }
}

// A row the leak allows reads as parameters worked out by hand: the leak
// (0.8, 0.2) gives b 0.2; a cause that gives b 0.1 alone with the leak is
// one that gives b half the time by itself: (0.5, 0.5), a sum of 1.
TEST(NoisyForms, ARowTheLeakAllowsReadsAsItsParameters) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, NoisyFile("NOISY_OR", "(0.9, 0.1, 0.8, 0.2)")), 0) << net.GetLogger()->GetLastErrorMessage();
  const auto* def = dynamic_cast<const VRK_noisyMAX*>(net.GetNode(net.FindNode("X"))->GetDefinition());
  ASSERT_NE(def, nullptr);
  const std::vector<double> expected = {0.5, 0.5, 0, 1, 0.8, 0.2};
  const VRK_matrix& parameters = def->GetParameters();
  ASSERT_EQ(parameters.GetSize(), 6);
  for (int i = 0; i < 6; i++) EXPECT_NEAR(parameters[i], expected[static_cast<size_t>(i)], 1e-15) << i;
}

// CAST weights are taken from -1 to 1, as the definition's setter takes
// them, in both native formats; one beyond fails the read naming the node.
TEST(CastWeights, BothNativeReadersTakeWhatTheSetterTakes) {
  const struct {
    const char* weight;
    bool read;
  } cases[] = {{"1", true}, {"-1", true}, {"0", true}, {"5e-324", true}, {"1.5", false}, {"-1.0000000000000002", false},
               {"1e308", false}, {"nan", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    VRK_network text;
    const std::string vrk = std::string("net N\n{\nnode A\n{\n TYPE = CAST;\n DEFINITION = { BASELINE = \"0.5\"; };\n};\n") +
                            "node C\n{\n TYPE = CAST;\n PARENTS = (A);\n DEFINITION =\n {\n  PWEIGHTS = (" + c.weight +
                            ");\n  NWEIGHTS = (-0.5);\n  BASELINE = \"0.5\";\n };\n};\n};\n";
    EXPECT_EQ(ReadVrkText(text, vrk) == 0, c.read);
    if (!c.read) {
      EXPECT_TRUE(Logs(LogEntries(*text.GetLogger()), "-4|(line 14) : ERROR: Node 'C': PWEIGHTS weight 1 is ",
                       "; a CAST weight must be a number from -1 to 1"));
    }
    VRK_network xml;
    const std::string xvrk = std::string("<?xml version=\"1.0\"?>\n<tarsk version=\"1.0\" id=\"N\">\n<nodes>\n") +
                             "<cast id=\"A\"><baseline>0.5</baseline></cast>\n<cast id=\"C\">\n<parents>A</parents>\n" +
                             "<pweights>0.5</pweights>\n<nweights>" + c.weight + "</nweights>\n<baseline>0.5</baseline>\n" +
                             "</cast>\n</nodes>\n</tarsk>\n";
    const int status = ReadXvrk(xml, xvrk);
    EXPECT_EQ(status == 0, c.read) << xml.GetLogger()->GetLastErrorMessage();
    if (status == 0) {
      const auto* cast = dynamic_cast<const VRK_cast*>(xml.GetNode(xml.FindNode("C"))->GetDefinition());
      ASSERT_NE(cast, nullptr);
      EXPECT_EQ(cast->GetWeight(0, false), std::strtod(c.weight, nullptr));
    } else {
      EXPECT_NE(std::string(xml.GetLogger()->GetLastErrorMessage()).find("Node 'C': nweights weight 1 is "),
                std::string::npos);
    }
  }
}

// A parent or a submodel the file does not have is named, with the line and
// a code readFile lists; no handle stands where a node belongs.
TEST(VrkNames, AParentOrSubmodelThatIsNoneIsNamed) {
  VRK_network net;
  const std::string file =
      "net N\n{\nnode Y\n{\n PARENTS = (Z);\n SUBMODEL = Nowhere;\n"
      " DEFINITION = { NAMESTATES = (a, b); PROBABILITIES = (0.5, 0.5); };\n};\n};\n";
  EXPECT_NE(ReadVrkText(net, file), 0);
  const std::vector<std::string> log = LogEntries(*net.GetLogger());
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "-2|(line 5) : ERROR: Couldn't add arc from node [Z] to node [Y]: no node 'Z' stands before it in "
                    "the file");
  EXPECT_EQ(log[1], "-30|(line 6) : ERROR: Node 'Y': Invalid submodel 'Nowhere': the file has no submodel of that "
                    "identifier before it");
}

// A statement the block holds once, given again, is read over the first:
// said once for the block, at the repeat's line, with its lines. Statements
// that stand many to a block (nodes, text boxes, the outcomes'
// documentation) are not warned of.
TEST(VrkRepeats, AStatementGivenTwiceIsWarnedOfOncePerBlock) {
  VRK_network net;
  const std::string file =
      "net N\n{\n NUMSAMPLES = 5;\n NUMSAMPLES = 7;\n"
      " SCREENCOMMENT =  { (1, 2, 3, 4),\"a\"};\n SCREENCOMMENT =  { (1, 2, 3, 4),\"b\"};\n"
      "node P\n{\n TYPE = CPT;\n DEFINITION =\n {\n  NAMESTATES = (s0, s1);\n"
      "  PROBABILITIES = (0.5, 0.5);\n  PROBABILITIES = (0.2, 0.8);\n  PROBABILITIES = (0.3, 0.7);\n };\n"
      " EXTRA_DEFINITION =\n {\n  DOCUMENTATION = { \"a\" = \"x\"; };\n  DOCUMENTATION = { \"b\" = \"y\"; };\n };\n"
      " USER_PROPERTIES = { a = \"1\"; a = \"2\"; };\n};\n"
      "node Q\n{\n TYPE = CPT;\n DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.5, 0.5); };\n};\n};\n";
  ASSERT_EQ(ReadVrkText(net, file), 0);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (std::vector<std::string>{
                "-100|(line 14) : WARNING: Node 'P': 'PROBABILITIES' stands 3 times in one block (lines 13 to 15); "
                "the last one holds",
                "-100|(line 22) : WARNING: Node 'P': 'a' stands 2 times in one block (line 22); the last one holds",
                "-100|(line 4) : WARNING: 'NUMSAMPLES' stands 2 times in one block (lines 3 and 4); the last one holds"}));
  EXPECT_EQ(net.GetNumberOfSamples(), 7);
  const VRK_node& p = *net.GetNode(net.FindNode("P"));
  EXPECT_EQ((*p.GetDefinition()->GetDefinitionMatrix())[0], 0.3);
  const VRK_userProperties& properties = p.Header().GetUserProperties();
  EXPECT_STREQ(properties.GetValue(properties.FindProperty("a")), "2");
}

// Bounds stand both or neither, as the writer writes them. One alone takes
// the other's default with a warning; bounds the node refuses fail the read
// where they were dropped before; a default that is no number says the node
// has none (both formats).
TEST(EquationBounds, HalvesWarnRefusedPairsFailNanDefaultsWarn) {
  const auto document = [](const std::string& attributes) {
    return "<?xml version=\"1.0\"?>\n<tarsk version=\"1.0\" id=\"e\">\n<nodes>\n<equation id=\"x\">\n<definition " +
           attributes + ">x=Normal(0,1)</definition>\n</equation>\n</nodes>\n</tarsk>\n";
  };
  using Entries = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* attributes;
    int status;
    double lower, upper;
    const char* message;
  } cases[] = {
      {"upper=\"5\"", 0, -1, 5, "Warning: Node 'x': its equation gives upper=\"5\" and no lower; lower is -1 at 5, 0"},
      {"lower=\"-5\"", 0, -5, 1, "Warning: Node 'x': its equation gives lower=\"-5\" and no upper; upper is 1 at 5, 0"},
      {"lower=\"5e-324\" upper=\"1e308\"", 0, 5e-324, 1e308, nullptr},
      {"lower=\"3\" upper=\"-3\"", -103, -1, 1,
       "Error at 5, 0: Node 'x': its equation cannot take the bounds lower=\"3\" upper=\"-3\": each must be a number, the "
       "lower not above the upper"},
      {"default=\"nan\"", 0, -1, 1,
       "Warning: Node 'x': the default value \"nan\" of its equation is no number; the node has none at 5, 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    VRK_network net;
    EXPECT_EQ(ReadXvrk(net, document(c.attributes)), c.status);
    const Entries logged = tarsk_test::LoggedEntries(net);
    if (c.message == nullptr) {
      EXPECT_TRUE(logged.empty());
    } else {
      ASSERT_FALSE(logged.empty());
      EXPECT_EQ(logged.back().second, c.message);
    }
    if (c.status != 0) continue;
    const auto* equation = dynamic_cast<const VRK_equation*>(net.GetNode(net.FindNode("x"))->GetDefinition());
    ASSERT_NE(equation, nullptr);
    EXPECT_EQ(equation->GetLowerBound(), c.lower);
    EXPECT_EQ(equation->GetUpperBound(), c.upper);
    EXPECT_FALSE(equation->HasDefaultValue());
  }
  VRK_network text;
  ASSERT_EQ(ReadVrkText(text, "net N\n{\nnode x\n{\n TYPE = EQUATION;\n DEFINITION =\n {\n  EQUATION = \"x=Normal(0,1)\";\n"
                              "  BOUNDS = (\"-3\", \"3\");\n  NOMINAL_BOUNDS = (\"-inf\", \"inf\");\n"
                              "  DEFAULT_VALUE = \"nan\";\n };\n};\n};\n"),
            0);
  EXPECT_EQ(LogEntries(*text.GetLogger()),
            (std::vector<std::string>{
                "-100|(line 11) : WARNING: Node 'x': its DEFAULT_VALUE \"nan\" is no number; the node has none"}));
}

// A property given twice in the native XML format keeps the last value and
// says so, once however often it stands.
TEST(XvrkRepeats, APropertyGivenTwiceIsWarnedOfOnce) {
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, "<?xml version=\"1.0\"?>\n<tarsk version=\"1.0\" id=\"e\">\n<properties>\n"
                          "<property id=\"p\">one</property>\n<property id=\"p\">two</property>\n"
                          "<property id=\"p\">three</property>\n</properties>\n<nodes>\n<cpt id=\"a\">\n"
                          "<state id=\"s0\"/><state id=\"s1\"/>\n<probabilities>0.5 0.5</probabilities>\n"
                          "<property id=\"q\">1</property>\n<property id=\"q\">2</property>\n</cpt>\n</nodes>\n"
                          "</tarsk>\n"),
            0);
  using Entries = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(tarsk_test::LoggedEntries(net),
            (Entries{{-100, "Warning: the network has the property 'p' more than once; the last value given holds at 5, 20"},
                     {-100, "Warning: the node 'a' has the property 'q' more than once; the last value given holds at "
                            "13, 18"}}));
  const VRK_userProperties& properties = net.GetUserProperties();
  EXPECT_STREQ(properties.GetValue(properties.FindProperty("p")), "three");
}

// Observation costs and a node's layout given twice keep the last, and say
// so; in the text format too.
TEST(XvrkRepeats, CostsAndLayoutGivenTwiceAreWarnedOf) {
  const std::string look =
      "<interior color=\"ffffff\"/><outline color=\"000000\"/><font color=\"000000\" name=\"Arial\" size=\"8\"/>"
      "<position>0 0 10 10</position></node>\n";
  VRK_network net;
  ASSERT_EQ(ReadXvrk(net, "<?xml version=\"1.0\"?>\n<tarsk version=\"1.0\" id=\"e\">\n<nodes>\n<cpt id=\"a\">\n"
                          "<state id=\"s0\"/><state id=\"s1\"/>\n<probabilities>0.5 0.5</probabilities>\n</cpt>\n"
                          "</nodes>\n<observationcost>\n<node id=\"a\"><cost>1</cost></node>\n"
                          "<node id=\"a\"><cost>2</cost></node>\n</observationcost>\n<extensions>\n"
                          "<pelko version=\"1.0\" name=\"x\">\n<node id=\"a\"><name>first</name>" + look +
                          "<node id=\"a\"><name>second</name>" + look + "</pelko>\n</extensions>\n</tarsk>\n"),
            0);
  using Entries = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(tarsk_test::LoggedEntries(net),
            (Entries{{-100, "Warning: the observation costs of node 'a' stand more than once; the last ones hold at 11, 0"},
                     {-100, "Warning: the layout gives node 'a' more than once; the last one holds at 16, 0"}}));
  const VRK_node& a = *net.GetNode(net.FindNode("a"));
  EXPECT_EQ(a.GetCost()[0], 2);
  EXPECT_STREQ(a.Header().GetName(), "second");
  VRK_network text;
  ASSERT_EQ(ReadVrkText(text, "net N\n{\nnode a\n{\n TYPE = CPT;\n DEFINITION = { NAMESTATES = (s0, s1); "
                              "PROBABILITIES = (0.5, 0.5); };\n};\nOBSERVATION_COST =\n{\n node a\n {\n  PARENTS = ();\n"
                              "  COSTS = (1);\n };\n node a\n {\n  PARENTS = ();\n  COSTS = (2);\n };\n};\n};\n"),
            0);
  EXPECT_EQ(LogEntries(*text.GetLogger()),
            (std::vector<std::string>{"-100|(line 15) : WARNING: Node 'a': its observation costs stand more than once; "
                                      "the last ones hold"}));
  EXPECT_EQ(text.GetNode(text.FindNode("a"))->GetCost()[0], 2);
}

}  // namespace native_reader_checks_test
