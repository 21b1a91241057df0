// VRK_nodeEquation: one equation "left = right" of an equation node (its own
// equation, or a temporal equation of a plate node). The left side is
// normally the node's variable. Two flags tell the owner whether the
// equation is random and whether it is a constant (names no variable but the
// node itself).
#ifndef TARSK_EQUATIONS_NODE_EQUATION_H
#define TARSK_EQUATIONS_NODE_EQUATION_H

#include <string>
#include <utility>
#include <vector>

class VRK_expression;
class VRK_evalContext;
class VRK_equationPatcher;
class VRK_extFunctionContainer;
class VRK_subscript;

// Source positions of the parsed nodes of an equation, by node.
typedef std::vector<std::pair<const VRK_expression*, int>> VRK_nodePositions;
// (variable name, value) pairs to substitute.
typedef std::vector<std::pair<std::string, double>> VRK_nameValuePairs;

class VRK_nodeEquation {
 public:
  // With an identifier: identifier{subscript} = 0; without: empty.
  explicit VRK_nodeEquation(const char* nodeId = nullptr, const VRK_subscript* subscript = nullptr);
  VRK_nodeEquation(const VRK_nodeEquation& other);
  VRK_nodeEquation& operator=(const VRK_nodeEquation& other);
  ~VRK_nodeEquation();

  // 0; -2 when the text does not parse (the parser's message and position
  // are written); -3 when its top-level operator is not "=". A failed parse
  // leaves the equation empty.
  int Parse(const std::string& text, int* errorPosition, std::string* errorText, VRK_nodePositions* positions,
            const VRK_extFunctionContainer* container);
  // Replaces out with left=right.
  void ToString(std::string& out) const;

  void RenameVariable(const std::string& oldName, const std::string& newName);
  bool UsesVariable(const std::string& name) const;
  // Names of the left side, then those of the right side not on the left.
  void GetVariables(std::vector<std::string>& names) const;
  void Bind(VRK_evalContext& context);
  // Replaces every variable named in pairs by its value (the first pair of a
  // name wins); -3 and no change when a name does not occur.
  int SubstituteValues(const VRK_nameValuePairs& pairs);
  // node{subscript} = p1 + p2 + ... (0 for no parents).
  void SetSum(const std::string& nodeName, const std::vector<std::string>& parents,
              const VRK_subscript* subscript);
  // Adds name{subscript} as a further term of the right side (replacing a
  // right side that is the constant 0).
  void AddTerm(const std::string& name, const VRK_subscript* subscript);
  void ApplyPatcher(VRK_equationPatcher& patcher);
  // Gives every user-function call a fresh copy of container's definition.
  void PatchExtFunctions(const VRK_extFunctionContainer* container);
  void UpdateFlags();

  VRK_expression* GetLeft() const { return left_; }
  VRK_expression* GetRight() const { return right_; }
  bool IsRandom() const { return random_; }
  bool IsConstant() const { return constant_; }

 private:
  void Clear();

  VRK_expression* left_;
  VRK_expression* right_;
  bool random_;
  bool constant_;
};

#endif
