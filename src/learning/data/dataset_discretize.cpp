// VRK_dataset::Discretize: a column turned into interval numbers, optionally
// named after their edges.
#include <cstdio>
#include <string>
#include <vector>

#include "learning/data/dataset.h"
#include "learning/data/discretize.h"

void VRK_dataset::AppendSafeNumber(std::string& out, double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.16g", x);
  for (const char* p = text; *p != '\0'; p++) {
    char c = *p;
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    out += keep ? c : '_';
  }
}

// Every stored record is discretized, also those outside a record subset:
// the column changes kind as a whole, and no cell may be left behind in the
// old coding.
int VRK_dataset::Discretize(int var, int method, int n, const std::string& prefix, std::vector<double>& edges) {
  VRK_datasetVarInfo& info = vars_[var];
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
  std::vector<double> found;
  std::vector<int> numbers;
  int status = DiscretizeValues(input, method, n, &found, &numbers);
  if (status != 0) return status;
  if (!info.discrete) {
    info.discrete = true;
    info.missingInt = -1;
    ints_[var].assign(floats_[var].size(), -1);
    std::vector<float>().swap(floats_[var]);
  }
  size_t next = 0;
  for (int r = 0; r < records; r++)
    if (present[static_cast<size_t>(r)]) ints_[var][static_cast<size_t>(r)] = numbers[next++];
  info.stateNames.clear();
  if (!prefix.empty()) {
    for (int k = 1; k <= n; k++) {
      std::string name = prefix;
      AppendSafeNumber(name, k);
      if (k == 1) {
        name += "_below_";
        AppendSafeNumber(name, found[0]);
      } else if (k < n) {
        name += '_';
        AppendSafeNumber(name, found[static_cast<size_t>(k - 2)]);
        name += '_';
        AppendSafeNumber(name, found[static_cast<size_t>(k - 1)]);
      } else {
        name += '_';
        AppendSafeNumber(name, found[static_cast<size_t>(n - 2)]);
        name += "_up";
      }
      info.stateNames.push_back(name);
    }
  }
  edges.insert(edges.end(), found.begin(), found.end());
  return 0;
}

int VRK_dataset::Discretize(int var, int method, int n, const std::string& prefix) {
  std::vector<double> edges;
  return Discretize(var, method, n, prefix, edges);
}
