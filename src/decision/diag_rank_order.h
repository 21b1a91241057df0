// The order in which a diagnosis ranking hands its tests out. A test's value
// is the size of its strength less its weighted cost (test_ranker.cpp), so
// the order is simply by decreasing value: a cost never raises a test, and a
// signed strength counts by its size whichever way it moves the faults.
//
// Values that differ by rounding only are ties, kept in the order of the
// list: a strength whose sign rounding decides (two outcomes that move the
// fault equally far, one up and one down) gives the same size either way
// to within an ulp, and must not reorder the tests.
#ifndef TARSK_DECISION_DIAG_RANK_ORDER_H
#define TARSK_DECISION_DIAG_RANK_ORDER_H

#include <vector>

namespace VRK_diagRankOrder {

// How far apart two values may lie, relative to the larger of 1 and their
// sizes, and still be taken as equal.
constexpr double kTieTolerance = 1e-12;

// The positions of the values in ranking order: numbers by decreasing value,
// ties in list order; then the not-available marker (a test whose cost is
// not available), then values that are not numbers.
std::vector<int> Order(const std::vector<double>& values);

}  // namespace VRK_diagRankOrder

#endif
