// Visitor interfaces of expression trees. The plain visitors see binary and
// conditional operators through one VisitOperator and the three call classes
// through one VisitFunction; the function visitors split the calls again by
// letting the call dispatch back to the visit of its own class.
#ifndef TARSK_EQUATIONS_EXPRESSION_VISITOR_H
#define TARSK_EQUATIONS_EXPRESSION_VISITOR_H

class VRK_expression;
class VRK_variable;
class VRK_constant;
class VRK_textLiteral;
class VRK_function;
class VRK_operator;
class VRK_stdFunction;
class VRK_extFunction;
class VRK_unknownFunction;

class VRK_expressionVisitor {
 public:
  virtual ~VRK_expressionVisitor();
  virtual void VisitVariable(VRK_variable* node);
  virtual void VisitConstant(VRK_constant* node);
  virtual void VisitTextLiteral(VRK_textLiteral* node);
  virtual void VisitFunction(VRK_function* node);
  virtual void VisitOperator(VRK_operator* node);
};

class VRK_constExpressionVisitor {
 public:
  virtual ~VRK_constExpressionVisitor();
  virtual void VisitVariable(const VRK_variable* node);
  virtual void VisitConstant(const VRK_constant* node);
  virtual void VisitTextLiteral(const VRK_textLiteral* node);
  virtual void VisitFunction(const VRK_function* node);
  virtual void VisitOperator(const VRK_operator* node);
};

// Each visit also receives the address of the pointer that owns the node; a
// visitor may replace a leaf through it (deleting the old node).
class VRK_mutatingExpressionVisitor {
 public:
  virtual ~VRK_mutatingExpressionVisitor();
  virtual void VisitVariable(VRK_variable* node, VRK_expression** owner);
  virtual void VisitConstant(VRK_constant* node, VRK_expression** owner);
  virtual void VisitTextLiteral(VRK_textLiteral* node, VRK_expression** owner);
  virtual void VisitFunction(VRK_function* node, VRK_expression** owner);
  virtual void VisitOperator(VRK_operator* node, VRK_expression** owner);
};

class VRK_functionVisitor : public VRK_expressionVisitor {
 public:
  // Dispatches to the visit of the call's own class.
  void VisitFunction(VRK_function* node) override;
  virtual void VisitStdFunction(VRK_stdFunction* node);
  virtual void VisitExtFunction(VRK_extFunction* node);
  virtual void VisitUnknownFunction(VRK_unknownFunction* node);
};

class VRK_constFunctionVisitor : public VRK_constExpressionVisitor {
 public:
  void VisitFunction(const VRK_function* node) override;
  virtual void VisitStdFunction(const VRK_stdFunction* node);
  virtual void VisitExtFunction(const VRK_extFunction* node);
  virtual void VisitUnknownFunction(const VRK_unknownFunction* node);
};

#endif
