/*
 * Reads pairs of words and sets each as evidence on the node it names, stopping at the first
 * failure.
 */
#include "support/evidence_files.h"

#include <fstream>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace tarsk_test {

int SetEvidenceFromFile(VRK_network& network, const std::string& path) {
  std::ifstream in(path);
  if (!in) return -100;
  std::string node, outcome;
  int count = 0;
  while (in >> node >> outcome) {
    int h = network.FindNode(node.c_str());
    // Observations set before a failure stay on the network.
    if (h < 0) return -3;
    int status = network.GetNode(h)->GetValue()->SetEvidence(outcome.c_str());
    if (status != 0) return status;
    count++;
  }
  return count;
}

}  // namespace tarsk_test
