#include "inference/table_walk.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/seed_count.h"

namespace table_walk_test {

namespace {

// A small table over a random subset of the large table's dimensions, in a
// random order and either layout, possibly fixed at an offset along extra
// dimensions.
struct Small {
  std::vector<int64_t> strides;
  int64_t start = 0;
  std::vector<double> values;
};

Small RandomSmall(std::mt19937& rng, const std::vector<int>& sizes) {
  Small s;
  std::vector<int> kept;
  for (int k = 0; k < static_cast<int>(sizes.size()); k++)
    if (rng() % 2) kept.push_back(k);
  std::shuffle(kept.begin(), kept.end(), rng);
  s.strides.assign(sizes.size(), 0);
  int64_t step = 1;
  for (int k : kept) {
    s.strides[static_cast<size_t>(k)] = step;
    step *= sizes[static_cast<size_t>(k)];
  }
  if (rng() % 3 == 0) {
    int extra = 2 + static_cast<int>(rng() % 3);
    s.start = step * static_cast<int64_t>(rng() % static_cast<unsigned>(extra));
    step *= extra;
  }
  std::uniform_real_distribution<double> u(0.5, 2.0);
  s.values.resize(static_cast<size_t>(step));
  for (double& v : s.values) v = u(rng);
  return s;
}

int64_t Position(const Small& s, const std::vector<int>& coords) {
  int64_t p = s.start;
  for (size_t k = 0; k < coords.size(); k++) p += coords[k] * s.strides[k];
  return p;
}

TEST(TableWalk, ProductsAndSumsAgreeWithCoordinateArithmetic) {
  for (int seed : tarsk_test::Seeds(300)) {
    std::mt19937 rng(static_cast<unsigned>(seed));
    int dims = static_cast<int>(rng() % 8);
    std::vector<int> sizes;
    int64_t total = 1;
    for (int k = 0; k < dims; k++) {
      // Mostly small sizes, sometimes one large enough to outgrow a block.
      int size = rng() % 7 == 0 ? 600 + static_cast<int>(rng() % 50) : 1 + static_cast<int>(rng() % 4);
      if (total * size > 200000) size = 1;
      sizes.push_back(size);
      total *= size;
    }
    int factorCount = static_cast<int>(rng() % 4), targetCount = static_cast<int>(rng() % 4);
    bool multiplyInto = rng() % 2;
    std::vector<Small> factors, targets;
    for (int f = 0; f < factorCount; f++) factors.push_back(RandomSmall(rng, sizes));
    for (int t = 0; t < targetCount; t++) targets.push_back(RandomSmall(rng, sizes));
    std::vector<double> large(static_cast<size_t>(total));
    std::uniform_real_distribution<double> u(0.5, 2.0);
    for (double& v : large) v = u(rng);

    // Expected values by coordinates.
    std::vector<double> want = large;
    std::vector<std::vector<double>> wantTargets;
    for (const Small& t : targets) wantTargets.push_back(t.values);
    std::vector<int> coords(sizes.size(), 0);
    for (int64_t i = 0; i < total; i++) {
      double product = multiplyInto ? want[static_cast<size_t>(i)] : 1.0;
      for (const Small& f : factors) product *= f.values[static_cast<size_t>(Position(f, coords))];
      want[static_cast<size_t>(i)] = product;
      for (size_t t = 0; t < targets.size(); t++)
        wantTargets[t][static_cast<size_t>(Position(targets[t], coords))] += product;
      for (size_t k = 0; k < coords.size(); k++) {
        if (++coords[k] < sizes[k]) break;
        coords[k] = 0;
      }
    }

    std::vector<VRK_walkFactor> wf;
    std::vector<VRK_walkTarget> wt;
    for (const Small& f : factors) wf.push_back(VRK_walkFactor{f.values.data(), f.strides.data(), f.start});
    for (Small& t : targets) wt.push_back(VRK_walkTarget{t.values.data(), t.strides.data(), t.start});
    VRK_tableWalk walk;
    walk.Run(large.data(), sizes.data(), dims, wf.data(), factorCount, multiplyInto, wt.data(), targetCount);
    std::string label = "seed " + std::to_string(seed);
    for (size_t i = 0; i < large.size(); i++) ASSERT_NEAR(large[i], want[i], 1e-12 * want[i]) << label;
    // A target sums up to `total` positive terms, here and in the walk in
    // different orders: the two may part by up to about total * 2^-52 of
    // the sum, beyond 1e-12 once the table is large.
    double sumTolerance = 1e-12 + 2.3e-16 * static_cast<double>(total);
    for (size_t t = 0; t < targets.size(); t++)
      for (size_t p = 0; p < wantTargets[t].size(); p++)
        ASSERT_NEAR(targets[t].values[p], wantTargets[t][p], sumTolerance * wantTargets[t][p]) << label;
  }
}

}  // namespace

}  // namespace table_walk_test
