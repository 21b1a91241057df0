// Least-squares fits of linear-Gaussian equations from continuous data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "network/network.h"
#include "support/equation_helpers.h"

namespace em_continuous_test {

namespace {

using tarsk_test::AddEquation;
using tarsk_test::EquationText;

struct Linear {
  Linear() {
    x1 = AddEquation(net, "x1", "x1=Normal(0,1)", -10, 10);
    x2 = AddEquation(net, "x2", "x2=Normal(0,1)", -10, 10);
    y = AddEquation(net, "y", "y=x1+x2", -10, 10);
    for (const char* id : {"x1", "x2", "y"}) data.AddFloatVariable(id);
  }
  std::vector<VRK_dataMatch> Matches() {
    std::vector<VRK_dataMatch> matches;
    std::string error;
    EXPECT_EQ(data.MatchNetwork(net, matches, error), 0) << error;
    return matches;
  }
  VRK_network net;
  int x1, x2, y;
  VRK_dataset data;
};

// The numbers of a text "y=a*x1-b*x2+Normal(c,d)", signs applied.
bool ReadFit(const std::string& text, double& a, double& b, double& c, double& d) {
  char sign = 0;
  return std::sscanf(text.c_str(), "y=%lf*x1%c%lf*x2+Normal(%lf,%lf)", &a, &sign, &b, &c, &d) == 5 &&
         (sign == '-' ? (b = -b, true) : sign == '+');
}

TEST(EmContinuous, LeastSquaresCoefficients) {
  Linear f;
  std::mt19937 rng(17);
  std::normal_distribution<double> unit(0, 1), noise(3, 0.1);
  int records = 2000;
  f.data.SetNumberOfRecords(records);
  for (int r = 0; r < records; r++) {
    double a = unit(rng) * 2, b = unit(rng);
    f.data.SetFloat(0, r, static_cast<float>(a));
    f.data.SetFloat(1, r, static_cast<float>(b));
    f.data.SetFloat(2, r, static_cast<float>(0.5 * a - 1.25 * b + noise(rng)));
  }
  VRK_em em;
  double score = 1;
  ASSERT_EQ(em.Learn(f.data, f.net, f.Matches(), {}, &score, nullptr), 0);
  EXPECT_EQ(score, 0);
  std::string text = EquationText(f.net, f.y);
  double a, b, c, d;
  ASSERT_TRUE(ReadFit(text, a, b, c, d)) << text;
  EXPECT_NEAR(a, 0.5, 0.01) << text;
  EXPECT_NEAR(b, -1.25, 0.01) << text;
  EXPECT_NEAR(c, 3, 0.01) << text;
  EXPECT_NEAR(d, 0.1, 0.01) << text;
  // A root gets the sample mean and deviation (divisor N - 1).
  double sum = 0, squares = 0;
  for (int r = 0; r < records; r++) sum += f.data.Float(1, r);
  double mean = sum / records;
  for (int r = 0; r < records; r++) squares += (f.data.Float(1, r) - mean) * (f.data.Float(1, r) - mean);
  double mu = 0, sigma = 0;
  std::string root = EquationText(f.net, f.x2);
  ASSERT_EQ(std::sscanf(root.c_str(), "x2=Normal(%lf,%lf)", &mu, &sigma), 2) << root;
  EXPECT_NEAR(mu, mean, 1e-5);
  EXPECT_NEAR(sigma, std::sqrt(squares / (records - 1)), 1e-5);
}

// The learned numbers go into the equation with every digit: an intercept
// of 1234567.25 is not 1.23457e+06. y = 1234567.25 + 2 x1 - 0.5 x2 holds
// exactly on every record (all values are exact in floats).
TEST(EmContinuous, LearnedNumbersKeepEveryDigit) {
  Linear f;
  f.data.SetNumberOfRecords(9);
  for (int r = 0; r < 9; r++) {
    float x1 = static_cast<float>(r % 3), x2 = static_cast<float>(r / 3);
    f.data.SetFloat(0, r, x1);
    f.data.SetFloat(1, r, x2);
    f.data.SetFloat(2, r, 1234567.25f + 2 * x1 - 0.5f * x2);
  }
  VRK_em em;
  ASSERT_EQ(em.Learn(f.data, f.net, f.Matches(), {}, nullptr, nullptr), 0) << f.net.GetLogger()->GetLastErrorMessage();
  std::string text = EquationText(f.net, f.y);
  double a, b, c, d;
  ASSERT_TRUE(ReadFit(text, a, b, c, d)) << text;
  EXPECT_NEAR(a, 2, 1e-6) << text;
  EXPECT_NEAR(b, -0.5, 1e-6) << text;
  EXPECT_NEAR(c, 1234567.25, 1e-6) << text;
}

TEST(EmContinuous, RefusedFitsChangeNoEquation) {
  Linear f;
  f.data.SetNumberOfRecords(20);
  for (int r = 0; r < 20; r++) {
    f.data.SetFloat(0, r, static_cast<float>(r));
    f.data.SetFloat(1, r, 7.0f);  // constant: the normal equations are singular
    f.data.SetFloat(2, r, static_cast<float>(2 * r));
  }
  std::string before = EquationText(f.net, f.y), rootBefore = EquationText(f.net, f.x1);
  VRK_em em;
  EXPECT_EQ(em.Learn(f.data, f.net, f.Matches(), {}, nullptr, nullptr), -4);
  EXPECT_EQ(EquationText(f.net, f.y), before);
  EXPECT_EQ(EquationText(f.net, f.x1), rootBefore);
  // Columns dependent up to rounding (x2 = x1 / 3 in floats) are refused too.
  for (int r = 0; r < 20; r++) f.data.SetFloat(1, r, static_cast<float>(r / 3.0 + 0.1));
  EXPECT_EQ(em.Learn(f.data, f.net, f.Matches(), {}, nullptr, nullptr), -4);
  EXPECT_EQ(EquationText(f.net, f.y), before);
  // A missing value anywhere, also in a column no match uses.
  f.data.SetFloat(1, 0, 1.0f);
  f.data.AddFloatVariable("unused");
  EXPECT_EQ(em.Learn(f.data, f.net, f.Matches(), {}, nullptr, nullptr), -4);
  EXPECT_STREQ(f.net.GetLogger()->GetLastErrorMessage(), "EM: missing values not allowed for continuous case\n");
  EXPECT_EQ(EquationText(f.net, f.y), before);
}

}  // namespace

}  // namespace em_continuous_test
