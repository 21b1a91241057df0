// A truth table stays one after the outcome edits of its parent and its
// own, in memory and through every writer: the posteriors after the edit
// (worked out by hand below) come back from each format's file. A truth
// table row that is not one outcome, which the generic table setter may
// leave, is refused by the native formats, which name one outcome per row,
// and comes back as it was from the formats that write the numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/seed_count.h"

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
      // As removing b2 would: a2's row names b0, the first outcome left;
      // the rows naming b0 and b1 keep them. B = (0.1 + 0.6, 0.3).
      {"the node's outcome count lowered",
       {"a0", "a1", "a2"},
       {"b0", "b1", "b2"},
       [](VRK_network& net, int, int b) { return Def(net, b)->SetNumberOfOutcomes(2); },
       {0.1, 0.3, 0.6},
       {0.7, 0.3},
       0,
       {0.1 / 0.7, 0, 0.6 / 0.7}},
      // The rows keep b0 and b1; the new outcome is named by none.
      {"the node's outcome count raised",
       {"a0", "a1"},
       {"b0", "b1"},
       [](VRK_network& net, int, int b) { return Def(net, b)->SetNumberOfOutcomes(3); },
       {0.3, 0.7},
       {0.3, 0.7, 0},
       1,
       {0, 1}},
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

// ---- Random sequences of outcome edits ----------------------------------------

// What T (a truth table over P and Q, with the child C) should name for
// each pair of parent outcomes, kept by identifier beside the engine: the
// rows of a new parent outcome name T's first outcome, a row whose outcome
// goes names the first outcome left (after a whole new outcome list, the
// first old one kept, else the first new one).
struct Model {
  std::vector<std::string> p, q, t;
  std::map<std::pair<std::string, std::string>, std::string> named;
};

// T's rows as its outcome identifiers, "" for a row that is not one outcome.
std::vector<std::string> RowsOfT(VRK_network& net, int t) {
  std::vector<std::string> ids = OutcomeIdsOf(net, t), out;
  std::vector<double> items = TableOf(net, t);
  const size_t n = ids.size();
  for (size_t start = 0; start + n <= items.size(); start += n) {
    std::string row;
    int ones = 0, zeros = 0;
    for (size_t j = 0; j < n; j++) {
      if (items[start + j] == 1.0) row = ids[j], ones++;
      zeros += items[start + j] == 0.0;
    }
    out.push_back(ones == 1 && zeros == static_cast<int>(n) - 1 ? row : std::string());
  }
  return out;
}

std::vector<std::string> ExpectedRows(const Model& m) {
  std::vector<std::string> out;
  for (const std::string& a : m.p)
    for (const std::string& b : m.q) out.push_back(m.named.at({a, b}));
  return out;
}

// One random outcome edit of P, Q or T, applied to the engine and the
// model alike; a text that says what it did.
std::string RandomEdit(VRK_network& net, Model& m, std::mt19937& rng, int& fresh) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int which = pick(3);
  const char* names[] = {"P", "Q", "T"};
  int h = net.FindNode(names[which]);
  std::vector<std::string>& ids = which == 0 ? m.p : which == 1 ? m.q : m.t;
  const std::vector<std::string> old = ids;
  const int n = static_cast<int>(ids.size());
  // The model's parents, with one parent's list replaced.
  auto renamed = [&](const std::vector<std::string>& now, const std::map<std::string, std::string>& from) {
    decltype(m.named) named;
    std::vector<std::string> ps = which == 0 ? now : m.p, qs = which == 1 ? now : m.q;
    for (const std::string& a : ps)
      for (const std::string& b : qs) {
        std::string oa = which == 0 && from.count(a) ? from.at(a) : a;
        std::string ob = which == 1 && from.count(b) ? from.at(b) : b;
        auto at = m.named.find({oa, ob});
        named[{a, b}] = at != m.named.end() && (which != 0 || from.count(a)) && (which != 1 || from.count(b))
                            ? at->second
                            : m.t[0];
      }
    return named;
  };
  std::string text = std::string(names[which]) + ": ";
  int kind = pick(n > 2 ? 5 : 4);
  if (kind == 0) {  // an outcome inserted
    int at = pick(n + 1);
    std::string id = "n" + std::to_string(fresh++);
    EXPECT_EQ(Def(net, h)->InsertOutcome(at, id.c_str()), 0) << LogText(net);
    ids.insert(ids.begin() + at, id);
    text += "insert " + id + " at " + std::to_string(at);
  } else if (kind == 1) {  // a random order
    VRK_intArray permutation;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) permutation.Add(i);
    EXPECT_EQ(Def(net, h)->ChangeOrderOfOutcomes(permutation), 0) << LogText(net);
    for (int i = 0; i < n; i++) ids[static_cast<size_t>(i)] = old[static_cast<size_t>(order[static_cast<size_t>(i)])];
    text += "reorder";
  } else if (kind == 2 || kind == 3) {  // a whole new list: some kept (in any order), some new
    int count = 2 + pick(3);
    std::vector<int> keep;
    for (int i = 0; i < n; i++)
      if (pick(2) == 0) keep.push_back(i);
    std::shuffle(keep.begin(), keep.end(), rng);
    if (static_cast<int>(keep.size()) > count) keep.resize(static_cast<size_t>(count));
    VRK_stringArray list;
    VRK_intArray map;
    std::vector<std::string> now;
    size_t k = 0;
    for (int j = 0; j < count; j++) {
      bool kept = k < keep.size() && (pick(2) == 0 || count - j <= static_cast<int>(keep.size() - k));
      std::string id = kept ? old[static_cast<size_t>(keep[k])] : "n" + std::to_string(fresh++);
      map.Add(kept ? keep[k++] : -1);
      list.Add(id.c_str());
      now.push_back(id);
    }
    EXPECT_EQ(Def(net, h)->ChangeOrderOfOutcomesWithAddAndRemove(list, map), 0) << LogText(net);
    if (which == 2) {
      // Rows of a removed outcome: the first old outcome kept, else the
      // first new one.
      std::string first;
      for (const std::string& id : old)
        if (first.empty() && std::find(now.begin(), now.end(), id) != now.end()) first = id;
      for (const std::string& id : now)
        if (first.empty() && std::find(old.begin(), old.end(), id) == old.end()) first = id;
      for (auto& entry : m.named)
        if (std::find(now.begin(), now.end(), entry.second) == now.end()) entry.second = first;
      ids = now;
    } else {
      std::map<std::string, std::string> from;
      for (const std::string& id : now)
        if (std::find(old.begin(), old.end(), id) != old.end()) from[id] = id;
      m.named = renamed(now, from);
      ids = now;
    }
    text += "set " + std::to_string(count) + " outcomes, " + std::to_string(k) + " kept";
  } else {  // an outcome removed
    int at = pick(n);
    EXPECT_EQ(Def(net, h)->RemoveOutcome(at), 0) << LogText(net);
    std::string gone = ids[static_cast<size_t>(at)];
    ids.erase(ids.begin() + at);
    if (which == 2) {
      for (auto& entry : m.named)
        if (entry.second == gone) entry.second = ids[0];
    }
    text += "remove " + gone;
  }
  if (which != 2 && kind != 2 && kind != 3) {
    std::map<std::string, std::string> from;
    for (const std::string& id : ids)
      if (std::find(old.begin(), old.end(), id) != old.end()) from[id] = id;
    m.named = renamed(ids, from);
  }
  return text;
}

// Random outcome edits of a truth table's parents and its own outcomes:
// after each, every row of T names what the model says; then with random
// tables the posteriors (C observed) agree with enumeration over the joint,
// and every format gives them back.
TEST(TruthTableOutcomeEdits, RandomEditsAgainstAModelAndEnumeration) {
  const int kSeeds = tarsk_test::SeedCount(24), kEdits = 6;
  for (int seed = 0; seed < kSeeds; seed++) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    Model m{{"p0", "p1"}, {"q0", "q1", "q2"}, {"t0", "t1", "t2"}, {}};
    int p = Add(net, VRK_nodeDef::kCpt, "P", {"p0", "p1"}, {});
    int q = Add(net, VRK_nodeDef::kCpt, "Q", {"q0", "q1", "q2"}, {});
    int t = Add(net, VRK_nodeDef::kTruthTable, "T", {"t0", "t1", "t2"}, {p, q});
    int c = Add(net, VRK_nodeDef::kCpt, "C", {"c0", "c1"}, {t});
    VRK_intArray states;
    for (const std::string& a : m.p)
      for (const std::string& b : m.q) {
        int s = static_cast<int>(rng() % 3);
        states.Add(s);
        m.named[{a, b}] = m.t[static_cast<size_t>(s)];
      }
    ASSERT_EQ(static_cast<VRK_cpt*>(Def(net, t))->SetResultingStates(states), 0);
    int fresh = 0;
    std::string done;
    for (int e = 0; e < kEdits; e++) {
      done += RandomEdit(net, m, rng, fresh) + "; ";
      ASSERT_EQ(OutcomeIdsOf(net, p), m.p) << done;
      ASSERT_EQ(OutcomeIdsOf(net, q), m.q) << done;
      ASSERT_EQ(OutcomeIdsOf(net, t), m.t) << done;
      ASSERT_EQ(RowsOfT(net, t), ExpectedRows(m)) << done;
    }
    // Fresh tables for the chance nodes (a removed outcome of T leaves C's
    // rows short of 1).
    for (int h : {p, q, c}) {
      std::vector<double> table = TableOf(net, h);
      const size_t n = OutcomeIdsOf(net, h).size();
      for (size_t start = 0; start < table.size(); start += n) {
        double sum = 0;
        for (size_t j = 0; j < n; j++) sum += table[start + j] = 1 + static_cast<double>(rng() % 9);
        for (size_t j = 0; j < n; j++) table[start + j] /= sum;
      }
      ASSERT_EQ(Def(net, h)->SetDefinition(table), 0);
    }
    ASSERT_EQ(net.GetNode(c)->GetValue()->SetEvidence(static_cast<int>(rng() % 2)), 0);
    std::vector<std::vector<double>> expected;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, expected, nullptr), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0) << LogText(net) << done;
    for (int h : {p, q, t}) ExpectNear(ValueOf(net, h), expected[static_cast<size_t>(h)], "in memory");
    for (const char* format : kFormats) {
      SCOPED_TRACE(format);
      std::string path = WriteTempFile(std::string("random.") + format, "");
      ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
      ASSERT_EQ(back.GetNode(back.FindNode("C"))->GetValue()->SetEvidence(net.GetNode(c)->GetValue()->GetEvidence()),
                0);
      ASSERT_EQ(back.UpdateBeliefs(), 0) << LogText(back);
      for (int h : {p, q, t}) {
        int b = back.FindNode(net.GetNode(h)->GetId());
        ExpectNear(ValueOf(back, b), expected[static_cast<size_t>(h)], "read back");
      }
    }
  }
}

}  // namespace

}  // namespace truth_table_outcome_edits_test
