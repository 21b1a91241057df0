/*
 * Holds a prior and, per parent, a type and a weight, from which the probability of True is worked
 * out for one parent configuration at a time. The type and weight lists run parallel to the node's
 * parent list, so each structural edit changes both at the same position. Edits and setters
 * invalidate the table derived from these numbers, and setters then report the change. The
 * temporal methods find the definition of a given order and apply the same accessors to it.
 */
#include "definitions/demorgan.h"

#include "definitions/permute_entries.h"
#include "dynamic/dbn_impl.h"
#include "foundation/logger.h"
#include "network/network.h"

VRK_demorgan::VRK_demorgan(VRK_network* network, int handle) : VRK_qualDef(network, handle) {
  // A new node has no parents; any it has are causes without effect.
  for (int i = 0; i < GetParents().GetSize(); i++) {
    types_.Add(kCause);
    weights_.Add(0.0);
  }
}

// The record brings no types or weights, so each parent the node keeps starts without effect and
// every configuration gives the default prior of 0.5.
VRK_demorgan::VRK_demorgan(const VRK_conversionData& data) : VRK_qualDef(data) {
  for (int i = 0; i < GetParents().GetSize(); i++) {
    types_.Add(kCause);
    weights_.Add(0.0);
  }
}

VRK_demorgan::VRK_demorgan(const VRK_demorgan& other, VRK_network* network)
    : VRK_qualDef(other, network),
      types_(other.types_),
      weights_(other.weights_),
      prior_(other.prior_) {}

VRK_demorgan::~VRK_demorgan() = default;

VRK_nodeDef* VRK_demorgan::Clone(VRK_network* network) const {
  return new VRK_demorgan(*this, network);
}

int VRK_demorgan::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  // The base class copies first; if it fails, the prior, types and weights of the destination stay
  // as they were.
  int status = VRK_lazyDef::CopyParameters(destination);
  if (status != 0) return status;
  // The cast is unchecked: the caller must pass a destination that is a VRK_demorgan.
  VRK_demorgan& target = static_cast<VRK_demorgan&>(destination);
  target.prior_ = prior_;
  target.types_ = types_;
  target.weights_ = weights_;
  return 0;
}

// ---- Structure -----------------------------------------------------------------

int VRK_demorgan::AddParent(int parent) {
  // The parent must already be in the node's parent list, since its place there decides where the
  // new entries go. A negative result is handed back with nothing changed.
  int position = FindParent(parent);
  if (position < 0) return position;
  InvalidateCpt();
  types_.Insert(position, kCause);
  weights_.Insert(position, 0.0);
  return 0;
}

int VRK_demorgan::RemoveParent(int parent) {
  // Here the parent must still be in the list, or the position of its type and weight could no
  // longer be found.
  int position = FindParent(parent);
  if (position < 0) return position;
  InvalidateCpt();
  types_.Delete(position);
  weights_.Delete(position);
  return 0;
}

int VRK_demorgan::ChangeOrderOfParents(const VRK_intArray& permutation) {
  // Both lists are checked before either moves, so a refusal leaves them in
  // step with the parent list the network puts back.
  if (permutation.GetSize() != types_.GetSize() || permutation.GetSize() != weights_.GetSize() ||
      !permutation.IsPermutation())
    return -2;
  types_.Permute(permutation);
  VRK_permuteLeading(weights_, permutation);
  InvalidateCpt();
  return 0;
}

// ---- Probability of True -------------------------------------------------------------

double VRK_demorgan::CalculateProbability(const VRK_intArray& coordinates) const {
  // Only parents covered by the coordinates and by both lists take part; further coordinates are
  // ignored.
  int parents = GetParents().GetSize();
  if (parents > coordinates.GetSize()) parents = coordinates.GetSize();
  if (parents > types_.GetSize()) parents = types_.GetSize();
  if (parents > weights_.GetSize()) parents = weights_.GetSize();
  double p = prior_;
  // Causes and barriers act before inhibitors and requirements.
  for (int i = 0; i < parents; i++) {
    // Any state other than kTrue counts as False.
    bool isTrue = coordinates[i] == kTrue;
    // Each step closes the share w of the gap to 1. From a prior of 0.5, True causes of weight 0.4
    // and 0.5 give 0.7 and then 0.85; their order does not matter, as 1 - p is just multiplied by
    // each 1 - w.
    if ((types_[i] == kCause && isTrue) || (types_[i] == kBarrier && !isTrue))
      p = p + (1 - p) * weights_[i];
  }
  // A second pass is needed because raising and lowering do not commute. A True inhibitor of
  // weight 0.2 turns the 0.85 above into 0.68; applied before the two causes it would end at 0.82.
  for (int i = 0; i < parents; i++) {
    bool isTrue = coordinates[i] == kTrue;
    if ((types_[i] == kInhibitor && isTrue) || (types_[i] == kRequirement && !isTrue))
      p = p * (1 - weights_[i]);
  }
  return p;
}

// ---- Parameters ------------------------------------------------------------------------

int VRK_demorgan::SetParentWeights(const VRK_doubleArray& weights) {
  if (weights.GetSize() != weights_.GetSize()) return -2;
  weights_ = weights;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

int VRK_demorgan::SetParentWeight(int index, double weight) {
  if (index < 0 || index >= weights_.GetSize()) return -2;
  if (!IsValidWeight(weight)) return -4;
  weights_[index] = weight;
  // The old table is dropped before the change is reported, so that whoever reacts to the report
  // does not read probabilities of the old weight.
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

double VRK_demorgan::GetParentWeight(int index) const {
  return index >= 0 && index < weights_.GetSize() ? weights_[index] : -1.0;
}

int VRK_demorgan::RefuseParentType(int type) const {
  const char* id = GetNodeId();
  return GetNetwork()->GetLogger()->ErrorF(
      -4, "Node '%s': %d is no DeMorgan parent type; the types are 0 (inhibitor), 1 (requirement), 2 (cause) and 3 "
          "(barrier)",
      id != nullptr ? id : "", type);
}

int VRK_demorgan::SetParentTypes(const VRK_intArray& types) {
  if (types.GetSize() != types_.GetSize()) return -2;
  // The whole list is checked before it is stored, so one bad entry keeps all the old types; only
  // the first bad one is logged.
  for (int i = 0; i < types.GetSize(); i++)
    if (!IsParentType(types[i])) return RefuseParentType(types[i]);
  types_ = types;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

int VRK_demorgan::SetParentType(int index, int type) { return StoreParentType(index, type, *this); }

int VRK_demorgan::StoreParentType(int index, int type, const VRK_demorgan& owner) {
  if (index < 0 || index >= types_.GetSize()) return -2;
  if (!IsParentType(type)) return owner.RefuseParentType(type);
  types_[index] = type;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

int VRK_demorgan::GetParentType(int index) const {
  return index >= 0 && index < types_.GetSize() ? types_[index] : -1;
}

int VRK_demorgan::SetPriorBelief(double prior) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(prior >= 0 && prior <= 1)) return -4;
  prior_ = prior;
  InvalidateCpt();
  NotifyParametersChanged();
  return 0;
}

// ---- Temporal definitions of plate nodes ----------------------------------------------------

VRK_demorgan* VRK_demorgan::FindTemporalDemorgan(int order) const {
  // The result is nullptr both when the order has no definition and when its definition is of
  // another type.
  return dynamic_cast<VRK_demorgan*>(GetPlateTemporalDefinition(order));
}

// Translates between two numberings: index counts the temporal parents of this order alone, while
// types and weights are stored by position in the temporal definition's own parent list.
int VRK_demorgan::FindTemporalParent(int order, int index) const {
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  if (dbn == nullptr) return -1;
  VRK_intArray parents;
  if (dbn->GetTemporalParents(GetHandle(), order, parents) != 0) return -1;
  if (index < 0 || index >= parents.GetSize()) return -1;
  return dbn->GetTemporalParentPosition(parents[index], GetHandle(), order);
}

int VRK_demorgan::GetTemporalParentType(int order, int index) const {
  const VRK_demorgan* def = FindTemporalDemorgan(order);
  if (def == nullptr) return -1;
  int position = FindTemporalParent(order, index);
  return position < 0 ? position : def->GetParentType(position);
}

int VRK_demorgan::SetTemporalParentType(int order, int index, int type) {
  VRK_demorgan* def = FindTemporalDemorgan(order);
  if (def == nullptr) return -1;
  int position = FindTemporalParent(order, index);
  // The type is stored in the temporal definition, but this node is passed as owner so that a
  // refusal names the node the caller knows.
  return position < 0 ? position : def->StoreParentType(position, type, *this);
}

double VRK_demorgan::GetTemporalParentWeight(int order, int index) const {
  const VRK_demorgan* def = FindTemporalDemorgan(order);
  if (def == nullptr) return -1.0;
  int position = FindTemporalParent(order, index);
  // A negative position becomes the double -1.0, the same answer as for a missing definition.
  return position < 0 ? position : def->GetParentWeight(position);
}

int VRK_demorgan::SetTemporalParentWeight(int order, int index, double weight) {
  VRK_demorgan* def = FindTemporalDemorgan(order);
  if (def == nullptr) return -1;
  int position = FindTemporalParent(order, index);
  return position < 0 ? position : def->SetParentWeight(position, weight);
}
