// Binding data-set columns to network nodes (also to the slices of plate
// nodes), building one node per variable for the structure learners, and
// building a data set from a network's saved cases.
//
// Recoding a named column to its node's outcome order rewrites every stored
// record, not only those of a record subset: the state names change for the
// whole column, so every cell must follow them.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/number_text.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"

namespace {

constexpr int kEquationType = 4;
constexpr int kCptType = 18;

// The slice named by the rest of a column identifier after "<node>_", or 0
// when it names none.
int SliceOfSuffix(const char* rest, int slices) {
  errno = 0;
  char* stop = nullptr;
  long k = std::strtol(rest, &stop, 10);
  if (stop == rest || *stop != '\0' || errno != 0) return 0;
  int slice = static_cast<int>(k);
  if (static_cast<long>(slice) != k || slice < 1 || slice >= slices) return 0;
  return slice;
}

std::vector<std::string> ValidOutcomeIds(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  std::unordered_set<std::string> valid, taken;
  for (const std::string& name : names)
    if (VRK_isValidId(name.c_str())) valid.insert(name);
  for (const std::string& name : names) {
    std::string id = name;
    bool isValid = VRK_isValidId(id.c_str());
    if (!isValid || taken.count(id) != 0) {
      if (!isValid) VRK_makeValidId(id, 'x');
      std::string base = id;
      for (int k = 1; valid.count(id) != 0 || taken.count(id) != 0; k++) id = base + "_" + std::to_string(k);
    }
    taken.insert(id);
    out.push_back(id);
  }
  return out;
}

}  // namespace

bool VRK_matchStillFits(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatch& match,
                        std::string* why) {
  if (!data.IsDiscrete(match.column)) return true;
  const std::vector<std::string>& names = data.GetStateNames(match.column);
  if (names.empty()) return true;
  const VRK_node* node = network.GetNode(match.node);
  const VRK_idArray* outcomes = node->GetDefinition()->GetOutcomeIds();
  bool fits = outcomes != nullptr && outcomes->GetSize() == static_cast<int>(names.size());
  for (size_t k = 0; fits && k < names.size(); k++) {
    const char* id = (*outcomes)[static_cast<int>(k)];
    fits = id != nullptr && names[k] == id;
  }
  if (!fits && why != nullptr)
    *why = "Column '" + data.GetVariableId(match.column) + "' no longer fits node '" + node->GetId() + "': its " +
           std::to_string(names.size()) + " states are not the node's " +
           std::to_string(outcomes != nullptr ? outcomes->GetSize() : 0) +
           " outcomes (changed since the matching); match the data set to the network again";
  return fits;
}

void VRK_makeOutcomeIds(const std::vector<std::string>& names, VRK_idArray& out) {
  // Valid and distinct by construction: added without the array's own
  // check, which compares each with all before it.
  for (const std::string& id : ValidOutcomeIds(names)) out.VRK_stringArray::Add(id.c_str());
}

int VRK_dataset::MatchStates(int var, const VRK_network& network, int node, std::string& error) {
  VRK_datasetVarInfo& info = vars_[var];
  if (info.stateNames.empty()) return 0;
  const VRK_idArray* outcomes = network.GetNode(node)->GetDefinition()->GetOutcomeIds();
  if (outcomes == nullptr) {
    error = "Dataset column '" + info.id + "' is discrete, but matching node is continuous";
    return -51;
  }
  // By hash: a column may have tens of thousands of states.
  std::unordered_map<std::string, int> outcomeAt;
  for (int i = outcomes->GetSize() - 1; i >= 0; i--)
    if ((*outcomes)[i] != nullptr) outcomeAt[(*outcomes)[i]] = i;
  std::vector<int> position(info.stateNames.size());
  for (size_t k = 0; k < info.stateNames.size(); k++) {
    auto found = outcomeAt.find(info.stateNames[k]);
    int at = found == outcomeAt.end() ? -1 : found->second;
    if (at < 0) {
      error = "Dataset column '" + info.id + "' contains value '" + info.stateNames[k] +
              "' which doesn't map to any node outcome";
      return -4;
    }
    position[k] = at;
  }
  int missing = info.missingInt;
  for (int& x : ints_[var])
    if (x != missing && x >= 0 && x < static_cast<int>(position.size())) x = position[static_cast<size_t>(x)];
  info.stateNames.clear();
  for (int i = 0; i < outcomes->GetSize(); i++) info.stateNames.push_back((*outcomes)[i]);
  return 0;
}

int VRK_dataset::MatchNetwork(const VRK_network& network, std::vector<VRK_dataMatch>& matches,
                              std::string& error) {
  matches.clear();
  int n = GetNumberOfVariables();
  matches.reserve(static_cast<size_t>(n));
  std::vector<char> matched(static_cast<size_t>(n), 0);
  for (int c = 0; c < n; c++) {
    int node = network.FindNode(vars_[c].id.c_str());
    if (node < 0) continue;
    matched[static_cast<size_t>(c)] = 1;
    matches.push_back(VRK_dataMatch{node, 0, c});
    if (vars_[c].discrete) {
      int status = MatchStates(c, network, node, error);
      if (status != 0) return status;
    } else if (network.GetNode(node)->GetType() != kEquationType) {
      error = "Dataset column '" + vars_[c].id + "' is continous, but matching node is discrete";
      return -51;
    }
  }
  int slices = network.GetNumberOfSlices();
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    if (network.GetTemporalType(h) != VRK_node::kPlate) continue;
    std::string id = network.GetNode(h)->GetId();
    for (int c = 0; c < n; c++) {
      const std::string& column = vars_[c].id;
      if (matched[static_cast<size_t>(c)] || !vars_[c].discrete) continue;
      if (column.size() <= id.size() + 1 || column.compare(0, id.size(), id) != 0 || column[id.size()] != '_')
        continue;
      int slice = SliceOfSuffix(column.c_str() + id.size() + 1, slices);
      if (slice == 0) continue;
      matched[static_cast<size_t>(c)] = 1;
      matches.push_back(VRK_dataMatch{h, slice, c});
      int status = MatchStates(c, network, h, error);
      if (status != 0) return status;
    }
  }
  if (matches.empty()) {
    error = "No matches found";
    return -2;
  }
  return 0;
}

void VRK_dataset::CreateNetworkNodes(VRK_network& network) {
  network.CleanUp();
  for (int v = 0; v < GetNumberOfVariables(); v++) {
    std::string name = vars_[v].id;
    if (!VRK_isValidId(name.c_str())) {
      std::string repaired = name;
      VRK_repairIdString(repaired);
      SetVariableId(v, repaired);
    }
    int node = network.AddNode(kCptType, vars_[v].id.c_str());
    if (node < 0) continue;
    network.GetNode(node)->Header().SetName(name.c_str());
    if (!vars_[v].discrete) continue;
    // The distinct values over every stored record, so that the recoding
    // below leaves no cell outside the new states.
    std::vector<int>& column = ints_[v];
    int missing = vars_[v].missingInt;
    std::map<int, int> states;
    for (int x : column)
      if (x != missing) states.emplace(x, 0);
    std::vector<std::string> names;
    int k = 0;
    for (auto& entry : states) {
      entry.second = k++;
      if (vars_[v].stateNames.empty()) {
        std::string text;
        VRK_appendInt(text, entry.first);
        names.push_back(text);
      }
    }
    if (vars_[v].stateNames.empty()) {
      for (int& x : column)
        if (x != missing) x = states[x];
    } else {
      names = vars_[v].stateNames;
    }
    names = ValidOutcomeIds(names);
    vars_[v].stateNames = names;
    VRK_idArray ids;
    for (const std::string& id : names) ids.VRK_stringArray::Add(id.c_str());  // valid and distinct
    if (ids.GetSize() >= 2) network.GetNode(node)->GetDefinition()->SetNumberOfOutcomes(ids);
  }
}

int VRK_dataset::FromNetworkCases(const VRK_network& network) {
  int cases = network.GetNumberOfCases();
  if (cases <= 0) return -3;
  std::set<int> marked;
  std::vector<std::string> caseNames;
  for (int i = 0; i < cases; i++) {
    const VRK_case* item = network.GetCase(i);
    caseNames.push_back(item->GetName());
    for (int k = 0; k < item->GetNumberOfEvidenceNodes(); k++) marked.insert(item->GetEvidenceNode(k));
  }
  VRK_dataset fresh;
  fresh.AddIntVariable("case_name", -1);
  fresh.SetStateNames(0, caseNames);
  std::map<int, int> columnOf;
  for (int h : marked) {
    const VRK_node* node = network.GetNode(h);
    if (node == nullptr) continue;
    const VRK_nodeDef* def = node->GetDefinition();
    int column = fresh.GetNumberOfVariables();
    if (def->GetNumberOfOutcomes() >= 2) {
      if (fresh.AddIntVariable(node->GetId(), -1) != 0) continue;
      std::vector<std::string> names;
      const VRK_idArray* ids = def->GetOutcomeIds();
      for (int i = 0; ids != nullptr && i < ids->GetSize(); i++) names.push_back((*ids)[i]);
      fresh.SetStateNames(column, names);
    } else if (fresh.AddFloatVariable(node->GetId()) != 0) {
      continue;
    }
    columnOf[h] = column;
  }
  for (int i = 0; i < cases; i++) {
    const VRK_case* item = network.GetCase(i);
    fresh.AddEmptyRecord();
    fresh.SetInt(0, i, i);
    for (int k = 0; k < item->GetNumberOfEvidenceNodes(); k++) {
      auto at = columnOf.find(item->GetEvidenceNode(k));
      if (at == columnOf.end()) continue;
      int node, state;
      double value;
      if (fresh.IsDiscrete(at->second)) {
        if (item->GetEvidence(k, node, state) == 0) fresh.SetInt(at->second, i, state);
      } else if (item->GetValueEvidence(k, node, value) == 0) {
        fresh.SetFloat(at->second, i, static_cast<float>(value));
      }
    }
  }
  Swap(fresh);
  return 0;
}
