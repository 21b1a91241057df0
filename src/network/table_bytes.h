// What tables take, worked out from outcome counts alone, so that a refusal
// for want of memory can say what it needed without building anything.
#ifndef TARSK_NETWORK_TABLE_BYTES_H
#define TARSK_NETWORK_TABLE_BYTES_H

#include <cstdint>
#include <string>

#include "foundation/int_array.h"

class VRK_network;

// More entries than one table can index (its sizes are ints): an edit
// refuses such a table itself, naming its size.
constexpr double kMaxTableEntries = 2147483647.0;

// The bytes of a table of that many entries, 8 an entry, held at INT64_MAX.
int64_t VRK_entryBytes(double entries);

// The configurations of the parents: the product of their outcome counts (a
// parent without outcomes counts once), in double, so that a product past
// 2^63 is held, not wrapped.
double VRK_configurations(const VRK_network& network, const VRK_intArray& parents);

// The bytes of the full table of the node over the given parents: its
// outcomes times those of every parent, 8 bytes an entry (a node without
// outcomes, a utility, counts one value a row). INT64_MAX when that does
// not fit; 0 for no node.
int64_t VRK_tableBytes(const VRK_network& network, int handle, const VRK_intArray& parents);
// The same over the node's own parents.
int64_t VRK_tableBytes(const VRK_network& network, int handle);
// The same over the child's own parents and one more, the parent given.
int64_t VRK_tableBytesWithParent(const VRK_network& network, int child, int parent);

// The bytes of the tables an edit would hold in full where it gives the node
// `outcomes` outcomes: its own table and its children's, each grown by the
// new count over the old. Only tables a definition holds entry by entry
// count (probability, truth-table and utility tables); canonical and
// qualitative nodes keep parameters and make their table when it is asked
// for (and check it then), decisions hold none. 0 when nothing grows; -1
// when one of the tables would have more entries than any table can index,
// which the edit itself refuses naming the size.
int64_t VRK_grownTablesBytes(const VRK_network& network, int handle, int outcomes);
// The bytes of the child's table held in full once a parent of that many
// outcomes is added; 0 when it holds no such table, -1 as above.
int64_t VRK_tableWithParentBytes(const VRK_network& network, int child, int parentOutcomes);
// The bytes of the table the node holds in full (0 where it holds none, as
// for VRK_grownTablesBytes).
int64_t VRK_heldTableBytes(const VRK_network& network, int handle);

// Whether the tables an edit makes (bytes) fit the memory the system can
// still give, asked before anything changes: 0, or -42 logged as "Out of
// memory <context>: it needs <size>, and only <room>" (the text of a
// refusal met while the edit ran). Below kCheckedBlockBytes nothing is
// asked of the system.
int VRK_refuseTablesBeyondMemory(VRK_network& network, int64_t bytes, const std::string& context);

// About what a copy of the network takes: every node's table and value as
// they are held, 8 bytes an entry, and its records.
int64_t VRK_networkBytes(const VRK_network& network);

// a + b, held at INT64_MAX.
int64_t VRK_addBytes(int64_t a, int64_t b);

#endif
