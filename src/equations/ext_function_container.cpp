/*
 * Turns texts such as f(a, b) = a + b into checked "=" trees and keeps them in an ordered list
 * that is searched by name. AddDefinition passes the container itself to the parser as the maker
 * of calls, so a text can use the definitions already listed, and then binds the body's parameters
 * to value indices. Calls hold clones of list entries. For existing expressions, CheckExtFunctions
 * has to come before PatchExtFunctions, because patching does not compare parameter counts.
 */
#include "equations/ext_function_container.h"

#include "equations/eval_context.h"
#include "equations/expression_leaves.h"
#include "equations/expression_operators.h"
#include "equations/expression_parser.h"
#include "equations/expression_visitor.h"
#include "equations/ext_function.h"
#include "equations/name_compare.h"

namespace {

// Parser of definition texts: the first name in call position that nobody
// knows becomes the header of the new function; every other call must name
// a built-in or an earlier definition.
class ExtFunctionParser : public VRK_expressionParser {
 public:
  ExtFunctionParser() : header_(nullptr) {}

  // The base class tries first, so a name it can resolve never becomes the header. In f(x) = f(x)
  // + 1 the first f becomes the header; the second is refused, since f joins the list only after
  // the whole text has been accepted.
  bool CreateFunction(const std::string& name, VRK_function*& call, int& paramCount, bool& atLeast) override {
    if (VRK_expressionParser::CreateFunction(name, call, paramCount, atLeast)) return true;
    if (header_ != nullptr) return false;
    header_ = new VRK_unknownFunction(name);
    call = header_;
    // Zero or more arguments: the header itself defines how many there are.
    paramCount = 0;
    atLeast = true;
    return true;
  }

  // Calls before the header would redefine a known function.
  VRK_expression* ValidateFunction(VRK_function* call, std::string& errorText) override {
    // A null header_ means this call was resolved as a known function before an unknown name
    // turned up, as in Sum(x) = x.
    if (header_ != nullptr) return call;
    errorText = "Cannot redefine function ";
    errorText += call->GetName();
    return nullptr;
  }

 private:
  // Not deleted here: the node is handed out through call, and the pointer only tells whether a
  // header was found.
  VRK_unknownFunction* header_;
};

// A call whose name is not in the container keeps the copy it already has.
class PatchingVisitor : public VRK_functionVisitor {
 public:
  explicit PatchingVisitor(const VRK_extFunctionContainer* container) : container_(container) {}
  void VisitExtFunction(VRK_extFunction* call) override {
    int index = container_->FindDefinition(call->GetName());
    if (index >= 0) call->SetDefinition(container_->GetDefinition(index));
  }

 private:
  const VRK_extFunctionContainer* container_;
};

// Records the first call that the container cannot serve. An empty message_ stands for success, so
// each failure must set a text.
class CompatCheckVisitor : public VRK_constFunctionVisitor {
 public:
  CompatCheckVisitor(const VRK_extFunctionContainer* container, bool allowRandom)
      : container_(container), allowRandom_(allowRandom), failingIndex_(-1) {}

  void VisitExtFunction(const VRK_extFunction* call) override {
    if (!message_.empty()) return;
    std::string name = call->GetName();
    int index = container_ != nullptr ? container_->FindDefinition(name) : -1;
    if (index < 0) {
      failingIndex_ = -1;
      message_ = name + ": function not found";
      return;
    }
    const VRK_operatorEQ* definition = container_->GetDefinition(index);
    int parameters = static_cast<const VRK_function*>(definition->GetLeft())->GetNumberOfArguments();
    if (call->GetNumberOfArguments() != parameters) {
      failingIndex_ = index;
      // The failure is reported against the definition, so the number is what the call needs: f(1,
      // 2) against f(a) = a gives the index of f and a count of 2.
      message_ = name + ": expected parameter count is " + std::to_string(call->GetNumberOfArguments());
      return;
    }
    if (!allowRandom_ && !definition->GetRight()->IsDeterministic()) {
      failingIndex_ = index;
      message_ = name + ": random number generators not allowed";
    }
  }

  int GetFailingIndex() const { return failingIndex_; }
  const std::string& GetMessage() const { return message_; }

 private:
  const VRK_extFunctionContainer* container_;
  bool allowRandom_;
  int failingIndex_;
  std::string message_;
};

// Returns false so that a check can report and leave in one statement; null outputs are skipped.
bool Fail(int position, const std::string& text, int* errorPosition, std::string* message) {
  if (errorPosition != nullptr) *errorPosition = position;
  if (message != nullptr) *message = text;
  return false;
}

int PositionOf(const VRK_positionMap& positions, const VRK_expression* node) {
  auto it = positions.find(node);
  return it == positions.end() ? 0 : it->second;
}

// Checks header and body of a parsed "=" tree and binds the body's
// parameters to the value indices 0, 1, ... in header order.
bool ValidateDefinition(VRK_operatorEQ* definition, const VRK_positionMap& positions, int* errorPosition,
                        std::string* message) {
  VRK_expression* left = definition->GetLeft();
  VRK_expression* body = definition->GetRight();
  // The parser takes the first unknown call as header wherever it stands, so x = f(y) gets this
  // far and is stopped here. The casts of GetLeft() to a function throughout the container rely on
  // this check.
  if (left->GetKind() != VRK_expression::kFunction)
    return Fail(0, "Function name required on the LHS", errorPosition, message);
  std::vector<std::string> used;
  body->GetVariables(used);
  VRK_evalContext context(16);
  const VRK_function* header = static_cast<const VRK_function*>(left);
  for (const VRK_expression* parameter : header->GetArguments()) {
    int position = PositionOf(positions, parameter);
    if (parameter->GetKind() != VRK_expression::kVariable)
      return Fail(position, "Parameter name required", errorPosition, message);
    const std::string& name = static_cast<const VRK_variable*>(parameter)->GetName();
    if (context.FindVariable(name) >= 0)
      return Fail(position, name + ": duplicate parameter name", errorPosition, message);
    // Each parameter has to occur in the body: f(a, b) = a fails at b.
    bool inBody = false;
    for (const std::string& u : used) inBody = inBody || u == name;
    if (!inBody) return Fail(position, name + ": parameter not found in function body", errorPosition, message);
    context.AddVariable(name);
  }
  // The reverse check: f(a) = a + c fails at c. After both loops the body's variables and the
  // parameters are the same names, so Bind has an index for each.
  for (const std::string& name : used) {
    if (context.FindVariable(name) < 0)
      return Fail(PositionOf(positions, VRK_findVariable(body, name)), name + ": not a function parameter",
                  errorPosition, message);
  }
  // Bound only once all checks have passed. In f(a, b) = b - a, a reads value 0 and b value 1, the
  // order in which VRK_extFunction::Evaluate stores the arguments.
  body->Bind(context);
  return true;
}

}  // namespace

VRK_extFunctionFactory::~VRK_extFunctionFactory() {}

// Clones the trees, because each container deletes its own; shared pointers would be deleted
// twice.
VRK_extFunctionContainer::VRK_extFunctionContainer(const VRK_extFunctionContainer& other) {
  definitions_.reserve(other.definitions_.size());
  for (const VRK_operatorEQ* definition : other.definitions_)
    definitions_.push_back(static_cast<VRK_operatorEQ*>(definition->Clone()));
}

VRK_extFunctionContainer::~VRK_extFunctionContainer() {
  for (VRK_operatorEQ* definition : definitions_) delete definition;
}

bool VRK_extFunctionContainer::SetDefinitions(const std::vector<std::string>& texts, int* failingIndex,
                                              int* errorPosition, std::string* message) {
  std::vector<VRK_operatorEQ*> kept;
  // Starting from an empty list lets the new texts reuse old names and keeps them from calling
  // definitions that are about to go.
  kept.swap(definitions_);
  for (size_t i = 0; i < texts.size(); i++) {
    if (AddDefinition(texts[i], errorPosition, message)) continue;
    // Undo: the new trees are deleted, then the swap brings the old list back. The stale pointers
    // end up in kept, which is dropped without touching them.
    for (VRK_operatorEQ* definition : definitions_) delete definition;
    definitions_.swap(kept);
    if (failingIndex != nullptr) *failingIndex = static_cast<int>(i);
    return false;
  }
  // The previous definitions are not referenced by any call (every call owns
  // a copy of what it calls), so they can go.
  for (VRK_operatorEQ* definition : kept) delete definition;
  return true;
}

// Appends to what texts already holds. With random definitions left out, a text's place need not
// match its index in the container.
void VRK_extFunctionContainer::GetDefinitions(std::vector<std::string>& texts, bool includeRandom) const {
  for (const VRK_operatorEQ* definition : definitions_) {
    if (!includeRandom && !definition->GetRight()->IsDeterministic()) continue;
    std::string text;
    definition->ToStringSigned(text);
    texts.push_back(text);
  }
}

// The parsed tree belongs to this method until push_back, so both later refusals delete it. The
// list grows only on success.
bool VRK_extFunctionContainer::AddDefinition(const std::string& text, int* errorPosition, std::string* message) {
  ExtFunctionParser parser;
  VRK_positionMap positions;
  VRK_expression* root = parser.Parse(text, message, errorPosition, &positions, this);
  if (root == nullptr) return false;
  if (root->GetKind() != VRK_expression::kEQ) {
    delete root;
    return Fail(0, "Missing toplevel =", errorPosition, message);
  }
  VRK_operatorEQ* definition = static_cast<VRK_operatorEQ*>(root);
  if (!ValidateDefinition(definition, positions, errorPosition, message)) {
    delete root;
    return false;
  }
  definitions_.push_back(definition);
  return true;
}

// The new call gets its own clone of the definition, and atLeast false makes the parameter count
// exact.
bool VRK_extFunctionContainer::CreateFunction(const std::string& name, VRK_function*& call, int& paramCount,
                                              bool& atLeast) const {
  int index = FindDefinition(name);
  if (index < 0) return false;
  const VRK_operatorEQ* definition = definitions_[static_cast<size_t>(index)];
  call = new VRK_extFunction(static_cast<VRK_operatorEQ*>(definition->Clone()));
  paramCount = static_cast<const VRK_function*>(definition->GetLeft())->GetNumberOfArguments();
  atLeast = false;
  return true;
}

int VRK_extFunctionContainer::FindDefinition(const std::string& name) const {
  for (size_t i = 0; i < definitions_.size(); i++) {
    const VRK_function* header = static_cast<const VRK_function*>(definitions_[i]->GetLeft());
    if (VRK_compareNoCase(header->GetName(), name.c_str()) == 0) return static_cast<int>(i);
  }
  return -1;
}

// A null expression passes. The outputs are written only on failure, and failingIndex is then -1
// if the name was not found.
bool VRK_expression::CheckExtFunctions(const VRK_extFunctionContainer* container, const VRK_expression* expression,
                                       bool allowRandom, int* failingIndex, std::string* message) {
  if (expression == nullptr) return true;
  CompatCheckVisitor visitor(container, allowRandom);
  expression->Traverse(visitor);
  if (visitor.GetMessage().empty()) return true;
  if (failingIndex != nullptr) *failingIndex = visitor.GetFailingIndex();
  if (message != nullptr) *message = visitor.GetMessage();
  return false;
}

void VRK_expression::PatchExtFunctions(const VRK_extFunctionContainer* container, VRK_expression* expression) {
  if (container == nullptr || expression == nullptr) return;
  PatchingVisitor visitor(container);
  expression->Traverse(visitor);
}
