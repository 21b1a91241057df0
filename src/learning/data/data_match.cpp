// Binding data-set columns to network nodes (also to the slices of plate
// nodes), building one node per variable for the structure learners, and
// building a data set from a network's saved cases.
//
// Recoding a named column to its node's outcome order rewrites every stored
// record, not only those of a record subset: the state names change for the
// whole column, so every cell must follow them.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/number_text.h"
#include "foundation/quoted_value.h"
#include "learning/data/column_nodes.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/learned_ids.h"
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

}  // namespace

std::string VRK_badMatchText(const VRK_dataset& data, const VRK_network& network,
                             const std::vector<VRK_dataMatch>& matching) {
  for (size_t i = 0; i < matching.size(); i++) {
    const VRK_dataMatch& m = matching[i];
    std::string entry = "entry " + std::to_string(i) + " of the matching names ";
    if (!network.IsValidHandle(m.node))
      return entry + "node handle " + std::to_string(m.node) +
             ", which is no node of the network: the matching was made for another network, or names a node "
             "deleted since; match the data set to this network (matchNetwork of the data set)";
    if (m.column < 0 || m.column >= data.GetNumberOfVariables())
      return entry + "column " + std::to_string(m.column) + ", but the data set has " +
             std::to_string(data.GetNumberOfVariables()) + " columns";
    // A matching holds handles only. A column may feed a node of another
    // name, but not one other than the node that bears its identifier: that
    // matching was made for another network, whose handles name other nodes.
    const std::string& id = data.GetVariableId(m.column);
    int named = network.FindNode(id.c_str());
    if (named >= 0 && named != m.node)
      return entry + "column " + VRK_quotedValue(id) + " for node '" + network.GetNode(m.node)->GetId() + "', but node '" + id +
             "' of the network bears the column's identifier: the matching was made for another network; match "
             "the data set to this network";
  }
  return std::string();
}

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
    *why = "Column " + VRK_quotedValue(data.GetVariableId(match.column)) + " no longer fits node '" + node->GetId() + "': its " +
           std::to_string(names.size()) + " states are not the node's " +
           std::to_string(outcomes != nullptr ? outcomes->GetSize() : 0) +
           " outcomes (changed since the matching, or matched to another network); match the data set to the "
           "network again";
  return fits;
}

void VRK_makeOutcomeIds(const std::vector<std::string>& names, VRK_idArray& out) {
  // Valid and distinct by construction: added without the array's own
  // check, which compares each with all before it.
  for (const std::string& id : VRK_learnedIds(names)) out.VRK_stringArray::Add(id.c_str());
}

std::vector<int> VRK_distinctValues(const VRK_dataset& data, int column) {
  std::vector<int> values;
  int missing = data.GetMissingInt(column);
  for (int x : data.IntColumn(column))
    if (x != missing) values.push_back(x);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

std::vector<std::string> VRK_integerStateNames(const std::vector<int>& values) {
  std::vector<std::string> names;
  names.reserve(values.size());
  for (int x : values) {
    std::string text;
    VRK_appendInt(text, x);
    names.push_back(std::move(text));
  }
  return VRK_learnedIds(names);
}

void VRK_columnOutcomeIds(const VRK_dataset& data, int column, VRK_idArray& out) {
  const std::vector<std::string>& names = data.GetStateNames(column);
  std::vector<std::string> ids =
      names.empty() ? VRK_integerStateNames(VRK_distinctValues(data, column)) : VRK_learnedIds(names);
  // Valid and distinct by construction.
  for (const std::string& id : ids) out.VRK_stringArray::Add(id.c_str());
}

namespace {

// The integer an outcome identifier is the learners' name of (x7 for 7, x_3
// for -3); false for any other identifier.
bool IntegerOfName(const char* id, int* value) {
  if (id == nullptr || id[0] != 'x') return false;
  const char* p = id + 1;
  bool negative = *p == '_';
  if (negative) p++;
  if (*p < '0' || *p > '9') return false;
  errno = 0;
  char* stop = nullptr;
  long long n = std::strtoll(p, &stop, 10);
  if (*stop != '\0' || errno != 0 || (negative ? -n : n) < INT_MIN || (negative ? -n : n) > INT_MAX) return false;
  *value = static_cast<int>(negative ? -n : n);
  // Only the very text the learners give (no sign, no leading zero).
  return VRK_integerStateNames({*value})[0] == id;
}

// The recoding of a column of integer codes (no state names) whose every
// code has the outcome that the learners name after it (x0, x7, x_3): the
// nodes they make from such a column have one outcome per distinct code, so
// that codes that do not run 0, 1, ... (from 1, with gaps) are no outcome
// indices of the node, and each code is taken to the outcome of its name.
// Nothing to do when some code has no such outcome (the cells are outcome
// indices as they are, or EM refuses them) or when every code already is
// the index of its outcome.
void PlanIntegerCodes(const VRK_dataset& data, int var, int node, const VRK_idArray& outcomes,
                      VRK_dataMatchPlan& plan) {
  std::map<int, int> outcomeOf;
  for (int i = 0; i < outcomes.GetSize(); i++) {
    int v;
    if (IntegerOfName(outcomes[i], &v)) outcomeOf.emplace(v, i);
  }
  if (outcomeOf.empty()) return;
  // One look-up per run of equal codes: columns hold millions of cells.
  bool moves = false;
  int missing = data.GetMissingInt(var), last = missing;
  for (int x : data.IntColumn(var)) {
    if (x == missing || x == last) continue;
    auto found = outcomeOf.find(x);
    if (found == outcomeOf.end()) return;
    moves = moves || found->second != x;
    last = x;
  }
  if (!moves) return;
  VRK_dataMatchPlan::Recoding recoding;
  recoding.column = var;
  recoding.node = node;
  for (const auto& entry : outcomeOf) {
    recoding.values.push_back(entry.first);
    recoding.position.push_back(entry.second);
  }
  for (int i = 0; i < outcomes.GetSize(); i++) recoding.names.push_back(outcomes[i]);
  plan.recodings.push_back(std::move(recoding));
}

// " (record 4, line 6 of its data file, is the first to hold it)": the
// first stored record whose cell is the state, counted from 0, and its line
// when the data set was read from a file.
std::string WhereText(const VRK_dataset& data, int var, int state) {
  const std::vector<int>& cells = data.IntColumn(var);
  size_t r = static_cast<size_t>(std::find(cells.begin(), cells.end(), state) - cells.begin());
  if (r == cells.size()) return " (no record holds it)";
  int line = data.LineOfRecord(static_cast<int>(r));
  return " (record " + std::to_string(r) + (line > 0 ? ", line " + std::to_string(line) + " of its data file," : "") +
         " is the first to hold it)";
}

// "no, yes", at most the first ten.
std::string OutcomeList(const VRK_idArray& outcomes) {
  const int kShown = 10;
  std::string out;
  for (int i = 0; i < outcomes.GetSize() && i < kShown; i++)
    out += (i > 0 ? ", " : "") + std::string(outcomes[i] != nullptr ? outcomes[i] : "");
  if (outcomes.GetSize() > kShown) out += ", ... (" + std::to_string(outcomes.GetSize()) + " in all)";
  return out;
}

// The outcomes of the state names that are no outcome identifiers as they
// stand: a network learned from the data named its outcomes after the
// states with VRK_makeOutcomeIds, so that a state "Asy/Patch" is the
// outcome Asy_Patch. A repaired name is taken to the outcome the learners
// give it over the column's whole list of states (the same as theirs when
// the data are those learned from); but where the numbering of names that
// repair alike could have gone otherwise (more outcomes of the node may
// stand for such states than the column has states to repair: the network
// was learned from other data), the state is refused rather than guessed.
class RepairedStates {
 public:
  RepairedStates(const std::vector<std::string>& states, const VRK_idArray& outcomes,
                 const std::unordered_map<std::string, int>& outcomeAt)
      : states_(states), outcomeAt_(outcomeAt), renamed_(VRK_learnedIds(states)), base_(states.size()) {
    for (size_t k = 0; k < states.size(); k++) {
      renamedOf_[renamed_[k]] = k;
      if (outcomeAt.count(states[k]) != 0) continue;
      base_[k] = states[k];
      VRK_makeValidId(base_[k], 'x');
      repairedWithBase_[base_[k]]++;
    }
    // An outcome stands for the states repaired to its own text and, when it
    // ends in "_<number>", for those repaired to its text without that
    // ending; but not for a state named exactly so, nor for those repaired
    // to another text whose outcome it is (x5_12, the outcome of "5-12",
    // does not stand for "5", repaired to x5).
    for (int i = 0; i < outcomes.GetSize(); i++) {
      if (outcomes[i] == nullptr) continue;
      std::string id = outcomes[i];
      auto owner = renamedOf_.find(id);
      for (const std::string& base : {id, VRK_learnedIdBase(id)}) {
        if (owner != renamedOf_.end() && base_[owner->second] != base) continue;
        std::vector<std::string>& list = standsFor_[base];
        if (list.empty() || list.back() != id) list.push_back(id);
      }
    }
  }

  // The outcome position of state k into *position: 0, or -4 with the
  // reason (`where` says which record holds the state).
  int OutcomeOf(size_t k, const std::string& column, const char* node, const VRK_idArray& outcomes,
                const std::string& where, int& position, std::string& error) const {
    const std::string& base = base_[k];
    const std::string& id = renamed_[k];
    auto candidates = standsFor_.find(base);
    auto found = outcomeAt_.find(id);
    size_t count = candidates == standsFor_.end() ? 0 : candidates->second.size();
    bool candidate = candidates != standsFor_.end() && std::find(candidates->second.begin(), candidates->second.end(),
                                                                 id) != candidates->second.end();
    int repairedHere = repairedWithBase_.at(base);
    if (found != outcomeAt_.end() && candidate && count == static_cast<size_t>(repairedHere)) {
      position = found->second;
      return 0;
    }
    error = "Dataset column " + VRK_quotedValue(column) + " contains value " + VRK_quotedValue(states_[k]) +
            " which doesn't map to any node outcome" + where;
    if (count == 0) error += "; the outcomes of node '" + std::string(node) + "' are " + OutcomeList(outcomes);
    if (count > 0) {
      error += " of node '" + std::string(node) + "': the learners name it " + VRK_quotedValue(id) + ", but outcomes";
      for (size_t i = 0; i < count && i < 5; i++) error += (i > 0 ? ", " : " ") + candidates->second[i];
      if (count > 5) error += ", ...";
      error += " may each stand for one of the column's " + std::to_string(repairedHere) +
               " state(s) repaired to " + VRK_quotedValue(base) +
               ": the network was learned from other states; rename the states or the outcomes";
    }
    return -4;
  }

 private:
  const std::vector<std::string>& states_;
  const std::unordered_map<std::string, int>& outcomeAt_;
  std::vector<std::string> renamed_;  // the learners' outcome identifiers
  std::vector<std::string> base_;     // the repaired text of each unmatched state
  std::unordered_map<std::string, int> repairedWithBase_;
  std::unordered_map<std::string, size_t> renamedOf_;  // the state each learners' identifier is of
  std::unordered_map<std::string, std::vector<std::string>> standsFor_;
};

// The recoding of a discrete column to its node's outcome order, worked out:
// 0, or -4 or -51 with the reason.
int PlanStates(const VRK_dataset& data, int var, const VRK_network& network, int node,
               VRK_dataMatchPlan& plan, std::string& error) {
  const VRK_datasetVarInfo& info = data.GetVarInfo(var);
  const VRK_idArray* outcomes = network.GetNode(node)->GetDefinition()->GetOutcomeIds();
  if (info.stateNames.empty() && outcomes == nullptr) return 0;
  if (outcomes == nullptr) {
    error = "Dataset column '" + info.id + "' is discrete, but matching node is continuous";
    return -51;
  }
  if (info.stateNames.empty()) {
    PlanIntegerCodes(data, var, node, *outcomes, plan);
    return 0;
  }
  // By hash: a column may have tens of thousands of states.
  std::unordered_map<std::string, int> outcomeAt;
  for (int i = outcomes->GetSize() - 1; i >= 0; i--)
    if ((*outcomes)[i] != nullptr) outcomeAt[(*outcomes)[i]] = i;
  VRK_dataMatchPlan::Recoding recoding;
  recoding.column = var;
  recoding.node = node;
  recoding.position.resize(info.stateNames.size());
  const char* nodeId = network.GetNode(node)->GetId();
  std::unique_ptr<RepairedStates> repaired;
  for (size_t k = 0; k < info.stateNames.size(); k++) {
    auto found = outcomeAt.find(info.stateNames[k]);
    if (found != outcomeAt.end()) {
      recoding.position[k] = found->second;
      continue;
    }
    if (!repaired) repaired.reset(new RepairedStates(info.stateNames, *outcomes, outcomeAt));
    int status =
        repaired->OutcomeOf(k, info.id, nodeId, *outcomes, WhereText(data, var, static_cast<int>(k)),
                            recoding.position[k], error);
    if (status != 0) return status;
  }
  for (int i = 0; i < outcomes->GetSize(); i++) recoding.names.push_back((*outcomes)[i]);
  plan.recodings.push_back(std::move(recoding));
  return 0;
}

}  // namespace

void VRK_logRecodedCodes(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatchPlan& plan) {
  // A column may have thousands of codes: the line shows the first ones.
  const size_t kShown = 20;
  for (const VRK_dataMatchPlan::Recoding& recoding : plan.recodings) {
    if (recoding.values.empty()) continue;
    std::string text = "Column '" + data.GetVariableId(recoding.column) +
                       "' holds integer codes, not outcome indices, of node '" +
                       network.GetNode(recoding.node)->GetId() + "': each code goes to the outcome named after it:";
    for (size_t k = 0; k < recoding.values.size() && k < kShown; k++) {
      int outcome = recoding.position[k];
      text += (k > 0 ? ", " : " ") + std::to_string(recoding.values[k]) + " -> " +
              recoding.names[static_cast<size_t>(outcome)] + " (outcome " + std::to_string(outcome) + ")";
    }
    if (recoding.values.size() > kShown) text += ", ... (" + std::to_string(recoding.values.size()) + " codes in all)";
    network.GetLogger()->Log(0, text.c_str());
  }
}

void VRK_logUnmatchedColumns(const VRK_dataset& data, const VRK_network& network, const VRK_dataMatchPlan& plan) {
  int n = data.GetNumberOfVariables();
  std::vector<char> columnMatched(static_cast<size_t>(n), 0);
  std::vector<char> nodeMatched(static_cast<size_t>(network.GetSlotCount()), 0);
  for (const VRK_dataMatch& m : plan.matches) {
    if (m.column >= 0 && m.column < n) columnMatched[static_cast<size_t>(m.column)] = 1;
    if (m.node >= 0 && m.node < network.GetSlotCount()) nodeMatched[static_cast<size_t>(m.node)] = 1;
  }
  // A wide file may leave thousands out: the line shows the first ones.
  const int kShown = 10;
  std::string columns, nodes;
  int columnCount = 0, nodeCount = 0, nodesInAll = 0;
  for (int c = 0; c < n; c++) {
    if (columnMatched[static_cast<size_t>(c)]) continue;
    if (columnCount++ < kShown) columns += (columnCount > 1 ? ", '" : "'") + data.GetVariableId(c) + "'";
  }
  if (columnCount == 0) return;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    if (VRK_nodeDef::IsUtilityType(network.GetNode(h)->GetType())) continue;
    nodesInAll++;
    if (nodeMatched[static_cast<size_t>(h)]) continue;
    if (nodeCount++ < kShown) nodes += (nodeCount > 1 ? ", '" : "'") + std::string(network.GetNode(h)->GetId()) + "'";
  }
  auto more = [&](int count) { return count > kShown ? ", ..." : ""; };
  std::string text = "Warning: " + std::to_string(columnCount) + " of the " + std::to_string(n) +
                     " columns of the data set match no node of the network and are left out: " + columns +
                     more(columnCount);
  if (nodeCount > 0)
    text += "; " + std::to_string(nodeCount) + " of the " + std::to_string(nodesInAll) +
            " nodes have no column, and learning takes them as never observed: " + nodes + more(nodeCount);
  text += ". A column feeds the node of its identifier (or, for a text that is no identifier, the node named "
          "after it): check the spelling of the column identifiers";
  network.GetLogger()->Log(0, text.c_str());
}

int VRK_dataset::MatchStates(int var, const VRK_network& network, int node, std::string& error) {
  VRK_dataMatchPlan plan;
  int status = PlanStates(*this, var, network, node, plan, error);
  if (status == 0) ApplyMatch(plan);
  return status;
}

void VRK_dataset::ApplyMatch(VRK_dataMatchPlan& plan) noexcept {
  for (VRK_dataMatchPlan::Recoding& recoding : plan.recodings) {
    VRK_datasetVarInfo& info = vars_[recoding.column];
    const std::vector<int>& position = recoding.position;
    const std::vector<int>& values = recoding.values;
    int missing = info.missingInt;
    for (int& x : ints_[recoding.column]) {
      if (x == missing) continue;
      if (values.empty()) {
        if (x >= 0 && x < static_cast<int>(position.size())) x = position[static_cast<size_t>(x)];
      } else {
        // Every present code is listed.
        x = position[static_cast<size_t>(std::lower_bound(values.begin(), values.end(), x) - values.begin())];
      }
    }
    info.stateNames.swap(recoding.names);
  }
  plan.recodings.clear();
}

int VRK_dataset::PlanMatch(const VRK_network& network, VRK_dataMatchPlan& plan, std::string& error) const {
  std::vector<VRK_dataMatch>& matches = plan.matches;
  matches.clear();
  plan.recodings.clear();
  int n = GetNumberOfVariables();
  matches.reserve(static_cast<size_t>(n));
  std::vector<char> matched(static_cast<size_t>(n), 0);
  // A column whose identifier no node bears goes to the node a learner
  // made of it ("5-12" to x5_12, the node named "5-12"): a learned network
  // matches its data.
  std::vector<int> nodeOf;
  int resolved = VRK_columnNodes(*this, network, nodeOf, error);
  if (resolved != 0) return resolved;
  for (int c = 0; c < n; c++) {
    int node = nodeOf[static_cast<size_t>(c)];
    if (node < 0) continue;
    matched[static_cast<size_t>(c)] = 1;
    matches.push_back(VRK_dataMatch{node, 0, c});
    if (vars_[c].discrete) {
      int status = PlanStates(*this, c, network, node, plan, error);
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
      int status = PlanStates(*this, c, network, h, plan, error);
      if (status != 0) return status;
    }
  }
  if (matches.empty()) {
    error = "No matches found: no column of the data set has the identifier of a node of the network (nor, for a "
            "plate node, its identifier followed by _ and a slice)";
    return -2;
  }
  return 0;
}

int VRK_dataset::MatchNetwork(const VRK_network& network, std::vector<VRK_dataMatch>& matches,
                              std::string& error) {
  // Every column is recoded only once the whole matching holds: a refused
  // column leaves the columns before it as they were.
  VRK_dataMatchPlan plan;
  int status = PlanMatch(network, plan, error);
  if (status == 0) {
    VRK_logRecodedCodes(*this, network, plan);
    VRK_logUnmatchedColumns(*this, network, plan);
    ApplyMatch(plan);
  }
  matches.swap(plan.matches);
  return status;
}

void VRK_dataset::CreateNetworkNodes(VRK_network& network) {
  network.CleanUp();
  // Every repaired identifier is valid and none is the identifier of
  // another column: the renaming below never collides.
  std::vector<std::string> ids = VRK_learnedNodeIds(*this);
  for (int v = 0; v < GetNumberOfVariables(); v++) {
    std::string name = vars_[v].id;
    SetVariableId(v, ids[static_cast<size_t>(v)]);
    int node = network.AddNode(kCptType, vars_[v].id.c_str());
    if (node < 0) continue;
    network.GetNode(node)->Header().SetName(name.c_str());
    if (!vars_[v].discrete) continue;
    // The distinct values over every stored record, so that the recoding
    // below leaves no cell outside the new states.
    std::vector<std::string> names;
    if (vars_[v].stateNames.empty()) {
      std::vector<int> values = VRK_distinctValues(*this, v);
      names = VRK_integerStateNames(values);
      int missing = vars_[v].missingInt;
      for (int& x : ints_[v])
        if (x != missing) x = static_cast<int>(std::lower_bound(values.begin(), values.end(), x) - values.begin());
    } else {
      names = VRK_learnedIds(vars_[v].stateNames);
    }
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
