// Interval bounds and point values of discrete nodes in native text files:
// their statements as written, files that read back to the same numbers bit
// for bit and to the same bytes, and broken statements reported with their
// lines while the rest is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/double_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/network_builder.h"
#include "support/network_compare.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace vrk_discretization_test {

using tarsk_test::DefinitionBlockOf;
using tarsk_test::LogEntries;
using tarsk_test::ReadVrk;
using tarsk_test::ReadVrkText;
using tarsk_test::WriteVrkText;
using Entries = std::vector<std::string>;

namespace {

const double kInfinity = std::numeric_limits<double>::infinity();

VRK_discDef& Disc(VRK_network& net, const char* id) {
  return *dynamic_cast<VRK_discDef*>(net.GetNode(net.FindNode(id))->GetDefinition());
}

std::vector<uint64_t> Bits(const std::vector<double>& values) {
  std::vector<uint64_t> out;
  for (double v : values) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    out.push_back(bits);
  }
  return out;
}

std::vector<uint64_t> StoredBits(VRK_network& net, const char* id) {
  const VRK_doubleArray* values = Disc(net, id).GetDiscretization();
  if (values == nullptr) return {};
  return Bits(ToVector(*values));
}

// Numbers that eight decimals would change: infinite outer bounds, a tiny
// bound, 0.1 + 0.2 (which needs seventeen digits), minus zero, a large
// value and NaN; two equal bounds in a row (an outcome of one point).
const std::vector<double> kCptBounds = {-kInfinity, 1e-300, 0.1 + 0.2, kInfinity};
const std::vector<double> kDecisionValues = {-2.5, -0.0, 1e22};
const std::vector<double> kNoisyValues = {std::numeric_limits<double>::quiet_NaN(), 7};
const std::vector<double> kTruthBounds = {0, 1, 1, 2};

void BuildDiscretized(VRK_network& net) {
  net.Header().SetId("Discretized");
  int a = tarsk_test::AddCpt(net, "a", 3, {}, {0.25, 0.25, 0.5});
  ASSERT_EQ(net.GetNode(a)->GetDefinition()->RenameOutcomes(std::vector<std::string>{"lo", "mid", "hi"}), 0);
  ASSERT_EQ(Disc(net, "a").SetIntervals(kCptBounds, false), 0);
  int d = tarsk_test::AddNode(net, VRK_nodeDef::kDecision, "d", 3);
  ASSERT_EQ(Disc(net, "d").SetPointValues(kDecisionValues), 0);
  tarsk_test::AddNode(net, VRK_nodeDef::kNoisyMax, "n", 2, {a});
  ASSERT_EQ(Disc(net, "n").SetPointValues(kNoisyValues), 0);
  int t = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "t", 3, {a});
  ASSERT_EQ(Disc(net, "t").SetIntervals(kTruthBounds, false), 0);
  // Without bounds or point values nothing more is written.
  tarsk_test::AddCpt(net, "plain", 2, {d, t});
}

TEST(VrkDiscretization, StatementsCloseTheDefinitionBlock) {
  VRK_network net;
  BuildDiscretized(net);
  int status = -1;
  std::string file = WriteVrkText(net, &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(DefinitionBlockOf(file, "a"),
            "   DEFINITION = \n"
            "    {\n"
            "     NAMESTATES = (lo, mid, hi);\n"
            "     PROBABILITIES = (0.25, 0.25, 0.5);\n"
            "     INTERVALS = (\"-inf\", \"1e-300\", \"0.30000000000000004\", \"inf\");\n"
            "    };\n");
  EXPECT_EQ(DefinitionBlockOf(file, "d"),
            "   DEFINITION = \n"
            "    {\n"
            "     NAMECHOICES = (Choice0, Choice1, Choice2);\n"
            "     POINT_VALUES = (\"-2.5\", \"-0\", \"1e+22\");\n"
            "    };\n");
  EXPECT_NE(DefinitionBlockOf(file, "n").find("     POINT_VALUES = (\"nan\", \"7\");\n    };\n"), std::string::npos);
  EXPECT_NE(DefinitionBlockOf(file, "t").find("     INTERVALS = (\"0\", \"1\", \"1\", \"2\");\n    };\n"),
            std::string::npos);
  EXPECT_EQ(DefinitionBlockOf(file, "plain").find("INTERVALS"), std::string::npos);
  EXPECT_EQ(DefinitionBlockOf(file, "plain").find("POINT_VALUES"), std::string::npos);
}

TEST(VrkDiscretization, ReadBackBitForBitAndToTheSameFile) {
  VRK_network original;
  BuildDiscretized(original);
  int status = -1;
  std::string first = WriteVrkText(original, &status, "disc1.vrk");
  ASSERT_EQ(status, 0);
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("disc1.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  tarsk_test::ExpectSameNetworks(original, read);
  EXPECT_TRUE(Disc(read, "a").HasIntervals());
  EXPECT_EQ(StoredBits(read, "a"), Bits(kCptBounds));
  EXPECT_TRUE(Disc(read, "d").HasPointValues());
  EXPECT_EQ(StoredBits(read, "d"), Bits(kDecisionValues));
  EXPECT_TRUE(std::isnan((*Disc(read, "n").GetDiscretization())[0]));
  EXPECT_EQ((*Disc(read, "n").GetDiscretization())[1], 7);
  EXPECT_EQ(StoredBits(read, "t"), Bits(kTruthBounds));
  EXPECT_EQ(Disc(read, "plain").GetDiscretization(), nullptr);
  // The outcome identifiers stay with the intervals.
  EXPECT_STREQ((*Disc(read, "a").GetOutcomeIds())[1], "mid");
  EXPECT_EQ(WriteVrkText(read, &status, "disc2.vrk"), first);
}

// Outcomes known by their intervals alone (no identifiers) are named by
// their INTERVALS statement, which opens the definition in place of the
// outcome list: they read back without identifiers, to the same file.
TEST(VrkDiscretization, OutcomesNamedByIntervalsReadBackWithoutIdentifiers) {
  VRK_network original;
  const int c = tarsk_test::AddCpt(original, "c", 2, {}, {0.3, 0.7});
  ASSERT_EQ(Disc(original, "c").SetIntervals(std::vector<double>{0, 1.5, 3}, true), 0);
  const int n = tarsk_test::AddNode(original, VRK_nodeDef::kNoisyMax, "n", 3, {c});
  ASSERT_EQ(Disc(original, "n").SetIntervals(std::vector<double>{-kInfinity, 0.1 + 0.2, 2, kInfinity}, true), 0);
  const int d = tarsk_test::AddNode(original, VRK_nodeDef::kDecision, "d", 2);
  ASSERT_EQ(Disc(original, "d").SetIntervals(std::vector<double>{1, 2, 4}, true), 0);
  tarsk_test::AddCpt(original, "k", 2, {c, n, d});
  int status = -1;
  const std::string first = WriteVrkText(original, &status, "named_by_intervals1.vrk");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(DefinitionBlockOf(first, "c"),
            "   DEFINITION = \n"
            "    {\n"
            "     INTERVALS = (\"0\", \"1.5\", \"3\");\n"
            "     PROBABILITIES = (0.3, 0.7);\n"
            "    };\n");
  EXPECT_EQ(DefinitionBlockOf(first, "d"),
            "   DEFINITION = \n"
            "    {\n"
            "     INTERVALS = (\"1\", \"2\", \"4\");\n"
            "    };\n");
  VRK_network read;
  ASSERT_EQ(ReadVrk(read, TempFilePath("named_by_intervals1.vrk")), 0);
  EXPECT_EQ(LogEntries(*read.GetLogger()), Entries{});
  tarsk_test::ExpectSameNetworks(original, read);
  for (const char* id : {"c", "n", "d"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(read, read.FindNode(id)),
              tarsk_test::OutcomeIdsOf(original, original.FindNode(id)));
    EXPECT_STREQ((*Disc(read, id).GetOutcomeIds())[0], "");
    EXPECT_EQ(StoredBits(read, id), StoredBits(original, id));
  }
  EXPECT_EQ(tarsk_test::TableOf(read, read.FindNode("k")), tarsk_test::TableOf(original, original.FindNode("k")));
  EXPECT_EQ(WriteVrkText(read, &status, "named_by_intervals2.vrk"), first);

  // Intervals after other statements do not name the outcomes: a node whose
  // NAMESTATES line was lost keeps the outcomes it was made with, and says so.
  VRK_network lost;
  ASSERT_EQ(ReadVrkText(lost,
                        "net N {\n"
                        " node a { DEFINITION = { PROBABILITIES = (0.5, 0.5);\n"
                        "  INTERVALS = (\"0\", \"1\", \"2\"); }; };\n"
                        "};\n"),
            0);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(lost, lost.FindNode("a")), (std::vector<std::string>{"State0", "State1"}));
  EXPECT_EQ(LogEntries(*lost.GetLogger()),
            Entries{"-100|(line 3) : WARNING: Node 'a' has no states; it keeps the states it was made with "
                    "(State0, State1)"});
  // Intervals that name outcomes give two at least.
  VRK_network one;
  EXPECT_EQ(ReadVrkText(one, "net N {\n node a { DEFINITION = { INTERVALS = (\"0\", \"1\"); }; };\n};\n"), -127);
  EXPECT_EQ(LogEntries(*one.GetLogger())[0],
            "-2|(line 2) : ERROR: Wrong Number Of Values In INTERVALS : node [a] needs 3 values at least, not 2");
}

// Written by hand: plain and signed numbers, exponents, the last of two
// statements wins.
TEST(VrkDiscretization, HandWrittenStatements) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net,
                        "net N {\n"
                        " node a { DEFINITION = { NAMESTATES = (x, y);\n"
                        "   POINT_VALUES = (\"1\", \"2\");\n"
                        "   INTERVALS = (\"-1.5e1\", \"+0\", \"2E2\"); PROBABILITIES = (0.5, 0.5); }; };\n"
                        " node b { DEFINITION = { NAMESTATES = (u, v); INTERVALS = (\"0\", \"1\", \"2\");\n"
                        "   POINT_VALUES = (\" 4\", \"-inf\"); PROBABILITIES = (0.5, 0.5); }; };\n"
                        "};\n"),
            0);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{});
  EXPECT_TRUE(Disc(net, "a").HasIntervals());
  EXPECT_EQ(StoredBits(net, "a"), Bits({-15, 0, 200}));
  EXPECT_TRUE(Disc(net, "b").HasPointValues());
  EXPECT_EQ(StoredBits(net, "b"), Bits({4, -kInfinity}));
}

struct BrokenStatement {
  const char* name;
  std::string statement;
  Entries log;
};

// Each statement stands between the outcomes and the table of node a, which
// is followed by node g.
std::string File(const std::string& statement) {
  return "net N {\n"
         " node a { DEFINITION = { NAMESTATES = (lo, mid, hi);\n" +
         statement +
         "\n PROBABILITIES = (0.2, 0.3, 0.5); }; };\n"
         " node u { TYPE = TABLE; DEFINITION = { UTILITIES = (1); POINT_VALUES = (\"1\"); }; };\n"
         " node g { };\n"
         "};\n";
}

const char kUtilityStatement[] = "-51|(line 5) : WRONG NODE TYPE";

std::vector<BrokenStatement> BrokenStatements() {
  return {
      {"IntervalsTooFew", "INTERVALS = (\"0\", \"1\", \"2\");",
       {"-2|(line 3) : ERROR: Wrong Number Of Values In INTERVALS : node [a] has 3 outcomes, which take 4 "
        "values, not 3"}},
      {"IntervalsEmpty", "INTERVALS = ();",
       {"-2|(line 3) : ERROR: Wrong Number Of Values In INTERVALS : node [a] has 3 outcomes, which take 4 "
        "values, not 0"}},
      {"PointValuesTooMany", "POINT_VALUES = (\"1\", \"2\", \"3\", \"4\");",
       {"-2|(line 3) : ERROR: Wrong Number Of Values In POINT_VALUES : node [a] has 3 outcomes, which take 3 "
        "values, not 4"}},
      {"IntervalNotANumber", "INTERVALS = (\"0\", \"one\", \"2\", \"3\");",
       {"-2|(line 3) : ERROR: (\"one\") : Not A Number"}},
      {"PointValueWithJunk", "POINT_VALUES = (\"1\", \"2.5x\", \"3\");",
       {"-2|(line 3) : ERROR: (\"2.5x\") : Not A Number"}},
      {"PointValueEmpty", "POINT_VALUES = (\"1\", \"\", \"3\");", {"-2|(line 3) : ERROR: (\"\") : Not A Number"}},
      {"IntervalsDecrease", "INTERVALS = (\"0\", \"2\", \"1.5\", \"3\");",
       {"-4|(line 3) : ERROR: Decreasing Values In INTERVALS of node [a] : \"1.5\" follows \"2\""}},
      {"IntervalsFallToMinusInfinity", "INTERVALS = (\"0\", \"1\", \"2\", \"-inf\");",
       {"-4|(line 3) : ERROR: Decreasing Values In INTERVALS of node [a] : \"-inf\" follows \"2\""}},
      {"ThreeEqualBounds", "INTERVALS = (\"0\", \"1\", \"1\", \"1\");",
       {"-4|(line 3) : ERROR: Three Equal Values In INTERVALS of node [a] : \"1\""}},
  };
}

class VrkBrokenDiscretization : public ::testing::TestWithParam<BrokenStatement> {};

// The statement is reported where it stands; the node cannot be read as the
// file says, so the read fails and the network stays as it was.
TEST_P(VrkBrokenDiscretization, FailsTheReadWithTheStatementsMessage) {
  const BrokenStatement& c = GetParam();
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, File(c.statement)), -127);
  Entries log = c.log;
  log.push_back(kUtilityStatement);
  log.push_back("-127|(line 3) : ERROR: Node 'a' could not be read whole; the file is damaged");
  EXPECT_EQ(LogEntries(*net.GetLogger()), log);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, VrkBrokenDiscretization, ::testing::ValuesIn(BrokenStatements()),
                         [](const ::testing::TestParamInfo<BrokenStatement>& info) {
                           return std::string(info.param.name);
                         });

// A list of plain numbers is no list of quoted ones: the list reader's
// message, and the node cannot be read as the file says, so the read fails.
TEST(VrkDiscretization, UnquotedNumbersFailTheRead) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, File("INTERVALS = (0, 1, 2, 3);")), -127);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (Entries{"-127|(line 3) : ERROR: '0' : ')' expected", kUtilityStatement,
                     "-127|(line 3) : ERROR: Node 'a' could not be read whole; the file is damaged"}));
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

}  // namespace

}  // namespace vrk_discretization_test
