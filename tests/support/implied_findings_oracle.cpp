#include "support/implied_findings_oracle.h"

#include <cstddef>

namespace tarsk_test {

namespace {

// Whether every entry of the node's table whose parents agree with `known`
// (-1: any outcome) and whose own outcome is `own` equals `value`.
bool AllEntries(const EvidenceModel& model, int h, const std::vector<int>& known, int own, double value) {
  const ModelNode& n = model.nodes[static_cast<size_t>(h)];
  std::vector<int> x(n.parents.size(), 0);
  std::vector<size_t> free;
  for (size_t k = 0; k < n.parents.size(); k++) {
    int at = known[static_cast<size_t>(n.parents[k])];
    if (at >= 0)
      x[k] = at;
    else
      free.push_back(k);
  }
  for (;;) {
    size_t row = 0;
    for (size_t k = 0; k < n.parents.size(); k++)
      row = row * static_cast<size_t>(model.nodes[static_cast<size_t>(n.parents[k])].outcomes) + static_cast<size_t>(x[k]);
    if (n.table[row * static_cast<size_t>(n.outcomes) + static_cast<size_t>(own)] != value) return false;
    // The next configuration of the free parents, the last fastest.
    bool advanced = false;
    for (size_t f = free.size(); f-- > 0 && !advanced;) {
      size_t k = free[f];
      if (++x[k] < model.nodes[static_cast<size_t>(n.parents[k])].outcomes)
        advanced = true;
      else
        x[k] = 0;
    }
    if (!advanced) return true;
  }
}

}  // namespace

std::vector<int> ImpliedByRules(const EvidenceModel& model, bool& contradiction) {
  contradiction = false;
  size_t count = model.nodes.size();
  std::vector<int> known(count, -1), implied(count, -1);
  for (size_t h = 0; h < count; h++)
    if (model.nodes[h].live) known[h] = model.nodes[h].evidence;
  auto derive = [&](size_t h, int outcome) {
    if (known[h] == outcome) return false;
    if (known[h] >= 0) {
      contradiction = true;
      return false;
    }
    known[h] = implied[h] = outcome;
    return true;
  };
  for (bool more = true; more && !contradiction;) {
    more = false;
    for (size_t c = 0; c < count; c++) {
      const ModelNode& n = model.nodes[c];
      if (!n.live || n.controlled) continue;
      bool anyKnown = false;
      for (int p : n.parents) anyKnown = anyKnown || known[static_cast<size_t>(p)] >= 0;
      // The node's outcome given its known parents.
      // Outcome i is certain when every other outcome has probability
      // exactly 0 (a stored 1 beside a tiny entry is no certainty).
      if (anyKnown)
        for (int i = 0; i < n.outcomes; i++) {
          bool othersZero = true;
          for (int j = 0; j < n.outcomes && othersZero; j++)
            othersZero = j == i || AllEntries(model, static_cast<int>(c), known, j, 0.0);
          if (othersZero) more = derive(c, i) || more;
        }
      if (known[c] < 0) continue;
      // The family at what its members are known at.
      if (AllEntries(model, static_cast<int>(c), known, known[c], 0.0)) {
        contradiction = true;
        break;
      }
      // Each parent given the node and the other known parents.
      for (int p : n.parents) {
        size_t pk = static_cast<size_t>(p);
        int kept = known[pk];
        int possible = -1, options = 0;
        for (int j = 0; j < model.nodes[pk].outcomes; j++) {
          known[pk] = j;
          if (!AllEntries(model, static_cast<int>(c), known, known[c], 0.0)) {
            options++;
            possible = j;
          }
        }
        known[pk] = kept;
        if (options == 1) more = derive(pk, possible) || more;
      }
    }
  }
  return implied;
}

}  // namespace tarsk_test
