// The TYPE statement of the native text format: every word the refusal of
// an unknown one lists is read as a node type, and the refusal names the
// word it met and the node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/vrk_io.h"
#include "support/xvrk_io.h"

namespace vrk_type_words_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::ReadVrkText;
using Entries = std::vector<std::string>;

const char kTypes[] =
    "CPT, TRUTHTABLE, LIST, TABLE, NOISY_MAX, NOISY_ADDER, MAU, CAST, DEMORGAN, EQUATION, NOISY_OR and NOISY_AND";

std::string File(const std::string& type) { return "net N {\n node a {\n  TYPE = " + type + ";\n };\n};\n"; }

// The words of the list, split at ", " and " and ".
std::vector<std::string> Words() {
  std::vector<std::string> words;
  std::string text = kTypes;
  const std::string last = " and ";
  const size_t andAt = text.rfind(last);
  std::string head = text.substr(0, andAt);
  for (size_t from = 0;;) {
    size_t comma = head.find(", ", from);
    words.push_back(head.substr(from, comma - from));
    if (comma == std::string::npos) break;
    from = comma + 2;
  }
  words.push_back(text.substr(andAt + last.size()));
  return words;
}

}  // namespace

TEST(VrkTypeWords, AnUnknownTypeNamesTheWordAndTheTypes) {
  for (const char* word : {"LISTX", "cpt", "NOISY"}) {
    SCOPED_TRACE(word);
    VRK_network net;
    tarsk_test::AddCpt(net, "kept", 2, {}, {0.5, 0.5});
    const std::string before = tarsk_test::WriteXvrk(net);
    EXPECT_EQ(ReadVrkText(net, File(word)), -127);
    EXPECT_EQ(LogEntries(*net.GetLogger()),
              (Entries{std::string("-2|(line 3) : ERROR: Node 'a': '") + word + "' is no node type; the types are " +
                           kTypes,
                       "-127|(line 3) : ERROR: Node 'a' could not be read whole; the file is damaged"}));
    EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  }
}

TEST(VrkTypeWords, EveryListedWordIsAType) {
  const std::vector<std::string> words = Words();
  ASSERT_EQ(words.size(), 12u);
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    VRK_network net;
    EXPECT_EQ(ReadVrkText(net, File(word)), 0);
    const int a = net.FindNode("a");
    ASSERT_GE(a, 0);
    // The forms of other writers are noisy-MAX nodes; every other word
    // changes the node from the CPT it was made as, but CPT itself.
    if (word == "NOISY_OR" || word == "NOISY_AND") {
      EXPECT_EQ(net.GetNode(a)->GetType(), VRK_nodeDef::kNoisyMax);
    } else if (word != "CPT") {
      EXPECT_NE(net.GetNode(a)->GetType(), VRK_nodeDef::kCpt);
    }
  }
}

}  // namespace vrk_type_words_test
