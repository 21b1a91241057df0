// The orientation steps PC and its time-lagged variant share.
#ifndef TARSK_LEARNING_STRUCTURE_PC_ORIENTATION_H
#define TARSK_LEARNING_STRUCTURE_PC_ORIENTATION_H

#include <vector>

#include "learning/structure/pc.h"

class VRK_pattern;
class VRK_progress;
class VRK_timeLimit;

// Thrown when the progress callback cancels inside an orientation step.
struct PcCancelled {};

// Pairs whose marks background knowledge has set ([a][b] and [b][a] alike):
// no later step may change them, or a forbidden arc could come back and a
// forced one turn round. Empty: nothing is locked.
using PcLocks = std::vector<std::vector<char>>;

// a -> c <- b for non-adjacent neighbours a, b of c whose separating set
// lacks c; a mark (c, a) of 2 stays, leaving a two-way arc. Locked pairs
// are left as they are. Once the limit (when given) has passed, no further
// collider is made: the pattern keeps those made, every pair of its marks
// one of the pairs a pattern holds.
void PcOrientColliders(VRK_pattern& p, const VRK_pc::SepSets& sepsets, VRK_progress* progress,
                       const PcLocks& locks = PcLocks(), const VRK_timeLimit* limit = nullptr);
// Adjacent pairs joined by directed paths both ways become undirected,
// locked pairs aside.
void PcBreakCycles(VRK_pattern& p, bool lowerFirstOnly, const PcLocks& locks = PcLocks());
// Orients undirected edges that would otherwise form a new collider or a
// cycle, until nothing changes, or until the limit (when given) has passed:
// the edges not reached stay undirected.
void PcPropagate(VRK_pattern& p, VRK_progress* progress, const VRK_timeLimit* limit = nullptr);

#endif
