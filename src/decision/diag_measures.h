// The information measures of test ranking as plain functions of
// probabilities, so that they can be checked on fixed posteriors. Entropies
// are in bits.
//
// Where a formula would divide by zero (a distance over vectors of which one
// is all zeros: a test outcome that rules out every pursued fault, or
// faults that were all ruled out before) the measure is defined as 0, not
// as a NaN: 0x102 and 0x103 compare the directions of the two vectors, and
// no probability mass leaves no direction to compare; 0x105, the mean of
// the 0x102 distance and the mean absolute change, then counts half of
// that change. A NaN
// would make the ranking order meaningless.
#ifndef TARSK_DECISION_DIAG_MEASURES_H
#define TARSK_DECISION_DIAG_MEASURES_H

#include <vector>

namespace VRK_diagMeasures {

double Log2(double x);
// -x log2 x, 0 for x <= 0.
double EntropyTerm(double x);

// Entropy of the outcomes K of the distribution p, the rest of the mass
// (1 - sum over K) counted as one more outcome; 0 when it is below
// kCertainEntropy.
double RestrictedEntropy(const double* p, const std::vector<int>& K);

// The entropy, in bits, below which a fault counts as certain. Rounding
// leaves a probability of 1 as 0.9999999999999999, whose entropy of about
// 6e-15 bits is noise: a change measured relative to it would rate tests
// that cannot change anything, so such an entropy is taken as 0 (a
// probability within about 2e-13 of 0 or 1).
constexpr double kCertainEntropy = 1e-11;

// Distance between prior u and posterior v of the pursued faults, by the low
// bits of a 0x100 code: 1 signed largest change, 2 scaled Euclidean, 3
// cosine, 4 mean absolute change, 5 mean of 4 and 2; -1 for other codes.
double Distance(unsigned code, const std::vector<double>& u, const std::vector<double>& v);

// Certainty of the pursued faults' probabilities x: with bit 0x40 the
// quadratic distance from 0.5, otherwise the measure centred on 1 - 1/N;
// -1 at the centre, 0 when every x is 0 or 1.
double Certainty(unsigned code, const std::vector<double>& x);

// Entropy of the selected entries of a table, the rest of the mass counted
// as one more entry; entries of 0 or 1 add nothing.
double EntropyOfEntries(const double* items, const std::vector<int>& selected);

// Fault mode of a multi-fault code: 0 (bit 0x08 or none) at least one fault
// node at a pursued outcome, 1 (0x10) exactly one, 2 (0x20) all of them.
int FaultMode(unsigned code);
bool MatchesFaultMode(int mode, int pursuedCount, int nodeCount);

}  // namespace VRK_diagMeasures

#endif
