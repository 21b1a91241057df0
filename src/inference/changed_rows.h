// Whether the weighted samples that reached one row of a node's table show
// that the evidence changed that row: the test by which the learning
// samplers (self-importance and adaptive importance sampling) decide which
// rows of their importance tables to learn and which to leave at the node's
// own row.
//
// Where the evidence leaves a row's posterior conditional P(x | pa, e) equal
// to the node's own row P(x | pa) (every node that is no ancestor of the
// evidence, and on long networks nearly every one that is), the own row is
// the best importance row there is, and its draws weigh exactly 1. A row
// learned there from samples differs from it by sampling noise alone, and
// each such row multiplies a sample's weight by a ratio near 1; a product of
// thousands of them spreads the weights until one sample carries them all.
// So a row is learned only when its samples reject the own row with a
// margin that no chance deviation reaches on any row of the network.
//
// The test: with m = (sum w)^2 / sum w^2 the effective number of the row's
// samples and c their weighted outcome shares, the samples favour c over
// the own row p by the likelihood ratio exp(m KL(c || p)). For m samples
// drawn from p, the largest ratio any row fitted to them attains, summed
// over every way they can fall on the k outcomes p allows, is the
// multinomial's Shtarkov sum C(m, k) (VRK_logFitsBound); so the chance that
// it exceeds C(m, k) times 100 R is at most 1 / (100 R), and that some of
// R rows does, at most 1%. A row is learned when m KL(c || p) exceeds
// ln C(m, k) + ln(100 R). Weighted samples count as their effective number.
// The bound holds for any number of samples: two samples of an outcome of
// probability 0.1 do not make a row learn, three do when it is the only
// row; the margin grows with the logarithm of the rows.
#ifndef TARSK_INFERENCE_CHANGED_ROWS_H
#define TARSK_INFERENCE_CHANGED_ROWS_H

// The part of the margin that the number of rows tested gives:
// ln(100 rows).
double VRK_rowTestMargin(double rows);

// An upper bound of ln C(m, k), the logarithm of the multinomial Shtarkov
// sum over m samples of k outcomes: the least of m ln k (the sequences), ln
// C(m + k - 1, k - 1) (their outcome counts) and the sum's asymptotic
// expansion to its second term, which lies just above it for every m and k
// where it is the least. 0 for k < 2.
double VRK_logFitsBound(double m, int outcomes);

// sums[k] and squares[k]: the sums of the weights and of the squared
// weights of the row's samples that showed outcome k (any common scale);
// own: the node's own row; n entries each. True when the samples show that
// the evidence changed the row.
bool VRK_evidenceChangedRow(const double* sums, const double* squares, const double* own, int n,
                            double margin);

#endif
