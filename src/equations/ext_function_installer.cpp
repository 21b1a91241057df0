/*
 * Swaps in a new set of user functions in two passes over the host's nodes. Parse builds a
 * container and asks every node to accept it; Install then re-links the nodes, hands the container
 * over and invalidates the values.
 */
#include "equations/ext_function_installer.h"

#include <memory>

#include "equations/ext_function_container.h"

VRK_extFunctionContainer* VRK_extFunctionInstaller::Parse(VRK_extFunctionHost& host,
                                                          const std::vector<std::string>& texts, int* failingIndex,
                                                          int* errorPosition, std::string* message) {
  // Freed on either failure return; release passes it to the caller on success.
  std::unique_ptr<VRK_extFunctionContainer> container(new VRK_extFunctionContainer);
  if (!container->SetDefinitions(texts, failingIndex, errorPosition, message)) return nullptr;
  for (int handle = host.GetFirstNode(); handle >= 0; handle = host.GetNextNode(handle)) {
    std::string reason;
    int index = -1;
    if (host.CheckExternalFunctions(handle, *container, &index, &reason) == 0) continue;
    if (failingIndex != nullptr) *failingIndex = index;
    if (errorPosition != nullptr) *errorPosition = 0;
    if (message != nullptr) *message = reason + " in node " + host.GetNodeId(handle);
    return nullptr;
  }
  return container.release();
}

int VRK_extFunctionInstaller::Install(VRK_extFunctionHost& host, const std::vector<std::string>& texts,
                                      int* failingIndex, int* errorPosition, std::string* message) {
  VRK_extFunctionContainer* container = Parse(host, texts, failingIndex, errorPosition, message);
  if (container == nullptr) return -4;
  // This pass starts only after every node has accepted, so a refusal leaves no node re-linked.
  for (int handle = host.GetFirstNode(); handle >= 0; handle = host.GetNextNode(handle))
    host.SetExternalFunctions(handle, *container);
  host.InstallExtFunctions(container);
  host.InvalidateValues();
  return 0;
}
