// The naive Bayes learner.
#include "learning/structure/naive_bayes.h"

#include <vector>

#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/structure/learner_checks.h"
#include "network/network.h"

namespace {
const char kPrefix[] = "NaiveBayes: ";
}

int VRK_naiveBayes::ReportDataError(VRK_network& net, const VRK_dataset& data, int variable, const char* message) {
  return ReportVariableError(net, data, variable, kPrefix, message);
}

// Missing values are let through here, because Learn picks EM for them; the checks end at the
// first column that fails.
int VRK_naiveBayes::CheckData(VRK_network& net, const VRK_dataset& data) const {
  if (data.GetNumberOfRecords() < 3)
    return net.GetLogger()->Error(-1, "NaiveBayes: too few data points (at least 3 needed)");
  if (data.GetNumberOfVariables() < 2)
    return net.GetLogger()->Error(-1, "NaiveBayes: too few variables (at least 2 needed)");
  bool discrete = false, continuous = false;
  for (int v = 0; v < data.GetNumberOfVariables(); v++) {
    if (data.IsConstant(v)) return ReportDataError(net, data, v, "constant variables are not allowed");
    (data.IsDiscrete(v) ? discrete : continuous) = true;
    // Both flags carry over from column to column, so the column that brings in the second kind is
    // the one named: with discrete, discrete, continuous it is the third.
    if (discrete && continuous)
      return ReportDataError(net, data, v, "mixture of discrete and continuous variables is not allowed");
  }
  return 0;
}

int VRK_naiveBayes::Learn(VRK_dataset& data, VRK_network& net, VRK_progress* progress, double* scoreOut) const {
  int status = CheckData(net, data);
  if (status != 0) return status;
  int classColumn = data.FindVariable(classVariableId);
  if (classColumn < 0 && classVariableId.empty())
    return net.GetLogger()->Error(-2, "NaiveBayes: no class variable was named: name it (setClassVariableId)");
  if (classColumn < 0)
    return net.GetLogger()->Error(-2, ("NaiveBayes: class variable not found: " + classVariableId +
                                       " names no variable of the data set").c_str());
  data.CreateNetworkNodes(net);
  // Creating the nodes may rewrite the identifiers, so the class node is looked up by the column's
  // present identifier, not by classVariableId; the column index found earlier links the two.
  int classNode = net.FindNode(data.GetVariableId(classColumn).c_str());
  if (classNode < 0) return net.GetLogger()->Error(-2, "NaiveBayes: could not find specified class node in dataset");
  VRK_intArray handles;
  // The handles cover every node in the network, so a node that was there before this call would
  // get an arc from the class node as well.
  net.GetAllNodes(handles);
  for (int k = 0; k < handles.GetSize(); k++) {
    if (handles[k] == classNode) continue;
    status = AddLearnedArc(net, classNode, handles[k], kPrefix);
    // Nodes and arcs added so far stay in net when the call fails from here on.
    if (status != 0) return status;
  }
  std::vector<VRK_dataMatch> matches;
  std::string error;
  status = data.MatchNetwork(net, matches, error);
  if (status != 0) return net.GetLogger()->Error(status, error.c_str());
  bool missing = false;
  for (int v = 0; v < data.GetNumberOfVariables() && !missing; v++) missing = data.HasMissingData(v);
  // One gap in any column sends the whole data set to EM; only a data set without gaps is counted
  // directly.
  if (missing) {
    VRK_em em;
    em.SetUniformizeParameters(true);
    status = em.LearnWithoutFixedNodes(data, net, matches, scoreOut, progress);
  } else {
    status = net.EstimateParameters(data, matches, scoreOut, 0);
  }
  if (status != 0) return status;
  net.LayoutAroundNode(classNode);
  return 0;
}
