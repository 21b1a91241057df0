// Exact propagation in extended range, for the exact updates whose doubles
// left the range of doubles.
//
// The exact algorithms keep their tables in doubles and scale messages and
// tables as a whole, which keeps long products in range; but one entry can
// be a product of factors that are each a double while the product is not
// (two table entries of 1e-170 give 1e-340, below the smallest double), and
// a quotient by a subnormal sum overflows. Either raises a processor flag
// (foundation/underflow_watch.h), and an exact update that raised one is
// answered again here: over the same relevant sub-networks, built without
// summing roots into their children (that sum is such a product too), a
// clique tree of the sub-network (the clique engine's elimination by the
// smallest clique, or by the fewest fill-in edges where that one's tables are
// smaller) is propagated with the evidence entered before any table.
// Each entry carries its own power of two beside a double mantissa, so that
// its products and quotients are exact to a double's digits whatever their
// size (a sum keeps what a double keeps beside its largest term). (Long
// double tables scaled as a whole were tried first and dropped: x87
// arithmetic made them slower than these entries on the networks measured.)
// An update whose doubles stayed in range lost nothing to it and pays
// nothing here. The junction tree, the clique engine and the polytree bound
// what their doubles lost and raise the flag only where some answer could
// feel it (inference/underflow_ledger.h).
#ifndef TARSK_INFERENCE_WIDE_PROPAGATION_H
#define TARSK_INFERENCE_WIDE_PROPAGATION_H

#include <cstdint>
#include <functional>

class VRK_network;
class VRK_subnet;
class VRK_updateMemory;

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
// std::overflow_error when they would exceed kMaxWideEntries (or the
// engine's tables could not count their entries). With the network's
// update memory, the tables' block is taken from it and given back (which
// keeps it only within a bound of the ordinary update's memory,
// update_memory.h), and the sub-network's tree is taken from its kept trees
// when kept there, and kept there when made (wide_tree_shelf.h). Without
// it, the block goes back to the system when the pass ends.
VRK_wideNumber VRK_propagateWide(VRK_subnet* subnet, bool writeBeliefs, const unsigned char* wanted,
                                 VRK_updateMemory* memory = nullptr);

// Whether the sub-network's evidence has a positive probability in extended
// range: 1 when it has, 0 when it is impossible, -1 when its tables do not
// fit (kMaxWideEntries, or memory).
int VRK_pieceIsPossibleInWideRange(VRK_subnet* piece);


// The tables of one such propagation hold at most this many entries (2 GB of
// 16-byte entries): a tree beyond that is not answered this way.
constexpr int64_t kMaxWideEntries = int64_t{1} << 27;

// The update again in extended range (the network's wanted nodes, as the
// exact algorithms answer them): 0 when the evidence is possible and every
// wanted posterior was written, -43 when it is impossible (`impossibleAt`,
// when given, then names an observed node of the impossible sub-network, or
// -1), -42 when it could not be answered this way (the tables do not fit).
// Logs nothing; faults other than a want of room are thrown.
int VRK_updateBeliefsWide(VRK_network* network, int* impossibleAt = nullptr);

// Runs an exact update (the codes VRK_bnAlgorithm::IsExact names) and
// answers it in extended range where its doubles left their range. When
// they did not, its answer stands as it is. When they did and the update
// answered or found the evidence impossible, the update is answered in
// extended range instead: its -43 as well as its answer (a -43 logged with
// the first observed node of the impossible piece when the doubles had
// answered). Where the tables do not fit in extended range, the doubles'
// answer stands if they only underflowed; their -43, or an answer that met
// an overflow or NaN, becomes -42 saying the evidence or the beliefs could
// not be decided. What the update logged is passed on only when its answer
// stands. A junction tree may stop at the first answer its loss harms
// (VRK_earlyHarmStop); where the extended range then does not answer, the
// update runs again in full, so that all of the above weighs a whole run.
int VRK_exactUpdateAnsweringUnderflow(VRK_network* network, const std::function<int()>& update);

// The probability of the network's evidence in extended range, by the same
// sub-networks the junction trees use for it; -1 when it could not be
// computed. Logs nothing.
double VRK_evidenceProbabilityWide(VRK_network* network);

#endif
