// VRK_CooperSolver: Cooper's influence-diagram algorithm, made and destroyed
// around one solve (influence-diagram code 0). Until the decision subsystem
// is built, Solve answers that the solver is not available.
#ifndef TARSK_DECISION_COOPER_SOLVER_H
#define TARSK_DECISION_COOPER_SOLVER_H

class VRK_network;

class VRK_CooperSolver {
 public:
  int Solve(VRK_network& network);
};

#endif
