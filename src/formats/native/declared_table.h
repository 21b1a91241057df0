// The table that the parents a file names would give a node. Text files name
// a node's parents before they give its table, and every arc a reader adds
// builds the node's table anew, one parent's outcomes larger. A file of a few
// hundred bytes that names dozens of parents would make the reader build
// tables of every size up to one that memory cannot hold, for seconds and
// gigabytes, before the read fails. The readers hold the table the parents
// make against the file first: the file must be able to give its numbers.
#ifndef TARSK_FORMATS_NATIVE_DECLARED_TABLE_H
#define TARSK_FORMATS_NATIVE_DECLARED_TABLE_H

#include <string>
#include <vector>

class VRK_network;

// Tables below this many entries are built whatever the file holds: a
// table that small costs little, and formats let a node's table default.
constexpr long long kLargeDeclaredEntries = 1 << 20;

// The size of the file in bytes; -1 when it cannot be told.
long long VRK_fileBytes(const char* path);

// The entries of the child's table once the parents are added: its own
// outcome count (one for a utility) times each parent's; capped at 2^50.
long long VRK_declaredTableEntries(const VRK_network& network, int child, const std::vector<int>& parents);

// Empty when the table fits: a node that holds no table over its parents
// (a decision, an equation) or computes it only when asked (canonical and
// qualitative definitions), fewer than kLargeDeclaredEntries entries, or a
// file that can give every number (each takes two bytes at least, a digit
// and what separates it from the next; fileBytes -1 lets every table pass).
// Otherwise the reason, which names the node, its parents and the size
// (without a leading "ERROR: ").
std::string VRK_oversizedTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                   long long fileBytes);

// As above for a node about to be given a table whatever it holds now (a
// noisy node a file gives a table, which builds it over all its parents):
// its type is not asked.
std::string VRK_oversizedGivenTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                        long long fileBytes);

#endif
