// The network's user-defined functions: replaced as a whole, once every
// node's definition accepts the new list.
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "equations/ext_function_container.h"
#include "equations/ext_function_installer.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The network as the installer sees it while it checks the new functions.
class FunctionHost : public VRK_extFunctionHost {
 public:
  explicit FunctionHost(VRK_network* network) : network_(network) {}

  int GetFirstNode() const override { return network_->GetFirstNode(); }
  int GetNextNode(int handle) const override { return network_->GetNextNode(handle); }
  std::string GetNodeId(int handle) const override {
    // A missing node or a null id becomes "", because a std::string must not be built from a null
    // pointer.
    const VRK_node* node = network_->GetNode(handle);
    return node != nullptr && node->GetId() != nullptr ? node->GetId() : "";
  }
  // No single function text is to blame when a node refuses the list.
  int CheckExternalFunctions(int handle, const VRK_extFunctionContainer& container,
                             int* failingIndex, std::string* message) override {
    // The definition's own position is received here only because the call needs it; it is not
    // passed on.
    int position = 0;
    std::string text;
    int status = network_->GetNode(handle)->GetDefinition()->CheckExternalFunctions(
        &container, position, text);
    // The outputs are written only on a refusal, so a node that accepts the list leaves the
    // caller's values as they were.
    if (status != 0) {
      if (failingIndex != nullptr) *failingIndex = -1;
      if (message != nullptr) *message = text;
    }
    return status;
  }
  void SetExternalFunctions(int handle, const VRK_extFunctionContainer& container) override {
    network_->GetNode(handle)->GetDefinition()->SetExternalFunctions(&container);
  }
  // Only remembers the container. The network's current one stays in place until SetExtFunctions
  // has seen the installer succeed.
  void InstallExtFunctions(VRK_extFunctionContainer* container) override { installed_ = container; }
  void InvalidateValues() override { network_->InvalidateValues(); }

  // Gives the container up to the caller, who then owns it; a second call returns null.
  VRK_extFunctionContainer* TakeInstalled() {
    VRK_extFunctionContainer* container = installed_;
    installed_ = nullptr;
    return container;
  }

 private:
  VRK_network* network_;
  VRK_extFunctionContainer* installed_ = nullptr;
};

}  // namespace

int VRK_network::SetExtFunctions(const std::vector<std::string>& texts, int* failingIndex,
                                 int* errorPosition, std::string* errorText) {
  // Reset first, so that values left from an earlier call cannot be taken for this one's error.
  if (failingIndex != nullptr) *failingIndex = -1;
  if (errorPosition != nullptr) *errorPosition = -1;
  if (errorText != nullptr) errorText->clear();
  FunctionHost host(this);
  int status =
      VRK_extFunctionInstaller::Install(host, texts, failingIndex, errorPosition, errorText);
  // A refused list returns before extFunctions_ is touched, so the network keeps its old
  // functions.
  if (status != 0) return status;
  // On the first installation extFunctions_ may be null, and deleting null does nothing.
  delete extFunctions_;
  extFunctions_ = host.TakeInstalled();
  return 0;
}

void VRK_network::GetExtFunctions(std::vector<std::string>& out, bool all) const {
  // Cleared even without a container, so the caller gets an empty list and not its old entries.
  out.clear();
  if (extFunctions_ != nullptr) extFunctions_->GetDefinitions(out, all);
}
