// What makes a row of a table a probability distribution, shared by the
// check of canonical parameters and the check inference runs before it
// reads a table; and what makes a table of utilities usable.
#ifndef TARSK_DEFINITIONS_PROBABILITY_ROWS_H
#define TARSK_DEFINITIONS_PROBABILITY_ROWS_H

#include <string>

class VRK_matrix;

// Rows may miss 1 by rounding in the values users type.
constexpr double kProbabilitySumTolerance = 5e-6;

// The first row (over the last dimension) of the table that is no
// distribution, or -1; fault then says what is wrong with it, e.g.
// "holds the negative entry -0.1" or "sums to 0.6".
int FindBadProbabilityRow(const VRK_matrix& table, std::string& fault);

// The first row (over the last dimension) of the table holding an entry that
// is NaN or infinite, or -1; fault then says which ("holds a NaN entry",
// "holds an infinite entry").
int FindNonFiniteRow(const VRK_matrix& table, std::string& fault);

#endif
