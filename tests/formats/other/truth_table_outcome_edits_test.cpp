// A truth table stays one after the outcome edits of its parent and its
// own, in memory and through every writer: the posteriors after the edit
// (worked out by hand below) come back from each format's file. A truth
// table row that is not one outcome, which the generic table setter may
// leave, is refused by the native formats, which name one outcome per row,
// and comes back as it was from the formats that write the numbers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace truth_table_outcome_edits_test {

namespace {

using tarsk_test::AddWithOutcomes;
using tarsk_test::LogText;
using tarsk_test::OutcomeIdsOf;
using tarsk_test::TableOf;
using tarsk_test::ValueOf;

const char* const kFormats[] = {"dne", "dsc", "net", "erg", "bif", "vrk", "xvrk"};

VRK_nodeDef* Def(VRK_network& net, int h) { return net.GetNode(h)->GetDefinition(); }

// Named as identified, so that XMLBIF, which keeps names only, derives the
// same identifiers again.
int Add(VRK_network& net, int type, const char* id, const std::vector<const char*>& outcomes,
        const std::vector<int>& parents) {
  int h = AddWithOutcomes(net, type, id, outcomes, parents);
  net.GetNode(h)->Header().SetName(id);
  return h;
}

VRK_stringArray Ids(std::initializer_list<const char*> list) {
  VRK_stringArray a;
  for (const char* id : list) a.Add(id);
  return a;
}

VRK_intArray Map(std::initializer_list<int> list) {
  VRK_intArray a;
  for (int i : list) a.Add(i);
  return a;
}

// A, then the truth table B that copies it (row i names outcome i), then
// the edit, then A's prior. Expected: B's beliefs, and A's given B's
// outcome `evidence`.
struct Case {
  const char* name;
  std::vector<const char*> outcomesOfA, outcomesOfB;
  std::function<int(VRK_network&, int a, int b)> edit;
  std::vector<double> priorOfA;
  std::vector<double> beliefsOfB;
  int evidence;
  std::vector<double> aGivenB;
};

std::vector<Case> Cases() {
  return {
      // Row x names b0: B = (0.2 + 0.5, 0.3).
      {"a new outcome of the parent",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int a, int) { return Def(net, a)->AddOutcome("x"); },
       {0.2, 0.3, 0.5},
       {0.7, 0.3},
       0,
       {0.2 / 0.7, 0, 0.5 / 0.7}},
      // A becomes (a1, y, a0) with y new: rows name b1, b0, b0.
      {"the parent's outcomes set anew with a new one",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int a, int) {
         return Def(net, a)->ChangeOrderOfOutcomesWithAddAndRemove(Ids({"a1", "y", "a0"}), Map({1, -1, 0}));
       },
       {0.1, 0.6, 0.3},
       {0.9, 0.1},
       0,
       {0, 0.6 / 0.9, 0.3 / 0.9}},
      // A's new a2 and a3 name b0.
      {"the parent's outcome count raised",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int a, int) { return Def(net, a)->SetNumberOfOutcomes(4); },
       {0.1, 0.2, 0.3, 0.4},
       {0.8, 0.2},
       0,
       {0.125, 0, 0.375, 0.5}},
      // a0's row named b0, and names b1 now, the first left: B = (0.1 + 0.3, 0.6).
      {"the outcome a row names removed",
       {"a0", "a1", "a2"},
       {"b0", "b1", "b2"},
       [](VRK_network& net, int, int b) { return Def(net, b)->RemoveOutcome(0); },
       {0.1, 0.3, 0.6},
       {0.4, 0.6},
       0,
       {0.25, 0.75, 0}},
      {"the node's outcomes set anew, all new",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int, int b) {
         return Def(net, b)->ChangeOrderOfOutcomesWithAddAndRemove(Ids({"p", "q"}), Map({-1, -1}));
       },
       {0.3, 0.7},
       {1, 0},
       0,
       {0.3, 0.7}},
      // b0 goes, so a0's row names b1 (kept), and q comes first.
      {"the node's outcomes set anew, one new and one kept",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int, int b) {
         return Def(net, b)->ChangeOrderOfOutcomesWithAddAndRemove(Ids({"q", "b1"}), Map({-1, 1}));
       },
       {0.3, 0.7},
       {0, 1},
       1,
       {0.3, 0.7}},
  };
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); i++) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " " << i;
}

// B's beliefs, then A's given B's outcome.
void ExpectPosteriors(VRK_network& net, const Case& c) {
  int a = net.FindNode("A"), b = net.FindNode("B");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << LogText(net);
  ExpectNear(ValueOf(net, b), c.beliefsOfB, "beliefs of B");
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(c.evidence), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << LogText(net);
  ExpectNear(ValueOf(net, a), c.aGivenB, "A given B");
  ASSERT_EQ(net.GetNode(b)->GetValue()->ClearEvidence(), 0);
}

TEST(TruthTableOutcomeEdits, PosteriorsInMemoryAndFromEveryFormat) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    VRK_network net;
    int a = Add(net, VRK_nodeDef::kCpt, "A", c.outcomesOfA, {});
    int b = Add(net, VRK_nodeDef::kTruthTable, "B", c.outcomesOfB, {a});
    VRK_intArray copy;
    for (size_t i = 0; i < c.outcomesOfA.size(); i++) copy.Add(static_cast<int>(i));
    ASSERT_EQ(static_cast<VRK_cpt*>(Def(net, b))->SetResultingStates(copy), 0);
    ASSERT_EQ(c.edit(net, a, b), 0) << LogText(net);
    ASSERT_EQ(Def(net, a)->SetDefinition(c.priorOfA), 0);
    ExpectPosteriors(net, c);
    for (const char* format : kFormats) {
      SCOPED_TRACE(format);
      std::string path = WriteTempFile(std::string("edited.") + format, "old content");
      ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
      int bb = back.FindNode("B");
      ASSERT_GE(bb, 0);
      EXPECT_EQ(OutcomeIdsOf(back, bb), OutcomeIdsOf(net, b));
      EXPECT_EQ(OutcomeIdsOf(back, back.FindNode("A")), OutcomeIdsOf(net, a));
      // Deterministic rows are written exactly by every format.
      EXPECT_EQ(TableOf(back, bb), TableOf(net, b));
      ExpectPosteriors(back, c);
    }
  }
}

// B over A (3 outcomes) with a row set to numbers that name no single
// outcome. Such a row comes back as it was, or the write is refused naming
// the row, and the old file stays.
TEST(TruthTableOutcomeEdits, ARowThatIsNotOneOutcomeIsWrittenAsItIsOrRefused) {
  struct Row {
    std::vector<double> items;
    const char* shown;
  };
  const std::vector<Row> rows = {{{0.5, 0.5}, "(0.5, 0.5)"}, {{0.25, 0.75}, "(0.25, 0.75)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    VRK_network net;
    int a = Add(net, VRK_nodeDef::kCpt, "A", {"a0", "a1", "a2"}, {});
    int b = Add(net, VRK_nodeDef::kTruthTable, "B", {"b0", "b1"}, {a});
    std::vector<double> table = {1, 0, 0, 1, 0, 1};
    table[2] = row.items[0];
    table[3] = row.items[1];
    ASSERT_EQ(Def(net, b)->SetDefinition(table), 0);
    for (const char* format : kFormats) {
      SCOPED_TRACE(format);
      std::string path = WriteTempFile(std::string("inexact.") + format, "old content");
      int r = net.WriteFile(path.c_str());
      if (std::string(format) == "vrk" || std::string(format) == "xvrk") {
        EXPECT_NE(r, 0);
        std::string expected = std::string("row 1 of its truth table is ") + row.shown + ", not one outcome";
        EXPECT_NE(LogText(net).find(expected), std::string::npos) << LogText(net);
        EXPECT_NE(LogText(net).find("'B'"), std::string::npos) << LogText(net);
        EXPECT_EQ(ReadWholeFile(path), "old content");
        net.GetLogger()->Flush();
        continue;
      }
      ASSERT_EQ(r, 0) << LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
      EXPECT_EQ(TableOf(back, back.FindNode("B")), table);
    }
  }
}

}  // namespace

}  // namespace truth_table_outcome_edits_test
