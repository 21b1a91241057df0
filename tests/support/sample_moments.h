// Checks that a sample's mean and variance agree with theoretical values
// within k standard errors, k = 5 by default: a correct sampler fails such a
// check with probability below one in a million, while a wrong method,
// parameterization or draw order shifts the moments by many standard errors.
// The standard error of the mean uses the theoretical variance; that of the
// variance uses the sample's fourth central moment, (m4 - s^4) / n.
#ifndef TARSK_TESTS_SUPPORT_SAMPLE_MOMENTS_H
#define TARSK_TESTS_SUPPORT_SAMPLE_MOMENTS_H

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

inline testing::AssertionResult MomentsMatch(const std::vector<double>& sample, double mean,
                                             double variance, double k = 5) {
  double n = static_cast<double>(sample.size());
  double sum = 0;
  for (double v : sample) sum += v;
  double m = sum / n;
  double m2 = 0, m4 = 0;
  for (double v : sample) {
    double d = (v - m) * (v - m);
    m2 += d;
    m4 += d * d;
  }
  m2 /= n;
  m4 /= n;
  double s2 = m2 * n / (n - 1);
  double meanSe = std::sqrt(variance / n);
  double varSe = std::sqrt(std::fmax(m4 - m2 * m2, 0.0) / n);
  bool meanOk = std::fabs(m - mean) <= k * meanSe + 1e-12 * std::fabs(mean);
  bool varOk = std::fabs(s2 - variance) <= k * varSe + 1e-12 * variance;
  if (meanOk && varOk) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "sample mean " << m << " (expected " << mean << ", se " << meanSe
         << "), sample variance " << s2 << " (expected " << variance << ", se " << varSe << ")";
}

#endif
