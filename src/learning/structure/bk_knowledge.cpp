// Background knowledge: lookups and matching to a data set.
#include "learning/structure/bk_knowledge.h"

#include "learning/data/dataset.h"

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

void VRK_bkKnowledge::RemapIndexPairs(PairList& pairs, const std::vector<int>& map, bool both) {
  // A pair already holding columns past the variables (a knowledge matched
  // twice) has no map entry: it names nothing in the data and is dropped.
  auto mapped = [&](int index) { return index >= 0 && index < static_cast<int>(map.size()) ? map[index] : -1; };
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
  if (!any) {
    if (errorText != nullptr) *errorText = "MatchData: there are no matches between dataset and background knowledge.";
    return -2;
  }
  RemapIndexPairs(forcedArcs, map, true);
  RemapIndexPairs(forbiddenArcs, map, true);
  RemapIndexPairs(tierAssignments, map, false);
  return 0;
}
