// Random edits of the outcomes and types of plate nodes observed in random
// slices (findings, likelihoods, decisions taken) against the same network
// given the evidence afresh after the edits, as the test expects each edit
// to leave it: the evidence read back and every value of the two updates
// agree, no value is NaN, and an edit refused changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definitions/likelihood_pair.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace slice_evidence_edits_random_test {

namespace {

using tarsk_test::AddNode;

// The evidence of one node in one slice as the test expects it: a finding,
// or likelihoods as they were set (their entries moved, added and removed
// with the outcomes, never scaled).
struct Item {
  bool finding = true;
  int outcome = -1;
  std::vector<double> given;
};

struct Dynamic {
  VRK_network net;
  int slices = 2;
  std::vector<int> observed;  // X, Y, and D when there is one
  std::map<std::pair<int, int>, Item> items;  // (node, slice)
  std::string trail;                          // what was done, for failures
};

int Outcomes(const VRK_network& net, int h) { return net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes(); }

// Rows that sum to 1, no entry 0 (no finding can then be refused), over the
// tables of every chance node, own and temporal; utilities whole numbers.
// An edit that removes an outcome leaves rows that no longer sum to 1.
void DrawTables(VRK_network& net, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(0.05, 1.0);
  auto rows = [&](size_t size, int n) {
    std::vector<double> items(size);
    for (size_t r = 0; r + n <= size; r += n) {
      double sum = 0;
      for (int k = 0; k < n; k++) sum += items[r + k] = u(rng);
      for (int k = 0; k < n; k++) items[r + k] /= sum;
    }
    return items;
  };
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_nodeDef* def = net.GetNode(h)->GetDefinition();
    const VRK_matrix* own = def->GetDefinitionMatrix();
    if (own == nullptr) continue;
    const size_t size = static_cast<size_t>(own->GetSize());
    if (def->GetType() == VRK_nodeDef::kUtility) {
      std::vector<double> items(size);
      for (double& x : items) x = static_cast<double>(static_cast<int>(rng() % 21) - 5);
      EXPECT_EQ(def->SetDefinition(items), 0);
    }
    if (def->GetType() != VRK_nodeDef::kCpt) continue;
    const int n = def->GetNumberOfOutcomes();
    EXPECT_EQ(def->SetDefinition(rows(size, n)), 0);
    VRK_intArray orders;
    net.GetTemporalOrders(h, orders);
    for (int i = 0; i < orders.GetSize(); i++) {
      const VRK_matrix* table = def->GetTemporalDefinition(orders[i]);
      if (table != nullptr) {
        EXPECT_EQ(def->SetTemporalDefinition(orders[i], rows(static_cast<size_t>(table->GetSize()), n)), 0);
      }
    }
  }
}

std::vector<double> DrawLikelihoods(std::mt19937& rng, int n) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<double> v(static_cast<size_t>(n));
  bool positive = false;
  for (double& x : v) {
    const int kind = static_cast<int>(rng() % 8);
    x = kind == 0 ? 0.0 : kind == 1 ? 5e-324 : kind == 2 ? 1e-310 : u(rng);
    positive = positive || x > 0;
  }
  if (!positive) v[rng() % v.size()] = 1.0;
  return v;
}

// X (2 to 4 outcomes, with an order-1 temporal arc, and now and then a
// contemporal parent C) -> Y (2 or 3 outcomes, a temporal arc from X or of
// order 2 from itself), and now and then a plate decision D with a plate
// utility U over D and X; findings and likelihoods of X and Y in random
// slices, D taken in most slices.
void Build(Dynamic& w, std::mt19937& rng) {
  VRK_network& net = w.net;
  w.slices = 2 + static_cast<int>(rng() % 3);
  const int c = rng() % 2 ? AddNode(net, VRK_nodeDef::kCpt, "C", 2) : -1;
  const int x = AddNode(net, VRK_nodeDef::kCpt, "X", 2 + static_cast<int>(rng() % 3));
  const int y = AddNode(net, VRK_nodeDef::kCpt, "Y", 2 + static_cast<int>(rng() % 2));
  const bool decisions = rng() % 2;
  const int d = decisions ? AddNode(net, VRK_nodeDef::kDecision, "D", 2 + static_cast<int>(rng() % 2)) : -1;
  const int u = decisions ? AddNode(net, VRK_nodeDef::kUtility, "U", 0) : -1;
  for (int h : {x, y, d, u}) {
    if (h >= 0) { ASSERT_EQ(net.SetTemporalType(h, VRK_node::kPlate), 0); }
  }
  if (c >= 0) { ASSERT_EQ(net.AddArc(c, x), 0); }
  ASSERT_EQ(net.AddArc(x, y), 0);
  if (decisions) {
    ASSERT_EQ(net.AddArc(d, u), 0);
    ASSERT_EQ(net.AddArc(x, u), 0);
  }
  ASSERT_EQ(net.SetNumberOfSlices(w.slices), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 1), 0);
  if (w.slices >= 3 && rng() % 2)
    ASSERT_EQ(net.AddTemporalArc(y, y, 2), 0);
  else
    ASSERT_EQ(net.AddTemporalArc(x, y, 1), 0);
  DrawTables(net, rng);
  w.observed = {x, y};
  if (decisions) w.observed.push_back(d);
  for (int h : w.observed) {
    for (int s = 0; s < w.slices; s++) {
      const int kind = static_cast<int>(rng() % 3);
      Item item;
      if (h == d ? rng() % 8 == 0 : kind == 0) continue;
      VRK_nodeVal* value = net.GetNode(h)->GetValue();
      if (h != d && kind == 2) {
        item.finding = false;
        item.given = DrawLikelihoods(rng, Outcomes(net, h));
        ASSERT_EQ(value->SetTemporalEvidence(s, item.given), 0);
      } else {
        item.outcome = static_cast<int>(rng() % static_cast<unsigned>(Outcomes(net, h)));
        ASSERT_EQ(value->SetTemporalEvidence(s, item.outcome), 0) << net.GetLogger()->GetLastErrorMessage();
      }
      w.items[{h, s}] = item;
    }
  }
}

// ---- The edits and what the test expects of the evidence ---------------

// Each remaining item of the node is `edit`ed; those it answers false for go.
template <class Edit>
void EditItems(Dynamic& w, int h, Edit edit) {
  for (auto it = w.items.begin(); it != w.items.end();) {
    if (it->first.first == h && !edit(it->second))
      it = w.items.erase(it);
    else
      ++it;
  }
}

bool AnyPositive(const std::vector<double>& v) {
  return std::any_of(v.begin(), v.end(), [](double x) { return x > 0; });
}

// The outcomes become: new outcome k is old outcome from[k], or a new one
// for -1. A finding follows its outcome or goes; likelihoods take 0 for a
// new outcome and go when no outcome kept has a positive one.
void Remap(Dynamic& w, int h, const std::vector<int>& from) {
  EditItems(w, h, [&](Item& item) {
    if (item.finding) {
      auto at = std::find(from.begin(), from.end(), item.outcome);
      item.outcome = static_cast<int>(at - from.begin());
      return at != from.end();
    }
    std::vector<double> given;
    for (int k : from) given.push_back(k >= 0 ? item.given[static_cast<size_t>(k)] : 0.0);
    item.given = given;
    return AnyPositive(given);
  });
}

VRK_intArray Ints(const std::vector<int>& items) {
  VRK_intArray out;
  for (int x : items) out.Add(x);
  return out;
}

std::vector<int> Identity(int n) {
  std::vector<int> from(static_cast<size_t>(n));
  for (int k = 0; k < n; k++) from[static_cast<size_t>(k)] = k;
  return from;
}

// One random edit of a random observed node: its status; on success the
// test's items follow it. Some are refused by design (a position out of
// range, a node left with one outcome, an outcome kept twice, no such type).
int Edit(Dynamic& w, std::mt19937& rng, int& fresh) {
  const int h = w.observed[rng() % w.observed.size()];
  VRK_nodeDef* def = w.net.GetNode(h)->GetDefinition();
  const int n = def->GetNumberOfOutcomes();
  const int kind = static_cast<int>(rng() % 6);
  const std::string id = w.net.GetNode(h)->GetId();
  char text[160];
  if (kind == 0) {
    const int p = static_cast<int>(rng() % static_cast<unsigned>(std::max(n, 0) + 2)) - (rng() % 9 == 0 ? 1 : 0);
    const std::string name = "n" + std::to_string(fresh++);
    std::snprintf(text, sizeof text, "insert %s at %d of %s; ", name.c_str(), p, id.c_str());
    w.trail += text;
    const int status = def->InsertOutcome(p, name.c_str());
    if (status == 0) {
      std::vector<int> from = Identity(n);
      from.insert(from.begin() + p, -1);
      Remap(w, h, from);
    }
    return status;
  }
  if (kind == 1) {
    const int p = static_cast<int>(rng() % static_cast<unsigned>(std::max(n, 1) + 1)) - (rng() % 9 == 0 ? 1 : 0);
    std::snprintf(text, sizeof text, "remove %d of %s; ", p, id.c_str());
    w.trail += text;
    const int status = def->RemoveOutcome(p);
    if (status == 0) {
      std::vector<int> from = Identity(n);
      from.erase(from.begin() + p);
      Remap(w, h, from);
    }
    return status;
  }
  if (kind == 2 && n > 0) {
    std::vector<int> from = Identity(n);
    std::shuffle(from.begin(), from.end(), rng);
    w.trail += "reorder " + id + "; ";
    const int status = def->ChangeOrderOfOutcomes(Ints(from));
    if (status == 0) Remap(w, h, from);
    return status;
  }
  if (kind == 3 && n > 0) {
    // Outcomes kept in a random order, new ones among them; now and then an
    // old outcome kept twice, or fewer than two outcomes, refused.
    std::vector<int> from = Identity(n);
    std::shuffle(from.begin(), from.end(), rng);
    from.resize(rng() % static_cast<unsigned>(n + 1));
    for (int added = static_cast<int>(rng() % 3); added > 0; added--)
      from.insert(from.begin() + static_cast<long>(rng() % (from.size() + 1)), -1);
    if (rng() % 10 == 0 && !from.empty() && from[0] >= 0) from.push_back(from[0]);
    VRK_stringArray names;
    for (int k : from) names.Add(k >= 0 ? (*def->GetOutcomeIds())[k] : ("m" + std::to_string(fresh++)).c_str());
    w.trail += "set " + std::to_string(from.size()) + " outcomes of " + id + "; ";
    const int status = def->ChangeOrderOfOutcomesWithAddAndRemove(names, Ints(from));
    if (status == 0) Remap(w, h, from);
    return status;
  }
  if (kind == 4) {
    const int types[] = {VRK_nodeDef::kCpt, VRK_nodeDef::kDecision, VRK_nodeDef::kUtility, 146, 999};
    const int type = types[rng() % 5];
    std::snprintf(text, sizeof text, "type %d for %s; ", type, id.c_str());
    w.trail += text;
    const int old = def->GetType();
    const int status = w.net.GetNode(h)->ChangeType(type);  // def goes
    if (status == 0 && type != old)
      EditItems(w, h, [&](Item& item) {
        // A utility keeps nothing, a decision findings only, a chance node
        // all, with the same outcomes.
        if (type == VRK_nodeDef::kUtility) return false;
        return type != VRK_nodeDef::kDecision || item.finding;
      });
    return status;
  }
  // A reordering that names an outcome twice, or of a node without
  // outcomes: refused.
  w.trail += "reorder badly " + id + "; ";
  return def->ChangeOrderOfOutcomes(Ints(std::vector<int>(static_cast<size_t>(std::max(n, 2)), 0)));
}

// ---- Checks -------------------------------------------------------------

// What the network reads back of the evidence of the observed nodes, to
// the last bit.
std::string Reads(const Dynamic& w) {
  std::string out;
  char text[64];
  for (int h : w.observed) {
    const VRK_nodeVal* value = w.net.GetNode(h)->GetValue();
    for (int s = 0; s < w.slices; s++) {
      std::snprintf(text, sizeof text, "%d/%d: %d", h, s, value->GetTemporalEvidence(s));
      out += text;
      VRK_likelihoodPair pair;
      if (value->GetTemporalLikelihoods(s, pair) == 0) {
        for (double x : pair.Given()) out += " " + std::to_string(x);
        for (double x : pair.Scaled()) {
          std::snprintf(text, sizeof text, " %a", x);
          out += text;
        }
      }
      out += "; ";
    }
  }
  return out;
}

// The network reads back the evidence the test expects.
void CheckReads(const Dynamic& w) {
  for (int h : w.observed) {
    const VRK_nodeVal* value = w.net.GetNode(h)->GetValue();
    for (int s = 0; s < w.slices; s++) {
      SCOPED_TRACE(testing::Message() << w.net.GetNode(h)->GetId() << " in slice " << s);
      auto it = w.items.find({h, s});
      if (it == w.items.end()) {
        // An outcome other findings imply is no finding of the node.
        EXPECT_FALSE(value->IsTemporalEvidence(s) && !(s == 0 && value->HasPropagatedEvidence()));
        EXPECT_FALSE(value->IsTemporalVirtualEvidence(s));
        continue;
      }
      const Item& item = it->second;
      if (item.finding) {
        EXPECT_EQ(value->GetTemporalEvidence(s), item.outcome);
        continue;
      }
      VRK_likelihoodPair pair;
      ASSERT_EQ(value->GetTemporalLikelihoods(s, pair), 0);
      EXPECT_EQ(pair.Given(), item.given);
      std::vector<double> scaled;
      ASSERT_EQ(value->GetTemporalEvidence(s, scaled), 0);
      ASSERT_EQ(scaled.size(), item.given.size());
      double sum = 0;
      for (double x : item.given) sum += x;
      for (size_t k = 0; k < scaled.size(); k++) EXPECT_NEAR(scaled[k], item.given[k] / sum, 1e-15) << k;
    }
  }
}

// Every node's value after an update: its validity and table.
struct Answer {
  int status = 0;
  std::vector<std::pair<bool, std::vector<double>>> values;
};

Answer Update(VRK_network& net) {
  Answer a;
  a.status = net.UpdateBeliefs();
  if (a.status != 0) return a;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    const VRK_matrix* table = value->GetMatrix();
    std::vector<double> items;
    if (table != nullptr) items.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    a.values.push_back({value->IsValid(), items});
  }
  return a;
}

void ExpectSameAnswers(const Answer& edited, const Answer& fresh) {
  ASSERT_EQ(edited.status, fresh.status);
  ASSERT_EQ(edited.values.size(), fresh.values.size());
  for (size_t i = 0; i < edited.values.size(); i++) {
    SCOPED_TRACE(testing::Message() << "node " << i);
    EXPECT_EQ(edited.values[i].first, fresh.values[i].first);
    if (!edited.values[i].first || !fresh.values[i].first) continue;
    const std::vector<double>& a = edited.values[i].second;
    const std::vector<double>& b = fresh.values[i].second;
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++) {
      ASSERT_FALSE(std::isnan(a[k]) || std::isnan(b[k])) << "entry " << k;
      EXPECT_NEAR(a[k], b[k], 1e-9 * std::max(1.0, std::fabs(b[k]))) << "entry " << k;
    }
  }
}

// The edited network against a copy of it given the expected evidence
// afresh: the same answers.
void CheckAgainstFresh(Dynamic& w) {
  VRK_network fresh(w.net);
  fresh.ClearAllEvidence();
  // Findings an edit made impossible (a noisy-MAX node's new outcome has
  // probability 0, its tables are not drawn again) are taken all the same,
  // for the update to judge as it judges the edited network's.
  fresh.SetRelevanceOn(false);
  for (const auto& entry : w.items) {
    VRK_nodeVal* value = fresh.GetNode(entry.first.first)->GetValue();
    const Item& item = entry.second;
    const int status = item.finding ? value->SetTemporalEvidence(entry.first.second, item.outcome)
                                    : value->SetTemporalEvidence(entry.first.second, item.given);
    ASSERT_EQ(status, 0) << fresh.GetLogger()->GetLastErrorMessage();
  }
  fresh.SetRelevanceOn(w.net.IsRelevanceOn());
  const Answer edited = Update(w.net);
  const Answer expected = Update(fresh);
  ExpectSameAnswers(edited, expected);
}

TEST(SliceEvidenceEditsRandom, EditedEvidenceAnswersAsEvidenceSetAfterTheEdits) {
  int updated = 0, refused = 0;
  for (int seed : tarsk_test::Seeds(150)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    Dynamic w;
    Build(w, rng);
    if (HasFatalFailure()) return;
    int fresh = 0;
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; e++) {
      const std::string reads = Reads(w);
      const Answer before = Update(w.net);
      const int status = Edit(w, rng, fresh);
      SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << w.trail << "status " << status);
      if (status != 0) {
        refused++;
        EXPECT_EQ(Reads(w), reads);
        ExpectSameAnswers(Update(w.net), before);
        continue;
      }
      DrawTables(w.net, rng);
      CheckReads(w);
      CheckAgainstFresh(w);
      if (HasFailure()) return;
      updated += w.net.UpdateBeliefs() == 0;
    }
  }
  // Most edits leave a network the update answers; some are refused.
  RecordProperty("updated", updated);
  RecordProperty("refused", refused);
  EXPECT_GT(updated, 100 * tarsk_test::SeedCount(150) / 150);
  EXPECT_GT(refused, 10 * tarsk_test::SeedCount(150) / 150);
}

}  // namespace

}  // namespace slice_evidence_edits_random_test
