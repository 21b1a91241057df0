// VRK_evidenceSaver: scope object that keeps a network's targets, its
// relevance switch and (unless targetsOnly) its evidence, and puts them back
// when it ends, so that a computation can change them freely in between.
// Outcome evidence and continuous evidence are restored; other kinds are not.
#ifndef TARSK_INFERENCE_EVIDENCE_SAVER_H
#define TARSK_INFERENCE_EVIDENCE_SAVER_H

#include <vector>

class VRK_network;

class VRK_evidenceSaver {
 public:
  VRK_evidenceSaver(VRK_network* network, bool targetsOnly);
  ~VRK_evidenceSaver();
  VRK_evidenceSaver(const VRK_evidenceSaver&) = delete;
  VRK_evidenceSaver& operator=(const VRK_evidenceSaver&) = delete;

  void RestoreEvidence();

 private:
  struct Saved {
    int handle;
    bool continuous;
    int outcome;
    double value;
  };

  VRK_network* network_;
  bool targetsOnly_;
  bool relevanceWasOn_;
  std::vector<int> targets_;
  std::vector<Saved> evidence_;
};

#endif
