#include "inference/annealed_map_search.h"

#include "network/unavailable_service.h"

int VRK_annealedMapSearch::Run(VRK_network& network, const VRK_intArray&, VRK_intArray&,
                               const VRK_intArray&, const VRK_intArray&, double&, double&, int,
                               VRK_progress*) {
  return VRK_unavailableService(&network, "The annealed MAP search");
}
