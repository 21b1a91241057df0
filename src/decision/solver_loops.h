// Loops under polytree propagation: whose they are in a solver's copy.
//
// Polytree propagation answers exactly, and only on a singly connected
// network. A solver's working copy may join what the diagram keeps apart:
// the best-policy solver merges every utility node into one, whose parents
// (all the utility nodes' parents together) close a loop wherever two of
// them hang from one cause, and its decisions keep the arcs of what they
// observe and of the assumed order, which carry no number (a decision is a
// uniform chance root there until it is fixed, alike in every row). Such a
// loop is the solver's, not the diagram's: refusing it would tell the user
// that their network is not singly connected when it is.
#ifndef TARSK_DECISION_SOLVER_LOOPS_H
#define TARSK_DECISION_SOLVER_LOOPS_H

class VRK_network;

namespace vrk_decision {

// Where the copy is to be updated by polytree propagation and has a loop
// that the diagram (`network`) has not, sets the copy to the junction tree,
// which answers as exactly; a loop of the diagram's own is left to polytree
// propagation to refuse, with its message about the user's network.
//
// The diagram's loops are those of its arcs, leaving out the arcs into
// decisions, the arcs into nodes set from outside (an intervention tells its
// causes nothing), MAU nodes (folded into their utility parents) and
// utility nodes each of whose parents has evidence in `known` (the network
// with every implied finding held), is a decision or is observed before one
// (has a decision child): Cooper's solver reads such a utility from its
// table, those parents being known in every scenario it runs, and leaves it
// out of the copy it updates. Each utility node counts apart, with its own
// parents.
void KeepTheDiagramsLoopsOnly(VRK_network& copy, VRK_network& network, const VRK_network& known);

}  // namespace vrk_decision

#endif
