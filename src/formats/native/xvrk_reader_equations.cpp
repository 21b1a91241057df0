// Node elements of equation nodes and multi-attribute utility nodes. Their
// texts (equations, expressions) are checked against the expression grammar
// and the network's user functions as their elements end, and installed when
// the node element ends, after the arcs.
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "formats/native/parent_order.h"
#include "formats/native/xvrk_net_loader.h"
#include "foundation/number_text.h"
#include "network/network.h"

namespace {

std::string Shortest(double x) {
  std::string text;
  VRK_appendShortest(text, x);
  return text;
}

}  // namespace

void XmlNetLoader::BuildEquationBindings() {
  const int repeats = XmlBinding::kChildRequired | XmlBinding::kChildRepeats;
  AddNodeBindingWithDef("mau", VRK_nodeDef::kMau, &XmlNetLoader::SetWeights,
                        AddListBinding("weights", &XmlNetLoader::OnNumberToken), false);

  NodeBinding* maux = AddNodeBinding("maux", VRK_nodeDef::kMau, &XmlNetLoader::SetMauExpressions, false);
  maux->AddChild(AddBinding("expression", nullptr, &XmlNetLoader::OnExpressionEnd), repeats);

  Binding* definition = AddBinding("definition", &XmlNetLoader::OnEquationDefinitionStart,
                                   &XmlNetLoader::OnExpressionEnd);
  for (const char* name : {"lower", "upper", "default", "lowernominal", "uppernominal"})
    definition->AddAttribute(name, false);
  NodeBinding* equation = AddNodeBindingWithDef("equation", VRK_nodeDef::kEquation,
                                                &XmlNetLoader::SetEquation, definition, false);
  Binding* discretization = AddBinding("discretization");
  Binding* interval = AddBinding("interval", &XmlNetLoader::OnIntervalStart);
  interval->AddAttribute("label", false);
  interval->AddAttribute("upper", true);
  discretization->AddChild(interval, repeats);
  equation->AddChild(discretization, 0);
}

// ---- Texts and attributes --------------------------------------------------------

void XmlNetLoader::OnExpressionEnd(IXmlReader&) {
  const std::string& text = GetTextBuffer();
  int position = -1;
  std::string error;
  std::unique_ptr<VRK_expression> parsed(
      VRK_expression::Parse(text, &position, &error, nullptr, network_->GetExtFunctionContainer()));
  if (parsed) {
    texts_.push_back(text);
    return;
  }
  std::string message("Expression parse error");
  if (position >= 0) message.append(" at position ").append(std::to_string(position));
  message.append(": ").append(error);
  ReportError(message.c_str());
}

// The bounds of the node's range stand both or neither, as the writer writes
// them: one without the other takes the other's default with a warning. Bounds
// the equation refuses would be lost, and fail the read; a default that is
// no number ("nan") leaves the node without one, with a warning.
void XmlNetLoader::OnEquationDefinitionStart(IXmlReader&) {
  const double infinity = std::numeric_limits<double>::infinity();
  double lower, upper, value, nominalLower, nominalUpper;
  if (!GetDoubleAttribute("lower", &lower, -1.0) || !GetDoubleAttribute("upper", &upper, 1.0) ||
      !GetDoubleAttribute("default", &value, std::numeric_limits<double>::quiet_NaN()) ||
      !GetDoubleAttribute("lowernominal", &nominalLower, -infinity) ||
      !GetDoubleAttribute("uppernominal", &nominalUpper, infinity))
    return;
  VRK_equation* equation = dynamic_cast<VRK_equation*>(currentDefinition_);
  if (equation == nullptr) return;
  // A nominal bound left out is infinite, no bound at all; a bound of the
  // node's range left out is -1 or 1, which the file did not say.
  WarnOfHalfPair("lower", "upper", lower, upper);
  if (equation->SetBounds(lower, upper) != 0) {
    ReportErrorF("Node '%s': its equation cannot take the bounds lower=\"%s\" upper=\"%s\": each must be a number, "
                 "the lower not above the upper",
                 CurrentId(), Shortest(lower).c_str(), Shortest(upper).c_str());
    return;
  }
  if (equation->SetNominalBounds(nominalLower, nominalUpper) != 0) {
    ReportErrorF("Node '%s': its equation cannot take the nominal bounds lowernominal=\"%s\" uppernominal=\"%s\": "
                 "each must be a number, the lower not above the upper",
                 CurrentId(), Shortest(nominalLower).c_str(), Shortest(nominalUpper).c_str());
    return;
  }
  std::string given;
  if (GetStringAttribute("default", &given) && !given.empty() && std::isnan(value))
    ReportWarningF("Node '%s': the default value \"%s\" of its equation is no number; the node has none", CurrentId(),
                   given.c_str());
  equation->SetDefaultValue(value);
}

void XmlNetLoader::WarnOfHalfPair(const char* lowerName, const char* upperName, double lower, double upper) {
  std::string lowerText, upperText;
  const bool hasLower = GetStringAttribute(lowerName, &lowerText) && !lowerText.empty();
  const bool hasUpper = GetStringAttribute(upperName, &upperText) && !upperText.empty();
  if (hasLower == hasUpper) return;
  const char* missing = hasLower ? upperName : lowerName;
  ReportWarningF("Node '%s': its equation gives %s=\"%s\" and no %s; %s is %s", CurrentId(),
                 hasLower ? lowerName : upperName, hasLower ? lowerText.c_str() : upperText.c_str(), missing, missing,
                 Shortest(hasLower ? upper : lower).c_str());
}

void XmlNetLoader::OnIntervalStart(IXmlReader&) {
  std::string label;
  GetStringAttribute("label", &label);
  double upper;
  if (!GetDoubleAttribute("upper", &upper, 0.0)) return;
  equationIntervals_.emplace_back(label, upper);
}

// ---- Definition handlers ----------------------------------------------------------

void XmlNetLoader::SetWeights(IXmlReader&) {
  int status = currentDefinition_->SetDefinition(numbers_);
  if (status != 0) ReportTableRefusal("Wrong weights", currentDefinition_, numbers_.size(), status);
}

// One expression per configuration of the decision parents. Installing them
// makes the utility parents the nodes they name; the parents then go back
// into the order the document gave.
void XmlNetLoader::SetMauExpressions(IXmlReader&) {
  VRK_mau* mau = dynamic_cast<VRK_mau*>(currentDefinition_);
  if (mau == nullptr) return;
  VRK_expressionMatrix expressions;
  mau->PrepareExpressionMatrix(expressions);
  int expected = expressions.GetNumberOfCells();
  if (texts_.size() != static_cast<size_t>(expected)) {
    ReportErrorF("Invalid number of expressions: %zu, expected %d", texts_.size(), expected);
    return;
  }
  const VRK_extFunctionContainer* functions = network_->GetExtFunctionContainer();
  for (int i = 0; i < expected; i++) {
    int position = -1;
    std::string error;
    VRK_expression* parsed =
        VRK_expression::Parse(texts_[static_cast<size_t>(i)], &position, &error, nullptr, functions);
    if (parsed == nullptr) {
      ReportError("Expression parse error", error.c_str());
      return;
    }
    expressions.SetCell(i, parsed);
  }
  std::string error;
  if (mau->SetExpressionMatrix(&expressions, &error) != 0) {
    ReportError("Invalid expressions", error.c_str());
    return;
  }
  VRK_restoreParentOrder(*network_, currentNode_, parents_);
}

// Without a text the framework reports the missing `definition` when the
// element ends. Intervals are installed with the bounds of `definition`.
void XmlNetLoader::SetEquation(IXmlReader&) {
  VRK_equation* equation = dynamic_cast<VRK_equation*>(currentDefinition_);
  if (equation == nullptr || texts_.empty()) return;
  int position = 0;
  std::string error;
  if (equation->SetEquation(texts_.front(), &position, &error) != 0) {
    ReportError("Invalid equation", error.c_str());
    return;
  }
  if (equationIntervals_.empty()) return;
  std::vector<VRK_discInterval> intervals;
  intervals.reserve(equationIntervals_.size());
  for (const auto& entry : equationIntervals_) intervals.emplace_back(entry.first, entry.second);
  if (equation->SetDiscIntervals(intervals, equation->GetLowerBound(), equation->GetUpperBound()) != 0)
    ReportErrorF("Node '%s': its discretization needs two intervals or more, their labels different and their upper "
                 "bounds ascending within the bounds of its equation",
                 CurrentId());
}
