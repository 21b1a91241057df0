// The metalog distribution: a quantile function that is linear in its k >= 2
// coefficients a1..ak over the basis 1, L, u*L, u, u^2, u^2*L, u^3, u^3*L, ...
// with L = ln(y / (1 - y)) and u = y - 0.5 at probability y. Being linear in
// the coefficients, it is fitted to (quantile, probability) points by least
// squares. Bounds turn it into a bounded or half-bounded quantity: the fit
// works on ln((x - lo) / (hi - x)), ln(x - lo) or -ln(hi - x), and sampling
// maps back (VRK_randGen::Metalog).
#ifndef TARSK_FOUNDATION_METALOG_H
#define TARSK_FOUNDATION_METALOG_H

class VRK_metalog {
 public:
  // The k basis functions at probability y, written to row[0..k-1].
  static void Basis(int k, double y, double* row);
  // M(y), the sum of the coefficients times the basis functions.
  static double Quantile(int k, const double* coefficients, double y);
  // m(y) = dM/dy.
  static double QuantileDensity(int k, const double* coefficients, double y);
  // 1 / m(y): the probability density at the point M(y).
  static double Density(int k, const double* coefficients, double y);

  // Fits k coefficients to n points (quantile x[i] at cumulative probability
  // y[i]), exactly when n = k and by least squares otherwise, with an open
  // side for a bound that is infinite or NaN. With tolerance >= 0 a system
  // whose determinant is within the tolerance of 0 counts as singular; a
  // negative tolerance skips that test, but a system that is singular in
  // double precision (fewer points than terms, repeated probabilities, points
  // placed so that the basis loses rank, non-finite coefficients) is still
  // refused. 0 with the coefficients written to out; -2 for unusable input
  // (k < 2, n < 1, a probability outside (0, 1), a quantile outside the
  // bounds); -3 for a singular system. out is untouched on failure, so
  // callers must test the result before drawing from the coefficients.
  static int Fit(int n, const double* x, const double* y, int k, double* out, double lo, double hi,
                 double tolerance);
};

#endif
