// The orientation steps PC and its time-lagged variant share.
#ifndef TARSK_LEARNING_STRUCTURE_PC_ORIENTATION_H
#define TARSK_LEARNING_STRUCTURE_PC_ORIENTATION_H

#include "learning/structure/pc.h"

class VRK_pattern;
class VRK_progress;

// Thrown when the progress callback cancels inside an orientation step.
struct PcCancelled {};

// a -> c <- b for non-adjacent neighbours a, b of c whose separating set
// lacks c; a mark (c, a) of 2 stays, leaving a two-way arc.
void PcOrientColliders(VRK_pattern& p, const VRK_pc::SepSets& sepsets, VRK_progress* progress);
// Adjacent pairs joined by directed paths both ways become undirected.
void PcBreakCycles(VRK_pattern& p, bool lowerFirstOnly);
// Orients undirected edges that would otherwise form a new collider or a
// cycle, until nothing changes.
void PcPropagate(VRK_pattern& p, VRK_progress* progress);

#endif
