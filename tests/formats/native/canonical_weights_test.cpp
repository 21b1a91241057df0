// Noisy-adder and DeMorgan weights read from both native formats are held
// to what their setters take: a noisy-adder weight must be a finite number
// above 0, a DeMorgan weight a number from 0 to 1. A file that gives another
// fails the read naming the node, the weight and the line, and leaves the
// caller's network as it was; weights from the smallest subnormal to the
// largest double read and give the table the weighted average gives by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/matrix_fixtures.h"
#include "support/near_items.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace canonical_weights_test {

namespace {

using tarsk_test::ExpandedOf;
using tarsk_test::ExpectNear;

// x: a noisy adder of a and b (distinguished outcomes 1), rows a0 (0.9,
// 0.1), a1 fixed, b0 (0.5, 0.5), b1 fixed, leak (0.2, 0.8), with the weights
// given on line 9; dm: a DeMorgan node whose parent d0 is a cause, with the
// weight given on line 13. The XML reader checks a node's settings where its
// element ends.
std::string XmlFile(const std::string& adderWeights, const std::string& demorganWeight) {
  return "<tarsk version=\"1.0\" id=\"W\">\n"                                                    // 1
         "<nodes>\n"                                                                            // 2
         "<cpt id=\"a\"><state id=\"a0\"/><state id=\"a1\"/><probabilities>0.5 0.5</probabilities></cpt>\n"  // 3
         "<cpt id=\"b\"><state id=\"b0\"/><state id=\"b1\"/><probabilities>0.5 0.5</probabilities></cpt>\n"  // 4
         "<noisyadder id=\"x\">\n"                                                              // 5
         "  <state id=\"x0\"/><state id=\"x1\"/>\n"                                             // 6
         "  <parents>a b</parents>\n"                                                           // 7
         "  <dstates>1 1 1</dstates>\n"                                                         // 8
         "  <weights>" + adderWeights + "</weights>\n"                                          // 9
         "  <parameters>0.9 0.1 0 1 0.5 0.5 0 1 0.2 0.8</parameters>\n"                         // 10
         "</noisyadder>\n"                                                                      // 11
         "<demorgan id=\"d0\"><priorbelief>0.3</priorbelief></demorgan>\n"                     // 12
         "<demorgan id=\"dm\"><parents>d0</parents><types>cause</types><weights>" + demorganWeight +  // 13
         "</weights><priorbelief>0.2</priorbelief></demorgan>\n"
         "</nodes>\n"
         "</tarsk>\n";
}

// The same network in the native text format: the noisy adder's weights on
// line 5, the DeMorgan weight on line 9.
std::string TextFile(const std::string& adderWeights, const std::string& demorganWeight) {
  return "net W {\n"                                                                            // 1
         " node a { DEFINITION = { NAMESTATES = (a0, a1); PROBABILITIES = (0.5, 0.5); }; };\n"  // 2
         " node b { DEFINITION = { NAMESTATES = (b0, b1); PROBABILITIES = (0.5, 0.5); }; };\n"  // 3
         " node x { TYPE = NOISY_ADDER; PARENTS = (a, b); DEFINITION = { NAMESTATES = (x0, x1);\n"  // 4
         "   DISTINGUISHED_STATE = 1; PARENT_DISTINGUISHED_STATES = (1, 1); ADDER_WEIGHTS = (" +
         adderWeights + ");\n"                                                                  // 5
         "   ADDER_FUNCTION = AVERAGE; PROBABILITIES = (0.9, 0.1, 0, 1, 0.5, 0.5, 0, 1, 0.2, 0.8); }; };\n"  // 6
         " node d0 { TYPE = DEMORGAN; DEFINITION = { PRIOR_BELIEF = \"0.3\"; }; };\n"            // 7
         " node dm { TYPE = DEMORGAN; PARENTS = (d0); DEFINITION = { PRIOR_BELIEF = \"0.2\"; PARENT_TYPES = (2);\n"  // 8
         "   PARENT_WEIGHTS = (" + demorganWeight + "); }; };\n"                                 // 9
         "};\n";
}

struct Bad {
  const char* adderWeights;    // of the text format; the XML's have blanks for commas
  const char* demorganWeight;
  const char* fault;           // what the refusal says of it
  bool adder;                  // the fault is the noisy adder's (else the DeMorgan node's)
};

const Bad kBad[] = {
    {"1, 3, 0", "0.5", "weight 3 is 0; a noisy-adder weight must be a finite number above 0", true},
    {"1, -0.5, 1", "0.5", "weight 2 is -0.5; a noisy-adder weight must be a finite number above 0", true},
    {"nan, 1, 1", "0.5", "weight 1 is nan; a noisy-adder weight must be a finite number above 0", true},
    {"1, inf, 1", "0.5", "weight 2 is inf; a noisy-adder weight must be a finite number above 0", true},
    {"1, 1, -inf", "0.5", "weight 3 is -inf; a noisy-adder weight must be a finite number above 0", true},
    {"1, 1, 1", "-0.5", "weight 1 is -0.5; a DeMorgan weight must be a number from 0 to 1", false},
    {"1, 1, 1", "1.5", "weight 1 is 1.5; a DeMorgan weight must be a number from 0 to 1", false},
    {"1, 1, 1", "nan", "weight 1 is nan; a DeMorgan weight must be a number from 0 to 1", false},
    {"1, 1, 1", "inf", "weight 1 is inf; a DeMorgan weight must be a number from 0 to 1", false},
};

std::string WithBlanks(std::string list) {
  std::string out;
  for (char c : list)
    if (c != ',') out += c;
  return out;
}

bool HasEntryContaining(const VRK_network& net, const std::string& text) {
  for (const auto& entry : tarsk_test::LoggedEntries(net))
    if (entry.second.find(text) != std::string::npos) return true;
  return false;
}

std::string LogText(const VRK_network& net) {
  std::string text;
  for (const auto& entry : tarsk_test::LoggedEntries(net)) text += std::to_string(entry.first) + "|" + entry.second + "\n";
  return text;
}

}  // namespace

TEST(CanonicalWeights, TheGoodFileReadsInBothFormats) {
  VRK_network xml, text;
  ASSERT_EQ(tarsk_test::ReadXvrk(xml, XmlFile("1 3 2", "0.25")), 0) << LogText(xml);
  ASSERT_EQ(tarsk_test::ReadVrkText(text, TextFile("1, 3, 2", "0.25")), 0) << LogText(text);
  for (VRK_network* net : {&xml, &text}) {
    const auto* adder = dynamic_cast<const VRK_noisyAdder*>(net->GetNode(net->FindNode("x"))->GetDefinition());
    ASSERT_NE(adder, nullptr);
    EXPECT_EQ(ToVector(adder->GetWeights()), (std::vector<double>{1, 3, 2}));
    const auto* dm = dynamic_cast<const VRK_demorgan*>(net->GetNode(net->FindNode("dm"))->GetDefinition());
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->GetParentWeight(0), 0.25);
  }
}

TEST(CanonicalWeights, AWeightTheSetterRefusesFailsTheRead) {
  for (const Bad& bad : kBad) {
    SCOPED_TRACE(bad.fault);
    const char* node = bad.adder ? "x" : "dm";
    // The native XML format names the node and the line of its element.
    {
      VRK_network net;
      tarsk_test::AddCpt(net, "kept", 2, {}, {0.5, 0.5});
      const std::string before = tarsk_test::WriteXvrk(net);
      EXPECT_NE(tarsk_test::ReadXvrk(net, XmlFile(WithBlanks(bad.adderWeights), bad.demorganWeight)), 0);
      EXPECT_TRUE(HasEntryContaining(net, std::string("Node '") + node + "': " + bad.fault)) << LogText(net);
      EXPECT_TRUE(HasEntryContaining(net, bad.adder ? "Error at 11," : "Error at 13,")) << LogText(net);
      EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    }
    // The native text format names the node and the line of the statement.
    {
      VRK_network net;
      tarsk_test::AddCpt(net, "kept", 2, {}, {0.5, 0.5});
      const std::string before = tarsk_test::WriteXvrk(net);
      EXPECT_EQ(tarsk_test::ReadVrkText(net, TextFile(bad.adderWeights, bad.demorganWeight)), -127);
      const std::string line = bad.adder ? "(line 5) : " : "(line 9) : ";
      const std::string statement = bad.adder ? "ADDER_WEIGHTS " : "PARENT_WEIGHTS ";
      EXPECT_TRUE(HasEntryContaining(net, line + "ERROR: Node '" + node + "': " + statement + bad.fault)) << LogText(net);
      EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
    }
  }
}

// The setters refuse the same weights (the noisy adder's -2, DeMorgan's -4)
// and keep the weight the node has.
TEST(CanonicalWeights, TheSettersRefuseTheSameWeights) {
  VRK_network net;
  ASSERT_EQ(tarsk_test::ReadVrkText(net, TextFile("1, 3, 2", "0.25")), 0);
  auto* adder = dynamic_cast<VRK_noisyAdder*>(net.GetNode(net.FindNode("x"))->GetDefinition());
  auto* dm = dynamic_cast<VRK_demorgan*>(net.GetNode(net.FindNode("dm"))->GetDefinition());
  ASSERT_NE(adder, nullptr);
  ASSERT_NE(dm, nullptr);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (double w : {0.0, -0.5, nan, inf, -inf}) EXPECT_EQ(adder->SetParentWeight(1, w), -2) << w;
  for (double w : {-0.5, 1.5, nan, inf}) EXPECT_EQ(dm->SetParentWeight(0, w), -4) << w;
  EXPECT_EQ(ToVector(adder->GetWeights()), (std::vector<double>{1, 3, 2}));
  EXPECT_EQ(dm->GetParentWeight(0), 0.25);
}

// Weights at both ends of the doubles read from both formats and average
// as by hand. With the leak's weight negligible beside the parents' equal
// ones, (a0, b0) is (0.9 + 0.5) / 2 = 0.7, (a0, b1) a0's row, (a1, b0) b0's
// row; with all three equal, (a0, b0) is (0.9 + 0.5 + 0.2) / 3, (a0, b1)
// (0.9 + 0.2) / 2 and (a1, b0) (0.5 + 0.2) / 2; (a1, b1) is the leak either
// way. Subnormal weights and the largest double, whose sum overflows, give
// the same tables as weights of 1.
TEST(CanonicalWeights, WeightsAtBothEndsReadAndAverageInBothFormats) {
  const std::vector<double> leakNegligible = {0.7, 0.3, 0.9, 0.1, 0.5, 0.5, 0.2, 0.8};
  const std::vector<double> allEqual = {1.6 / 3, 1.4 / 3, 0.55, 0.45, 0.35, 0.65, 0.2, 0.8};
  const struct {
    const char* weights;
    const std::vector<double>& byHand;
  } cases[] = {{"1e308, 1e308, 1", leakNegligible},
               {"1, 1, 1e-308", leakNegligible},
               {"1, 1, 5e-324", leakNegligible},
               {"1e-300, 1e-300, 5e-324", leakNegligible},
               {"5e-324, 5e-324, 5e-324", allEqual},
               {"1e-320, 1e-320, 1e-320", allEqual},
               {"1e-310, 1e-310, 1e-310", allEqual},
               {"1, 1, 1", allEqual},
               {"1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308", allEqual}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weights);
    VRK_network xml, text;
    ASSERT_EQ(tarsk_test::ReadXvrk(xml, XmlFile(WithBlanks(c.weights), "0.5")), 0) << LogText(xml);
    ASSERT_EQ(tarsk_test::ReadVrkText(text, TextFile(c.weights, "0.5")), 0) << LogText(text);
    ExpectNear(ExpandedOf(xml, xml.FindNode("x")), c.byHand, 1e-15);
    ExpectNear(ExpandedOf(text, text.FindNode("x")), c.byHand, 1e-15);
  }
}

}  // namespace canonical_weights_test
