// VRK_cast: the qualitative definition in which each parent pushes the
// probability of True up or down from a baseline by a weight in [-1, 1]: its
// positive weight when it is True, its negative weight when it is False.
// Positive influences combine as 1 - prod(1 - w), negative ones as
// 1 - prod(1 + w); the stronger side wins by the ratio of the two products.
#ifndef TARSK_DEFINITIONS_CAST_H
#define TARSK_DEFINITIONS_CAST_H

#include "definitions/qual_def.h"
#include "foundation/double_array.h"

class VRK_cast : public VRK_qualDef {
 public:
  VRK_cast(VRK_network* network, int handle);
  explicit VRK_cast(const VRK_conversionData& data);
  VRK_cast(const VRK_cast& other, VRK_network* network);
  ~VRK_cast() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kCast; }
  const char* GetTypeName() const override { return "CAST"; }
  // A new parent has the weights 0, so it has no effect yet.
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  int CopyParameters(VRK_nodeDef& destination) const override;
  double CalculateProbability(const VRK_intArray& coordinates) const override;

  const VRK_doubleArray& GetPositiveWeights() const { return positive_; }
  const VRK_doubleArray& GetNegativeWeights() const { return negative_; }
  double GetBaseline() const { return baseline_; }
  // -4 outside [0, 1].
  int SetBaseline(double baseline);
  // -2 unless the list holds one weight per parent; no range check.
  int SetPositiveWeights(const VRK_doubleArray& weights);
  int SetNegativeWeights(const VRK_doubleArray& weights);
  // -1.0 for an index that is not a parent's.
  double GetWeight(int index, bool positive) const;
  // -2 for a bad index, -4 outside [-1, 1].
  int SetWeight(int index, bool positive, double weight);
  // What SetWeight takes: a number from -1 to 1 (NaN is none).
  static bool IsValidWeight(double weight) { return weight >= -1 && weight <= 1; }

 private:
  VRK_doubleArray positive_;
  VRK_doubleArray negative_;
  double baseline_ = 0.5;
};

#endif
