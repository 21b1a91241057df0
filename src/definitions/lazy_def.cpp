#include "definitions/lazy_def.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/conversion_data.h"
#include "foundation/checked_math.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_lazyDef::VRK_lazyDef(VRK_network* network, int handle, const VRK_idArray& ids)
    : VRK_discDef(network, handle, ids) {}

VRK_lazyDef::VRK_lazyDef(const VRK_conversionData& data) : VRK_discDef(data) {}

VRK_lazyDef::VRK_lazyDef(const VRK_lazyDef& other, VRK_network* network)
    : VRK_discDef(other, network), cpt_(other.cpt_), cptValid_(other.cptValid_) {}

VRK_lazyDef::~VRK_lazyDef() = default;

// A table computed from parameters can be far larger than they are (a
// noisy-MAX node of 64 binary parents holds 130 parameters and stands for
// 2^66 table entries). Before it is computed, a table that no table can hold
// or that the memory left cannot hold is refused naming the node and the
// size, rather than by the size arithmetic or the allocation deep inside.
void VRK_lazyDef::CheckTableFits() const {
  std::vector<int> sizes;
  const VRK_intArray& parents = GetParents();
  for (int i = 0; i < parents.GetSize(); i++) {
    const VRK_nodeDef* parent = GetDefinitionOf(parents[i]);
    sizes.push_back(parent != nullptr ? parent->GetNumberOfDiscreteStates() : 1);
  }
  sizes.push_back(GetNumberOfOutcomes());
  bool fits = true;
  const std::string entries = VRK_productText(sizes.data(), static_cast<int>(sizes.size()), &fits);
  const std::string node = std::string("node '") + (GetNodeId() != nullptr ? GetNodeId() : "") + "'";
  if (!fits) {
    const std::string configurations = VRK_productText(sizes.data(), static_cast<int>(sizes.size()) - 1);
    throw std::overflow_error("the table of " + node + " would have " + entries + " entries (" +
                              std::to_string(sizes.back()) + " outcomes in each of the " + configurations +
                              " configurations of its " + std::to_string(parents.GetSize()) +
                              " parents), more than the 2147483647 one table can hold");
  }
  const int64_t bytes = std::stoll(entries) * static_cast<int64_t>(sizeof(double));
  std::string refusal;
  const int64_t held = static_cast<int64_t>(cpt_.GetItems().GetCapacity()) * static_cast<int64_t>(sizeof(double));
  if (bytes >= kCheckedBlockBytes && !VRK_fitsInMemory(bytes, ("The table of " + node).c_str(), &refusal, held))
    throw VRK_memoryRefusal(refusal + " (" + entries + " entries of 8 bytes)");
}

void VRK_lazyDef::ExpandDefinition() {
  if (cptValid_) return;
  CheckTableFits();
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
