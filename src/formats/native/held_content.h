// The parts of a network that weigh in inference beyond its discrete nodes,
// arcs and tables, and which of them a file format holds. A writer refuses
// a node with a part its format has no place for rather than write a file
// that reads back as another network: the temporal part of a dynamic
// network (its unrolled beliefs), and the diagnosis types and observation
// costs that rank a diagnosis session's tests. Layout, colours, comments and
// saved cases leave every computation alone; formats without a place for
// them drop them.
#ifndef TARSK_FORMATS_NATIVE_HELD_CONTENT_H
#define TARSK_FORMATS_NATIVE_HELD_CONTENT_H

class VRK_node;

struct VRK_heldContent {
  bool temporal;   // temporal types, temporal arcs, definitions and equations
  bool diagnosis;  // diagnosis targets and observations, observation costs
};

// What of the node the format does not hold, as the words a refusal names it
// by ("temporal nodes", "diagnosis targets", "diagnosis observations",
// "observation costs"); null when the format holds all of the node.
const char* VRK_unheldContent(const VRK_node& node, const VRK_heldContent& held);

// True when the node has observation-cost parents or a cost that is not 0
// (the not-available marker and NaN count as not 0): a node without either
// is what every node is before costs are set.
bool VRK_hasObservationCosts(const VRK_node& node);

#endif
