// Saving and reloading: a generated corpus written, read and written again
// gives the same document and a network equal section by section; files and
// strings give the same network; every text comes back byte for byte, tabs
// and line breaks of any kind included, and a text holding a character that
// no XML document can hold is refused naming its owner.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "formats/native/xvrk_extension.h"
#include "foundation/header.h"
#include "foundation/documentation.h"
#include "foundation/text_box.h"
#include "foundation/user_properties.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/comma_locale.h"
#include "support/network_builder.h"
#include "support/network_diff.h"
#include "support/network_corpus.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"
#include "support/seed_count.h"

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
  for (unsigned seed : tarsk_test::Seeds(60)) {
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
        "enablenoisydecomp=", "&#10;", "&#13;", "&#9;", "\\\\", "&lt;", "&amp;", "&quot;", "&apos;",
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
// document (parents first). The layout element lists them in that order too,
// so the document read and written again is the first one byte for byte.
TEST(RoundTrip, HandlesAgainstTheArcsGiveTheSameDocumentAfterARead) {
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
  // In the layout element too: a, b, c.
  size_t layout = first.find("<extensions>");
  ASSERT_NE(layout, std::string::npos);
  EXPECT_LT(first.find("<node id=\"a\">", layout), first.find("<node id=\"b\">", layout));
  EXPECT_LT(first.find("<node id=\"b\">", layout), first.find("<node id=\"c\">", layout));
  EXPECT_EQ(WriteXvrk(second), first);
}

// A C++ caller whose locale writes a decimal comma (never set to "C") reads
// the same networks from documents and writes the same documents: every
// number of the corpus, in attributes (bounds, EPIS parameters, evidence
// values), in lists and in single-number elements (baselines, prior beliefs).
TEST(RoundTrip, NumbersAreTheSameUnderADecimalCommaLocale) {
  tarsk_test::CommaLocale comma;
  if (!comma.Ready()) GTEST_SKIP() << comma.Why();
  for (unsigned seed : tarsk_test::Seeds(30)) {
    SCOPED_TRACE(seed);
    VRK_network original;
    BuildCorpusNetwork(original, seed);
    std::string document = WriteXvrk(original);
    tarsk_test::CommaLocale::Scope scope(comma);
    VRK_network copy;
    ASSERT_EQ(ReadXvrk(copy, document), 0) << copy.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(NetworkDifferences(original, copy), Lines());
    EXPECT_EQ(WriteXvrk(copy), document);
  }
}

// A network whose every kind of text, in the document's sections and in its
// layout element, in attributes and in element text, is the given text.
void PutTextEverywhere(VRK_network& net, const std::string& text) {
  const char* t = text.c_str();
  net.Header().SetName(t);
  net.Header().SetComment(t);
  net.GetUserProperties().AddProperty("p", t);
  int h = tarsk_test::AddCpt(net, "n", 2);
  VRK_node* node = net.GetNode(h);
  node->Header().SetName(t);
  node->Header().SetComment(t);
  node->Header().GetUserProperties().AddProperty("q", t);
  node->Header().GetDocumentation().Add(t, t);
  node->SetQuestion(t);
  node->SetDiagType(VRK_node::kDiagTarget);
  VRK_discDef& def = *dynamic_cast<VRK_discDef*>(node->GetDefinition());
  ASSERT_EQ(def.SetOutcomeLabel(1, t), 0);
  ASSERT_EQ(def.SetOutcomeDescription(1, t), 0);
  ASSERT_EQ(def.SetOutcomeFix(1, t), 0);
  VRK_case* c = net.GetCaseLibrary()->AddCase(text);
  ASSERT_NE(c, nullptr);
  c->SetCategory(text);
  c->SetDescription(text);
  ASSERT_EQ(c->SetEvidence(h, 1), 0);
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int sub = set.CreateSubmodel(VRK_submodelSet::kMain, "sub");
  ASSERT_GE(sub, 0);
  set.GetSubmodel(sub)->header.SetName(t);
  set.GetSubmodel(sub)->header.SetComment(t);
  VRK_textBox box;
  box.text = text;
  box.width = box.height = 10;
  set.GetSubmodel(sub)->textBoxes.push_back(box);
}

// Tabs, carriage returns and line feeds in every arrangement, blanks at the
// ends, non-ASCII text and backslashes that look like escapes come back as
// they were, through a text and through both file kinds; the document of a
// file is the document of the text.
TEST(RoundTrip, TextsComeBackByteForByte) {
  const char* const texts[] = {
      "tab\there", "cr\ronly", "lf\nonly", "crlf\r\nline", "lf-cr\n\rline", "\r\n\t  both ends \t\r\n",
      "\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80\r\n\xC3\xB1",
      "C:\\new\\table \\n \\t \\", "<&>\"'",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    VRK_network original;
    PutTextEverywhere(original, text);
    if (HasFatalFailure()) return;
    int status = -1;
    std::string document = WriteXvrk(original, nullptr, &status);
    ASSERT_EQ(status, 0);
    VRK_network fromText;
    ASSERT_EQ(ReadXvrk(fromText, document), 0) << document;
    EXPECT_EQ(NetworkDifferences(original, fromText), Lines());
    const VRK_node* node = fromText.GetNode(fromText.FindNode("n"));
    EXPECT_STREQ(node->Header().GetName(), text);
    EXPECT_STREQ(node->Header().GetComment(), text);
    EXPECT_STREQ(dynamic_cast<const VRK_discDef*>(node->GetDefinition())->GetOutcomeLabel(1), text);
    EXPECT_STREQ(fromText.GetUserProperties().GetValue(0), text);
    for (const char* name : {"texts.xvrk", "texts.qvrk"}) {
      std::string path = TempFilePath(name);
      ASSERT_EQ(original.WriteFile(path.c_str()), 0);
      EXPECT_EQ(ReadWholeFile(path), document);
      VRK_network fromFile;
      ASSERT_EQ(ReadXvrkFile(fromFile, path), 0);
      EXPECT_EQ(NetworkDifferences(original, fromFile), Lines());
      std::remove(path.c_str());
    }
  }
}

// A text holding a character that no XML document can hold, wherever it
// stands, refuses the whole write with the owner and the place named: the
// text written into is left empty and a file as it was.
TEST(RoundTrip, TextsNoDocumentHoldsAreRefusedNamingTheirOwner) {
  struct Case {
    const char* place;
    std::function<void(VRK_network&, int)> put;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"node name", [](VRK_network& n, int h) { n.GetNode(h)->Header().SetName("bell\x07"); },
       "Node 'n': its text in the element 'name' holds the control character U+0007, which no XML document can hold"},
      {"node description", [](VRK_network& n, int h) { n.GetNode(h)->Header().SetComment("a\x01" "b"); },
       "Node 'n': its text in the element 'comment' holds the control character U+0001, which no XML document "
       "can hold"},
      {"outcome label",
       [](VRK_network& n, int h) {
         n.GetNode(h)->SetDiagType(VRK_node::kDiagTarget);
         dynamic_cast<VRK_discDef*>(n.GetNode(h)->GetDefinition())->SetOutcomeLabel(0, "\x1B[0m");
       },
       "Node 'n': its text in the attribute 'label' of the element 'state' holds the control character U+001B, "
       "which no XML document can hold"},
      {"node property", [](VRK_network& n, int h) { n.GetNode(h)->Header().GetUserProperties().AddProperty("q", "\x0C"); },
       "Node 'n': its text in the element 'property' holds the control character U+000C, which no XML document "
       "can hold"},
      // (An identifier that holds such a character is refused when it is
      // set: identifier_setters_test.)
      {"outcome description",
       [](VRK_network& n, int h) {
         dynamic_cast<VRK_discDef*>(n.GetNode(h)->GetDefinition())->SetOutcomeDescription(1, "n\xEF\xBF\xBF");
       },
       "Node 'n': its text in the element 'comment' holds the non-character U+FFFF, which no XML document can hold"},
      {"network description", [](VRK_network& n, int) { n.Header().SetComment("\x02"); },
       "The network: its text in the element 'comment' holds the control character U+0002, which no XML "
       "document can hold"},
      {"case description",
       [](VRK_network& n, int) { n.GetCaseLibrary()->AddCase("c1")->SetDescription("x\xEF\xBF\xBE"); },
       "Case 'c1': its text in the element 'description' holds the non-character U+FFFE, which no XML document "
       "can hold"},
  };
  const std::string old = "the document that stands there";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    VRK_network net;
    int h = tarsk_test::AddCpt(net, "n", 2);
    c.put(net, h);
    if (HasFatalFailure()) return;
    std::string text = "left";
    EXPECT_EQ(net.WriteString(text), -2);
    EXPECT_EQ(text, "");
    EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), std::string(c.message));
    std::string path = WriteTempFile("refused.xvrk", old);
    EXPECT_EQ(net.WriteFile(path.c_str()), -2);
    EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), std::string(c.message) + "; the file was left as it was");
    EXPECT_EQ(ReadWholeFile(path), old);
    std::remove(path.c_str());
    std::string fresh = TempFilePath("never.qvrk");
    EXPECT_EQ(net.WriteFile(fresh.c_str()), -2);
    EXPECT_NE(access(fresh.c_str(), F_OK), 0);
  }
}

// CAST and DeMorgan nodes have fixed states, which the document does not
// list, but their bounds or point values are theirs like any discrete
// node's: they come back from a string and from files of both extensions,
// and the document then read is written again byte for byte.
TEST(RoundTrip, QualitativeNodesKeepTheirIntervalsAndPointValues) {
  struct Case {
    const char* node;
    bool intervals;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"D", true, {0, 0.5, 1}},
      {"D", false, {0.25, 0.75}},
      {"C", true, {-3, 0.1, 1e300}},
      {"C", false, {0.1, 0.30000000000000004}},
      {"A", true, {1, 2, 3}},
      {"P", false, {-1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + (c.intervals ? " intervals" : " point values"));
    VRK_network original;
    int a = tarsk_test::AddWithOutcomes(original, VRK_nodeDef::kDemorgan, "A", {}, {});
    tarsk_test::AddWithOutcomes(original, VRK_nodeDef::kDemorgan, "D", {}, {a});
    int p = tarsk_test::AddWithOutcomes(original, VRK_nodeDef::kCast, "P", {}, {});
    tarsk_test::AddWithOutcomes(original, VRK_nodeDef::kCast, "C", {}, {p});
    ASSERT_FALSE(HasFailure());
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(original.GetNode(original.FindNode(c.node))->GetDefinition());
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(c.intervals ? disc->SetIntervals(c.values, false) : disc->SetPointValues(c.values), 0);
    std::string text = WriteXvrk(original);
    std::vector<std::string> paths = {TempFilePath("qualitative.xvrk"), TempFilePath("qualitative.qvrk")};
    for (const std::string& path : paths) ASSERT_EQ(original.WriteFile(path.c_str()), 0);
    for (size_t source = 0; source < 3; source++) {
      SCOPED_TRACE(source == 0 ? std::string("string") : paths[source - 1]);
      VRK_network copy;
      int status = source == 0 ? ReadXvrk(copy, text) : ReadXvrkFile(copy, paths[source - 1]);
      ASSERT_EQ(status, 0) << copy.GetLogger()->GetLastErrorMessage() << "\n" << text;
      EXPECT_TRUE(LoggedEntries(copy).empty());
      const VRK_discDef* back =
          dynamic_cast<const VRK_discDef*>(copy.GetNode(copy.FindNode(c.node))->GetDefinition());
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->HasIntervals(), c.intervals);
      EXPECT_EQ(back->HasPointValues(), !c.intervals);
      std::vector<double> values;
      EXPECT_EQ(c.intervals ? back->GetIntervals(values) : back->GetPointValues(values), 0);
      EXPECT_EQ(values, c.values);
      EXPECT_EQ(NetworkDifferences(original, copy), Lines());
      EXPECT_EQ(WriteXvrk(copy), text);
    }
    for (const std::string& path : paths) std::remove(path.c_str());
  }
}

// Bounds that do not fit the two fixed states are refused as for any node.
TEST(RoundTrip, QualitativeBoundsOfTheWrongCountAreRefused) {
  VRK_network net;
  std::string text = tarsk_test::NodesDocument(
      "<demorgan id=\"D\">\n<intervals>0 1</intervals>\n<priorbelief>0.5</priorbelief>\n</demorgan>\n");
  EXPECT_EQ(ReadXvrk(net, text), -103);
  EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage())
                .find("Wrong intervals: node 'D' has 2 states and needs 3 bounds in ascending order, the list (line "
                      "4) holds 2"),
            std::string::npos)
      << net.GetLogger()->GetLastErrorMessage();
}

}  // namespace

}  // namespace xvrk_roundtrip_test
