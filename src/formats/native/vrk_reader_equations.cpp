// The native text reader: the statements of equation nodes, of
// multi-attribute utility nodes in expression mode and of the network's user
// functions.
//
// These statements belong to this reader (the format's own statement list
// has none for them): FUNCTIONS at the net level; EQUATION, BOUNDS,
// NOMINAL_BOUNDS, DEFAULT_VALUE and the DISCRETIZATION block of equation
// nodes; EXPRESSIONS of multi-attribute utility nodes. Numbers of equation
// nodes are quoted texts, so that they keep every digit and may be infinite.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "formats/native/parent_order.h"
#include "formats/native/tokenizer.h"
#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_speaker.h"
#include "foundation/int_array.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr int kString = VRK_token::kString;
constexpr int kPunct = VRK_token::kPunctuation;

std::vector<std::string> ToVector(const VRK_stringArray& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); i++) out.emplace_back(list[i] != nullptr ? list[i] : "");
  return out;
}

}  // namespace

// ---- Net level -----------------------------------------------------------------------

int VRK_vrkReader::FunctionsStatement() {
  int r = ListStart("FUNCTIONS");
  if (r) return r;
  VRK_stringArray list;
  r = WholeList(s_.ReadStringList(list));
  if (r) return r;
  std::vector<std::string> texts = ToVector(list);
  int index = -1, position = -1;
  std::string error;
  r = net_->SetExtFunctions(texts, &index, &position, &error);
  if (r == 0) return 0;
  if (index < 0 || index >= static_cast<int>(texts.size()))
    return Report(r, "ERROR: Couldn't set user functions : %s", error.c_str());
  if (position < 0)
    return Report(r, "ERROR: Couldn't set user function (\"%s\") : %s", texts[index].c_str(),
                  error.c_str());
  return Report(r, "ERROR: Couldn't set user function (\"%s\") at position %d : %s",
                texts[index].c_str(), position, error.c_str());
}

// ---- Equation nodes ------------------------------------------------------------------

// A CPT node changed into an equation node turns its outcomes into
// intervals; a node read from a file starts from none, as a new equation
// node does, and gets the intervals of its DISCRETIZATION block.
int VRK_vrkReader::MakeEquation(VRK_node& node) {
  int r = node.ChangeType(VRK_nodeDef::kEquation);
  if (r) return r;
  VRK_equation* equation = dynamic_cast<VRK_equation*>(node.GetDefinition());
  if (equation != nullptr && equation->HasDiscIntervals()) equation->ClearDiscIntervals();
  return 0;
}

int VRK_vrkReader::ParseQuotedNumber(const char* text, double& value) {
  char* end = nullptr;
  double number = VRK_strtod(text, &end);
  if (text[0] == '\0' || end != text + std::strlen(text))
    return Report(-2, "ERROR: (\"%s\") : Not A Number", text);
  value = number;
  return 0;
}

int VRK_vrkReader::QuotedNumberList(const char* keyword, int count, double* values) {
  int r = ListStart(keyword);
  if (r) return r;
  VRK_stringArray list;
  r = s_.ReadStringList(list);
  if (r) return r;
  if (list.GetSize() != count) return Report(-2, "ERROR: Wrong Number Of Values In %s", keyword);
  for (int i = 0; i < count; i++) {
    r = ParseQuotedNumber(list[i], values[i]);
    if (r) return r;
  }
  return 0;
}

int VRK_vrkReader::IntervalStatement(std::vector<VRK_discInterval>& intervals) {
  int r = s_.Expect(kString, nullptr);
  if (r) return r;
  std::string label = s_.TokenText();
  r = s_.Expect(kPunct, "=");
  if (r) return r;
  r = s_.Expect(kString, nullptr);
  if (r) return r;
  double upper = 0;
  r = ParseQuotedNumber(s_.TokenText(), upper);
  if (r) return r;
  intervals.emplace_back(label, upper);
  return 0;
}

// Each statement is read in full before the node type is looked at, so that
// one meant for another type is skipped cleanly (-51).
int VRK_vrkReader::EquationStatement(VRK_node& node) {
  VRK_equation* equation = dynamic_cast<VRK_equation*>(node.GetDefinition());
  int r = s_.ReadAssignment("EQUATION", kString);
  if (r != -129) {
    if (r) return r;
    if (equation == nullptr) return s_.ReportError(-51, nullptr);
    // Checked first, so that a refused text is reported once, with its line.
    std::string text = s_.TokenText();
    std::vector<std::string> variables;
    std::string error;
    int position = 0;
    if (!equation->ValidateEquation(text, variables, error, &position, nullptr, nullptr))
      return Report(-2, "ERROR: Couldn't set equation of node [%s] at position %d : %s", node.GetId(),
                    position, error.c_str());
    return s_.ReportError(equation->SetEquation(text, nullptr, nullptr), nullptr);
  }
  double pair[2];
  for (bool nominal : {false, true}) {
    r = QuotedNumberList(nominal ? "NOMINAL_BOUNDS" : "BOUNDS", 2, pair);
    if (r == -129) continue;
    if (r) return r;
    if (equation == nullptr) return s_.ReportError(-51, nullptr);
    return s_.ReportError(nominal ? equation->SetNominalBounds(pair[0], pair[1])
                                  : equation->SetBounds(pair[0], pair[1]),
                          nullptr);
  }
  r = s_.ReadAssignment("DEFAULT_VALUE", kString);
  if (r != -129) {
    if (r) return r;
    double value = 0;
    r = ParseQuotedNumber(s_.TokenText(), value);
    if (r) return r;
    if (equation == nullptr) return s_.ReportError(-51, nullptr);
    // NaN is how a node says it has no default; given so, the statement
    // gives none, which is said.
    if (std::isnan(value))
      Report(VRK_fileFormat::kWarningCode, "WARNING: Node '%s': its DEFAULT_VALUE \"%s\" is no number; the node has none",
             node.GetId(), s_.TokenText());
    return s_.ReportError(equation->SetDefaultValue(value), nullptr);
  }
  // The intervals are installed together when the block ends; an empty
  // block removes the node's intervals. A block with a broken statement
  // (reported) changes nothing: the rest would be other intervals.
  std::vector<VRK_discInterval> intervals;
  bool broken = false;
  r = KeywordBlock("DISCRETIZATION", [this, &intervals, &broken] {
    int status = IntervalStatement(intervals);
    if (status) broken = true;
    return status;
  });
  if (r) return r;
  if (equation == nullptr) return s_.ReportError(-51, nullptr);
  if (broken) return 0;
  if (intervals.empty())
    r = equation->HasDiscIntervals() ? equation->ClearDiscIntervals() : 0;
  else
    r = equation->SetDiscIntervals(intervals, equation->GetLowerBound(), equation->GetUpperBound());
  if (r) return Report(r, "ERROR: Couldn't set discretization intervals of node [%s]", node.GetId());
  return 0;
}

// ---- Multi-attribute utility nodes --------------------------------------------------------

// One expression per configuration of the decision parents. Installing them
// makes the utility parents the nodes they name; the parents then go back
// into the order of the PARENTS statement.
int VRK_vrkReader::ExpressionsStatement(VRK_node& node) {
  int r = ListStart("EXPRESSIONS");
  if (r) return r;
  VRK_stringArray list;
  r = s_.ReadStringList(list);
  if (r) return r;
  VRK_mau* mau = dynamic_cast<VRK_mau*>(node.GetDefinition());
  if (mau == nullptr) return s_.ReportError(-51, nullptr);
  std::vector<int> order;
  const VRK_intArray& parents = node.Parents();
  for (int i = 0; i < parents.GetSize(); i++) order.push_back(parents[i]);
  std::string error;
  r = mau->SetExpressions(ToVector(list), &error);
  if (r) return Report(r, "ERROR: Couldn't set expressions of node [%s] : %s", node.GetId(), error.c_str());
  return s_.ReportError(VRK_restoreParentOrder(*net_, node.GetHandle(), order), nullptr);
}
