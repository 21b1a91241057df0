// Equation nodes, multi-attribute utility nodes and user functions in
// native text files: their statements as written, files that read back to the
// same network and the same bytes, broken statements reported with their
// lines while the rest is read, and texts too long for the format refused.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "formats/native/file_format.h"
#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/network_corpus.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"
#include "support/seed_count.h"

namespace vrk_equation_test {

using tarsk_test::DefinitionBlockOf;
using tarsk_test::EquationOf;
using tarsk_test::LogEntries;
using tarsk_test::ReadVrk;
using tarsk_test::ReadVrkText;
using tarsk_test::WriteVrk;
using tarsk_test::WriteVrkText;
using Entries = std::vector<std::string>;
using Strings = std::vector<std::string>;

namespace {

// Serves as an open upper nominal bound; the file shows it as "inf", in the block of y for
// instance.
const double kInfinity = std::numeric_limits<double>::infinity();

// The cast is unchecked, so h must be the handle of a kMau node; on another kind of node the
// behaviour is undefined. The reference points into the network and must not outlive the node's
// definition.
VRK_mau& MauOf(VRK_network& net, int h) { return *static_cast<VRK_mau*>(net.GetNode(h)->GetDefinition()); }

// x = 0; y over x with a lower nominal bound; z over x and c with bounds, a
// default value and two intervals; a weight-based and an expression-based
// multi-attribute utility node; two user functions.
void BuildSmall(VRK_network& net) {
  // ASSERT_EQ returns from this function alone, not from the calling test, so a failed step leaves
  // the network half built and the caller goes on with it.
  net.Header().SetId("Small");
  int index, position;
  std::string error;
  // The functions go in before y, whose equation calls twice, and before e, whose second
  // expression calls half.
  ASSERT_EQ(net.SetExtFunctions({"twice(x) = 2 * x", "half(x) = x / 2"}, &index, &position, &error), 0) << error;
  tarsk_test::AddEquation(net, "x");
  int y = tarsk_test::AddEquation(net, "y", "y=twice(x)");
  ASSERT_EQ(EquationOf(net, y)->SetNominalBounds(0, kInfinity), 0);
  tarsk_test::AddCpt(net, "c", 2, {}, {0.5, 0.5});
  // The last two arguments are the bounds, 0.5 and 4. The quoted outcome of c puts quotation marks
  // inside the equation, which the writer has to escape in its own quoted text.
  int z = tarsk_test::AddEquation(net, "z", "z=If(x<1,1,0)+If(c=\"State1\",2,0)", 0.5, 4);
  // -1/3 has no finite decimal form, so it shows whether the writer prints enough digits to get
  // the same double back.
  ASSERT_EQ(EquationOf(net, z)->SetDefaultValue(-1.0 / 3), 0);
  // Pairs of a label and an upper end, within the node's bounds: "lo" runs from 0.5 to 1 and the
  // unlabelled interval from 1 to 4. The last upper end equals the upper bound.
  ASSERT_EQ(EquationOf(net, z)->SetDiscIntervals({{"lo", 1}, {"", 4}}, 0.5, 4), 0);
  int u = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "u", 0, {}, {3});
  int v = tarsk_test::AddNode(net, VRK_nodeDef::kUtility, "v", 0, {}, {-2});
  int m = net.AddNode(VRK_nodeDef::kMau, "m");
  // v is joined before u although it was created after it, so the parent order differs from both
  // the order of creation and that of the names.
  ASSERT_EQ(net.AddArc(v, m), 0);
  ASSERT_EQ(net.AddArc(u, m), 0);
  ASSERT_EQ(net.GetNode(m)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.75}), 0);
  int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 2);
  int e = net.AddNode(VRK_nodeDef::kMau, "e");
  for (int parent : {d, v, u}) ASSERT_EQ(net.AddArc(parent, e), 0);
  // One expression for each choice of d: "u+v" for the first, "half(u)-v" for the second. The
  // utility parents add no configurations.
  ASSERT_EQ(MauOf(net, e).SetExpressions({"u+v", "half(u)-v"}, &error), 0) << error;
  // Installing expressions puts the utility parents in the order of their
  // names; the file keeps the order they had before.
  VRK_intArray order;
  // With the expressions in, the parents stand as d, u, v. Taking positions 0, 2, 1 gives d, v, u,
  // the order in which the arcs were added.
  for (int k : {0, 2, 1}) order.Add(k);
  ASSERT_EQ(net.PermuteParents(e, order), 0);
}

// The identifiers come in parent order, unsorted, so that comparisons notice a changed order. The
// node must exist, as the handle found is used unchecked.
std::vector<std::string> ParentIds(VRK_network& net, const char* id) {
  std::vector<std::string> out;
  const VRK_intArray& parents = net.GetNode(net.FindNode(id))->Parents();
  for (int i = 0; i < parents.GetSize(); i++) out.push_back(net.GetNode(parents[i])->GetId());
  return out;
}

TEST(VrkEquations, StatementsAsWritten) {
  VRK_network net;
  BuildSmall(net);
  // Makes sure that the parents are not in name order; otherwise the PARENTS check at the end
  // could not tell a kept order from a sorted one.
  ASSERT_EQ(ParentIds(net, "e"), (Strings{"d", "v", "u"}));
  int status = -1;
  std::string file = WriteVrkText(net, &status);
  ASSERT_EQ(status, 0);
  // Before the first node, which may call them.
  size_t functions = file.find(" FUNCTIONS = (\"twice(x)=2*x\", \"half(x)=x/2\");\n");
  // The definitions were given with blanks, as in "twice(x) = 2 * x", and are written without
  // them.
  EXPECT_NE(functions, std::string::npos) << file;
  EXPECT_LT(functions, file.find("\n node x\n"));
  EXPECT_NE(file.find("   TYPE = EQUATION;\n"), std::string::npos);
  EXPECT_NE(file.find("   TYPE = MAU;\n"), std::string::npos);
  // x was given no equation text, so this is what a new node writes: equal to 0, bounds -1 and 1,
  // open nominal bounds. DEFAULT_VALUE and DISCRETIZATION are left out because neither was set.
  EXPECT_EQ(DefinitionBlockOf(file, "x"),
            "   DEFINITION = \n"
            "    {\n"
            "     EQUATION = \"x=0\";\n"
            "     BOUNDS = (\"-1\", \"1\");\n"
            "     NOMINAL_BOUNDS = (\"-inf\", \"inf\");\n"
            "    };\n");
  EXPECT_EQ(DefinitionBlockOf(file, "y"),
            "   DEFINITION = \n"
            "    {\n"
            "     EQUATION = \"y=twice(x)\";\n"
            "     BOUNDS = (\"-1\", \"1\");\n"
            "     NOMINAL_BOUNDS = (\"0\", \"inf\");\n"
            "    };\n");
  // Every digit of the default value; the text literal escaped.
  EXPECT_EQ(DefinitionBlockOf(file, "z"),
            "   DEFINITION = \n"
            "    {\n"
            "     EQUATION = \"z=If(x<1,1,0)+If(c=\\\"State1\\\",2,0)\";\n"
            "     BOUNDS = (\"0.5\", \"4\");\n"
            "     NOMINAL_BOUNDS = (\"-inf\", \"inf\");\n"
            "     DEFAULT_VALUE = \"-0.3333333333333333\";\n"
            "     DISCRETIZATION = \n"
            "      {\n"
            "       \"lo\" = \"1\";\n"
            "       \"\" = \"4\";\n"
            "      };\n"
            "    };\n");
  // The weights keep their order, which goes with the parents v, u.
  EXPECT_EQ(DefinitionBlockOf(file, "m"),
            "   DEFINITION = \n"
            "    {\n"
            "     WEIGHTS = (0.25, 0.75);\n"
            "    };\n");
  // The expressions follow the choices of d, so swapping u and v among the parents leaves them as
  // they were.
  EXPECT_EQ(DefinitionBlockOf(file, "e"),
            "   DEFINITION = \n"
            "    {\n"
            "     EXPRESSIONS = (\"u+v\", \"half(u)-v\");\n"
            "    };\n");
  EXPECT_NE(file.find("   PARENTS = (d, v, u);\n"), std::string::npos);
}

TEST(VrkEquations, ReadBackToTheSameNetworkAndTheSameFile) {
  VRK_network original;
  BuildSmall(original);
  int status = -1;
  // The two writes of this test use different file names, so the second cannot overwrite the file
  // that was read.
  std::string first = WriteVrkText(original, &status, "small1.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("small1.vrk")), 0);
  // An empty log also means that no statement was missed: the reader warns of an equation node
  // without EQUATION, BOUNDS or NOMINAL_BOUNDS.
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  tarsk_test::ExpectSameNetworks(original, read);
  EXPECT_EQ(ParentIds(read, "e"), (Strings{"d", "v", "u"}));
  double value = 0;
  EXPECT_EQ(EquationOf(read, read.FindNode("z"))->GetDefaultValue(value), 0);
  // Exact equality is meant: the 16 digits written must give back the very same double.
  EXPECT_EQ(value, -1.0 / 3);
  EXPECT_EQ(WriteVrkText(read, &status, "small2.vrk"), first);
}

// The parameter is the seed from which the corpus network is built.
class VrkEquationCorpus : public ::testing::TestWithParam<unsigned> {};

TEST_P(VrkEquationCorpus, WriteReadWriteGivesTheSameFileAndAnEqualNetwork) {
  VRK_network original;
  tarsk_test::BuildEquationCorpus(original, GetParam());
  int status = -1;
  std::string first = WriteVrkText(original, &status, "corpus1.vrk");
  // The log is looked at just when the write failed, since gtest evaluates the streamed message
  // only then; the log of a good write may be empty, and back() on it would be undefined.
  ASSERT_EQ(status, 0) << LogEntries(*original.GetLogger()).back();
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("corpus1.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{}) << first;
  tarsk_test::ExpectSameNetworks(original, read);
  EXPECT_EQ(WriteVrkText(read, &status, "corpus2.vrk"), first);
}

// Range leaves out its end, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, VrkEquationCorpus, ::testing::Range(1u, 41u));

// The round trip above would pass just as well if the corpus never produced some statement; this
// test shows that each one listed does occur.
TEST(VrkEquationCorpusCoverage, TheSeedsWriteEveryStatementOfEquationAndUtilityNodes) {
  std::string all;
  for (unsigned seed : tarsk_test::Seeds(40)) {
    VRK_network net;
    tarsk_test::BuildEquationCorpus(net, seed);
    int status = -1;
    all += WriteVrkText(net, &status, "coverage.vrk");
    EXPECT_EQ(status, 0);
  }
  // The pieces are sought in the joined text of the seeds, so one seed with a piece is enough. A
  // change to the corpus generator that loses a statement fails here.
  for (const char* piece :
       {" FUNCTIONS = (", "TYPE = EQUATION;", "EQUATION = \"", "BOUNDS = (\"", "NOMINAL_BOUNDS = (\"-inf\", \"inf\")",
        "NOMINAL_BOUNDS = (\"-1\", \"1.5\")", "\", \"inf\");", "DEFAULT_VALUE = \"", "DISCRETIZATION = ", "\"\" = \"",
        "TYPE = MAU;", "WEIGHTS = (", "EXPRESSIONS = (\"", "\\\"", "f(", "Margin(", "g(", "INTERVALS = (\"",
        "POINT_VALUES = (\""})
    EXPECT_NE(all.find(piece), std::string::npos) << piece;
}

// ---- Reading -------------------------------------------------------------------------------

// A node changed into an equation node starts as a new one: no intervals,
// bounds -1 and 1; each parent becomes a term until EQUATION replaces them.
TEST(VrkEquations, TypeEquationMakesAFreshEquationNode) {
  VRK_network net;
  // e has no DEFINITION, so its equation comes from its parent alone. f lists a and e as parents,
  // but its equation uses just e.
  ASSERT_EQ(ReadVrkText(net,
                        "net N {\n"
                        " node a { DEFINITION = { NAMESTATES = (lo, hi); PROBABILITIES = (0.5, 0.5); }; };\n"
                        " node e { TYPE = EQUATION; PARENTS = (a); };\n"
                        " node f { TYPE = EQUATION; PARENTS = (a, e);\n"
                        "   DEFINITION = { EQUATION = \"f = 3 * e\"; DEFAULT_VALUE = \"2\"; }; };\n"
                        "};\n"),
            0);
  // What the file leaves out is said, naming the node and the line.
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (Entries{"-100|(line 3) : WARNING: Node 'e' has no EQUATION, no BOUNDS and no NOMINAL_BOUNDS; it keeps "
                     "what a new node of its kind has there",
                     "-100|(line 5) : WARNING: Node 'f' has no BOUNDS and no NOMINAL_BOUNDS; it keeps what a new node "
                     "of its kind has there"}));
  VRK_equation& e = *EquationOf(net, net.FindNode("e"));
  EXPECT_EQ(tarsk_test::EquationText(net, net.FindNode("e")), "e=a");
  EXPECT_FALSE(e.HasDiscIntervals());
  EXPECT_EQ(e.GetLowerBound(), -1);
  EXPECT_EQ(e.GetUpperBound(), 1);
  // The parents follow the equation.
  EXPECT_EQ(tarsk_test::EquationText(net, net.FindNode("f")), "f=3*e");
  // a was listed in PARENTS and is dropped, because the equation does not mention it.
  EXPECT_EQ(ParentIds(net, "f"), Strings{"e"});
  double value = 0;
  EXPECT_EQ(EquationOf(net, net.FindNode("f"))->GetDefaultValue(value), 0);
  EXPECT_EQ(value, 2);
}

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores. For a fault in a node, log leaves out the closing entry about the damaged file,
// which the test checks separately.
struct BrokenFile {
  const char* name;
  std::string text;
  Entries log;
};

// Each file ends with a node g that is read whatever went before.
std::string File(const std::string& body, const std::string& net = "") {
  return "net N {\n" + net + body + "\n node g { TYPE = EQUATION; };\n};\n";
}

std::string Equation(const std::string& statements) {
  return " node e { TYPE = EQUATION;\n DEFINITION = {\n" + statements + "\n }; };";
}

const std::string kUtilities =
    " node u { TYPE = TABLE; DEFINITION = { UTILITIES = (1); }; };\n"
    " node d { TYPE = LIST; DEFINITION = { NAMECHOICES = (a, b); }; };\n";

// Positions count from 0 in the text as the file gives it, blanks included: in "e = zz + 1" zz is
// at 4, and "e = 2 +" ends at 7, where a factor is missing. The interval cases end at 1, the upper
// bound of a new node, so that the order, the labels or the number is the one fault.
std::vector<BrokenFile> BrokenFiles() {
  return {
      {"UnknownNode", File(Equation("EQUATION = \"e = zz + 1\";")),
       {"-2|(line 4) : ERROR: Couldn't set equation of node [e] at position 4 : Unknown node identifier: 'zz'"}},
      {"IncompleteRightSide", File(Equation("EQUATION = \"e = 2 +\";")),
       {"-2|(line 4) : ERROR: Couldn't set equation of node [e] at position 7 : Factor expected"}},
      {"NotSolvable", File(Equation("EQUATION = \"x = e\";")),
       {"-2|(line 4) : ERROR: Couldn't set equation of node [e] at position 0 : Can't solve equation for 'e'"}},
      {"UnknownFunction", File(Equation("EQUATION = \"e = twice(2)\";")),
       {"-2|(line 4) : ERROR: Couldn't set equation of node [e] at position 10 : Unknown function: twice"}},
      {"EquationOfAChanceNode", File(" node c { DEFINITION = { EQUATION = \"c = 1\"; }; };"),
       {"-51|(line 2) : WRONG NODE TYPE"}},
      {"BoundCount", File(Equation("BOUNDS = (\"1\");")), {"-2|(line 4) : ERROR: Wrong Number Of Values In BOUNDS"}},
      {"BoundNotANumber", File(Equation("NOMINAL_BOUNDS = (\"low\", \"1\");")),
       {"-2|(line 4) : ERROR: (\"low\") : Not A Number"}},
      {"BoundsReversed", File(Equation("BOUNDS = (\"2\", \"1\");")), {"-2|(line 4) : OUT OF RANGE"}},
      {"DefaultNotANumber", File(Equation("DEFAULT_VALUE = \"1.5x\";")),
       {"-2|(line 4) : ERROR: (\"1.5x\") : Not A Number"}},
      {"IntervalsNotRising", File(Equation("DISCRETIZATION = { \"a\" = \"0.5\"; \"b\" = \"0.2\"; \"c\" = \"1\"; };")),
       {"-4|(line 4) : ERROR: Couldn't set discretization intervals of node [e]"}},
      {"IntervalLabelsRepeat", File(Equation("DISCRETIZATION = { \"a\" = \"0\"; \"a\" = \"1\"; };")),
       {"-32|(line 4) : ERROR: Couldn't set discretization intervals of node [e]"}},
      {"IntervalUpperNotANumber", File(Equation("DISCRETIZATION = { \"a\" = \"0\"; \"b\" = \"top\"; };")),
       {"-2|(line 4) : ERROR: (\"top\") : Not A Number"}},
      {"ExpressionCount",
       File(kUtilities + " node m { TYPE = MAU; PARENTS = (d, u);\n DEFINITION = { EXPRESSIONS = (\"u\"); }; };"),
       {"-2|(line 5) : ERROR: Couldn't set expressions of node [m] : Wrong vector size: node 'm' needs 2 expressions, "
        "one per configuration of its decision parents, not 1"}},
      {"RandomExpression",
       File(kUtilities + " node m { TYPE = MAU; PARENTS = (u);\n DEFINITION = { EXPRESSIONS = (\"Normal(u,1)\"); }; };"),
       {"-1|(line 5) : ERROR: Couldn't set expressions of node [m] : Invalid expression at index 0: Random number "
        "generators not allowed"}},
      {"ExpressionsOfAnEquationNode", File(Equation("EXPRESSIONS = (\"1\");")), {"-51|(line 4) : WRONG NODE TYPE"}},
      {"FunctionDefinition", File("", " FUNCTIONS = (\"f(x) = x + z\");\n"),
       {"-4|(line 2) : ERROR: Couldn't set user function (\"f(x) = x + z\") at position 11 : z: not a function "
        "parameter"}},
  };
}

class VrkBrokenEquations : public ::testing::TestWithParam<BrokenFile> {};

// Each fault is reported with its line. A node that cannot be read as the
// file says fails the read, which leaves the network as it was; a user
// function of the network that cannot be set is reported, the rest read for
// its messages, and the read fails with the function's code.
TEST_P(VrkBrokenEquations, AreReportedWithTheirLines) {
  const BrokenFile& c = GetParam();
  VRK_network net;
  // Told apart by name: renaming the "FunctionDefinition" case, or adding another fault outside a
  // node, needs a change here.
  const bool inANode = std::string(c.name) != "FunctionDefinition";
  ASSERT_EQ(ReadVrkText(net, c.text), inANode ? -127 : -4);
  Entries log = LogEntries(*net.GetLogger());
  if (inANode) {
    ASSERT_EQ(log.size(), c.log.size() + 1) << c.text;
    EXPECT_NE(log.back().find("could not be read whole; the file is damaged"), std::string::npos) << log.back();
    // Takes off the closing entry, which follows the specific one, so that the rest compares with
    // the table.
    log.pop_back();
    EXPECT_EQ(net.GetNumberOfNodes(), 0);
  } else {
    EXPECT_EQ(net.GetNumberOfNodes(), 0);
  }
  EXPECT_EQ(log, c.log) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, VrkBrokenEquations, ::testing::ValuesIn(BrokenFiles()),
                         [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// ---- Refused writes ---------------------------------------------------------------------------

// The readers take texts of at most VRK_fileFormat::kMaxWrittenText
// characters; a longer equation, expression or user function could not be
// read back, so the write is refused before the file is touched.
TEST(VrkEquations, TextsLongerThanTheFormatCarriesAreRefusedBeforeWriting) {
  // One flat call, as deep expressions are refused long before.
  std::string sum = "Max(1";
  while (sum.size() <= static_cast<size_t>(VRK_fileFormat::kMaxWrittenText) + 100) sum += ",1";
  // The text now exceeds the limit by more than 100 characters, before any prefix such as "e=" is
  // added.
  sum += ")";
  struct Case {
    const char* what;
    std::function<void(VRK_network&)> build;
    std::string message;
  } cases[] = {
      {"equation", [&](VRK_network& net) { tarsk_test::AddEquation(net, "e", "e=" + sum); },
       "-51|Cannot write the equation of node 'e' in the native text format, whose readers take texts of at most " +
           std::to_string(VRK_fileFormat::kMaxWrittenText) + " characters"},
      {"expression",
       [&](VRK_network& net) {
         // Without parents m has a single configuration and so takes exactly one expression.
         int m = net.AddNode(VRK_nodeDef::kMau, "m");
         std::string error;
         EXPECT_EQ(MauOf(net, m).SetExpressions({sum}, &error), 0) << error;
       },
       "-51|Cannot write an expression of node 'm' in the native text format, whose readers take texts of at most " +
           std::to_string(VRK_fileFormat::kMaxWrittenText) + " characters"},
      {"function",
       [&](VRK_network& net) {
         // The network itself accepts the long function; the limit belongs to the file format. The
         // message quotes just the start of the definition, followed by dots.
         int index, position;
         std::string error;
         EXPECT_EQ(net.SetExtFunctions({"f(x)=x+" + sum}, &index, &position, &error), 0) << error;
       },
       "-51|Cannot write the user function 'f(x)=x+Max(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1...' in the native text "
       "format, whose readers take texts of at most " +
           std::to_string(VRK_fileFormat::kMaxWrittenText) + " characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    c.build(net);
    // The file exists beforehand with known content, so a write that opened or emptied it before
    // refusing would be noticed.
    std::string path = WriteTempFile("long.vrk", "previous content");
    EXPECT_EQ(WriteVrk(net, path), -51);
    EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{c.message});
    EXPECT_EQ(ReadWholeFile(path), "previous content");
  }
}

// A long equation (printed without blanks, so that the writer finds no place
// to break it) reads back to the same text.
TEST(VrkEquations, LongEquationsReadBack) {
  VRK_network net;
  tarsk_test::AddCpt(net, "c", 2, {}, {0.5, 0.5});
  std::string right = "0";
  // Forty terms of 21 or 22 characters, with factors 0 to 39, make an equation of 873 characters
  // with "e=" and the leading 0.
  for (int i = 0; i < 40; i++) right += "+If(c=\"State1\",1,0)*" + std::to_string(i);
  tarsk_test::AddEquation(net, "e", "e=" + right);
  int status = -1;
  WriteVrkText(net, &status, "longeq.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("longeq.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  // Both sides are printed from a network, so the comparison does not depend on how the equation
  // was typed.
  EXPECT_EQ(tarsk_test::EquationText(read, read.FindNode("e")), tarsk_test::EquationText(net, net.FindNode("e")));
}

}  // namespace

}  // namespace vrk_equation_test
