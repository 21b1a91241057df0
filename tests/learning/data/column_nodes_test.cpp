// Which node a column feeds when no node bears its identifier: the node
// named after its text, else the node of its repaired identifier where no
// other node may stand for it; refused, naming the candidates, where it
// cannot be told. And the warning that names the columns left unmatched.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "learning/data/column_nodes.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/network.h"
#include "network/node.h"
#include "support/seed_count.h"

namespace column_nodes_test {

namespace {

struct Node {
  const char* id;
  const char* name;
};

VRK_network NetworkOf(const std::vector<Node>& nodes) {
  VRK_network net;
  for (const Node& n : nodes) {
    int h = net.AddNode(18, n.id);
    EXPECT_GE(h, 0) << n.id;
    net.GetNode(h)->Header().SetName(n.name);
  }
  return net;
}

VRK_dataset ColumnsOf(const std::vector<std::string>& texts) {
  VRK_dataset data;
  for (const std::string& text : texts) data.AddIntVariable(text);
  return data;
}

TEST(ColumnNodes, NamesThenRepairedIdentifiersElseRefused) {
  struct Case {
    const char* what;
    std::vector<Node> nodes;
    std::vector<std::string> columns;
    // The identifier of the node of each column ("" for none); empty when
    // refused.
    std::vector<std::string> expected;
    std::vector<std::string> said;  // parts of the refusal
  };
  // Nodes a learner made of the columns "a/b" and "a-b", in that order.
  const std::vector<Node> learned = {{"a_b", "a/b"}, {"a_b_1", "a-b"}, {"C", "C"}};
  const std::vector<Node> anonymous = {{"a_b", "a_b"}, {"a_b_1", "a_b_1"}, {"C", "C"}};
  const std::vector<Case> cases = {
      {"learned order", learned, {"a/b", "a-b", "C"}, {"a_b", "a_b_1", "C"}, {}},
      // The learners would name "a-b" a_b here: its name decides.
      {"swapped", learned, {"a-b", "a/b", "C"}, {"a_b_1", "a_b", "C"}, {}},
      {"only the second", learned, {"a-b"}, {"a_b_1"}, {}},
      // Without names: the repaired identifiers, where as many nodes stand
      // for a_b as columns repair to it, and where the columns that repair
      // to a base are of one text; a/b and a-b may come in another order
      // than the learners numbered them in.
      {"names lost, both columns",
       anonymous,
       {"a/b", "a-b"},
       {},
       {"Dataset column 'a/b' is no node's identifier, and nodes 'a_b', 'a_b_1' may each be the node made of it (2 "
        "column(s) of the data set repair to that base from different texts): give the column its node's identifier"}},
      {"names lost, a column of its own", {{"a_b", "a_b"}, {"C", "C"}}, {"a/b", "C"}, {"a_b", "C"}, {}},
      {"names lost, empty texts", {{"x", "x"}, {"x_1", "x_1"}}, {"", ""}, {"x", "x_1"}, {}},
      {"names lost, one of two",
       anonymous,
       {"a-b"},
       {},
       {"Dataset column 'a-b' is no node's identifier, and nodes 'a_b', 'a_b_1' may each be the node made of it (1 "
        "column(s) of the data set repair to that base)"}},
      {"one name on two nodes", {{"p", "a/b"}, {"q", "a/b"}}, {"a/b"}, {}, {"'a/b'", "nodes 'p', 'q' bear its text"}},
      // A file without a header: every column's text is empty; the nodes
      // were numbered in column order.
      {"empty texts", {{"x", ""}, {"x_1", ""}, {"x_2", ""}}, {"", "", ""}, {"x", "x_1", "x_2"}, {}},
      {"more empty texts than nodes named so",
       {{"x", ""}, {"x_1", ""}},
       {"", "", ""},
       {},
       {"nodes 'x', 'x_1' bear its text", "(3 column(s) of the data set have that text)"}},
      // A name the learners did not give (it does not repair to the
      // identifier) keeps the repaired identifier in play.
      {"a name of the user's", {{"x5_12", "Five to twelve"}}, {"5-12"}, {"x5_12"}, {}},
      // The node made of "a+b" is that text's, never a stand-in for "a/b".
      {"the node of another text", {{"a_b", "a+b"}}, {"a/b"}, {""}, {}},
      {"the node of another text, both columns", {{"a_b", "a+b"}}, {"a/b", "a+b"}, {"", "a_b"}, {}},
      // A column bearing a node's identifier keeps that node.
      {"identifier first", {{"a_b", "a/b"}}, {"a/b", "a_b"}, {"", "a_b"}, {}},
      // As earlier learners repaired in place: "5-12" became x_12.
      {"repaired in place", {{"x_12", "x_12"}}, {"5-12"}, {"x_12"}, {}},
      {"repaired in place onto another column", {{"x_12", "x_12"}}, {"5-12", "x_12"}, {"", "x_12"}, {}},
      {"two columns, one node for their base", {{"a_b", "a_b"}}, {"a/b", "a-b"}, {}, {"'a/b'", "'a_b'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VRK_network net = NetworkOf(c.nodes);
    VRK_dataset data = ColumnsOf(c.columns);
    std::vector<int> nodes;
    std::string error;
    int status = VRK_columnNodes(data, net, nodes, error);
    if (c.expected.empty()) {
      EXPECT_EQ(status, -4);
      for (const std::string& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(status, 0) << error;
    std::vector<std::string> got;
    for (int h : nodes) got.push_back(h < 0 ? "" : net.GetNode(h)->GetId());
    EXPECT_EQ(got, c.expected);
  }
}

// The refusal reaches MatchNetwork, which then recodes no column.
TEST(ColumnNodes, RefusedColumnLeavesTheDataAsTheyWere) {
  VRK_network net = NetworkOf({{"Y", "Y"}, {"a_b", "a_b"}, {"a_b_1", "a_b_1"}});
  VRK_dataset data = ColumnsOf({"Y", "a-b"});
  data.SetStateNames(0, {"State1", "State0"});
  data.SetNumberOfRecords(2);
  data.SetInt(0, 0, 0);
  data.SetInt(0, 1, 1);
  std::vector<VRK_dataMatch> matches;
  std::string error;
  EXPECT_EQ(data.MatchNetwork(net, matches, error), -4);
  EXPECT_NE(error.find("'a_b', 'a_b_1'"), std::string::npos) << error;
  EXPECT_EQ(data.GetStateNames(0), (std::vector<std::string>{"State1", "State0"}));
  EXPECT_EQ(data.IntColumn(0), (std::vector<int>{0, 1}));
}

// A misspelt column is left out, and the log says which columns and which
// nodes: learning would otherwise take the node as hidden without a word.
TEST(ColumnNodes, UnmatchedColumnsAreNamedInTheLog) {
  struct Case {
    const char* what;
    std::vector<std::string> columns;
    std::vector<std::string> said;  // empty: nothing logged
  };
  const std::vector<Case> cases = {
      {"misspelt",
       {"Age", "Diesase", "Sick"},
       {"1 of the 3 columns", "'Diesase'", "2 of the 4 nodes have no column", "'Disease', 'Test'"}},
      {"two misspelt, every node matched but them",
       {"Age", "Diesase", "Sik", "Sick", "Disease"},
       {"2 of the 5 columns", "'Diesase', 'Sik'"}},
      // A node without a column is hidden on purpose when every column has
      // its node.
      {"all columns matched", {"Age", "Sick"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A utility node takes no data and is never named.
    VRK_network net = NetworkOf({{"Age", "Age"}, {"Disease", "Disease"}, {"Sick", "Sick"}, {"Test", "Test"}});
    net.AddNode(8, "Cost");
    VRK_dataset data = ColumnsOf(c.columns);
    std::vector<VRK_dataMatch> matches;
    std::string error;
    long long before = net.GetLogger()->GetNumberLogged();
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    if (c.said.empty()) {
      EXPECT_EQ(net.GetLogger()->GetNumberLogged(), before);
      continue;
    }
    ASSERT_EQ(net.GetLogger()->GetNumberLogged(), before + 1);
    EXPECT_EQ(net.GetLogger()->GetLastError(), 0);
    std::string text = net.GetLogger()->GetLastErrorMessage();
    for (const std::string& part : c.said) EXPECT_NE(text.find(part), std::string::npos) << text;
    EXPECT_EQ(text.find("Cost"), std::string::npos) << text;
  }
}

// Random columns whose texts repair alike, learned into nodes; then data
// of some of those columns in another order. With the names the learners
// gave, every column finds the node made of it; with the names gone
// (each node's name its identifier), a column finds its own node, stays
// unmatched or is refused, but never feeds another column's node.
TEST(ColumnNodes, NeverAnotherColumnsNode) {
  const std::vector<std::string> pool = {"",    "",      "a/b", "a-b",  "a_b", "a_b_1", "a+b",  "5",
                                         "5-6", "x5",    "x5_1", "7",   "x",   "x_1",   "x_2",  "b c",
                                         "b_c", "b\tc", "1",   "x1_1", "_",   "a b_1", "a/b_1"};
  int findings = 0;
  for (int seed = 0; seed < tarsk_test::SeedCount(300); seed++) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::vector<std::string> texts = pool;
    std::shuffle(texts.begin(), texts.end(), rng);
    texts.resize(2 + rng() % 8);
    // Identifiers are unique in a data set; the empty text may repeat.
    std::vector<std::string> distinct;
    for (const std::string& t : texts)
      if (t.empty() || std::find(distinct.begin(), distinct.end(), t) == distinct.end()) distinct.push_back(t);
    VRK_dataset learnedFrom = ColumnsOf(distinct);
    VRK_network net;
    learnedFrom.CreateNetworkNodes(net);
    ASSERT_EQ(net.GetNumberOfNodes(), static_cast<int>(distinct.size()));
    // The node made of each column, by position.
    std::vector<std::string> nodeOfColumn;
    for (int c = 0; c < learnedFrom.GetNumberOfVariables(); c++) nodeOfColumn.push_back(learnedFrom.GetVariableId(c));
    // Some of the columns, in another order. The empty texts, told apart
    // only by their order, come all or none, in their order.
    std::vector<size_t> picked, empties;
    bool withEmpties = rng() % 2 == 0;
    for (size_t k = 0; k < distinct.size(); k++) {
      if (distinct[k].empty() ? withEmpties : rng() % 3 != 0) picked.push_back(k);
      if (distinct[k].empty() && withEmpties) empties.push_back(k);
    }
    if (picked.empty()) continue;
    std::shuffle(picked.begin(), picked.end(), rng);
    size_t nextEmpty = 0;
    for (size_t& k : picked)
      if (distinct[k].empty()) k = empties[nextEmpty++];
    std::vector<std::string> columns;
    for (size_t k : picked) columns.push_back(distinct[k]);
    for (bool namesKept : {true, false}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (namesKept ? ", names kept" : ", names lost"));
      VRK_network copy(net, 0);
      if (!namesKept)
        for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h))
          copy.GetNode(h)->Header().SetName(copy.GetNode(h)->GetId());
      VRK_dataset data = ColumnsOf(columns);
      std::vector<int> nodes;
      std::string error;
      int status = VRK_columnNodes(data, copy, nodes, error);
      for (size_t i = 0; i < picked.size() && status == 0; i++) {
        int h = nodes[i];
        if (h < 0) {
          if (namesKept) ADD_FAILURE() << "column '" << columns[i] << "' unmatched";
        } else if (copy.GetNode(h)->GetId() != nodeOfColumn[picked[i]]) {
          ADD_FAILURE() << "column '" << columns[i] << "' fed to node " << copy.GetNode(h)->GetId()
                        << ", made of another column (its own is " << nodeOfColumn[picked[i]] << ")";
          findings++;
        }
      }
      if (namesKept) {
        EXPECT_EQ(status, 0) << error;
      }
      if (status != 0) {
        EXPECT_EQ(status, -4) << error;
      }
    }
  }
  EXPECT_EQ(findings, 0);
}

}  // namespace

}  // namespace column_nodes_test
