// Reading and setting which node values count as up to date.
#ifndef TARSK_TESTS_SUPPORT_VALUE_VALIDITY_H
#define TARSK_TESTS_SUPPORT_VALUE_VALIDITY_H

#include <string>
#include <vector>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

inline VRK_nodeVal* Value(VRK_network& network, int handle) { return network.GetNode(handle)->GetValue(); }

inline void MarkAllValid(VRK_network& network) {
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) Value(network, h)->MarkValid();
}

// The handles of the nodes whose values are not valid, ascending.
inline std::vector<int> Invalid(VRK_network& network) {
  std::vector<int> out;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (!Value(network, h)->IsValid()) out.push_back(h);
  return out;
}

// The flags and evidence of every node ("handle:flags/evidence ", -1 for
// none), as one text to compare states by.
inline std::string FlagsAndEvidence(VRK_network& network) {
  std::string out;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_nodeVal* value = Value(network, h);
    out += std::to_string(h) + ":" + std::to_string(value->GetFlags()) + "/" +
           std::to_string(value->HasEvidence() ? value->GetEvidence() : -1) + " ";
  }
  return out;
}

// Per node of `handles`, by identifier: its evidence (i implied, c set by
// intervention; implied outcomes left out unless `implied`), its
// likelihoods, and whether it is a target (when `targets`), as one text to
// compare evidence states by.
inline std::string EvidenceText(VRK_network& network, const std::vector<int>& handles, bool implied = true,
                                bool targets = true) {
  std::string out;
  for (int h : handles) {
    const VRK_nodeVal* value = Value(network, h);
    out += std::string(network.GetNode(h)->GetId()) + ":";
    if (value->HasRealEvidence() || (implied && value->HasEvidence()))
      out += std::to_string(value->GetEvidence()) + (value->HasPropagatedEvidence() ? "i" : "") +
             (value->IsControlled() ? "c" : "");
    std::vector<double> likelihoods;
    if (value->GetVirtualEvidence(likelihoods) == 0)
      for (double v : likelihoods) out += " " + std::to_string(v);
    out += targets && network.IsTarget(h) == 1 ? " t; " : "; ";
  }
  return out;
}

}  // namespace tarsk_test

#endif
