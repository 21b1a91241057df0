// Noisy-MAX nodes with many parents split into auxiliary nodes: the shape of
// the split, and posteriors that do not change whether the nodes are split or
// not (and match enumeration over the full tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/seed_count.h"

namespace noisy_max_decomposition_test {

namespace {

using tarsk_test::AddCpt;

// Roots p0 .. p(u-1) with 2 or 3 outcomes and one noisy-MAX child x of them
// with m outcomes and random parameters and strength orders.
int AddNoisyMax(VRK_network& net, const char* id, int m, const std::vector<int>& parents,
                std::mt19937& rng) {
  int x = net.AddNode(VRK_nodeDef::kNoisyMax, id);
  VRK_noisyMAX* def = static_cast<VRK_noisyMAX*>(net.GetNode(x)->GetDefinition());
  EXPECT_EQ(def->SetNumberOfOutcomes(m), 0);
  for (int p : parents) EXPECT_EQ(net.AddArc(p, x), 0);
  VRK_randGen generator(static_cast<int>(rng() % 100000) + 1);
  EXPECT_EQ(def->Randomize(generator), 0);
  for (int k = 0; k < static_cast<int>(parents.size()); k++) {
    VRK_intArray order;
    order.SetIdentity(def->GetParentOutcomeStrengths()[static_cast<size_t>(k)].GetSize());
    std::shuffle(order.Items(), order.Items() + order.GetSize(), rng);
    EXPECT_EQ(def->SetParentOutcomeStrengths(k, order), 0);
  }
  return x;
}

std::vector<int> Roots(VRK_network& net, int u, std::mt19937& rng) {
  std::vector<int> roots;
  for (int i = 0; i < u; i++) {
    std::string id = "p" + std::to_string(i);
    int n = 2 + static_cast<int>(rng() % 2);
    std::vector<double> table;
    double total = 0;
    for (int j = 0; j < n; j++) total += (table.emplace_back(0.1 + (rng() % 100) / 100.0), table.back());
    for (double& v : table) v /= total;
    roots.push_back(AddCpt(net, id.c_str(), n, {}, table));
  }
  return roots;
}

// The records of the build, as "* * x" for two auxiliary records before x.
std::string Shape(VRK_network& net, int mode) {
  VRK_subnetList* list = net.BuildRelevantSubnets(mode);
  std::string out;
  for (int i = 0; list != nullptr && i < list->GetSize(); i++)
    for (int k = 0; k < (*list)[i]->GetSize(); k++) {
      const VRK_subnetNode* r = (*(*list)[i])[k];
      out += out.empty() ? "" : " ";
      out += r->node != nullptr ? r->node->GetId() : "*";
    }
  DeleteSubnetList(&list);
  return out;
}

TEST(NoisyMaxDecomposition, AuxiliaryCounts) {
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(5, 2), 3);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(5, 4), 1);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(4, 3), 1);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(5, 3), 1);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(9, 3), 3);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(4, 4), 0);
  EXPECT_EQ(VRK_subnetBuilder::AuxiliaryCount(7, 1), 0);
}

// The number of auxiliary records the build makes equals the formula's, and
// the groups follow the levels: with L = 3 and u = 4, one auxiliary record
// over p0, p1, p2 and x over (auxiliary, p3).
TEST(NoisyMaxDecomposition, Shape) {
  std::mt19937 rng(5);
  VRK_network net;
  std::vector<int> roots = Roots(net, 4, rng);
  int x = AddNoisyMax(net, "x", 3, roots, rng);
  net.SetNoisyDecomposition(true);
  net.SetNoisyDecompositionLimit(3);
  EXPECT_EQ(Shape(net, 7), "p0 p1 p2 p3 * x");
  VRK_subnetList* list = net.BuildRelevantSubnets(7);
  ASSERT_EQ(list->GetSize(), 1);
  const VRK_subnet& s = *(*list)[0];
  const VRK_subnetNode* aux = s[4];
  const VRK_subnetNode* own = s[5];
  ASSERT_EQ(aux->parents.GetSize(), 3);
  for (int k = 0; k < 3; k++) EXPECT_EQ(aux->parents[k], s[k]);
  ASSERT_EQ(own->parents.GetSize(), 2);
  EXPECT_EQ(own->parents[0], aux);
  EXPECT_EQ(own->parents[1], s[3]);
  EXPECT_EQ(aux->GetOutcomeCount(), 3);
  DeleteSubnetList(&list);
  // Mode bit 4 is needed, and the setting; limits of u or more split nothing.
  EXPECT_EQ(Shape(net, 3), "p0 p1 p2 p3 x");
  net.SetNoisyDecompositionLimit(4);
  EXPECT_EQ(Shape(net, 7), "p0 p1 p2 p3 x");
  net.SetNoisyDecompositionLimit(2);
  EXPECT_EQ(Shape(net, 7), "p0 p1 p2 p3 * * x");
  net.SetNoisyDecomposition(false);
  EXPECT_EQ(Shape(net, 7), "p0 p1 p2 p3 x");
  // A controlled node is not split.
  net.SetNoisyDecomposition(true);
  ASSERT_EQ(net.GetNode(x)->GetValue()->ControlValue(1), 0);
  EXPECT_EQ(Shape(net, 7).find('*'), std::string::npos);
}

// Networks of several noisy-MAX nodes over shared causes, with noisy-MAX
// parents of noisy-MAX children and evidence: every limit gives the
// posteriors of the undivided tables and of enumeration.
TEST(NoisyMaxDecomposition, PosteriorsDoNotChange) {
  for (int seed : tarsk_test::Seeds(30)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_network net;
    std::vector<int> roots = Roots(net, 4 + seed % 3, rng);
    std::vector<int> pool(roots);
    std::vector<int> noisy;
    for (int k = 0; k < 3; k++) {
      std::vector<int> parents(pool);
      std::shuffle(parents.begin(), parents.end(), rng);
      parents.resize(std::min<size_t>(parents.size(), 4 + static_cast<size_t>(rng() % 3)));
      std::string id = "x" + std::to_string(k);
      int x = AddNoisyMax(net, id.c_str(), 2 + static_cast<int>(rng() % 3), parents, rng);
      noisy.push_back(x);
      pool.push_back(x);
    }
    int last = net.GetNode(noisy.back())->GetDefinition()->GetNumberOfOutcomes();
    std::vector<double> leaf;
    for (int j = 0; j < last; j++) leaf.insert(leaf.end(), {0.2 + 0.25 * j, 0.8 - 0.25 * j});
    AddCpt(net, "leaf", 2, {noisy.back()}, leaf);
    // Evidence on a noisy-MAX node and on a cause.
    net.SetRelevanceOn(false);
    ASSERT_EQ(net.GetNode(noisy[static_cast<size_t>(seed) % 2])->GetValue()->SetEvidence(0), 0);
    if (seed % 3 == 0) {
      ASSERT_EQ(net.GetNode(roots[0])->GetValue()->SetEvidence(1), 0);
    }
    net.SetRelevanceOn(true);
    std::vector<std::vector<double>> truth;
    double pe = 0;
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, truth, &pe), 0) << seed;
    for (int limit : {0, 2, 3, 4}) {
      net.SetNoisyDecomposition(limit != 0);
      net.SetNoisyDecompositionLimit(limit);
      for (unsigned code : {0u, 12u}) {
        net.SetDefaultBNAlgorithm(code);
        net.InvalidateValues();
        ASSERT_EQ(net.UpdateBeliefs(), 0) << seed << " limit " << limit;
        for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
          std::vector<double> belief = tarsk_test::ValueOf(net, h);
          const std::vector<double>& expected = truth[static_cast<size_t>(h)];
          ASSERT_EQ(belief.size(), expected.size());
          for (size_t j = 0; j < belief.size(); j++)
            EXPECT_NEAR(belief[j], expected[j], 1e-12)
                << "seed " << seed << " limit " << limit << " code " << code << " node " << h;
        }
      }
    }
  }
}

}  // namespace

}  // namespace noisy_max_decomposition_test
