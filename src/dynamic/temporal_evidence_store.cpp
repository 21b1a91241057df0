// Evidence of plate nodes in the slices after the first (slice 0 is the
// node value's own evidence): one entry per (node, slice).
#include <climits>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool HasIntervals(const VRK_nodeDef* def) {
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
  return disc != nullptr && disc->HasIntervals();
}

}  // namespace

int VRK_dbnImpl::GetTemporalEvidenceKind(int handle, int slice) const {
  auto it = evidence_.find({handle, slice});
  return it != evidence_.end() ? it->second.kind : 0;
}

int VRK_dbnImpl::GetTemporalEvidence(int handle, int slice) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != 1) return -2;
  return static_cast<int>(it->second.values[0]);
}

int VRK_dbnImpl::GetTemporalContEvidence(int handle, int slice, double& value) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != 2) return -2;
  value = it->second.values[0];
  return 0;
}

int VRK_dbnImpl::GetTemporalVirtualEvidence(int handle, int slice, std::vector<double>& out) const {
  auto it = evidence_.find({handle, slice});
  if (it == evidence_.end() || it->second.kind != 3) return -2;
  out = it->second.values;
  return 0;
}

bool VRK_dbnImpl::HasTemporalEvidence(int handle) const {
  auto it = evidence_.lower_bound({handle, INT_MIN});
  return it != evidence_.end() && it->first.first == handle;
}

int VRK_dbnImpl::SetTemporalEvidence(int handle, int slice, int outcome) {
  if (IsEquationNode(handle)) return -51;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e.kind = 1;
  e.values.assign(1, static_cast<double>(outcome));
  return 0;
}

int VRK_dbnImpl::SetTemporalContEvidence(int handle, int slice, double value) {
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return -51;
  if (!IsEquationNode(handle) && !HasIntervals(node->GetDefinition()))
    return owner_->GetLogger()->ErrorF(-51,
                                       "Node %s takes no number as evidence: it is neither an equation node nor a "
                                       "node with intervals",
                                       NodeText(handle).c_str());
  // Tested as the node's own evidence would be: a number outside the
  // intervals, or not a number, would reach the unrolled network unchecked.
  int checked = node->GetValue()->CheckContEvidence(value);
  if (checked != 0) return checked;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e.kind = 2;
  e.values.assign(1, value);
  return 0;
}

int VRK_dbnImpl::SetTemporalVirtualEvidence(int handle, int slice, const std::vector<double>& likelihoods) {
  if (IsEquationNode(handle)) return -51;
  const VRK_node* node = owner_->GetNode(handle);
  if (node == nullptr) return -51;
  int checked = node->GetValue()->CheckVirtualEvidence(likelihoods.data(), static_cast<int>(likelihoods.size()));
  if (checked != 0) return checked;
  VRK_temporalEvidence& e = evidence_[{handle, slice}];
  e.kind = 3;
  e.values = likelihoods;
  return 0;
}

int VRK_dbnImpl::ClearTemporalEvidence(int handle, int slice) {
  return evidence_.erase({handle, slice}) != 0 ? 0 : -2;
}

void VRK_dbnImpl::ClearNodeTemporalEvidence(int handle) {
  evidence_.erase(evidence_.lower_bound({handle, INT_MIN}), evidence_.lower_bound({handle + 1, INT_MIN}));
}
