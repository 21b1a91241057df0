// A node's user property may be named by any identifier, a word of the
// format among them. Each writer of another tool's format that writes
// node properties either writes one named by a word of its format so that
// it reads back as the same property, or refuses the write naming it: the
// Hugin format has no way to write a property named as one of its node
// attributes that would not read back as that attribute.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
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

using Properties = std::vector<std::pair<std::string, std::string>>;

Properties Of(const VRK_userProperties& properties) {
  Properties out;
  for (int i = 0; i < properties.GetNumberOfProperties(); i++)
    out.emplace_back(properties.GetId(i), properties.GetValue(i) != nullptr ? properties.GetValue(i) : "");
  return out;
}

struct Format {
  const char* file;
  std::vector<const char*> words;   // the words of its readers
  std::set<std::string> refused;    // those a node property may not be named
};

TEST(KeywordPropertyNames, EveryWriterKeepsOrRefusesANodePropertyNamedByAWordOfItsFormat) {
  const Format formats[] = {
      {"keyword.net",
       {"net", "node", "potential", "decision", "utility", "discrete", "continuous", "class", "instance", "function",
        "data", "node_size", "experience", "fading", "interval", "number", "label", "position", "states", "subtype",
        "state_values", "model_nodes", "model_data", "Label", "STATES"},
       {"label", "position", "states", "subtype", "state_values", "model_nodes", "model_data"}},
      {"keyword.dne",
       {"bnet", "net", "node", "define", "param", "user", "visual", "kind", "discrete", "states", "statenames",
        "numstates", "statetitles", "statecomments", "levels", "parents", "probs", "functable", "equation", "title",
        "comment", "center", "size", "position", "chance", "belief", "evidence", "value", "inputs", "whochanged",
        "whenchanged", "author", "table", "undef", "DECISION", "UTILITY", "DETERMIN", "NodeSet", "Netica", "INF",
        "INFINITY", "imposs", "persist", "numcases", "delays", "EqnDirty", "hidden", "font", "link", "links"},
       {}},
  };
  for (const Format& format : formats) {
    for (const char* word : format.words) {
      SCOPED_TRACE(std::string(format.file) + " " + word);
      VRK_network net;
      int a = tarsk_test::AddCpt(net, "A", 2, {}, {0.3, 0.7});
      tarsk_test::AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
      VRK_userProperties& own = net.GetNode(a)->Header().GetUserProperties();
      ASSERT_EQ(own.AddProperty("before", "x"), 0);
      ASSERT_EQ(own.AddProperty(word, "of A"), 0);
      const std::string path = TempFilePath(format.file);
      const int written = net.WriteFile(path.c_str());
      if (format.refused.count(word) != 0) {
        EXPECT_EQ(written, -2);
        EXPECT_EQ(std::string(net.GetLogger()->GetLastErrorMessage()),
                  std::string("Node 'A': ERROR: This Network cannot be saved in Hugin format: its property '") + word +
                      "' has the name of an attribute of the format's node block, as which it would read back");
        EXPECT_NE(access(path.c_str(), F_OK), 0);
        continue;
      }
      ASSERT_EQ(written, 0) << net.GetLogger()->GetLastErrorMessage();
      VRK_network copy;
      ASSERT_EQ(copy.ReadFile(path.c_str()), 0) << copy.GetLogger()->GetLastErrorMessage();
      std::remove(path.c_str());
      EXPECT_EQ(copy.GetLogger()->GetNumberOfErrors(), 0) << copy.GetLogger()->GetLastErrorMessage();
      ASSERT_EQ(copy.GetNumberOfNodes(), 2);
      EXPECT_EQ(Of(copy.GetNode(copy.FindNode("A"))->Header().GetUserProperties()), Of(own));
    }
  }
}

}  // namespace

}  // namespace keyword_property_names_test
