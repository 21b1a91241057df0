// PC's orientation steps on random patterns against a literal rendering of
// their rules, pair by pair and triple by triple in ascending order, as the
// learner documents them: the colliders, the breaking of cycles and the
// propagation must leave exactly the marks the rules give, whatever
// shortcut the steps take. Once a time limit has passed, the colliders and
// the propagation change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/pc_orientation.h"
#include "learning/structure/time_limit.h"
#include "support/seed_count.h"

namespace pc_orientation_test {

namespace {

// A directed path as the rules read it: marks (r, i) = 2 whose opposite is
// not 2, by a plain search over every variable.
bool Path(const VRK_pattern& p, int from, int to) {
  if (from == to) return true;
  int n = p.GetSize();
  std::vector<char> seen(static_cast<size_t>(n), 0);
  std::vector<int> stack{from};
  seen[static_cast<size_t>(from)] = 1;
  while (!stack.empty()) {
    int r = stack.back();
    stack.pop_back();
    for (int i = 0; i < n; i++) {
      if (seen[static_cast<size_t>(i)] || p.GetEdge(r, i) != 2 || p.GetEdge(i, r) == 2) continue;
      if (i == to) return true;
      seen[static_cast<size_t>(i)] = 1;
      stack.push_back(i);
    }
  }
  return false;
}

bool InSep(const VRK_pc::SepSets& sepsets, int a, int b, int c) {
  const std::vector<int>& s = sepsets.Get(a, b);
  return std::find(s.begin(), s.end(), c) != s.end();
}

bool Locked(const PcLocks& locks, int a, int b) { return !locks.empty() && locks[a][b]; }

void LiteralColliders(VRK_pattern& p, const VRK_pc::SepSets& sepsets, const PcLocks& locks) {
  int n = p.GetSize();
  for (int c = 0; c < n; c++)
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++) {
        if (a == c || b == c || !p.Adjacent(a, c) || !p.Adjacent(b, c) || p.Adjacent(a, b) || InSep(sepsets, a, b, c))
          continue;
        for (int end : {a, b}) {
          if (Locked(locks, end, c)) continue;
          p.SetEdge(end, c, 2);
          if (p.GetEdge(c, end) == 1) p.SetEdge(c, end, 0);
        }
      }
}

void LiteralBreakCycles(VRK_pattern& p, bool lowerFirstOnly, const PcLocks& locks) {
  int n = p.GetSize();
  for (int a = 0; a < n; a++)
    for (int b = lowerFirstOnly ? a + 1 : 0; b < n; b++)
      if (a != b && !Locked(locks, a, b) && p.Adjacent(a, b) && Path(p, a, b) && Path(p, b, a)) {
        p.SetEdge(a, b, 1);
        p.SetEdge(b, a, 1);
      }
}

void LiteralPropagate(VRK_pattern& p) {
  int n = p.GetSize();
  for (bool changed = true; changed;) {
    changed = false;
    for (int c = 0; c < n; c++)
      for (int a = 0; a + 1 < n; a++)
        for (int b = a + 1; b < n; b++) {
          if (a == c || b == c) continue;
          if (p.GetEdge(a, c) == 2 && p.GetEdge(b, c) == 1 && !p.Adjacent(a, b) && !Path(p, b, c)) {
            p.SetEdge(c, b, 2);
            p.SetEdge(b, c, 0);
            changed = true;
          } else if (p.GetEdge(b, c) == 2 && p.GetEdge(a, c) == 1 && !p.Adjacent(a, b) && !Path(p, a, c)) {
            p.SetEdge(c, a, 2);
            p.SetEdge(a, c, 0);
            changed = true;
          }
        }
    for (int a = 0; a + 1 < n; a++)
      for (int b = a + 1; b < n; b++) {
        if (p.GetEdge(a, b) != 1) continue;
        bool forward = Path(p, a, b), backward = Path(p, b, a);
        if (forward && !backward) {
          p.SetEdge(a, b, 2);
          p.SetEdge(b, a, 0);
          changed = true;
        } else if (backward && !forward) {
          p.SetEdge(b, a, 2);
          p.SetEdge(a, b, 0);
          changed = true;
        }
      }
  }
}

// A skeleton of undirected edges with some arcs and two-way arcs, random
// separating sets for the pairs not joined, and now and then locked pairs.
struct Case {
  VRK_pattern pattern;
  VRK_pc::SepSets sepsets;
  PcLocks locks;
};

Case RandomCase(std::mt19937& rng) {
  Case c;
  int n = 2 + static_cast<int>(rng() % 14);
  c.pattern.SetSize(n);
  double density = 0.15 + (rng() % 70) / 100.0;
  std::uniform_real_distribution<double> unit(0, 1);
  if (rng() % 3 == 0) c.locks.assign(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
  for (int a = 0; a < n; a++)
    for (int b = a + 1; b < n; b++) {
      if (unit(rng) >= density) {
        std::vector<int> sep;
        for (int v = 0; v < n; v++)
          if (v != a && v != b && rng() % 3 == 0) sep.push_back(v);
        c.sepsets.Set(a, b, sep);
        continue;
      }
      int r = static_cast<int>(rng() % 10);
      int x = 1, y = 1;
      if (r == 7) {
        x = 2;
        y = 0;
      } else if (r == 8) {
        x = 0;
        y = 2;
      } else if (r == 9) {
        x = y = 2;
      }
      c.pattern.SetEdge(a, b, x);
      c.pattern.SetEdge(b, a, y);
      if (!c.locks.empty() && rng() % 5 == 0) c.locks[a][b] = c.locks[b][a] = 1;
    }
  return c;
}

void ExpectSame(const VRK_pattern& got, const VRK_pattern& want, int seed, const char* step) {
  for (int a = 0; a < got.GetSize(); a++)
    for (int b = 0; b < got.GetSize(); b++)
      ASSERT_EQ(got.GetEdge(a, b), want.GetEdge(a, b)) << step << ", seed " << seed << ", mark " << a << " " << b;
}

}  // namespace

TEST(PcOrientation, StepsLeaveTheMarksOfTheirRules) {
  for (int seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    Case c = RandomCase(rng);
    VRK_pattern got = c.pattern, want = c.pattern;
    PcOrientColliders(got, c.sepsets, nullptr, c.locks);
    LiteralColliders(want, c.sepsets, c.locks);
    ExpectSame(got, want, seed, "colliders");
    bool lowerFirstOnly = rng() % 2 == 0;
    PcBreakCycles(got, lowerFirstOnly, c.locks);
    LiteralBreakCycles(want, lowerFirstOnly, c.locks);
    ExpectSame(got, want, seed, "cycles");
    PcPropagate(got, nullptr);
    LiteralPropagate(want);
    ExpectSame(got, want, seed, "propagation");
  }
}

// Arcs that close cycles are made undirected one pair after the other: on
// random arcs (cycles common) the steps still match the rules.
TEST(PcOrientation, CyclesBrokenAsTheRulesSay) {
  for (int seed : tarsk_test::Seeds(200)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int n = 2 + static_cast<int>(rng() % 10);
    VRK_pattern p;
    p.SetSize(n);
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++) {
        // None, an arc either way (twice as likely), undirected, two-way.
        const int marks[][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 0}, {0, 2}, {1, 1}, {2, 2}};
        const int* m = marks[rng() % 7];
        p.SetEdge(a, b, m[0]);
        p.SetEdge(b, a, m[1]);
      }
    VRK_pattern got = p, want = p;
    PcBreakCycles(got, false, PcLocks());
    LiteralBreakCycles(want, false, PcLocks());
    ExpectSame(got, want, seed, "cycles");
    PcPropagate(got, nullptr);
    LiteralPropagate(want);
    ExpectSame(got, want, seed, "propagation");
  }
}

TEST(PcOrientation, NothingOrientedOnceTheLimitHasPassed) {
  std::mt19937 rng(3);
  Case c = RandomCase(rng);
  VRK_timeLimit passed(1, 10.0);
  VRK_pattern p = c.pattern;
  PcOrientColliders(p, c.sepsets, nullptr, c.locks, &passed);
  PcPropagate(p, nullptr, &passed);
  ExpectSame(p, c.pattern, 3, "after the limit");
  // A limit not passed changes nothing in what the steps do.
  VRK_timeLimit open(3600);
  VRK_pattern limited = c.pattern, free = c.pattern;
  PcOrientColliders(limited, c.sepsets, nullptr, c.locks, &open);
  PcOrientColliders(free, c.sepsets, nullptr, c.locks);
  ExpectSame(limited, free, 3, "within the limit");
}

}  // namespace pc_orientation_test
