// Whether the evidence of a piece of the relevant sub-networks is possible,
// decided from the zeros of its tables alone, without a junction tree.
//
// The probability of a piece's evidence is a sum, over the configurations of
// its records that agree with the evidence, of products of table entries,
// none of them negative: it is positive exactly when one configuration has
// a positive entry in every record's table. So possibility is a question
// about which entries are 0, and a search over configurations answers it:
// one configuration found is proof that the evidence is possible; values
// that no positive entry supports are struck out of their records' domains
// (arc consistency over each table), and a domain left empty, or a search
// that tried every configuration left, is proof that it is impossible. The
// search stops after a budget of table entries read, well before it could
// cost what a junction tree of the piece would; the caller then asks the
// tree.
#ifndef TARSK_INFERENCE_PIECE_POSSIBILITY_H
#define TARSK_INFERENCE_PIECE_POSSIBILITY_H

#include <cstdint>

#include "inference/piece_evidence.h"

class VRK_subnet;

// kPossible or kImpossible when the search decides; kUnchecked when it ran
// out of its budget (0: a default that grows with the piece's tables), when
// memory for its lists ran out, or when the piece is not one it can read (a
// record without a table, or a parent outside the piece).
VRK_pieceEvidence VRK_searchPieceEvidence(const VRK_subnet* piece, int64_t budget = 0);

#endif
