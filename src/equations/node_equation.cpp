/*
 * Holds a node's equation as two expression trees, one for each side of the '=', and keeps two
 * flags that tell whether it draws random numbers and whether it is constant. The object owns both
 * trees: Clear deletes them, and copies clone them. Parsing, substitution and patching rewrite the
 * trees and then call UpdateFlags to derive the flags again, while SetSum and AddTerm set them
 * directly because their result is known. Any new method that changes a tree must do one or the
 * other.
 */
#include "equations/node_equation.h"

#include "equations/equation_patcher.h"
#include "equations/expression.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/expression_parser.h"

namespace {

// Gives every user-function call of both sides a fresh copy of the
// container's definition of its name.
class ExtFxnPatcher : public VRK_equationPatcher {
 public:
  // The container is held as a bare pointer and must outlive the patcher.
  explicit ExtFxnPatcher(const VRK_extFunctionContainer* container) : container_(container) {}
  void Patch(VRK_expression** left, VRK_expression** right) override {
    VRK_expression::PatchExtFunctions(container_, *left);
    VRK_expression::PatchExtFunctions(container_, *right);
  }

 private:
  const VRK_extFunctionContainer* container_;
};

// Replaces every variable named in the pairs by a constant of its value,
// keeping the variable's sign.
class VarToConstVisitor : public VRK_mutatingExpressionVisitor {
 public:
  explicit VarToConstVisitor(const VRK_nameValuePairs& pairs) : pairs_(pairs) {}
  // The slot that holds the node is passed along so that the constant can take its place there.
  // The first pair with the name wins, and returning at once keeps the loop from reading the node
  // after it was replaced.
  void VisitVariable(VRK_variable* node, VRK_expression** owner) override {
    for (const auto& pair : pairs_) {
      if (pair.first != node->GetName()) continue;
      VRK_replaceByConstant(node, owner, pair.second);
      return;
    }
  }

 private:
  const VRK_nameValuePairs& pairs_;
};

int CountNames(const VRK_expression* side) {
  if (side == nullptr) return 0;
  std::vector<std::string> names;
  side->GetVariables(names);
  return static_cast<int>(names.size());
}

}  // namespace

// A null nodeId leaves an equation with no sides and both flags false; otherwise it starts as a
// sum over no parents, which counts as constant.
VRK_nodeEquation::VRK_nodeEquation(const char* nodeId, const VRK_subscript* subscript)
    : left_(nullptr), right_(nullptr), random_(false), constant_(false) {
  if (nodeId != nullptr) SetSum(nodeId, std::vector<std::string>(), subscript);
}

VRK_nodeEquation::VRK_nodeEquation(const VRK_nodeEquation& other)
    : left_(other.left_ != nullptr ? other.left_->Clone() : nullptr),
      right_(other.right_ != nullptr ? other.right_->Clone() : nullptr),
      random_(other.random_),
      constant_(other.constant_) {}

VRK_nodeEquation& VRK_nodeEquation::operator=(const VRK_nodeEquation& other) {
  if (this == &other) return *this;
  // Both sides are cloned before the old trees are deleted, so an exception while cloning leaves
  // this equation's sides in place.
  VRK_expression* left = other.left_ != nullptr ? other.left_->Clone() : nullptr;
  VRK_expression* right = other.right_ != nullptr ? other.right_->Clone() : nullptr;
  Clear();
  left_ = left;
  right_ = right;
  random_ = other.random_;
  constant_ = other.constant_;
  return *this;
}

VRK_nodeEquation::~VRK_nodeEquation() { Clear(); }

// The flags are not reset here, so each caller that goes on using the object sets them itself. The
// null pointers make a second call harmless.
void VRK_nodeEquation::Clear() {
  delete left_;
  delete right_;
  left_ = right_ = nullptr;
}

// The old equation is dropped before the text is read, so after a failure the object is empty with
// both flags false, and a caller that wants the old one back must keep a copy. Returns -2 for a
// text that doesn't parse and -3 for one without '=' at the top. positions is written only on
// success.
int VRK_nodeEquation::Parse(const std::string& text, int* errorPosition, std::string* errorText,
                            VRK_nodePositions* positions, const VRK_extFunctionContainer* container) {
  Clear();
  random_ = constant_ = false;
  VRK_positionMap map;
  VRK_expression* root =
      VRK_expression::Parse(text, errorPosition, errorText, positions != nullptr ? &map : nullptr, container);
  if (root == nullptr) return -2;
  if (root->GetKind() != VRK_expression::kEQ) {
    // "y = c ? a : b" reads as "(y = c) ? a : b": the conditional binds
    // loosest of all, so its '=' is a comparison inside the condition.
    bool conditional = root->GetKind() == VRK_expression::kConditional &&
                       static_cast<VRK_operatorConditional*>(root)->GetCondition()->GetKind() == VRK_expression::kEQ;
    delete root;
    if (errorText != nullptr)
      *errorText = conditional ? "Toplevel '=' sign missing in equation: '?:' binds more loosely than '=', so the "
                                 "conditional needs parentheses, as in y = (c ? a : b)"
                               : "Toplevel '=' sign missing in equation";
    return -3;
  }
  VRK_binaryOperator* equals = static_cast<VRK_binaryOperator*>(root);
  left_ = equals->GetLeft();
  right_ = equals->GetRight();
  // The '=' node must let go of its operands before it is deleted, or it would take both sides
  // with it.
  equals->ReleaseOperands();
  delete equals;
  UpdateFlags();
  if (positions != nullptr) {
    positions->clear();
    positions->reserve(map.size());
    for (const auto& entry : map) positions->emplace_back(entry.first, entry.second);
  }
  return 0;
}

void VRK_nodeEquation::ToString(std::string& out) const {
  if (left_ == nullptr && right_ == nullptr) {
    out.clear();  // an empty equation has no text
    return;
  }
  VRK_binaryOperator::PrintOperands(out, left_, "=", 0, right_);
}

void VRK_nodeEquation::RenameVariable(const std::string& oldName, const std::string& newName) {
  if (left_ != nullptr) left_->RenameVariable(oldName, newName);
  if (right_ != nullptr) right_->RenameVariable(oldName, newName);
}

bool VRK_nodeEquation::UsesVariable(const std::string& name) const {
  return (left_ != nullptr && left_->CountVariable(name) > 0) || (right_ != nullptr && right_->CountVariable(name) > 0);
}

// Names of the left side come first, then those of the right side that the left lacks: "y = a + y"
// gives y, a.
void VRK_nodeEquation::GetVariables(std::vector<std::string>& names) const {
  names.clear();
  if (left_ != nullptr) left_->GetVariables(names);
  if (right_ == nullptr) return;
  std::vector<std::string> more;
  right_->GetVariables(more);
  // Fixed before anything is appended, so names from the right are compared only with those of the
  // left.
  size_t leftCount = names.size();
  for (const std::string& name : more) {
    bool onLeft = false;
    for (size_t i = 0; i < leftCount && !onLeft; i++) onLeft = names[i] == name;
    if (!onLeft) names.push_back(name);
  }
}

void VRK_nodeEquation::Bind(VRK_evalContext& context) {
  if (left_ != nullptr) left_->Bind(context);
  if (right_ != nullptr) right_->Bind(context);
}

// Every name is looked up before anything is replaced, so -3 means that the equation is unchanged.
// Names on the left side count as well.
int VRK_nodeEquation::SubstituteValues(const VRK_nameValuePairs& pairs) {
  for (const auto& pair : pairs)
    if (!UsesVariable(pair.first)) return -3;
  VarToConstVisitor visitor(pairs);
  // The address of the member is passed because the whole side may be a single variable: in "y =
  // a", replacing a has to change right_ itself.
  if (left_ != nullptr) left_->Traverse(visitor, &left_);
  if (right_ != nullptr) right_->Traverse(visitor, &right_);
  UpdateFlags();
  return 0;
}

void VRK_nodeEquation::SetSum(const std::string& nodeName, const std::vector<std::string>& parents,
                              const VRK_subscript* subscript) {
  VRK_expression* left = new VRK_variable(nodeName, subscript);
  VRK_expression* right = VRK_expression::MakeSum(parents);
  // The old trees go only after the new ones are built, so nodeName may refer to a string inside
  // the old equation.
  Clear();
  left_ = left;
  right_ = right;
  random_ = false;
  constant_ = parents.empty();
}

// The added variable means that the equation is no longer constant. random_ stays as it was, since
// a plain variable draws nothing.
void VRK_nodeEquation::AddTerm(const std::string& name, const VRK_subscript* subscript) {
  right_ = VRK_expression::AddTerm(right_, name, subscript);
  constant_ = false;
}

// The patcher gets the addresses of both sides and may replace either one entirely. The flags are
// derived again because new content can add or remove random draws and variables.
void VRK_nodeEquation::ApplyPatcher(VRK_equationPatcher& patcher) {
  patcher.Patch(&left_, &right_);
  UpdateFlags();
}

void VRK_nodeEquation::PatchExtFunctions(const VRK_extFunctionContainer* container) {
  ExtFxnPatcher patcher(container);
  ApplyPatcher(patcher);
}

void VRK_nodeEquation::UpdateFlags() {
  bool deterministic = (left_ == nullptr || left_->IsDeterministic()) && (right_ == nullptr || right_->IsDeterministic());
  // A random equation is never a constant, whatever it was before a patcher
  // rewrote it: a constant one is read once and cuts its node off from its
  // children, which would freeze a draw (the slice-0 equation of a plate
  // node, installed over the node's default "x = 0", is such a case).
  if (!deterministic) {
    random_ = true;
    constant_ = false;
    return;
  }
  random_ = false;
  // Constant means exactly one name over both sides, normally the node's own. "x = 0" counts 1 + 0
  // and is constant; "x = a + 1" counts 1 + 1 and is not, until SubstituteValues replaces a by a
  // number.
  constant_ = CountNames(left_) + CountNames(right_) == 1;
}
