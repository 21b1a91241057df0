// Monte Carlo confidence intervals of posterior beliefs. A private copy of
// the network gets its tables drawn anew numSamples times, each row from a
// Dirichlet distribution centred on the row and as concentrated as the
// number of data records behind it; the ranks of the resulting posteriors
// give the interval ends. VRK_network::CalcConfidenceIntervals runs it with
// the instance counts of a data set.
#ifndef TARSK_NETWORK_CONFIDENCE_INTERVALS_H
#define TARSK_NETWORK_CONFIDENCE_INTERVALS_H

#include <utility>
#include <vector>

class VRK_network;
class VRK_intArray;
class VRK_randGen;

// The number of data records behind one row of a node's table.
class VRK_rowCounts {
 public:
  virtual ~VRK_rowCounts() = default;
  virtual int GetCount(int handle, int row) const = 0;
};

// Per requested node one (lower, upper) pair per outcome; the draws come from
// random. 0, or the first failing code of the targets (-2 a bad handle, -4 a
// node listed twice) or of a belief update of the copy; -4 for no samples or
// a level at or below -1. The ends of an outcome are the sampled posteriors
// of ranks c and numSamples - 1 - c (from 0), c = numSamples * (0.5 * (1 -
// level)) truncated, 0 when negative. The intervals are written only on
// success.
int VRK_sampleConfidenceIntervals(const VRK_network& network, const VRK_intArray& nodes,
                                  const VRK_rowCounts& counts, VRK_randGen& random,
                                  int numSamples,
                                  std::vector<std::vector<std::pair<double, double>>>& intervals,
                                  double confidence);

#endif
