// No format keeps what belongs to the work on a network rather than to the
// network itself: the current evidence (findings, likelihoods, controlled
// values) and the values of the last update. A network read back holds no
// evidence and no valid value, in every format, and the network written
// keeps its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace current_evidence_test {

namespace {

using tarsk_test::LogText;

TEST(CurrentEvidence, NoFormatWritesIt) {
  VRK_network net;
  const int a = tarsk_test::AddCpt(net, "a", 2, {}, {0.3, 0.7});
  const int b = tarsk_test::AddCpt(net, "b", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  const int c = tarsk_test::AddCpt(net, "c", 3, {a}, {0.5, 0.25, 0.25, 0.1, 0.2, 0.7});
  const int d = tarsk_test::AddCpt(net, "d", 2, {}, {0.5, 0.5});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(net.GetNode(c)->GetValue()->SetVirtualEvidence(std::vector<double>{0.2, 1, 0.5}), 0);
  ASSERT_EQ(net.GetNode(d)->GetValue()->ControlValue(0), 0);
  ASSERT_EQ(net.UpdateBeliefs(), 0) << LogText(net);
  for (const std::string format : {"xvrk", "qvrk", "vrk", "dne", "net", "dsc", "erg", "bif"}) {
    SCOPED_TRACE(format);
    const std::string path = TempFilePath("evidence." + format);
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    ASSERT_EQ(back.GetNumberOfNodes(), 4);
    for (int h = back.GetFirstNode(); h >= 0; h = back.GetNextNode(h)) {
      const VRK_nodeVal& value = *back.GetNode(h)->GetValue();
      EXPECT_FALSE(value.HasEvidence()) << back.GetNode(h)->GetId();
      EXPECT_FALSE(value.HasVirtualEvidence()) << back.GetNode(h)->GetId();
      EXPECT_FALSE(value.IsValid()) << back.GetNode(h)->GetId();
    }
    // The network written keeps its evidence and its values.
    EXPECT_TRUE(net.GetNode(b)->GetValue()->HasEvidence());
    EXPECT_TRUE(net.GetNode(c)->GetValue()->HasVirtualEvidence());
    EXPECT_TRUE(net.GetNode(d)->GetValue()->IsControlled());
    for (int h : {a, b, c, d}) EXPECT_TRUE(net.GetNode(h)->GetValue()->IsValid()) << net.GetNode(h)->GetId();
  }
}

}  // namespace

}  // namespace current_evidence_test
