// Loops under polytree propagation: whose they are in a solver's copy.
//
// Polytree propagation answers exactly, and only on a singly connected
// network. What an influence diagram asks of it is its belief part: its
// chance nodes and its decisions, each decision a root (both solvers update
// copies in which a decision is a chance node set or uniform, alike in every
// row whatever was observed before it), without the utility and MAU nodes.
// The solvers' working copies join what that part keeps apart: the
// best-policy solver merges every utility node into one, whose parents (all
// the utility nodes' parents together) close a loop wherever two of them
// hang from one cause; Cooper's solver keeps each utility node apart, so
// that two of them reading the same decision and chance node close a loop
// through both; and the decisions of either copy keep the arcs of what they
// observe and of the assumed order. Such a loop is the solver's, not the
// diagram's: refusing it would tell the user that their network is not
// singly connected when its belief part is. Both solvers follow the one rule
// below, so that a diagram one of them answers under polytree propagation
// the other answers too.
#ifndef TARSK_DECISION_SOLVER_LOOPS_H
#define TARSK_DECISION_SOLVER_LOOPS_H

class VRK_network;

namespace vrk_decision {

// Where the copy is to be updated by polytree propagation and has a loop
// that the diagram's belief part (of `network`) has not, sets the copy to
// the junction tree, which answers as exactly; a loop of the belief part is
// left to polytree propagation to refuse, with its message about the user's
// network.
//
// The belief part is every node that is no utility or MAU node, with the
// arcs between them less the arcs into decisions (what is known when one is
// made carries no probability) and into nodes set from outside (an
// intervention tells its causes nothing).
void KeepTheDiagramsLoopsOnly(VRK_network& copy, const VRK_network& network);

}  // namespace vrk_decision

#endif
