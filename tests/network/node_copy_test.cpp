/*
 * Checks two ways of carrying node state over: copying a node into another network, and saving a
 * network's evidence, targets and relevance setting to put them back later. The copy test fills
 * one node with data and copies it under three flag values to see what each leaves out. The saver
 * test changes the network inside a block and looks at it after the block has ended, since the
 * saver restores from its destructor.
 */
#include <gtest/gtest.h>

#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/evidence_saver.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace node_copy_test {

namespace {

using tarsk_test::AddCpt;

TEST(NodeCopy, CopyFlags) {
  VRK_network source, target;
  int p = AddCpt(source, "p", 2);
  int x = AddCpt(source, "x", 3, {p}, {0.1, 0.2, 0.7, 0.3, 0.3, 0.4});
  // With this kind 1 arc p is also a cost parent of x, so both parent lists have one entry to
  // copy.
  ASSERT_EQ(source.AddArc(p, x, 1), 0);
  VRK_node* node = source.GetNode(x);
  node->SetQuestion("Broken?");
  node->SetDiagType(1);
  node->SetTemporalTypeField(2);
  node->Header().GetDocumentation().Add("Manual", "m.pdf");
  node->Header().GetUserProperties().AddProperty("key", "value");
  ASSERT_EQ(node->GetValue()->SetEvidence(2), 0);

  VRK_node full(*node, &target, 0);
  EXPECT_EQ(full.GetNetwork(), &target);
  // The copy keeps the source's handle although the target network has no nodes; constructing it
  // does not go through AddNode.
  EXPECT_EQ(full.GetHandle(), x);
  EXPECT_STREQ(full.GetQuestion(), "Broken?");
  EXPECT_EQ(full.GetDiagType(), 1);
  EXPECT_EQ(full.GetTemporalType(), 2);
  EXPECT_EQ(full.Header().GetOwner(), &full);
  EXPECT_STREQ(full.Header().GetId(), "x");
  EXPECT_EQ(full.Header().GetDocumentation().GetSize(), 1);
  EXPECT_EQ(full.Header().GetUserProperties().GetNumberOfProperties(), 1);
  EXPECT_EQ(full.GetDefinition()->GetNetwork(), &target);
  EXPECT_EQ(full.GetValue()->GetNetwork(), &target);
  EXPECT_EQ(full.GetValue()->GetEvidence(), 2);
  EXPECT_TRUE(*full.GetDefinition()->GetDefinitionMatrix() == *node->GetDefinition()->GetDefinitionMatrix());
  // Equal content at a different address: the copy owns its matrix, so changing or destroying one
  // node leaves the other's table alone.
  EXPECT_NE(full.GetDefinition()->GetDefinitionMatrix(), node->GetDefinition()->GetDefinitionMatrix());
  EXPECT_EQ(full.Parents().GetSize(), 1);
  EXPECT_EQ(full.GetCostParents().GetSize(), 1);
  EXPECT_NE(full.GetCostInfo(), node->GetCostInfo());

  // Flag 1 leaves out the question and the documentation but keeps the user properties and the
  // temporal type. Flag 2, below, drops the temporal type and keeps the question.
  VRK_node lean(*node, &target, 1);
  EXPECT_EQ(lean.GetQuestion(), nullptr);
  EXPECT_EQ(lean.Header().GetDocumentation().GetSize(), 0);
  EXPECT_EQ(lean.Header().GetUserProperties().GetNumberOfProperties(), 1);
  EXPECT_EQ(lean.GetTemporalType(), 2);
  VRK_node flat(*node, &target, 2);
  EXPECT_EQ(flat.GetTemporalType(), 0);
  EXPECT_STREQ(flat.GetQuestion(), "Broken?");
}

TEST(EvidenceSaver, PutsEvidenceTargetsAndRelevanceBack) {
  VRK_network net;
  int a = AddCpt(net, "a", 2);
  int b = net.AddNode(18, "b");
  static_cast<VRK_discDef*>(net.GetNode(b)->GetDefinition())->SetIntervals(std::vector<double>{0, 1, 2}, false);
  int c = AddCpt(net, "c", 2, {a});
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(1), 0);
  // Evidence given as a real number has to come back as exactly 1.25, not merely as the interval
  // containing it.
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1.25), 0);
  net.SetTarget(c, true);
  {
    VRK_evidenceSaver saver(&net, false);
    net.ClearAllTargets();
    net.SetTarget(a, true);
    net.ClearAllEvidence();
    net.GetNode(c)->GetValue()->SetEvidence(0);
    net.SetRelevanceOn(false);
  }
  EXPECT_TRUE(net.IsRelevanceOn());
  EXPECT_EQ(net.IsTarget(c), 1);
  EXPECT_EQ(net.IsTarget(a), 0);
  EXPECT_EQ(net.GetNode(a)->GetValue()->GetEvidence(), 1);
  double value = 0;
  EXPECT_EQ(net.GetNode(b)->GetValue()->GetContEvidence(value), 0);
  EXPECT_EQ(value, 1.25);
  // Node c had no evidence when the saver was made, so restoring also removes what was set inside
  // the block.
  EXPECT_FALSE(net.GetNode(c)->GetValue()->HasEvidence());
  {
    // With true, evidence set during the saver's lifetime stays after the block, as c shows.
    VRK_evidenceSaver saver(&net, true);
    net.GetNode(c)->GetValue()->SetEvidence(0);
  }
  EXPECT_EQ(net.GetNode(c)->GetValue()->GetEvidence(), 0);
}

}  // namespace

}  // namespace node_copy_test
