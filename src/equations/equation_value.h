// VRK_equationEvaluation: the value of an equation node. It holds the node's
// continuous evidence, the samples the equation-network sampler drew (all
// slices one after another for dynamic networks) with their statistics, and
// a discretized value (probabilities of the node's intervals) that inference
// on the discretized network writes instead of samples. Statistics skip
// samples that are not finite and are recomputed lazily.
#ifndef TARSK_EQUATIONS_EQUATION_VALUE_H
#define TARSK_EQUATIONS_EQUATION_VALUE_H

#include <vector>

#include "definitions/node_val.h"
#include "foundation/matrix.h"

class VRK_equationEvaluation : public VRK_nodeVal {
 public:
  VRK_equationEvaluation(VRK_network* network, int handle);
  // Takes over evidence saved as a number; the value stays invalid.
  explicit VRK_equationEvaluation(const VRK_savedEvidence& saved);
  VRK_equationEvaluation(const VRK_equationEvaluation& other, VRK_network* network);
  ~VRK_equationEvaluation() override;

  // ---- The value interface -------------------------------------------------
  VRK_nodeVal* Clone(VRK_network* network) const override;
  int GetType() const override { return kEquationEvaluation; }
  int AddIndexingParent(int handle) override { return -51; }
  const VRK_matrix* GetMatrix() const override { return &discretized_; }
  VRK_matrix* GetMatrix() override { return &discretized_; }
  // 0 with the evidence; -2 without evidence.
  int GetContEvidence(double& value) const override;
  int SetEvidence(double value) override;
  // A NaN or an infinity would run through every sample of the node's
  // descendants: refused with -4 and a message; a number outside the span
  // of the node's intervals, when it has some, with -2 and a message.
  int CheckContEvidence(double value) const override;
  int SetEvidence(int outcome) override { return SetEvidence(static_cast<double>(outcome)); }
  int ClearEvidence() override;
  int ClearPropagatedEvidence() override;
  int SetPropagatedEvidence(double value) override;
  // -4 for an invalid value; else from the samples or the discretized value.
  int GetMean(double& mean) const override;
  int GetStdDev(double& stdDev) const override;
  int GetTemporalMeanStdDev(VRK_doubleArray& means, VRK_doubleArray& stdDevs) const override;
  int GetTemporalMeanStdDev(std::vector<double>& means, std::vector<double>& stdDevs) const override;
  int CheckTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes, const VRK_sliceValueList& values,
                                 const VRK_sliceVirtualList& virtuals) const override;
  void SaveEvidence(VRK_savedEvidence& saved) const override;
  // A number, which names no outcome here.
  void KeepSavedEvidence(VRK_savedEvidence& saved) const override;
  void SaveState(VRK_valueState& state) const override;
  void RestoreState(VRK_valueState& state) override;

  // ---- Samples -------------------------------------------------------------
  // Empties samples, slice counts and the discretized value, reserves room
  // for n samples and makes the value invalid.
  void ResetSamples(int n);
  void AddSample(double x) { samples_.push_back(x); }
  // Statistics over the samples: 0 and valid when their mean is finite,
  // else -5 and invalid.
  int FinishSampling();
  // The value of a fully determined node: no samples, mean x, deviation 0.
  void SetSingleValue(double x);
  void SetSamples(const std::vector<double>& samples);
  void SetSliceSampleCounts(const std::vector<int>& counts);
  // The evidence, or the single value of a valid value; -4 otherwise.
  int GetSingleValue(double& out) const;
  const std::vector<double>& GetSamples() const { return samples_; }
  // What sampling replaces beside the flags and the discretized value: the
  // samples and their statistics (a single value has statistics and no
  // samples), kept by an update that may fail (network/update_rollback.h).
  struct Sampled {
    std::vector<double> samples;
    std::vector<int> sliceCounts;
    double mean = 0.0, stdDev = 0.0, minimum = 0.0, maximum = 0.0;
    std::vector<double> sliceMeans, sliceStdDevs;
    bool statisticsCurrent = false;
  };
  void KeepSampled(Sampled& out) const;
  // Takes the kept samples back (the kept record is left empty).
  void PutBackSampled(Sampled& kept);
  const std::vector<int>& GetSliceSampleCounts() const { return sliceCounts_; }
  bool HasDiscretizedValue() const { return discretized_.GetNumberOfDimensions() > 0; }

  // ---- Statistics ----------------------------------------------------------
  void ComputeStatistics() const;
  double GetSampleMean() const;
  double GetSampleStdDev() const;
  // Any argument may be null.
  void GetSampleStats(double* mean, double* stdDev, double* minimum, double* maximum) const;
  // Counts of the finite samples in n equal bins over [low, high]; samples
  // outside go to the end bins. -4 invalid or discretized, -2 low >= high,
  // -3 n < 2.
  int GetHistogram(int n, std::vector<int>& counts, double low, double high) const;
  // Mean and standard deviation of the finite samples of every slice.
  void GetSliceStatistics(std::vector<double>& means, std::vector<double>& stdDevs) const;
  // Mean and standard deviation of every row of the discretized value.
  int GetDiscretizedMeanStdDev(double* means, double* stdDevs) const;

 private:
  // Drops the discretized CPT of every equation child of a root node, whose
  // evidence those tables are sampled with.
  void DropChildCptsOfRoot() const;
  // Makes what the value holds show its evidence (see the definition).
  void ShowEvidence();
  int DiscretizedMoments(const double* probabilities, double* mean, double* stdDev) const;
  // GetMean and GetStdDev: either output may be null.
  int ValueMoments(double* mean, double* stdDev) const;
  template <class Out>
  int TemporalMeanStdDev(Out& means, Out& stdDevs) const;

  double evidence_ = 0.0;
  std::vector<double> samples_;
  std::vector<int> sliceCounts_;
  // The statistics follow the samples lazily, also from const readers.
  mutable double mean_ = 0.0;
  mutable double stdDev_ = 0.0;
  mutable double minimum_ = 0.0;
  mutable double maximum_ = 0.0;
  mutable std::vector<double> sliceMeans_;
  mutable std::vector<double> sliceStdDevs_;
  mutable bool statisticsCurrent_ = false;
  VRK_matrix discretized_;
};

#endif
