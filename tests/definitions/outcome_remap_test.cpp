// Replacing a node's outcome list in one call (ChangeOrderOfOutcomesWithAddAndRemove)
// against the same change made edit by edit with the single-step
// operations, as the list's replacement is defined: temporary outcomes
// while fewer than two are kept, the outcomes not kept removed from the last
// down, the new ones added at the end, the temporary ones removed, the rest
// reordered and everything renamed. Where the call puts the list in place
// in one step (a CPT or truth table without evidence or with a finding on
// an outcome kept, whose children are CPTs, truth tables or decisions,
// outside a dynamic network), everything
// that follows the outcomes must end as the edits leave it: the node's
// table, identifiers, outcome information, point values and value, its
// children's tables, the cost tables of its cost children, the saved cases,
// and the evidence other nodes imply; the values it leaves valid are exact.
// Where it does not (likelihoods on the node, a finding on an outcome that
// goes), the edits go one by one and must end alike too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/outcome_info.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_cost_info.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace outcome_remap_test {

namespace {

VRK_discDef* Disc(VRK_network& net, int h) { return static_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition()); }

VRK_stringArray Strings(const std::vector<std::string>& values) {
  VRK_stringArray a;
  for (const std::string& v : values) a.Add(v.c_str());
  return a;
}

VRK_intArray Ints(const std::vector<int>& values) {
  VRK_intArray a;
  for (int v : values) a.Add(v);
  return a;
}

// The replacement edit by edit; the status of the first edit refused.
int EditOneByOne(VRK_discDef* def, const std::vector<std::string>& ids, std::vector<int> map) {
  const int old = def->GetNumberOfOutcomes();
  int kept = 0;
  for (int m : map)
    if (m >= 0) kept++;
  const int temporaries = kept < 2 ? 2 - kept : 0;
  std::string temporary = "tmpStateUI";
  for (int t = 0; t < temporaries; t++) {
    temporary += "0";
    if (int status = def->AddOutcome(temporary.c_str())) return status;
  }
  for (int i = old - 1; i >= 0; i--) {
    if (std::find(map.begin(), map.end(), i) != map.end()) continue;
    if (int status = def->RemoveOutcome(i)) return status;
    for (int& m : map)
      if (m > i) m--;
  }
  const int remaining = def->GetNumberOfOutcomes() - temporaries;
  int added = 0;
  for (size_t j = 0; j < map.size(); j++) {
    if (map[j] >= 0) continue;
    if (int status = def->AddOutcome(ids[j].c_str())) return status;
    map[j] = remaining + added++;
  }
  for (int t = 0; t < temporaries; t++)
    if (int status = def->RemoveOutcome(static_cast<int>(ids.size()) - added)) return status;
  bool identity = true;
  for (size_t j = 0; j < map.size(); j++) identity = identity && map[j] == static_cast<int>(j);
  if (!identity)
    if (int status = def->ChangeOrderOfOutcomes(Ints(map))) return status;
  return def->RenameOutcomes(Strings(ids));
}

std::string Items(const VRK_matrix* m) {
  std::string out;
  for (int i = 0; m != nullptr && i < m->GetSize(); i++) out += std::to_string(m->GetItem(i)) + " ";
  return out;
}

// Everything that follows the node's outcomes, as text; the children's
// tables apart (they are compared to rounding: a CPT child normalizes its
// table once per outcome added one by one, and once in all at once).
std::string Followers(VRK_network& net, int x) {
  VRK_discDef* def = Disc(net, x);
  std::string out = "ids:";
  for (const std::string& id : tarsk_test::OutcomeIdsOf(net, x)) out += " " + id;
  out += "\ntable: " + Items(def->GetDefinitionMatrix());
  // The value's table only where it is valid: a stale table holds what the
  // edits left in it on their way (an outcome implied for a moment), which
  // nothing reads.
  const VRK_nodeVal* value = net.GetNode(x)->GetValue();
  out += "\nvalue: " + std::to_string(value->EvidenceFlags()) + " " +
         (value->IsValid() ? Items(value->GetMatrix()) : std::string("stale"));
  out += "\ndefault: " + std::to_string(def->GetDefaultOutcome());
  for (int i = 0; i < def->GetNumberOfOutcomes(); i++) {
    const char* text = def->GetOutcomeDescription(i);
    out += std::string(" [") + (text != nullptr ? text : "") + "]";
  }
  out += "\npoints:";
  if (def->HasPointValues())
    for (int i = 0; i < def->GetNumberOfOutcomes(); i++) out += " " + std::to_string((*def->GetDiscretization())[i]);
  const VRK_intArray& costChildren = net.GetNode(x)->GetCostChildren();
  for (int i = 0; i < costChildren.GetSize(); i++)
    out += "\ncosts of " + std::to_string(costChildren[i]) + ": " +
           Items(&net.GetNode(costChildren[i])->GetCostInfo()->costTable);
  VRK_caseLibrary* cases = net.GetCaseLibrary();
  for (int c = 0; c < cases->GetNumberOfCases(); c++) {
    out += "\ncase " + std::to_string(c) + ":";
    for (int k = 0; k < cases->GetCase(c)->GetNumberOfEvidenceNodes(); k++) {
      int node = -1, state = -1;
      std::vector<double> likelihoods;
      if (cases->GetCase(c)->GetEvidence(k, node, state) == 0)
        out += " " + std::to_string(node) + "=" + std::to_string(state);
      if (cases->GetCase(c)->GetVirtualEvidence(k, node, likelihoods) == 0) {
        out += " " + std::to_string(node) + "~";
        for (double l : likelihoods) out += std::to_string(l) + ",";
      }
    }
  }
  // The evidence of every node: what the others imply follows the tables.
  out += "\nevidence:";
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* v = net.GetNode(h)->GetValue();
    out += " " + std::to_string(h) + ":" + std::to_string(v->EvidenceFlags()) + "/" +
           std::to_string(v->HasEvidence() ? v->GetEvidence() : -1);
  }
  return out;
}

void ExpectSameChildTables(VRK_network& a, VRK_network& b, int x, const std::string& label) {
  const VRK_intArray& children = a.GetNode(x)->Children();
  for (int i = 0; i < children.GetSize(); i++) {
    const VRK_matrix* ta = a.GetNode(children[i])->GetDefinition()->GetDefinitionMatrix();
    const VRK_matrix* tb = b.GetNode(children[i])->GetDefinition()->GetDefinitionMatrix();
    if (ta == nullptr || tb == nullptr) {
      EXPECT_EQ(ta == nullptr, tb == nullptr) << label;
      continue;
    }
    ASSERT_TRUE(ta->SameDimensions(*tb)) << label << " child " << children[i];
    for (int k = 0; k < ta->GetSize(); k++)
      ASSERT_NEAR(ta->GetItem(k), tb->GetItem(k), 1e-15) << label << " child " << children[i] << " item " << k;
  }
}

// Whether every row of every table sums to 1.
bool RowsSumToOne(VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_matrix* table = net.GetNode(h)->GetDefinition()->GetDefinitionMatrix();
    const int n = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    for (int start = 0; table != nullptr && start + n <= table->GetSize(); start += n) {
      double sum = 0;
      for (int k = 0; k < n; k++) sum += table->GetItem(start + k);
      if (std::fabs(sum - 1) > 1e-9) return false;
    }
  }
  return true;
}

// A random network around a node x with outcome information, point values,
// a cost child, saved cases and evidence elsewhere; true when it is a
// Bayesian network (no decision child).
struct Scene {
  VRK_network net;
  int x = -1;
  bool decision = false;
};

void MakeScene(Scene& s, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int> handles =
      tarsk_test::MakeRandomNetwork(s.net, rng, tarsk_test::MakeShape(7, 3, 4, 0.3, 0.2));
  // The node with the most children, which a change of its outcomes reaches.
  s.x = handles.front();
  for (int h : handles)
    if (s.net.GetNode(h)->Children().GetSize() > s.net.GetNode(s.x)->Children().GetSize()) s.x = h;
  if (rng() % 3 == 0) s.net.GetNode(s.x)->ChangeType(VRK_nodeDef::kTruthTable);
  const VRK_intArray children(s.net.GetNode(s.x)->Children());
  if (children.GetSize() > 0 && rng() % 2 == 0)
    s.net.GetNode(children[static_cast<int>(rng() % static_cast<unsigned>(children.GetSize()))])
        ->ChangeType(VRK_nodeDef::kTruthTable);
  if (rng() % 4 == 0) {
    int d = s.net.AddNode(VRK_nodeDef::kDecision, "d");
    s.net.AddArc(s.x, d);
    s.decision = true;
  }
  VRK_discDef* def = Disc(s.net, s.x);
  const int n = def->GetNumberOfOutcomes();
  if (rng() % 2 == 0) {
    def->SetDefaultOutcome(static_cast<int>(rng() % static_cast<unsigned>(n)));
    for (int i = 0; i < n; i++) def->SetOutcomeDescription(i, ("about " + std::to_string(i)).c_str());
  }
  if (rng() % 3 == 0) {
    std::vector<double> points;
    for (int i = 0; i < n; i++) points.push_back(10.0 * i + 1);
    def->SetPointValues(points);
  }
  if (rng() % 2 == 0) {
    int y = handles.back() == s.x ? handles.front() : handles.back();
    if (s.net.AddCostArc(s.x, y) == 0) {
      VRK_matrix& costs = s.net.GetNode(y)->GetCostInfo()->costTable;
      for (int k = 0; k < costs.GetSize(); k++) costs[k] = 1 + k;
    }
  }
  VRK_case* with = s.net.GetCaseLibrary()->AddCase("observed");
  with->SetEvidence(s.x, static_cast<int>(rng() % static_cast<unsigned>(n)));
  VRK_case* likely = s.net.GetCaseLibrary()->AddCase("likely");
  std::vector<double> likelihoods;
  for (int i = 0; i < n; i++) likelihoods.push_back(0.1 * (i + 1));
  likely->SetVirtualEvidence(s.x, likelihoods);
  std::vector<int> sample = tarsk_test::ForwardSample(s.net, handles, rng);
  std::vector<int> others;
  for (int h : handles)
    if (h != s.x) others.push_back(h);
  tarsk_test::ObserveSample(s.net, others, sample, 0.3, rng);
  // Now and then the node itself observed, which one step takes where the
  // outcome stays, or with likelihoods, which go one by one.
  VRK_nodeVal* value = s.net.GetNode(s.x)->GetValue();
  if (seed % 3 == 0 && !value->HasEvidence()) value->SetEvidence(sample[static_cast<size_t>(s.x)]);
  if (seed % 7 == 0 && !value->HasEvidence()) value->SetVirtualEvidence(likelihoods);
}

// A new list of 2 to 7 outcomes: each continues a distinct old outcome or is
// new; some identifiers repeat or are no identifiers, which the change
// repairs.
void DrawList(int old, std::mt19937& rng, std::vector<std::string>& ids, std::vector<int>& map) {
  std::vector<int> pool(static_cast<size_t>(old));
  for (int i = 0; i < old; i++) pool[static_cast<size_t>(i)] = i;
  std::shuffle(pool.begin(), pool.end(), rng);
  const int n = 2 + static_cast<int>(rng() % 6);
  for (int j = 0; j < n; j++) {
    bool continues = !pool.empty() && rng() % 2 == 0;
    map.push_back(continues ? pool.back() : -1);
    if (continues) pool.pop_back();
    const unsigned kind = rng() % 8;
    ids.push_back(kind == 0 ? "1x" : kind == 1 ? "same" : "o" + std::to_string(j));
  }
}

}  // namespace

TEST(OutcomeRemap, OneStepEndsAsTheEditsOneByOne) {
  int atOnce = 0, oneByOne = 0, checkedValid = 0;
  for (int seed : tarsk_test::Seeds(300)) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Scene s;
    MakeScene(s, static_cast<unsigned>(seed));
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u);
    std::vector<std::string> ids;
    std::vector<int> map;
    DrawList(Disc(s.net, s.x)->GetNumberOfOutcomes(), rng, ids, map);
    VRK_network whole(s.net, 0), steps(s.net, 0);
    // The values before the change, so that the change can leave some valid.
    tarsk_test::EnumerationAlgorithm oracle;
    if (!s.decision) {
      whole.SetAlgorithmOverride(0, &oracle);
      steps.SetAlgorithmOverride(0, &oracle);
      if (whole.UpdateBeliefs() != 0 || steps.UpdateBeliefs() != 0) continue;
    }
    (Disc(whole, s.x)->CanRemapOutcomesAtOnce(Ints(map)) ? atOnce : oneByOne)++;
    ASSERT_EQ(Disc(whole, s.x)->ChangeOrderOfOutcomesWithAddAndRemove(Strings(ids), Ints(map)), 0);
    ASSERT_EQ(EditOneByOne(Disc(steps, s.x), ids, map), 0);
    // Every value the change left valid is the posterior of the network as
    // it is now, where its tables are still distributions (an outcome
    // removed takes its share from the rows that gave it one, which then
    // sum to less than 1; the values the change does not reach stay as
    // they were, which the joint of such tables no longer gives).
    std::vector<std::vector<double>> exact;
    if (!s.decision && RowsSumToOne(whole) && tarsk_test::EnumeratePosteriors(whole, exact, nullptr) == 0) {
      for (int h = whole.GetFirstNode(); h >= 0; h = whole.GetNextNode(h)) {
        if (!whole.GetNode(h)->GetValue()->IsValid()) continue;
        std::vector<double> held = tarsk_test::ValueOf(whole, h);
        ASSERT_EQ(held.size(), exact[static_cast<size_t>(h)].size()) << "node " << h;
        for (size_t i = 0; i < held.size(); i++) ASSERT_NEAR(held[i], exact[static_cast<size_t>(h)][i], 1e-12);
        checkedValid++;
      }
    }
    // One step walks once, where the edits walked after each: it may leave
    // valid (and exact, as just checked) a value that the edits left stale
    // on their way, not the other way round.
    if (whole.GetNode(s.x)->GetValue()->IsValid() && !steps.GetNode(s.x)->GetValue()->IsValid())
      whole.GetNode(s.x)->GetValue()->MarkInvalid();
    EXPECT_EQ(Followers(whole, s.x), Followers(steps, s.x));
    ExpectSameChildTables(whole, steps, s.x, "seed " + std::to_string(seed));
  }
  // Both roads were taken, and valid values were there to check.
  EXPECT_GT(atOnce, 150);
  EXPECT_GT(oneByOne, 20);
  EXPECT_GT(checkedValid, 300);
}

// A truth table's rows whose outcome goes name the outcome that comes first
// once the removals are done, wherever the reordering puts it. X copies P
// (three outcomes a, b, c); the new list c, n, a keeps c and a and drops b.
// The rows of P = a and P = c keep their outcomes (now at 2 and 0); the row
// of P = b lost b and names a, the first outcome kept (old 0), at position
// 2; the new outcome n is named by no row. Keeping none, every row names the
// first new outcome. A child truth table of X gets rows naming its first
// outcome for the new outcome of X.
TEST(OutcomeRemap, TruthTableRowsOfRemovedOutcomes) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<int> map;
    std::vector<double> table;
  };
  const Case cases[] = {
      {{"c", "n", "a"}, {2, -1, 0}, {0, 0, 1, 0, 0, 1, 1, 0, 0}},
      {{"p", "q"}, {-1, -1}, {1, 0, 1, 0, 1, 0}},
      {{"b", "c"}, {1, 2}, {1, 0, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    VRK_network net;
    int p = tarsk_test::AddCpt(net, "P", 3, {}, {0.2, 0.3, 0.5});
    int x = tarsk_test::AddWithOutcomes(net, VRK_nodeDef::kTruthTable, "X", {"a", "b", "c"}, {p});
    ASSERT_EQ(Disc(net, x)->SetDefinition(std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}), 0);
    int y = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "Y", 2, {x}, {0, 1, 0, 1, 1, 0});
    ASSERT_TRUE(Disc(net, x)->CanRemapOutcomesAtOnce(Ints(c.map)));
    ASSERT_EQ(Disc(net, x)->ChangeOrderOfOutcomesWithAddAndRemove(Strings(c.ids), Ints(c.map)), 0);
    EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, x), c.ids);
    EXPECT_EQ(tarsk_test::TableOf(net, x), c.table);
    // Y's rows follow X's outcomes: 1 for old a and b, 0 for old c, the
    // first outcome for a new one.
    std::vector<double> rows;
    for (int m : c.map) {
      const int named = m < 0 ? 0 : (m == 2 ? 0 : 1);
      rows.push_back(named == 0 ? 1 : 0);
      rows.push_back(named == 1 ? 1 : 0);
    }
    EXPECT_EQ(tarsk_test::TableOf(net, y), rows);
  }
}

// A change one of whose new tables cannot be had is refused before
// anything changes. P's child C has another parent Q of 65,536 outcomes:
// 32,768 outcomes of P would give C a table of 2^32 entries, more than any
// table holds. The refusal leaves P (identifiers, table, outcome
// information, point values, value), its children's tables, the cost table
// of its cost child and the saved cases as they were, where before the
// network had heard of the edits and P's table had taken the new outcomes
// while its identifiers had not. A list C's table can take goes through.
TEST(OutcomeRemap, ATableThatCannotBeHadChangesNothing) {
  VRK_network net;
  int p = tarsk_test::AddCpt(net, "P", 2, {}, {0.3, 0.7});
  int q = tarsk_test::AddCpt(net, "Q", 65536);
  int c = tarsk_test::AddCpt(net, "C", 2, {p, q});
  int t = tarsk_test::AddNode(net, VRK_nodeDef::kTruthTable, "T", 2, {p}, {0, 1, 1, 0});
  int y = tarsk_test::AddCpt(net, "Y", 3);
  ASSERT_EQ(net.AddCostArc(p, y), 0);
  VRK_matrix& costs = net.GetNode(y)->GetCostInfo()->costTable;
  for (int k = 0; k < costs.GetSize(); k++) costs[k] = 1 + k;
  VRK_discDef* def = Disc(net, p);
  ASSERT_EQ(def->SetDefaultOutcome(1), 0);
  ASSERT_EQ(def->SetOutcomeDescription(0, "low"), 0);
  ASSERT_EQ(def->SetPointValues(std::vector<double>{1.5, 2.5}), 0);
  net.GetCaseLibrary()->AddCase("seen")->SetEvidence(p, 1);
  ASSERT_EQ(net.GetNode(p)->GetValue()->SetEvidence(1), 0);  // on an outcome kept; implies T = 0
  std::vector<std::string> ids;
  std::vector<int> map;
  for (int k = 0; k < 32768; k++) {
    ids.push_back("s" + std::to_string(k));
    map.push_back(k < 2 ? 1 - k : -1);
  }
  const std::string before = Followers(net, p);
  const std::vector<double> cTable = tarsk_test::TableOf(net, c), tTable = tarsk_test::TableOf(net, t);
  ASSERT_TRUE(def->CanRemapOutcomesAtOnce(Ints(map)));
  EXPECT_THROW(def->ChangeOrderOfOutcomesWithAddAndRemove(Strings(ids), Ints(map)), std::overflow_error);
  EXPECT_EQ(Followers(net, p), before);
  EXPECT_EQ(tarsk_test::TableOf(net, c), cTable);
  EXPECT_EQ(tarsk_test::TableOf(net, t), tTable);
  ids.resize(4);
  map.resize(4);
  ASSERT_EQ(def->ChangeOrderOfOutcomesWithAddAndRemove(Strings(ids), Ints(map)), 0);
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, p), ids);
  EXPECT_EQ(tarsk_test::TableOf(net, c).size(), 4u * 65536u * 2u);
}

}  // namespace outcome_remap_test
