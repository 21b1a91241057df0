/*
 * Judges whether a kept unrolled copy still matches its owner by comparing recorded state with the
 * owner's present state. Construction records the model stamp, slice count, version, settings and
 * slice 0 evidence. Fits compares these except for the settings, which Serves adds. Accepted
 * updates the record once the copy has taken a finding, but leaves the settings as first recorded.
 */
#include "dynamic/slice_check.h"

#include "definitions/node_val.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"

VRK_sliceCheck::VRK_sliceCheck(std::unique_ptr<VRK_network> unrolled, std::vector<int> map, const VRK_network& owner,
                               unsigned long long version, int slices)
    : unrolled_(std::move(unrolled)),
      map_(std::move(map)),
      stamp_(owner.GetModelStamp()),
      slices_(slices),
      version_(version),
      settings_(SettingsOf(owner)) {
  TakeOwn(owner);
}

VRK_sliceCheck::~VRK_sliceCheck() = default;

VRK_sliceCheck::Own VRK_sliceCheck::OwnOf(const VRK_nodeVal& value) {
  Own own;
  own.flags = value.EvidenceFlags();
  own.outcome = value.GetEvidence();
  own.numbered = value.GetContEvidence(own.number) == 0;
  // Without a number the field is set to 0.0, so that two such values compare equal whatever the
  // failed read left there.
  if (!own.numbered) own.number = 0.0;
  if (own.flags & VRK_nodeVal::kVirtual) value.GetVirtualEvidence(own.likelihoods);
  return own;
}

VRK_sliceCheck::Settings VRK_sliceCheck::SettingsOf(const VRK_network& owner) {
  Settings settings;
  settings.flags = owner.GetFlags();
  settings.relevanceOptions = owner.GetRelevanceOptions();
  settings.bnAlgorithm = owner.GetDefaultBNAlgorithm();
  settings.idAlgorithm = owner.GetDefaultIDAlgorithm();
  for (int h = owner.GetFirstNode(); h >= 0; h = owner.GetNextNode(h))
    if (owner.GetNode(h)->IsTarget()) settings.targets.push_back(h);
  const VRK_userProperties& properties = owner.GetUserProperties();
  for (int k = 0; k < properties.GetNumberOfProperties(); k++) {
    settings.properties.push_back(properties.GetId(k) != nullptr ? properties.GetId(k) : "");
    settings.properties.push_back(properties.GetValue(k) != nullptr ? properties.GetValue(k) : "");
  }
  return settings;
}

bool VRK_sliceCheck::Serves(const VRK_network& owner, unsigned long long version, int slices) const {
  // Slice -1 fails the slice == 0 test in Fits, so no node's evidence is left out of the
  // comparison.
  return Fits(owner, version, -1, -1, slices) && settings_ == SettingsOf(owner);
}

void VRK_sliceCheck::TakeOwn(const VRK_network& owner) {
  own_.clear();
  for (int h = owner.GetFirstNode(); h >= 0; h = owner.GetNextNode(h))
    own_.push_back({h, OwnOf(*owner.GetNode(h)->GetValue())});
}

bool VRK_sliceCheck::Fits(const VRK_network& owner, unsigned long long version, int handle, int slice,
                          int slices) const {
  if (stamp_ != owner.GetModelStamp() || slices_ != slices || version_ != version) return false;
  size_t k = 0;
  for (int h = owner.GetFirstNode(); h >= 0; h = owner.GetNextNode(h), k++) {
    if (k >= own_.size() || own_[k].first != h) return false;
    if (slice == 0 && h == handle) continue;
    if (!(own_[k].second == OwnOf(*owner.GetNode(h)->GetValue()))) return false;
  }
  // The owner's walk can end while recorded nodes remain; only equal counts show that the two
  // lists match to the end.
  return k == own_.size();
}

void VRK_sliceCheck::Accepted(const VRK_network& owner, int slice, unsigned long long version) {
  // A finding of a later slice leaves the slice 0 record as it is, and the version alone accounts
  // for it.
  if (slice == 0) TakeOwn(owner);
  version_ = version;
}
