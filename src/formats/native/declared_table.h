// The table that the parents a file names would give a node. Text files name
// a node's parents before they give its table, and every arc a reader adds
// builds the node's table anew, one parent's outcomes larger. A file of a few
// hundred bytes that names dozens of parents would make the reader build
// tables of every size up to one that memory cannot hold, for seconds and
// gigabytes, before the read fails. The readers hold the table the parents
// make against the file first: the file must be able to give what the
// table is written as.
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

// The fewest numbers or names a file writes for that table: one per entry
// of a probability table, but one per parent configuration for a truth
// table (the resulting outcome) and a utility (its value). Where the
// child's outcomes are not read yet (ownOutcomesKnown false: the native
// text names the parents before the outcomes, and the node holds its two
// default ones meanwhile) a probability table counts one number per parent
// configuration, the least any outcome count gives. Capped at 2^50.
long long VRK_declaredTableTokens(const VRK_network& network, int child, const std::vector<int>& parents,
                                  bool ownOutcomesKnown);

// Empty when the table fits: a node that holds no table over its parents
// (a decision, an equation) or computes it only when asked (canonical and
// qualitative definitions), fewer than kLargeDeclaredEntries entries, or a
// file that can give what the table is written as (each number or name
// takes two bytes at least, a character and what separates it from the
// next; fileBytes -1 lets every table pass). Otherwise the reason, which
// names the node, its parents and the size (without a leading "ERROR: ").
std::string VRK_oversizedTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                   long long fileBytes, bool ownOutcomesKnown = true);

// As above for a node about to be given a table whatever it holds now (a
// noisy node a file gives a table, which builds it over all its parents):
// its type is not asked, and the file gives one number per entry.
std::string VRK_oversizedGivenTableText(const VRK_network& network, int child, const std::vector<int>& parents,
                                        long long fileBytes);

#endif
