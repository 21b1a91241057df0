// Looking nodes up by identifier (FindNode, IdExists and the duplicate tests
// of AddNode and renaming) after every kind of change that creates, deletes,
// renames, copies or clears nodes. The expected answers come from a walk over
// the node slots in handle order, done here in the test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/script_speaker.h"
#include "support/seed_count.h"

namespace node_lookup_test {

namespace {

// The first handle whose node has the identifier, by a walk over the slots.
int FirstByWalk(const VRK_network& net, const char* id) {
  for (int h = 0; h < net.GetSlotCount(); h++) {
    const VRK_node* node = net.GetNode(h);
    if (node != nullptr && std::strcmp(node->GetId(), id) == 0) return h;
  }
  return -2;
}

bool ExistsByWalk(const VRK_network& net, const char* id, int ignore) {
  for (int h = 0; h < net.GetSlotCount(); h++) {
    const VRK_node* node = net.GetNode(h);
    if (node != nullptr && h != ignore && std::strcmp(node->GetId(), id) == 0) return true;
  }
  return net.GetSubmodelSet()->IdExists(id);
}

const char* const kProbes[] = {"a", "b", "c", "d", "@x", "@y", "Node0", "Node1", "Node2",
                               "Node3", "Node4", "Unnamed", "group", "zz"};

// Every probe identifier answers as the walk over the slots does.
void ExpectLookupsAgree(const VRK_network& net, const std::string& context) {
  for (const char* id : kProbes) {
    ASSERT_EQ(net.FindNode(id), FirstByWalk(net, id)) << id << " after " << context;
    for (int ignore = -1; ignore < net.GetSlotCount(); ignore++)
      ASSERT_EQ(net.IdExists(id, ignore), ExistsByWalk(net, id, ignore))
          << id << " ignoring " << ignore << " after " << context;
  }
}

TEST(NodeLookup, DuplicatesAcceptedWhileReadingFindTheLowestHandle) {
  VRK_network net;
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoIdTest);
  ASSERT_EQ(net.AddNode(18, "twin"), 0);
  ASSERT_EQ(net.AddNode(18, "other"), 1);
  ASSERT_EQ(net.AddNode(18, "twin"), 2);
  ASSERT_EQ(net.AddNode(18, "twin"), 3);
  net.FinishRead(VRK_network::kDefaultRelevanceOptions);
  EXPECT_EQ(net.FindNode("twin"), 0);
  // Each copy sees the others; only a handle that is alone with the name
  // does not.
  EXPECT_TRUE(net.IdExists("twin", 0));
  EXPECT_TRUE(net.IdExists("twin", 3));
  EXPECT_FALSE(net.IdExists("other", 1));
  // Outside the read the duplicate test holds again.
  EXPECT_EQ(net.AddNode(18, "twin"), -2);

  ASSERT_EQ(net.DeleteNode(0), 0);
  EXPECT_EQ(net.FindNode("twin"), 2);
  ASSERT_EQ(net.DeleteNode(3), 0);
  EXPECT_EQ(net.FindNode("twin"), 2);
  EXPECT_FALSE(net.IdExists("twin", 2));
  ASSERT_EQ(net.DeleteNode(2), 0);
  EXPECT_EQ(net.FindNode("twin"), -2);
  EXPECT_EQ(net.AddNode(18, "twin"), 0);
}

TEST(NodeLookup, RepeatedAtIdentifiers) {
  VRK_network net;
  ASSERT_EQ(net.AddNode(18, "@same"), 0);
  ASSERT_EQ(net.AddNode(18, "@same"), 1);
  ASSERT_EQ(net.AddNode(18, "@same"), 2);
  EXPECT_EQ(net.FindNode("@same"), 0);
  // Renaming the lowest away leaves the next one to be found.
  ASSERT_EQ(net.GetNode(0)->Header().SetId("plain"), 0);
  EXPECT_EQ(net.FindNode("@same"), 1);
  EXPECT_EQ(net.FindNode("plain"), 0);
  ASSERT_EQ(net.DeleteNode(1), 0);
  EXPECT_EQ(net.FindNode("@same"), 2);
  // A slot freed below the others is reused, and the '@' name it takes is
  // found there first.
  ASSERT_EQ(net.AddNode(18, "@same"), 1);
  EXPECT_EQ(net.FindNode("@same"), 1);
}

TEST(NodeLookup, RenameMovesTheName) {
  VRK_network net;
  int a = net.AddNode(18, "a"), b = net.AddNode(18, "b");
  ASSERT_EQ(net.GetNode(a)->Header().SetId("c"), 0);
  EXPECT_EQ(net.FindNode("a"), -2);
  EXPECT_EQ(net.FindNode("c"), a);
  EXPECT_FALSE(net.IdExists("a", -1));
  // The freed name can be taken by another node and by a new one.
  ASSERT_EQ(net.GetNode(b)->Header().SetId("a"), 0);
  EXPECT_EQ(net.FindNode("a"), b);
  EXPECT_EQ(net.FindNode("b"), -2);
  EXPECT_EQ(net.AddNode(18, "b"), 2);
  // Refused renames change nothing.
  EXPECT_EQ(net.GetNode(a)->Header().SetId("a"), -32);
  EXPECT_EQ(net.GetNode(a)->Header().SetId("not valid"), -30);
  EXPECT_EQ(net.FindNode("c"), a);
  EXPECT_EQ(net.FindNode("not valid"), -2);
  // Renaming to the current name is accepted and keeps it.
  EXPECT_EQ(net.GetNode(a)->Header().SetId("c"), 0);
  EXPECT_EQ(net.FindNode("c"), a);
}

TEST(NodeLookup, RenameWhileReadingMayDuplicate) {
  VRK_network net;
  int a = net.AddNode(18, "a");
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoIdTest);
  int z = net.AddNode(18, "z");
  ASSERT_EQ(net.GetNode(z)->Header().SetId("a"), 0);
  net.FinishRead(VRK_network::kDefaultRelevanceOptions);
  EXPECT_EQ(net.FindNode("a"), a);
  EXPECT_EQ(net.FindNode("z"), -2);
  ASSERT_EQ(net.GetNode(a)->Header().SetId("first"), 0);
  EXPECT_EQ(net.FindNode("a"), z);
}

TEST(NodeLookup, DeleteFreesTheName) {
  VRK_network net;
  int a = net.AddNode(18, "a");
  net.AddNode(18, "b");
  ASSERT_EQ(net.DeleteNode(a), 0);
  EXPECT_EQ(net.FindNode("a"), -2);
  EXPECT_FALSE(net.IdExists("a", -1));
  EXPECT_EQ(net.AddNode(18, "a"), a);
  EXPECT_EQ(net.FindNode("a"), a);
  ASSERT_EQ(net.DeleteAllNodes(), 0);
  EXPECT_EQ(net.FindNode("a"), -2);
  EXPECT_EQ(net.FindNode("b"), -2);
}

TEST(NodeLookup, CopiesAnswerForThemselves) {
  VRK_network source;
  source.AddNode(18, "a");
  source.AddNode(18, "b");
  source.DeleteNode(0);
  VRK_network copy(source, 0);
  EXPECT_EQ(copy.FindNode("a"), -2);
  EXPECT_EQ(copy.FindNode("b"), 1);
  // A rename or a new node in the copy is the copy's business only.
  ASSERT_EQ(copy.GetNode(1)->Header().SetId("renamed"), 0);
  EXPECT_EQ(copy.AddNode(18, "new"), 0);
  EXPECT_EQ(copy.FindNode("renamed"), 1);
  EXPECT_EQ(copy.FindNode("new"), 0);
  EXPECT_EQ(source.FindNode("renamed"), -2);
  EXPECT_EQ(source.FindNode("b"), 1);
  EXPECT_EQ(source.FindNode("new"), -2);
  EXPECT_EQ(source.AddNode(18, "new"), 0);

  // Copying over a network with nodes replaces its names too.
  VRK_network target;
  target.AddNode(18, "gone");
  target.Copy(source, 0);
  EXPECT_EQ(target.FindNode("gone"), -2);
  EXPECT_EQ(target.FindNode("b"), 1);
  EXPECT_EQ(target.FindNode("new"), 0);
  target = copy;
  EXPECT_EQ(target.FindNode("renamed"), 1);
  EXPECT_EQ(target.FindNode("b"), -2);
}

TEST(NodeLookup, CleanUpForgetsEveryName) {
  VRK_network net;
  net.AddNode(18, "a");
  net.CleanUp();
  EXPECT_EQ(net.FindNode("a"), -2);
  EXPECT_EQ(net.AddNode(18, "a"), 0);
  EXPECT_EQ(net.FindNode("a"), 0);
}

TEST(NodeLookup, SubmodelNamesBlockNodeNames) {
  VRK_network net;
  int group = net.GetSubmodelSet()->CreateSubmodel(0x8000, "group");
  ASSERT_GE(group, 0);
  EXPECT_EQ(net.AddNode(18, "group"), -2);
  int a = net.AddNode(18, "a");
  EXPECT_EQ(net.GetNode(a)->Header().SetId("group"), -32);
  EXPECT_TRUE(net.IdExists("group", a));
  // A submodel name is no node: FindNode does not answer with it.
  EXPECT_EQ(net.FindNode("group"), -2);
  ASSERT_EQ(net.GetSubmodelSet()->DeleteSubmodel(group), 0);
  EXPECT_FALSE(net.IdExists("group", -1));
  EXPECT_EQ(net.GetNode(a)->Header().SetId("group"), 0);
  EXPECT_EQ(net.FindNode("group"), a);
}

TEST(NodeLookup, GeneratedNamesSkipTakenOnes) {
  VRK_network net;
  net.AddNode(18, "Node1");
  net.AddNode(18, "Node2");
  // Two nodes: generation starts at 2 and takes the first free number.
  int h = net.AddNode(18, nullptr);
  EXPECT_STREQ(net.GetNode(h)->GetId(), "Node3");
  EXPECT_EQ(net.FindNode("Node3"), h);
  ASSERT_EQ(net.GetNode(h)->Header().SetId("x"), 0);
  h = net.AddNode(18, "not an id");
  EXPECT_STREQ(net.GetNode(h)->GetId(), "Node3");
}

TEST(NodeLookup, FailedReadPutsTheNamesBack) {
  VRK_network net;
  net.AddNode(18, "x");
  net.AddNode(18, "kept");
  net.DeleteNode(0);
  tarsk_test::ScriptSpeakerFactory factory;
  net.SetSpeakerFactory(&factory);
  // The read builds nodes (a duplicate among them), renames one, deletes
  // one, then fails.
  factory.script = [](VRK_network& n) {
    n.AddNode(18, "read");
    n.AddNode(18, "kept");
    n.AddNode(18, "kept");
    n.GetNode(0)->Header().SetId("renamed");
    n.DeleteNode(1);
    return -127;
  };
  EXPECT_EQ(net.ReadFile("model.vrk"), -127);
  EXPECT_EQ(net.FindNode("kept"), 1);
  EXPECT_EQ(net.FindNode("read"), -2);
  EXPECT_EQ(net.FindNode("renamed"), -2);
  EXPECT_EQ(net.FindNode("x"), -2);
  EXPECT_EQ(net.AddNode(18, "read"), 0);
  EXPECT_EQ(net.AddNode(18, "kept"), -2);

  // A read that succeeds keeps what it built.
  factory.script = [](VRK_network& n) {
    n.AddNode(18, "p");
    n.AddNode(18, "q");
    return 0;
  };
  EXPECT_EQ(net.ReadFile("model.vrk"), 0);
  EXPECT_EQ(net.FindNode("kept"), -2);
  EXPECT_EQ(net.FindNode("q"), 1);
}

TEST(NodeLookup, HandleAllocatorSlotsAreFoundByName) {
  struct FarSlot : VRK_nodeHandleAllocator {
    int AllocateHandle(VRK_network*, int, const char*) override { return 40; }
  } far;
  VRK_network net;
  net.SetNodeHandleAllocator(&far);
  ASSERT_EQ(net.AddNode(18, "far"), 40);
  net.SetNodeHandleAllocator(nullptr);
  // Without the hook new nodes fill the empty slots from the lowest up.
  for (int expected = 0; expected < 5; expected++)
    EXPECT_EQ(net.AddNode(18, ("n" + std::to_string(expected)).c_str()), expected);
  ASSERT_EQ(net.DeleteNode(2), 0);
  ASSERT_EQ(net.DeleteNode(1), 0);
  EXPECT_EQ(net.AddNode(18, "again"), 1);
  EXPECT_EQ(net.AddNode(18, "more"), 2);
  EXPECT_EQ(net.AddNode(18, "next"), 5);
  EXPECT_EQ(net.FindNode("far"), 40);
  EXPECT_EQ(net.FindNode("more"), 2);
}

// Seeded random sequences of every change that touches node names; after
// each one, every probe identifier answers as the walk over the slots does,
// and AddNode and renaming refuse exactly the duplicates the walk finds.
TEST(NodeLookup, RandomChangesAgreeWithAWalkOverTheSlots) {
  const char* const names[] = {"a", "b", "c", "d", "@x", "@y", "Node2", "group", "bad id", nullptr};
  const int nameCount = sizeof(names) / sizeof(names[0]);
  for (unsigned seed : tarsk_test::Seeds(40)) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto net = std::make_unique<VRK_network>();
    net->GetSubmodelSet()->CreateSubmodel(0x8000, "group");
    for (int step = 0; step < 120; step++) {
      std::string what;
      int live = net->GetNumberOfNodes();
      int op = pick(100);
      if (op < 35) {
        const char* id = names[pick(nameCount)];
        bool checked = id != nullptr && id[0] != '@' && std::strcmp(id, "bad id") != 0 &&
                       !(net->GetReadFlags() & VRK_network::kNoIdTest);
        bool refused = checked && ExistsByWalk(*net, id, -1);
        int h = net->AddNode(18, id);
        what = "add " + std::string(id ? id : "(null)");
        if (refused) {
          EXPECT_EQ(h, -2) << what;
        } else {
          ASSERT_GE(h, 0) << what;
        }
      } else if (op < 60 && live > 0) {
        VRK_intArray handles;
        net->GetAllNodes(handles);
        int h = handles[pick(handles.GetSize())];
        const char* id = names[pick(nameCount)];
        std::string old = net->GetNode(h)->GetId();
        int expected;
        if (id == nullptr || std::strcmp(id, "bad id") == 0 || id[0] == '@')
          expected = -30;
        else if (old == id)
          expected = 0;
        else if (!(net->GetReadFlags() & VRK_network::kNoIdTest) && ExistsByWalk(*net, id, h))
          expected = -32;
        else
          expected = 0;
        what = "rename " + std::to_string(h) + " to " + (id ? id : "(null)");
        EXPECT_EQ(net->GetNode(h)->Header().SetId(id), expected) << what;
        EXPECT_STREQ(net->GetNode(h)->GetId(), expected == 0 ? id : old.c_str()) << what;
      } else if (op < 75 && live > 0) {
        VRK_intArray handles;
        net->GetAllNodes(handles);
        int h = handles[pick(handles.GetSize())];
        what = "delete " + std::to_string(h);
        ASSERT_EQ(net->DeleteNode(h), 0);
      } else if (op < 83) {
        bool reading = !(net->GetReadFlags() & VRK_network::kNoIdTest);
        if (reading)
          net->SetReadFlags(VRK_network::kReading | VRK_network::kNoIdTest);
        else
          net->FinishRead(VRK_network::kDefaultRelevanceOptions);
        what = reading ? "duplicate test off" : "duplicate test on";
      } else if (op < 91) {
        // Continue on a copy; the old network answers as before.
        auto copy = std::make_unique<VRK_network>(*net, 0);
        ExpectLookupsAgree(*net, "copying");
        net = std::move(copy);
        what = "copy";
      } else if (op < 96) {
        VRK_network other;
        other.AddNode(18, "d");
        other.Copy(*net, 0);
        net->Copy(other, 0);
        what = "copy back and forth";
      } else if (op < 98) {
        net->DeleteAllNodes();
        what = "delete all";
      } else {
        net->CleanUp();
        net->GetSubmodelSet()->CreateSubmodel(0x8000, "group");
        what = "clean up";
      }
      ExpectLookupsAgree(*net, what + " (seed " + std::to_string(seed) + ", step " +
                                   std::to_string(step) + ")");
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace

}  // namespace node_lookup_test
