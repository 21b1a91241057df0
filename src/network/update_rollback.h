// VRK_updateRollback: what the values of a network were when a belief update
// began, so that the update answers only what it may.
//
// An update that fails (evidence of probability 0 that something it was
// asked for depends on, no useful sample, a tree that does not fit) changes
// no value: the algorithms write posteriors piece by piece and find the
// failure in a later piece, or write a value from a piece whose evidence
// turns out impossible (a node the build of the sub-networks found certain,
// a node answered alone from its table beside an impossible observation).
// They all go back, valid or not, with the entries each valid one had.
//
// A diagnosis session, which updates its network's beliefs on the caller's
// behalf, puts every value back the same way when it refuses a call.
//
// An influence-diagram solve and the equation-network sampler change more
// than entries before they can fail: a solve reshapes every value's table,
// drops the indexing parents of the last solve's values and notes that the
// values are a solve's; the sampler empties the samples and statistics of
// every equation node. They keep whole values (kWholeValues): the table of
// every value, valid or not, its indexing parents, an equation node's
// samples with their statistics, and the network's notes of solved values.
// A Bayesian-network update keeps only what it can change (kBeliefs).
//
// An update with targets answers the targets: a node outside them keeps its
// value as it was, unless it has evidence (its value shows its outcome).
// The pieces the targets do not depend on are never checked, so whatever an
// algorithm wrote there on the way (the build writes the nodes it finds
// certain) may rest on evidence of probability 0, such as a node whose own
// likelihoods rule out the only outcome its table allows.
#ifndef TARSK_NETWORK_UPDATE_ROLLBACK_H
#define TARSK_NETWORK_UPDATE_ROLLBACK_H

#include <cstdint>
#include <vector>

#include "definitions/value_state.h"
#include "foundation/matrix.h"

class VRK_network;
class VRK_nodeVal;

class VRK_updateRollback {
 public:
  enum Extent { kBeliefs, kWholeValues };
  // Keeps, for every live node, the flags and validity of its value, the
  // entries of every valid value, and whether the node is a target; with
  // kWholeValues also what is listed above.
  explicit VRK_updateRollback(VRK_network& network, Extent extent = kBeliefs);
  ~VRK_updateRollback();
  VRK_updateRollback(const VRK_updateRollback&) = delete;
  VRK_updateRollback& operator=(const VRK_updateRollback&) = delete;

  // The update failed: every value is put back.
  void PutBackAll() { PutBack(false); }
  // The update succeeded: with targets, the value of every node that is no
  // target and has no evidence is put back.
  void PutBackUnwanted() {
    if (hadTargets_) PutBack(true);
  }

 private:
  // The flags and validity of a value, whether its node is a target, and
  // the entries of a valid one (an index into tables_, -1 for none). An
  // update changes no evidence: that is all it can change.
  struct Kept {
    int handle;
    bool target;
    int flags;
    uint64_t validity;
    int table;
  };
  // What kWholeValues keeps beside Kept, in the same order: the indexing
  // parents of every value, the samples of an equation node's.
  struct Whole;
  void KeepWhole(const VRK_nodeVal& value);
  void PutBack(bool unwantedOnly);

  VRK_network& network_;
  const bool wholeValues_;
  bool hadTargets_ = false;
  std::vector<Kept> kept_;
  std::vector<VRK_matrix> tables_;
  std::vector<Whole> whole_;
  bool solved_ = false, indexed_ = false;
};

#endif
