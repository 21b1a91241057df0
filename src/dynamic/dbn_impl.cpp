#include "dynamic/dbn_impl.h"

#include "network/unavailable_service.h"

namespace {
const char kService[] = "The dynamic-network part";
}

int VRK_dbnImpl::SetSliceCount(int count) {
  if (count <= 0) return -4;
  sliceCount_ = count;
  return 0;
}

int VRK_dbnImpl::UpdateBeliefs() { return VRK_unavailableService(network_, kService); }

void VRK_dbnImpl::Unroll(VRK_network&, std::vector<int>&) {
  VRK_unavailableService(network_, kService);
}

int VRK_dbnImpl::SetNodeTemporalType(int, int type) {
  if (type < 0 || type > 3) return -4;
  return VRK_unavailableService(network_, kService);
}

int VRK_dbnImpl::AddTemporalArc(int, int, int) { return VRK_unavailableService(network_, kService); }

int VRK_dbnImpl::SetTemporalEvidence(int, int, int) {
  return VRK_unavailableService(network_, kService);
}

int VRK_dbnImpl::SetTemporalContEvidence(int, int, double) {
  return VRK_unavailableService(network_, kService);
}

int VRK_dbnImpl::SetTemporalVirtualEvidence(int, int, const std::vector<double>&) {
  return VRK_unavailableService(network_, kService);
}

int VRK_dbnImpl::SetTemporalEquations(VRK_equation*, const std::vector<std::string>&, int*, int*,
                                      std::string*) {
  return VRK_unavailableService(network_, kService);
}
