/*
 * Checks and collects one variable name at a time while an expression is traversed. The first
 * refusal stays in error and switches off later checks, so a caller can share one visitor among
 * several expressions and test error after each.
 */
#include "equations/mau_var_visitor.h"

#include <algorithm>
#include <cstring>

#include "equations/expression_leaves.h"
#include "network/network.h"
#include "network/node.h"

void MauVarVisitor::VisitVariable(const VRK_variable* node) {
  const std::string& name = node->GetName();
  if (context != nullptr && error.empty()) {
    const std::vector<std::string>& allowed = context->allowed;
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      const VRK_network* network = context->network;
      const VRK_node* own = network->GetNode(context->handle);
      if (own != nullptr && name == own->GetId()) {
        error = "self-references not allowed";
      } else {
        error = "unknown identifier '" + name + "'";
        for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h))
          if (std::strcmp(network->GetNode(h)->GetId(), name.c_str()) == 0) {
            error = "only non-descendant utility/ALU/MAU nodes are allowed";
            break;
          }
      }
    }
  }
  // Refused names are collected too, so the set is only fit for use while error is empty.
  if (names != nullptr) names->insert(name);
}
