// Background knowledge: lookups and matching to a data set.
#include "learning/structure/bk_knowledge.h"

#include <set>

#include "learning/data/dataset.h"

// Binds background knowledge to the columns of a data set and tests whether it agrees with itself.
// MatchData looks up each variable's id, builds a map from variable index to column and rewrites
// the three pair lists through RemapIndexPairs. FindContradiction then reads the pairs as columns,
// so knowledge still holding variable indices must be matched first. Lookups by id or tier scan in
// list order and the first hit wins.
int VRK_bkKnowledge::FindVariable(const std::string& id) const {
  for (size_t i = 0; i < variables.size(); i++)
    if (variables[i].id == id) return static_cast<int>(i);
  return -1;
}

int VRK_bkKnowledge::GetTier(int variable) const {
  for (const auto& pair : tierAssignments)
    if (pair.first == variable) return pair.second;
  return 0;
}

std::vector<int> VRK_bkKnowledge::TiersOf(int n) const {
  std::vector<int> tier(static_cast<size_t>(n), 0);
  // Marks variables whose first pair has been seen. Testing for a nonzero tier would not do: with
  // the pairs (2, 0) and (2, 3), variable 2 must stay in tier 0, as GetTier answers.
  std::vector<char> given(static_cast<size_t>(n), 0);
  for (const auto& pair : tierAssignments) {
    if (pair.first < 0 || pair.first >= n || given[static_cast<size_t>(pair.first)]) continue;
    tier[static_cast<size_t>(pair.first)] = pair.second;
    given[static_cast<size_t>(pair.first)] = 1;
  }
  return tier;
}

void VRK_bkKnowledge::Clear() {
  forcedArcs.clear();
  forbiddenArcs.clear();
  tierAssignments.clear();
  variables.clear();
  tierWidths.clear();
  arcComments.clear();
}

// With both false, only the first number is mapped, because the second is a tier and not an index.
// With the map {4, -1, 0}, the arc (0, 2) becomes (4, 0) and the arc (0, 1) is erased.
void VRK_bkKnowledge::RemapIndexPairs(PairList& pairs, const std::vector<int>& map, bool both) {
  // A pair already holding columns past the variables (a knowledge matched
  // twice) has no map entry: it names nothing in the data and is dropped.
  auto mapped = [&](int index) { return index >= 0 && index < static_cast<int>(map.size()) ? map[index] : -1; };
  // Runs backwards so that an erase shifts only pairs already handled.
  for (int k = static_cast<int>(pairs.size()) - 1; k >= 0; k--) {
    int a = mapped(pairs[k].first);
    int b = both ? mapped(pairs[k].second) : pairs[k].second;
    if (a < 0 || (both && b < 0)) {
      pairs.erase(pairs.begin() + k);
    } else {
      pairs[k].first = a;
      pairs[k].second = b;
    }
  }
}

int VRK_bkKnowledge::MatchData(const VRK_dataset& data, std::string* errorText) {
  // Without variables there are no ids to look up: the pairs stay as they are, read as columns,
  // and the variables are filled in from the data set.
  if (variables.empty()) {
    for (int v = 0; v < data.GetNumberOfVariables(); v++) variables.push_back({data.GetVariableId(v), "", {}});
    return 0;
  }
  std::vector<int> map;
  bool any = false;
  for (const VRK_bkVariable& var : variables) {
    map.push_back(data.FindVariable(var.id));
    any = any || map.back() >= 0;
  }
  // Returns before any remapping, so a failed match leaves the pairs intact. A single matching
  // variable is enough to go on.
  if (!any) {
    if (errorText != nullptr) *errorText = "MatchData: there are no matches between dataset and background knowledge.";
    return -2;
  }
  RemapIndexPairs(forcedArcs, map, true);
  RemapIndexPairs(forbiddenArcs, map, true);
  RemapIndexPairs(tierAssignments, map, false);
  return 0;
}

// Each forced arc is tested by itself in list order, then all of them together for cycles; the
// first problem found is returned.
std::string VRK_bkKnowledge::FindContradiction(const VRK_dataset& data) const {
  int n = data.GetNumberOfVariables();
  auto inside = [n](int index) { return index >= 0 && index < n; };
  auto arcText = [&](const std::pair<int, int>& arc) {
    return "the forced arc '" + data.GetVariableId(arc.first) + "' -> '" + data.GetVariableId(arc.second) + "'";
  };
  std::vector<int> tier = TiersOf(n);
  std::set<std::pair<int, int>> forbidden(forbiddenArcs.begin(), forbiddenArcs.end());
  std::vector<std::vector<int>> children(static_cast<size_t>(n));
  for (const auto& arc : forcedArcs) {
    if (!inside(arc.first) || !inside(arc.second)) continue;
    if (arc.first == arc.second) return arcText(arc) + " leads from a variable to itself";
    int from = tier[static_cast<size_t>(arc.first)], to = tier[static_cast<size_t>(arc.second)];
    if (to < from)
      return arcText(arc) + " leads from tier " + std::to_string(from) + " into tier " + std::to_string(to) +
             ", but arcs between tiers lead only into later ones: drop the arc or change the tiers";
    if (forbidden.count(arc) != 0) return arcText(arc) + " is also forbidden: drop one of the two";
    children[static_cast<size_t>(arc.first)].push_back(arc.second);
  }
  // A cycle of forced arcs, by depth-first search (iterative: a knowledge
  // may chain thousands of columns).
  std::vector<char> state(static_cast<size_t>(n), 0);  // 0 new, 1 on the path, 2 done
  for (int root = 0; root < n; root++) {
    if (state[static_cast<size_t>(root)] != 0) continue;
    std::vector<std::pair<int, size_t>> path = {{root, 0}};
    state[static_cast<size_t>(root)] = 1;
    while (!path.empty()) {
      int v = path.back().first;
      // A reference into path, which push_back below may invalidate, so it is advanced before the
      // push and not used afterwards.
      size_t& next = path.back().second;
      if (next == children[static_cast<size_t>(v)].size()) {
        state[static_cast<size_t>(v)] = 2;
        path.pop_back();
        continue;
      }
      int w = children[static_cast<size_t>(v)][next++];
      // A child still on the path closes a cycle. For 0 -> 1, 1 -> 2 and 2 -> 0 the path is 0, 1,
      // 2 when w is 0, so the message lists 0, 1, 2 and 0 again.
      if (state[static_cast<size_t>(w)] == 1) {
        std::string cycle = "'" + data.GetVariableId(w) + "'";
        size_t at = 0;
        while (path[at].first != w) at++;
        for (size_t k = at + 1; k < path.size(); k++) cycle += " -> '" + data.GetVariableId(path[k].first) + "'";
        return "the forced arcs " + cycle + " -> '" + data.GetVariableId(w) +
               "' close a cycle, which no network may hold: drop one of them";
      }
      // Children in state 2 are skipped: everything reachable from them was searched without
      // finding a cycle.
      if (state[static_cast<size_t>(w)] == 0) {
        state[static_cast<size_t>(w)] = 1;
        path.push_back({w, 0});
      }
    }
  }
  return std::string();
}
