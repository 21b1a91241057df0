// A brute-force noisy-MAX for checking expansions: every cause (each parent
// at its outcome, and the leak) draws an outcome independently from its row,
// and the node takes the lowest index drawn. All joint draws are enumerated,
// so nothing here shares the cumulative products of the engine's expansion.
#ifndef TARSK_TESTS_SUPPORT_NOISY_MAX_ORACLE_H
#define TARSK_TESTS_SUPPORT_NOISY_MAX_ORACLE_H

#include <vector>

class VRK_noisyMAX;

namespace tarsk_test {

// rows[p][x]: the distribution caused by parent p at outcome x.
typedef std::vector<std::vector<std::vector<double>>> CauseRows;

// The table over the parents' outcomes (last parent fastest), the node's
// outcomes last.
std::vector<double> NoisyMaxByEnumeration(const CauseRows& rows, const std::vector<double>& leak);

// The rows of a definition by parent outcome (through the strength orders),
// and its leak row.
CauseRows RowsByOutcome(const VRK_noisyMAX& def);
std::vector<double> LeakRow(const VRK_noisyMAX& def);

// The expansion of the definition's current parameters by enumeration.
std::vector<double> NoisyMaxByEnumeration(const VRK_noisyMAX& def);

}  // namespace tarsk_test

#endif
