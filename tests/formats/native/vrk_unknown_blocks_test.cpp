// Statements of the net block that the native text reader does not know and
// that hold a block: a word assigned a block ("FOO = { a; b };", as another
// writer may put its own settings) is passed over whole with a warning, as
// "FOO = 3;" is, nested braces and all; a word followed by a name and a
// block is a node whose keyword the damage changed, and a node inside an
// assigned block is lost with it: both fail the read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_unknown_blocks_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using Entries = std::vector<std::string>;

// The statement under test stands on line 3, after the sample count.
std::string File(const std::string& statement) {
  return "net N\n"                                                                      // 1
         "{\n"                                                                          // 2
         " NUMSAMPLES = 777;\n" +                                                       // 3
         statement +                                                                    // 4...
         " node a { DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.3, 0.7); }; };\n"
         " node b { PARENTS = (a); DEFINITION = { NAMESTATES = (t0, t1);\n"
         "   PROBABILITIES = (0.9, 0.1, 0.2, 0.8); }; };\n"
         "};\n";
}

}  // namespace

TEST(VrkUnknownBlocks, AWordAssignedABlockIsPassedOverWithAWarning) {
  const struct {
    const char* what;
    std::string statement;
  } cases[] = {
      {"a number", " FOO = 3;\n"},
      {"a block", " FOO = { a ; b };\n"},
      {"an empty block", " FOO = { };\n"},
      {"nested blocks", " FOO = { a = { b ; c } ; d = { { e ; } } ; f };\n"},
      {"a block over lines", " FOO =\n  {\n   a = 1;\n   b = { c; };\n  };\n"},
      {"a word that names a node inside", " FOO = { node = 1; nodes = { x; }; };\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    ASSERT_EQ(ReadVrkText(net, File(c.statement)), 0);
    EXPECT_EQ(LogEntries(*net.GetLogger()),
              Entries{"-100|(line 4) : WARNING: 'FOO' : Unknown Net Statement; passed over"});
    // Everything before and after the statement is read.
    EXPECT_EQ(net.GetNumberOfSamples(), 777);
    EXPECT_EQ(net.GetNumberOfNodes(), 2);
    const int b = net.FindNode("b");
    ASSERT_GE(b, 0);
    EXPECT_EQ(net.GetNode(b)->Parents().GetSize(), 1);
  }
}

TEST(VrkUnknownBlocks, ANodeInAnUnknownStatementIsLost) {
  const struct {
    const char* what;
    std::string statement;
    const char* message;
  } cases[] = {
      // A node keyword the damage changed: "nodx c { ... }".
      {"a damaged node keyword", " nodx c { DEFINITION = { NAMESTATES = (u0, u1); }; };\n",
       "(line 4) : ERROR: Part of the network could not be read; the file is damaged"},
      {"a node inside an assigned block", " FOO = { a = 1; node c { TYPE = CPT; }; };\n",
       "(line 4) : ERROR: Part of the network could not be read; the file is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 2, {}, {0.5, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, File(c.statement)), -127);
    const Entries log = LogEntries(*net.GetLogger());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::string("-127|") + c.message);
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

// Inside a node a block the reader does not know was passed over already.
TEST(VrkUnknownBlocks, ABlockInsideANodeIsPassedOver) {
  VRK_network net;
  ASSERT_EQ(ReadVrkText(net, "net N {\n"
                             " node a { BAR = { x; y = { z; }; };\n"
                             "  DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.3, 0.7); }; };\n"
                             "};\n"),
            0);
  EXPECT_EQ(LogEntries(*net.GetLogger()),
            Entries{"-100|(line 2) : WARNING: 'BAR' : Unknown Node Statement; passed over"});
  EXPECT_EQ(net.GetNumberOfNodes(), 1);
}

}  // namespace vrk_unknown_blocks_test
