// Faults of the native text format found by fuzzing, each with the smallest
// input that showed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/header.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/vrk_io.h"

namespace text_format_regression_test {

namespace {

using tarsk_test::ReadVrkText;
using tarsk_test::WriteVrkText;

// A network may share its identifier with a node; the file written for it
// names the network first, and reading it back used to refuse that node as
// a duplicate (and every arc to it), reporting success.
TEST(TextFormatRegression, NodeNamedLikeTheNetworkSurvivesARoundTrip) {
  VRK_network network;
  int a = network.AddNode(VRK_nodeDef::kCpt, "A");
  int c = network.AddNode(VRK_nodeDef::kCpt, "C");
  ASSERT_EQ(network.AddArc(a, c), 0);
  ASSERT_EQ(network.Header().SetId("C"), 0);
  int written = -1;
  std::string text = WriteVrkText(network, &written);
  ASSERT_EQ(written, 0);

  VRK_network back;
  ASSERT_EQ(ReadVrkText(back, text), 0);
  EXPECT_EQ(back.GetLogger()->GetNumberOfErrors(), 0);
  EXPECT_STREQ(back.Header().GetId(), "C");
  int readC = back.FindNode("C");
  ASSERT_GE(readC, 0);
  ASSERT_EQ(back.GetNode(readC)->Parents().GetSize(), 1);
  EXPECT_EQ(back.GetNode(readC)->Parents()[0], back.FindNode("A"));
}

// The same clash written by hand, with the identifier given again in the
// net's HEADER block.
TEST(TextFormatRegression, HeaderIdentifierOfTheNetworkDoesNotHideANode) {
  const char* text =
      "net X\n{\n HEADER = { ID = N; NAME = \"n\"; };\n"
      " node N\n {\n  TYPE = CPT;\n  HEADER = { ID = N; NAME = \"N\"; };\n  PARENTS = ();\n"
      "  DEFINITION = { NAMESTATES = (a, b); PROBABILITIES = (0.5, 0.5); };\n };\n};\n";
  VRK_network network;
  ASSERT_EQ(ReadVrkText(network, text), 0);
  EXPECT_STREQ(network.Header().GetId(), "N");
  EXPECT_EQ(network.GetNumberOfNodes(), 1);
  EXPECT_GE(network.FindNode("N"), 0);
}

}  // namespace

namespace {

// A submodel block named s2 whose HEADER gives it the identifier of s1 made
// two submodels with one identifier; the second was lost on the next read.
// The refused identifier is an error, which fails the read: the network
// stays as it was.
TEST(TextFormatRegression, SubmodelHeaderCannotTakeAnotherSubmodelsIdentifier) {
  const char* text =
      "net X\n{\n"
      " submodel s1\n {\n  HEADER = { ID = s1; NAME = \"one\"; };\n };\n"
      " submodel s2\n {\n  HEADER = { ID = s1; NAME = \"two\"; };\n };\n"
      " node n\n {\n  TYPE = CPT;\n  HEADER = { ID = n; NAME = \"n\"; };\n  PARENTS = ();\n"
      "  DEFINITION = { NAMESTATES = (a, b); PROBABILITIES = (0.5, 0.5); };\n };\n};\n";
  VRK_network network;
  ASSERT_EQ(ReadVrkText(network, text), -32);
  VRK_submodelSet& set = *network.GetSubmodelSet();
  EXPECT_LT(set.FindSubmodel("s1"), 0);
  EXPECT_LT(set.FindSubmodel("s2"), 0);
  EXPECT_EQ(network.GetNumberOfNodes(), 0);
  std::vector<std::string> log = tarsk_test::LogEntries(*network.GetLogger());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "-32|(line 9) : ERROR: (\"s1\") : Duplicate Submodel ID");
}

}  // namespace

namespace {

// Wrapping cut a name longer than the line in two: the reader took the
// second half for the value's name and the property lost its value.
TEST(TextFormatRegression, NamesLongerThanALineAreWrittenWhole) {
  VRK_network network;
  const std::string name = "p" + std::string(300, 'J');
  network.GetUserProperties().AddProperty(name.c_str(), "the value");
  int a = network.AddNode(VRK_nodeDef::kCpt, ("n" + std::string(200, 'x')).c_str());
  ASSERT_GE(a, 0);
  const std::string id = "net" + std::string(150, 'm');
  ASSERT_EQ(network.Header().SetId(id.c_str()), 0);
  int written = -1;
  std::string text = WriteVrkText(network, &written);
  ASSERT_EQ(written, 0);
  VRK_network back;
  ASSERT_EQ(ReadVrkText(back, text), 0);
  int index = back.GetUserProperties().FindProperty(name.c_str());
  ASSERT_GE(index, 0) << text;
  EXPECT_STREQ(back.GetUserProperties().GetValue(index), "the value");
  EXPECT_GE(back.FindNode(("n" + std::string(200, 'x')).c_str()), 0);
  EXPECT_EQ(std::string(back.Header().GetId()), id);
}

}  // namespace

}  // namespace text_format_regression_test
