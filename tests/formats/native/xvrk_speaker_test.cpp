// The speaker's statuses for files that cannot be opened or written, and the
// reference networks read from their documents.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/xvrk_speaker.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/network_diff.h"
#include "support/network_corpus.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace xvrk_speaker_test {

using tarsk_test::LoggedEntries;
using tarsk_test::ReadXvrk;
using tarsk_test::ReadXvrkFile;
using tarsk_test::WriteXvrk;

namespace {

// Checks the two answers alone; what a network does with them is not exercised here.
TEST(Speaker, AsksTheNetworkToSkipItsIdentifierAndCycleTests) {
  VRK_network net;
  VRK_xvrkSpeaker speaker(&net);
  EXPECT_TRUE(speaker.SkipIdentifierChecks());
  EXPECT_TRUE(speaker.SkipCycleChecks());
}

TEST(Speaker, AFileThatCannotBeCreatedIsMinus103WithPathAndReason) {
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  // The parent directory does not exist, so the open fails whatever rights the test runs with. The
  // whole log is compared, so a second entry would fail the test as well.
  EXPECT_EQ(net.WriteFile("/nonexistent/dir/out.xvrk"), -103);
  EXPECT_EQ(LoggedEntries(net),
            (std::vector<std::pair<int, std::string>>{
                {-103, "Cannot create the file /nonexistent/dir/out.xvrk: No such file or directory"}}));
}

// A device that takes no bytes: the write must not report success.
TEST(Speaker, AFailedWriteIsMinus101) {
  std::ifstream probe("/dev/full");
  // The device is specific to some platforms; where it cannot be opened the test is skipped rather
  // than failed.
  if (!probe) GTEST_SKIP() << "no /dev/full";
  VRK_network net;
  tarsk_test::BuildCorpusNetwork(net, 3);
  // The path has no extension to tell the format by, so the format is passed explicitly.
  EXPECT_EQ(net.WriteFile("/dev/full", VRK_network::kFormatXvrk), -101);
  EXPECT_EQ(LoggedEntries(net),
            (std::vector<std::pair<int, std::string>>{
                {-101, "Could not write /dev/full: No space left on device; the file was left as it was"}}));
}

TEST(Speaker, WritingAStringAppendsAndReadingAnEmptyTextFails) {
  VRK_network net;
  std::string text = "before";
  VRK_xvrkSpeaker speaker(&net);
  ASSERT_EQ(speaker.WriteString(text), 0);
  // Searching backwards from position 0 can match only at position 0, so this is a starts-with
  // test: the old content is still there and the XML declaration follows it directly.
  EXPECT_EQ(text.rfind("before<?xml version=\"1.0\"", 0), 0u);
  VRK_network other;
  EXPECT_EQ(ReadXvrk(other, ""), -103);
}

// ---- Reference networks -------------------------------------------------------

std::string DataPath(const std::string& name) { return std::string(TARSK_TEST_DATA) + "/" + name; }

// An independent reading of a document's nodes: identifiers, states, parents
// and probabilities as the text spells them.
struct PlainNode {
  std::vector<std::string> states;
  std::vector<std::string> parents;
  std::vector<double> probabilities;
};

// Returns the text between the first open at or after from and the next close, and sets *end to
// the position of that close. For <state id="yes"/> searched from 0, open is 11 characters long,
// so the result is "yes" and *end is 14. When open is not found the result is empty and *end is
// left untouched.
std::string Between(const std::string& text, size_t from, const std::string& open,
                    const std::string& close, size_t* end) {
  size_t a = text.find(open, from);
  if (a == std::string::npos) return "";
  a += open.size();
  size_t b = text.find(close, a);
  *end = b;
  return text.substr(a, b - a);
}

std::map<std::string, PlainNode> PlainNodes(const std::string& text) {
  std::map<std::string, PlainNode> nodes;
  size_t at = text.find("<nodes>");
  size_t stop = text.find("</nodes>");
  // Stops at </nodes>, so a matching element in a later part of the document is not taken for a
  // node.
  while ((at = text.find("<cpt id=\"", at)) != std::string::npos && at < stop) {
    size_t idEnd;
    std::string id = Between(text, at, "<cpt id=\"", "\"", &idEnd);
    size_t nodeEnd = text.find("</cpt>", at);
    // Cutting the text at the node's own </cpt> keeps the searches below from running on into the
    // next node.
    std::string body = text.substr(at, nodeEnd - at);
    PlainNode node;
    size_t s = 0, e;
    while ((s = body.find("<state id=\"", s)) != std::string::npos) {
      node.states.push_back(Between(body, s, "<state id=\"", "\"", &e));
      // Moves on to the quote that closes this id; without it the same state would be found again
      // forever.
      s = e;
    }
    std::istringstream parents(body.find("<parents>") != std::string::npos
                                   ? Between(body, 0, "<parents>", "</parents>", &e)
                                   : "");
    for (std::string p; parents >> p;) node.parents.push_back(p);
    std::istringstream numbers(Between(body, 0, "<probabilities>", "</probabilities>", &e));
    for (double x; numbers >> x;) node.probabilities.push_back(x);
    nodes[id] = node;
    at = nodeEnd;
  }
  return nodes;
}

// The name serves both as the file's stem and as the test's suffix, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
struct Reference {
  const char* name;
  int nodes;
  int arcs;
};

class ReferenceNetwork : public ::testing::TestWithParam<Reference> {};

TEST_P(ReferenceNetwork, ReadsEveryNodeParentAndTableEntryAsTheTextSpellsThem) {
  const Reference& r = GetParam();
  std::string path = DataPath(std::string(r.name) + ".xvrk");
  VRK_network net;
  ASSERT_EQ(ReadXvrkFile(net, path), 0) << net.GetLogger()->GetLastErrorMessage();
  EXPECT_TRUE(LoggedEntries(net).empty());
  EXPECT_EQ(net.GetNumberOfNodes(), r.nodes);
  int arcs = 0;
  // Each arc is counted once, at its child.
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) arcs += net.GetNode(h)->Parents().GetSize();
  EXPECT_EQ(arcs, r.arcs);

  std::map<std::string, PlainNode> plain = PlainNodes(ReadWholeFile(path));
  // With equal counts, finding every plain node in the network below also shows that the network
  // has no extra ones.
  ASSERT_EQ(static_cast<int>(plain.size()), r.nodes);
  for (const auto& entry : plain) {
    int h = net.FindNode(entry.first.c_str());
    ASSERT_GE(h, 0) << entry.first;
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, h), entry.second.states) << entry.first;
    std::vector<std::string> parents;
    for (int i = 0; i < net.GetNode(h)->Parents().GetSize(); i++)
      parents.push_back(net.GetNode(net.GetNode(h)->Parents()[i])->GetId());
    // The order matters too, since the table is laid out by it.
    EXPECT_EQ(parents, entry.second.parents) << entry.first;
    // Compares doubles exactly, without a tolerance: the reader must arrive at the same value as
    // stream extraction does.
    EXPECT_EQ(tarsk_test::TableOf(net, h), entry.second.probabilities) << entry.first;
  }

  // Reading what was written gives the same network again.
  VRK_network again;
  ASSERT_EQ(ReadXvrk(again, WriteXvrk(net)), 0);
  EXPECT_EQ(tarsk_test::NetworkDifferences(net, again), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Data, ReferenceNetwork,
                         ::testing::Values(Reference{"asia", 8, 8}, Reference{"child", 20, 25},
                                           Reference{"alarm", 37, 46}),
                         [](const ::testing::TestParamInfo<Reference>& info) {
                           return std::string(info.param.name);
                         });

// The marginals of asia, computed by an independent engine, follow from the
// tables as read: the parent order and table order are the document's.
TEST(ReferenceNetwork, AsiaMarginalsMatchTheIndependentReference) {
  VRK_network net;
  ASSERT_EQ(ReadXvrkFile(net, DataPath("asia.xvrk")), 0);
  std::vector<std::vector<double>> posteriors;
  double evidence = 0;
  // No finding is set, so the posteriors are the prior marginals.
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, posteriors, &evidence), 0);
  std::ifstream in(DataPath("asia.marginals-none.txt"));
  int checked = 0;
  // Each row is a node identifier followed by one probability per outcome; nodes are looked up by
  // identifier, so the rows may come in any order.
  for (std::string line; std::getline(in, line);) {
    std::istringstream row(line);
    std::string id;
    row >> id;
    int h = net.FindNode(id.c_str());
    ASSERT_GE(h, 0) << id;
    std::vector<double> expected;
    for (double x; row >> x;) expected.push_back(x);
    // Must stop the test, because the loop below indexes both vectors by the expected size.
    ASSERT_EQ(posteriors[h].size(), expected.size()) << id;
    for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(posteriors[h][i], expected[i], 1e-12) << id;
    checked++;
  }
  // If the marginals file were missing or empty, the loop would run zero times and check nothing;
  // this count catches that.
  EXPECT_EQ(checked, 8);
  // The identifier and the name differ, so a reader that mixed them up would fail here.
  EXPECT_STREQ(net.Header().GetId(), "asia_net");
  EXPECT_STREQ(net.Header().GetName(), "asia");
}

}  // namespace

}  // namespace xvrk_speaker_test
