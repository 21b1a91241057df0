// Every file a writer makes reads back whole, in every format: a network
// with awkward names is written and read back and compared node by node
// (identifiers, outcome identifiers, parents, tables). What a format cannot
// hold is refused at write time with a message naming the node, and the
// file on disk stays as it was. Outcomes without names (known only by their
// intervals) are written under the engine's default identifiers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace written_files_read_back_test {

namespace {

using tarsk_test::AddWithOutcomes;
using tarsk_test::LogText;
using tarsk_test::OutcomeIdsOf;

const char* const kFormats[] = {"dne", "dsc", "net", "erg", "bif", "vrk", "xvrk"};

// Names the node its identifier, so that XMLBIF, which keeps names only,
// derives the same identifier again.
int Add(VRK_network& net, const char* id, const std::vector<const char*>& outcomes, const std::vector<int>& parents,
        const std::vector<double>& table) {
  int h = AddWithOutcomes(net, VRK_nodeDef::kCpt, id, outcomes, parents);
  net.GetNode(h)->Header().SetName(id);
  EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0) << id;
  return h;
}

struct Case {
  const char* name;
  std::function<void(VRK_network&)> build;
  // Formats that refuse the network, and a piece of their message.
  std::vector<const char*> refusedBy;
  std::string refusal;
};

std::vector<Case> Cases() {
  const std::string longOutcome(20000, 'q');
  return {
      {"names that are keywords of the formats",
       [](VRK_network& net) {
         // The network named like one of its nodes, as asia is.
         net.Header().SetName("asia");
         int previous = Add(net, "asia", {"yes", "no"}, {}, {0.01, 0.99});
         for (const char* id : {"net", "node", "potential", "data", "bnet", "visual", "define", "probability",
                                "belief", "network", "states", "discrete", "utility", "decision"})
           previous = Add(net, id, {"node", "net"}, {previous}, {0.125, 0.875, 0.75, 0.25});
       },
       {},
       ""},
      {"long outcome identifiers",
       [longOutcome](VRK_network& net) {
         int a = Add(net, "a", {"short", longOutcome.c_str()}, {}, {0.3, 0.7});
         Add(net, "b", {"x", "y", "z"}, {a}, {0.1, 0.2, 0.7, 0.5, 0.25, 0.25});
       },
       {},
       ""},
      {"identifier beyond ASCII",
       [](VRK_network& net) {
         int a = Add(net, "Z\xC3\xBCrich", {"yes", "no"}, {}, {0.4, 0.6});
         Add(net, "b", {"yes", "no"}, {a}, {0.1, 0.9, 0.8, 0.2});
       },
       {"dne", "dsc", "net", "erg", "vrk"},
       "Z\xC3\xBCrich"},
      {"outcome beyond ASCII",
       [](VRK_network& net) {
         int a = Add(net, "a", {"gro\xC3\x9F", "klein"}, {}, {0.4, 0.6});
         Add(net, "b", {"yes", "no"}, {a}, {0.1, 0.9, 0.8, 0.2});
       },
       // Hugin and MSBN files quote outcome identifiers; Netica and Ergo
       // files do not.
       {"dne", "erg", "vrk"},
       "gro\xC3\x9F"},
      {"outcomes without names",
       [](VRK_network& net) {
         int level = Add(net, "level", {"a", "b", "c"}, {}, {0.2, 0.3, 0.5});
         EXPECT_EQ(dynamic_cast<VRK_discDef*>(net.GetNode(level)->GetDefinition())
                       ->SetIntervals(std::vector<double>{0, 1, 2, 4}, true),
                   0);
         EXPECT_EQ(OutcomeIdsOf(net, level), (std::vector<std::string>{"", "", ""}));
         Add(net, "alarm", {"on", "off"}, {level}, {0.01, 0.99, 0.5, 0.5, 0.875, 0.125});
       },
       {},
       ""},
  };
}

// The outcome identifiers a written file gives back: the engine's default
// ones for outcomes without names (both native formats keep them blank).
std::vector<std::string> ExpectedOutcomes(VRK_network& net, int h, const std::string& format) {
  std::vector<std::string> ids = OutcomeIdsOf(net, h);
  if (format == "xvrk" || format == "vrk") return ids;
  for (size_t i = 0; i < ids.size(); i++)
    if (ids[i].empty()) ids[i] = "State" + std::to_string(i);
  return ids;
}

std::vector<std::string> ParentIds(VRK_network& net, int h) {
  std::vector<std::string> ids;
  const VRK_intArray& parents = net.GetNode(h)->Parents();
  for (int i = 0; i < parents.GetSize(); i++) ids.push_back(net.GetNode(parents[i])->GetId());
  return ids;
}

TEST(WrittenFilesReadBack, EveryWriterWithAwkwardNamesAndNamelessOutcomes) {
  for (const Case& c : Cases()) {
    for (const char* format : kFormats) {
      SCOPED_TRACE(std::string(c.name) + " in " + format);
      VRK_network source;
      c.build(source);
      std::string path = WriteTempFile(std::string("awkward.") + format, "old content");
      bool refused = false;
      for (const char* f : c.refusedBy) refused = refused || std::string(f) == format;
      if (refused) {
        EXPECT_NE(source.WriteFile(path.c_str()), 0);
        EXPECT_NE(LogText(source).find(c.refusal), std::string::npos) << LogText(source);
        EXPECT_EQ(ReadWholeFile(path), "old content");
        continue;
      }
      ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
      ASSERT_EQ(back.GetNumberOfNodes(), source.GetNumberOfNodes()) << LogText(back);
      // The text format writes eight decimals; the others every digit.
      double tolerance = std::string(format) == "vrk" ? 0.5e-8 : 1e-15;
      for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
        const char* id = source.GetNode(h)->GetId();
        int b = back.FindNode(id);
        ASSERT_GE(b, 0) << id << "\n" << LogText(back);
        EXPECT_EQ(OutcomeIdsOf(back, b), ExpectedOutcomes(source, h, format)) << id;
        EXPECT_EQ(ParentIds(back, b), ParentIds(source, h)) << id;
        std::vector<double> expected = tarsk_test::ExpandedOf(source, h);
        std::vector<double> read = tarsk_test::ExpandedOf(back, b);
        ASSERT_EQ(read.size(), expected.size()) << id;
        for (size_t i = 0; i < read.size(); i++) EXPECT_NEAR(read[i], expected[i], tolerance) << id << " item " << i;
      }
    }
  }
}

// Identifiers and names are kept apart by every writer: nodes and parents
// come back under their identifiers, and the names (of the nodes, and of
// the network with its identifier) wherever the format has a place for
// them. Ergo files hold one word per node, the identifier; Hugin files
// hold nothing of the network; MSBN files its name only.
TEST(WrittenFilesReadBack, NamesThatDifferFromIdentifiersStayApart) {
  VRK_network source;
  source.Header().SetId("Chest");
  source.Header().SetName("Chest clinic");
  int a = Add(source, "A", {"yes", "no"}, {}, {0.25, 0.75});
  int b = Add(source, "B", {"yes", "no"}, {}, {0.5, 0.5});
  int c = Add(source, "C", {"yes", "no"}, {a}, {0.125, 0.875, 0.625, 0.375});
  source.GetNode(a)->Header().SetName("B");
  source.GetNode(c)->Header().SetName("Visit to Asia?");
  (void)b;
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const std::string f = format;
    std::string path = TempFilePath(std::string("names.") + format);
    ASSERT_EQ(source.WriteFile(path.c_str()), 0) << LogText(source);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    ASSERT_EQ(back.GetNumberOfNodes(), 3);
    for (int h = source.GetFirstNode(); h >= 0; h = source.GetNextNode(h)) {
      const char* id = source.GetNode(h)->GetId();
      int k = back.FindNode(id);
      ASSERT_GE(k, 0) << id << "\n" << LogText(back);
      EXPECT_EQ(ParentIds(back, k), ParentIds(source, h)) << id;
      EXPECT_EQ(tarsk_test::ExpandedOf(back, k), tarsk_test::ExpandedOf(source, h)) << id;
      if (f != "erg") {
        EXPECT_STREQ(back.GetNode(k)->Header().GetName(), source.GetNode(h)->Header().GetName()) << id;
      }
    }
    if (f == "dne" || f == "bif" || f == "vrk" || f == "xvrk") {
      EXPECT_STREQ(back.Header().GetId(), "Chest");
    }
    if (f != "erg" && f != "net") {
      EXPECT_STREQ(back.Header().GetName(), "Chest clinic");
    }
  }
}

// A file of another tool whose network is named like one of its variables:
// the node keeps its identifier and the network takes another (the reader
// made the node "Node0").
TEST(WrittenFilesReadBack, NodeNamedLikeTheNetworkKeepsItsIdentifierInXmlbif) {
  std::string path = WriteTempFile("asia.bif",
                                   "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\"><NETWORK><NAME>asia</NAME>\n"
                                   "<VARIABLE TYPE=\"nature\"><NAME>asia</NAME><OUTCOME>yes</OUTCOME><OUTCOME>no</OUTCOME>"
                                   "</VARIABLE>\n<DEFINITION><FOR>asia</FOR><TABLE>0.01 0.99</TABLE></DEFINITION>\n"
                                   "</NETWORK></BIF>\n");
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_GE(back.FindNode("asia"), 0);
  EXPECT_EQ(std::string(back.Header().GetId()), "asia_net");
  EXPECT_EQ(std::string(back.Header().GetName()), "asia");
}

// An input without end is refused at its first byte that is no XML, as the
// native XML reader refuses it, not gathered until memory runs out; the
// caller's network stays as it was.
TEST(WrittenFilesReadBack, InputWithoutEndIsRefusedAtOnce) {
  for (const char* extension : {"bif", "xvrk"}) {
    std::string path = TempFilePath(std::string("endless.") + extension);
    unlink(path.c_str());
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 2);
    EXPECT_EQ(net.ReadFile(path.c_str()), -103) << extension;
    EXPECT_NE(LogText(net).find("not well-formed"), std::string::npos) << extension << "\n" << LogText(net);
    EXPECT_GE(net.FindNode("kept"), 0) << extension;
    unlink(path.c_str());
  }
}

}  // namespace

}  // namespace written_files_read_back_test
