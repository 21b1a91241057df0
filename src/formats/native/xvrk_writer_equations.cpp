// Node elements of equation nodes (the equation with its bounds, default
// value, nominal bounds and discretization intervals) and of multi-attribute
// utility nodes (a weight table, or one expression per configuration of the
// decision parents).
#include <cmath>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "formats/native/xvrk_network_saver.h"

// Bounds are written unless they are the default -1 and 1, the nominal
// bounds (both) when either is finite; an infinite one reads "inf".
void XmlNetworkSaver::VisitEquation(VRK_equation& definition) {
  WriteNodeHeader(definition, "equation", nullptr, false);
  double lower, upper;
  definition.GetBounds(lower, upper);
  if (!(lower == -1.0 && upper == 1.0)) {
    AddDoubleAttribute("lower", lower);
    AddDoubleAttribute("upper", upper);
  }
  double value;
  if (definition.HasDefaultValue() && definition.GetDefaultValue(value) == 0)
    AddDoubleAttribute("default", value);
  double nominalLower, nominalUpper;
  definition.GetNominalBounds(nominalLower, nominalUpper);
  if (std::isfinite(nominalLower) || std::isfinite(nominalUpper)) {
    AddDoubleAttribute("lowernominal", nominalLower);
    AddDoubleAttribute("uppernominal", nominalUpper);
  }
  std::string text;
  definition.GetEquation().ToString(text);
  WriteElement("definition", text.c_str(), false);
  if (!definition.HasDiscIntervals()) return;
  XmlScopedElement discretization(this, "discretization");
  for (const VRK_discInterval& interval : definition.GetDiscIntervals()) {
    if (!interval.label.empty()) AddAttribute("label", interval.label.c_str());
    AddDoubleAttribute("upper", interval.upper);
    WriteElement("interval", nullptr, false);
  }
}

// Expressions go in table order, the last decision parent fastest. The
// weights of a node in expression mode are not written: the expressions
// alone give its utility.
void XmlNetworkSaver::VisitMau(VRK_mau& definition) {
  const VRK_expressionMatrix* expressions = definition.GetExpressionMatrix();
  if (expressions == nullptr) {
    WriteNodeHeader(definition, "mau", "weights", false);
    return;
  }
  WriteNodeHeader(definition, "maux", nullptr, false);
  std::string text;
  for (int i = 0; i < expressions->GetNumberOfCells(); i++) {
    const VRK_expression* cell = expressions->GetCell(i);
    text.clear();
    if (cell != nullptr) cell->ToStringSigned(text);
    WriteElement("expression", text.c_str(), false);
  }
}
