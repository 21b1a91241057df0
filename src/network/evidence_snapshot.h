// VRK_evidenceSnapshot: everything a computation that borrows a network's
// evidence may disturb, kept so that it can be put back exactly: the targets,
// the flags word (relevance reasoning, evidence propagation, automatic
// updating), the relevance options and, when asked for, every node's
// evidence of every kind: outcome and numeric evidence, virtual evidence,
// controlled values, the evidence that propagation derived and the evidence
// of plate nodes in later slices.
//
// The destructor restores unless Restore or Release ran before, so that every
// way out of a computation leaves the network as the caller had it.
#ifndef TARSK_NETWORK_EVIDENCE_SNAPSHOT_H
#define TARSK_NETWORK_EVIDENCE_SNAPSHOT_H

#include <utility>
#include <vector>

#include "definitions/likelihood_pair.h"
#include "definitions/node_val.h"

class VRK_network;

class VRK_evidenceSnapshot {
 public:
  VRK_evidenceSnapshot(VRK_network& network, bool withEvidence);
  ~VRK_evidenceSnapshot();
  VRK_evidenceSnapshot(const VRK_evidenceSnapshot&) = delete;
  VRK_evidenceSnapshot& operator=(const VRK_evidenceSnapshot&) = delete;

  // Puts the kept state back (nodes deleted since are skipped) and ends the
  // snapshot's duty.
  void Restore();
  // Ends the snapshot's duty without restoring anything.
  void Release() { done_ = true; }

 private:
  enum Kind { kNone, kOutcome, kNumber, kVirtual };
  struct NodeEvidence {
    int handle = -1;
    Kind kind = kNone;
    bool controlled = false;
    bool propagated = false;
    // Virtual evidence, alone or beside propagated evidence.
    bool virtualToo = false;
    int outcome = -1;
    double number = 0.0;
    // The likelihoods as set and as scaled.
    VRK_likelihoodPair likelihoods;
    // Slices after the first of plate nodes.
    VRK_sliceOutcomeList sliceOutcomes;
    VRK_sliceValueList sliceNumbers;
    // The likelihoods of each slice, as set and as scaled.
    std::vector<std::pair<int, VRK_likelihoodPair>> sliceLikelihoods;
  };

  void RestoreEvidence();

  VRK_network& network_;
  bool withEvidence_;
  bool done_ = false;
  int flags_;
  int relevanceOptions_;
  bool missedChanges_;
  std::vector<int> targets_;
  std::vector<NodeEvidence> evidence_;
};

#endif
