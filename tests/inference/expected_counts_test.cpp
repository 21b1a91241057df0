// Expected family counts against the family posteriors of brute-force
// enumeration, run the way parameter learning runs them: sub-networks of
// mode 3, one junction tree per sub-network of more than one node.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/expected_counts.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_jointree_adapter.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace expected_counts_test {

namespace {

using tarsk_test::AddCpt;

// One count table per handle, shaped like the node's probability table.
struct Counts {
  explicit Counts(VRK_network& net) {
    int slots = net.GetSlotCount();
    refs.resize(static_cast<size_t>(slots));
    tables.resize(static_cast<size_t>(slots));
    done.assign(static_cast<size_t>(slots), true);
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
      refs[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
      const VRK_matrix* shape = net.GetNode(h)->GetDefinition()->GetExpandedDefinition();
      owned.emplace_back(new VRK_matrix(shape->GetDimensions()));
      tables[static_cast<size_t>(h)].push_back(owned.back().get());
      done[static_cast<size_t>(h)] = false;
    }
  }
  std::vector<double> Of(int h) const {
    const VRK_matrix* m = tables[static_cast<size_t>(h)][0];
    return std::vector<double>(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
  }
  std::vector<VRK_countTableRef> refs;
  std::vector<std::vector<VRK_matrix*>> tables;
  std::vector<bool> done;
  std::vector<std::unique_ptr<VRK_matrix>> owned;
};

// Runs the trees of every sub-network with more than one node.
bool CollectAll(VRK_network& net, Counts& counts, uint32_t limit = 0) {
  VRK_subnetList* list = net.BuildRelevantSubnets(3);
  bool ok = true;
  for (int i = 0; list != nullptr && i < list->GetSize() && ok; i++) {
    VRK_subnet* subnet = (*list)[i];
    if (subnet->GetSize() < 2) continue;
    VRK_subnetJointreeAdapter adapter(subnet, nullptr);
    VRK_jointree tree(&adapter);
    ok = tree.CollectExpectedCounts(limit, &net, counts.refs, counts.tables, counts.done);
  }
  DeleteSubnetList(&list);
  return ok;
}

// P(family configuration | evidence) of every node by enumeration, laid out
// like its table; empty when the evidence is impossible.
std::vector<std::vector<double>> FamilyPosteriors(VRK_network& net) {
  std::vector<int> handles;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles.push_back(h);
  std::vector<std::vector<double>> out(static_cast<size_t>(net.GetSlotCount()));
  for (int h : handles)
    out[static_cast<size_t>(h)].assign(
        static_cast<size_t>(net.GetNode(h)->GetDefinition()->GetExpandedDefinition()->GetSize()), 0.0);
  std::vector<int> x(static_cast<size_t>(net.GetSlotCount()), 0);
  double total = 0;
  for (;;) {
    double p = 1;
    for (int h : handles) {
      const VRK_node* node = net.GetNode(h);
      const VRK_nodeVal* value = node->GetValue();
      if (value->HasEvidence() && value->GetEvidence() != x[static_cast<size_t>(h)]) p = 0;
      const VRK_matrix* t = node->GetDefinition()->GetExpandedDefinition();
      int index = x[static_cast<size_t>(h)];
      for (int k = 0; k < node->Parents().GetSize(); k++)
        index += x[static_cast<size_t>(node->Parents()[k])] * t->GetStrides()[k];
      p *= t->GetItem(index);
    }
    total += p;
    for (int h : handles) {
      const VRK_node* node = net.GetNode(h);
      const VRK_matrix* t = node->GetDefinition()->GetExpandedDefinition();
      int index = x[static_cast<size_t>(h)];
      for (int k = 0; k < node->Parents().GetSize(); k++)
        index += x[static_cast<size_t>(node->Parents()[k])] * t->GetStrides()[k];
      out[static_cast<size_t>(h)][static_cast<size_t>(index)] += p;
    }
    size_t d = 0;
    while (d < handles.size()) {
      size_t h = static_cast<size_t>(handles[d]);
      if (++x[h] < net.GetNode(handles[d])->GetDefinition()->GetNumberOfOutcomes()) break;
      x[h] = 0;
      d++;
    }
    if (d == handles.size()) break;
  }
  if (total == 0) return {};
  for (auto& v : out)
    for (double& e : v) e /= total;
  return out;
}

bool FullyObserved(VRK_network& net, int h) {
  const VRK_node* node = net.GetNode(h);
  if (!node->GetValue()->HasEvidence()) return false;
  for (int k = 0; k < node->Parents().GetSize(); k++)
    if (!net.GetNode(node->Parents()[k])->GetValue()->HasEvidence()) return false;
  return true;
}

TEST(ExpectedCounts, MatchEnumeratedFamilyPosteriors) {
  int checked = 0;
  for (int seed : tarsk_test::Seeds(60)) {
    std::mt19937 rng(static_cast<unsigned>(seed * 31));
    VRK_network net;
    tarsk_test::RandomNetworkShape shape;
    shape.nodes = 3 + seed % 8;
    shape.maxParents = 3;
    shape.deterministicShare = seed % 3 == 0 ? 0.3 : 0.0;
    shape.zeroShare = 0.1;
    std::vector<int> handles = tarsk_test::MakeRandomNetwork(net, rng, shape);
    std::vector<int> sample = tarsk_test::ForwardSample(net, handles, rng);
    tarsk_test::ObserveSample(net, handles, sample, 0.35, rng);
    std::vector<std::vector<double>> truth = FamilyPosteriors(net);
    ASSERT_FALSE(truth.empty());
    Counts counts(net);
    ASSERT_TRUE(CollectAll(net, counts));
    for (int h : handles) {
      std::string where = "seed " + std::to_string(seed) + " node " + std::to_string(h);
      if (FullyObserved(net, h)) {
        // The caller counts those.
        EXPECT_FALSE(counts.done[static_cast<size_t>(h)]) << where;
        continue;
      }
      if (!counts.done[static_cast<size_t>(h)]) {
        // Left pending: the family lies outside every tree (a single-node
        // piece, or cut off by evidence), and nothing was added.
        for (double v : counts.Of(h)) EXPECT_EQ(v, 0.0) << where;
        continue;
      }
      std::vector<double> got = counts.Of(h);
      const std::vector<double>& expected = truth[static_cast<size_t>(h)];
      ASSERT_EQ(got.size(), expected.size()) << where;
      for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-12) << where << " entry " << i;
      checked++;
    }
  }
  EXPECT_GT(checked, 100);
}

// A -> B -> C with B observed at 1: one tree over {A, B}; B counts
// P(A | B = 1) along A at B = 1, A counts it too; C, cut off by the
// evidence, is not counted here.
TEST(ExpectedCounts, ObservedChildOfRoot) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  int c = AddCpt(net, "C", 2, {b}, {0.5, 0.5, 0.4, 0.6});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  Counts counts(net);
  ASSERT_TRUE(CollectAll(net, counts));
  double pe = 0.3 * 0.1 + 0.7 * 0.8;
  double a0 = 0.3 * 0.1 / pe, a1 = 0.7 * 0.8 / pe;
  std::vector<double> countB = counts.Of(b), countA = counts.Of(a);
  EXPECT_NEAR(countB[1], a0, 1e-15);
  EXPECT_NEAR(countB[3], a1, 1e-15);
  EXPECT_EQ(countB[0], 0.0);
  EXPECT_EQ(countB[2], 0.0);
  EXPECT_NEAR(countA[0], a0, 1e-15);
  EXPECT_NEAR(countA[1], a1, 1e-15);
  EXPECT_FALSE(counts.done[static_cast<size_t>(c)]);
  EXPECT_EQ(counts.Of(c), (std::vector<double>{0, 0, 0, 0}));
  // Counts accumulate over calls (records of a data set).
  ASSERT_TRUE(CollectAll(net, counts));
  EXPECT_EQ(counts.Of(a), countA);
  counts.done.assign(counts.done.size(), false);
  ASSERT_TRUE(CollectAll(net, counts));
  EXPECT_NEAR(counts.Of(a)[1], 2 * a1, 1e-15);
}

// A tree that does not fit the limit adds nothing.
TEST(ExpectedCounts, TreeOverTheLimitAddsNothing) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "B", 3, {a});
  AddCpt(net, "C", 2, {b});
  Counts counts(net);
  EXPECT_FALSE(CollectAll(net, counts, 11));
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    EXPECT_FALSE(counts.done[static_cast<size_t>(h)]);
    for (double v : counts.Of(h)) EXPECT_EQ(v, 0.0);
  }
  EXPECT_TRUE(CollectAll(net, counts, 12));
}

}  // namespace

}  // namespace expected_counts_test
