/*
 * Computes noisy-MAX tables by adding up the probability of each joint draw of the causes. A
 * definition is first split into rows per parent outcome and a leak row, and the enumerating
 * overload then works on those plain vectors. The work per column is the outcome count raised to
 * the number of causes, so nodes must stay small.
 */
#include "support/noisy_max_oracle.h"

#include "definitions/noisy_max.h"

namespace tarsk_test {

std::vector<double> NoisyMaxByEnumeration(const CauseRows& rows, const std::vector<double>& leak) {
  int parents = static_cast<int>(rows.size());
  int m = static_cast<int>(leak.size());
  std::vector<double> table;
  std::vector<int> x(parents, 0);
  for (;;) {
    // Causes: the parents at their outcomes, then the leak.
    std::vector<const std::vector<double>*> causes;
    for (int p = 0; p < parents; p++) causes.push_back(&rows[p][x[p]]);
    causes.push_back(&leak);
    std::vector<double> column(m, 0.0);
    std::vector<int> draw(causes.size(), 0);
    for (;;) {
      double probability = 1;
      // Starts at the largest index; draws 2, 0 and 1 add their product to column[0].
      int lowest = m - 1;
      for (size_t c = 0; c < causes.size(); c++) {
        probability *= (*causes[c])[draw[c]];
        if (draw[c] < lowest) lowest = draw[c];
      }
      column[lowest] += probability;
      // Counts like an odometer: with m = 2, {0,1} becomes {1,0}, and {1,1} carries past the front
      // and ends the loop.
      int c = static_cast<int>(draw.size()) - 1;
      while (c >= 0 && ++draw[c] == m) draw[c--] = 0;
      if (c < 0) break;
    }
    table.insert(table.end(), column.begin(), column.end());
    int p = parents - 1;
    while (p >= 0 && ++x[p] == static_cast<int>(rows[p].size())) x[p--] = 0;
    if (p < 0) break;
  }
  return table;
}

CauseRows RowsByOutcome(const VRK_noisyMAX& def) {
  const VRK_matrix& parameters = def.GetParameters();
  int m = parameters.GetSizeOfDimension(1);
  CauseRows rows;
  int offset = 0;
  for (const VRK_intArray& order : def.GetParentOutcomeStrengths()) {
    std::vector<std::vector<double>> block(order.GetSize());
    for (int j = 0; j < order.GetSize(); j++) {
      // Rows lie parent after parent in strength order: with order {2,0,1} the parent's first row
      // goes to block[2].
      const double* row = parameters.GetItems().Items() + (offset + j) * m;
      block[order[j]].assign(row, row + m);
    }
    rows.push_back(block);
    offset += order.GetSize();
  }
  return rows;
}

std::vector<double> LeakRow(const VRK_noisyMAX& def) {
  const VRK_matrix& parameters = def.GetParameters();
  int m = parameters.GetSizeOfDimension(1);
  // The leak is the last m entries.
  const double* row = parameters.GetItems().Items() + parameters.GetSize() - m;
  return std::vector<double>(row, row + m);
}

std::vector<double> NoisyMaxByEnumeration(const VRK_noisyMAX& def) {
  return NoisyMaxByEnumeration(RowsByOutcome(def), LeakRow(def));
}

}  // namespace tarsk_test
