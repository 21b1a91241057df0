// VRK_shachterSolver: Shachter's best-policy influence-diagram algorithm
// (influence-diagram code 1). Until the decision subsystem is built, Solve
// answers that the solver is not available.
#ifndef TARSK_DECISION_SHACHTER_SOLVER_H
#define TARSK_DECISION_SHACHTER_SOLVER_H

class VRK_network;

class VRK_shachterSolver {
 public:
  int Solve(VRK_network& network);
};

#endif
