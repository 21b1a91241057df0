// VRK_evidenceSaver: scope object that keeps a network's targets, its
// relevance switch and (unless targetsOnly) its evidence, and puts them back
// when it ends, so that a computation can change them freely in between.
// Evidence is kept as an outcome index, or as the observed number for
// continuous evidence (and for nodes with fewer than two outcomes); other
// kinds (virtual evidence, controls) are not restored, and propagated
// evidence comes back as ordinary evidence. Nodes must not be added while a
// saver lives.
#ifndef TARSK_INFERENCE_EVIDENCE_SAVER_H
#define TARSK_INFERENCE_EVIDENCE_SAVER_H

#include <memory>

#include "foundation/double_array.h"
#include "foundation/int_array.h"

class VRK_network;

class VRK_evidenceSaver {
 public:
  VRK_evidenceSaver(VRK_network* network, bool targetsOnly);
  ~VRK_evidenceSaver();
  VRK_evidenceSaver(const VRK_evidenceSaver&) = delete;
  VRK_evidenceSaver& operator=(const VRK_evidenceSaver&) = delete;

  // Clears all evidence and sets the saved evidence again (nothing when only
  // targets are saved).
  void RestoreEvidence();

 private:
  VRK_network* network_;
  VRK_intArray targets_;                      // handles, in handle order
  VRK_intArray outcomes_;                     // by handle, -1 for none
  std::unique_ptr<VRK_doubleArray> values_;   // by handle, NaN for none
  bool relevanceWasOn_;
  bool targetsOnly_;
};

#endif
