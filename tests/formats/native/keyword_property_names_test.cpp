// A user property may have any identifier for its name, a word of the
// format among them: the network's and a node's properties named by every
// word the native readers know come back from both native formats with
// their values, where a property named "node" used to make the text reader
// take the file for a damaged one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/header.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace keyword_property_names_test {

namespace {

// The words the native text format's reader looks for (statements, blocks,
// node types, values), with other cases of the few that head a block, and
// the native XML format's element names.
const char* const kWords[] = {
    "net", "node", "Node", "NODE", "submodel", "Net", "ADDER_FUNCTION", "ADDER_WEIGHTS", "AUXILIARY", "AVERAGE",
    "BASELINE", "BKCOLOR", "BORDERCOLOR", "BORDERTHICKNESS", "BOUNDS", "CENTER_X", "CENTER_Y", "COLOR", "COMMENT",
    "COSTS", "CREATION", "DEFAULT_STATE", "DEFAULT_VALUE", "DEFINITION", "DIAGNOSIS_TYPE", "DISCRETIZATION",
    "DISTINGUISHED_STATE", "DOCUMENTATION", "EQUATION", "EXPRESSIONS", "EXTRA_DEFINITION", "FALSE", "FAULT_LABELS",
    "FAULT_STATES", "FONT", "FONTCOLOR", "FUNCTIONS", "HEADER", "HEIGHT", "ID", "INTERVALS", "MANDATORY", "NAME",
    "NAMECHOICES", "NAMESTATES", "NOISY_AND", "NOISY_OR", "NOMINAL_BOUNDS", "NUMSAMPLES", "NWEIGHTS", "OBSERVATION",
    "OBSERVATION_COST", "PARENT", "PARENTS", "PARENT_DISTINGUISHED_STATES", "PARENT_TYPES", "PARENT_WEIGHTS",
    "POINT_VALUES", "POSITION", "PRIOR_BELIEF", "PROBABILITIES", "PWEIGHTS", "QUESTION", "RANKED",
    "RESULTINGSTATES", "SCREEN", "SCREENCOMMENT", "SELCOLOR", "SETASDEFAULT", "SHOWAS", "SHOWINARCS",
    "SHOWOUTARCS", "SINGLE_FAULT", "STATECOMMENTS", "STATEREPAIRINFO", "STRENGTHS", "SUBMODEL", "TARGET", "TRUE",
    "TYPE", "USER_PROPERTIES", "UTILITIES", "WEIGHTS", "WIDTH", "WINDOWPOSITION", "CPT", "TRUTHTABLE", "LIST",
    "TABLE", "NOISY_MAX", "NOISY_ADDER", "MAU", "CAST", "DEMORGAN", "inf", "nan", "property", "properties",
    "nodes", "cpt", "state", "parents", "extensions", "smile", "id", "label", "value"};

std::vector<std::pair<std::string, std::string>> Properties(const VRK_userProperties& properties) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int i = 0; i < properties.GetNumberOfProperties(); i++)
    out.emplace_back(properties.GetId(i), properties.GetValue(i) != nullptr ? properties.GetValue(i) : "");
  return out;
}

// Every word at once, as the network's properties and as a node's, each
// beside properties of other names: a word the reader takes for a statement
// of its own fails the read at its line or loses the property.
TEST(KeywordPropertyNames, BothNativeFormatsKeepPropertiesNamedByTheirWords) {
  for (const char* file : {"keyword.vrk", "keyword.xvrk"}) {
    SCOPED_TRACE(file);
    VRK_network net;
    int a = tarsk_test::AddCpt(net, "A", 2, {}, {0.3, 0.7});
    tarsk_test::AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
    VRK_userProperties& own = net.GetNode(a)->Header().GetUserProperties();
    ASSERT_EQ(net.GetUserProperties().AddProperty("first", "net"), 0);
    ASSERT_EQ(own.AddProperty("first", "x"), 0);
    for (const char* word : kWords) {
      ASSERT_EQ(net.GetUserProperties().AddProperty(word, (std::string("network ") + word).c_str()), 0) << word;
      ASSERT_EQ(own.AddProperty(word, (std::string("A ") + word).c_str()), 0) << word;
    }
    ASSERT_EQ(net.GetUserProperties().AddProperty("last", "net"), 0);
    ASSERT_EQ(own.AddProperty("last", "x"), 0);
    const std::string path = TempFilePath(file);
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
    VRK_network copy;
    const int status = copy.ReadFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << copy.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(copy.GetLogger()->GetNumberOfErrors(), 0) << copy.GetLogger()->GetLastErrorMessage();
    EXPECT_EQ(Properties(copy.GetUserProperties()), Properties(net.GetUserProperties()));
    ASSERT_EQ(copy.GetNumberOfNodes(), 2);
    EXPECT_EQ(Properties(copy.GetNode(copy.FindNode("A"))->Header().GetUserProperties()), Properties(own));
  }
}

// The text reader still takes "node" heading a block in a property block
// for what it is: a node whose block was swallowed by the one before it.
TEST(KeywordPropertyNames, ANodeStatementInAPropertyBlockIsStillDamage) {
  const std::string text =
      "net N\n{\n USER_PROPERTIES =\n  {\n   node = \"kept\";\n node A\n  {\n   TYPE = CPT;\n"
      "   DEFINITION = { NAMESTATES = (s0, s1); PROBABILITIES = (0.4, 0.6); };\n  };\n  };\n};\n";
  VRK_network net;
  const std::string path = WriteTempFile("swallowed.vrk", text);
  EXPECT_NE(net.ReadFile(path.c_str()), 0);
  std::remove(path.c_str());
  bool said = false;
  for (int i = 0; i < net.GetLogger()->GetNumberOfErrors(); i++)
    said = said || std::string(net.GetLogger()->GetErrorMessage(i)).find(
                       "(line 6) : ERROR: 'node' : A node statement inside a block that holds no nodes") == 0;
  EXPECT_TRUE(said);
}

}  // namespace

}  // namespace keyword_property_names_test
