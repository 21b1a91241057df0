// Whether the evidence of a piece of the relevant sub-networks is possible,
// and the check every algorithm makes of the pieces a sub-network list hands
// out to be checked (VRK_subnetList::GetToCheck): pieces whose evidence the
// wanted nodes' answer rests on, which implied findings cut off from the
// wanted pieces.
#ifndef TARSK_INFERENCE_PIECE_EVIDENCE_H
#define TARSK_INFERENCE_PIECE_EVIDENCE_H

#include <cstdint>
#include <string>

class VRK_subnet;
class VRK_subnetList;

// What a check of a piece's evidence found.
enum class VRK_pieceEvidence { kPossible, kImpossible, kUnchecked };

// The system's one answer to "is this evidence possible?": the updates ask
// it of the pieces they check, and a whole network's evidence is asked
// through VRK_checkNetworkEvidence (evidence_possibility.h) by the
// influence-diagram solvers and the diagnosis session.
//
// By the piece's tables alone when they leave no doubt, else by a search
// over the zeros of its tables (VRK_searchPieceEvidence), else, when that
// search runs out of its budget, by the normalising constant of its
// junction tree under the weight limit (0: the default of 268435456, -1:
// none). kUnchecked, with why (may be null), when
// the tree does not fit the limit or memory cannot hold it: then it is not
// known whether the evidence is possible.
VRK_pieceEvidence VRK_checkPieceEvidence(VRK_subnet* piece, int64_t limit, std::string* why);

// Checks the list's pieces to check under the limit and destroys them: for
// an impossible one, its first node (in handle order) with evidence set on
// the network, else its first node with an implied finding, joins the
// list's impossible observations (in handle order), which the algorithms
// report. False, with why (may be null), when a piece could not be checked:
// the algorithm then fails as when one of its own trees does not fit.
bool VRK_checkDependedPieces(VRK_subnetList& list, int64_t limit, std::string* why);

// The check for the algorithms that have no clique-weight limit of their
// own (the clique engine, the samplers, loopy propagation): trees up to the
// junction tree's default limit (268435456 entries). 0, or -42, logged with
// why, when a piece could not be checked: the update cannot tell whether the
// evidence its wanted nodes depend on is possible.
class VRK_network;
int VRK_checkDependedPiecesAtDefaultLimit(VRK_network* network, VRK_subnetList& list);

#endif
