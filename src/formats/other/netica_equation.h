// Netica equations call distributions and helpers under their own names and
// argument lists (a distribution takes the node itself first). This parser
// policy reads such an equation and replaces each of those calls by the
// engine's built-in function with the arguments rearranged, so that the
// printed tree is an equation in the engine's own syntax.
#ifndef TARSK_FORMATS_OTHER_NETICA_EQUATION_H
#define TARSK_FORMATS_OTHER_NETICA_EQUATION_H

#include <string>

#include "equations/expression_parser.h"

class NeticaExpressionParser : public VRK_expressionParser {
 public:
  // Netica names first, then the engine's built-ins.
  bool CreateFunction(const std::string& name, VRK_function*& call, int& paramCount, bool& atLeast) override;
  // A call of a Netica name becomes the engine's call; others pass.
  VRK_expression* ValidateFunction(VRK_function* call, std::string& errorText) override;
};

// Translates the right-hand side of a Netica equation "X (A, B) = expr" of
// node `name` into the engine's equation text "name=(expr)". False, with the
// reason in errorText, when there is no "=" or the expression does not parse.
bool VRK_translateNeticaEquation(const std::string& name, const std::string& equation, std::string& out,
                                 std::string& errorText);

#endif
