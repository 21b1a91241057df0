// The influence-diagram services until the decision subsystem is built.
#include "decision/cooper_solver.h"
#include "decision/shachter_solver.h"
#include "decision/voi_engine.h"
#include "network/unavailable_service.h"

// The network is left unsolved: this and the two functions below return the code of
// VRK_unavailableService directly, and Compute never reads the request passed to it.
int VRK_CooperSolver::Solve(VRK_network& network) {
  return VRK_unavailableService(&network, "Cooper's influence-diagram algorithm");
}

int VRK_shachterSolver::Solve(VRK_network& network) {
  return VRK_unavailableService(&network, "Shachter's influence-diagram algorithm");
}

int VRK_voiEngine::Compute(VRK_valueOfInfo&) {
  return VRK_unavailableService(network_, "Value of information");
}
