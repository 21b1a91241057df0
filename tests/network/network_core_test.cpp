/*
 * Checks how a network keeps its nodes: which slot a new node lands in, which identifiers it
 * accepts, how the slots are walked, and what a deletion clears elsewhere. The tests build a small
 * network, change it through VRK_network or a node's header, and compare the returned status with
 * the state afterwards. Handles are slot numbers, so the values expected depend on the order of
 * the adds and deletes in a test. Negative results are refusals, and several tests also check that
 * a refused call left the network as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "definitions/node_def.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/network_builder.h"

namespace network_core_test {

namespace {

using tarsk_test::AddCpt;

TEST(NetworkCore, NewNetworkDefaults) {
  VRK_network net;
  // With no node to name, the first and last handle are both -2, the same answer other lookups
  // here give for a missing node. The submodel count further down is still 1, because the main
  // submodel exists from the start.
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
  EXPECT_EQ(net.GetFirstNode(), -2);
  EXPECT_EQ(net.GetLastNode(), -2);
  EXPECT_STREQ(net.Header().GetId(), "Unnamed");
  EXPECT_STREQ(net.Header().GetName(), "Unnamed");
  EXPECT_EQ(net.GetFlags(), 3);
  EXPECT_EQ(net.GetRelevanceOptions(), 463);
  EXPECT_EQ(net.GetReadFlags(), 0);
  EXPECT_EQ(net.GetDefaultBNAlgorithm(), 0);
  EXPECT_EQ(net.GetDefaultIDAlgorithm(), 0);
  EXPECT_EQ(net.GetNumberOfSamples(), 10000);
  EXPECT_EQ(net.GetNumberOfDiscretizationSamples(), 10000);
  EXPECT_EQ(net.GetRandSeed(), 0);
  EXPECT_TRUE(net.GetZeroAvoidance());
  EXPECT_FALSE(net.GetOutlierRejection());
  EXPECT_FALSE(net.GetNoisyDecomposition());
  EXPECT_EQ(net.GetNoisyDecompositionLimit(), 4);
  EXPECT_EQ(net.GetSubmodelSet()->GetSubmodelCount(), 1);
  EXPECT_EQ(net.GetCliqueJoints(), nullptr);
}

TEST(NetworkCore, LibraryBuildBanner) {
  std::string text = "old text";
  VRK_network::GetLibraryBuild(text);
  // The old content is replaced, not appended to. The trailing blank belongs to the text: 5
  // letters, a blank, 5 characters of version, '@', 12 hex digits and the last blank make 25.
  EXPECT_EQ(text, "TARSK 2.4.0@070aab1774fd ");
  EXPECT_EQ(text.size(), 25u);
}

TEST(NetworkCore, HandlesAreReusedLowestFirstAndNeverMove) {
  VRK_network net;
  int a = net.AddNode(18, "a"), b = net.AddNode(18, "b"), c = net.AddNode(18, "c");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
  // Deleting b empties slot 1 without shifting c, so handles held by callers stay valid. The next
  // add fills slot 1, and the one after it gets 3 because 0 to 2 are then occupied.
  EXPECT_EQ(net.DeleteNode(1), 0);
  EXPECT_EQ(net.GetNode(1), nullptr);
  EXPECT_STREQ(net.GetNode(2)->GetId(), "c");
  EXPECT_EQ(net.AddNode(18, "d"), 1);
  EXPECT_EQ(net.AddNode(18, "e"), 3);
  EXPECT_EQ(net.GetNumberOfNodes(), 4);
  EXPECT_EQ(net.DeleteNode(1), 0);
  EXPECT_EQ(net.DeleteNode(1), -2);
  EXPECT_EQ(net.DeleteNode(-1), -2);
  EXPECT_EQ(net.DeleteNode(99), -2);
}

TEST(NetworkCore, IterationSkipsEmptySlots) {
  VRK_network net;
  for (const char* id : {"a", "b", "c"}) net.AddNode(18, id);
  net.DeleteNode(0);
  EXPECT_EQ(net.GetFirstNode(), 1);
  // The starting handle need not hold a node: slot 0 was just emptied, yet the walk goes on to 1.
  // A start of -1 is refused, so a walk has to begin with GetFirstNode.
  EXPECT_EQ(net.GetNextNode(0), 1);
  EXPECT_EQ(net.GetNextNode(1), 2);
  EXPECT_EQ(net.GetNextNode(2), -2);
  EXPECT_EQ(net.GetNextNode(-1), -2);
  // Handles past the slots, up to the largest int, end the walk too.
  EXPECT_EQ(net.GetNextNode(net.GetSlotCount()), -2);
  // Adding 1 to this handle would overflow a signed int, so the bound has to be tested without
  // relying on that sum.
  EXPECT_EQ(net.GetNextNode(2147483647), -2);
  EXPECT_EQ(net.GetLastNode(), 2);

  VRK_intArray all;
  all.Add(42);
  // The handles are appended in ascending order and the 42 already there stays in front, so a
  // caller who reuses an array has to empty it first.
  EXPECT_EQ(net.GetAllNodes(all), 0);
  ASSERT_EQ(all.GetSize(), 3);
  EXPECT_EQ(all[0], 42);
  EXPECT_EQ(all[1], 1);
  EXPECT_EQ(all[2], 2);

  VRK_stringArray ids;
  net.GetAllNodeIds(ids);
  ASSERT_EQ(ids.GetSize(), 2);
  EXPECT_STREQ(ids[0], "b");
  EXPECT_STREQ(ids[1], "c");
}

TEST(NetworkCore, IdentifiersOfNewNodes) {
  VRK_network net;
  EXPECT_EQ(net.AddNode(18, nullptr), 0);
  EXPECT_EQ(net.AddNode(18, nullptr), 1);
  EXPECT_STREQ(net.GetNode(0)->GetId(), "Node0");
  EXPECT_STREQ(net.GetNode(1)->GetId(), "Node1");
  // Null and invalid identifiers get the first free "Node" number, counted
  // from the number of nodes.
  EXPECT_EQ(net.AddNode(18, nullptr), 2);
  EXPECT_STREQ(net.GetNode(2)->GetId(), "Node2");
  // A malformed identifier does not make the add fail. Three nodes exist by now, so the count
  // starts at 3 and the node becomes Node3.
  int blank = net.AddNode(18, "has blank");
  EXPECT_STREQ(net.GetNode(blank)->GetId(), "Node3");

  const struct {
    int type;
    const char* id;
    int expected;
  } refused[] = {
      {18, "Node0", -2},    // another node has it
      {18, "Unnamed", -2},  // the main submodel has it
      {7, "x", -51},        // no such type
      {0, "x", -51},
      {19, "x", -51},
  };
  for (const auto& r : refused) EXPECT_EQ(net.AddNode(r.type, r.id), r.expected) << r.id;
  // Still the four nodes added above: none of the refused adds left a node behind.
  EXPECT_EQ(net.GetNumberOfNodes(), 4);
  EXPECT_EQ(net.FindNode("Node0"), 0);
  EXPECT_EQ(net.FindNode("node0"), -2);
  EXPECT_EQ(net.FindNode("missing"), -2);
}

TEST(NetworkCore, GeneratedIdentifierSkipsTakenNumbers) {
  VRK_network net;
  for (const char* id : {"Node0", "Node1", "Node3"}) net.AddNode(18, id);
  std::string id;
  // With -1 the search starts at the number of nodes: 3 are present, Node3 is taken, so Node4
  // results. Starting at 1 instead, Node1 is taken and Node2 is free.
  net.GenerateNodeId(id, -1);
  EXPECT_EQ(id, "Node4");
  net.GenerateNodeId(id, 1);
  EXPECT_EQ(id, "Node2");
}

TEST(NetworkCore, AtIdentifiersAreTakenAsTheyAre) {
  VRK_network net;
  // A leading '@' bypasses both the syntax test, which the blank would fail, and the duplicate
  // test, so two nodes end up sharing one identifier.
  EXPECT_EQ(net.AddNode(18, "@odd id"), 0);
  EXPECT_EQ(net.AddNode(18, "@odd id"), 1);
  EXPECT_STREQ(net.GetNode(1)->GetId(), "@odd id");
}

TEST(NetworkCore, DuplicateTestSkippedWhileReading) {
  VRK_network net;
  net.AddNode(18, "a");
  // While kNoIdTest is set, both AddNode and SetId accept a name in use; otherwise they would
  // answer -2 and -32. FinishRead sets the read flags back to 0, which ends the exemption.
  net.SetReadFlags(VRK_network::kReading | VRK_network::kNoIdTest);
  EXPECT_EQ(net.AddNode(18, "a"), 1);
  int z = net.AddNode(18, "z");
  EXPECT_EQ(net.GetNode(z)->Header().SetId("a"), 0);
  EXPECT_STREQ(net.GetNode(z)->GetId(), "a");
  net.FinishRead(0, 463);
  EXPECT_EQ(net.GetReadFlags(), 0);
}

TEST(NetworkCore, EveryTypeCodeMakesItsDefinition) {
  VRK_network net;
  const struct {
    int code;
    const char* name;
  } types[] = {{4, "EQUATION"}, {520, "MAU"}, {18, "CPT"}};
  for (const auto& t : types) {
    int h = net.AddNode(t.code, (std::string("n") + std::to_string(t.code)).c_str());
    ASSERT_GE(h, 0) << t.code;
    EXPECT_EQ(net.GetNode(h)->GetType(), t.code);
    EXPECT_STREQ(net.GetNode(h)->GetDefinition()->GetTypeName(), t.name);
  }
  EXPECT_EQ(net.GetLogger()->GetNumberOfErrors(), 0);
}

TEST(NetworkCore, Renaming) {
  VRK_network net;
  int a = net.AddNode(18, "a");
  net.AddNode(18, "b");
  VRK_nodeHeader& header = net.GetNode(a)->Header();
  // A name held by another node or by a submodel gives -32, a malformed or null one -30. The node
  // keeps its old name in either case.
  EXPECT_EQ(header.SetId("b"), -32);
  EXPECT_EQ(header.SetId("Unnamed"), -32);
  EXPECT_EQ(header.SetId("1x"), -30);
  EXPECT_EQ(header.SetId(nullptr), -30);
  EXPECT_STREQ(header.GetId(), "a");
  // Renaming to the current name succeeds, so the duplicate test has to leave out the node being
  // renamed.
  EXPECT_EQ(header.SetId("a"), 0);
  EXPECT_EQ(header.SetId("c"), 0);
  EXPECT_STREQ(header.GetId(), "c");
  EXPECT_EQ(net.FindNode("c"), a);
  EXPECT_EQ(net.FindNode("a"), -2);
}

// Answers AddNode's request for a slot with whatever the test put in answer, and records the type
// and identifier it was given. The identifier must not be null, since it is assigned to a
// std::string.
class RecordingAllocator : public VRK_nodeHandleAllocator {
 public:
  int AllocateHandle(VRK_network*, int typeCode, const char* id) override {
    lastType = typeCode;
    lastId = id;
    return answer;
  }
  int answer = 0;
  int lastType = 0;
  std::string lastId;
};

TEST(NetworkCore, HandleAllocatorChoosesTheSlot) {
  VRK_network net;
  RecordingAllocator hook;
  net.SetNodeHandleAllocator(&hook);
  hook.answer = 10;
  EXPECT_EQ(net.AddNode(20, "t"), 10);
  EXPECT_EQ(hook.lastType, 20);
  EXPECT_EQ(hook.lastId, "t");
  EXPECT_EQ(net.GetSlotCount(), 22);
  EXPECT_EQ(net.GetFirstNode(), 10);
  // An occupied slot would lose a node.
  EXPECT_EQ(net.AddNode(18, "u"), -2);
  // A negative answer from the hook becomes AddNode's own result and no node is created. Once the
  // hook is removed, the network picks the lowest empty slot again, here 0, although 10 is
  // occupied.
  hook.answer = -7;
  EXPECT_EQ(net.AddNode(18, "u"), -7);
  EXPECT_EQ(net.GetNumberOfNodes(), 1);
  net.SetNodeHandleAllocator(nullptr);
  EXPECT_EQ(net.AddNode(18, "u"), 0);
}

TEST(NetworkCore, Targets) {
  VRK_network net;
  int a = net.AddNode(18, "a");
  int b = net.AddNode(18, "b");
  EXPECT_EQ(net.SetTarget(a, true), 0);
  // Setting a mark that is already set, or clearing one that is not, answers -4 and leaves the
  // count alone.
  EXPECT_EQ(net.SetTarget(a, true), -4);
  EXPECT_EQ(net.GetNumberOfTargets(), 1);
  EXPECT_EQ(net.IsTarget(a), 1);
  EXPECT_EQ(net.IsTarget(b), 0);
  // IsTarget has three answers, 1, 0 and -2 for a missing node, so using the result as a plain
  // condition would take a bad handle for a target.
  EXPECT_EQ(net.IsTarget(5), -2);
  EXPECT_EQ(net.SetTarget(5, true), -2);
  EXPECT_EQ(net.SetTarget(b, false), -4);
  net.SetTarget(b, true);
  EXPECT_EQ(net.GetNumberOfTargets(), 2);
  // Deleting a target has to lower the count as well, from 2 to 1, or it would go on counting a
  // node that is gone.
  net.DeleteNode(b);
  EXPECT_EQ(net.GetNumberOfTargets(), 1);
  EXPECT_EQ(net.ClearAllTargets(), 0);
  EXPECT_EQ(net.GetNumberOfTargets(), 0);
  EXPECT_EQ(net.IsTarget(a), 0);
}

TEST(NetworkCore, NewNodeDefaults) {
  VRK_network net;
  VRK_node* node = net.GetNode(net.AddNode(18, "n"));
  EXPECT_EQ(node->GetDiagType(), VRK_node::kDiagAuxiliary);
  EXPECT_EQ(node->IsRanked(), 0);
  EXPECT_EQ(node->IsMandatory(), 0);
  EXPECT_EQ(node->GetQuestion(), nullptr);
  // 0x8000 is the handle of the main submodel, where new nodes are placed.
  EXPECT_EQ(node->GetSubmodel(), 0x8000);
  EXPECT_EQ(node->GetTemporalType(), 0);
  EXPECT_FALSE(node->IsTarget());
  EXPECT_STREQ(node->Header().GetId(), "n");
  EXPECT_STREQ(node->Header().GetName(), "n");
  EXPECT_EQ(node->Header().GetComment(), nullptr);
  const VRK_screenInfo& screen = node->Header().GetScreenInfo();
  EXPECT_EQ(screen.centerX, 0);
  EXPECT_EQ(screen.centerY, 0);
  EXPECT_EQ(screen.width, 76);
  EXPECT_EQ(screen.height, 36);
  EXPECT_EQ(screen.color, 0xF7F6E5);
  EXPECT_EQ(screen.borderThickness, 1);
  EXPECT_EQ(screen.borderColor, 0xBB0000);
  EXPECT_EQ(node->GetCost().GetSize(), 1);
  EXPECT_EQ(node->GetCost()[0], 0.0);
  EXPECT_EQ(node->GetCostParents().GetSize(), 0);
}

TEST(NetworkCore, DiagnosisFlags) {
  VRK_network net;
  VRK_node* node = net.GetNode(net.AddNode(18, "n"));
  node->SetRanked(true);
  node->SetMandatory(true);
  // The value 5 is accepted but reads back as 1, and storing it leaves the ranked and mandatory
  // marks as they were.
  EXPECT_EQ(node->SetDiagType(5), 0);
  EXPECT_EQ(node->GetDiagType(), 1);
  EXPECT_EQ(node->IsRanked(), 1);
  EXPECT_EQ(node->IsMandatory(), 1);
  node->SetRanked(false);
  EXPECT_EQ(node->IsRanked(), 0);
  EXPECT_EQ(node->IsMandatory(), 1);
  node->SetQuestion("Is it broken?");
  EXPECT_STREQ(node->GetQuestion(), "Is it broken?");
  node->SetQuestion(nullptr);
  EXPECT_EQ(node->GetQuestion(), nullptr);
}

TEST(NetworkCore, Submodels) {
  VRK_network net;
  VRK_node* node = net.GetNode(net.AddNode(18, "n"));
  EXPECT_EQ(node->SetSubmodel(0x8001), -2);
  EXPECT_EQ(node->SetSubmodel(-1), -2);
  EXPECT_EQ(node->SetSubmodel(0x8000), 0);
  // 0 is accepted too, and the node still reports the main submodel's real handle, 0x8000, not 0.
  EXPECT_EQ(node->SetSubmodel(0), 0);
  EXPECT_EQ(node->GetSubmodel(), 0x8000);
  EXPECT_EQ(node->SetSubmodelById(nullptr), -2);
  EXPECT_EQ(node->SetSubmodelById("Nowhere"), -30);
  EXPECT_STREQ(net.GetLogger()->GetLastErrorMessage(), "Unknown submodel");
  EXPECT_EQ(node->SetSubmodelById("Unnamed"), 0);
}

TEST(NetworkCore, TypeNames) {
  const struct {
    const char* name;
    int code;
  } names[] = {{"CPT", 18},       {"TRUTHTABLE", 20}, {"LIST", 17},      {"TABLE", 8},
               {"NOISY_MAX", 146}, {"NOISY_ADDER", 274}, {"MAU", 520},   {"CAST", 50},
               {"DEMORGAN", 82},   {"EQUATION", -2},  {"cpt", -2},       {"", -2}};
  // Names are matched exactly, case included. EQUATION answers -2 although type 4 has a definition
  // of that name, so ChangeTypeByName refuses it below with -51.
  for (const auto& n : names) EXPECT_EQ(VRK_node::TypeCodeFromName(n.name), n.code) << n.name;
  VRK_network net;
  VRK_node* node = net.GetNode(net.AddNode(18, "n"));
  EXPECT_EQ(node->ChangeTypeByName("EQUATION"), -51);
  EXPECT_EQ(node->ChangeTypeByName("truthtable"), -51);
  EXPECT_EQ(node->ChangeTypeByName("TRUTHTABLE"), 0);
  EXPECT_EQ(node->GetType(), 20);
}

TEST(NetworkCore, DeleteNodeLeavesNoTraceInOtherNodes) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = AddCpt(net, "b", 3, {a});
  int c = AddCpt(net, "c", 2, {b});
  int d = AddCpt(net, "d", 2, {a, b});
  // Arcs of kind 1 link cost parents and children, so b now appears in the cost lists of a and c
  // besides the ordinary parent and child lists.
  ASSERT_EQ(net.AddArc(b, c, 1), 0);
  ASSERT_EQ(net.AddArc(a, b, 1), 0);
  ASSERT_EQ(net.DeleteNode(b), 0);
  // Slot 1 is handed to the next node added, so a handle of b left in any of these lists would
  // silently point at an unrelated node.
  for (int h : {a, c, d}) {
    const VRK_node* node = net.GetNode(h);
    for (const VRK_intArray* list : {&node->Parents(), &node->Children(), &node->GetCostParents(),
                                     &node->GetCostChildren()})
      EXPECT_LT(list->FindPosition(b), 0) << node->GetId();
  }
  // The children's tables lost the deleted parent's dimension.
  EXPECT_EQ(tarsk_test::DimensionsOf(net, c), std::vector<int>({2}));
  // Node d had parents a with 2 outcomes and b with 3, plus 2 outcomes of its own; without b, {2,
  // 2} remains.
  EXPECT_EQ(tarsk_test::DimensionsOf(net, d), std::vector<int>({2, 2}));
}

TEST(NetworkCore, DeleteAllNodes) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  AddCpt(net, "b", 2, {a});
  EXPECT_EQ(net.DeleteAllNodes(), 0);
  EXPECT_EQ(net.GetNumberOfNodes(), 0);
  // Both the slot and the name are free again: the new node gets handle 0 and "a" is not refused
  // as a duplicate.
  EXPECT_EQ(net.AddNode(18, "a"), 0);
}

}  // namespace

}  // namespace network_core_test
