// Damaged text files fail the read with a located message and leave the
// caller's network as it was; statements the reader does not know stay
// warnings. Before, most damaged files read "successfully" with nodes
// missing, tables left uniform or the network empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/network.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_damage_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using Entries = std::vector<std::string>;

const std::string kGood =
    "net N\n"                                                         // 1
    "{\n"                                                             // 2
    " node a\n"                                                       // 3
    "  {\n"                                                           // 4
    "   TYPE = CPT;\n"                                                // 5
    "   HEADER = { ID = a; NAME = \"a\"; };\n"                        // 6
    "   PARENTS = ();\n"                                              // 7
    "   DEFINITION =\n"                                               // 8
    "    {\n"                                                         // 9
    "     NAMESTATES = (s0, s1);\n"                                   // 10
    "     PROBABILITIES = (0.4, 0.6);\n"                              // 11
    "    };\n"                                                        // 12
    "  };\n"                                                          // 13
    " node b\n"                                                       // 14
    "  {\n"                                                           // 15
    "   TYPE = CPT;\n"                                                // 16
    "   PARENTS = (a);\n"                                             // 17
    "   DEFINITION = { NAMESTATES = (t0, t1); PROBABILITIES = (0.9, 0.1, 0.2, 0.8); };\n"  // 18
    "  };\n"                                                          // 19
    "};\n";                                                           // 20

std::string Replaced(const std::string& from, const std::string& to) {
  std::string text = kGood;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct Damage {
  const char* what;
  std::string text;
  int status;
  std::string lastMessage;
};

std::vector<Damage> Damages() {
  return {
      {"cut inside node b", kGood.substr(0, kGood.find("PROBABILITIES = (0.9")), -128,
       "(line 18) : ERROR: The file ends inside a block; it is incomplete"},
      {"cut before the last brace", kGood.substr(0, kGood.rfind('}')), -128,
       "(line 19) : ERROR: The file ends inside a block; it is incomplete"},
      {"cut inside a string", kGood.substr(0, kGood.find("NAME = \"a") + 9), -128,
       "(line 6) : ERROR: The file ends inside a block; it is incomplete"},
      {"a word in a table", Replaced("(0.4, 0.6)", "(half, 0.6)"), -127,
       "(line 11) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"stray byte in a table", Replaced("(0.9, 0.1,", "(0.9, 0.1;"), -127,
       "(line 18) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"stray byte in the outcomes", Replaced("(s0, s1)", "(s0 s1)"), -127,
       "(line 10) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"table of the wrong size", Replaced("(0.4, 0.6)", "(0.4, 0.6, 0.1)"), -127,
       "(line 11) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"node identifier used twice", Replaced(" node b\n", " node a\n"), -127,
       "(line 14) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"parent that does not exist", Replaced("PARENTS = (a)", "PARENTS = (q)"), -127,
       "(line 17) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"unknown node type", Replaced("TYPE = CPT;\n   PARENTS = (a)", "TYPE = CONTINUOUS;\n   PARENTS = (a)"), -127,
       "(line 16) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"stray brace closes node a early", Replaced("NAME = \"a\"; };", "NAME = \"a\"; }; };"), -127,
       "(line 14) : ERROR: The net block ends before the end of the file; the file is damaged"},
      {"a damaged table keyword", Replaced("PROBABILITIES = (0.4, 0.6)", "PROBABILITXES = (0.4, 0.6)"), -127,
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged outcome keyword", Replaced("NAMESTATES = (s0, s1)", "NAMESTATXS = (s0, s1)"), -127,
       "(line 12) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged definition keyword", Replaced("   DEFINITION =\n", "   DEFINITXON =\n"), -127,
       "(line 13) : ERROR: Node 'a' could not be read whole; the file is damaged"},
      {"a damaged parents keyword", Replaced("PARENTS = (a)", "PARENTX = (a)"), -127,
       "(line 18) : ERROR: Node 'b' could not be read whole; the file is damaged"},
      {"a damaged node keyword", Replaced(" node b\n", " nodx b\n"), -127,
       "(line 15) : ERROR: Part of the network could not be read; the file is damaged"},
      {"no net block", "garbage\n" + kGood, -127,
       "(line 1) : ERROR: The file does not begin with a net block"},
  };
}

}  // namespace

TEST(VrkDamage, FailsWithALocatedMessageAndTheNetworkUnchanged) {
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.what);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, d.text), d.status);
    EXPECT_EQ(net.GetLogger()->GetLastErrorMessage(), d.lastMessage);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

// A statement of a word the reader does not know (what a later writer may
// add) is passed over with one warning per word and block, which counts it;
// the network reads whole. A statement that is no word is an error, which
// fails the read with its code and leaves the network as it was.
TEST(VrkDamage, AnUnknownWordIsAWarningCountedPerBlock) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, Replaced("   TYPE = CPT;\n   PARENTS = (a);",
                                      "   TYPE = CPT;\n   COLOUR = 5;\n   COLOUR = 6; SHADE = 1;\n   COLOUR = 7;\n"
                                      "   PARENTS = (a);")),
            0);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            (Entries{"-100|(line 17) : WARNING: 'COLOUR' : Unknown Node Statement (3 times, lines 17 to 19); passed over",
                     "-100|(line 18) : WARNING: 'SHADE' : Unknown Node Statement; passed over"}));
  EXPECT_EQ(net.GetNumberOfNodes(), 2);
  EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("b")), (std::vector<double>{0.9, 0.1, 0.2, 0.8}));

  tarsk_test::AddCpt(net, "kept", 3, {}, {0.2, 0.3, 0.5});
  const std::string before = tarsk_test::WriteXvrk(net);
  net.GetLogger()->Flush();
  EXPECT_EQ(ReadVrkText(net, Replaced("   TYPE = CPT;\n   PARENTS = (a);", "   TYPE = CPT;\n   5 = COLOUR;\n   PARENTS = (a);")),
            -127);
  EXPECT_EQ(LogEntries(*net.GetLogger()), Entries{"-127|(line 17) : ERROR: '5' : Unknown Node Statement"});
  EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
}

// A file that opens but cannot be read names the path and the reason: the
// memory file of a process opens, and its first page cannot be read. (A
// folder is refused when it is opened, as any path that names no file.)
TEST(VrkDamage, AReadErrorNamesThePathAndTheReason) {
  VRK_network net;
  const std::string memory = "/proc/self/mem";
  EXPECT_EQ(tarsk_test::ReadVrk(net, memory), -103);
  bool named = false;
  for (const std::string& entry : LogEntries(*net.GetLogger()))
    if (entry.find("FILE READ FAILED: " + memory + ": Input/output error") != std::string::npos) named = true;
  EXPECT_TRUE(named) << ::testing::PrintToString(LogEntries(*net.GetLogger()));
}

}  // namespace vrk_damage_test
