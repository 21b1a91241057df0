// Saving and reloading: a generated corpus written, read and written again
// gives the same document and a network equal section by section; files and
// strings give the same network; what the format loses by design (control
// characters in names, bare line feeds in layout texts) is lost once and
// then stays put.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/xvrk_extension.h"
#include "foundation/header.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/network_diff.h"
#include "support/network_corpus.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace xvrk_roundtrip_test {

using tarsk_test::BuildCorpusNetwork;
using tarsk_test::LoggedEntries;
using tarsk_test::NetworkDifferences;
using tarsk_test::ReadXvrk;
using tarsk_test::ReadXvrkFile;
using tarsk_test::WriteXvrk;

namespace {

typedef std::vector<std::string> Lines;

class CorpusRoundTrip : public ::testing::TestWithParam<unsigned> {};

TEST_P(CorpusRoundTrip, WriteReadWriteGivesTheSameDocumentAndAnEqualNetwork) {
  VRK_network original;
  BuildCorpusNetwork(original, GetParam());
  int status = -1;
  std::string first = WriteXvrk(original, nullptr, &status);
  ASSERT_EQ(status, 0);

  VRK_network copy;
  ASSERT_EQ(ReadXvrk(copy, first), 0) << copy.GetLogger()->GetLastErrorMessage() << "\n" << first;
  EXPECT_TRUE(LoggedEntries(copy).empty());
  EXPECT_EQ(NetworkDifferences(original, copy), Lines());
  std::string second = WriteXvrk(copy);
  EXPECT_EQ(first, second);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusRoundTrip, ::testing::Range(1u, 61u));

// The corpus is only as good as what it holds: across the seeds every
// element the engine can fill must occur.
TEST(CorpusCoverage, TheSeedsUseEveryElementTheEngineCanFill) {
  std::string all;
  for (unsigned seed = 1; seed < 61; seed++) {
    VRK_network net;
    BuildCorpusNetwork(net, seed);
    all += WriteXvrk(net);
  }
  for (const char* piece :
       {"<cpt ", "<deterministic ", "<decision ", "<utility ", "<probabilities>",
        "<resultingstates>", "<utilities>", "<intervals>", "<pointvalues>", "<state id=\"\" />",
        " label=\"", " fault=\"true\"", " default=\"true\"", " target=\"true\"",
        "diagtype=\"target\"", "diagtype=\"observation\"", " ranked=\"true\"",
        " mandatory=\"true\"", "<properties>", "<algparams>", "<functions>", "<observationcost>",
        ">n/a", "nan", "randseed=", "discavoidzero=\"false\"", "rejectoutliers=\"true\"",
        "enablenoisydecomp=", "\\n", "\\t", "\\\\", "&lt;", "&amp;", "&quot;", "&apos;",
        "<barchart", "<fix>", "<question>", "<question></question>", "<link ", "width=\"",
        "<comment>", "<case name=", " category=\"", " created=\"", " modified=\"-",
        "<description>", "<evidence node=", " value=\"", "<virtevidence ", "<target node=",
        "<submodel id=", "\t\t\t\t<submodel id=", "<window>", "<textbox>", "<caption>",
        "<noisymax ", "<strengths>", "<parameters>", "<noisyadder ", "function=\"singlefault\"",
        "<dstates>", "<cast ", "<pweights>", "<nweights>", "<baseline>", "<demorgan ", "<types>",
        "inhibitor", "requirement", "cause", "barrier", "<priorbelief>", "<equation ",
        "<discretization>", "<maux ", "<expression>", "<mau ", "<weights>"})
    EXPECT_NE(all.find(piece), std::string::npos) << piece;
}

TEST(RoundTrip, AFileAndAStringGiveTheSameDocumentAndNetwork) {
  VRK_network original;
  BuildCorpusNetwork(original, 7);
  std::string text = WriteXvrk(original);
  for (const char* name : {"corpus.xvrk", "corpus.QVRK"}) {
    std::string path = TempFilePath(name);
    ASSERT_EQ(original.WriteFile(path.c_str()), 0);
    EXPECT_EQ(ReadWholeFile(path), text);
    VRK_network fromFile, fromString;
    ASSERT_EQ(ReadXvrkFile(fromFile, path), 0);
    ASSERT_EQ(ReadXvrk(fromString, text), 0);
    EXPECT_EQ(NetworkDifferences(fromFile, fromString), Lines());
    EXPECT_EQ(NetworkDifferences(original, fromFile), Lines());
    std::remove(path.c_str());
  }
}

TEST(RoundTrip, WithoutExtensionTheLayoutStaysOutAndTheRestComesBack) {
  VRK_network original;
  BuildCorpusNetwork(original, 11);
  std::string text = WriteXvrk(original, VRK_noXmlExtension());
  EXPECT_EQ(text.find("<extensions>"), std::string::npos);
  VRK_network copy;
  // The default extension reads a document without `extensions` silently.
  ASSERT_EQ(ReadXvrk(copy, text), 0);
  EXPECT_TRUE(LoggedEntries(copy).empty());
  EXPECT_EQ(WriteXvrk(copy, VRK_noXmlExtension()), text);
}

// Nodes whose handles do not follow the arcs come back in the order of the
// document (parents first), so the layout element lists them in another
// order the first time; from then on the document stays the same.
TEST(RoundTrip, HandlesAgainstTheArcsSettleAfterOneRead) {
  VRK_network original;
  int c = tarsk_test::AddCpt(original, "c", 2);
  int b = tarsk_test::AddCpt(original, "b", 3);
  int a = tarsk_test::AddCpt(original, "a", 2);
  ASSERT_EQ(original.AddArc(a, b), 0);
  ASSERT_EQ(original.AddArc(b, c), 0);
  ASSERT_EQ(original.AddArc(a, c), 0);
  std::string first = WriteXvrk(original);
  EXPECT_LT(first.find("<cpt id=\"a\">"), first.find("<cpt id=\"b\">"));
  EXPECT_LT(first.find("<cpt id=\"b\">"), first.find("<cpt id=\"c\">"));
  VRK_network second;
  ASSERT_EQ(ReadXvrk(second, first), 0);
  EXPECT_EQ(NetworkDifferences(original, second), Lines());
  std::string again = WriteXvrk(second);
  EXPECT_NE(first, again);
  VRK_network third;
  ASSERT_EQ(ReadXvrk(third, again), 0);
  EXPECT_EQ(WriteXvrk(third), again);
}

TEST(RoundTrip, WhatTheFormatCannotCarryIsLostOnceThenKept) {
  VRK_network original;
  int h = tarsk_test::AddCpt(original, "n", 2);
  VRK_node* node = original.GetNode(h);
  node->Header().SetName("tab\there\nand line");
  node->Header().SetComment("one\ntwo\r\nthree\x01");
  original.GetUserProperties().AddProperty("p", "cr\rgone");
  std::string first = WriteXvrk(original);
  VRK_network second;
  ASSERT_EQ(ReadXvrk(second, first), 0);
  VRK_node* read = second.GetNode(second.FindNode("n"));
  EXPECT_STREQ(read->Header().GetName(), "tab.here.and line");
  EXPECT_STREQ(read->Header().GetComment(), "one\r\ntwo\r\nthree.");
  EXPECT_STREQ(second.GetUserProperties().GetValue(0), "crgone");
  std::string again = WriteXvrk(second);
  EXPECT_EQ(again, first);
  VRK_network third;
  ASSERT_EQ(ReadXvrk(third, again), 0);
  EXPECT_EQ(NetworkDifferences(second, third), Lines());
}

}  // namespace

}  // namespace xvrk_roundtrip_test
