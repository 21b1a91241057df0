// VRK_annealedMapSearch: simulated-annealing search for the most probable
// configuration of chosen nodes given evidence. One object serves one run
// and changes the network it is given (callers hand it a private copy).
// Until the inference subsystem is built, Run answers that the search is not
// available.
#ifndef TARSK_INFERENCE_ANNEALED_MAP_SEARCH_H
#define TARSK_INFERENCE_ANNEALED_MAP_SEARCH_H

class VRK_network;
class VRK_intArray;
class VRK_progress;

class VRK_annealedMapSearch {
 public:
  int Run(VRK_network& network, const VRK_intArray& mapNodes, VRK_intArray& mapStates,
          const VRK_intArray& evidenceNodes, const VRK_intArray& evidenceStates, double& score,
          double& probEvidence, int seed, VRK_progress* progress);
};

#endif
