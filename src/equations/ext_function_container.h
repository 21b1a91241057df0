// VRK_extFunctionContainer: the user-defined functions of a network. Until
// the expression language is built, a container holds no functions and
// refuses every definition text.
#ifndef TARSK_EQUATIONS_EXT_FUNCTION_CONTAINER_H
#define TARSK_EQUATIONS_EXT_FUNCTION_CONTAINER_H

#include <string>
#include <vector>

class VRK_extFunctionContainer {
 public:
  // True when every text parsed; otherwise the failing text's index, the
  // error position and the message.
  bool SetDefinitions(const std::vector<std::string>& texts, int& failingIndex,
                      int& errorPosition, std::string& errorMessage);
  // Appends every definition as text; the flag keeps the deterministic ones.
  void GetDefinitions(std::vector<std::string>& out, bool deterministicOnly) const {}
};

#endif
