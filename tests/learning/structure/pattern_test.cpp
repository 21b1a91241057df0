// Learned patterns: graph tests, orientation into a DAG, networks from them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "network/network.h"
#include "network/node.h"
#include "sampled_data.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"

namespace pattern_test {

namespace {

VRK_pattern Build(int n, const std::vector<std::vector<int>>& marks) {
  VRK_pattern p;
  p.SetSize(n);
  for (const auto& m : marks) p.SetEdge(m[0], m[1], m[2]);
  return p;
}

VRK_pattern Undirected(int n, const std::vector<std::pair<int, int>>& edges) {
  VRK_pattern p;
  p.SetSize(n);
  for (auto e : edges) {
    p.SetEdge(e.first, e.second, 1);
    p.SetEdge(e.second, e.first, 1);
  }
  return p;
}

// The arcs of a DAG pattern as "a>b" texts, row by row.
std::vector<std::string> Arcs(const VRK_pattern& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.GetSize(); i++)
    for (int j = 0; j < p.GetSize(); j++)
      if (p.GetEdge(i, j) == 2) out.push_back(std::to_string(i) + ">" + std::to_string(j));
  return out;
}

TEST(Pattern, CycleAndDagTests) {
  VRK_pattern empty;
  EXPECT_EQ(empty.GetSize(), 0);
  EXPECT_FALSE(empty.HasCycle());
  EXPECT_TRUE(empty.IsDAG());
  VRK_pattern twoWay = Build(2, {{0, 1, 2}, {1, 0, 2}});
  EXPECT_FALSE(twoWay.IsDAG());
  EXPECT_FALSE(twoWay.HasCycle());  // two-way arcs are never followed
  VRK_pattern cycle = Build(3, {{0, 1, 2}, {1, 2, 2}, {2, 0, 2}});
  EXPECT_TRUE(cycle.HasCycle());
  EXPECT_FALSE(cycle.IsDAG());
  VRK_pattern single = Build(2, {{0, 1, 1}});
  EXPECT_FALSE(single.HasCycle());
  EXPECT_FALSE(single.IsDAG());
  EXPECT_TRUE(single.HasDirectedPath(1, 1));
}

TEST(Pattern, SetSizeKeepsTheOverlap) {
  VRK_pattern p = Build(2, {{0, 1, 2}, {1, 0, 1}, {0, 0, 1}});
  p.SetSize(3);
  EXPECT_EQ(p.GetEdge(0, 1), 2);
  EXPECT_EQ(p.GetEdge(1, 0), 1);
  EXPECT_EQ(p.GetEdge(2, 1), 0);
  EXPECT_EQ(p.GetEdge(1, 2), 0);
  p.SetSize(1);
  EXPECT_EQ(p.GetSize(), 1);
  EXPECT_EQ(p.GetEdge(0, 0), 1);
}

TEST(Pattern, OrientationCases) {
  struct Case {
    const char* name;
    VRK_pattern input;
    std::vector<std::string> arcs;
  };
  std::vector<Case> cases = {
      // The consistent extension removes 0 first (1 -> 0), then 1 (2 -> 1).
      {"chain", Undirected(3, {{0, 1}, {1, 2}}), {"1>0", "2>1"}},
      // A chordless four-cycle has no consistent extension: the layer
      // fallback orients from the lower index to the higher.
      {"four-cycle", Undirected(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}), {"0>1", "0>3", "1>2", "2>3"}},
      {"two-way arc", Build(2, {{0, 1, 2}, {1, 0, 2}}), {"0>1"}},
      // Arcs stay; the undirected edge avoids a new collider at 1.
      {"arc then edge", Build(3, {{0, 1, 2}, {1, 2, 1}, {2, 1, 1}}), {"0>1", "1>2"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_pattern out;
    ASSERT_EQ(OrientPatternToDag(c.input, out), 0);
    EXPECT_TRUE(out.IsDAG());
    EXPECT_EQ(Arcs(out), c.arcs);
  }
}

TEST(Pattern, CyclicArcsCannotBeOriented) {
  VRK_pattern cycle = Build(3, {{0, 1, 2}, {1, 2, 2}, {2, 0, 2}});
  VRK_pattern before = cycle;
  EXPECT_FALSE(cycle.ToDAG());
  EXPECT_EQ(Arcs(cycle), Arcs(before));
  VRK_dataset data = tarsk_test::MakeDiscreteData({"x", "y", "z"}, {{0, 1}, {1, 0}, {0, 1}});
  VRK_network net;
  EXPECT_FALSE(cycle.MakeNetwork(data, net));
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
}

TEST(Pattern, MakeNetworkOrientsAndNamesNodes) {
  VRK_dataset data = tarsk_test::MakeDiscreteData({"1st", "y", "z"}, {{0, 1}, {1, 0}, {0, 1}});
  VRK_pattern p = Undirected(3, {{0, 1}, {1, 2}});
  VRK_network net;
  ASSERT_TRUE(p.MakeNetwork(data, net));
  EXPECT_TRUE(p.IsDAG());  // the pattern itself now holds the DAG
  ASSERT_EQ(net.GetNumberOfNodes(), 3);
  EXPECT_STREQ(net.GetNode(0)->Header().GetId(), "x1st");
  EXPECT_STREQ(net.GetNode(0)->Header().GetName(), "1st");
  EXPECT_EQ(net.GetNode(1)->Parents().GetSize(), 1);
  EXPECT_EQ(net.GetNode(1)->Parents()[0], 2);
  EXPECT_EQ(net.GetNode(0)->Parents()[0], 1);
  const VRK_idArray* states = net.GetNode(0)->GetDefinition()->GetOutcomeIds();
  EXPECT_STREQ((*states)[0], "s0");
  // A data set with fewer variables than the pattern is refused, and so is
  // one with more: pattern variable k is column k, one for one, and a
  // smaller pattern would leave the last columns out of the network.
  VRK_dataset small = tarsk_test::MakeDiscreteData({"x"}, {{0, 1}});
  VRK_dataset wide = tarsk_test::MakeDiscreteData({"1st", "y", "z", "w"}, {{0, 1}, {1, 0}, {0, 1}, {1, 1}});
  for (const VRK_dataset* other : {&small, &wide}) {
    VRK_network refused;
    VRK_pattern before = p;
    EXPECT_FALSE(p.MakeNetwork(*other, refused)) << other->GetNumberOfVariables();
    EXPECT_EQ(refused.GetNumberOfNodes(), 0);
    EXPECT_EQ(Arcs(p), Arcs(before));
  }
}

// A comma-separated file of integer codes with a header line, read here
// without the engine: the column names and the rows of cells.
struct CodedFile {
  std::vector<std::string> ids;
  std::vector<std::vector<int>> rows;
};

CodedFile ReadCodedFile(const std::string& path) {
  CodedFile file;
  std::ifstream in(path);
  std::string line, cell;
  std::getline(in, line);
  std::istringstream header(line);
  while (std::getline(header, cell, ',')) file.ids.push_back(cell);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<int> row;
    while (std::getline(fields, cell, ',')) row.push_back(std::stoi(cell));
    file.rows.push_back(row);
  }
  return file;
}

std::vector<std::string> OutcomesOf(const VRK_network& net, int h) {
  std::vector<std::string> out;
  const VRK_idArray* ids = net.GetNode(h)->GetDefinition()->GetOutcomeIds();
  for (int k = 0; k < ids->GetSize(); k++) out.push_back((*ids)[k]);
  return out;
}

// The probabilities that parameter learning gives complete data without a
// prior: the counts, where one of them is 0 each plus 1/n, normalized.
std::vector<double> Smoothed(const std::vector<int>& counts) {
  double n = static_cast<double>(counts.size()), add = 0, total = 0;
  for (int c : counts) add = c == 0 ? 1 / n : add;
  std::vector<double> out;
  for (int c : counts) total += c + add;
  for (int c : counts) out.push_back((c + add) / total);
  return out;
}

// Every table entry of the node whose parent configuration the file holds
// equals the smoothed frequency counted from the file's rows.
void ExpectTablesAreFrequencies(VRK_network& net, const CodedFile& file) {
  std::map<std::string, size_t> column;
  for (size_t c = 0; c < file.ids.size(); c++) column[file.ids[c]] = c;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    size_t own = column.at(node->GetId());
    int outcomes = node->GetDefinition()->GetNumberOfOutcomes();
    std::vector<size_t> parents;
    std::vector<int> sizes;
    for (int k = 0; k < node->Parents().GetSize(); k++) {
      parents.push_back(column.at(net.GetNode(node->Parents()[k])->GetId()));
      sizes.push_back(net.GetNode(node->Parents()[k])->GetDefinition()->GetNumberOfOutcomes());
    }
    std::map<int, std::vector<int>> counts;  // parent configuration -> counts per code
    for (const std::vector<int>& row : file.rows) {
      int config = 0;
      for (size_t k = 0; k < parents.size(); k++) config = config * sizes[k] + row[parents[k]];
      std::vector<int>& n = counts[config];
      n.resize(static_cast<size_t>(outcomes), 0);
      n[static_cast<size_t>(row[own])]++;
    }
    std::vector<double> table = tarsk_test::TableOf(net, h);
    for (const auto& entry : counts) {
      std::vector<double> expected = Smoothed(entry.second);
      for (int x = 0; x < outcomes; x++)
        EXPECT_NEAR(table[static_cast<size_t>(entry.first * outcomes + x)], expected[static_cast<size_t>(x)], 1e-12)
            << node->GetId() << ", parent configuration " << entry.first << ", code " << x;
    }
  }
}

// Integer-coded columns have no state names: their cells are outcome
// indices. PC's network gives each such node an outcome per code, named as
// naive Bayes names them, and EM then learns the counted frequencies.
TEST(Pattern, NetworkOfIntegerCodedDataFitsIt) {
  const std::string path = std::string(TARSK_TEST_DATA) + "/learning/alarm_3000.csv";
  CodedFile file = ReadCodedFile(path);
  ASSERT_EQ(file.ids.size(), 37u);
  ASSERT_EQ(file.rows.size(), 3000u);
  VRK_dataset data;
  std::string error;
  ASSERT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  VRK_pattern pattern;
  ASSERT_EQ(VRK_pc::Learn(VRK_pc(), data, pattern, nullptr, &error), 0) << error;
  VRK_network net;
  ASSERT_TRUE(pattern.MakeNetwork(data, net));
  ASSERT_EQ(net.GetNumberOfNodes(), 37);
  VRK_dataset copy = data;
  VRK_network bayes;
  VRK_naiveBayes nb;
  nb.classVariableId = file.ids[0];
  ASSERT_EQ(nb.Learn(copy, bayes, nullptr, nullptr), 0);
  int wide = 0;
  for (size_t c = 0; c < file.ids.size(); c++) {
    std::map<int, int> codes;
    for (const std::vector<int>& row : file.rows) codes[row[c]]++;
    // The file codes every column 0 ... k - 1.
    ASSERT_EQ(codes.begin()->first, 0) << file.ids[c];
    ASSERT_EQ(codes.rbegin()->first + 1, static_cast<int>(codes.size())) << file.ids[c];
    std::vector<std::string> expected;
    for (const auto& code : codes) expected.push_back("x" + std::to_string(code.first));
    int h = net.FindNode(file.ids[c].c_str());
    ASSERT_GE(h, 0) << file.ids[c];
    EXPECT_EQ(OutcomesOf(net, h), expected) << file.ids[c];
    EXPECT_EQ(OutcomesOf(bayes, bayes.FindNode(file.ids[c].c_str())), expected) << file.ids[c];
    wide += codes.size() > 2 ? 1 : 0;
  }
  EXPECT_EQ(wide, 24);  // the columns that two default outcomes would not hold
  std::vector<VRK_dataMatch> matches;
  ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
  VRK_em em;
  em.seed = 5;
  ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << tarsk_test::LogText(net);
  ExpectTablesAreFrequencies(net, file);
}

// Codes that do not start at 0 or leave gaps give one outcome per code as
// well, named after it; matching the data set to the network takes each code
// to the outcome of its name, and EM learns the codes' frequencies.
TEST(Pattern, NodesOfCodesFromOneOrWithGaps) {
  struct Case {
    const char* name;
    std::vector<int> cells;
    std::vector<std::string> outcomes;
  };
  const std::vector<Case> cases = {
      {"from 1", {1, 2, 3, 1, 2, 3}, {"x1", "x2", "x3"}},
      {"gaps", {2, 5, 9, 2, 5, 2}, {"x2", "x5", "x9"}},
      {"negative", {-3, 4, -3, 4, -3, 0}, {"x_3", "x0", "x4"}},
      // One outcome is no node: the definition keeps its two defaults.
      {"one code", {1, 1, 1, 1, 1, 1}, {"State0", "State1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VRK_dataset data;
    data.AddIntVariable("a", -99);
    data.AddIntVariable("b");
    data.SetNumberOfRecords(static_cast<int>(c.cells.size()));
    for (size_t r = 0; r < c.cells.size(); r++) {
      data.SetInt(0, static_cast<int>(r), c.cells[r]);
      data.SetInt(1, static_cast<int>(r), static_cast<int>(r % 2));
    }
    VRK_pattern p;
    p.SetSize(2);
    p.SetEdge(0, 1, 2);
    VRK_network net;
    ASSERT_TRUE(p.MakeNetwork(data, net));
    EXPECT_EQ(OutcomesOf(net, 0), c.outcomes);
    EXPECT_EQ(OutcomesOf(net, 1), (std::vector<std::string>{"x0", "x1"}));
    if (c.outcomes[0] == "State0") continue;
    std::vector<VRK_dataMatch> matches;
    std::string error;
    ASSERT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    VRK_em em;
    em.seed = 2;
    ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << tarsk_test::LogText(net);
    std::vector<int> counts(c.outcomes.size(), 0);
    for (int x : c.cells)
      for (size_t k = 0; k < c.outcomes.size(); k++)
        if (c.outcomes[k] == "x" + std::string(x < 0 ? "_" : "") + std::to_string(x < 0 ? -x : x)) counts[k]++;
    std::vector<double> table = tarsk_test::TableOf(net, 0), expected = Smoothed(counts);
    ASSERT_EQ(table.size(), expected.size());
    for (size_t k = 0; k < table.size(); k++) EXPECT_NEAR(table[k], expected[k], 1e-12) << "outcome " << k;
  }
}

TEST(Pattern, SetFromNetworkWithAFreedSlot) {
  VRK_network net;
  int a = tarsk_test::AddCpt(net, "a", 2);
  int b = tarsk_test::AddCpt(net, "b", 2);
  int c = tarsk_test::AddCpt(net, "c", 2, {a});
  net.DeleteNode(b);
  VRK_pattern p;
  p.Set(net);  // handle 2 must have its row although only 2 nodes live
  ASSERT_EQ(p.GetSize(), 3);
  EXPECT_EQ(p.GetEdge(a, c), 2);
  EXPECT_EQ(p.GetEdge(c, a), 0);
}

}  // namespace

}  // namespace pattern_test
