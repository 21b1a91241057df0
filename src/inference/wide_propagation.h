// Exact propagation that no product of small probabilities can underflow.
//
// The exact algorithms keep their tables in doubles and scale messages and
// tables as a whole, which keeps long products in range; but one entry can
// be a product of factors that are each a double while the product is not
// (two table entries of 1e-170 give 1e-340, below the smallest double), and
// when the evidence leaves only such entries the tables sum to zero and
// possible evidence would be refused as impossible. Such an update is
// answered again here: over the same relevant sub-networks, built without
// summing roots into their children (that sum is such a product too), the
// clique engine's tree is propagated with entries of extended range (long
// double, down to about 1e-4951), every table and message brought back to a
// largest entry near 1 after each product, the powers of two kept aside.
#ifndef TARSK_INFERENCE_WIDE_PROPAGATION_H
#define TARSK_INFERENCE_WIDE_PROPAGATION_H

#include <cstdint>
#include <functional>

class VRK_network;
class VRK_subnet;

// A positive number as mantissa times 2^exponent; 0 has mantissa 0.
struct VRK_wideNumber {
  long double mantissa = 1.0L;
  int64_t exponent = 0;
  void Multiply(const VRK_wideNumber& other);
  // The nearest double, held to the smallest positive double when the
  // number is positive but below it (0 means impossible, and nothing else).
  double ToPositiveDouble() const;
};

// The probability of the sub-network's evidence (its tables' product summed
// over its nodes, the evidence fixed); with `writeBeliefs` the posterior of
// every node without evidence that `wanted` flags (by position in the
// sub-network; null: every such node) is written when the evidence is
// possible. Throws std::bad_alloc when the tables do not fit in memory, and
// std::length_error when they would exceed kMaxWideEntries.
VRK_wideNumber VRK_propagateWide(VRK_subnet* subnet, bool writeBeliefs, const unsigned char* wanted);

// Whether the sub-network's evidence has a positive probability in extended
// range; false also when its tables do not fit (kMaxWideEntries) or memory.
bool VRK_pieceIsPossibleInWideRange(VRK_subnet* piece);

// The tables of one such propagation hold at most this many entries (2 GB of
// long doubles): a tree beyond that is not answered this way.
constexpr int64_t kMaxWideEntries = int64_t{1} << 27;

// The update again in extended range (the network's wanted nodes, as the
// exact algorithms answer them): 0 when the evidence is possible and every
// wanted posterior was written, -43 when it is impossible, -42 when it could
// not be answered this way (the tables do not fit). Logs nothing.
int VRK_updateBeliefsWide(VRK_network* network);

// Runs an exact update (codes 0, 2, 10, 11, 12) and, when it finds the
// evidence impossible, answers it in extended range instead: what the update
// logged is passed on only when its answer stands. With `tinyEntries` (the
// tables or likelihoods hold entries below kTinyEntry) an answer is
// computed again in extended range too, since some of its entries may have
// underflowed while others remained.
int VRK_exactUpdateAnsweringUnderflow(VRK_network* network, bool tinyEntries, const std::function<int()>& update);

// Entries below this (2^-128, about 2.9e-39) can make products below the
// smallest double within one table: eight of them in one product already.
constexpr double kTinyEntry = 0x1p-128;

// Whether a probability table (as far as computed: the parameters of a
// table not computed yet) holds a positive entry below kTinyEntry. The
// answer changes only with the model stamp and with the number of tables
// computed from parameters (VRK_computedTableCount).
bool VRK_tablesHoldTinyEntries(VRK_network* network);
int64_t VRK_computedTableCount(VRK_network* network);
// Whether likelihoods set hold a positive entry below kTinyEntry.
bool VRK_likelihoodsHoldTinyEntries(VRK_network* network);

// The probability of the network's evidence in extended range, by the same
// sub-networks the junction trees use for it; -1 when it could not be
// computed. Logs nothing.
double VRK_evidenceProbabilityWide(VRK_network* network);

#endif
