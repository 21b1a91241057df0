// The standard networks go through both native formats bit for bit: every
// table entry of every node reads back as the very double it was. (Eight
// decimals moved alarm and pathfinder by up to 5e-9 and turned their
// smallest probabilities into 0.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/double_bits.h"

namespace standard_networks_round_trip_test {

namespace {

using tarsk_test::Bits;

// The first difference in nodes, outcomes, parents or table bits; empty when
// there is none.
std::string Difference(VRK_network& a, VRK_network& b) {
  if (a.GetNumberOfNodes() != b.GetNumberOfNodes()) return "node count";
  for (int h = a.GetFirstNode(); h >= 0; h = a.GetNextNode(h)) {
    const std::string id = a.GetNode(h)->GetId();
    const int k = b.FindNode(id.c_str());
    if (k < 0) return "node " + id + " missing";
    if (tarsk_test::OutcomeIdsOf(a, h) != tarsk_test::OutcomeIdsOf(b, k)) return "outcomes of " + id;
    const VRK_intArray& pa = a.GetNode(h)->Parents();
    const VRK_intArray& pb = b.GetNode(k)->Parents();
    if (pa.GetSize() != pb.GetSize()) return "parents of " + id;
    for (int i = 0; i < pa.GetSize(); i++)
      if (std::string(a.GetNode(pa[i])->GetId()) != b.GetNode(pb[i])->GetId()) return "parents of " + id;
    const std::vector<double> ta = tarsk_test::TableOf(a, h);
    const std::vector<double> tb = tarsk_test::TableOf(b, k);
    if (ta.size() != tb.size()) return "table size of " + id;
    for (size_t i = 0; i < ta.size(); i++)
      if (Bits(ta[i]) != Bits(tb[i])) return "table of " + id + " at " + std::to_string(i);
  }
  return "";
}

}  // namespace

TEST(StandardNetworks, RoundTripBitForBitThroughBothNativeFormats) {
  for (const char* name : {"alarm", "pathfinder", "child", "hailfinder", "hepar2", "insurance", "water",
                           "win95pts"}) {
    VRK_network original;
    ASSERT_EQ(original.ReadFile((std::string(TARSK_TEST_DATA) + "/" + name + ".xvrk").c_str()), 0)
        << name << tarsk_test::LogText(original);
    for (const char* extension : {"vrk", "xvrk"}) {
      const std::string what = std::string(name) + "." + extension;
      const std::string path = TempFilePath("standard." + std::string(extension));
      ASSERT_EQ(original.WriteFile(path.c_str()), 0) << what << tarsk_test::LogText(original);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << what << tarsk_test::LogText(back);
      EXPECT_EQ(Difference(original, back), "") << what;
    }
  }
}

}  // namespace standard_networks_round_trip_test
