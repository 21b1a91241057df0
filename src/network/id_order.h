// The order of identifiers wherever the system must name or take nodes in
// an order that does not depend on how the network was built or read
// (handles, arcs and the topological order all do): text order, except
// that runs of digits compare as the numbers they write, so that D2 comes
// before D10 and X_9 before X_10; identifiers that differ only in leading
// zeros compare as text.
#ifndef TARSK_NETWORK_ID_ORDER_H
#define TARSK_NETWORK_ID_ORDER_H

// Negative, 0 or positive as a comes before, with or after b.
int VRK_compareIds(const char* a, const char* b);

#endif
