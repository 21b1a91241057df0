/*
 * Computes the numbers that rank diagnostic tests: entropies in bits, distances between two
 * probability vectors and certainty scores. The code predicates separate single-fault from
 * multi-fault measures, while Distance and Certainty choose their formula from the code. For
 * entropies over configurations, FaultMode turns the code into a mode, MatchesFaultMode tests a
 * configuration against it, and EntropyOfEntries sums the selected entries. The functions keep no
 * state, so they can be called in any order.
 */
#include "decision/diag_measures.h"

#include <cmath>
#include <cstdlib>

#include "decision/diag_types.h"

namespace VRK_diagCodes {

const char* const kSingleFaultCodesText =
    "0x200 (the change of the entropy of the pursued fault relative to its prior entropy), 0x400 (the change of "
    "that entropy, in bits) and 0x800 (the largest change of the pursued fault's probability, signed)";
const char* const kMultiFaultCodesText =
    "0x101 to 0x105 (distances between the pursued faults' probabilities before and after a test: 0x101 the "
    "largest change, signed, 0x102 the normalized Euclidean distance, 0x103 the cosine distance, 0x104 the mean "
    "absolute change, 0x105 the mean of 0x102 and 0x104), 0x41 and 0x81 (the change of a certainty measure of "
    "those probabilities), 0x0a, 0x12 and 0x22 (the change of the entropy of the faults' configurations, nodes "
    "taken as independent) and 0x0c, 0x14 and 0x24 (the same from their joint distribution); in the entropy "
    "codes 0x08 keeps the configurations with at least one pursued fault, 0x10 those with exactly one and 0x20 "
    "those with all";

bool IsSingleFaultCode(unsigned code) {
  return code == kRelativeEntropy || code == kEntropy || code == kProbabilityChange;
}

bool IsMultiFaultCode(unsigned code) {
  static const unsigned kCodes[] = {0x101, 0x102, 0x103, 0x104, 0x105, 0x41, 0x81,
                                    0x0c,  0x14,  0x24,  0x0a,  0x12,  0x22};
  for (unsigned c : kCodes)
    if (c == code) return true;
  return false;
}

}  // namespace VRK_diagCodes

namespace VRK_diagMeasures {

// The factor is the base-2 logarithm of 10. Nothing here guards against zero or negative input, so
// callers test for it first.
double Log2(double x) { return std::log10(x) * 3.321928094887362; }

double EntropyTerm(double x) { return x > 0 ? -x * Log2(x) : 0.0; }

// Probability outside K is pooled into one extra outcome. With 0.25 and 0.25 selected, the terms
// are 0.5 and 0.5, the remaining 0.5 adds 0.5, and the result is 1.5 bits. An index repeated in K
// would be counted twice.
double RestrictedEntropy(const double* p, const std::vector<int>& K) {
  double h = 0, mass = 0;
  for (int k : K) {
    h += EntropyTerm(p[k]);
    mass += p[k];
  }
  h += EntropyTerm(1.0 - mass);
  return h < kCertainEntropy ? 0.0 : h;
}

namespace {

// The vector times the power of two that brings its largest entry into
// [0.5, 1): the direction measures below are the same for any scale, and
// the squares of probabilities near 1e-160 would underflow (their product
// to 0, and a cosine to an infinite distance). Scaling by a power of two is
// exact, so wherever nothing underflowed the measures keep every bit.
std::vector<double> Scaled(const std::vector<double>& u) {
  double largest = 0;
  for (double x : u) largest = std::fmax(largest, std::fabs(x));
  // An all-zero or infinite vector has no usable exponent and is returned unchanged; the callers
  // handle zero norms themselves.
  if (!(largest > 0) || std::isinf(largest)) return u;
  int exponent = 0;
  // For a largest entry of 0.3 the exponent is -1, so every entry is doubled and the largest
  // becomes 0.6.
  std::frexp(largest, &exponent);
  std::vector<double> out(u);
  for (double& x : out) x = std::ldexp(x, -exponent);
  return out;
}

double ScaledEuclidean(const std::vector<double>& unscaledU, const std::vector<double>& unscaledV) {
  const std::vector<double> u = Scaled(unscaledU), v = Scaled(unscaledV);
  double nu = 0, nv = 0;
  for (size_t j = 0; j < u.size(); j++) {
    nu += u[j] * u[j];
    nv += v[j] * v[j];
  }
  if (nu <= 0 || nv <= 0) return 0.0;
  nu = std::sqrt(nu);
  nv = std::sqrt(nv);
  double sum = 0;
  for (size_t j = 0; j < u.size(); j++) {
    double d = u[j] / nu - v[j] / nv;
    sum += d * d;
  }
  // The factor 0.5 bounds the result by 1 for nonnegative vectors: (1, 0) against (0, 1) gives a
  // sum of 2 and a distance of 1. Proportional vectors give 0, up to rounding.
  return std::sqrt(0.5 * sum);
}

double MeanAbsoluteChange(const std::vector<double>& u, const std::vector<double>& v) {
  if (u.empty()) return 0.0;
  double sum = 0;
  for (size_t j = 0; j < u.size(); j++) sum += std::fabs(u[j] - v[j]);
  return sum / static_cast<double>(u.size());
}

}  // namespace

// The loops run over u's length, so v must have at least as many entries, in the same node order.
double Distance(unsigned code, const std::vector<double>& u, const std::vector<double>& v) {
  switch (code) {
    case 0x101: {
      double best = 0;
      for (size_t j = 0; j < u.size(); j++) {
        double d = v[j] - u[j];
        // Magnitudes are compared but the sign is kept: changes of 0.3 and -0.4 give -0.4. On a
        // tie the earlier entry stays.
        if (std::fabs(d) > std::fabs(best)) best = d;
      }
      return best;
    }
    case 0x102: return ScaledEuclidean(u, v);
    case 0x103: {
      const std::vector<double> su = Scaled(u), sv = Scaled(v);
      double uv = 0, uu = 0, vv = 0;
      for (size_t j = 0; j < su.size(); j++) {
        uv += su[j] * sv[j];
        uu += su[j] * su[j];
        vv += sv[j] * sv[j];
      }
      if (uu <= 0 || vv <= 0) return 0.0;
      return 1.0 - uv / std::sqrt(vv * uu);
    }
    case 0x104: return MeanAbsoluteChange(u, v);
    case 0x105: return 0.5 * (MeanAbsoluteChange(u, v) + ScaledEuclidean(u, v));
    default: return -1.0;
  }
}

double Certainty(unsigned code, const std::vector<double>& x) {
  double n = static_cast<double>(x.size());
  if (x.empty()) return 0.0;
  double sum = 0;
  if (code & 0x40) {
    for (double p : x) sum += (p - 0.5) * (p - 0.5);
    // Runs from -1, when every probability is 0.5, to 0, when each is 0 or 1.
    return 4.0 / n * sum - 1.0;
  }
  double g = 1.0 - 1.0 / n;
  // One pursued fault puts the centre at 0, where the measure has no scale.
  if (g <= 0) return 0.0;
  for (double p : x) {
    // The stretch above the centre makes both ends weigh the same. With four faults g is 0.75: p =
    // 1 gives 0.25 * 3 = 0.75 and p = 0 gives -0.75, so either extreme contributes g squared and
    // full certainty scores 0.
    double w = p <= g ? (p - g) : (p - g) * (n - 1.0);
    sum += w * w;
  }
  return sum / (g * g * n) - 1.0;
}

double EntropyOfEntries(const double* items, const std::vector<int>& selected) {
  double h = 0, mass = 0;
  for (int i : selected) {
    double p = items[i];
    if (p > 0 && p < 1) h += -p * Log2(p);
    mass += p;
  }
  // The unselected configurations count as one further outcome, which keeps the distribution
  // complete; a remainder pushed below 0 by rounding adds nothing.
  double s = 1.0 - mass;
  if (s > 0 && s < 1) h += -s * Log2(s);
  return h;
}

// The lowest of the three bits wins, and a code with none of them falls back to mode 0. For
// example, 0x14 contains 0x10 and gives mode 1.
int FaultMode(unsigned code) {
  if (code & 0x08) return 0;
  if (code & 0x10) return 1;
  if (code & 0x20) return 2;
  return 0;
}

bool MatchesFaultMode(int mode, int pursuedCount, int nodeCount) {
  switch (mode) {
    case 1: return pursuedCount == 1;
    case 2: return pursuedCount == nodeCount;
    default: return pursuedCount >= 1;
  }
}

}  // namespace VRK_diagMeasures
