// The readers hold the table a node's parents make against the size of the
// file before they add the arcs, so that a short file naming dozens of
// parents is refused cheaply. That check must never refuse what a writer
// made: every node kind a format writes reads back equal at sizes just past
// the check's threshold (a table of 2^20 entries), where a truth table or
// a utility gives one name or number per parent configuration and a
// canonical node a few parameters per parent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "formats/native/declared_table.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/sanitizer.h"
#include "support/temp_files.h"

namespace large_declared_tables_test {

namespace {

using tarsk_test::LogText;

const char* const kFormats[] = {"vrk", "xvrk", "dne", "net", "dsc", "erg", "bif"};

// Adds n parents of the given outcome count, named P0, P1, ... (their
// names equal to their identifiers, as XMLBIF keeps names only), with
// uniform priors.
std::vector<int> AddParents(VRK_network& net, int n, int outcomes) {
  std::vector<int> parents;
  for (int i = 0; i < n; i++) {
    const std::string id = "P" + std::to_string(i);
    int h = tarsk_test::AddNode(net, VRK_nodeDef::kCpt, id.c_str(), outcomes);
    net.GetNode(h)->Header().SetName(id.c_str());
    parents.push_back(h);
  }
  return parents;
}

// The child "C" of the type over the parents, with outcomes named by
// single letters (a, b, ...: the shortest files, the hardest for the check;
// none for a utility); the arcs are added one by one, as a reader adds them.
int AddChild(VRK_network& net, int type, int outcomes, const std::vector<int>& parents) {
  static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h",
                                         "i", "j", "k", "l", "m", "n", "o", "p"};
  const std::vector<const char*> ids(kLetters, kLetters + outcomes);
  int c = tarsk_test::AddWithOutcomes(net, type, "C", ids, parents);
  net.GetNode(c)->Header().SetName("C");
  return c;
}

// Entries that differ from row to row and take few digits: k/8.
std::vector<double> ProbabilityTable(long long rows, int outcomes) {
  std::vector<double> table;
  table.reserve(static_cast<size_t>(rows * outcomes));
  for (long long r = 0; r < rows; r++) {
    const int hot = static_cast<int>(r % outcomes);
    for (int k = 0; k < outcomes; k++)
      table.push_back(outcomes == 2 ? (k == hot ? 0.875 : 0.125) : (k == hot ? 1.0 : 0.0));
  }
  return table;
}

struct Kind {
  const char* name;
  std::function<void(VRK_network&)> build;
};

std::vector<Kind> Kinds() {
  return {
      // 19 binary parents and two outcomes: 2^20 probabilities.
      {"probability table",
       [](VRK_network& net) {
         int c = AddChild(net, VRK_nodeDef::kCpt, 2, AddParents(net, 19, 2));
         EXPECT_EQ(net.GetNode(c)->GetDefinition()->SetDefinition(ProbabilityTable(1 << 19, 2)), 0);
       }},
      // 19 binary parents: 2^19 resulting outcomes for 2^20 entries.
      {"truth table of two outcomes",
       [](VRK_network& net) {
         int c = AddChild(net, VRK_nodeDef::kTruthTable, 2, AddParents(net, 19, 2));
         VRK_intArray results;
         for (int r = 0; r < (1 << 19); r++) results.Add((r * 7 / 3) % 2);
         EXPECT_EQ(static_cast<VRK_cpt*>(net.GetNode(c)->GetDefinition())->SetResultingStates(results), 0);
       }},
      // 16 binary parents and 16 outcomes: 2^16 resulting outcomes for
      // 2^20 entries.
      {"truth table of sixteen outcomes",
       [](VRK_network& net) {
         int c = AddChild(net, VRK_nodeDef::kTruthTable, 16, AddParents(net, 16, 2));
         VRK_intArray results;
         for (int r = 0; r < (1 << 16); r++) results.Add((r * 5 + r / 16) % 16);
         EXPECT_EQ(static_cast<VRK_cpt*>(net.GetNode(c)->GetDefinition())->SetResultingStates(results), 0);
       }},
      // 20 binary parents: 2^20 utilities.
      {"utility",
       [](VRK_network& net) {
         int c = AddChild(net, VRK_nodeDef::kUtility, 0, AddParents(net, 20, 2));
         std::vector<double> values;
         for (int r = 0; r < (1 << 20); r++) values.push_back(r % 13 - 6);
         EXPECT_EQ(net.GetNode(c)->GetDefinition()->SetDefinition(values), 0);
       }},
      // A decision holds no table over its parents.
      {"decision", [](VRK_network& net) { AddChild(net, VRK_nodeDef::kDecision, 3, AddParents(net, 20, 2)); }},
      // Canonical nodes: a few parameters per parent, expanded to 2^20
      // entries by the formats that hold tables only.
      {"noisy-MAX", [](VRK_network& net) { AddChild(net, VRK_nodeDef::kNoisyMax, 2, AddParents(net, 19, 2)); }},
      {"noisy-adder",
       [](VRK_network& net) { AddChild(net, VRK_nodeDef::kNoisyAdder, 2, AddParents(net, 19, 2)); }},
  };
}

// Whether the format writes a node of the kind at all: tried on the same
// kind over a single parent.
bool FormatWritesKind(const std::string& format, int type, int outcomes) {
  VRK_network net;
  AddChild(net, type, outcomes, AddParents(net, 1, 2));
  return net.WriteFile(TempFilePath("small." + format).c_str()) == 0;
}

// The kinds, by their place in Kinds(), in every format: one case each, as
// each reads and writes a million numbers or names.
class LargeDeclaredTables : public ::testing::TestWithParam<std::tuple<const char*, size_t>> {};

TEST_P(LargeDeclaredTables, ReadsBackEqual) {
  const std::string format = std::get<0>(GetParam());
  // Under the address sanitizer a million numbers take a minute a format:
  // there one kind per format (the one the check once refused) shows that
  // the large paths handle memory soundly; the optimised build reads all.
  if (TARSK_TEST_ASAN && std::get<1>(GetParam()) != 1) GTEST_SKIP() << "every kind is read in the optimised build";
  const Kind kind = Kinds()[std::get<1>(GetParam())];
  SCOPED_TRACE(kind.name);
  VRK_network net;
  kind.build(net);
  if (HasFailure()) return;
  const int c = net.FindNode("C");
  const int type = net.GetNode(c)->GetType();
  std::vector<int> parents;
  for (int i = 0; i < net.GetNode(c)->Parents().GetSize(); i++) parents.push_back(net.GetNode(c)->Parents()[i]);
  // Past the threshold, or the case would not try the check.
  if (type != VRK_nodeDef::kDecision) {
    EXPECT_GE(VRK_declaredTableEntries(net, c, parents), kLargeDeclaredEntries);
  }
  const std::string path = TempFilePath("large." + format);
  if (net.WriteFile(path.c_str()) != 0) {
    // Refused only for its kind, whatever the size.
    EXPECT_FALSE(FormatWritesKind(format, type, std::max(0, net.GetNode(c)->GetDefinition()->GetNumberOfOutcomes())))
        << LogText(net);
    return;
  }
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  const int b = back.FindNode("C");
  ASSERT_GE(b, 0);
  const int backType = back.GetNode(b)->GetType();
  if (format == "vrk" || format == "xvrk") {
    EXPECT_EQ(backType, type);
  }
  if (backType == type) {
    EXPECT_EQ(tarsk_test::FirstTableDifference(net, back), "");
  } else {
    // A canonical node comes back as the table it expands to.
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(back, b), tarsk_test::OutcomeIdsOf(net, c));
    EXPECT_EQ(back.GetNode(b)->Parents().GetSize(), static_cast<int>(parents.size()));
    EXPECT_TRUE(tarsk_test::ExpandedOf(back, b) == tarsk_test::ExpandedOf(net, c));
  }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<const char*, size_t>>& info) {
  std::string name = std::string(std::get<0>(info.param)) + "_" + Kinds()[std::get<1>(info.param)].name;
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(WrittenFormats, LargeDeclaredTables,
                         ::testing::Combine(::testing::ValuesIn(kFormats), ::testing::Range<size_t>(0, Kinds().size())),
                         CaseName);

// Another tool writes a deterministic node as a function table: a state
// name per parent configuration. 16 binary parents and 16 states make a
// table of 2^20 entries from 2^16 names.
TEST(LargeDeclaredTables, FunctionTableOfAnotherToolReadsWhole) {
  const int kParentCount = 16;
  const int kRows = 1 << kParentCount;
  const char* const kStates = "abcdefghijklmnop";
  auto stateOfRow = [](int r) { return (r * 5 + r / 16) % 16; };
  std::string text = "// ~->[DNET-1]->~\n\nbnet Wide {\n";
  std::string parentList;
  for (int i = 0; i < kParentCount; i++) {
    const std::string id = "P" + std::to_string(i);
    text += "node " + id + " {\n\tkind = NATURE;\n\tdiscrete = TRUE;\n\tchance = CHANCE;\n\tstates = (y, n);\n"
            "\tparents = ();\n\tprobs = (0.5, 0.5);\n\t};\n";
    parentList += (i > 0 ? ", " : "") + id;
  }
  text += "node C {\n\tkind = NATURE;\n\tdiscrete = TRUE;\n\tchance = DETERMIN;\n\tstates = (";
  for (int k = 0; k < 16; k++) text += std::string(k > 0 ? ", " : "") + kStates[k];
  text += ");\n\tparents = (" + parentList + ");\n\tfunctable = (";
  for (int r = 0; r < kRows; r++) text += std::string(r > 0 ? ", " : "") + kStates[stateOfRow(r)];
  text += ");\n\t};\n};\n";
  // Under half a byte per entry: more than the file's bytes could give as
  // numbers.
  ASSERT_LT(static_cast<long long>(text.size()), (1LL << 20) * 2);
  const std::string path = WriteTempFile("function_table.dne", text);
  VRK_network net;
  ASSERT_EQ(net.ReadFile(path.c_str()), 0) << LogText(net);
  const int c = net.FindNode("C");
  ASSERT_GE(c, 0);
  EXPECT_EQ(net.GetNode(c)->GetType(), VRK_nodeDef::kTruthTable);
  ASSERT_EQ(net.GetNode(c)->Parents().GetSize(), kParentCount);
  // The first parent varies slowest, each row is the indicator of its state.
  const std::vector<double> table = tarsk_test::ExpandedOf(net, c);
  ASSERT_EQ(table.size(), static_cast<size_t>(kRows) * 16);
  int wrong = 0;
  for (int r = 0; r < kRows; r++)
    for (int k = 0; k < 16; k++)
      if (table[static_cast<size_t>(r) * 16 + k] != (k == stateOfRow(r) ? 1.0 : 0.0)) wrong++;
  EXPECT_EQ(wrong, 0);
}

}  // namespace

}  // namespace large_declared_tables_test
