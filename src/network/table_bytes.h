// What tables take, worked out from outcome counts alone, so that a refusal
// for want of memory can say what it needed without building anything.
#ifndef TARSK_NETWORK_TABLE_BYTES_H
#define TARSK_NETWORK_TABLE_BYTES_H

#include <cstdint>

#include "foundation/int_array.h"

class VRK_network;

// The bytes of the full table of the node over the given parents: its
// outcomes times those of every parent, 8 bytes an entry (a node without
// outcomes, a utility, counts one value a row). INT64_MAX when that does
// not fit; 0 for no node.
int64_t VRK_tableBytes(const VRK_network& network, int handle, const VRK_intArray& parents);
// The same over the node's own parents.
int64_t VRK_tableBytes(const VRK_network& network, int handle);

// About what a copy of the network takes: every node's table and value as
// they are held, 8 bytes an entry, and its records.
int64_t VRK_networkBytes(const VRK_network& network);

// a + b, held at INT64_MAX.
int64_t VRK_addBytes(int64_t a, int64_t b);

#endif
