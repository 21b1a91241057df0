// The equation services until the equation subsystem is built.
#include "equations/eq_net_sampler.h"
#include "equations/ext_function_container.h"
#include "network/unavailable_service.h"

int VRK_eqNetSampler::Sample(VRK_progress*) {
  return VRK_unavailableService(network_, "The equation-network sampler");
}

bool VRK_extFunctionContainer::SetDefinitions(const std::vector<std::string>& texts,
                                              int* failingIndex, int* errorPosition,
                                              std::string* message) {
  if (texts.empty()) return true;
  if (failingIndex != nullptr) *failingIndex = 0;
  if (errorPosition != nullptr) *errorPosition = 0;
  if (message != nullptr) *message = "User-defined functions are not available yet";
  return false;
}
