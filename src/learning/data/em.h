// VRK_em: the options of parameter learning and its entry points. Learn
// examines a request (data set, network, matching of columns to nodes, nodes
// whose parameters stay fixed) and hands it to discrete EM or, for networks
// of equation nodes matched to continuous columns, to the least-squares fit
// of linear-Gaussian equations. LearnTemporal leads discrete problems to the
// single-pass online EM instead.
//
// Every message goes to the Logger of the network being learned, prefixed
// "EM: ". When learning fails, the caller's network keeps the parameters it
// had before the call (the uniform or random start is undone); when it
// succeeds, a node the data say nothing of keeps them too
// (em_beyond_data.h).
#ifndef TARSK_LEARNING_DATA_EM_H
#define TARSK_LEARNING_DATA_EM_H

#include <vector>

#include "learning/data/setting_ranges.h"

class VRK_dataset;
class VRK_network;
class VRK_progress;
struct VRK_dataMatch;

struct VRK_em {
  float eqSampleSize = 0;
  bool uniformizeParameters = false;
  bool randomizeParameters = true;
  int seed = 0;  // 0 seeds the generator from the clock
  bool relevance = false;
  bool autoSlices = true;
  float learningRate = 0.6f;  // online EM: step size 1 / t^learningRate
  int updateDelay = 1;        // online EM: records that only collect counts

  // What the equivalent sample size may be; Learn refuses -4 when one
  // outside it was stored directly. The size is a float: up to 2^24 it holds
  // every whole number exactly, so that the size read back is the size set;
  // beyond, sizes round to their neighbours (2147483647 would come back as
  // 2147483648, which no int holds).
  static constexpr VRK_settingRange kEqSampleSizeRange =
      VRK_settingRange::Between("setEqSampleSize", "the equivalent sample size", 0, 16777216);

  // -4 and no change for a size outside its range (kEqSampleSizeRange), or
  // while randomizing or uniformizing is on.
  int SetEqSampleSize(float size);
  // Switching one of these on switches the other off and sets the
  // equivalent sample size to 1.
  void SetRandomizeParameters(bool on);
  void SetUniformizeParameters(bool on);

  int Learn(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
            const std::vector<int>& fixed, double* score, VRK_progress* progress) const;
  int LearnWithoutFixedNodes(const VRK_dataset& data, VRK_network& network,
                             const std::vector<VRK_dataMatch>& matches, double* score,
                             VRK_progress* progress) const {
    return Learn(data, network, matches, {}, score, progress);
  }
  int LearnTemporal(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                    const std::vector<int>& fixed, double* score, VRK_progress* progress) const;
  int LearnTemporalWithoutFixedNodes(const VRK_dataset& data, VRK_network& network,
                                     const std::vector<VRK_dataMatch>& matches, double* score,
                                     VRK_progress* progress) const {
    return LearnTemporal(data, network, matches, {}, score, progress);
  }

  int LearnDiscrete(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                    const std::vector<int>& fixed, double* score, VRK_progress* progress) const;
  int LearnOnline(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                  const std::vector<int>& fixed, double* score, VRK_progress* progress) const;
  int LearnContinuous(const VRK_dataset& data, VRK_network& network, const std::vector<VRK_dataMatch>& matches,
                      const std::vector<int>& fixed, double* score, VRK_progress* progress) const;
};

#endif
