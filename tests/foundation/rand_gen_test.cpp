/*
 * Checks a random generator and its samplers in three ways: exact values, number of draws
 * consumed, and statistics of large samples. The exact tests seed a second generator alike, take
 * uniforms from it in the order the sampler should, and recompute the result by formula, so the
 * arithmetic and the order of draws are both pinned. The draw-count tests compare the next raw
 * value with that of a generator moved on by Skip. The statistical tests hand samples to
 * MomentsMatch with a mean and variance from closed forms or numerical integration. A sampler that
 * takes its uniforms in a new order can therefore fail here although its distribution is still
 * right.
 */
#include "foundation/rand_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/sample_moments.h"

namespace rand_gen_test {

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.14159265358979323846;

// One generator serves all n calls, so state kept between calls, such as a pending normal deviate,
// is part of what gets sampled. The fixed seed makes a failing sample repeatable.
std::vector<double> Draw(int n, int seed, const std::function<double(VRK_randGen&)>& sampler) {
  VRK_randGen g(seed);
  std::vector<double> out(n);
  for (double& v : out) v = sampler(g);
  return out;
}

// The inverse of the logistic function, finite only for 0 < y < 1. It is 0 at y = 0.5 and falls to
// minus infinity at y = 0.
double Logit(double y) { return std::log(y / (1 - y)); }

// --- The raw stream -------------------------------------------------------

// Reference values from a separate implementation of the JKISS step and the
// seed hash, written from their definitions in arbitrary-precision integers.
TEST(RandGenStream, SeedsGiveTheReferenceStreams) {
  struct Case {
    int seed;
    uint32_t first[5];
  } cases[] = {
      {42, {3267216868u, 534718498u, 1800264426u, 2220283410u, 679845362u}},
      {1, {3914366201u, 1206769896u, 1395438764u, 778911757u, 1462945064u}},
      {-1, {2453936060u, 1169993691u, 2893133079u, 513557942u, 2584818774u}},
  };
  for (const Case& c : cases) {
    VRK_randGen g(c.seed);
    for (uint32_t expected : c.first) EXPECT_EQ(g.Next32(), expected) << "seed " << c.seed;
  }
  // A new generator is needed because the uniform must come from the first two draws of seed 42:
  // 3267216868 >> 6 = 51050263 gives the high part, and 51050263 / 2^26 is already about 0.760708.
  VRK_randGen g(42);
  EXPECT_EQ(g.Uniform01(), 0.7607081998064943);
}

TEST(RandGenStream, SameSeedSameStreamAndReseedRestarts) {
  // Returns 1200 values from interleaved samplers. Some of them reject and retry, so their draw
  // counts vary; one differing draw or a leftover cached deviate would shift the values after it.
  auto mixed = [](VRK_randGen& g) {
    std::vector<double> v;
    for (int i = 0; i < 200; i++) {
      v.push_back(g.Normal(1, 2));
      v.push_back(g.Gamma(2.5, 1));
      v.push_back(g.Beta(0.5, 0.5));
      v.push_back(g.TruncNormal(0, 1, 0.3, 3));
      v.push_back(g.Poisson(4));
      v.push_back(g.UniformInt(10));
    }
    return v;
  };
  VRK_randGen a(42), b(42);
  std::vector<double> first = mixed(a);
  EXPECT_EQ(first, mixed(b));

  // Reseeding in the middle of a sequence, with a normal deviate pending,
  // restarts the sequence as if the generator were new.
  a.Normal(0, 1);
  a.Seed(42);
  EXPECT_EQ(mixed(a), first);
  VRK_randGen other(43);
  EXPECT_NE(mixed(other), first);
}

TEST(RandGenStream, ReseedDropsThePendingNormal) {
  // Two calls are compared below, not one: the first would expose a deviate kept across Seed, and
  // the second shows that the new pair is cached and handed out as in a new generator.
  VRK_randGen g(7), fresh(7);
  g.Normal(0, 1);  // leaves a cached deviate
  g.Seed(7);
  EXPECT_EQ(g.Normal(0, 1), fresh.Normal(0, 1));
  EXPECT_EQ(g.Normal(0, 1), fresh.Normal(0, 1));
}

TEST(RandGenStream, SeedZeroDiffersBetweenGenerators) {
  // Seed 0 mixes in each generator's own address, so two generators seeded
  // from the clock at the same moment still differ.
  VRK_randGen a(0), b(0);
  // One differing draw out of four is enough, so a chance match of a single 32-bit value does not
  // fail the test.
  bool differ = false;
  for (int i = 0; i < 4; i++) differ |= a.Next32() != b.Next32();
  EXPECT_TRUE(differ);
}

TEST(RandGenStream, Uniform01TakesTheTopBitsOfTwoDraws) {
  VRK_randGen g(5), twin(5);
  for (int i = 0; i < 10000; i++) {
    // The two draws are separate statements because their order matters: the first supplies the
    // high 26 bits and the second the low 27. Together they form a 53-bit integer, which a double
    // holds exactly, so dividing by 2^53 does not round and the comparison can be exact.
    uint32_t a = twin.Next32();
    uint32_t b = twin.Next32();
    double expected = (std::ldexp(a >> 6, 27) + (b >> 5)) / 9007199254740992.0;
    double u = g.Uniform01();
    ASSERT_EQ(u, expected);
    ASSERT_LT(u, 1.0);
    ASSERT_GE(u, 0.0);
  }
  // The largest value the construction can give is 1 - 2^-53.
  EXPECT_LT((std::ldexp(0x3FFFFFF, 27) + 0x7FFFFFF) / 9007199254740992.0, 1.0);
}

// --- Draw counts ----------------------------------------------------------

// Each sampler with a fixed number of draws leaves the generator exactly
// where Skip of that many 32-bit draws (two per uniform) would.
TEST(RandGenDraws, SamplersConsumeTheirFixedNumberOfDraws) {
  // The lambdas below capture these arrays by reference, so they must stay alive until the loop at
  // the end has run. Three step bounds go with two heights, one per interval.
  const double steps[] = {0, 1, 3}, heights[] = {2, 0.5};
  const double xs[] = {0, 1, 3}, ys[] = {0, 2, 0};
  const double metalog[] = {0.3, 0.5};
  const double bounds[] = {-kInf, 0, 1, kInf}, probs[] = {0.25, 0.5, 0.25};
  const double alphas[] = {2, 0, 3};
  struct Case {
    // The name is printed on failure; draws counts 32-bit values, not uniforms. Calls with invalid
    // arguments also check their result inside the lambda, so a row with 0 draws shows both that
    // the input is refused and that the stream is left untouched.
    const char* name;
    std::function<void(VRK_randGen&)> call;
    int draws;
  } cases[] = {
      {"Uniform01", [](VRK_randGen& g) { g.Uniform01(); }, 2},
      {"Uniform", [](VRK_randGen& g) { g.Uniform(3, 5); }, 2},
      {"UniformInt", [](VRK_randGen& g) { g.UniformInt(7); }, 1},
      {"UniformInt empty", [](VRK_randGen& g) { EXPECT_EQ(g.UniformInt(0), 0u); }, 1},
      {"UniformIntBetween", [](VRK_randGen& g) { g.UniformIntBetween(1, 6); }, 1},
      {"UniformIntBetween empty",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.UniformIntBetween(6, 5))); }, 0},
      {"UniformIntBetween NaN",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.UniformIntBetween(kNaN, 5))); }, 0},
      {"Exponential", [](VRK_randGen& g) { g.Exponential(2); }, 2},
      {"Weibull", [](VRK_randGen& g) { g.Weibull(1, 2); }, 2},
      {"Triangular", [](VRK_randGen& g) { g.Triangular(0, 1, 3); }, 2},
      {"Bernoulli", [](VRK_randGen& g) { g.Bernoulli(0.3); }, 2},
      {"Bernoulli NaN", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Bernoulli(kNaN))); }, 0},
      {"Bernoulli inf", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Bernoulli(kInf))); }, 0},
      {"Binomial", [](VRK_randGen& g) { g.Binomial(5, 0.5); }, 10},
      {"Binomial 0", [](VRK_randGen& g) { EXPECT_EQ(g.Binomial(0, 0.5), 0); }, 0},
      {"Binomial negative", [](VRK_randGen& g) { EXPECT_EQ(g.Binomial(-3, 0.5), 0); }, 0},
      {"Poisson 0", [](VRK_randGen& g) { EXPECT_EQ(g.Poisson(0), -1); }, 0},
      {"Poisson negative", [](VRK_randGen& g) { EXPECT_EQ(g.Poisson(-2), -1); }, 0},
      {"Gamma 1", [](VRK_randGen& g) { g.Gamma(1, 2); }, 2},
      {"Gamma 3", [](VRK_randGen& g) { g.Gamma(3, 1); }, 6},
      {"Gamma 6", [](VRK_randGen& g) { g.Gamma(6, 1); }, 12},
      {"Gamma bad shape", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Gamma(-1, 1))); }, 0},
      {"Gamma bad scale", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Gamma(2, 0))); }, 0},
      {"Gamma inf", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Gamma(kInf, 1))); }, 0},
      {"Beta via gammas", [](VRK_randGen& g) { g.Beta(2, 3); }, 10},
      {"Beta bad", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Beta(0, 1))); }, 0},
      {"Dirichlet",
       [&](VRK_randGen& g) {
         // The ten draws are those of Gamma(2) and Gamma(3), two uniforms and three uniforms at
         // two draws each. The zero alpha in the middle adds none.
         double o[3];
         g.Dirichlet(alphas, 3, o);
       },
       10},
      {"Steps", [&](VRK_randGen& g) { g.Steps(3, steps, heights); }, 4},
      {"Steps too few",
       [&](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Steps(1, steps, heights))); }, 0},
      {"CustomPDF", [&](VRK_randGen& g) { g.CustomPDF(3, xs, ys); }, 6},
      {"CustomPDF too few",
       [&](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.CustomPDF(1, xs, ys))); }, 0},
      {"Metalog", [&](VRK_randGen& g) { g.Metalog(2, metalog, -kInf, kInf); }, 2},
      {"Metalog k 1",
       [&](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Metalog(1, metalog, -kInf, kInf))); }, 0},
      {"Metalog lo >= hi",
       [&](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Metalog(2, metalog, 1, 1))); }, 0},
      {"SampleInterval bounded", [&](VRK_randGen& g) { g.SampleInterval(1, 3, bounds, probs); }, 2},
      {"RandomDistribution",
       [](VRK_randGen& g) {
         // Four proportions take one uniform each, hence eight draws.
         double o[4];
         g.RandomDistribution(4, o);
       },
       8},
      {"RandomDistribution empty", [](VRK_randGen& g) { g.RandomDistribution(0, nullptr); }, 0},
      {"Normal negative sigma", [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.Normal(0, -1))); },
       0},
      {"TruncNormal zero sigma",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 0, -1, 1))); }, 0},
      {"TruncNormal NaN bound",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 1, kNaN, 1))); }, 0},
      {"TruncNormal empty",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 1, 1, 1))); }, 0},
      {"TruncNormal reversed",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 1, 2, 1))); }, 0},
      {"TruncNormal both infinite reversed",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 1, kInf, -kInf))); }, 0},
      {"TruncNormal +inf lower",
       [](VRK_randGen& g) { EXPECT_TRUE(std::isnan(g.TruncNormal(0, 1, kInf, 1))); }, 0},
  };
  // Both generators start from the same seed, so their next raw values agree when the sampler used
  // exactly c.draws values. One draw too many or too few leaves the streams out of step.
  for (const Case& c : cases) {
    VRK_randGen g(11), skipped(11);
    c.call(g);
    skipped.Skip(c.draws);
    EXPECT_EQ(g.Next32(), skipped.Next32()) << c.name;
  }
}

TEST(RandGenDraws, PoissonTakesOneUniformMoreThanItsCount) {
  for (double lambda : {0.5, 3.0, 20.0}) {
    VRK_randGen g(3);
    for (int i = 0; i < 50; i++) {
      // The copy is taken before the call because the count is known only from the result. For k =
      // 3 the sampler must have used four uniforms, so the copy skips 8 draws.
      VRK_randGen skipped = g;
      double k = g.Poisson(lambda);
      skipped.Skip(2 * (static_cast<int>(k) + 1));
      // Reading from a copy keeps g where Poisson left it, so the check does not disturb the next
      // round.
      VRK_randGen probe = g;
      ASSERT_EQ(probe.Next32(), skipped.Next32()) << lambda;
    }
  }
}

// Two Normal calls share one polar step: the first returns mu + u*f*sigma,
// the second scales the kept standard deviate v*f by its own mu and sigma.
TEST(RandGenDraws, NormalPolarStepAndCache) {
  for (int seed : {1, 2, 3, 99}) {
    VRK_randGen g(seed), twin(seed);
    double u, v, s;
    // Points outside the open unit disc are thrown away as a pair, so the twin must redraw both
    // coordinates, u first. At s = 0 the logarithm and the division below break down, and for s >
    // 1 the square root would get a negative argument.
    do {
      u = 2 * twin.Uniform01() - 1;
      v = 2 * twin.Uniform01() - 1;
      s = u * u + v * v;
    } while (!(s > 0 && s < 1));
    double f = std::sqrt(-2 * std::log(s) / s);
    EXPECT_DOUBLE_EQ(g.Normal(0, 1), u * f);
    EXPECT_DOUBLE_EQ(g.Normal(5, 2), 5 + 2 * v * f);
    // The second call drew nothing.
    EXPECT_EQ(g.Next32(), twin.Next32());
  }
}

TEST(RandGenDraws, IntegerShapeGammaIsMinusLogOfAProduct) {
  VRK_randGen g(8), twin(8);
  // Declarators in one statement are initialized from left to right, so the uniforms come in
  // stream order. A gamma of shape 3 is a sum of three exponentials, and adding three -log(u)
  // terms equals one -log of the product; the scale 2 multiplies the result.
  double u1 = twin.Uniform01(), u2 = twin.Uniform01(), u3 = twin.Uniform01();
  EXPECT_DOUBLE_EQ(g.Gamma(3, 2), 2 * -std::log(u1 * u2 * u3));
}

TEST(RandGenDraws, MetalogMapsTheQuantileOfOneUniform) {
  const double a[] = {0.3, 0.5};
  struct Case {
    // An infinite or NaN bound means that side is open, as the row with a NaN upper bound shows. A
    // lower bound maps m to lo + e^m, an upper one to hi - e^-m, and two bounds to a logistic
    // curve between them: m = 0 in [1, 4] gives 1 + 3 / 2 = 2.5.
    double lo, hi;
    std::function<double(double)> expected;
  } cases[] = {
      {-kInf, kInf, [](double m) { return m; }},
      {0, kInf, [](double m) { return std::exp(m); }},
      {2, kNaN, [](double m) { return 2 + std::exp(m); }},
      {-kInf, 3, [](double m) { return 3 - std::exp(-m); }},
      {1, 4, [](double m) { return 1 + 3 / (1 + std::exp(-m)); }},
  };
  for (const Case& c : cases) {
    VRK_randGen g(21), twin(21);
    // The unbounded quantile is a[0] + a[1] * logit(y), so y = 0.5 gives the median 0.3. The rows
    // differ only in how they transform this m.
    double m = 0.3 + 0.5 * Logit(twin.Uniform01());
    EXPECT_NEAR(g.Metalog(2, a, c.lo, c.hi), c.expected(m), 1e-12) << c.lo << " " << c.hi;
  }
  // Far beyond the double range of e^m a bounded draw is the upper bound.
  const double steep[] = {1e6, 1};
  // The logit of a nonzero uniform stays within about 37 of zero, so m remains close to 1e6. A
  // formula that divided e^m by 1 + e^m would give infinity over infinity, a NaN, where exactly 1
  // is expected.
  VRK_randGen g(2);
  for (int i = 0; i < 10; i++) EXPECT_EQ(g.Metalog(2, steep, 0, 1), 1.0);
}

TEST(RandGenDraws, TruncNormalWithOpenBoundsIsNormal) {
  VRK_randGen g(4), twin(4);
  // The five calls cover both a fresh polar step and the use of its cached deviate, so the
  // truncated call must share that cache with Normal to stay equal.
  for (int i = 0; i < 5; i++) EXPECT_EQ(g.TruncNormal(1, 2, -kInf, kInf), twin.Normal(1, 2));
}

TEST(RandGenDraws, StepsAndCustomPdfDrawOrder) {
  // Steps: U picks the step by area, the second U places the value in it.
  const double bounds[] = {0, 1, 3}, heights[] = {2, 0.5};
  VRK_randGen g(6), twin(6);
  for (int i = 0; i < 100; i++) {
    // The first step has area 1 * 2 and the second 2 * 0.5, 3 in total. A first uniform of 0.8
    // gives t = 2.4, past the first area, and a second uniform of 0.25 then lands at 1 + 2 * 0.25
    // = 1.5.
    double t = 3 * twin.Uniform01();  // areas 2 and 1
    double u = twin.Uniform01();
    double expected = t <= 2 ? u : 1 + 2 * u;
    ASSERT_DOUBLE_EQ(g.Steps(3, bounds, heights), expected);
  }
  // CustomPDF over a rising segment from height 1 to 3: U picks the segment,
  // V is the position, W splits rectangle (area 1) from triangle (area 1).
  const double xs[] = {0, 1}, ys[] = {1, 3};
  // g and twin carry on from the loop above, so this part also relies on Steps having used exactly
  // two uniforms per call.
  for (int i = 0; i < 100; i++) {
    // With a single segment the choice is forced, but the sampler still spends a uniform on it, so
    // the twin must discard one.
    twin.Uniform01();
    double v = twin.Uniform01();
    double w = twin.Uniform01();
    // The triangle's density rises linearly from 0, so its distribution function is x^2 and the
    // inverse is a square root: v = 0.25 gives 0.5. In the rectangle v is the position itself.
    double expected = w < 0.5 ? v : std::sqrt(v);
    ASSERT_DOUBLE_EQ(g.CustomPDF(2, xs, ys), expected);
  }
}

TEST(RandGenDraws, FullIntegerRangeIsTheRawDraw) {
  // These bounds span 2^32 integers, a count that does not fit in 32 bits, so a scaling by the
  // count in that width would collapse. The sum is done in double, where each such integer is
  // exact.
  VRK_randGen g(9), twin(9);
  for (int i = 0; i < 100; i++)
    ASSERT_EQ(g.UniformIntBetween(-2147483648.0, 2147483647.0), -2147483648.0 + twin.Next32());
  // The bounds are reduced to integers before they are compared: 2.9 and 2.1 both become 2, a
  // range of one value and not an empty one.
  for (int i = 0; i < 100; i++) ASSERT_EQ(g.UniformIntBetween(2.9, 2.1), 2.0);
}

// --- Distributions --------------------------------------------------------

struct MomentCase {
  std::string name;
  std::function<double(VRK_randGen&)> sampler;
  // These are the moments of the output, not the sampler's arguments. Exponential(2.5) has mean
  // 0.4, for instance, because its argument is a rate.
  double mean;
  double variance;
};

// The raw moment E[X^r]. The caller gets the variance as the second moment minus the square of the
// first; scale 2 and shape 1 would give a mean of 2.
double WeibullMoment(double scale, double shape, int r) {
  return std::pow(scale, r) * std::tgamma(1 + r / shape);
}

// Log-logistic moments: E[W^r] = r*pi*s / sin(r*pi*s) for W = (y/(1-y))^s.
double LogLogisticMoment(double s, int r) { return r * kPi * s / std::sin(r * kPi * s); }

TEST(RandGenDistributions, SampleMomentsMatchTheory) {
  const double wMean = WeibullMoment(2, 1.5, 1);
  const double wVar = WeibullMoment(2, 1.5, 2) - wMean * wMean;
  // The second moment is finite only while 2s < 1. With s = 0.15 the product is 0.3, so both
  // moments used here exist.
  const double llMean = LogLogisticMoment(0.15, 1);
  const double llVar = LogLogisticMoment(0.15, 2) - llMean * llMean;
  // The spread of the half-normal tails of SampleInterval, chosen so the density is continuous at
  // the bound. A tail of mass 0.25 has density 0.25 * sqrt(2/pi) / sigma at its start, and setting
  // that equal to the inner density 0.5 / 1 gives sigma of about 0.399.
  const double sigmaTail = 0.25 * 0.7978845608028654 / 0.5;
  // These arrays are static so that lambdas with an empty capture list can use them.
  static const double kLogistic[] = {1, 0.5}, kIdentity[] = {0, 1}, kLogLog[] = {0, 0.15};
  static const double kSteps[] = {0, 1, 3}, kHeights[] = {2, 0.5};
  static const double kTriX[] = {0, 1, 3}, kTriY[] = {0, 2, 0};
  static const double kFlatX[] = {0, 2}, kFlatY[] = {1, 1};
  static const double kRiseX[] = {0, 1}, kRiseY[] = {1, 3};
  static const double kFallX[] = {0, 1}, kFallY[] = {3, 1};
  static const double kBounds[] = {-kInf, 0, 1, kInf}, kProbs[] = {0.25, 0.5, 0.25};
  static const double kAlphas[] = {2, 0, 3, 5};

  const std::vector<MomentCase> cases = {
      {"Uniform", [](VRK_randGen& g) { return g.Uniform(-2, 3); }, 0.5, 25.0 / 12},
      {"Normal", [](VRK_randGen& g) { return g.Normal(1.5, 2); }, 1.5, 4},
      {"Exponential", [](VRK_randGen& g) { return g.Exponential(2.5); }, 0.4, 0.16},
      {"Weibull", [](VRK_randGen& g) { return g.Weibull(2, 1.5); }, wMean, wVar},
      {"Triangular", [](VRK_randGen& g) { return g.Triangular(1, 2, 5); }, 8.0 / 3, 13.0 / 18},
      {"Triangular mode at min", [](VRK_randGen& g) { return g.Triangular(0, 0, 1); }, 1.0 / 3,
       1.0 / 18},
      {"Bernoulli", [](VRK_randGen& g) { return g.Bernoulli(0.3); }, 0.3, 0.21},
      {"Bernoulli above 1", [](VRK_randGen& g) { return g.Bernoulli(1.5); }, 1, 0},
      {"Binomial", [](VRK_randGen& g) { return g.Binomial(10, 0.35); }, 3.5, 2.275},
      {"Poisson small", [](VRK_randGen& g) { return g.Poisson(0.01); }, 0.01, 0.01},
      {"Poisson", [](VRK_randGen& g) { return g.Poisson(3.5); }, 3.5, 3.5},
      {"Poisson 700", [](VRK_randGen& g) { return g.Poisson(700); }, 700, 700},
      {"Poisson 1000", [](VRK_randGen& g) { return g.Poisson(1000); }, 1000, 1000},
      {"Poisson 1e7", [](VRK_randGen& g) { return g.Poisson(1e7); }, 1e7, 1e7},
      {"Gamma 0.05", [](VRK_randGen& g) { return g.Gamma(0.05, 1); }, 0.05, 0.05},
      {"Gamma 0.5", [](VRK_randGen& g) { return g.Gamma(0.5, 2); }, 1, 2},
      {"Gamma 1", [](VRK_randGen& g) { return g.Gamma(1, 1); }, 1, 1},
      {"Gamma 3", [](VRK_randGen& g) { return g.Gamma(3, 2); }, 6, 12},
      {"Gamma 6", [](VRK_randGen& g) { return g.Gamma(6, 0.5); }, 3, 1.5},
      {"Gamma 1.2", [](VRK_randGen& g) { return g.Gamma(1.2, 3); }, 3.6, 10.8},
      {"Gamma 2.5", [](VRK_randGen& g) { return g.Gamma(2.5, 1); }, 2.5, 2.5},
      {"Gamma 7", [](VRK_randGen& g) { return g.Gamma(7, 1); }, 7, 7},
      {"Gamma 500", [](VRK_randGen& g) { return g.Gamma(500, 0.1); }, 50, 5},
      {"Beta both below 1", [](VRK_randGen& g) { return g.Beta(0.5, 0.7); }, 0.5 / 1.2,
       0.35 / (1.44 * 2.2)},
      {"Beta", [](VRK_randGen& g) { return g.Beta(2, 5); }, 2.0 / 7, 10.0 / (49 * 8)},
      {"Beta mixed", [](VRK_randGen& g) { return g.Beta(0.5, 3); }, 1.0 / 7, 1.5 / (12.25 * 4.5)},
      {"Dirichlet component",
       [](VRK_randGen& g) {
         // The alphas 2, 0, 3, 5 sum to 10, so component 2 has mean 3/10 and variance 3 * 7 /
         // (10^2 * 11). The zero entry must take no share for this to hold.
         double out[4];
         g.Dirichlet(kAlphas, 4, out);
         return out[2];
       },
       0.3, 3.0 * 7 / (100 * 11)},
      {"Steps", [](VRK_randGen& g) { return g.Steps(3, kSteps, kHeights); }, 1, 2.0 / 3},
      {"CustomPDF triangle", [](VRK_randGen& g) { return g.CustomPDF(3, kTriX, kTriY); }, 4.0 / 3,
       7.0 / 18},
      {"CustomPDF flat", [](VRK_randGen& g) { return g.CustomPDF(2, kFlatX, kFlatY); }, 1, 1.0 / 3},
      {"CustomPDF rising", [](VRK_randGen& g) { return g.CustomPDF(2, kRiseX, kRiseY); }, 7.0 / 12,
       11.0 / 144},
      {"CustomPDF falling", [](VRK_randGen& g) { return g.CustomPDF(2, kFallX, kFallY); }, 5.0 / 12,
       11.0 / 144},
      {"Metalog logistic", [](VRK_randGen& g) { return g.Metalog(2, kLogistic, kNaN, kInf); }, 1,
       0.25 * kPi * kPi / 3},
      {"Metalog bounded uniform", [](VRK_randGen& g) { return g.Metalog(2, kIdentity, 0, 1); }, 0.5,
       1.0 / 12},
      {"Metalog lower bound", [](VRK_randGen& g) { return g.Metalog(2, kLogLog, 0, kInf); }, llMean,
       llVar},
      {"Metalog upper bound", [](VRK_randGen& g) { return g.Metalog(2, kLogLog, -kInf, 1); },
       1 - llMean, llVar},
      {"UniformInt", [](VRK_randGen& g) { return double(g.UniformInt(6)); }, 2.5, 35.0 / 12},
      {"UniformIntBetween", [](VRK_randGen& g) { return g.UniformIntBetween(-3, 4.7); }, 0.5,
       63.0 / 12},
      {"SampleInterval bounded",
       [](VRK_randGen& g) { return g.SampleInterval(1, 3, kBounds, kProbs); }, 0.5, 1.0 / 12},
      {"SampleInterval upper tail",
       [=](VRK_randGen& g) { return g.SampleInterval(2, 3, kBounds, kProbs); },
       1 + sigmaTail * std::sqrt(2 / kPi), sigmaTail * sigmaTail * (1 - 2 / kPi)},
      {"SampleInterval lower tail",
       [=](VRK_randGen& g) { return g.SampleInterval(0, 3, kBounds, kProbs); },
       -sigmaTail * std::sqrt(2 / kPi), sigmaTail * sigmaTail * (1 - 2 / kPi)},
  };
  // The seed follows the position in the table, so inserting or removing a row gives the rows
  // after it different samples. Adding at the end leaves the existing ones as they were.
  int seed = 100;
  for (const MomentCase& c : cases) {
    std::vector<double> sample = Draw(200000, seed++, c.sampler);
    EXPECT_TRUE(MomentsMatch(sample, c.mean, c.variance)) << c.name;
  }
}

// The cached deviate of a polar step is scaled by the call that uses it, so
// alternating two parameter sets still gives each its own distribution.
TEST(RandGenDistributions, AlternatingNormalsKeepTheirOwnParameters) {
  // In this loop the call for a makes the new pair and the call for b uses up the cached deviate.
  // If the cache held a value already scaled, b would show the mean and variance of a.
  VRK_randGen g(12);
  std::vector<double> a, b;
  for (int i = 0; i < 100000; i++) {
    a.push_back(g.Normal(0, 1));
    b.push_back(g.Normal(10, 3));
  }
  EXPECT_TRUE(MomentsMatch(a, 0, 1));
  EXPECT_TRUE(MomentsMatch(b, 10, 9));
}

TEST(RandGenDistributions, PoissonEdgeValues) {
  VRK_randGen g(1);
  EXPECT_TRUE(std::isnan(g.Poisson(kNaN)));
  EXPECT_EQ(g.Poisson(kInf), kInf);
  // Large means are whole numbers of the right size.
  for (int i = 0; i < 100; i++) {
    // The standard deviation is sqrt(1e12) = 1e6, so the allowed distance is ten of them: wide
    // enough for chance, narrow enough to catch a wrong scale.
    double k = g.Poisson(1e12);
    ASSERT_EQ(k, std::floor(k));
    ASSERT_NEAR(k, 1e12, 10 * 1e6);
  }
}

TEST(RandGenDistributions, ProportionsSumToOne) {
  VRK_randGen g(13);
  const double alphas[] = {0.5, 0, 2, 1};
  for (int i = 0; i < 1000; i++) {
    // Four Dirichlet shares, one with a zero alpha, and five from RandomDistribution, drawn in
    // turn from the same stream.
    double d[4], r[5];
    g.Dirichlet(alphas, 4, d);
    g.RandomDistribution(5, r);
    double sd = 0, sr = 0;
    for (double v : d) sd += v;
    for (double v : r) {
      ASSERT_GT(v, 0);
      sr += v;
    }
    ASSERT_NEAR(sd, 1, 1e-12);
    ASSERT_NEAR(sr, 1, 1e-12);
    // Exact zero, not merely small: a component with alpha 0 gets nothing, and it must not turn
    // the normalized shares into NaN.
    ASSERT_EQ(d[1], 0.0);
  }
}

// --- Truncated normals ----------------------------------------------------

// Mean and variance of a normal restricted to [lo, hi] by Simpson's rule over
// the density relative to its value at the point nearest the mean, so that
// far tails do not underflow.
void TruncatedMoments(double mu, double sigma, double lo, double hi, double* mean,
                      double* variance) {
  // From here on the work is in units of sigma from mu; only the final assignments convert back.
  double a = (lo - mu) / sigma, b = (hi - mu) / sigma;
  // An open end is cut 16 units beyond the point nearest the mean, where the relative density is
  // at most e^-128. For an upper bound of -2 the lower end becomes -18. This end is replaced
  // first, so the line for b sees a finite a even when both are open.
  if (std::isinf(a)) a = std::fmin(b, 0) - 16;
  if (std::isinf(b)) b = std::fmax(a, 0) + 16;
  // The point of [a, b] nearest 0, where the density peaks: 0 for [-1, 2], 2 for [2, 4] and -2 for
  // [-4, -2].
  double c = std::fmin(std::fmax(0.0, a), b);
  // Simpson's rule needs an even number of intervals. The common factor h / 3 is left out of the
  // sums because only their ratios are used.
  const int n = 200000;
  double h = (b - a) / n, s0 = 0, s1 = 0, s2 = 0;
  for (int i = 0; i <= n; i++) {
    double t = a + i * h;
    double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
    // This is exp(-(t^2 - c^2) / 2) in factored form, equal to 1 at c before weighting. At t = 40
    // the plain exp(-800) would underflow to 0 and leave 0 / 0.
    double f = w * std::exp(-(t - c) * (t + c) / 2);
    s0 += f;
    // Offsets are taken from c, not from 0. On an interval such as [40, 40.001] moments about 0
    // would lose the tiny variance to cancellation between numbers near 1600.
    s1 += f * (t - c);
    s2 += f * (t - c) * (t - c);
  }
  // The mean offset from c. The variance does not depend on the origin, so s2 / s0 - m * m needs
  // no correction for c.
  double m = s1 / s0;
  *mean = mu + sigma * (c + m);
  *variance = sigma * sigma * (s2 / s0 - m * m);
}

TEST(RandGenTruncNormal, EveryRegimeHasTheTruncatedMoments) {
  struct Case {
    double mu, sigma, lo, hi;
  } cases[] = {
      {1, 2, -kInf, kInf},  // open on both sides
      {0, 1, -1, kInf},     // lower bound below 0.45: plain rejection
      {0, 1, 2, kInf},      // far lower bound: exponential proposals
      {1, 2, -kInf, 3},     // upper bound, mirrored plain rejection
      {0, 1, -kInf, -2},    // far upper bound, mirrored exponential
      {0, 1, -0.5, 0.5},    // around 0: uniform proposals
      {0, 1, -1, 0},        // ends at 0
      {0, 1, 0, 1},         // starts at 0
      {0, 1, -3, 2},        // wide around 0: normal proposals
      {0, 1, 0.5, 1},       // right of 0, flat: uniform proposals
      {0, 1, 0.3, 3},       // right of 0, near: |N| proposals
      {0, 1, 2, 4},         // right of 0, far: exponential proposals
      {0, 1, -1, -0.5},     // mirrors of the three above
      {0, 1, -3, -0.3},    {0, 1, -4, -2}, {0, 1, 40, 40.5},  // both densities underflow
      {0, 1, 40, 40.001},                                     // narrow and far out
      {5, 0.1, 4.9, 5.3},
  };
  // One seed per row in table order, so moving a row changes its sample.
  int seed = 500;
  for (const Case& c : cases) {
    VRK_randGen g(seed++);
    std::vector<double> sample(100000);
    for (double& v : sample) {
      v = g.TruncNormal(c.mu, c.sigma, c.lo, c.hi);
      // The bounds themselves are allowed, since rounding may put a value exactly on one. ASSERT
      // stops at the first value outside instead of reporting thousands.
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
    }
    double mean, variance;
    TruncatedMoments(c.mu, c.sigma, c.lo, c.hi, &mean, &variance);
    EXPECT_TRUE(MomentsMatch(sample, mean, variance))
        << "[" << c.lo << ", " << c.hi << "] mu " << c.mu << " sigma " << c.sigma;
  }
}

TEST(RandGenTruncNormal, LowerBoundOnlyMatchesTheTwoSidedForm) {
  // These are standardized bounds, giving -1, 2.6 and 11 as actual ones. They fall on both sides
  // of the 0.45 switch noted above, so plain rejection and exponential proposals are both compared
  // value for value.
  for (double lo : {-1.0, 0.2, 3.0}) {
    VRK_randGen g(30), twin(30);
    for (int i = 0; i < 200; i++)
      ASSERT_EQ(g.TruncNormalLower(2, 3, 2 + 3 * lo), twin.TruncNormal(2, 3, 2 + 3 * lo, kInf));
  }
  VRK_randGen g(31);
  std::vector<double> sample(100000);
  // The bound 8 lies (8 - 2) / 3 = 2 standard deviations above the mean, so this sample tests the
  // far-tail method against theory and not only against the other function.
  for (double& v : sample) v = g.TruncNormalLower(2, 3, 8);
  double mean, variance;
  TruncatedMoments(2, 3, 8, kInf, &mean, &variance);
  EXPECT_TRUE(MomentsMatch(sample, mean, variance));
}

TEST(RandGenTruncNormal, DegenerateSpreadsEndAtTheBound) {
  // A bound so far out in units of sigma that the standardized bound
  // overflows: all the mass sits at the bound, and the call must return.
  VRK_randGen g(1);
  // 1e10 / 1e-300 is 1e310, beyond the largest double, so the standardized bound becomes infinite.
  EXPECT_EQ(g.TruncNormal(0, 1e-300, 1e10, kInf), 1e10);
  EXPECT_EQ(g.TruncNormal(0, 1e-300, -kInf, -1e10), -1e10);
  EXPECT_EQ(g.TruncNormalLower(0, 1e-300, 1e10), 1e10);
  // Both standardized bounds overflow to the same infinity, so the answer must be the bound nearer
  // the mean: 1e10 here, and -1e10 in the mirrored call below.
  EXPECT_EQ(g.TruncNormal(0, 1e-300, 1e10, 2e10), 1e10);
  EXPECT_EQ(g.TruncNormal(0, 1e-300, -2e10, -1e10), -1e10);
  EXPECT_TRUE(std::isnan(g.TruncNormal(kInf, 1, 0, 1)));
}

// --- Weighted index -------------------------------------------------------

TEST(RandGenIndex, FindCumulativeIndex) {
  // The running sums are 0.2, 0.2, 0.7 and 1.0. An index owns the range from the previous sum up
  // to but excluding its own, so x = 0.2 passes over the zero weight and gives 2, while an x at or
  // beyond the total gives the last index, 3.
  const double w[] = {0.2, 0.0, 0.5, 0.3};
  struct Case {
    double x;
    int expected;
  } cases[] = {{0.0, 0}, {0.1999, 0}, {0.2, 2}, {0.69, 2}, {0.7, 3}, {0.99, 3}, {1.0, 3}, {5, 3}};
  for (const Case& c : cases) EXPECT_EQ(VRK_findCumulativeIndex(w, 4, c.x), c.expected) << c.x;
  // With no weights there is no last index to fall back on, so the result is -1; a caller must
  // check for it before indexing.
  EXPECT_EQ(VRK_findCumulativeIndex(w, 0, 0.5), -1);
}

}  // namespace

}  // namespace rand_gen_test
