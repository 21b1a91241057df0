// Why a session's observations are impossible, for its refusals (-43): the
// update that fails names the node where the contradiction surfaced, often a
// fault far from the observation a table edit ruled out. Each observation
// made is tried against the others: one that the others leave probability 0
// is named, with the rows of its table that give its outcome probability 0,
// and the user is told to release it. Every question is the one check of
// whether evidence is possible (inference/evidence_possibility.h), asked of
// the findings with the observation left out or another outcome put in; the
// network is not touched.
#include <algorithm>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "inference/evidence_possibility.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// At most this many rows are named; the others are counted.
constexpr int kRowsNamed = 3;

std::string OutcomeText(const VRK_node* node, int outcome) {
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  const char* id = ids != nullptr && outcome >= 0 && outcome < ids->GetSize() ? (*ids)[outcome] : nullptr;
  return id != nullptr && *id != '\0' ? "'" + std::string(id) + "'" : std::to_string(outcome);
}

std::string NodeText(const VRK_node* node) { return "'" + std::string(node->GetId() != nullptr ? node->GetId() : "") + "'"; }

// "row 1 (F = 'ok', G = 'b')": the parents' outcomes of a row of the node's
// table, the last parent fastest.
std::string RowText(const VRK_network& net, const VRK_node* node, int row) {
  const VRK_intArray& parents = node->Parents();
  std::vector<int> coordinates(static_cast<size_t>(parents.GetSize()));
  for (int p = parents.GetSize(), rest = row; p > 0; p--) {
    int size = net.GetNode(parents[p - 1])->GetDefinition()->GetNumberOfOutcomes();
    coordinates[static_cast<size_t>(p - 1)] = rest % size;
    rest /= size;
  }
  std::string text = std::to_string(row) + " (";
  for (int p = 0; p < parents.GetSize(); p++) {
    const VRK_node* parent = net.GetNode(parents[p]);
    text += (p > 0 ? ", " : "") + std::string(parent->GetId() != nullptr ? parent->GetId() : "") + " = " +
            OutcomeText(parent, coordinates[static_cast<size_t>(p)]);
  }
  return text + ")";
}

// Why the observation, which the other evidence leaves probability 0, is
// impossible: the rows of its table that the other evidence leaves possible
// (each parent's outcome possible with it) when every one of them gives the
// outcome probability 0; else the contradiction lies below the node or
// among its parents, and only the observation is named. `others` holds the
// other findings; an outcome of a parent whose possibility is not known
// counts as possible.
std::string ExplainOne(VRK_network& net, const VRK_findingSet& others, int handle, int outcome) {
  VRK_node* node = net.GetNode(handle);
  const std::string head = "Observation " + NodeText(node) + " = " + OutcomeText(node, outcome) +
                           " is impossible given the other evidence";
  const std::string release = "release it (releaseObservation)";
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  const int n = node->GetDefinition()->GetNumberOfOutcomes();
  if (table == nullptr || n <= 0 || outcome >= n || table->GetSize() % n != 0)
    return head + "; " + release + ", or another observation it contradicts";
  const char* kind = node->GetType() == VRK_nodeDef::kTruthTable ? "truth table" : "probability table";
  const VRK_intArray& parents = node->Parents();
  if (parents.GetSize() == 0)
    return head + ": its " + kind + " gives it probability 0; " + release + " or change the table";
  // Per parent and outcome: 0 not asked yet, 1 possible, 2 impossible.
  std::vector<std::vector<char>> known(static_cast<size_t>(parents.GetSize()));
  auto parentPossible = [&](int p, int k) {
    std::vector<char>& asked = known[static_cast<size_t>(p)];
    if (asked.empty())
      asked.assign(static_cast<size_t>(net.GetNode(parents[p])->GetDefinition()->GetNumberOfOutcomes()), 0);
    char& answer = asked[static_cast<size_t>(k)];
    // A parent with a finding of its own, or set from outside, can take
    // that outcome only.
    const VRK_nodeVal* value = net.GetNode(parents[p])->GetValue();
    const int found = value->IsControlled() ? value->GetEvidence() : others[static_cast<size_t>(parents[p])];
    if (found >= 0) return k == found;
    if (answer == 0) {
      VRK_findingSet with(others);
      with[static_cast<size_t>(parents[p])] = k;
      answer = VRK_checkNetworkEvidence(net, &with) == VRK_pieceEvidence::kImpossible ? 2 : 1;
    }
    return answer == 1;
  };
  std::vector<int> ruling;
  bool positive = false;
  const int rows = table->GetSize() / n;
  for (int row = 0; row < rows && !positive; row++) {
    bool possible = true;
    for (int p = parents.GetSize(), rest = row; p > 0 && possible; p--) {
      int size = net.GetNode(parents[p - 1])->GetDefinition()->GetNumberOfOutcomes();
      if (!parentPossible(p - 1, rest % size)) possible = false;
      rest /= size;
    }
    if (!possible) continue;
    if (table->GetItem(row * n + outcome) == 0)
      ruling.push_back(row);
    else
      positive = true;
  }
  if (positive || ruling.empty())
    return head + " (through the observations below or beside it); " + release +
           ", or another observation it contradicts";
  std::string named;
  const int shown = std::min(static_cast<int>(ruling.size()), kRowsNamed);
  for (int i = 0; i < shown; i++) {
    bool last = i == shown - 1 && static_cast<int>(ruling.size()) == shown;
    named += (i == 0 ? "" : last ? " and " : ", ") + RowText(net, node, ruling[static_cast<size_t>(i)]);
  }
  if (static_cast<int>(ruling.size()) > shown) named += " and " + std::to_string(ruling.size() - shown) + " more";
  const std::string where = ruling.size() == 1 ? "row " + named + " of its " + kind +
                                                     ", the only row the other evidence leaves possible, gives"
                                               : "rows " + named + " of its " + kind +
                                                     ", every row the other evidence leaves possible, give";
  return head + ": " + where + " it probability 0; " + release + " or change the table";
}

}  // namespace

std::string VRK_diagNetwork::ExplainImpossibleObservations() const {
  std::vector<int> made;
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    const VRK_node* node = network_->GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    if (node->GetDiagType() == VRK_node::kDiagObservation && value->HasRealEvidence() && !value->IsControlled() &&
        node->GetType() != VRK_nodeDef::kEquation)
      made.push_back(h);
  }
  // The discretized or unrolled updates of equation nodes and of plate nodes
  // do not tell an outcome of probability 0 from one they did not sample.
  if (made.empty() || HasEquationNodes() || network_->IsDynamic()) return std::string();
  const VRK_findingSet findings = VRK_networkFindings(*network_);
  if (VRK_checkNetworkEvidence(*network_, &findings) != VRK_pieceEvidence::kImpossible) return std::string();
  std::string text;
  for (int h : made) {
    const int outcome = findings[static_cast<size_t>(h)];
    if (outcome < 0) continue;
    // Named when the others are possible without it.
    VRK_findingSet others(findings);
    others[static_cast<size_t>(h)] = -1;
    if (VRK_checkNetworkEvidence(*network_, &others) != VRK_pieceEvidence::kPossible) continue;
    text += (text.empty() ? "" : "\n") + ExplainOne(*network_, others, h, outcome);
  }
  return text;
}
