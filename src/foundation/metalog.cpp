#include "foundation/metalog.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/dense_matrix.h"

void VRK_metalog::Basis(int k, double y, double* row) {
  double logit = std::log(y / (1 - y));
  double u = y - 0.5;
  if (k >= 1) row[0] = 1;
  if (k >= 2) row[1] = logit;
  if (k >= 3) row[2] = u * logit;
  if (k >= 4) row[3] = u;
  // From the fifth term on: u^2, u^2*L, u^3, u^3*L, ...
  double power = u;
  for (int j = 5; j <= k; j++) {
    if (j % 2 == 1) {
      power *= u;
      row[j - 1] = power;
    } else {
      row[j - 1] = power * logit;
    }
  }
}

double VRK_metalog::Quantile(int k, const double* a, double y) {
  double logit = std::log(y / (1 - y));
  double u = y - 0.5;
  if (k < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = a[0];
  if (k >= 2) m += a[1] * logit;
  if (k >= 3) m += a[2] * u * logit;
  if (k >= 4) m += a[3] * u;
  double power = u;
  for (int j = 5; j <= k; j++) {
    if (j % 2 == 1) {
      power *= u;
      m += a[j - 1] * power;
    } else {
      m += a[j - 1] * power * logit;
    }
  }
  return m;
}

double VRK_metalog::QuantileDensity(int k, const double* a, double y) {
  double logit = std::log(y / (1 - y));
  double u = y - 0.5;
  double d = y * (1 - y);
  if (k < 1) return std::numeric_limits<double>::quiet_NaN();
  double m = 0;
  if (k >= 2) m += a[1] / d;
  if (k >= 3) m += a[2] * (u / d + logit);
  if (k >= 4) m += a[3];
  // Term j >= 5 is u^p (odd j, p = (j-1)/2, derivative p*u^(p-1)) or u^q*L
  // (even j, q = j/2 - 1, derivative q*u^(q-1)*L + u^q/d); `lower` holds
  // u^(p-1) = u^(q-1) and `power` u^p = u^q.
  double lower = 1;
  double power = u;
  for (int j = 5; j <= k; j++) {
    if (j % 2 == 1) {
      lower = power;
      power *= u;
      m += a[j - 1] * ((j - 1) / 2) * lower;
    } else {
      m += a[j - 1] * ((j / 2 - 1) * lower * logit + power / d);
    }
  }
  return m;
}

double VRK_metalog::Density(int k, const double* a, double y) {
  return 1 / QuantileDensity(k, a, y);
}

namespace {

double Transform(double x, double lo, double hi) {
  bool loFinite = std::isfinite(lo);
  bool hiFinite = std::isfinite(hi);
  if (loFinite && hiFinite) return std::log((x - lo) / (hi - x));
  if (loFinite) return std::log(x - lo);
  if (hiFinite) return -std::log(hi - x);
  return x;
}

bool Singular(const VRK_denseMatrix& m, double tolerance) {
  return tolerance >= 0 && std::fabs(m.Determinant()) <= tolerance;
}

// Whether the n x k basis matrix has rank below k in double precision.
// Rounding hides exact singularity from the elimination that solves the
// system (e.g. seven terms at points symmetric about 1/2, where the odd
// terms outnumber the symmetric pairs): its pivots come out as noise, not 0,
// and the coefficients as finite garbage. Elimination with complete pivoting
// on column-equilibrated copies reveals the rank: a pivot below 1e-12 of the
// column scale means the system is singular for every practical purpose.
bool RankDeficient(const VRK_denseMatrix& basis) {
  uint32_t n = basis.GetRows(), k = basis.GetColumns();
  std::vector<double> a(static_cast<size_t>(n) * k);
  for (uint32_t j = 0; j < k; j++) {
    double scale = 0;
    for (uint32_t i = 0; i < n; i++) scale = std::fmax(scale, std::fabs(basis[i][j]));
    if (scale == 0) return true;
    for (uint32_t i = 0; i < n; i++) a[static_cast<size_t>(i) * k + j] = basis[i][j] / scale;
  }
  std::vector<uint32_t> rows(n), cols(k);
  for (uint32_t i = 0; i < n; i++) rows[i] = i;
  for (uint32_t j = 0; j < k; j++) cols[j] = j;
  auto at = [&](uint32_t r, uint32_t c) -> double& {
    return a[static_cast<size_t>(rows[r]) * k + cols[c]];
  };
  for (uint32_t step = 0; step < k; step++) {
    uint32_t pr = step, pc = step;
    double best = 0;
    for (uint32_t r = step; r < n; r++)
      for (uint32_t c = step; c < k; c++)
        if (std::fabs(at(r, c)) > best) {
          best = std::fabs(at(r, c));
          pr = r;
          pc = c;
        }
    if (!(best > 1e-12)) return true;
    std::swap(rows[step], rows[pr]);
    std::swap(cols[step], cols[pc]);
    double pivot = at(step, step);
    for (uint32_t r = step + 1; r < n; r++) {
      double f = at(r, step) / pivot;
      if (f == 0) continue;
      for (uint32_t c = step; c < k; c++) at(r, c) -= f * at(step, c);
    }
  }
  return false;
}

}  // namespace

int VRK_metalog::Fit(int n, const double* x, const double* y, int k, double* out, double lo,
                     double hi, double tolerance) {
  if (k < 2 || n < 1 || !x || !y || !out) return -2;
  VRK_denseMatrix z(static_cast<uint32_t>(n), 1);
  for (int i = 0; i < n; i++) {
    if (!(y[i] > 0 && y[i] < 1)) return -2;
    z[i][0] = Transform(x[i], lo, hi);
    if (!std::isfinite(z[i][0])) return -2;
  }
  if (n < k) return -3;  // fewer equations than unknowns

  VRK_denseMatrix basis(static_cast<uint32_t>(n), static_cast<uint32_t>(k));
  for (int i = 0; i < n; i++) Basis(k, y[i], basis[i]);

  if (RankDeficient(basis)) return -3;

  VRK_denseMatrix coefficients;
  if (n == k) {
    if (Singular(basis, tolerance) || basis.Invert() != 0) return -3;
    VRK_denseMatrix::Multiply(basis, z, coefficients);
  } else {
    // Least squares through the normal equations: (B^T B)^-1 B^T z.
    VRK_denseMatrix transposed, gram;
    VRK_denseMatrix::Transpose(basis, transposed);
    VRK_denseMatrix::Multiply(transposed, basis, gram);
    if (Singular(gram, tolerance) || gram.Invert() != 0) return -3;
    VRK_denseMatrix::Multiply(gram, transposed, gram);
    VRK_denseMatrix::Multiply(gram, z, coefficients);
  }
  for (int j = 0; j < k; j++)
    if (!std::isfinite(coefficients[j][0])) return -3;
  for (int j = 0; j < k; j++) out[j] = coefficients[j][0];
  return 0;
}
