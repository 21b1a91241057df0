// A network of thousands of submodels in a tree, written in both native
// formats and read back: every submodel comes back under its identifier,
// inside the parent it was made in, with the nodes placed in it. (The set
// itself, with more submodels than a handle's low fifteen bits can number,
// which the writers once walked without end, is tested in
// submodel_index_test.cpp; through files that many take long under the
// sanitizers.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/temp_files.h"

namespace many_submodels_test {

namespace {

const int kCount = 3000;

std::string Id(int k) { return "S" + std::to_string(k); }

// Submodel S<k> lies in S<(k - 1) / 4> (S0 being the main one); node N<k>
// lies in S<k> for every k divisible by 100 and for the last.
bool HasNode(int k) { return k % 100 == 0 || k == kCount; }

void Build(VRK_network& net) {
  VRK_submodelSet& set = *net.GetSubmodelSet();
  std::vector<int> handles{VRK_submodelSet::kMain};
  for (int k = 1; k <= kCount; k++) {
    handles.push_back(set.CreateSubmodel(handles[static_cast<size_t>((k - 1) / 4)], Id(k).c_str()));
    if (HasNode(k)) net.GetNode(net.AddNode(18, ("N" + std::to_string(k)).c_str()))->SetSubmodel(handles.back());
  }
}

TEST(ManySubmodels, EveryOneReadsBackInItsPlaceInBothNativeFormats) {
  VRK_network net;
  Build(net);
  for (const char* extension : {"xvrk", "vrk"}) {
    SCOPED_TRACE(extension);
    const std::string path = TempFilePath(std::string("many_submodels.") + extension);
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
    std::remove(path.c_str());
    const VRK_submodelSet& set = *back.GetSubmodelSet();
    ASSERT_EQ(set.GetSubmodelCount(), kCount + 1);
    for (int k = 1; k <= kCount; k++) {
      const int handle = set.FindSubmodel(Id(k).c_str());
      ASSERT_GE(handle, 0) << k;
      const int parent = set.GetParent(handle);
      const int expected = k <= 4 ? VRK_submodelSet::kMain : set.FindSubmodel(Id((k - 1) / 4).c_str());
      ASSERT_EQ(parent, expected) << k;
      if (!HasNode(k)) continue;
      const int node = back.FindNode(("N" + std::to_string(k)).c_str());
      ASSERT_GE(node, 0) << k;
      ASSERT_EQ(back.GetNode(node)->GetSubmodel(), handle) << k;
    }
    EXPECT_EQ(back.GetNumberOfNodes(), net.GetNumberOfNodes());
  }
}

// A chain of submodels, each inside the one before, written in the native
// XML format: the document grows in proportion to the chain (one tab per
// level of nesting made it grow with the square of the depth: 65 million
// characters for 4,000 submodels, and 20,000 could not be written), and the
// whole chain reads back. The indentation stops growing at a depth far
// beyond any a reader follows by eye.
TEST(ManySubmodels, ADeepChainIsWrittenInProportionToItsLength) {
  long sizes[2] = {0, 0};
  const int counts[2] = {1000, 4000};
  for (int i = 0; i < 2; i++) {
    VRK_network net;
    VRK_submodelSet& set = *net.GetSubmodelSet();
    int parent = VRK_submodelSet::kMain;
    for (int k = 1; k <= counts[i]; k++) parent = set.CreateSubmodel(parent, Id(k).c_str());
    net.GetNode(net.AddNode(18, "deepest"))->SetSubmodel(parent);
    const std::string path = TempFilePath("chain.xvrk");
    ASSERT_EQ(net.WriteFile(path.c_str()), 0) << net.GetLogger()->GetLastErrorMessage();
    sizes[i] = static_cast<long>(ReadWholeFile(path).size());
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << back.GetLogger()->GetLastErrorMessage();
    std::remove(path.c_str());
    const VRK_submodelSet& read = *back.GetSubmodelSet();
    ASSERT_EQ(read.GetSubmodelCount(), counts[i] + 1);
    EXPECT_EQ(read.GetParent(read.FindSubmodel(Id(counts[i]).c_str())), read.FindSubmodel(Id(counts[i] - 1).c_str()));
    EXPECT_EQ(back.GetNode(back.FindNode("deepest"))->GetSubmodel(), read.FindSubmodel(Id(counts[i]).c_str()));
  }
  // Four times the chain, at most a little over four times the bytes (a
  // square would be sixteen).
  EXPECT_LT(sizes[1], 4.5 * sizes[0]) << sizes[0] << " bytes, then " << sizes[1];
}

}  // namespace

}  // namespace many_submodels_test
