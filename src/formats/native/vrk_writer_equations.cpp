// The native text writer: user functions, equation nodes and
// multi-attribute utility nodes, in statements of this writer that the
// reader reads back (see vrk_reader_equations.cpp).
//
// Numbers of equation nodes are written as quoted texts with as many digits
// as it takes to read back the same double, like every number of the file;
// quoted, an infinite one ("inf") reads back too, where a number list could
// not hold it.
#include <cmath>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/expression.h"
#include "equations/expression_matrix.h"
#include "equations/mau_def.h"
#include "formats/native/vrk_speaker.h"
#include "formats/native/vrk_writer.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"

namespace {

std::string NumberText(double value) {
  std::string text;
  VRK_appendShortest(text, value);
  return text;
}

void MauTexts(const VRK_mau& def, std::vector<std::string>& texts) {
  if (def.GetExpressions(texts) != 0) texts.clear();
}

}  // namespace

// ---- What the format can hold ------------------------------------------------------------

int VRK_vrkWriter::CheckTextLength(const std::string& text, const char* what, const char* node) {
  if (text.size() <= static_cast<size_t>(VRK_fileFormat::kMaxWrittenText)) return 0;
  if (node == nullptr)
    return net_->GetLogger()->ErrorF(
        -51, "Cannot write %s '%.40s...' in the native text format, whose readers take texts of at most %d characters",
        what, text.c_str(), VRK_fileFormat::kMaxWrittenText);
  return net_->GetLogger()->ErrorF(
      -51, "Cannot write %s of node '%s' in the native text format, whose readers take texts of at most %d characters",
      what, node, VRK_fileFormat::kMaxWrittenText);
}

int VRK_vrkWriter::RefuseOverLongText(const char* node) {
  const std::string& text = s_.OverLongText();
  if (text.empty()) return 0;
  std::string where = node != nullptr ? std::string("node '") + node + "'" : std::string("the network");
  return net_->GetLogger()->ErrorF(
      -51, "Cannot write %s in the native text format: its text '%.40s...' is longer than the %d characters its readers take",
      where.c_str(), text.c_str(), VRK_fileFormat::kMaxWrittenText);
}

int VRK_vrkWriter::CheckTexts(const VRK_node& node) {
  const char* id = node.GetId() != nullptr ? node.GetId() : "";
  const VRK_nodeDef* def = node.GetDefinition();
  if (def->GetType() == VRK_nodeDef::kEquation) {
    const VRK_equation& equation = *static_cast<const VRK_equation*>(def);
    std::string text;
    equation.GetEquation().ToString(text);
    int r = CheckTextLength(text, "the equation", id);
    for (const VRK_discInterval& interval : equation.GetDiscIntervals())
      if (r == 0) r = CheckTextLength(interval.label, "an interval label", id);
    return r;
  }
  if (def->GetType() == VRK_nodeDef::kMau) {
    std::vector<std::string> texts;
    MauTexts(*static_cast<const VRK_mau*>(def), texts);
    for (const std::string& text : texts) {
      int r = CheckTextLength(text, "an expression", id);
      if (r) return r;
    }
  }
  return 0;
}

// ---- Statements ----------------------------------------------------------------------------

void VRK_vrkWriter::WriteExactNumbers(const char* name, const double* values, int count) {
  VRK_stringArray list;
  for (int i = 0; i < count; i++) list.Add(NumberText(values[i]).c_str());
  s_.WriteStringListAssignment(name, list);
}

// FUNCTIONS = ("f(x)=...", ...); only when the network has user functions.
void VRK_vrkWriter::WriteFunctions() {
  std::vector<std::string> texts;
  net_->GetExtFunctions(texts, true);
  if (texts.empty()) return;
  VRK_stringArray list;
  for (const std::string& text : texts) list.Add(text.c_str());
  s_.WriteStringListAssignment("FUNCTIONS", list);
}

// EQUATION, BOUNDS and NOMINAL_BOUNDS always; DEFAULT_VALUE when the node
// has one; DISCRETIZATION with one "label" = "upper end" per interval when
// it has intervals.
void VRK_vrkWriter::WriteEquation(const VRK_equation& def) {
  std::string text;
  def.GetEquation().ToString(text);
  s_.WriteQuotedAssignment("EQUATION", text.c_str());
  double pair[2];
  def.GetBounds(pair[0], pair[1]);
  WriteExactNumbers("BOUNDS", pair, 2);
  def.GetNominalBounds(pair[0], pair[1]);
  WriteExactNumbers("NOMINAL_BOUNDS", pair, 2);
  double value;
  if (def.HasDefaultValue() && def.GetDefaultValue(value) == 0)
    s_.WriteQuotedAssignment("DEFAULT_VALUE", NumberText(value).c_str());
  if (!def.HasDiscIntervals()) return;
  s_.WriteBlockStart("DISCRETIZATION");
  for (const VRK_discInterval& interval : def.GetDiscIntervals()) {
    out_.WriteIndentation();
    out_.Write("\"");
    s_.WriteEscaped(interval.label.c_str(), true);
    out_.WriteUnwrapped("\"");
    out_.Write(" = ");
    out_.Write("\"");
    s_.WriteEscaped(NumberText(interval.upper).c_str(), true);
    out_.WriteUnwrapped("\"");
    out_.Write(";\n");
  }
  s_.WriteBlockEnd();
}

// WEIGHTS (the weight table) in weights mode, EXPRESSIONS (one per
// configuration of the decision parents, in table order) in expression mode.
void VRK_vrkWriter::WriteMau(const VRK_mau& def) {
  if (def.GetExpressionMatrix() == nullptr) {
    s_.WriteDoubleListAssignment("WEIGHTS", def.GetDefinitionMatrix()->GetItems());
    return;
  }
  std::vector<std::string> texts;
  MauTexts(def, texts);
  VRK_stringArray list;
  for (const std::string& text : texts) list.Add(text.c_str());
  s_.WriteStringListAssignment("EXPRESSIONS", list);
}
