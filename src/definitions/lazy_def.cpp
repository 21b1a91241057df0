#include "definitions/lazy_def.h"

#include "definitions/conversion_data.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_lazyDef::VRK_lazyDef(VRK_network* network, int handle, const VRK_idArray& ids)
    : VRK_discDef(network, handle, ids) {}

VRK_lazyDef::VRK_lazyDef(const VRK_conversionData& data) : VRK_discDef(data) {}

VRK_lazyDef::VRK_lazyDef(const VRK_lazyDef& other, VRK_network* network)
    : VRK_discDef(other, network), cpt_(other.cpt_), cptValid_(other.cptValid_) {}

VRK_lazyDef::~VRK_lazyDef() = default;

void VRK_lazyDef::ExpandDefinition() {
  if (cptValid_) return;
  if (CalculateCpt() != 0) {
    // Parameters that cannot be expanded must not leave readers a table of
    // another shape than the node's: they get a uniform one.
    GetNetwork()->InitUniformTable(GetHandle(), GetNumberOfOutcomes(), cpt_);
  }
  cptValid_ = true;
}

const VRK_matrix* VRK_lazyDef::GetExpandedDefinition() {
  ExpandDefinition();
  return &cpt_;
}

void VRK_lazyDef::FillConversionData(VRK_conversionData& data) {
  VRK_discDef::FillConversionData(data);
  ExpandDefinition();
  data.table = &cpt_;
}

int VRK_lazyDef::CopyParameters(VRK_nodeDef& destination) const {
  if (&destination == this) return 0;
  if (destination.GetType() != GetType()) return -51;
  VRK_lazyDef& target = static_cast<VRK_lazyDef&>(destination);
  target.cpt_ = cpt_;
  target.cptValid_ = cptValid_;
  if (target.GetNetwork() != nullptr) target.GetNetwork()->TableMayChange(target.GetHandle());
  return 0;
}

void VRK_lazyDef::InvalidateCpt() {
  cptValid_ = false;
  if (GetNetwork() != nullptr) GetNetwork()->TableMayChange(GetHandle());
}

void VRK_lazyDef::NotifyParametersChanged() {
  VRK_updateScope scope(GetNetwork(), true);
  ReportChange(VRK_network::kOnTableChanged);
}
