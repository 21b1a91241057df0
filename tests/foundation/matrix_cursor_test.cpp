/*
 * Moves a cursor over matrices and checks the flat indexes and coordinates it passes through. The
 * cursor holds coordinates, a lock per dimension and a flat index; after coordinates are written
 * by hand, SyncIndex must derive the index from them again. Next and Previous change just the
 * unlocked dimensions, the last one fastest, and return -2 when no step is left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/matrix.h"
#include "foundation/matrix_cursor.h"
#include "support/matrix_fixtures.h"

namespace matrix_cursor_test {

namespace {

// Flat indexes visited from the cursor's current place until Next answers -2.
std::vector<int> Walk(VRK_matrixCursor& cur, const VRK_matrix& m) {
  // The starting place is recorded before the first step, so the result has at least one entry
  // even when no step is possible.
  std::vector<int> seen;
  do seen.push_back(cur.GetIndex());
  while (cur.Next(m) == 0);
  return seen;
}

TEST(MatrixCursor, WalksEveryItemInFlatOrder) {
  VRK_matrix m(Ints({2, 3, 2}));
  VRK_matrixCursor cur(m);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{0, 0, 0}));
  std::vector<int> all;
  for (int i = 0; i < 12; i++) all.push_back(i);
  EXPECT_EQ(Walk(cur, m), all);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{1, 2, 1}));  // stays on the last item
  EXPECT_EQ(cur.GetIndex(), 11);
}

TEST(MatrixCursor, LockedDimensionsHoldTheirCoordinate) {
  struct Case {
    std::vector<int> sizes;
    std::vector<int> lockedDims, lockedAt;
    std::vector<int> visits;
  };
  // Locking column 2 of a 2x3 matrix leaves 0 * 3 + 2 = 2 and 1 * 3 + 2 = 5. In the last case
  // nothing is free to move, so just the start, 1 * 2 + 1 = 3, is visited.
  const Case cases[] = {
      {{2, 3}, {1}, {2}, {2, 5}},
      {{2, 3}, {0}, {1}, {3, 4, 5}},
      {{2, 3, 2}, {1}, {1}, {2, 3, 8, 9}},
      {{2, 3, 2}, {0, 2}, {1, 0}, {6, 8, 10}},
      {{2, 2}, {0, 1}, {1, 1}, {3}},
  };
  for (const Case& c : cases) {
    VRK_matrix m(Ints(c.sizes));
    VRK_matrixCursor cur(m);
    for (size_t k = 0; k < c.lockedDims.size(); k++) {
      cur.LockDimension(c.lockedDims[k]);
      cur.GetCoordinates()[c.lockedDims[k]] = c.lockedAt[k];
    }
    // Walk reads the index first, so it has to match the coordinates set above.
    ASSERT_EQ(cur.SyncIndex(m), 0);
    EXPECT_EQ(Walk(cur, m), c.visits);
  }
}

TEST(MatrixCursor, EndOfWalkLeavesTheCursorInPlace) {
  VRK_matrix m(Ints({2, 3}));
  VRK_matrixCursor cur(m);
  cur.LockDimension(1);
  cur.GetCoordinates()[1] = 2;
  cur.SyncIndex(m);
  // Moves from (0, 2) to (1, 2). The row is then at its end and the column is locked, so the
  // second call fails and changes nothing.
  EXPECT_EQ(cur.Next(m), 0);
  EXPECT_EQ(cur.Next(m), -2);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{1, 2}));
  EXPECT_EQ(cur.GetIndex(), 5);

  VRK_matrixCursor both(m);
  both.LockDimension(0);
  both.LockDimension(1);
  EXPECT_EQ(both.Next(m), -2);

  VRK_matrix empty;
  VRK_matrixCursor none(empty);
  EXPECT_EQ(none.Next(empty), -2);
  EXPECT_EQ(none.Previous(empty), -2);
}

TEST(MatrixCursor, PreviousMirrorsNext) {
  VRK_matrix m(Ints({2, 3}));
  VRK_matrixCursor cur(m);
  cur.GoLast(m);
  EXPECT_EQ(cur.GetIndex(), 5);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{1, 2}));
  std::vector<int> seen;
  do seen.push_back(cur.GetIndex());
  while (cur.Previous(m) == 0);
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{0, 0}));

  // With the first dimension locked at 1, stepping back resets the later
  // coordinate to its last position.
  VRK_matrix t(Ints({2, 2, 3}));
  VRK_matrixCursor c2(t);
  c2.LockDimension(1);
  c2.GetCoordinates()[1] = 1;
  c2.GetCoordinates()[0] = 1;
  c2.GetCoordinates()[2] = 0;
  c2.SyncIndex(t);
  // 1 * 6 + 1 * 3 + 0 = 9. The last coordinate is already 0, so the step back skips the locked
  // middle one, lowers the first to 0 and sets the last to 2: 3 + 2 = 5.
  EXPECT_EQ(c2.GetIndex(), 9);
  EXPECT_EQ(c2.Previous(t), 0);
  EXPECT_EQ(ToVector(c2.GetCoordinates()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c2.GetIndex(), 5);
}

TEST(MatrixCursor, GoFirstGoLastKeepLockedCoordinates) {
  VRK_matrix m(Ints({3, 4}));
  VRK_matrixCursor cur(m);
  cur.LockDimension(0);
  cur.GetCoordinates()[0] = 2;
  cur.GetCoordinates()[1] = 3;
  // GoFirst gets no matrix and so has no sizes to work from. The index becomes 0 although (2, 0)
  // lies at flat index 8; a caller that needs the true index must call SyncIndex afterwards.
  cur.GoFirst();
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{2, 0}));
  EXPECT_EQ(cur.GetIndex(), 0);  // not derived from the locked coordinate
  // GoLast does get the sizes, so its index counts the locked row: 2 * 4 + 3 = 11.
  cur.GoLast(m);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{2, 3}));
  EXPECT_EQ(cur.GetIndex(), 11);
  cur.UnlockAll();
  cur.GoFirst();
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{0, 0}));
  cur.LockDimension(1);
  cur.UnlockDimension(1);
  EXPECT_EQ(ToVector(cur.GetLocks()), (std::vector<int>{0, 0}));
}

TEST(MatrixCursor, GoToAndSyncIndex) {
  VRK_matrix m(Ints({2, 3, 4}));
  VRK_matrixCursor cur(m);
  // 23 = 1 * 12 + 2 * 4 + 3, the last of 24 items. The refused targets on either side of the range
  // keep this position.
  EXPECT_EQ(cur.GoTo(m, 23), 0);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cur.GoTo(m, 24), -2);
  EXPECT_EQ(cur.GoTo(m, -1), -2);
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(cur.GetIndex(), 23);

  cur.GetCoordinates()[0] = 0;
  cur.GetCoordinates()[1] = 1;
  cur.GetCoordinates()[2] = 1;
  EXPECT_EQ(cur.SyncIndex(m), 0);
  EXPECT_EQ(cur.GetIndex(), 5);
  cur.GetCoordinates()[0] = -1;
  // -1 * 12 + 1 * 4 + 1 = -7. Unlike a refused GoTo, this failure does move the cursor.
  EXPECT_EQ(cur.SyncIndex(m), -2);  // a negative index sends the cursor home
  EXPECT_EQ(ToVector(cur.GetCoordinates()), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(cur.GetIndex(), 0);
}

}  // namespace

}  // namespace matrix_cursor_test
