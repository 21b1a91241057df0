// VRK_countCache: the Pearson correlations of an all-continuous data set
// over its visible records, and a cache of partial correlations given
// conditioning lists, computed by the standard recursion on the last listed
// variable so that the overlapping requests of one PC run share their
// lower-order terms. When the size estimate passes the budget (megabytes)
// the cached entries are dropped; nothing is thrown.
#ifndef TARSK_LEARNING_STRUCTURE_COUNT_CACHE_H
#define TARSK_LEARNING_STRUCTURE_COUNT_CACHE_H

#include <cstdint>
#include <map>
#include <vector>

class VRK_dataset;

class VRK_countCache {
 public:
  // Takes everything from the data set; a data set with any discrete
  // variable gets no correlations (the count tree serves it).
  void Fill(const VRK_dataset& data);
  double GetPartialCorrelation(int x, int y, const std::vector<int>& conditioning);
  int GetNumberOfVariables() const { return nvars_; }
  int GetNumberOfRecords() const { return records_; }
  int64_t GetMemoryUsage() const { return (4 * entryTotal_) / (int64_t(1) << 20); }
  int64_t GetMemoryBudget() const { return budget_; }
  void SetMemoryBudget(int64_t megabytes) { budget_ = megabytes; }
  double GetCorrelation(int x, int y) const { return corr_[x][y]; }
  void Reset();

 private:
  int nvars_ = 0;
  int records_ = 0;
  std::vector<std::vector<double>> corr_;
  std::vector<std::vector<std::map<std::vector<int>, double>>> partial_;
  int64_t budget_ = 2048;
  int64_t entryTotal_ = 0;
};

#endif
