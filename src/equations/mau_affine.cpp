// A MAU cell read as an affine function of the utility parents: the form in
// which a solver can apply it to the utilities of every configuration of
// their parents and still get what it gives for their expected utilities.
#include <map>
#include <string>
#include <vector>

#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "equations/expression_matrix.h"
#include "equations/expression_operators.h"
#include "equations/mau_def.h"
#include "equations/std_function.h"

namespace {

// c + the sum of a_v times v over the variables v.
struct Affine {
  double constant = 0;
  std::map<std::string, double> coefficients;

  void Scale(double by) {
    constant *= by;
    for (auto& term : coefficients) term.second *= by;
  }
  void Add(const Affine& other, double sign) {
    constant += sign * other.constant;
    for (const auto& term : other.coefficients) coefficients[term.first] += sign * term.second;
  }
};

// The expression's value (its own sign applied) as an affine form: sums and
// differences of affine parts, products with and quotients by parts that
// name no variable, and calls of Sum over affine parts. Anything else that
// names a variable is no such form.
bool ToAffine(const VRK_expression& e, Affine& out) {
  out = Affine();
  std::vector<std::string> names;
  e.GetVariables(names);
  if (names.empty()) {
    out.constant = e.Evaluate(nullptr) * e.GetSign();
    return true;
  }
  int kind = e.GetKind();
  // The built-in Sum is the sum of its arguments: affine when each is. No
  // other built-in is linear whatever its arguments (Choose, If and Switch
  // pick an argument by the value of another, Max and Min by comparing them).
  if (kind == VRK_expression::kFunction) {
    const VRK_stdFunction* call = dynamic_cast<const VRK_stdFunction*>(&e);
    if (call == nullptr || call->GetEntry() != VRK_stdFunction::FindEntry("Sum")) return false;
    for (const VRK_expression* argument : call->GetArguments()) {
      Affine term;
      if (argument == nullptr || !ToAffine(*argument, term)) return false;
      out.Add(term, 1.0);
    }
    out.Scale(e.GetSign());
    return true;
  }
  if (kind == VRK_expression::kVariable) {
    const VRK_variable& variable = static_cast<const VRK_variable&>(e);
    if (variable.GetSubscript() != nullptr) return false;
    out.coefficients[variable.GetName()] = e.GetSign();
    return true;
  }
  if (kind != VRK_expression::kPlus && kind != VRK_expression::kMinus && kind != VRK_expression::kMultiply &&
      kind != VRK_expression::kDivide)
    return false;
  const VRK_binaryOperator& op = static_cast<const VRK_binaryOperator&>(e);
  Affine left, right;
  if (op.GetLeft() == nullptr || op.GetRight() == nullptr || !ToAffine(*op.GetLeft(), left) ||
      !ToAffine(*op.GetRight(), right))
    return false;
  if (kind == VRK_expression::kPlus || kind == VRK_expression::kMinus) {
    out = left;
    out.Add(right, kind == VRK_expression::kPlus ? 1.0 : -1.0);
  } else if (kind == VRK_expression::kMultiply && left.coefficients.empty()) {
    out = right;
    out.Scale(left.constant);
  } else if (kind == VRK_expression::kMultiply && right.coefficients.empty()) {
    out = left;
    out.Scale(right.constant);
  } else if (kind == VRK_expression::kDivide && right.coefficients.empty()) {
    out = left;
    out.Scale(1.0 / right.constant);
  } else {
    return false;
  }
  out.Scale(e.GetSign());
  return true;
}

}  // namespace

bool VRK_mau::AffineCell(int cell, double& constant, std::vector<double>& coefficients) const {
  VRK_intArray parents;
  GetUtilityParents(parents);
  int n = parents.GetSize();
  constant = 0;
  coefficients.assign(static_cast<size_t>(n), 0.0);
  if (!expressions_) {
    if (n == 0) return cell >= 0;
    if (cell < 0 || (cell + 1) * n > weights_.GetSize()) return false;
    for (int k = 0; k < n; k++) coefficients[static_cast<size_t>(k)] = weights_[cell * n + k];
    return true;
  }
  if (cell < 0 || cell >= expressions_->GetNumberOfCells() || expressions_->GetCell(cell) == nullptr) return false;
  Affine form;
  if (!ToAffine(*expressions_->GetCell(cell), form)) return false;
  constant = form.constant;
  size_t named = 0;
  for (int k = 0; k < n; k++) {
    auto term = form.coefficients.find(GetIdOf(parents[k]));
    if (term == form.coefficients.end()) continue;
    coefficients[static_cast<size_t>(k)] = term->second;
    named++;
  }
  // A variable that is no utility parent has no value to take.
  return named == form.coefficients.size();
}
