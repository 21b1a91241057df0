#include "foundation/metalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/rand_gen.h"

namespace metalog_test {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The j-th basis function (j counted from 1) straight from its definition:
// 1, L, u*L, u, then u^((j-1)/2) for odd j and u^(j/2-1)*L for even j.
double RefBasis(int j, double y) {
  double L = std::log(y / (1 - y)), u = y - 0.5;
  switch (j) {
    case 1:
      return 1;
    case 2:
      return L;
    case 3:
      return u * L;
    case 4:
      return u;
  }
  return j % 2 ? std::pow(u, (j - 1) / 2) : std::pow(u, j / 2 - 1) * L;
}

double RefQuantile(const std::vector<double>& a, double y) {
  double m = 0;
  for (size_t j = 0; j < a.size(); j++) m += a[j] * RefBasis(static_cast<int>(j) + 1, y);
  return m;
}

TEST(Metalog, BasisTermsInOrder) {
  double row[8];
  VRK_metalog::Basis(8, 0.8, row);
  const double L = std::log(4.0);
  const double expected[] = {1, L, 0.3 * L, 0.3, 0.09, 0.09 * L, 0.027, 0.027 * L};
  for (int j = 0; j < 8; j++) EXPECT_NEAR(row[j], expected[j], 1e-15) << j;
}

TEST(Metalog, QuantileHandValues) {
  const double two[] = {3.5, 2};
  EXPECT_EQ(VRK_metalog::Quantile(2, two, 0.5), 3.5);
  // k = 4 at y = 0.25: L = -ln 3, u = -1/4: 1 + 2L - 3L/4 - 1 = 1.25 L.
  const double four[] = {1, 2, 3, 4};
  EXPECT_NEAR(VRK_metalog::Quantile(4, four, 0.25), -1.25 * std::log(3.0), 1e-14);
  // Every further term at y = 0.5 vanishes except the constant.
  const double many[] = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(VRK_metalog::Quantile(10, many, 0.5), 7);
  for (int k = 2; k <= 10; k++) {
    std::vector<double> a(many, many + k);
    for (double y : {0.01, 0.2, 0.63, 0.97})
      EXPECT_NEAR(VRK_metalog::Quantile(k, many, y), RefQuantile(a, y), 1e-12) << k << " " << y;
  }
}

TEST(Metalog, QuantileDensityIsTheDerivative) {
  const double a[] = {1, 0.8, 0.3, -0.2, 0.5, 0.1, -0.4, 0.2, 0.05, 0.3};
  for (int k = 2; k <= 10; k++) {
    std::vector<double> coef(a, a + k);
    for (double y : {0.05, 0.3, 0.5, 0.71, 0.9}) {
      double h = 1e-5;
      double numeric = (RefQuantile(coef, y + h) - RefQuantile(coef, y - h)) / (2 * h);
      double m = VRK_metalog::QuantileDensity(k, a, y);
      EXPECT_NEAR(m, numeric, 1e-7 * std::fabs(numeric) + 1e-8) << k << " " << y;
      EXPECT_DOUBLE_EQ(VRK_metalog::Density(k, a, y), 1 / m);
    }
  }
}

TEST(Metalog, ExactFitReproducesTheData) {
  const double a[] = {2, 0.7, 0.4, -0.3, 0.6, 0.2, -0.5};
  for (int k = 2; k <= 7; k++) {
    std::vector<double> coef(a, a + k), y(k), x(k), out(k);
    for (int i = 0; i < k; i++) {
      y[i] = std::pow((i + 0.5) / k, 1.5);  // not symmetric about 1/2
      x[i] = RefQuantile(coef, y[i]);
    }
    ASSERT_EQ(VRK_metalog::Fit(k, x.data(), y.data(), k, out.data(), kNaN, kNaN, -1), 0) << k;
    for (int j = 0; j < k; j++) EXPECT_NEAR(out[j], a[j], 1e-9) << k << " " << j;
    for (int i = 0; i < k; i++) EXPECT_NEAR(VRK_metalog::Quantile(k, out.data(), y[i]), x[i], 1e-9);
  }
}

TEST(Metalog, LeastSquaresFit) {
  // Two terms through three symmetric points: with L = (-ln 3, 0, ln 3) the
  // normal equations give a1 = mean(x) = 7/3 and a2 = sum(L x) / sum(L^2)
  // = 3 ln 3 / (2 ln^2 3).
  const double y[] = {0.25, 0.5, 0.75}, x[] = {1, 2, 4};
  double out[2];
  ASSERT_EQ(VRK_metalog::Fit(3, x, y, 2, out, -kInf, kInf, 0), 0);
  EXPECT_NEAR(out[0], 7.0 / 3, 1e-12);
  EXPECT_NEAR(out[1], 3 / (2 * std::log(3.0)), 1e-12);

  // Exact data from four terms at nine points is recovered.
  const std::vector<double> a = {-1, 1.5, 0.2, 0.8};
  std::vector<double> ys, xs;
  for (int i = 1; i <= 9; i++) {
    ys.push_back(i / 10.0);
    xs.push_back(RefQuantile(a, i / 10.0));
  }
  double fitted[4];
  ASSERT_EQ(VRK_metalog::Fit(9, xs.data(), ys.data(), 4, fitted, kNaN, kNaN, 1e-12), 0);
  for (int j = 0; j < 4; j++) EXPECT_NEAR(fitted[j], a[j], 1e-9);
}

TEST(Metalog, BoundedFitsWorkOnTheTransformedData) {
  const std::vector<double> a = {1, 0.5};
  const double y[] = {0.2, 0.6};
  struct Case {
    double lo, hi;
    double (*back)(double m);  // maps a quantile value to the data scale
  } cases[] = {
      {0, 10, [](double m) { return 10 * std::exp(m) / (1 + std::exp(m)); }},
      {2, kInf, [](double m) { return 2 + std::exp(m); }},
      {2, kNaN, [](double m) { return 2 + std::exp(m); }},
      {-kInf, 3, [](double m) { return 3 - std::exp(-m); }},
  };
  for (const Case& c : cases) {
    double x[2] = {c.back(RefQuantile(a, y[0])), c.back(RefQuantile(a, y[1]))};
    double out[2];
    ASSERT_EQ(VRK_metalog::Fit(2, x, y, 2, out, c.lo, c.hi, -1), 0) << c.lo << " " << c.hi;
    EXPECT_NEAR(out[0], 1, 1e-12);
    EXPECT_NEAR(out[1], 0.5, 1e-12);
  }
}

// A singular system is reported even when the caller skips the determinant
// test with a negative tolerance, and the output stays untouched.
TEST(Metalog, SingularSystemsFail) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    int k;
    double tolerance;
  } cases[] = {
      {"repeated probability, square", {1, 1.5, 3}, {0.3, 0.3, 0.7}, 3, -1},
      {"too few distinct probabilities", {1, 1.1, 2, 2.1, 2.2}, {0.2, 0.2, 0.8, 0.8, 0.8}, 3, -1},
      {"fewer points than terms", {1, 2}, {0.2, 0.8}, 3, -1},
      // Points symmetric about 1/2: the four odd terms (L, u, u^2 L, u^3) meet
      // only three independent pairs of rows. Rounding hides this from the
      // elimination, which would return finite garbage.
      {"seven terms at symmetric points",
       {-2.1, -0.9, -0.2, 0.4, 1.1, 1.9, 3.3},
       {1.0 / 14, 3.0 / 14, 5.0 / 14, 0.5, 9.0 / 14, 11.0 / 14, 13.0 / 14},
       7,
       -1},
      {"repeated probability, tolerance 0", {1, 1.5, 3}, {0.3, 0.3, 0.7}, 3, 0},
      // det B = 2 ln 3 = 2.197 for y = (0.25, 0.75).
      {"determinant within the tolerance", {1, 2}, {0.25, 0.75}, 2, 3},
  };
  for (const Case& c : cases) {
    std::vector<double> out(c.k, 42);
    EXPECT_EQ(VRK_metalog::Fit(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), c.k,
                               out.data(), kNaN, kNaN, c.tolerance),
              -3)
        << c.name;
    for (double v : out) EXPECT_EQ(v, 42) << c.name;
  }
  const double x[] = {1, 2}, y[] = {0.25, 0.75};
  double out[2];
  EXPECT_EQ(VRK_metalog::Fit(2, x, y, 2, out, kNaN, kNaN, 2), 0);
}

TEST(Metalog, UnusableInputFails) {
  struct Case {
    const char* name;
    std::vector<double> x, y;
    int k;
    double lo, hi;
  } cases[] = {
      {"probability 0", {1, 2}, {0, 0.5}, 2, kNaN, kNaN},
      {"probability 1", {1, 2}, {0.5, 1}, 2, kNaN, kNaN},
      {"probability NaN", {1, 2}, {kNaN, 0.5}, 2, kNaN, kNaN},
      {"quantile at the lower bound", {0, 2}, {0.2, 0.5}, 2, 0, kInf},
      {"quantile above the upper bound", {1, 12}, {0.2, 0.5}, 2, 0, 10},
      {"quantile NaN", {kNaN, 2}, {0.2, 0.5}, 2, kNaN, kNaN},
      {"one term", {1, 2}, {0.2, 0.5}, 1, kNaN, kNaN},
      {"no points", {}, {}, 2, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    double out[2] = {42, 42};
    EXPECT_EQ(VRK_metalog::Fit(static_cast<int>(c.x.size()), c.x.data(), c.y.data(), c.k, out, c.lo,
                               c.hi, -1),
              -2)
        << c.name;
    EXPECT_EQ(out[0], 42) << c.name;
  }
}

// Draws from a fitted bounded metalog fall below each fitted quantile with
// its fitted probability.
TEST(Metalog, DrawsFromAFitHaveTheFittedDistribution) {
  const double x[] = {2, 5, 11}, y[] = {0.1, 0.5, 0.9};
  double a[3];
  ASSERT_EQ(VRK_metalog::Fit(3, x, y, 3, a, 0, kInf, -1), 0);
  VRK_randGen g(77);
  const int n = 200000;
  int below[3] = {0, 0, 0};
  for (int i = 0; i < n; i++) {
    double v = g.Metalog(3, a, 0, kInf);
    ASSERT_GT(v, 0);
    for (int j = 0; j < 3; j++) below[j] += v <= x[j];
  }
  for (int j = 0; j < 3; j++) {
    double se = std::sqrt(y[j] * (1 - y[j]) / n);
    EXPECT_NEAR(below[j] / double(n), y[j], 5 * se) << x[j];
  }
}

}  // namespace

}  // namespace metalog_test
