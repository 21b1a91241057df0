// Nodes that list many outcomes: every reader takes them back whole, with
// their identifiers in order and their tables; the outcome counts of the KI
// and Ergo formats may pass 1,000 when the file goes on to list that many
// outcomes, and a count the file is too small to list is damage, refused
// with its line. (How long such reads take is measured in
// bench/long_outcome_lists.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace long_outcome_lists_test {

namespace {

using tarsk_test::LogText;
using tarsk_test::OutcomeIdsOf;

constexpr int kOutcomes = 3000;

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 0; i < n; i++) names.push_back("s" + std::to_string(i));
  return names;
}

// P(outcome i) = (i + 1) / (n (n + 1) / 2): no two the same, summing to 1.
std::vector<double> Rising(int n) {
  std::vector<double> table;
  double total = n * (n + 1) / 2.0;
  for (int i = 0; i < n; i++) table.push_back((i + 1) / total);
  return table;
}

TEST(LongOutcomeLists, EveryWriterAndReaderKeepsThousandsOfOutcomes) {
  for (const char* extension : {"xvrk", "vrk", "dne", "dsc", "net", "erg", "bif"}) {
    VRK_network source;
    int h = source.AddNode(18, "many");
    VRK_idArray ids;
    for (const std::string& name : Names(kOutcomes)) ids.Add(name.c_str());
    ASSERT_EQ(source.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(ids), 0);
    ASSERT_EQ(source.GetNode(h)->GetDefinition()->SetDefinition(Rising(kOutcomes)), 0);
    std::string path = TempFilePath(std::string("many.") + extension);
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << extension << "\n" << LogText(source);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << extension << "\n" << LogText(back);
    int b = back.GetFirstNode();
    ASSERT_GE(b, 0) << extension;
    EXPECT_EQ(OutcomeIdsOf(back, b), Names(kOutcomes)) << extension;
    std::vector<double> table = tarsk_test::TableOf(back, b);
    ASSERT_EQ(table.size(), static_cast<size_t>(kOutcomes)) << extension;
    // The native text format writes eight decimals.
    double tolerance = std::string(extension) == "vrk" ? 0.5e-8 : 1e-15;
    std::vector<double> expected = Rising(kOutcomes);
    for (int i = 0; i < kOutcomes; i++)
      ASSERT_NEAR(table[i], expected[i], tolerance) << extension << " item " << i;
  }
}

// A KI node of n outcomes named s0, s1, ... and its table.
std::string KiFile(int declared, int listed) {
  std::string text = "diagnostic network \"n\"\nkb { }\nnodes {\n standard many {\n  type : discrete [ " +
                     std::to_string(declared) + " ] = 3 D {\n";
  for (int i = 0; i < listed; i++) text += "   standard o { NAME : \"s" + std::to_string(i) + "\"; }\n";
  text += "  };\n }\n}\nnetwork {\n standard many parent ( ) {\n  PROB : {\n   ( ) ; ";
  for (int i = 0; i < listed; i++) text += (i > 0 ? ", " : "") + std::string(i == 0 ? "1" : "0");
  text += " ;\n  }\n }\n}\n";
  return text;
}

// An Ergo file of one node of n outcomes, its table and its labels.
std::string ErgoFile(int declared, int listed) {
  std::string text = "1\n" + std::to_string(declared) + "\n0\n/* Probabilities */\n" + std::to_string(listed);
  for (int i = 0; i < listed; i++) text += i == 0 ? " 1" : " 0";
  text += "\n/* Labels */\n";
  for (const std::string& name : Names(listed)) text += name + " ";
  return text + "\n";
}

TEST(LongOutcomeLists, CountsBeyondAThousandReadWhenTheFileListsThem) {
  struct Case {
    const char* extension;
    std::string text;
  };
  const Case cases[] = {{"dxp", KiFile(kOutcomes, kOutcomes)}, {"erg", ErgoFile(kOutcomes, kOutcomes)}};
  for (const Case& c : cases) {
    std::string path = WriteTempFile(std::string("counted.") + c.extension, c.text);
    VRK_network net;
    ASSERT_EQ(net.ReadFile(path.c_str()), 0) << c.extension << "\n" << LogText(net);
    int h = net.GetFirstNode();
    ASSERT_GE(h, 0);
    EXPECT_EQ(OutcomeIdsOf(net, h), Names(kOutcomes)) << c.extension;
    std::vector<double> table = tarsk_test::TableOf(net, h);
    ASSERT_EQ(table.size(), static_cast<size_t>(kOutcomes));
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[kOutcomes - 1], 0);
  }
}

TEST(LongOutcomeLists, CountsTheFileCannotListAreRefused) {
  struct Case {
    const char* extension;
    std::string text;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"erg", ErgoFile(50000000, 2), -2, "(line 2) : ERROR: '50000000' : Invalid number of states"},
      {"dxp", KiFile(50000000, 2), -2, "ERROR: '50000000' : Invalid number of outcomes"},
  };
  for (const Case& c : cases) {
    std::string path = WriteTempFile(std::string("damaged.") + c.extension, c.text);
    VRK_network net;
    EXPECT_EQ(net.ReadFile(path.c_str()), c.status) << c.extension;
    EXPECT_NE(LogText(net).find(c.message), std::string::npos) << c.extension << "\n" << LogText(net);
    // No node was given the counted outcomes.
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h))
      EXPECT_LT(net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(), 1000) << c.extension;
  }
}

}  // namespace

}  // namespace long_outcome_lists_test
