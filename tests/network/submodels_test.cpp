#include <gtest/gtest.h>

#include <vector>

#include "foundation/int_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/network_builder.h"

namespace submodels_test {

namespace {

using tarsk_test::AddCpt;

const int M = 0x8000;

std::vector<int> Items(const VRK_intArray& list) {
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

std::vector<int> Query(int count, const VRK_intArray& list) {
  EXPECT_EQ(count, list.GetSize());
  return Items(list);
}

TEST(Submodels, NewSetHasOnlyTheMainSubmodel) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  EXPECT_EQ(set.GetSubmodelCount(), 1);
  EXPECT_EQ(set.GetParent(M), -8888);
  EXPECT_EQ(set.GetFirstSubmodel(), M);
  EXPECT_EQ(set.GetNextSubmodel(M), -2);
  EXPECT_EQ(set.GetSlotCount(), 1);
  const VRK_submodel* main = set.GetSubmodel(M);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->display.width, 76);
  EXPECT_EQ(main->display.borderThickness, 3);
  EXPECT_EQ(main->backgroundColor, 0xFFFFFF);
  EXPECT_EQ(set.NodeDefaults().borderThickness, 1);
  EXPECT_EQ(set.NodeDefaults().barchartWidth, VRK_SCREEN_UNSET);
}

TEST(Submodels, GeneratedIdsSkipTakenNumbers) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  EXPECT_EQ(set.CreateSubmodel(M, nullptr), M | 1);
  EXPECT_STREQ(set.GetSubmodel(M | 1)->header.GetId(), "Sub1");
  EXPECT_STREQ(set.GetSubmodel(M | 1)->header.GetName(), "Sub1");

  VRK_network other;
  VRK_submodelSet& set2 = *other.GetSubmodelSet();
  EXPECT_EQ(set2.CreateSubmodel(M, "Sub2"), M | 1);
  EXPECT_EQ(set2.CreateSubmodel(M, nullptr), M | 2);
  EXPECT_STREQ(set2.GetSubmodel(M | 2)->header.GetId(), "Sub3");
  // A new submodel draws like the defaults.
  EXPECT_EQ(set2.GetSubmodel(M | 2)->display.borderThickness, 3);
}

TEST(Submodels, TableGrowsByEightAndReusesTheLowestFreeSlot) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  for (int i = 1; i <= 8; i++) {
    EXPECT_EQ(set.CreateSubmodel(M, nullptr), M | i);
    EXPECT_EQ(set.GetSlotCount(), 9);
  }
  EXPECT_EQ(set.CreateSubmodel(M, nullptr), M | 9);
  EXPECT_EQ(set.GetSlotCount(), 17);
  ASSERT_EQ(set.DeleteSubmodel(M | 3), 0);
  ASSERT_EQ(set.DeleteSubmodel(M | 5), 0);
  EXPECT_EQ(set.GetSubmodel(M | 3), nullptr);
  EXPECT_EQ(set.GetParent(M | 3), -2);
  EXPECT_EQ(set.CreateSubmodel(M, "again"), M | 3);
  EXPECT_EQ(set.GetSlotCount(), 17);
  // Slot order walk skips the free slot 5.
  std::vector<int> walk;
  for (int h = set.GetFirstSubmodel(); h >= 0; h = set.GetNextSubmodel(h)) walk.push_back(h);
  EXPECT_EQ(walk, (std::vector<int>{M, M | 1, M | 2, M | 3, M | 4, M | 6, M | 7, M | 8, M | 9}));
  EXPECT_EQ(set.GetNextSubmodel(M | 5), -2);
}

TEST(Submodels, BareSlotIndexAddressesTheSameSubmodel) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  set.CreateSubmodel(M, "A");
  set.CreateSubmodel(M, "B");
  int c = set.CreateSubmodel(2, "C");
  EXPECT_EQ(c, M | 3);
  EXPECT_EQ(set.GetParent(3), M | 2);
  EXPECT_EQ(set.GetSubmodel(3), set.GetSubmodel(M | 3));
  EXPECT_EQ(set.SetSubmodel(3, 1), 0);
  EXPECT_EQ(set.GetParent(M | 3), M | 1);
}

TEST(Submodels, IdChecks) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  AddCpt(net, "x", 2);
  EXPECT_EQ(set.CreateSubmodel(M, "A"), M | 1);
  EXPECT_EQ(set.CreateSubmodel(M, "A"), -2);
  EXPECT_EQ(set.GetSubmodelCount(), 2);
  // A node's id does not block a submodel, but a submodel's id blocks nodes.
  EXPECT_EQ(set.CreateSubmodel(M, "x"), M | 2);
  EXPECT_EQ(net.AddNode(18, "A"), -2);
  EXPECT_EQ(set.FindSubmodel("A"), M | 1);
  EXPECT_EQ(set.FindSubmodel("a"), -2);
  EXPECT_EQ(set.FindSubmodel(nullptr), -2);
  EXPECT_EQ(set.CreateSubmodel(M | 7, "B"), -2);
  EXPECT_EQ(set.CreateSubmodel(-2, "B"), -2);
}

// A rename keeps the rule CreateSubmodel keeps: another submodel's
// identifier (the main one's too) is refused and the submodel keeps its
// own; a node's, its own, or one freed by a rename or a deletion is taken.
TEST(Submodels, ARenameToAnotherSubmodelsIdIsRefused) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  AddCpt(net, "x", 2);
  const int a = set.CreateSubmodel(M, "A");
  const int b = set.CreateSubmodel(a, "B");
  const std::string main = set.GetSubmodel(M)->header.GetId();
  const struct {
    int handle;
    std::string id;
    int status;
    const char* after;  // the submodel's id after the rename
  } cases[] = {
      {b, "A", -2, "B"}, {a, "B", -2, "A"}, {a, main, -2, "A"}, {M, "B", -2, nullptr},
      {b, "2B", -30, "B"}, {M | 9, "C", -2, nullptr},
      {b, "B", 0, "B"},  {b, "x", 0, "x"},  {a, "B", 0, "B"},  {b, "A", 0, "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(set.SetSubmodelId(c.handle, c.id.c_str()), c.status);
    if (c.after != nullptr) {
      EXPECT_STREQ(set.GetSubmodel(c.handle)->header.GetId(), c.after);
    }
  }
  EXPECT_STREQ(set.GetSubmodel(M)->header.GetId(), main.c_str());
  // The index answers with the identifiers as they are now.
  EXPECT_EQ(set.FindSubmodel("B"), a);
  EXPECT_EQ(set.FindSubmodel("A"), b);
  EXPECT_EQ(set.FindSubmodel("x"), -2);
  ASSERT_EQ(set.DeleteSubmodel(b), 0);
  EXPECT_EQ(set.SetSubmodelId(a, "A"), 0);
  EXPECT_EQ(set.FindSubmodel("A"), a);
}

TEST(Submodels, DeletionMovesNodesAndChildrenUpOneLevel) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int a = set.CreateSubmodel(M, "A");
  int b = set.CreateSubmodel(a, "B");
  int c = set.CreateSubmodel(b, "C");
  int x = AddCpt(net, "x", 2), y = AddCpt(net, "y", 2), z = AddCpt(net, "z", 2);
  net.GetNode(x)->SetSubmodel(b);
  net.GetNode(y)->SetSubmodel(c);
  net.GetNode(z)->SetSubmodel(b);

  ASSERT_EQ(set.DeleteSubmodel(b), 0);
  EXPECT_EQ(net.GetNode(x)->GetSubmodel(), a);
  EXPECT_EQ(net.GetNode(z)->GetSubmodel(), a);
  EXPECT_EQ(net.GetNode(y)->GetSubmodel(), c);
  EXPECT_EQ(set.GetParent(c), a);
  VRK_intArray nodes;
  EXPECT_EQ(Query(set.GetNodesOfSubmodel(a, nodes), nodes), (std::vector<int>{x, z}));
}

TEST(Submodels, RefusedEditsChangeNothing) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int a = set.CreateSubmodel(M, "A");
  int b = set.CreateSubmodel(a, "B");
  EXPECT_EQ(set.DeleteSubmodel(M), -2);
  EXPECT_EQ(set.DeleteSubmodel(0), -2);
  EXPECT_EQ(set.SetSubmodel(M, a), -2);
  EXPECT_EQ(set.SetSubmodel(a, a), -2);
  EXPECT_EQ(set.SetSubmodel(a, b), -2);
  EXPECT_EQ(set.SetSubmodel(b, M | 9), -2);
  EXPECT_EQ(set.GetParent(a), M);
  EXPECT_EQ(set.GetParent(b), a);
  EXPECT_EQ(set.GetSubmodelCount(), 3);
  // Under its own parent: success, no change.
  EXPECT_EQ(set.SetSubmodel(b, a), 0);
  EXPECT_EQ(set.GetParent(b), a);
  // A legal move takes the subtree along.
  int c = set.CreateSubmodel(b, "C");
  EXPECT_EQ(set.SetSubmodel(b, M), 0);
  EXPECT_EQ(set.GetParent(c), b);
  EXPECT_EQ(set.SetSubmodel(a, c), 0);
  EXPECT_EQ(set.GetParent(a), c);
}

TEST(Submodels, ListsAndNodeMembership) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int a = set.CreateSubmodel(M, "A");
  int b = set.CreateSubmodel(M, "B");
  int c = set.CreateSubmodel(a, "C");
  // Creation order differs from breadth-first order.
  int d = set.CreateSubmodel(b, "D");
  set.SetSubmodel(d, c);
  int n0 = AddCpt(net, "n0", 2), n1 = AddCpt(net, "n1", 2), n2 = AddCpt(net, "n2", 2),
      n3 = AddCpt(net, "n3", 2);
  net.GetNode(n0)->SetSubmodel(d);
  net.GetNode(n1)->SetSubmodel(a);
  net.GetNode(n3)->SetSubmodel(c);

  VRK_intArray list;
  list.Add(99);
  EXPECT_EQ(set.ListAllSubmodels(list), 0);
  EXPECT_EQ(Items(list), (std::vector<int>{M, a, b, c, d}));

  VRK_intArray children;
  EXPECT_EQ(Query(set.GetChildSubmodels(M, children), children), (std::vector<int>{a, b}));
  VRK_intArray all;
  EXPECT_EQ(Query(set.GetAllNodesOfSubmodel(a, all), all), (std::vector<int>{n0, n1, n3}));
  VRK_intArray direct;
  EXPECT_EQ(Query(set.GetNodesOfSubmodel(M, direct), direct), (std::vector<int>{n2}));
  VRK_intArray nodes, holders;
  for (int h : {n3, n0, n2, n1, n0, 77}) nodes.Add(h);
  EXPECT_EQ(Query(set.GetSubmodelsOfNodes(nodes, holders), holders),
            (std::vector<int>{c, d, M, a}));
  VRK_intArray bad;
  EXPECT_EQ(set.GetAllNodesOfSubmodel(M | 9, bad), -2);
  EXPECT_EQ(set.GetChildSubmodels(-1, bad), -2);
}

// main holds p, q and r; S (under main) holds s1, T (under S) holds t1, U
// (under main) holds u1. Arcs: p -> s1, u1 -> s1, s1 -> t1, r -> t1, t1 -> q.
class SubmodelArcs : public ::testing::Test {
 protected:
  void SetUp() override {
    VRK_submodelSet& set = *net.GetSubmodelSet();
    S = set.CreateSubmodel(M, "S");
    T = set.CreateSubmodel(S, "T");
    U = set.CreateSubmodel(M, "U");
    p = AddCpt(net, "p", 2);
    q = AddCpt(net, "q", 2);
    r = AddCpt(net, "r", 2);
    u1 = AddCpt(net, "u1", 2);
    s1 = AddCpt(net, "s1", 2, {p, u1});
    t1 = AddCpt(net, "t1", 2, {s1, r});
    ASSERT_EQ(net.AddArc(t1, q), 0);
    net.GetNode(s1)->SetSubmodel(S);
    net.GetNode(t1)->SetSubmodel(T);
    net.GetNode(u1)->SetSubmodel(U);
  }

  std::vector<int> Run(int (VRK_submodelSet::*query)(int, VRK_intArray&) const, int item) {
    VRK_intArray out;
    out.Add(-77);  // results are appended after what the list held
    int count = (net.GetSubmodelSet()->*query)(item, out);
    if (count < 0) return {count};
    EXPECT_EQ(count, out.GetSize() - 1);
    std::vector<int> items = Items(out);
    items.erase(items.begin());
    return items;
  }

  VRK_network net;
  int S = 0, T = 0, U = 0, p = 0, q = 0, r = 0, s1 = 0, t1 = 0, u1 = 0;
};

TEST_F(SubmodelArcs, NodeForms) {
  using Q = VRK_submodelSet;
  // t1 (in T): parents s1 (in S, outside T), r (main); child q (main).
  EXPECT_EQ(Run(&Q::GetLocalParents, t1), (std::vector<int>{}));
  EXPECT_EQ(Run(&Q::GetOutsideParents, t1), (std::vector<int>{s1, r}));
  EXPECT_EQ(Run(&Q::GetOutsideChildren, t1), (std::vector<int>{q}));
  // s1 (in S): parents p (main), u1 (U); child t1 lies below S.
  EXPECT_EQ(Run(&Q::GetSubmodelsWithChildren, s1), (std::vector<int>{T}));
  EXPECT_EQ(Run(&Q::GetOutsideChildren, s1), (std::vector<int>{}));
  EXPECT_EQ(Run(&Q::GetOutsideParents, s1), (std::vector<int>{p, u1}));
  // q (main): its parent t1 lies in T, below S, a child submodel of main.
  EXPECT_EQ(Run(&Q::GetSubmodelsWithParents, q), (std::vector<int>{S}));
  EXPECT_EQ(Run(&Q::GetLocalParents, q), (std::vector<int>{}));
  EXPECT_EQ(Run(&Q::GetLocalChildren, p), (std::vector<int>{}));
  EXPECT_EQ(Run(&Q::GetSubmodelsWithChildren, p), (std::vector<int>{S}));
  EXPECT_EQ(Run(&Q::GetLocalParents, 77), (std::vector<int>{-2}));
}

TEST_F(SubmodelArcs, SubmodelForms) {
  using Q = VRK_submodelSet;
  // Inside S: s1 and t1. Their parents p, u1, s1, r; children t1, q.
  EXPECT_EQ(Run(&Q::GetLocalParents, S), (std::vector<int>{p, r}));
  EXPECT_EQ(Run(&Q::GetLocalChildren, S), (std::vector<int>{q}));
  EXPECT_EQ(Run(&Q::GetSubmodelsWithParents, S), (std::vector<int>{U}));
  EXPECT_EQ(Run(&Q::GetSubmodelsWithChildren, S), (std::vector<int>{}));
  // Compared with the parent only: u1 (in U) and s1 (inside S itself) count.
  EXPECT_EQ(Run(&Q::GetOutsideParents, S), (std::vector<int>{u1, s1}));
  EXPECT_EQ(Run(&Q::GetOutsideChildren, S), (std::vector<int>{t1}));
  // Inside T: t1. P is S.
  EXPECT_EQ(Run(&Q::GetLocalParents, T), (std::vector<int>{s1}));
  EXPECT_EQ(Run(&Q::GetOutsideParents, T), (std::vector<int>{r}));
  EXPECT_EQ(Run(&Q::GetSubmodelsWithChildren, U), (std::vector<int>{S}));
  EXPECT_EQ(Run(&Q::GetLocalParents, M), (std::vector<int>{}));
  EXPECT_EQ(Run(&Q::GetOutsideChildren, M | 12), (std::vector<int>{-2}));
}

TEST(Submodels, CopyAnswersEveryHandleAlike) {
  VRK_network net;
  VRK_submodelSet& set = *net.GetSubmodelSet();
  int a = set.CreateSubmodel(M, "A");
  int b = set.CreateSubmodel(a, "B");
  set.CreateSubmodel(M, "C");
  set.DeleteSubmodel(a);
  VRK_submodel* sb = set.GetSubmodel(b);
  sb->header.SetComment("note");
  sb->window[2] = 300;
  sb->backgroundColor = 0x123456;
  sb->textBoxes.push_back(VRK_textBox{"hello", 1, 2, 3, 4});
  set.NodeDefaults().width = 90;

  VRK_submodelSet copy(set, &net);
  EXPECT_EQ(copy.GetSlotCount(), set.GetSlotCount());
  for (int slot = 0; slot < set.GetSlotCount(); slot++) {
    EXPECT_EQ(copy.IsValidHandle(M | slot), set.IsValidHandle(M | slot)) << slot;
    EXPECT_EQ(copy.GetParent(M | slot), set.GetParent(M | slot)) << slot;
  }
  const VRK_submodel* cb = copy.GetSubmodel(b);
  ASSERT_NE(cb, nullptr);
  EXPECT_NE(cb, sb);
  EXPECT_STREQ(cb->header.GetComment(), "note");
  EXPECT_EQ(cb->window[2], 300);
  EXPECT_EQ(cb->backgroundColor, 0x123456);
  ASSERT_EQ(cb->textBoxes.size(), 1u);
  EXPECT_EQ(cb->textBoxes[0].text, "hello");
  EXPECT_EQ(cb->textBoxes[0].height, 4);
  EXPECT_EQ(copy.NodeDefaults().width, 90);
  // Slot 1 is free in both; the next creation lands there in both.
  EXPECT_EQ(copy.CreateSubmodel(M, nullptr), M | 1);
  EXPECT_EQ(set.GetSubmodel(M | 1), nullptr);
}

}  // namespace

}  // namespace submodels_test
