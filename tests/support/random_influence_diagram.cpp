/*
 * Builds random influence diagrams in the engine and, side by side, in a plain model that an
 * oracle can read. Add keeps the two in step: model index, handle, engine type and the lists of
 * decisions and utilities are recorded together. Evidence is set on the network, so
 * RefreshEvidence must run after it changes, before the model's likelihoods and controlled flags
 * are used. Rebuild makes the same diagram again in another creation order and then moves the
 * model to the new handles.
 */
#include "support/random_influence_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/noisy_max_oracle.h"

namespace tarsk_test {

int RandomDiagram::Evidence(int i) const {
  const VRK_nodeVal* v = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue();
  return v->HasEvidence() ? v->GetEvidence() : -1;
}

// One entry per node: the outcome or -1, then 1 or 0 for controlled, then the likelihoods where
// there are some. Two results can be compared directly to see whether evidence changed.
std::vector<std::vector<double>> RandomDiagram::UserEvidence() const {
  std::vector<std::vector<double>> out;
  for (const InfluenceModel::Node& n : model.nodes) {
    const VRK_nodeVal* v = net.GetNode(n.handle)->GetValue();
    std::vector<double> state = {static_cast<double>(v->HasRealEvidence() ? v->GetEvidence() : -1),
                                 v->IsControlled() ? 1.0 : 0.0};
    std::vector<double> likelihoods;
    if (v->HasVirtualEvidence() && v->GetVirtualEvidence(likelihoods) == 0)
      state.insert(state.end(), likelihoods.begin(), likelihoods.end());
    out.push_back(state);
  }
  return out;
}

void RandomDiagram::RefreshEvidence() {
  // Both lists are reset first, so evidence that was cleared does not linger, and utilities keep
  // an empty list and false.
  model.likelihoods.assign(model.nodes.size(), std::vector<double>());
  model.controlled.assign(model.nodes.size(), false);
  for (size_t i = 0; i < model.nodes.size(); i++) {
    const VRK_nodeVal* v = net.GetNode(model.nodes[i].handle)->GetValue();
    if (model.nodes[i].type == 8) continue;
    model.controlled[i] = v->IsControlled();
    if (v->HasVirtualEvidence()) {
      EXPECT_EQ(v->GetVirtualEvidence(model.likelihoods[i]), 0);
    }
  }
}

Assignment RandomDiagram::EvidenceAssignment() const {
  // Utilities stay at -1, like nodes without evidence.
  Assignment a(model.nodes.size(), -1);
  for (size_t i = 0; i < model.nodes.size(); i++)
    if (model.nodes[i].type != 8) a[i] = Evidence(static_cast<int>(i));
  return a;
}

std::vector<int> RandomDiagram::DecisionOrder() const {
  std::vector<int> list;
  for (int d : model.decisions) {
    // Unobserved parents go before their decision, each once. If D1 has parents C0, D0 and C1, and
    // D0 has parent C0, the list is C0, D0, C1, D1.
    for (int p : model.nodes[static_cast<size_t>(d)].parents)
      if (Evidence(p) < 0 && std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
    if (Evidence(d) < 0) list.push_back(d);
  }
  return list;
}

std::vector<int> RandomDiagram::IndexingOf(int i) const {
  const VRK_intArray& parents = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->GetIndexingParents();
  std::vector<int> out;
  // Throws if a value is indexed by a node outside the model, such as an extra one made during
  // Rebuild.
  for (int k = 0; k < parents.GetSize(); k++) out.push_back(indexOf.at(parents[k]));
  return out;
}

bool RandomDiagram::IsValid(int i) const { return net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->IsValid(); }

double RandomDiagram::Cell(int i, const Assignment& a, int last) {
  std::vector<int> parents = IndexingOf(i);
  const VRK_matrix* table = net.GetNode(model.nodes[static_cast<size_t>(i)].handle)->GetValue()->GetMatrix();
  VRK_intArray at;
  // The coordinates follow the value's own indexing parents, with the outcome last, so the
  // assignment must give each of those parents an outcome rather than -1.
  for (int p : parents) at.Add(a[static_cast<size_t>(p)]);
  at.Add(last);
  return table->GetItemAt(at);
}

std::vector<double> RandomTable(std::mt19937& rng, int rows, int outcomes, int engineType) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<double> table;
  for (int r = 0; r < rows; r++) {
    if (engineType == 8) {
      // Utilities are whole numbers from -5 to 15.
      table.push_back(pick(21) - 5);
      continue;
    }
    std::vector<double> row(static_cast<size_t>(outcomes));
    double sum = 0;
    if (engineType == 20)
      sum = row[static_cast<size_t>(pick(outcomes))] = 1;
    else
      for (double& x : row) {
        int kind = pick(100);
        // About 30 in 100 entries are zero, 5 are the tiny 1e-13 and the rest are 1 to 9 before
        // scaling.
        sum += x = kind < 30 ? 0 : kind < 35 ? 1e-13 : 1 + pick(9);
      }
    // A row of zeros could not be scaled, so one outcome gets it all. Otherwise {0, 3, 1} becomes
    // {0, 0.75, 0.25}.
    if (sum == 0) sum = row[static_cast<size_t>(pick(outcomes))] = 1;
    for (double x : row) table.push_back(x / sum);
  }
  return table;
}

int Rows(const InfluenceModel& m, const InfluenceModel::Node& n) {
  // Without parents the product stays 1, the single row of a root.
  int rows = 1;
  for (int p : n.parents) rows *= m.nodes[static_cast<size_t>(p)].outcomes;
  return rows;
}

int RandomDiagram::Add(int engineType, const std::string& id, int outcomes, const std::vector<int>& parents,
                       std::mt19937& rng) {
  InfluenceModel& m = model;
  InfluenceModel::Node n;
  // The model knows only types 8, 17 and 18; truth tables and noisy-MAX nodes count as 18 there,
  // and engineTypes keeps the real type for Rebuild.
  n.type = engineType == 8 || engineType == 17 ? engineType : 18;
  n.outcomes = n.type == 8 ? 1 : outcomes;
  n.parents = parents;
  bool noisyMax = engineType == 146;
  if (!noisyMax && n.type != 17) n.table = RandomTable(rng, Rows(m, n), n.outcomes, engineType);
  // Arcs come one by one below: the builder takes only a fixed list.
  n.handle = AddNode(net, engineType, id.c_str(), n.type == 8 ? 0 : n.outcomes, {}, {});
  for (int p : n.parents) EXPECT_EQ(net.AddArc(m.nodes[static_cast<size_t>(p)].handle, n.handle), 0);
  if (noisyMax) {
    VRK_noisyMAX* def = static_cast<VRK_noisyMAX*>(net.GetNode(n.handle)->GetDefinition());
    // Seeded from the diagram's own generator, so one seed still reproduces the whole diagram.
    VRK_randGen generator(static_cast<int>(rng() % 100000));
    EXPECT_EQ(def->Randomize(generator), 0);
    // Taken only after the arcs and the random parameters are in place, since the enumeration
    // reads both.
    n.table = NoisyMaxByEnumeration(*def);
  } else if (!n.table.empty()) {
    EXPECT_EQ(net.GetNode(n.handle)->GetDefinition()->SetDefinition(n.table), 0);
  }
  // The index is the position the node gets at the push_back below; its parents must already be in
  // the model.
  int i = static_cast<int>(m.nodes.size());
  if (n.type == 17) m.decisions.push_back(i);
  if (n.type == 8) m.utilities.push_back(i);
  indexOf[n.handle] = i;
  engineTypes.push_back(engineType);
  m.nodes.push_back(n);
  return i;
}

void RandomDiagram::Rebuild(const std::vector<int>& creation, const std::function<void(VRK_network&, int)>& create,
                            const std::function<void(VRK_network&)>& finish) {
  // Built apart from net, which is replaced only once all is in place: a fatal failure before that
  // returns with the old diagram intact.
  VRK_network rebuilt;
  const int modelNodes = static_cast<int>(model.nodes.size());
  std::vector<int> handles(model.nodes.size(), -1);
  for (int i : creation) {
    // Entries past the model's nodes ask the caller for extra ones, numbered from 0: with five
    // model nodes, entry 6 calls create(rebuilt, 1).
    if (i >= modelNodes) {
      ASSERT_TRUE(create) << "entry " << i << " past the model's nodes";
      create(rebuilt, i - modelNodes);
      continue;
    }
    const InfluenceModel::Node& n = model.nodes[static_cast<size_t>(i)];
    int h = rebuilt.AddNode(engineTypes[static_cast<size_t>(i)], net.GetNode(n.handle)->GetId());
    ASSERT_GE(h, 0);
    if (n.type != 8) {
      ASSERT_EQ(rebuilt.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(n.outcomes), 0);
    }
    handles[static_cast<size_t>(i)] = h;
  }
  // A second pass, because a node may be created before its parents and arcs need both ends.
  // Tables follow the arcs, as their size depends on the parents.
  for (int i : creation) {
    if (i >= modelNodes) continue;
    const InfluenceModel::Node& n = model.nodes[static_cast<size_t>(i)];
    int h = handles[static_cast<size_t>(i)];
    for (int p : n.parents) {
      ASSERT_EQ(rebuilt.AddArc(handles[static_cast<size_t>(p)], h), 0);
    }
    VRK_nodeDef* def = rebuilt.GetNode(h)->GetDefinition();
    if (engineTypes[static_cast<size_t>(i)] == 146) {
      // The model holds only the expanded table of a noisy-MAX node, so its parameters come from
      // the old network.
      ASSERT_EQ(net.GetNode(n.handle)->GetDefinition()->CopyParameters(*def), 0);
    } else if (!n.table.empty()) {
      ASSERT_EQ(def->SetDefinition(n.table), 0);
    }
  }
  if (finish) {
    finish(rebuilt);
    // A fatal failure inside finish leaves only finish, so it has to be looked for here.
    if (::testing::Test::HasFatalFailure()) return;
  }
  // The stored handles belong to the old network, so the ids must be read before it is
  // overwritten.
  std::vector<std::string> ids;
  for (const InfluenceModel::Node& n : model.nodes) ids.push_back(net.GetNode(n.handle)->GetId());
  net = rebuilt;
  indexOf.clear();
  for (size_t i = 0; i < model.nodes.size(); i++) {
    model.nodes[i].handle = net.FindNode(ids[i].c_str());
    ASSERT_EQ(model.nodes[i].handle, handles[i]);
    indexOf[model.nodes[i].handle] = static_cast<int>(i);
  }
  RefreshEvidence();
}

void BuildRandomDiagram(RandomDiagram& g, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int chance = 2 + pick(3), decisions = 1 + pick(3);
  std::vector<int> kinds(static_cast<size_t>(chance), 18);
  kinds.insert(kinds.end(), static_cast<size_t>(decisions), 17);
  std::shuffle(kinds.begin(), kinds.end(), rng);
  InfluenceModel& m = g.model;
  for (size_t i = 0; i < kinds.size(); i++) {
    InfluenceModel::Node n;
    n.type = kinds[i];
    n.outcomes = 2 + (pick(3) == 0 ? 1 : 0);
    // Parents come only from earlier nodes, which keeps the graph free of cycles.
    for (size_t p = 0; p < i; p++) {
      // Each decision has the one before it as a parent, even past the limit of two, which puts
      // the decisions in one chain. Its other parents are chance nodes.
      bool lastDecision = n.type == 17 && !m.decisions.empty() && static_cast<int>(p) == m.decisions.back();
      if (lastDecision || ((m.nodes[p].type == 18 || n.type == 18) && pick(100) < 40))
        if (n.parents.size() < 2 || lastDecision) n.parents.push_back(static_cast<int>(p));
    }
    // Some chance nodes with parents are truth tables: one outcome per
    // row, which the oracle reads as any other table.
    // Others are noisy-MAX nodes with random parameters, whose table the
    // oracle takes from an enumeration of the causes.
    int kind = n.type == 18 && !n.parents.empty() ? pick(5) : -1;
    int engineType = kind == 0 ? 20 : kind == 1 ? 146 : n.type;
    g.Add(engineType, (n.type == 17 ? "D" : "C") + std::to_string(i), n.outcomes, n.parents, rng);
  }
  // Counted before the utilities are added, so that no utility becomes the parent of another.
  size_t chanceAndDecisions = m.nodes.size();
  int utilities = pick(3) == 0 ? 2 : 1;
  for (int k = 0; k < utilities; k++) {
    std::vector<int> all(chanceAndDecisions);
    for (size_t i = 0; i < all.size(); i++) all[i] = static_cast<int>(i);
    std::shuffle(all.begin(), all.end(), rng);
    int count = 1 + pick(3);
    // Taking the front of a shuffled list gives one to three distinct parents.
    std::vector<int> parents(all.begin(), all.begin() + std::min<size_t>(static_cast<size_t>(count), all.size()));
    std::sort(parents.begin(), parents.end());
    g.Add(8, k == 0 ? "U" : "U1", 1, parents, rng);
  }
  // Gives the model's evidence lists one entry per node, even though none has evidence yet.
  g.RefreshEvidence();
}

}  // namespace tarsk_test
