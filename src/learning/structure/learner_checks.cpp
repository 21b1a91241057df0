/*
 * Refuses data and arcs that a structure learner cannot work with, logging each refusal under the
 * learner's own prefix. The data checks read the data set and use the network only for its logger;
 * CheckCompleteDiscreteData stops at the first fault and leaves the scan of single cells to
 * HasCellOutsideStates. AddLearnedArc does change the network, and it takes node handles, so it
 * can run only once the nodes exist.
 */
#include "learning/structure/learner_checks.h"

#include <string>

#include "foundation/logger.h"
#include "learning/data/dataset.h"
#include "learning/structure/count_tree.h"
#include "network/network.h"
#include "network/node.h"

// The data set keeps every record it is given (no call removes one), so the
// route to complete records is a copy of them.
const char kMissingValuesAdvice[] =
    "Learn the structure from the records without missing values: copy them into a new DataSet (addIntVariable and "
    "setStateNames for each column, then addEmptyRecord and setInt for each record in which isMissing finds no "
    "cell), then the tables from every record with EM, which takes missing values";

int ReportVariableError(VRK_network& net, const VRK_dataset& data, int variable, const char* prefix,
                        const char* message) {
  std::string text = std::string(prefix) + message + "; variable: " + data.GetVariableId(variable);
  return net.GetLogger()->Error(-1, text.c_str());
}

int CheckCompleteDiscreteData(VRK_network& net, const VRK_dataset& data, const char* prefix) {
  if (data.GetNumberOfRecords() < 3)
    return net.GetLogger()->Error(-1, (std::string(prefix) + "too few data points (at least 3 needed)\n").c_str());
  if (data.GetNumberOfVariables() < 2)
    return net.GetLogger()->Error(-1, (std::string(prefix) + "too few variables (at least 2 needed)\n").c_str());
  for (int v = 0; v < data.GetNumberOfVariables(); v++) {
    // This test is needed beside the cell check further down: HasCellOutsideStates skips missing
    // cells, so a column with gaps could otherwise get through to the counting.
    if (data.HasMissingData(v))
      return net.GetLogger()->Error(-1, (std::string(prefix) + "missing values not allowed; variable: " +
                                         data.GetVariableId(v) + ". " + kMissingValuesAdvice)
                                            .c_str());
    if (!data.IsDiscrete(v)) return ReportVariableError(net, data, v, prefix, "continous variables not allowed");
    if (data.IsConstant(v)) return ReportVariableError(net, data, v, prefix, "constant values not allowed");
    // Cells index the count tables: with state names every cell must name
    // one (a column without names is recoded when the nodes are made).
    if (HasCellOutsideStates(data, v, false))
      return ReportVariableError(net, data, v, prefix, "values outside the states not allowed");
  }
  return 0;
}

// The scan ends at the first bad cell. With three state names the cells 0 to 2 pass and a 3
// answers true; a continuous variable answers false without a scan.
bool HasCellOutsideStates(const VRK_dataset& data, int variable, bool negativeAlways) {
  if (!data.IsDiscrete(variable)) return false;
  int states = static_cast<int>(data.GetStateNames(variable).size());
  if (states == 0 && !negativeAlways) return false;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    int x = data.Int(variable, r);
    if (x == data.GetMissingInt(variable)) continue;
    // Without the states > 0 guard a column with no names would fail on its first code 0, since 0
    // >= 0 holds.
    if (x < 0 || (states > 0 && x >= states)) return true;
  }
  return false;
}

int AddLearnedArc(VRK_network& net, int parent, int child, const char* prefix) {
  int status = net.AddArc(parent, child, 0);
  if (status == 0) return 0;
  std::string text = std::string(prefix) + "cannot add the arc from '" + net.GetNode(parent)->GetId() + "' to '" +
                     net.GetNode(child)->GetId() + "'";
  net.GetLogger()->Error(status, text.c_str());
  // The network's own code goes back, not the logger's answer, so the caller can tell why the arc
  // was refused.
  return status;
}

int ReportCountTreeFull(VRK_network& net, const char* prefix, const VRK_countTreeFull& full) {
  std::string text = std::string(prefix) + full.Text();
  return net.GetLogger()->Error(-42, text.c_str());
}
