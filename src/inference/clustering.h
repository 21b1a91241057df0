// The junction tree run over every relevant sub-network of a network: the
// common step of the clustering algorithm (code 0) and of the relevance
// decomposition algorithms (codes 11 and 12).
#ifndef TARSK_INFERENCE_CLUSTERING_H
#define TARSK_INFERENCE_CLUSTERING_H

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/small_array.h"

class VRK_network;
class VRK_subnetList;

// One byte per network handle; 1 means the node still needs its posterior.
typedef VRK_smallArray<unsigned char, 8> VRK_pendingFlags;

// The clique-weight limits a caller passes (VRK_triangulator::EffectiveLimit):
// the default of 268435456 entries, and none.
static constexpr int64_t kDefaultWeightLimit = 0;
static constexpr int64_t kNoWeightLimit = -1;

// Builds the relevant sub-networks (junction-tree mode) and solves each: a
// single node from its table, the others by a junction tree under the weight
// limit (kDefaultWeightLimit, kNoWeightLimit or a number of entries), with
// targets or without. One rule overrides the limit: a network with exactly
// one target runs without it, whatever the caller passes (no smaller piece
// would answer that node, so a limit could only refuse it; what bounds the
// tree then is the memory the update may have, checked where the tables are
// laid out). Callers that mean a question of one node pass kNoWeightLimit.
// The trees write the posteriors of the
// wanted nodes and of the nodes flagged in `pending` (which may be null),
// clearing the flags of the nodes they meet; the flags of the observed nodes
// of the sub-networks are cleared too (their values are their evidence);
// `zeroCount` (may be null) counts marginals that summed to zero. False when
// the sub-networks cannot be built or a tree does not fit; posteriors
// written before stay written. A tree that does not fit ends the work
// unless `keepGoing` is set: then every other sub-network is still solved
// (a caller that goes on with the flagged nodes left wants them answered).
bool ClusterSubnets(VRK_network* network, unsigned char* pending, int64_t limit, int* zeroCount,
                    bool keepGoing = false);

// Flags, by handle, the wanted nodes that need a posterior: the targets, or
// every node when there are none, less the nodes whose value carries
// evidence (their value is their evidence). False when memory runs out.
bool MarkWantedNodes(VRK_network* network, VRK_pendingFlags& pending);

// Relevance decomposition (code 11) of the nodes flagged in `pending`: unless
// `triedAll`, the network's wanted nodes are first tried together, as the
// clustering algorithm does, under the first-try limit
// (VRK_REL_DECOMP_THRESHOLD3); the nodes that no
// tree answered then go in groups of VRK_REL_DECOMP_THRESHOLD, in reverse
// topological order, each split in halves while its trees do not fit. The
// network's targets are set aside meanwhile and put back. Answers 0, -43
// when some marginal summed to zero (counted on from `zeroCount`), or -42
// when a node could not be answered.
int DecomposeWantedNodes(VRK_network* network, VRK_pendingFlags& pending, bool triedAll, int zeroCount);

// Whether a triangulated tree fits the clique-weight limit (as above), counted on the entries of all its clique tables,
// rebuilt or not (they are the work of an update). A tree that does not fit
// gets in why (may be null) the entries needed, their bytes and its largest
// clique.
class VRK_jointree;
bool VRK_treeFitsLimit(const VRK_jointree& tree, int64_t limit, std::string* why);

// Logs -43 "All potential entries are zeros for node <id>" for every observed
// node the build answered alone whose observation has probability 0 (the
// list's impossible observations), counting each in `zeroCount` (may be null).
void ReportImpossibleObservations(VRK_network* network, const VRK_subnetList& list, int* zeroCount);

// Without the network property VRK_TRIANG_HEUR the elimination criterion is
// the smallest weight (1); on sub-networks whose tables that way would be
// large, fewest fill-in edges (2) often gives much smaller ones. Both are
// tried (without limit) when the first gives more than kCompareCriteriaAbove
// entries and more than kCompareEntriesPerNode per node (a second
// triangulation costs about as much per node as the first and pays only on
// large tables), and the second is kept when its tables are smaller by at
// least the factor kFillInGain; the adapter is left
// answering its criterion. With the property set, the tree uses it. Null
// when the triangulation fails; then `failure` (may be null) receives why
// (VRK_jointree::TriangulationFailure).
static constexpr int64_t kCompareCriteriaAbove = 1 << 14;
static constexpr int64_t kCompareEntriesPerNode = 256;
static constexpr double kFillInGain = 1.4;
class VRK_subnetJointreeAdapter;
std::unique_ptr<VRK_jointree> TriangulateSubnet(VRK_subnetJointreeAdapter& adapter, std::string* failure = nullptr);

#endif
