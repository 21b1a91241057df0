// VRK_demorgan: the qualitative definition in which each parent acts on the
// probability of True by its type and weight. Starting from the prior
// belief, causes that are True and barriers that are False first raise it
// (p + (1 - p) w, one after the other in parent order), then inhibitors that
// are True and requirements that are False lower it (p (1 - w)).
#ifndef TARSK_DEFINITIONS_DEMORGAN_H
#define TARSK_DEFINITIONS_DEMORGAN_H

#include "definitions/qual_def.h"
#include "foundation/double_array.h"

class VRK_demorgan : public VRK_qualDef {
 public:
  static constexpr int kInhibitor = 0;
  static constexpr int kRequirement = 1;
  static constexpr int kCause = 2;
  static constexpr int kBarrier = 3;

  VRK_demorgan(VRK_network* network, int handle);
  explicit VRK_demorgan(const VRK_conversionData& data);
  VRK_demorgan(const VRK_demorgan& other, VRK_network* network);
  ~VRK_demorgan() override;

  VRK_nodeDef* Clone(VRK_network* network) const override;
  int GetType() const override { return kDemorgan; }
  const char* GetTypeName() const override { return "DEMORGAN"; }
  // A new parent is a cause of weight 0, so it has no effect yet.
  int AddParent(int parent) override;
  int RemoveParent(int parent) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  int CopyParameters(VRK_nodeDef& destination) const override;
  double CalculateProbability(const VRK_intArray& coordinates) const override;

  const VRK_intArray& GetParentTypes() const { return types_; }
  const VRK_doubleArray& GetParentWeights() const { return weights_; }
  double GetPriorBelief() const { return prior_; }
  // The list setters check the length (-2); the single setters check the
  // index (-2) and the weight's range [0, 1] (-4). Weights in a list are
  // stored as given (files hold them so); types are checked in both forms.
  int SetParentWeights(const VRK_doubleArray& weights);
  // A weight is a number from 0 to 1 (NaN is none).
  static bool IsValidWeight(double weight) { return weight >= 0 && weight <= 1; }
  int SetParentWeight(int index, double weight);
  double GetParentWeight(int index) const;
  // Only the four types above have a meaning: another one would be kept and
  // silently act on nothing, so it is refused with -4 (after -2 for a count
  // or position that does not fit), logged naming the node and the type, and
  // nothing changes.
  static bool IsParentType(int type) { return type >= kInhibitor && type <= kBarrier; }
  int SetParentTypes(const VRK_intArray& types);
  int SetParentType(int index, int type);
  int GetParentType(int index) const;
  // -4 outside [0, 1].
  int SetPriorBelief(double prior);

  // The same on the node's temporal definition of the order, the parent
  // given by its index among the temporal parents of that order; -1 (-1.0)
  // when there is no such definition or parent.
  int GetTemporalParentType(int order, int index) const;
  int SetTemporalParentType(int order, int index, int type);
  double GetTemporalParentWeight(int order, int index) const;
  int SetTemporalParentWeight(int order, int index, double weight);
  // The position of the index-th temporal parent of the order among the
  // temporal definition's parents, -1 when there is none.
  int FindTemporalParent(int order, int index) const;

 private:
  VRK_demorgan* FindTemporalDemorgan(int order) const;
  // SetParentType with a refused type logged in the name of owner: the node
  // itself, or the node whose temporal definition this is (a temporal
  // definition lives in a network of its own, under a generated name).
  int StoreParentType(int index, int type, const VRK_demorgan& owner);
  // Logs -4 for a type that is none of the four, in the owner's Logger.
  int RefuseParentType(int type) const;

  VRK_intArray types_;
  VRK_doubleArray weights_;
  double prior_ = 0.5;
};

#endif
