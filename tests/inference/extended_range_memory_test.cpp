// What a network keeps of the extended-range pass's memory, on munin1 with
// every observed outcome of its evidence set "a" made 1e-310 times as likely
// in each row of the observed node's table (the rest of the row rescaled):
// evidence of 18 such findings has a probability below 1e-5500, and
// the pass's tables take 10 to 100 times the ordinary update's block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/large_block.h"
#include "inference/update_memory.h"
#include "inference/wide_tree_shelf.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/resident_memory.h"
#include "support/sanitizer.h"
#include "support/scaled_findings.h"

namespace extended_range_memory_test {

namespace {

std::string Data(const std::string& file) { return std::string(TARSK_TEST_DATA) + "/" + file; }

const double kScale = 1e-310;

struct ScaledMunin {
  // False when a file cannot be read or a table cannot be set.
  bool Load() {
    if (net.ReadFile(Data("munin1.xvrk").c_str()) != 0) return false;
    findings = tarsk_test::ReadFindings(net, Data("munin1.evidence-a.txt"));
    for (const auto& f : findings)
      if (!tarsk_test::ScaleOutcome(net, f.first, f.second, kScale)) return false;
    return findings.size() == 19;
  }

  // Every finding but the one at `left`, then an update.
  int UpdateWithout(int left) {
    tarsk_test::SetFindingsBut(net, findings, left);
    return net.UpdateBeliefs();
  }

  std::vector<std::vector<double>> Values() {
    std::vector<std::vector<double>> values;
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) values.push_back(tarsk_test::ValueOf(net, h));
    return values;
  }

  // The trees the pass keeps: one more after each update answered in
  // extended range over sub-networks of a structure not met before.
  int WideTrees() {
    VRK_wideTreeShelf* shelf = net.GetUpdateMemory()->GetWideTrees();
    return shelf != nullptr ? shelf->GetCount() : 0;
  }

  VRK_network net;
  std::vector<std::pair<int, int>> findings;
};

// The kept blocks stay within the bound, three times the ordinary
// update's block of 8 MB or less, far below the pass's; and no block of
// the pass is left among the process's spare blocks (those hold the
// ordinary update's alone).
void ExpectWithinBound(ScaledMunin& m, const std::string& where) {
  VRK_updateMemory* memory = m.net.GetUpdateMemory();
  ASSERT_NE(memory, nullptr);
  EXPECT_LE(memory->KeptBytes(), memory->KeptBound()) << where;
  EXPECT_LE(memory->KeptBound(), size_t{24} << 20) << where;
  EXPECT_LE(VRK_spareBlockBytes(), memory->KeptBound()) << where;
}

using tarsk_test::ResidentBytes;

class ExtendedRangeMemory : public ::testing::Test {
 protected:
  void SetUp() override { VRK_releaseSpareBlocks(); }
  void TearDown() override { VRK_updateMemory::SetKeptFloor(VRK_updateMemory::kKeptFloorBytes); }
};

// Updates leaving out findings 1 and 9 in turn (tables of about 140 MB in
// extended range, blocks of 8 MB in doubles). With the ordinary floor
// nothing of the pass is kept; with a floor of 4 GB its block is kept, and
// the second update runs over the first one's block, full of its values:
// the answers are the same to the last bit.
TEST_F(ExtendedRangeMemory, LeaveOneOutUpdatesAnswerAlikeWhetherThePassBlocksAreKeptOrNot) {
  const int leftOut[] = {1, 9};
  std::vector<std::vector<std::vector<double>>> answers;
  size_t keptBefore = 0;
  for (size_t floor : {VRK_updateMemory::kKeptFloorBytes, size_t{4} << 30}) {
    VRK_updateMemory::SetKeptFloor(floor);
    ScaledMunin m;
    ASSERT_TRUE(m.Load());
    for (size_t i = 0; i < sizeof leftOut / sizeof leftOut[0]; i++) {
      const std::string where = "finding " + std::to_string(leftOut[i]) + " left out, floor " + std::to_string(floor);
      ASSERT_EQ(m.UpdateWithout(leftOut[i]), 0) << where << ": " << m.net.GetLogger()->GetLastErrorMessage();
      EXPECT_EQ(m.WideTrees(), static_cast<int>(i) + 1) << where << ": not answered in extended range";
      VRK_updateMemory* memory = m.net.GetUpdateMemory();
      if (floor != VRK_updateMemory::kKeptFloorBytes) {
        EXPECT_GT(memory->KeptBytes(), size_t{64} << 20) << where;
        if (i == 1) {
          EXPECT_EQ(memory->KeptBytes(), keptBefore) << where << ": a block was not reused";
        }
        keptBefore = memory->KeptBytes();
        EXPECT_EQ(m.Values(), answers[i]) << where;
        continue;
      }
      ASSERT_NO_FATAL_FAILURE(ExpectWithinBound(m, where));
      answers.push_back(m.Values());
    }
  }
}

// The pass's block of about 140 MB is gone once the update ends: the open
// network holds little more than its tables and its ordinary block. Closed,
// it leaves no more than before it was read, give or take the ordinary
// update's spare block.
TEST_F(ExtendedRangeMemory, TheOpenNetworkHoldsLittleAndTheClosedOneGivesTheRestBack) {
  const long before = ResidentBytes();
  {
    std::unique_ptr<ScaledMunin> m(new ScaledMunin());
    ASSERT_TRUE(m->Load());
    ASSERT_EQ(m->UpdateWithout(9), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectWithinBound(*m, "finding 9 left out"));
    // Under AddressSanitizer the allocator holds freed memory back and the
    // shadow of every block stays, so only the blocks are watched there.
    if (!TARSK_TEST_ASAN) {
      EXPECT_LT(ResidentBytes() - before, long{64} << 20);
    }
  }
  EXPECT_LE(VRK_spareBlockBytes(), VRK_updateMemory::kKeptFloorBytes);
  if (!TARSK_TEST_ASAN) {
    EXPECT_LT(ResidentBytes() - before, long{32} << 20);
  }
}

}  // namespace

}  // namespace extended_range_memory_test
