// VRK_dataset::Discretize: a column turned into interval numbers, optionally
// named after their edges.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "foundation/memory_budget.h"
#include "foundation/number_text.h"
#include "learning/data/dataset.h"
#include "learning/data/discretize.h"

void VRK_dataset::AppendSafeNumber(std::string& out, double x) {
  char text[64];
  VRK_snprintfC(text, sizeof text, "%.16g", x);
  for (const char* p = text; *p != '\0'; p++) {
    char c = *p;
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += keep ? c : '_';
  }
}

namespace {

// The names of the n intervals: p1_below_E1, pk_E(k-1)_Ek, pn_E(n-1)_up.
std::vector<std::string> IntervalNames(const std::string& prefix, int n, const std::vector<double>& edges) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(n));
  for (int k = 1; k <= n; k++) {
    std::string name = prefix;
    VRK_dataset::AppendSafeNumber(name, k);
    if (k == 1) {
      name += "_below_";
      VRK_dataset::AppendSafeNumber(name, edges[0]);
    } else if (k < n) {
      name += '_';
      VRK_dataset::AppendSafeNumber(name, edges[static_cast<size_t>(k - 2)]);
      name += '_';
      VRK_dataset::AppendSafeNumber(name, edges[static_cast<size_t>(k - 1)]);
    } else {
      name += '_';
      VRK_dataset::AppendSafeNumber(name, edges[static_cast<size_t>(n - 2)]);
      name += "_up";
    }
    names.push_back(std::move(name));
  }
  return names;
}

// Why the values could not be cut into n intervals.
std::string RefusalText(int status, const std::string& id, const DiscretizeInput& values, int method, int n) {
  switch (status) {
    case -3:
      return "Variable '" + id + "' has " + std::to_string(values.Size()) +
             " present values; discretizing needs at least 2";
    case -19:
      return "Discretizing needs at least 2 intervals, not " + std::to_string(n);
    case -30:
      return "Unknown discretization method " + std::to_string(method) +
             " (0 hierarchical, 1 uniform width, 2 uniform count)";
    case -2: {
      std::vector<double> sorted(values.Size());
      for (size_t i = 0; i < sorted.size(); i++) sorted[i] = values.At(i);
      std::sort(sorted.begin(), sorted.end());
      size_t distinct = static_cast<size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
      if (distinct < 2) return "All present values of variable '" + id + "' are equal: there is nothing to cut";
      return "Variable '" + id + "' has " + std::to_string(distinct) + " distinct values, fewer than the " +
             std::to_string(n) + " intervals asked for";
    }
    default:
      return "Discretizing variable '" + id + "' failed";
  }
}

}  // namespace

// Every stored record is discretized, also those outside a record subset:
// the column changes kind as a whole, and no cell may be left behind in the
// old coding. The new column, names and edges are made aside and put in
// place only when all of them are there, so that a refusal, or memory
// running out, leaves the variable as it was.
int VRK_dataset::PlanDiscretize(int var, int method, int n, const std::string& prefix, VRK_discretization& plan,
                                std::string* error) const {
  const VRK_datasetVarInfo& info = vars_[var];
  auto fail = [&](int status, const std::string& text) {
    if (error != nullptr) *error = text;
    return status;
  };
  try {
    int records = GetStoredRecordCount();
    DiscretizeInput input;
    input.isFloat = !info.discrete;
    std::vector<char> present(static_cast<size_t>(records), 0);
    for (int r = 0; r < records; r++) {
      bool missing = info.discrete ? ints_[var][static_cast<size_t>(r)] == info.missingInt
                                   : IsMissingFloatValue(floats_[var][static_cast<size_t>(r)], info.missingFloat);
      if (missing) continue;
      present[static_cast<size_t>(r)] = 1;
      if (info.discrete)
        input.ints.push_back(ints_[var][static_cast<size_t>(r)]);
      else
        input.floats.push_back(floats_[var][static_cast<size_t>(r)]);
    }
    // The edges (twice: found and handed back) and the names grow with the
    // interval count, which may ask for more than any machine holds. (A
    // count below 2 is refused further on; its size is below the checked
    // blocks.)
    int64_t bytes = (static_cast<int64_t>(n) - 1) * 16 + (prefix.empty() ? 0 : static_cast<int64_t>(n) * 96);
    VRK_checkBlock(bytes, ("Discretizing into " + std::to_string(n) + " intervals").c_str());
    std::vector<double> found;
    std::vector<int> numbers;
    int status = DiscretizeValues(input, method, n, &found, &numbers);
    if (status != 0) return fail(status, RefusalText(status, info.id, input, method, n));
    std::vector<int> column = info.discrete ? ints_[var] : std::vector<int>(static_cast<size_t>(records), -1);
    size_t next = 0;
    for (int r = 0; r < records; r++)
      if (present[static_cast<size_t>(r)]) column[static_cast<size_t>(r)] = numbers[next++];
    std::vector<std::string> names;
    if (!prefix.empty()) names = IntervalNames(prefix, n, found);
    plan.variable = var;
    plan.column.swap(column);
    plan.stateNames.swap(names);
    plan.edges.swap(found);
    return 0;
  } catch (const std::bad_alloc& e) {
    return fail(-42, VRK_outOfMemoryText(e, ("discretizing variable '" + info.id + "'").c_str()));
  }
}

void VRK_dataset::ApplyDiscretize(VRK_discretization& plan) noexcept {
  int var = plan.variable;
  VRK_datasetVarInfo& info = vars_[var];
  if (!info.discrete) {
    info.discrete = true;
    info.missingInt = -1;
    std::vector<float>().swap(floats_[var]);
  }
  ints_[var].swap(plan.column);
  info.stateNames.swap(plan.stateNames);
}

int VRK_dataset::Discretize(int var, int method, int n, const std::string& prefix, std::vector<double>& edges,
                            std::string* error) {
  VRK_discretization plan;
  int status = PlanDiscretize(var, method, n, prefix, plan, error);
  if (status != 0) return status;
  try {
    edges.reserve(edges.size() + plan.edges.size());
  } catch (const std::bad_alloc& e) {
    if (error != nullptr) *error = VRK_outOfMemoryText(e, ("discretizing variable '" + vars_[var].id + "'").c_str());
    return -42;
  }
  ApplyDiscretize(plan);
  edges.insert(edges.end(), plan.edges.begin(), plan.edges.end());
  return 0;
}

int VRK_dataset::Discretize(int var, int method, int n, const std::string& prefix, std::vector<double>& edges) {
  return Discretize(var, method, n, prefix, edges, nullptr);
}

int VRK_dataset::Discretize(int var, int method, int n, const std::string& prefix) {
  std::vector<double> edges;
  return Discretize(var, method, n, prefix, edges);
}
