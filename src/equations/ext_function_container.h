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
  // error position and the message are written.
  bool SetDefinitions(const std::vector<std::string>& texts, int* failingIndex, int* errorPosition,
                      std::string* message);
  // Appends the text of every definition; with includeRandom false only the
  // deterministic ones.
  void GetDefinitions(std::vector<std::string>& texts, bool includeRandom = true) const {}
};

#endif
