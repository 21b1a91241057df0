// The table memory a network keeps between belief updates: which blocks it
// keeps and hands out, how little of the extended-range pass's it keeps and
// that what it does not keep goes back to the system, that posteriors stay
// exact when a tree reuses a block full of an earlier update's values, and
// when the kept blocks go (structure and outcome changes, copies,
// destruction, release on request).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/large_block.h"
#include "inference/jointree.h"
#include "inference/update_memory.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"
#include "support/seed_count.h"

namespace update_memory_test {

namespace {

const size_t kMb = size_t{1} << 20;

// ---- The memory on its own --------------------------------------------------

// The process's spare blocks would hand out blocks these tests do not expect.
class UpdateMemory : public ::testing::Test {
 protected:
  void SetUp() override { VRK_releaseSpareBlocks(); }
};

TEST_F(UpdateMemory, KeepsMappedBlocksAndHandsBackOneThatFitsWithinTwice) {
  VRK_updateMemory memory;
  VRK_largeBlock first = memory.Take(3 * kMb);
  ASSERT_TRUE(first.mapped);
  memory.Keep(first);
  EXPECT_EQ(memory.KeptCount(), 1);
  EXPECT_EQ(memory.KeptBytes(), 4 * kMb);

  // A request the kept block holds within a factor two gets it.
  VRK_largeBlock again = memory.Take(2 * kMb + 1);
  EXPECT_EQ(again.data, first.data);
  EXPECT_EQ(memory.KeptCount(), 0);
  memory.Keep(again);

  // A much smaller request gets a block of its own (from the heap here,
  // which is not kept) and leaves the large one kept.
  VRK_largeBlock small = memory.Take(kMb);
  EXPECT_NE(small.data, first.data);
  EXPECT_FALSE(small.mapped);
  memory.Keep(small);
  EXPECT_EQ(memory.KeptCount(), 1);
  EXPECT_EQ(memory.KeptBytes(), 4 * kMb);

  // A larger request frees the kept blocks too small for it before mapping.
  VRK_largeBlock large = memory.Take(9 * kMb);
  EXPECT_EQ(large.bytes, 10 * kMb);
  EXPECT_EQ(memory.KeptCount(), 0);
  memory.Keep(large);
  EXPECT_EQ(memory.KeptBytes(), 10 * kMb);

  memory.Release();
  EXPECT_EQ(memory.KeptCount(), 0);
  EXPECT_EQ(memory.KeptBytes(), 0u);
}

TEST_F(UpdateMemory, KeptBlocksTogetherStayUnderTwiceTheLargest) {
  // Requests of every size in turn, each kept before the next: whatever is
  // kept afterwards holds less than twice the largest block.
  VRK_updateMemory memory;
  const size_t sizes[] = {40, 3, 25, 7, 33, 12, 2, 60, 5, 31, 17};
  size_t largest = 0;
  for (size_t mb : sizes) {
    VRK_largeBlock block = memory.Take(mb * kMb);
    largest = std::max(largest, block.bytes);
    memory.Keep(block);
    EXPECT_LT(memory.KeptBytes(), 2 * largest) << "after " << mb << " MB";
  }
}

TEST_F(UpdateMemory, HeldBlockGoesBackToItsMemoryOrIsFreed) {
  VRK_updateMemory memory;
  {
    VRK_heldBlock held;
    double* values = held.HoldDoubles(kMb, &memory);  // 8 MB
    values[kMb - 1] = 1.0;
    EXPECT_EQ(memory.KeptCount(), 0);
    // Holding another block gives the first back.
    held.HoldDoubles(kMb / 8, &memory);
    EXPECT_EQ(memory.KeptCount(), 1);
    EXPECT_EQ(held.Doubles()[0] = 2.0, 2.0);
  }
  EXPECT_EQ(memory.KeptCount(), 1);  // the second was a heap block, freed
  VRK_heldBlock own;
  own.HoldDoubles(kMb, nullptr)[0] = 3.0;  // no memory: allocated and freed by itself
  own.Reset();
  EXPECT_EQ(own.Doubles(), nullptr);
  EXPECT_EQ(memory.KeptCount(), 1);
}

// ---- The extended-range pass's blocks --------------------------------------

using Use = VRK_updateMemory::Use;

// Whether any page of the block's range is still mapped in the process:
// mincore fails with ENOMEM over a range that holds an unmapped page.
bool StillMapped(const VRK_largeBlock& block) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  unsigned char* start = static_cast<unsigned char*>(block.data);
  std::vector<unsigned char> residency(1);
  for (size_t offset = 0; offset < block.bytes; offset += page)
    if (mincore(start + offset, page, residency.data()) == 0) return true;
  return false;
}

TEST_F(UpdateMemory, BoundIsThreeTimesTheLargestOrdinaryRequestOrTheFloor) {
  VRK_updateMemory memory;
  EXPECT_EQ(memory.KeptBound(), VRK_updateMemory::kKeptFloorBytes);
  // Requests of the pass do not raise it, ordinary ones do (in whole 2 MB
  // pages, as their blocks take them), a small one after a larger one does
  // not lower it, and a release forgets them.
  memory.Keep(memory.Take(40 * kMb, Use::kExtended), Use::kExtended);
  EXPECT_EQ(memory.KeptBound(), VRK_updateMemory::kKeptFloorBytes);
  memory.Keep(memory.Take(kMb));
  EXPECT_EQ(memory.KeptBound(), VRK_updateMemory::kKeptFloorBytes);
  memory.Keep(memory.Take(5 * kMb));
  EXPECT_EQ(memory.KeptBound(), 18 * kMb);
  memory.Keep(memory.Take(7 * kMb + 1));
  EXPECT_EQ(memory.KeptBound(), 24 * kMb);
  memory.Keep(memory.Take(3 * kMb));
  EXPECT_EQ(memory.KeptBound(), 24 * kMb);
  memory.Release();
  EXPECT_EQ(memory.KeptBound(), VRK_updateMemory::kKeptFloorBytes);
}

TEST_F(UpdateMemory, PassBlocksBeyondTheBoundGoBackToTheSystemAndLeaveTheOrdinaryBlock) {
  VRK_updateMemory memory;
  VRK_largeBlock ordinary = memory.Take(7 * kMb);  // bound 24 MB
  memory.Keep(ordinary);
  ASSERT_EQ(memory.KeptBytes(), 8 * kMb);

  // Within the bound (8 + 14 MB): kept beside the ordinary block, which it
  // could not have used.
  VRK_largeBlock within = memory.Take(13 * kMb, Use::kExtended);
  EXPECT_NE(within.data, ordinary.data);
  memory.Keep(within, Use::kExtended);
  EXPECT_EQ(memory.KeptBytes(), 22 * kMb);
  EXPECT_EQ(memory.KeptCount(), 2);

  // Beyond it: the kept blocks are not freed to make room, and the pass's
  // block is unmapped when given back, not left as a spare.
  VRK_largeBlock beyond = memory.Take(30 * kMb, Use::kExtended);
  EXPECT_EQ(memory.KeptCount(), 2);
  static_cast<double*>(beyond.data)[0] = 1.0;
  memory.Keep(beyond, Use::kExtended);
  EXPECT_EQ(memory.KeptBytes(), 22 * kMb);
  EXPECT_FALSE(StillMapped(beyond));
  EXPECT_EQ(VRK_spareBlockBytes(), 0u);

  // A block within the bound by itself that takes the kept blocks past it
  // (8 + 14 + 4 MB): the pass's largest block goes back, the ordinary one
  // stays.
  VRK_largeBlock over = memory.Take(3 * kMb, Use::kExtended);
  memory.Keep(over, Use::kExtended);
  EXPECT_EQ(memory.KeptBytes(), 12 * kMb);
  EXPECT_FALSE(StillMapped(within));
  EXPECT_TRUE(StillMapped(over));

  // The next ordinary update finds its block where it left it.
  EXPECT_EQ(memory.Take(7 * kMb).data, ordinary.data);
}

// Requests of both uses in random order and sizes (1 to 48 MB), each kept
// before the next: the pass frees no block the ordinary update kept (it may
// take one it fits in), and whenever it keeps a block the kept blocks are
// within the bound.
TEST_F(UpdateMemory, RandomRequestsOfBothUsesKeepThePassWithinTheBound) {
  int kept = 0, dropped = 0;
  for (int seed : tarsk_test::Seeds(6)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    VRK_updateMemory memory;
    for (int step = 0; step < 30; step++) {
      const Use use = rng() % 3 == 0 ? Use::kOrdinary : Use::kExtended;
      const size_t bytes = (1 + rng() % (48 * 4)) * kMb / 4;
      const size_t ordinaryBefore = memory.KeptBytes(Use::kOrdinary);
      VRK_largeBlock block = memory.Take(bytes, use);
      ASSERT_GE(block.bytes, bytes);
      static_cast<unsigned char*>(block.data)[bytes - 1] = 1;
      const size_t ordinaryTaken = ordinaryBefore - memory.KeptBytes(Use::kOrdinary);
      memory.Keep(block, use);
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      if (use == Use::kOrdinary) continue;
      EXPECT_TRUE(ordinaryTaken == 0 || ordinaryTaken == block.bytes) << where;
      EXPECT_EQ(memory.KeptBytes(Use::kOrdinary), ordinaryBefore - ordinaryTaken) << where;
      if (memory.KeptBytes(Use::kExtended) > 0) {
        EXPECT_LE(memory.KeptBytes(), memory.KeptBound()) << where;
        kept++;
      } else {
        dropped++;
      }
    }
  }
  // Both ways were taken.
  EXPECT_GT(kept, 0);
  EXPECT_GT(dropped, 0);
}

TEST_F(UpdateMemory, ReleaseUnmapsThePassBlocksAndLeavesOrdinaryOnesAsSpares) {
  VRK_updateMemory memory;
  VRK_largeBlock ordinary = memory.Take(3 * kMb);
  VRK_largeBlock pass = memory.Take(9 * kMb, Use::kExtended);
  memory.Keep(ordinary);
  memory.Keep(pass, Use::kExtended);
  ASSERT_EQ(memory.KeptBytes(), 14 * kMb);
  memory.Release();
  EXPECT_EQ(memory.KeptBytes(), 0u);
  EXPECT_FALSE(StillMapped(pass));
  // The ordinary block waits for the next network, as before.
  EXPECT_EQ(VRK_spareBlockBytes(), 4 * kMb);
  VRK_releaseSpareBlocks();
  EXPECT_FALSE(StillMapped(ordinary));

  // A block the pass kept and an ordinary update then took is ordinary again.
  VRK_largeBlock shared = memory.Take(9 * kMb, Use::kExtended);
  memory.Keep(shared, Use::kExtended);
  ASSERT_EQ(memory.Take(6 * kMb).data, shared.data);
  memory.Keep(shared);
  memory.Release();
  EXPECT_EQ(VRK_spareBlockBytes(), 10 * kMb);
  VRK_releaseSpareBlocks();
}

TEST_F(UpdateMemory, HeldPassBlockWithoutAMemoryGoesBackToTheSystem) {
  VRK_largeBlock seen;
  {
    VRK_heldBlock held;
    held.HoldDoubles(3 * kMb, nullptr, Use::kExtended)[0] = 1.0;
    seen.data = held.Doubles();
    seen.bytes = 3 * kMb * sizeof(double);
  }
  EXPECT_FALSE(StillMapped(seen));
  EXPECT_EQ(VRK_spareBlockBytes(), 0u);
  VRK_updateMemory memory;
  {
    VRK_heldBlock held;
    held.HoldDoubles(kMb, &memory, Use::kExtended);  // 8 MB: within the floor
  }
  EXPECT_EQ(memory.KeptBytes(), 8 * kMb);
}

// ---- Through a network --------------------------------------------------------

// Large cliques normally have no table of their own (they are rebuilt where
// needed); these tests watch the tables of a tree that stores every clique.
class NetworkUpdateMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    VRK_releaseSpareBlocks();
    VRK_jointree::SetDefaultRebuildFrom(-1);
  }
  void TearDown() override { VRK_jointree::SetDefaultRebuildFrom(VRK_jointree::kRebuildEntries); }
};

// R (2 outcomes) -> A (23) -> B (23) -> C (23), A -> C; A, B, C -> D (23);
// D -> E (2). Its clique {A, B, C, D} has 23^4 entries, more than 2 MB of
// doubles, so the tree's tables come from the kept memory. Tables are seeded.
struct LargeClique {
  LargeClique() {
    std::mt19937 rng(2024);
    r = tarsk_test::AddCpt(net, "r", 2, {}, Rows(rng, 1, 2));
    a = tarsk_test::AddCpt(net, "a", 23, {r}, Rows(rng, 2, 23));
    b = tarsk_test::AddCpt(net, "b", 23, {a}, Rows(rng, 23, 23));
    c = tarsk_test::AddCpt(net, "c", 23, {a, b}, Rows(rng, 23 * 23, 23));
    d = tarsk_test::AddCpt(net, "d", 23, {a, b, c}, Rows(rng, 23 * 23 * 23, 23));
    e = tarsk_test::AddCpt(net, "e", 2, {d}, Rows(rng, 23, 2));
  }
  static std::vector<double> Rows(std::mt19937& rng, int rows, int outcomes) {
    std::uniform_real_distribution<double> u(0.05, 1.0);
    std::vector<double> table(static_cast<size_t>(rows * outcomes));
    for (int row = 0; row < rows; row++) {
      double total = 0;
      for (int k = 0; k < outcomes; k++) total += table[static_cast<size_t>(row * outcomes + k)] = u(rng);
      for (int k = 0; k < outcomes; k++) table[static_cast<size_t>(row * outcomes + k)] /= total;
    }
    return table;
  }
  std::vector<int> Handles() const { return {r, a, b, c, d, e}; }
  VRK_network net;
  int r, a, b, c, d, e;
};

size_t Kept(VRK_network& net) {
  VRK_updateMemory* memory = net.GetUpdateMemory();
  return memory != nullptr ? memory->KeptBytes() : 0;
}

// Updates with the junction tree and holds every posterior against
// enumeration of the joint distribution (enumerated into `oracle` unless it
// already holds it).
void ExpectExact(VRK_network& net, const std::vector<int>& handles, const std::string& where,
                 std::vector<std::vector<double>>* oracle = nullptr) {
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(net, 0), 0) << where;
  std::vector<std::vector<double>> own;
  std::vector<std::vector<double>>& posteriors = oracle != nullptr ? *oracle : own;
  double probability = 0;
  if (posteriors.empty()) {
    ASSERT_EQ(tarsk_test::EnumeratePosteriors(net, posteriors, &probability), 0) << where;
  }
  for (int h : handles) {
    if (net.GetNode(h)->GetValue()->HasEvidence()) continue;
    ASSERT_NO_FATAL_FAILURE(tarsk_test::AssertPosterior(net, h, posteriors[static_cast<size_t>(h)], 1e-12, where));
  }
}

// Fills every kept block with NaN, so a table read before it is written
// shows in the posteriors.
void SpoilKeptBlocks(VRK_network& net) {
  VRK_updateMemory* memory = net.GetUpdateMemory();
  std::vector<VRK_largeBlock> blocks;
  while (memory->KeptCount() > 0) blocks.push_back(memory->Take(memory->KeptBytes()));
  for (const VRK_largeBlock& block : blocks) {
    double* values = static_cast<double*>(block.data);
    for (size_t i = 0; i < block.bytes / sizeof(double); i++) values[i] = std::numeric_limits<double>::quiet_NaN();
    memory->Keep(block);
  }
}

TEST_F(NetworkUpdateMemory, ReusedBlocksFullOfOldValuesGiveExactPosteriorsAsEvidenceChanges) {
  LargeClique m;
  std::vector<int> handles = m.Handles();
  // Evidence sets in turn: each update reuses the block of the one before,
  // which holds that update's tables (then NaN, to be sure nothing is read
  // before it is written).
  struct Step {
    const char* name;
    std::vector<std::pair<int, int>> evidence;  // (node, outcome)
  };
  const Step steps[] = {
      {"e=0", {{m.e, 0}}},
      {"e=1", {{m.e, 1}}},
      {"none", {}},
      {"a=3 e=0", {{m.a, 3}, {m.e, 0}}},
      {"r=1 e=1", {{m.r, 1}, {m.e, 1}}},
      {"d=5", {{m.d, 5}}},
      {"e=0 again", {{m.e, 0}}},
  };
  size_t kept = 0;
  std::vector<std::vector<std::vector<double>>> oracles(sizeof steps / sizeof steps[0]);
  for (bool spoil : {false, true}) {
    for (size_t k = 0; k < oracles.size(); k++) {
      const Step& step = steps[k];
      std::string where = std::string(step.name) + (spoil ? " over NaN" : "");
      ASSERT_EQ(m.net.ClearAllEvidence(), 0);
      for (const auto& ev : step.evidence) ASSERT_EQ(m.net.GetNode(ev.first)->GetValue()->SetEvidence(ev.second), 0);
      if (spoil) SpoilKeptBlocks(m.net);
      ASSERT_NO_FATAL_FAILURE(ExpectExact(m.net, handles, where, &oracles[k]));
      // One block, mapped on the first update that needs the large clique
      // and the same ever after.
      if (kept == 0) kept = Kept(m.net);
      EXPECT_EQ(Kept(m.net), kept) << where;
      EXPECT_LE(m.net.GetUpdateMemory()->KeptCount(), 1) << where;
    }
  }
  EXPECT_GE(kept, size_t{23 * 23 * 23 * 23} * sizeof(double));
}

TEST_F(NetworkUpdateMemory, StructureAndOutcomeChangesReleaseTheKeptBlocks) {
  struct Edit {
    const char* name;
    int (*apply)(LargeClique&);
  };
  const Edit edits[] = {
      {"arc added", [](LargeClique& m) { return m.net.AddArc(m.r, m.e); }},
      {"arc removed", [](LargeClique& m) { return m.net.RemoveArc(m.r, m.a); }},
      {"node added", [](LargeClique& m) { return m.net.AddNode(18, "extra") >= 0 ? 0 : -1; }},
      {"node deleted", [](LargeClique& m) { return m.net.DeleteNode(m.e); }},
      {"outcome added", [](LargeClique& m) { return m.net.GetNode(m.r)->GetDefinition()->AddOutcome("more"); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    LargeClique m;
    ASSERT_EQ(m.net.GetNode(m.e)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(m.net, 0), 0);
    ASSERT_GT(Kept(m.net), 0u);
    ASSERT_EQ(edit.apply(m), 0);
    EXPECT_EQ(Kept(m.net), 0u);
    // The next update builds its tree afresh and is still exact.
    std::vector<int> handles;
    for (int h : m.Handles())
      if (m.net.GetNode(h) != nullptr) handles.push_back(h);
    ASSERT_NO_FATAL_FAILURE(ExpectExact(m.net, handles, edit.name));
  }
}

TEST_F(NetworkUpdateMemory, CopiesKeepTheirOwnAndReleaseOnRequest) {
  LargeClique m;
  ASSERT_EQ(m.net.GetNode(m.e)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(m.net, 0), 0);
  size_t kept = Kept(m.net);
  ASSERT_GT(kept, 0u);
  {
    VRK_network copy(m.net);
    EXPECT_NE(copy.GetUpdateMemory(), m.net.GetUpdateMemory());
    EXPECT_EQ(Kept(copy), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectExact(copy, m.Handles(), "copy"));
    EXPECT_EQ(Kept(copy), kept);
    // The original's block is untouched by the copy's update, and a copy
    // made over a network drops that network's blocks.
    EXPECT_EQ(Kept(m.net), kept);
    VRK_network other;
    ASSERT_NO_FATAL_FAILURE(ExpectExact(other = copy, m.Handles(), "assigned"));
    ASSERT_GT(Kept(other), 0u);
    other.Copy(m.net, 0);
    EXPECT_EQ(Kept(other), 0u);
  }
  // The copies are gone; the original goes on with its own block.
  ASSERT_NO_FATAL_FAILURE(ExpectExact(m.net, m.Handles(), "original after the copies"));
  EXPECT_EQ(Kept(m.net), kept);

  m.net.ReleaseUpdateMemory();
  EXPECT_EQ(Kept(m.net), 0u);
  ASSERT_NO_FATAL_FAILURE(ExpectExact(m.net, m.Handles(), "after release"));
  EXPECT_EQ(Kept(m.net), kept);
}

TEST_F(NetworkUpdateMemory, ProbabilityOfEvidenceOverLargeOwnedTablesMatchesEnumeration) {
  // The probability of evidence builds each clique table on its own (large
  // ones mapped, not kept); its answer must not depend on that.
  LargeClique m;
  ASSERT_EQ(m.net.GetNode(m.e)->GetValue()->SetEvidence(1), 0);
  ASSERT_EQ(m.net.GetNode(m.b)->GetValue()->SetEvidence(4), 0);
  std::vector<std::vector<double>> posteriors;
  double expected = 0;
  ASSERT_EQ(tarsk_test::EnumeratePosteriors(m.net, posteriors, &expected), 0);
  double probability = -1;
  ASSERT_EQ(m.net.ProbEvidence(&probability, false), 0);
  EXPECT_NEAR(probability, expected, 1e-14 + 1e-12 * expected);
}

// With the engine's own choice the large clique is rebuilt wherever it is
// needed and never stored: posteriors stay exact through evidence changes,
// and the network keeps no block for it.
TEST(RebuiltCliques, LargeCliqueWithoutATableGivesExactPosteriorsAndKeepsNoBlock) {
  ASSERT_EQ(VRK_jointree::DefaultRebuildFrom(), VRK_jointree::kRebuildEntries);
  ASSERT_GT(23 * 23 * 23 * 23, VRK_jointree::kRebuildEntries);
  LargeClique m;
  const std::vector<std::pair<int, int>> sets[] = {
      {{m.e, 0}}, {}, {{m.a, 3}, {m.e, 1}}, {{m.r, 1}, {m.d, 5}}, {{m.e, 0}}};
  for (const auto& set : sets) {
    std::string where = "evidence set of " + std::to_string(set.size());
    ASSERT_EQ(m.net.ClearAllEvidence(), 0);
    for (const auto& ev : set) ASSERT_EQ(m.net.GetNode(ev.first)->GetValue()->SetEvidence(ev.second), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectExact(m.net, m.Handles(), where));
    EXPECT_LT(Kept(m.net), size_t{23 * 23 * 23 * 23} * sizeof(double)) << where;
  }
}

}  // namespace

}  // namespace update_memory_test
