#include "definitions/qual_def.h"

#include "definitions/conversion_data.h"
#include "definitions/outcome_info.h"

const VRK_idArray& VRK_qualDef::FixedOutcomeIds() {
  static const VRK_idArray ids = [] {
    VRK_idArray list;
    list.Add("True");
    list.Add("False");
    return list;
  }();
  return ids;
}

VRK_qualDef::VRK_qualDef(VRK_network* network, int handle)
    : VRK_lazyDef(network, handle, FixedOutcomeIds()) {}

VRK_qualDef::VRK_qualDef(const VRK_conversionData& data) : VRK_lazyDef(data) {
  // Whatever outcomes the old definition had, a qualitative node has these
  // two; outcome records are kept only when there is one per outcome.
  OutcomeIds() = FixedOutcomeIds();
  const VRK_outcomeInfoSet* infos = GetOutcomeInfos();
  if (infos != nullptr && infos->records.size() != 2) {
    VRK_outcomeInfoSet& own = EnsureOutcomeInfo();
    own.records.resize(2);
    if (own.defaultOutcome >= 2) own.defaultOutcome = -1;
  }
}

VRK_qualDef::VRK_qualDef(const VRK_qualDef& other, VRK_network* network)
    : VRK_lazyDef(other, network) {}

VRK_qualDef::~VRK_qualDef() = default;

int VRK_qualDef::CalculateCpt() {
  int dims = GetParents().GetSize() + 1;
  VRK_matrix& cpt = Cpt();
  VRK_intArray sizes;
  sizes.SetSize(dims);
  sizes.Fill(2);
  if (cpt.GetDimensions() != sizes) {
    int status = cpt.SetupChecked(sizes.Items(), dims);
    if (status != 0) return status;
  }
  // The parents' coordinates step like an odometer, last parent fastest;
  // the own outcome's coordinate stays 0 (True).
  VRK_intArray coordinates;
  coordinates.SetSize(dims);
  coordinates.Fill(0);
  for (int i = 0; i < cpt.GetSize(); i += 2) {
    double p = CalculateProbability(coordinates);
    cpt[i] = p;
    cpt[i + 1] = 1.0 - p;
    for (int d = dims - 2; d >= 0 && ++coordinates[d] == 2; d--) coordinates[d] = 0;
  }
  return 0;
}
