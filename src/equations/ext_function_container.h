// VRK_extFunctionContainer: the user-defined functions of a network, parsed
// from texts name(p1, p2, ...) = body. A body may call the built-ins and the
// functions defined by earlier texts of the same list; recursion and forward
// references are refused as unknown functions.
#ifndef TARSK_EQUATIONS_EXT_FUNCTION_CONTAINER_H
#define TARSK_EQUATIONS_EXT_FUNCTION_CONTAINER_H

#include <string>
#include <vector>

class VRK_function;
class VRK_operatorEQ;

// Maker of user-function calls, asked by the parser for names that are not
// built-ins.
class VRK_extFunctionFactory {
 public:
  virtual ~VRK_extFunctionFactory();
  virtual bool CreateFunction(const std::string& name, VRK_function*& call, int& paramCount,
                              bool& atLeast) const = 0;
};

class VRK_extFunctionContainer : public VRK_extFunctionFactory {
 public:
  VRK_extFunctionContainer() {}
  VRK_extFunctionContainer(const VRK_extFunctionContainer& other);
  VRK_extFunctionContainer& operator=(const VRK_extFunctionContainer&) = delete;
  ~VRK_extFunctionContainer() override;

  // Replaces the list by the definitions parsed from texts, in order. On the
  // first text that fails, the previous list stays, and the failing index,
  // the error position and the message are written.
  bool SetDefinitions(const std::vector<std::string>& texts, int* failingIndex, int* errorPosition,
                      std::string* message);
  // Appends the text of every definition; with includeRandom false only the
  // deterministic ones.
  void GetDefinitions(std::vector<std::string>& texts, bool includeRandom = true) const;
  // Parses, validates and appends one definition.
  bool AddDefinition(const std::string& text, int* errorPosition, std::string* message);

  // A call of the definition named name (any letter case).
  bool CreateFunction(const std::string& name, VRK_function*& call, int& paramCount,
                      bool& atLeast) const override;
  // Index of the first definition named name (any letter case), -1 when none.
  int FindDefinition(const std::string& name) const;
  int GetNumberOfDefinitions() const { return static_cast<int>(definitions_.size()); }
  const VRK_operatorEQ* GetDefinition(int i) const { return definitions_[static_cast<size_t>(i)]; }

 private:
  std::vector<VRK_operatorEQ*> definitions_;
};

#endif
