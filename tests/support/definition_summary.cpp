/*
 * Turns an equation or a multi-attribute utility definition into one line of text, so that two
 * networks can be compared by comparing strings. The type tag decides which cast is valid, and a
 * definition of another type falls through both branches to an empty string.
 */
#include "support/definition_summary.h"

#include <sstream>
#include <vector>

#include "equations/equation_def.h"
#include "equations/mau_def.h"

namespace tarsk_test {

std::string EquationSummary(const VRK_nodeDef& definition) {
  std::ostringstream text;
  // 17 significant digits tell any two different doubles apart, so a bound that changed in its
  // last bit still shows.
  text.precision(17);
  if (definition.GetType() == VRK_nodeDef::kEquation) {
    const VRK_equation& eq = static_cast<const VRK_equation&>(definition);
    std::string equation;
    eq.GetEquation().ToString(equation);
    double lower, upper, value;
    eq.GetBounds(lower, upper);
    text << equation << " bounds [" << lower << ", " << upper << "]";
    eq.GetNominalBounds(lower, upper);
    text << " nominal [" << lower << ", " << upper << "]";
    // The value is printed only after the getter has reported 0, so an unset variable does not
    // reach the text.
    if (eq.HasDefaultValue() && eq.GetDefaultValue(value) == 0) text << " default " << value;
    text << " intervals";
    for (const VRK_discInterval& interval : eq.GetDiscIntervals())
      text << " (" << interval.label << " " << interval.upper << ")";
  } else if (definition.GetType() == VRK_nodeDef::kMau) {
    std::vector<std::string> texts;
    // A nonzero return leaves no expressions to print, and the summary is then just the mode.
    if (static_cast<const VRK_mau&>(definition).GetExpressions(texts) != 0) return "weights";
    text << "expressions";
    for (const std::string& cell : texts) text << " [" << cell << "]";
  }
  return text.str();
}

bool HasMauExpressions(const VRK_nodeDef& definition) {
  return definition.GetType() == VRK_nodeDef::kMau &&
         static_cast<const VRK_mau&>(definition).GetExpressionMatrix() != nullptr;
}

}  // namespace tarsk_test
