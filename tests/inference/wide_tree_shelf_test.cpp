// The extended range's kept trees: a tree is found only for a sub-network
// of the structure it was made for, the least recently used go first, and
// a network drops its trees when its structure changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "inference/subnet.h"
#include "inference/update_memory.h"
#include "inference/wide_tree_shelf.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace wide_tree_shelf_test {

namespace {

using tarsk_test::AddCpt;

// Arcs as (parent, child) among n nodes of the given outcome counts.
struct Shape {
  std::vector<int> outcomes;
  std::vector<std::pair<int, int>> arcs;
};

// The key of the one sub-network of the whole network, its last node
// observed (relevance off).
std::vector<int> KeyOf(const Shape& shape) {
  VRK_network net;
  net.SetRelevanceOn(false);
  std::vector<int> handles;
  for (size_t i = 0; i < shape.outcomes.size(); i++)
    handles.push_back(AddCpt(net, ("n" + std::to_string(i)).c_str(), shape.outcomes[i]));
  for (const auto& arc : shape.arcs)
    EXPECT_EQ(net.AddArc(handles[static_cast<size_t>(arc.first)], handles[static_cast<size_t>(arc.second)]), 0);
  EXPECT_EQ(net.GetNode(handles.back())->GetValue()->SetEvidence(0), 0);
  VRK_subnetList* list = nullptr;
  std::vector<int> key;
  EXPECT_TRUE(TryBuildRelevantSubnets(&list, &net, 0));
  if (list == nullptr) return key;
  EXPECT_EQ(list->GetSize(), 1);
  if (list->GetSize() == 1) {
    VRK_wideTreeShelf::KeyOf((*list)[0], key);
  }
  DeleteSubnetList(&list);
  return key;
}

TEST(WideTreeShelf, TheKeyTellsApartEveryChangeOfStructure) {
  const Shape chain{{2, 2, 2}, {{0, 1}, {1, 2}}};
  EXPECT_EQ(KeyOf(chain), KeyOf(chain));
  const std::vector<std::pair<std::string, Shape>> others = {
      {"a collider", {{2, 2, 2}, {{0, 2}, {1, 2}}}},
      {"an outcome more", {{2, 3, 2}, {{0, 1}, {1, 2}}}},
      {"an arc more", {{2, 2, 2}, {{0, 1}, {1, 2}, {0, 2}}}},
      {"a node more", {{2, 2, 2, 2}, {{0, 1}, {1, 2}, {2, 3}}}},
  };
  for (const auto& other : others) EXPECT_NE(KeyOf(chain), KeyOf(other.second)) << other.first;
  // The same parents listed in the other order make the family's table
  // another layout.
  const Shape first{{2, 3, 2}, {{0, 2}, {1, 2}}}, second{{2, 3, 2}, {{1, 2}, {0, 2}}};
  EXPECT_NE(KeyOf(first), KeyOf(second));
}

TEST(WideTreeShelf, KeepsTheMostRecentlyUsedTrees) {
  VRK_wideTreeShelf shelf;
  const int kept = static_cast<int>(VRK_wideTreeShelf::kKept);
  std::vector<const VRK_wideTreeShelf::Plan*> plans;
  for (int k = 0; k <= kept; k++) {
    plans.push_back(shelf.Keep({k}, std::unique_ptr<VRK_wideTreeShelf::Plan>(new VRK_wideTreeShelf::Plan())));
    // Used again: no longer the oldest.
    if (k == kept - 1) {
      EXPECT_EQ(shelf.Find({0}), plans[0]);
    }
  }
  EXPECT_EQ(shelf.GetCount(), kept);
  EXPECT_EQ(shelf.Find({0}), plans[0]);
  EXPECT_EQ(shelf.Find({1}), nullptr) << "the least recently used goes first";
  for (int k = 2; k <= kept; k++) EXPECT_EQ(shelf.Find({k}), plans[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(shelf.Find({kept + 1}), nullptr);
  shelf.Clear();
  EXPECT_EQ(shelf.GetCount(), 0);
}

}  // namespace

}  // namespace wide_tree_shelf_test
