// Constants of the expression language as text. Equations are saved and read
// back as text, so a printed constant must read back as the same double.
#ifndef TARSK_EQUATIONS_EXPRESSION_NUMBERS_H
#define TARSK_EQUATIONS_EXPRESSION_NUMBERS_H

#include <string>

// Appends the shortest text that reads back as exactly x
// (VRK_appendShortest). Infinities print as Inf() and NaN as (0/0), which
// the parser reads back to the same values.
void VRK_appendNumberExact(std::string& out, double x);

#endif
