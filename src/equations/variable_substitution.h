// Taking one variable out of a formula the user wrote, when the node it names
// stops being available to that formula (an arc removed): every reference
// becomes a constant and the formula is otherwise kept. Additive terms that
// became zero are dropped so that a sum loses the term cleanly (a+b without a
// reads b, not 0+b).
#ifndef TARSK_EQUATIONS_VARIABLE_SUBSTITUTION_H
#define TARSK_EQUATIONS_VARIABLE_SUBSTITUTION_H

#include <string>

class VRK_expression;

// Replaces every variable called name in the tree at *root by a constant of
// value (with the variable's sign); where such a constant is 0 and a term of
// a sum or difference, the term is dropped: x+0, 0+x and x-0 become x, 0-x
// becomes -x. Zeros the formula had before are left alone. *root may be
// replaced. Answers whether a variable was replaced.
bool VRK_substituteVariable(VRK_expression** root, const std::string& name, double value);

#endif
