// Whether a network's evidence, or findings asked about in its place, is
// possible (VRK_checkNetworkEvidence): findings given in place of the
// network's are answered for themselves, and a list that does not fit the
// network is refused as the caller's fault, never answered for other
// findings.
#include "inference/evidence_possibility.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace evidence_possibility_test {

namespace {

using tarsk_test::AddCpt;

// A (0.5, 0.5) -> B with P(b1 | a) = 0 for both outcomes of A: B = b1 is
// impossible, B = b0 certain. The network holds B = b0.
TEST(EvidencePossibility, FindingsGivenAreAnsweredAndAListOfAnotherSizeRefused) {
  VRK_network net;
  int a = AddCpt(net, "A", 2, {}, {0.5, 0.5});
  int b = AddCpt(net, "B", 2, {a}, {1, 0, 1, 0});
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetEvidence(0), 0);
  EXPECT_EQ(VRK_checkNetworkEvidence(net), VRK_pieceEvidence::kPossible);

  VRK_findingSet impossible = VRK_networkFindings(net);
  ASSERT_EQ(impossible.size(), static_cast<size_t>(net.GetSlotCount()));
  impossible[static_cast<size_t>(b)] = 1;
  EXPECT_EQ(VRK_checkNetworkEvidence(net, &impossible), VRK_pieceEvidence::kImpossible);

  // One entry short, or one too many: no answer, least of all the one for
  // the network's own (possible) findings.
  for (int extra : {-1, 1}) {
    VRK_findingSet wrong = impossible;
    wrong.resize(static_cast<size_t>(net.GetSlotCount() + extra), -1);
    EXPECT_THROW(VRK_checkNetworkEvidence(net, &wrong), std::logic_error) << extra;
  }
  EXPECT_EQ(net.GetNode(b)->GetValue()->GetEvidence(), 0);
  EXPECT_EQ(VRK_checkNetworkEvidence(net), VRK_pieceEvidence::kPossible);
}

}  // namespace

}  // namespace evidence_possibility_test
