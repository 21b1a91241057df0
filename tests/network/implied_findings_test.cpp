// Deterministic propagation finds every finding its rules imply, whatever
// the order of a node's parents and of the evidence, and clearing a finding
// leaves exactly what still follows. Checked by hand on small families,
// against the rules applied apart from the engine
// (support/implied_findings_oracle.h) on random networks after every
// change, and on reference networks with their evidence, also while it is
// cleared finding by finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/format_corpus.h"
#include "support/implied_findings_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace implied_findings_test {

namespace {

using tarsk_test::AddCpt;

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

// The implied outcome of the node, -1 when it has none.
int Implied(VRK_network& net, int h) { return Val(net, h)->HasPropagatedEvidence() ? Val(net, h)->GetEvidence() : -1; }

// The nodes whose implied outcome differs from the rules', as text; empty
// when they agree.
std::string Differences(VRK_network& net) {
  bool contradiction = false;
  std::vector<int> expected = tarsk_test::ImpliedByRules(tarsk_test::ModelOfNetwork(net), contradiction);
  std::string out;
  if (contradiction) return "the rules meet a contradiction";
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    int want = static_cast<size_t>(h) < expected.size() ? expected[static_cast<size_t>(h)] : -1;
    if (Implied(net, h) != want)
      out += std::string(" ") + net.GetNode(h)->GetId() + " implied " + std::to_string(Implied(net, h)) +
             " where the rules give " + std::to_string(want) + ";";
  }
  return out;
}

// C = A AND B (outcome 1 only when both are 1). A = 1 and C = 0 leave B = 0
// only: whichever parent comes first in C's table and whichever finding
// comes first, B is implied at 0; clearing either finding takes it away, and
// setting it again brings it back.
TEST(ImpliedFindings, DoNotHangOnTheOrderOfParentsOrFindings) {
  for (bool aFirst : {true, false}) {
    for (bool parentFirst : {true, false}) {
      SCOPED_TRACE(std::string(aFirst ? "parents (A, B)" : "parents (B, A)") +
                   (parentFirst ? ", A observed first" : ", C observed first"));
      VRK_network net;
      int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
      int b = AddCpt(net, "B", 2, {}, {0.5, 0.5});
      // The table of AND is the same in either order of its two parents.
      int c = aFirst ? AddCpt(net, "C", 2, {a, b}, {1, 0, 1, 0, 1, 0, 0, 1})
                     : AddCpt(net, "C", 2, {b, a}, {1, 0, 1, 0, 1, 0, 0, 1});
      int first = parentFirst ? a : c, second = parentFirst ? c : a;
      ASSERT_EQ(Val(net, first)->SetEvidence(first == a ? 1 : 0), 0);
      EXPECT_EQ(Implied(net, b), -1);
      ASSERT_EQ(Val(net, second)->SetEvidence(second == a ? 1 : 0), 0);
      EXPECT_EQ(Implied(net, b), 0);
      ASSERT_EQ(Val(net, first)->ClearEvidence(), 0);
      EXPECT_EQ(Implied(net, b), -1);
      ASSERT_EQ(Val(net, first)->SetEvidence(first == a ? 1 : 0), 0);
      EXPECT_EQ(Implied(net, b), 0);
      // B observed at 1 now contradicts the other two findings.
      EXPECT_EQ(Val(net, b)->SetEvidence(1), -26);
      EXPECT_EQ(Implied(net, b), 0);
      ASSERT_EQ(Val(net, second)->ClearEvidence(), 0);
      EXPECT_EQ(Implied(net, b), -1);
    }
  }
}

// B = A OR C, D a copy of A. B = 0 implies A = 0 and C = 0; D = 0 implies A
// = 0 again. Clearing B leaves A implied through D alone and C free;
// clearing D then frees A, and observing B again implies both once more.
TEST(ImpliedFindings, ClearingKeepsWhatOtherFindingsStillImply) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int c = AddCpt(net, "C", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a, c}, {1, 0, 0, 1, 0, 1, 0, 1});
  int d = AddCpt(net, "D", 2, {a}, {1, 0, 0, 1});
  // E copies C: C's implied outcome is handed on down.
  int e = AddCpt(net, "E", 2, {c}, {1, 0, 0, 1});
  ASSERT_EQ(Val(net, b)->SetEvidence(0), 0);
  EXPECT_EQ(Implied(net, a), 0);
  EXPECT_EQ(Implied(net, c), 0);
  EXPECT_EQ(Implied(net, d), 0);
  EXPECT_EQ(Implied(net, e), 0);
  // D's own finding replaces its implied one.
  ASSERT_EQ(Val(net, d)->SetEvidence(0), 0);
  ASSERT_EQ(Val(net, b)->ClearEvidence(), 0);
  EXPECT_EQ(Implied(net, a), 0);
  EXPECT_EQ(Implied(net, c), -1);
  EXPECT_EQ(Implied(net, e), -1);
  ASSERT_EQ(Val(net, d)->ClearEvidence(), 0);
  EXPECT_EQ(Implied(net, a), -1);
  ASSERT_EQ(Val(net, b)->SetEvidence(0), 0);
  for (int h : {a, c, d, e}) EXPECT_EQ(Implied(net, h), 0) << net.GetNode(h)->GetId();
  // An intervention on D cuts it off from A: D is set at 1 although A is
  // implied at 0, and it tells A nothing. Set free, D follows A again.
  ASSERT_EQ(Val(net, d)->ControlValue(1), 0);
  EXPECT_EQ(Implied(net, d), -1);
  EXPECT_EQ(Implied(net, a), 0);
  EXPECT_EQ(Implied(net, c), 0);
  ASSERT_EQ(Val(net, d)->ClearControlledValue(), 0);
  for (int h : {a, c, d, e}) EXPECT_EQ(Implied(net, h), 0) << net.GetNode(h)->GetId();
  EXPECT_EQ(Differences(net), "");
}

// N0 = 1 observed implies N1 = 0 (row (1, 0, 0)) and N4 = 2 (row
// (0, 0, 1)). Removing N1's outcome 0 leaves N1's row under N0 = 1 all
// zeros: a contradiction, which cuts the derivation short, and N4's implied
// outcome goes with it. An intervention on N1 makes the evidence possible
// again: everything the rules derive is derived, N4 = 2 among it, although
// no implied finding was left to show that the closure had been cut short.
TEST(ImpliedFindings, AnInterventionThatEndsAContradictionDerivesEverythingAgain) {
  VRK_network net;
  int n0 = AddCpt(net, "N0", 2, {}, {0.4, 0.6});
  int n1 = AddCpt(net, "N1", 3, {n0}, {0.2, 0.3, 0.5, 1, 0, 0});
  int n4 = AddCpt(net, "N4", 3, {n0}, {0.2, 0.3, 0.5, 0, 0, 1});
  ASSERT_EQ(Val(net, n0)->SetEvidence(1), 0);
  EXPECT_EQ(Implied(net, n1), 0);
  EXPECT_EQ(Implied(net, n4), 2);
  ASSERT_EQ(net.GetNode(n1)->GetDefinition()->RemoveOutcome(0), 0);
  ASSERT_EQ(Val(net, n1)->ControlValue(0), 0);
  EXPECT_EQ(Implied(net, n4), 2);
  EXPECT_EQ(Differences(net), "");
}

// A table drawn for the node as it is: rows that are certain, rows with
// zero entries and rows without.
std::vector<double> StructuredTable(VRK_network& net, int h, std::mt19937& rng) {
  const VRK_nodeDef* def = net.GetNode(h)->GetDefinition();
  int outcomes = def->GetNumberOfOutcomes();
  std::vector<double> table(static_cast<size_t>(def->GetDefinitionMatrix()->GetSize()));
  for (size_t r = 0; r < table.size(); r += static_cast<size_t>(outcomes)) {
    int kind = static_cast<int>(rng() % 4);
    if (kind == 3) {
      // Certain but for 1e-20 or 1e-16 at one or every other outcome: no
      // certainty, and no outcome ruled out but those of exact zeros.
      int certain = static_cast<int>(rng() % static_cast<unsigned>(outcomes));
      int other = rng() % 2 == 0 ? -1 : (certain + 1) % outcomes;
      tarsk_test::FillNearCertainRow(&table[r], outcomes, certain, other, rng() % 2 == 0 ? 1e-20 : 1e-16);
      continue;
    }
    double sum = 0;
    for (int j = 0; j < outcomes; j++) {
      double v = kind == 0 ? 0.0 : (kind == 1 && rng() % 2 == 0 ? 0.0 : 1.0 + rng() % 9);
      table[r + static_cast<size_t>(j)] = v;
      sum += v;
    }
    if (sum == 0) table[r + rng() % static_cast<unsigned>(outcomes)] = sum = 1;
    for (int j = 0; j < outcomes; j++) table[r + static_cast<size_t>(j)] /= sum;
  }
  return table;
}

// Whether the rules meet a contradiction in the network's evidence, with
// the node's finding at the outcome in place of what it holds when h >= 0.
bool RulesContradict(VRK_network& net, int h = -1, int outcome = -1) {
  tarsk_test::EvidenceModel model = tarsk_test::ModelOfNetwork(net);
  if (h >= 0) {
    tarsk_test::ModelNode& m = model.At(h);
    m.evidence = outcome;
    m.controlled = false;
    m.likelihoods.clear();
  }
  bool contradiction = false;
  tarsk_test::ImpliedByRules(model, contradiction);
  return contradiction;
}

// Random networks of two- and three-outcome nodes with many deterministic
// tables, zero entries and rows certain but for tiny entries take random findings, changes of findings,
// clears, interventions and their removal, and now and then a new table, a
// new or removed arc or an outcome more or less. After every change the
// implied findings are exactly what the rules derive, none missing and none
// extra, whenever the evidence is possible (impossible evidence may hold
// contradictions the rules cannot settle). A finding set where the rules
// met no contradiction is refused exactly when they meet one with it.
TEST(ImpliedFindings, AreWhatTheRulesDeriveAfterEveryChange) {
  int seeds = tarsk_test::SeedCount(300);
  int checked = 0, implied = 0, findingsJudged = 0, refusedByRules = 0;
  std::vector<std::string> failures;
  for (int run = 0; run < seeds && failures.size() < 5; run++) {
    int seed = run + 1;
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    net.SetRelevanceBatching(seed % 2 == 0);
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(4 + seed % 5, 3, seed % 3 == 0 ? 3 : 2, 0.6, 0.3);
    std::vector<int> nodes = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::string log = "seed " + std::to_string(seed) + ":";
    for (int step = 0; step < 25 && failures.size() < 5; step++) {
      int h = nodes[rng() % nodes.size()];
      int g = nodes[rng() % nodes.size()];
      VRK_nodeDef* def = net.GetNode(h)->GetDefinition();
      int outcome = static_cast<int>(rng() % static_cast<unsigned>(def->GetNumberOfOutcomes()));
      int kind = static_cast<int>(rng() % 20);
      int status;
      std::string id = std::to_string(h);
      if (kind < 9) {
        bool before = RulesContradict(net), with = RulesContradict(net, h, outcome);
        status = Val(net, h)->SetEvidence(outcome);
        log += " " + id + "=" + std::to_string(outcome);
        if (!before) {
          findingsJudged++;
          refusedByRules += with ? 1 : 0;
          if ((status != 0) != with || (status != 0 && status != -2 && status != -26))
            failures.push_back(log + " -> " + std::to_string(status) + " where the rules " +
                               (with ? "meet" : "meet no") + " contradiction");
        }
      } else if (kind < 14) {
        status = Val(net, h)->ClearEvidence();
        log += " clear " + id;
      } else if (kind < 15) {
        status = Val(net, h)->ControlValue(outcome);
        log += " control " + id + "=" + std::to_string(outcome);
      } else if (kind < 16) {
        status = Val(net, h)->ClearControlledValue();
        log += " free " + id;
      } else if (kind < 17) {
        status = def->SetDefinition(StructuredTable(net, h, rng));
        log += " table " + id;
      } else if (kind < 18) {
        bool parent = std::find(net.GetNode(h)->Parents().Items(),
                                net.GetNode(h)->Parents().Items() + net.GetNode(h)->Parents().GetSize(),
                                g) != net.GetNode(h)->Parents().Items() + net.GetNode(h)->Parents().GetSize();
        status = parent ? net.RemoveArc(g, h) : net.GetNode(h)->Parents().GetSize() < 3 ? net.AddArc(g, h) : 1;
        log += std::string(parent ? " unarc " : " arc ") + std::to_string(g) + "->" + id;
        if (status == 0 && !parent) status = def->SetDefinition(StructuredTable(net, h, rng));
      } else if (kind < 19) {
        status = def->GetNumberOfOutcomes() < 3 ? def->InsertOutcome(outcome, nullptr) : 1;
        log += " insert outcome " + id + "@" + std::to_string(outcome);
      } else {
        status = def->GetNumberOfOutcomes() > 2 ? def->RemoveOutcome(outcome) : 1;
        log += " remove outcome " + id + "@" + std::to_string(outcome);
      }
      log += status == 0 ? "" : " (refused)";
      std::vector<std::vector<double>> posteriors;
      if (tarsk_test::ModelOfNetwork(net).Enumerate(posteriors) == 0) continue;
      checked++;
      for (int n : nodes) implied += Implied(net, n) >= 0 ? 1 : 0;
      std::string differences = Differences(net);
      if (!differences.empty()) failures.push_back(log + " ->" + differences);
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // Not vacuous: many states were compared, and many held implied findings;
  // many findings were judged, and many refused.
  EXPECT_GT(checked, seeds * 10);
  EXPECT_GT(implied, seeds * 10);
  EXPECT_GT(findingsJudged, seeds * 5);
  EXPECT_GT(refusedByRules, seeds / 2);
}

// A network as a recipe, per node in creation order of the drawn network:
// its identifier, outcome count, parents (indices) and table.
struct Recipe {
  std::vector<std::string> ids;
  std::vector<int> outcomes;
  std::vector<std::vector<int>> parents;
  std::vector<std::vector<double>> tables;
};

Recipe RecipeOf(VRK_network& net, const std::vector<int>& nodes) {
  Recipe r;
  for (int h : nodes) {
    VRK_node* node = net.GetNode(h);
    r.ids.push_back(node->GetId());
    r.outcomes.push_back(node->GetDefinition()->GetNumberOfOutcomes());
    std::vector<int> parents;
    for (int k = 0; k < node->Parents().GetSize(); k++)
      parents.push_back(static_cast<int>(std::find(nodes.begin(), nodes.end(), node->Parents()[k]) - nodes.begin()));
    r.parents.push_back(parents);
    const VRK_matrix* table = node->GetDefinition()->GetDefinitionMatrix();
    r.tables.push_back(std::vector<double>(table->GetItems().Items(), table->GetItems().Items() + table->GetSize()));
  }
  return r;
}

// Builds the recipe's network creating the nodes in `order` (indices) and
// adding each node's arcs in that order too, every node's parents in the
// recipe's order (so its table reads the same); the handles, by index.
std::vector<int> Build(VRK_network& net, const Recipe& r, const std::vector<int>& order) {
  std::vector<int> handles(r.ids.size(), -1);
  for (int i : order) {
    handles[static_cast<size_t>(i)] = net.AddNode(VRK_nodeDef::kCpt, r.ids[static_cast<size_t>(i)].c_str());
    EXPECT_EQ(net.GetNode(handles[static_cast<size_t>(i)])->GetDefinition()->SetNumberOfOutcomes(r.outcomes[static_cast<size_t>(i)]), 0);
  }
  for (int i : order)
    for (int p : r.parents[static_cast<size_t>(i)])
      EXPECT_EQ(net.AddArc(handles[static_cast<size_t>(p)], handles[static_cast<size_t>(i)]), 0);
  for (int i : order)
    EXPECT_EQ(net.GetNode(handles[static_cast<size_t>(i)])->GetDefinition()->SetDefinition(r.tables[static_cast<size_t>(i)]), 0);
  return handles;
}

// The implied outcomes, by index, as text.
std::string ImpliedText(VRK_network& net, const std::vector<int>& handles) {
  std::string out;
  for (size_t i = 0; i < handles.size(); i++)
    if (Implied(net, handles[i]) >= 0) out += std::to_string(i) + "=" + std::to_string(Implied(net, handles[i])) + " ";
  return out;
}

// Every value without a finding that reads valid is held to the rule of
// the update: it depends on no impossible evidence (an implied outcome
// counting as none) and is the node's posterior given the evidence it
// depends on (support/dependence_oracle.h). Text of each breach.
std::string ValuesAgainstTheRule(VRK_network& net, const std::vector<int>& handles) {
  std::string out;
  for (size_t i = 0; i < handles.size(); i++) {
    int h = handles[i];
    const VRK_nodeVal* value = Val(net, h);
    if (value->HasEvidence() || !value->IsValid()) continue;
    std::vector<int> wanted{h};
    std::vector<std::vector<double>> posteriors;
    if (tarsk_test::EnumerateDependedEvidence(tarsk_test::ModelOfNetwork(net, &wanted), posteriors) == 0) {
      out += " n" + std::to_string(i) + " valid beside impossible evidence it depends on;";
      continue;
    }
    const VRK_matrix* m = value->GetMatrix();
    for (int k = 0; k < m->GetSize(); k++)
      if (std::fabs(m->GetItem(k) - posteriors[static_cast<size_t>(h)][static_cast<size_t>(k)]) > 1e-9) {
        out += " n" + std::to_string(i) + " valid but stale;";
        break;
      }
  }
  return out;
}

// The same random network built with its nodes and arcs created in three
// orders (handles differ, parents' order in each table does not), under
// relevance reasoning walked at once or noted, with targets or none, its
// values computed; the same drawn findings set in three orders on each.
// Each finding set where the rules meet no contradiction is refused (-2 or
// -26, nothing set) exactly when they meet one with it, whatever came
// before it; the same finding order answers the same on every build, with
// the same implied outcomes; and every value still valid after a finding
// obeys the update's rule. Then a table edited under the findings,
// relevance reasoning switched off while some findings are cleared and on
// again (which derives them afresh, a contradiction among them refusing
// nothing), and a last finding, judged by the rules again where they meet
// no contradiction before it.
TEST(ImpliedFindings, RefusalsAreTheRulesVerdictWhateverTheOrderOfFindingsAndNodes) {
  int judged = 0, refused = 0, orders = 0;
  std::vector<std::string> failures;
  for (int seed : tarsk_test::Seeds(60)) {
    if (failures.size() >= 5) break;
    std::mt19937 rng(static_cast<unsigned>(seed) * 7919u + 3u);
    VRK_network drawn;
    std::vector<int> nodes = tarsk_test::MakeRandomNetwork(
        drawn, rng, tarsk_test::MakeShape(5 + seed % 5, 3, seed % 2 == 0 ? 3 : 2, 0.5, 0.3));
    Recipe recipe = RecipeOf(drawn, nodes);
    std::vector<std::pair<int, int>> findings;
    for (int k = 0; k < 3 + seed % 4; k++) {
      int i = static_cast<int>(rng() % nodes.size());
      findings.push_back({i, static_cast<int>(rng() % static_cast<unsigned>(recipe.outcomes[static_cast<size_t>(i)]))});
    }
    std::vector<std::vector<int>> buildOrders(3), findingOrders(3);
    for (int b = 0; b < 3; b++) {
      for (size_t i = 0; i < nodes.size(); i++) buildOrders[b].push_back(static_cast<int>(i));
      if (b > 0) std::shuffle(buildOrders[b].begin(), buildOrders[b].end(), rng);
      for (size_t k = 0; k < findings.size(); k++) findingOrders[b].push_back(static_cast<int>(k));
      if (b > 0) std::shuffle(findingOrders[b].begin(), findingOrders[b].end(), rng);
    }
    int edited = static_cast<int>(rng() % nodes.size());
    std::vector<double> editedTable = StructuredTable(drawn, nodes[static_cast<size_t>(edited)], rng);
    std::pair<int, int> last = findings[rng() % findings.size()];
    last.second = static_cast<int>(rng() % static_cast<unsigned>(recipe.outcomes[static_cast<size_t>(last.first)]));
    for (const std::vector<int>& findingOrder : findingOrders) {
      std::string answersFirst;
      for (int b = 0; b < 3; b++) {
        VRK_network net;
        std::vector<int> handles = Build(net, recipe, buildOrders[static_cast<size_t>(b)]);
        net.SetRelevanceBatching(b != 1);
        if (b == 2)
          for (size_t i = 0; i < handles.size(); i += 2) net.SetTarget(handles[i], true);
        EXPECT_EQ(net.UpdateBeliefs(), 0);
        std::string log = "seed " + std::to_string(seed) + " build " + std::to_string(b) + ":";
        std::string answers;
        auto judge = [&](int i, int outcome) {
          int h = handles[static_cast<size_t>(i)];
          bool before = RulesContradict(net), with = RulesContradict(net, h, outcome);
          int status = Val(net, h)->SetEvidence(outcome);
          log += " n" + std::to_string(i) + "=" + std::to_string(outcome) + " (" + std::to_string(status) + ")";
          answers += std::to_string(status) + " " + ImpliedText(net, handles) + "; ";
          std::string values = ValuesAgainstTheRule(net, handles);
          if (!values.empty()) failures.push_back(log + " ->" + values);
          if (before) return;
          judged++;
          refused += status != 0 ? 1 : 0;
          if ((status != 0) != with || (status != 0 && status != -2 && status != -26))
            failures.push_back(log + " where the rules " + (with ? "meet" : "meet no") + " contradiction");
        };
        for (int k : findingOrder) judge(findings[static_cast<size_t>(k)].first, findings[static_cast<size_t>(k)].second);
        if (b == 0)
          answersFirst = answers;
        else if (answers != answersFirst)
          failures.push_back(log + ": answers\n  " + answers + "\n against the first build's\n  " + answersFirst);
        // A table edited under the findings, findings without relevance
        // reasoning, and a last finding judged again.
        EXPECT_EQ(net.GetNode(handles[static_cast<size_t>(edited)])->GetDefinition()->SetDefinition(editedTable), 0);
        net.SetRelevanceOn(false);
        for (size_t k = 0; k + 1 < findings.size(); k += 2)
          Val(net, handles[static_cast<size_t>(findings[k].first)])->ClearEvidence();
        net.SetRelevanceOn(true);
        std::string differences = RulesContradict(net) ? "" : Differences(net);
        if (!differences.empty()) failures.push_back(log + " after the edits ->" + differences);
        judge(last.first, last.second);
        orders++;
      }
    }
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // Not vacuous: many findings were judged, many of them refused.
  EXPECT_GT(judged, orders * 2);
  EXPECT_GT(refused, orders / 4);
}

// The folder of a reference network: the test data, else the shared
// networks beside the project; "" when neither has it.
std::string NetworkBase(const std::string& name) {
  std::string data = std::string(TARSK_TEST_DATA) + "/" + name;
  if (std::ifstream(data + ".xvrk") && std::ifstream(data + ".evidence-a.txt")) return data;
  std::string shared = tarsk_test::SharedNetworksDir() + "/" + name;
  if (std::ifstream(shared + ".xvrk") && std::ifstream(shared + ".evidence-a.txt")) return shared;
  return "";
}

// Reference networks with their evidence: the implied findings are what the
// rules derive, after the evidence is set and after each quarter of it is
// cleared again in a drawn order.
TEST(ImpliedFindings, AreWhatTheRulesDeriveOnReferenceNetworks) {
  int compared = 0;
  for (const char* name : {"win95pts", "link", "munin"}) {
    SCOPED_TRACE(name);
    std::string base = NetworkBase(name);
    if (base.empty()) continue;
    VRK_network net;
    ASSERT_EQ(net.ReadFile((base + ".xvrk").c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
    std::ifstream in(base + ".evidence-a.txt");
    std::string line;
    std::vector<int> observed;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string node, outcome;
      if (!(words >> node >> outcome)) continue;
      int h = net.FindNode(node.c_str());
      ASSERT_GE(h, 0) << node;
      if (Val(net, h)->HasEvidence()) continue;
      ASSERT_EQ(Val(net, h)->SetEvidence(outcome.c_str()), 0) << node;
      observed.push_back(h);
    }
    std::mt19937 rng(5);
    std::shuffle(observed.begin(), observed.end(), rng);
    for (size_t i = 0; i <= observed.size(); i++) {
      if (i % ((observed.size() + 3) / 4) == 0 || i == observed.size()) {
        EXPECT_EQ(Differences(net), "") << "after clearing " << i << " of " << observed.size();
        compared++;
      }
      if (i < observed.size()) {
        ASSERT_EQ(Val(net, observed[i])->ClearEvidence(), 0);
      }
    }
  }
  if (compared == 0) GTEST_SKIP() << "no reference network with evidence found";
}

}  // namespace

}  // namespace implied_findings_test
