// Confidence intervals of posterior beliefs from resampled parameters.
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/checked_math.h"
#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/rand_gen.h"
#include "learning/data/instance_counts.h"
#include "learning/data/setting_ranges.h"
#include "network/confidence_intervals.h"
#include "network/network.h"
#include "network/node.h"
#include "network/table_bytes.h"

namespace {

// 2^26 posteriors, 512 MB.
constexpr double kMaxStoredSamples = 67108864.0;

// The bytes of the sampled posteriors kept for their ranks: one number a
// sample for every outcome of every node asked about.
double StoredSampleBytes(const VRK_network& network, const VRK_intArray& nodes, int numSamples) {
  double stored = 0;
  for (int i = 0; i < nodes.GetSize(); i++) {
    const VRK_node* node = network.GetNode(nodes[i]);
    int n = node != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : 0;
    stored += static_cast<double>(numSamples) * (n > 0 ? n : 0);
  }
  return stored * sizeof(double);
}

// What the intervals need in all: the network's copy that is resampled, the
// tables it is drawn from (as much again) and the posteriors kept.
int64_t IntervalBytes(const VRK_network& network, const VRK_intArray& nodes, int numSamples) {
  double stored = StoredSampleBytes(network, nodes, numSamples);
  int64_t copy = VRK_networkBytes(network);
  return VRK_addBytes(VRK_addBytes(copy, copy), VRK_heldBytes(stored));
}

// Draws the row anew: x_j = Gamma(p_j n, 1) (0 where p_j is 0), normalised.
// A draw whose sum is not a positive number keeps the row. The draws go to
// the caller's buffer, which every row of every sample reuses.
void ResampleRow(const double* base, double* row, int d, int n, VRK_randGen& random,
                 std::vector<double>& x) {
  x.assign(static_cast<size_t>(d), 0.0);
  double sum = 0;
  for (int j = 0; j < d; j++) {
    if (base[j] != 0) x[static_cast<size_t>(j)] = random.Gamma(base[j] * n, 1.0);
    sum += x[static_cast<size_t>(j)];
  }
  if (!(sum > 0) || !std::isfinite(sum)) return;
  for (int j = 0; j < d; j++) row[j] = x[static_cast<size_t>(j)] / sum;
}

// A confidence level is a probability: 0 (the bounds meet at the median)
// to 1 (the extremes of the samples).
constexpr VRK_settingRange kLevelRange =
    VRK_settingRange::UnitInterval("calcConfidenceIntervals", "the confidence level", true);

class InstanceRowCounts : public VRK_rowCounts {
 public:
  explicit InstanceRowCounts(const VRK_instanceCounts& counts) : counts_(counts) {}
  int GetCount(int handle, int row) const override { return counts_.GetCount(handle, row); }

 private:
  const VRK_instanceCounts& counts_;
};

}  // namespace

int VRK_network::CalcConfidenceIntervals(
    const VRK_intArray& nodes, const VRK_instanceCounts& counts, int numSamples,
    std::vector<std::vector<std::pair<double, double>>>& intervals, double confidence) {
  // Counts made for another network, or for this one before its nodes,
  // parents or outcomes changed, would be read as 0 where they are missing
  // and for the wrong rows elsewhere.
  if (!kLevelRange.Accepts(confidence)) return logger_->Error(-4, kLevelRange.RefusalSentence(confidence).c_str());
  std::string why;
  int fits = counts.CheckFits(*this, why);
  if (fits != 0) return logger_->Error(fits, why.c_str());
  try {
    return VRK_sampleConfidenceIntervals(*this, nodes, InstanceRowCounts(counts), *GetRandGen(),
                                         numSamples, intervals, confidence);
  } catch (const std::bad_alloc& e) {
    return logger_->Error(-42, VRK_outOfMemoryText(e, "while computing confidence intervals",
                                                   IntervalBytes(*this, nodes, numSamples))
                                   .c_str());
  } catch (const std::overflow_error& e) {
    return logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large while computing confidence intervals: ");
  }
}

int VRK_sampleConfidenceIntervals(const VRK_network& network, const VRK_intArray& nodes,
                                  const VRK_rowCounts& counts, VRK_randGen& random,
                                  int numSamples,
                                  std::vector<std::vector<std::pair<double, double>>>& intervals,
                                  double confidence) {
  // The interval ends are the samples of ranks c and numSamples - 1 - c,
  // c = numSamples * (0.5 * (1 - confidence)) truncated: a level of 1 takes
  // the extremes. At 0 an even count makes c pass numSamples - 1 - c, which
  // would turn the interval upside down: the bounds then meet at the
  // median, the mean of the two middle samples (an odd count meets there by
  // itself). A level outside [0, 1], or NaN, is no level.
  if (numSamples < 1 || !kLevelRange.Accepts(confidence)) return -4;
  const double rank = numSamples * (0.5 * (1.0 - confidence));
  int k = rank > 0 ? static_cast<int>(rank) : 0;
  const bool meet = k > numSamples - 1 - k;
  if (meet) k = numSamples - 1 - k;
  {
    VRK_network copy(network, 0);
    // The copy's failures are the caller's to read.
    copy.GetLogger()->Redirect(network.GetLogger());
    copy.SetRelevanceOn(false);
    copy.ClearAllTargets();
    std::vector<std::vector<std::vector<double>>> samples;
    double stored = 0;
    for (int i = 0; i < nodes.GetSize(); i++) {
      int status = copy.SetTarget(nodes[i], true);
      if (status != 0) return status;
      int n = copy.GetNode(nodes[i])->GetDefinition()->GetNumberOfOutcomes();
      // Every sampled posterior is kept for its rank: refuse a request whose
      // store could not be had rather than let the allocation fail late.
      stored += static_cast<double>(numSamples) * (n > 0 ? n : 0);
      if (stored > kMaxStoredSamples) {
        // The whole request is what it needs, the store's cap what it may have.
        double bytes = StoredSampleBytes(network, nodes, numSamples);
        std::string text = "Too many samples for confidence intervals: the posteriors kept for their ranks need " +
                           VRK_byteText(VRK_heldBytes(bytes)) +
                           ", and at most " + VRK_byteText(static_cast<int64_t>(kMaxStoredSamples * sizeof(double))) +
                           " may be kept";
        return network.GetLogger()->Error(-42, text.c_str());
      }
      samples.emplace_back(static_cast<size_t>(n > 0 ? n : 0),
                           std::vector<double>(static_cast<size_t>(numSamples), 0.0));
    }
    std::vector<int> handles;
    std::vector<std::vector<double>> base;
    for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h)) {
      const VRK_matrix* table = copy.GetNode(h)->GetDefinition()->GetExpandedDefinition();
      handles.push_back(h);
      base.emplace_back();
      if (table != nullptr)
        base.back().assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    }
    std::vector<double> draws;
    for (int s = 0; s < numSamples; s++) {
      for (size_t k = 0; k < handles.size(); k++) {
        VRK_matrix* table = nullptr;
        if (copy.GetNode(handles[k])->GetDefinition()->GetDefinitionForChange(table) != 0 ||
            table == nullptr || table->GetNumberOfDimensions() < 1)
          continue;
        int d = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
        const std::vector<double>& p = base[k];
        if (d < 1 || static_cast<int>(p.size()) != table->GetSize()) continue;
        for (int r = 0; r * d < table->GetSize(); r++) {
          int n = counts.GetCount(handles[k], r);
          const double* row = p.data() + static_cast<size_t>(r) * d;
          if (n <= 0 || std::find(row, row + d, 1.0) != row + d) continue;
          ResampleRow(row, table->GetItems().Items() + static_cast<size_t>(r) * d, d, n, random,
                      draws);
        }
      }
      copy.InvalidateValues();
      int status = copy.UpdateBeliefs();
      if (status != 0) return status;
      for (int i = 0; i < nodes.GetSize(); i++) {
        const VRK_matrix* posterior = copy.GetNode(nodes[i])->GetValue()->GetMatrix();
        std::vector<std::vector<double>>& node = samples[static_cast<size_t>(i)];
        for (size_t j = 0; j < node.size(); j++)
          node[j][static_cast<size_t>(s)] =
              posterior != nullptr && static_cast<int>(j) < posterior->GetSize()
                  ? posterior->GetItem(static_cast<int>(j))
                  : 0.0;
      }
    }
    int upper = numSamples - k - 1;
    std::vector<std::vector<std::pair<double, double>>> result;
    for (std::vector<std::vector<double>>& node : samples) {
      result.emplace_back();
      for (std::vector<double>& values : node) {
        std::nth_element(values.begin(), values.begin() + k, values.end());
        double lo = values[static_cast<size_t>(k)];
        std::nth_element(values.begin(), values.begin() + upper, values.end());
        double hi = values[static_cast<size_t>(upper)];
        if (meet) lo = hi = lo + (hi - lo) / 2;
        result.back().push_back({lo, hi});
      }
    }
    intervals.swap(result);
  }
  return 0;
}
