// VRK_naiveBayes: a naive Bayes network learned from a data set: one node
// per variable, an arc from the class node to every other node, parameters
// counted from the data or, when any value is missing, learned by one EM run
// from uniform parameters. The nodes are laid out around the class node.
#ifndef TARSK_LEARNING_STRUCTURE_NAIVE_BAYES_H
#define TARSK_LEARNING_STRUCTURE_NAIVE_BAYES_H

#include <string>

class VRK_dataset;
class VRK_network;
class VRK_progress;

struct VRK_naiveBayes {
  std::string classVariableId;

  // Rewrites identifiers, state names and cells of the data set it is given
  // while creating the nodes; callers that keep their data pass a copy.
  int Learn(VRK_dataset& data, VRK_network& net, VRK_progress* progress, double* scoreOut) const;
  int CheckData(VRK_network& net, const VRK_dataset& data) const;
  static int ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message);
};

#endif
