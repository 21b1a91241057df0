// Default visits, function-visitor dispatch and the generic visitors behind
// the variable helpers of VRK_expression.
#include <algorithm>

#include "equations/expression.h"
#include "equations/expression_function.h"
#include "equations/expression_leaves.h"
#include "equations/expression_visitor.h"

// The default visits do nothing, so a derived visitor overrides just the node kinds it needs and
// passes over the rest.
VRK_expressionVisitor::~VRK_expressionVisitor() {}
void VRK_expressionVisitor::VisitVariable(VRK_variable*) {}
void VRK_expressionVisitor::VisitConstant(VRK_constant*) {}
void VRK_expressionVisitor::VisitTextLiteral(VRK_textLiteral*) {}
void VRK_expressionVisitor::VisitFunction(VRK_function*) {}
void VRK_expressionVisitor::VisitOperator(VRK_operator*) {}

VRK_constExpressionVisitor::~VRK_constExpressionVisitor() {}
void VRK_constExpressionVisitor::VisitVariable(const VRK_variable*) {}
void VRK_constExpressionVisitor::VisitConstant(const VRK_constant*) {}
void VRK_constExpressionVisitor::VisitTextLiteral(const VRK_textLiteral*) {}
void VRK_constExpressionVisitor::VisitFunction(const VRK_function*) {}
void VRK_constExpressionVisitor::VisitOperator(const VRK_operator*) {}

// The defaults leave the owning pointer as it is, so a node without an override stays in the tree.
VRK_mutatingExpressionVisitor::~VRK_mutatingExpressionVisitor() {}
void VRK_mutatingExpressionVisitor::VisitVariable(VRK_variable*, VRK_expression**) {}
void VRK_mutatingExpressionVisitor::VisitConstant(VRK_constant*, VRK_expression**) {}
void VRK_mutatingExpressionVisitor::VisitTextLiteral(VRK_textLiteral*, VRK_expression**) {}
void VRK_mutatingExpressionVisitor::VisitFunction(VRK_function*, VRK_expression**) {}
void VRK_mutatingExpressionVisitor::VisitOperator(VRK_operator*, VRK_expression**) {}

// The node calls back the visit for its own class. A derived visitor that overrides VisitFunction
// itself receives the calls there and loses this split unless it forwards to this version.
void VRK_functionVisitor::VisitFunction(VRK_function* node) { node->Accept(*this); }
void VRK_functionVisitor::VisitStdFunction(VRK_stdFunction*) {}
void VRK_functionVisitor::VisitExtFunction(VRK_extFunction*) {}
void VRK_functionVisitor::VisitUnknownFunction(VRK_unknownFunction*) {}

void VRK_constFunctionVisitor::VisitFunction(const VRK_function* node) { node->Accept(*this); }
void VRK_constFunctionVisitor::VisitStdFunction(const VRK_stdFunction*) {}
void VRK_constFunctionVisitor::VisitExtFunction(const VRK_extFunction*) {}
void VRK_constFunctionVisitor::VisitUnknownFunction(const VRK_unknownFunction*) {}

namespace {

// Keeps copies of both names, so a caller may pass a name that belongs to a node being renamed.
// The comparison uses GetName alone and does not look at a subscript.
class RenamingVisitor : public VRK_expressionVisitor {
 public:
  RenamingVisitor(const std::string& oldName, const std::string& newName) : oldName_(oldName), newName_(newName) {}
  void VisitVariable(VRK_variable* node) override {
    if (node->GetName() == oldName_) node->SetName(newName_);
  }

 private:
  std::string oldName_;
  std::string newName_;
};

class AssigningVisitor : public VRK_expressionVisitor {
 public:
  AssigningVisitor(const std::string& name, double value) : name_(name), value_(value) {}
  void VisitVariable(VRK_variable* node) override {
    if (node->GetName() != name_) return;
    // A matching node gets both changes together: its own value and slot index -1. Other variables
    // keep what they had.
    node->SetOwnValue(value_);
    node->SetSlotIndex(-1);
  }

 private:
  std::string name_;
  double value_;
};

// Counts occurrences, not distinct names: x+x*x gives 3 for x. Being a const visitor, it can run
// on a const tree.
class CountingVisitor : public VRK_constExpressionVisitor {
 public:
  explicit CountingVisitor(const std::string& name) : name_(name), count_(0) {}
  void VisitVariable(const VRK_variable* node) override {
    if (node->GetName() == name_) count_++;
  }
  int GetCount() const { return count_; }

 private:
  std::string name_;
  int count_;
};

// Writes straight into the caller's vector, which has to outlive the visitor. Names stay in the
// order they are first met; the linear search drops repeats, so x+y+x yields two names.
class GetVarsVisitor : public VRK_constExpressionVisitor {
 public:
  explicit GetVarsVisitor(std::vector<std::string>& names) : names_(names) {}
  void VisitVariable(const VRK_variable* node) override {
    if (std::find(names_.begin(), names_.end(), node->GetName()) == names_.end()) names_.push_back(node->GetName());
  }

 private:
  std::vector<std::string>& names_;
};

}  // namespace

void VRK_expression::RenameVariable(const std::string& oldName, const std::string& newName) {
  RenamingVisitor visitor(oldName, newName);
  Traverse(visitor);
}

void VRK_expression::AssignVariable(const std::string& name, double value) {
  AssigningVisitor visitor(name, value);
  Traverse(visitor);
}

int VRK_expression::CountVariable(const std::string& name) const {
  CountingVisitor visitor(name);
  Traverse(visitor);
  return visitor.GetCount();
}

void VRK_expression::GetVariables(std::vector<std::string>& names) const {
  // Old entries would count as already seen and stay in the result.
  names.clear();
  GetVarsVisitor visitor(names);
  Traverse(visitor);
}

// The result still belongs to the tree and is null when no variable has the name. The tree itself
// must not be null.
VRK_variable* VRK_findVariable(VRK_expression* tree, const std::string& name) {
  class FindVarVisitor : public VRK_expressionVisitor {
   public:
    explicit FindVarVisitor(const std::string& name) : found(nullptr), name_(name) {}
    void VisitVariable(VRK_variable* node) override {
      // The traversal is not stopped at a match, so the null test is what keeps the first one met.
      if (found == nullptr && node->GetName() == name_) found = node;
    }
    VRK_variable* found;

   private:
    std::string name_;
  };
  FindVarVisitor visitor(name);
  tree->Traverse(visitor);
  return visitor.found;
}
