// Calls of the 64 built-in functions. The functions live in one constant,
// name-sorted table; a call node points at its row and hands a frame to the
// row's callback when it is evaluated.
#ifndef TARSK_EQUATIONS_STD_FUNCTION_H
#define TARSK_EQUATIONS_STD_FUNCTION_H

#include <string>
#include <vector>

#include "equations/expression_function.h"

class VRK_randGen;
class VRK_stdFunction;

// What a built-in's callback receives.
struct VRK_stdFunctionFrame {
  const VRK_stdFunction* call;
  VRK_evalContext* context;                       // may be null
  VRK_randGen* generator;                         // never null
  const std::vector<VRK_expression*>* arguments;  // the call's arguments
};

typedef double (*VRK_stdFunctionCallback)(const VRK_stdFunctionFrame& frame);
// Extra argument rule; on failure message receives the text that follows the
// function's name.
typedef bool (*VRK_stdFunctionChecker)(const VRK_stdFunction& call, std::string& message);

struct VRK_stdFunctionEntry {
  const char* name;  // as written in printed expressions
  int arity;         // -n: at least n
  VRK_stdFunctionCallback callback;
  VRK_stdFunctionChecker checker;  // may be null
  int random;                      // 1 when it draws random numbers
};

class VRK_stdFunction : public VRK_function {
 public:
  // A call of the built-in named name (any letter case), or null. paramCount
  // receives the number of parameters and atLeast whether more are allowed.
  static VRK_stdFunction* Create(const std::string& name, int* paramCount = nullptr, bool* atLeast = nullptr);
  // The row of name (any letter case), or null.
  static const VRK_stdFunctionEntry* FindEntry(const char* name);
  // The whole table, sorted by case-insensitive name.
  static const VRK_stdFunctionEntry* GetTable(int* count);
  // The generator of evaluations without one of their own, created on first
  // use and seeded from the clock.
  static VRK_randGen* GetDefaultGenerator();

  explicit VRK_stdFunction(const VRK_stdFunctionEntry* entry) : entry_(entry) {}

  using VRK_function::Accept;
  VRK_expression* Clone() const override;
  double Evaluate(VRK_evalContext* context) const override;
  const char* GetName() const override { return entry_->name; }
  bool IsRandom() const override { return entry_->random != 0; }
  // Runs the row's checker; the message is the name followed by its text.
  bool CheckArguments(std::string& message) const override;
  void Accept(VRK_functionVisitor& visitor) override;
  void Accept(VRK_constFunctionVisitor& visitor) const override;

  int GetArity() const { return entry_->arity; }
  const VRK_stdFunctionEntry* GetEntry() const { return entry_; }

 private:
  const VRK_stdFunctionEntry* entry_;
};

#endif
