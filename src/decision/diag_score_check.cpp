// The last look at a ranking: a strength, measure, cost or value that is not
// a finite number (a NaN, or an infinity) ranks nothing, and the ranking
// fails instead, naming the test. One pass over the results.
#include <cmath>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "decision/diag_types.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The first number of the row that is not finite, with its name.
bool FirstNonFinite(const VRK_diagTestResult& row, const char*& name, double& x) {
  const struct {
    const char* name;
    double value;
  } fields[] = {{"strength", row.strength}, {"measure", row.measure}, {"cost", row.cost}, {"value", row.value}};
  for (const auto& field : fields)
    if (!std::isfinite(field.value)) {
      name = field.name;
      x = field.value;
      return true;
    }
  return false;
}

// The first result value of the row: the values of a row are appended
// together, those of a later row after them.
int FirstValueOf(const VRK_diagTestResult& row) {
  int first = -1;
  for (int at : {row.probabilitiesAt, row.posteriorsAt, row.outcomeMeasuresAt})
    if (at >= 0 && (first < 0 || at < first)) first = at;
  return first;
}

}  // namespace

int VRK_diagNetwork::RefuseNonFiniteScores() {
  auto refuse = [this](int node, const std::string& what, double x) {
    const VRK_node* n = node >= 0 ? network_->GetNode(node) : nullptr;
    const char* id = n != nullptr && n->GetId() != nullptr ? n->GetId() : "";
    const std::string text = std::string("The ranking computed no finite number for test '") + id + "': its " + what +
                             " is " + (std::isnan(x) ? "NaN (not a number)" : "infinite") +
                             ", which no answer may be";
    return network_->GetLogger()->Error(-5, text.c_str());
  };
  for (const std::vector<VRK_diagTestResult>* rows : {&testResults_, &performedResults_})
    for (const VRK_diagTestResult& row : *rows) {
      const char* name = nullptr;
      double x = 0;
      if (FirstNonFinite(row, name, x)) return refuse(row.node, name, x);
    }
  for (size_t i = 0; i < resultValues_.size(); i++) {
    if (std::isfinite(resultValues_[i])) continue;
    int node = -1, from = -1;
    for (const VRK_diagTestResult& row : testResults_) {
      const int first = FirstValueOf(row);
      if (first >= 0 && first <= static_cast<int>(i) && first > from) {
        from = first;
        node = row.node;
      }
    }
    return refuse(node, "probability, posterior or measure at index " + std::to_string(i) + " of the results",
                  resultValues_[i]);
  }
  return 0;
}
