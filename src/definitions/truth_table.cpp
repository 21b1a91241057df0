#include "definitions/truth_table.h"

#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_truthTable::VRK_truthTable(VRK_network* network, int handle) : VRK_cpt(network, handle) {
  MakeDeterministic();
}

VRK_truthTable::VRK_truthTable(const VRK_conversionData& data) : VRK_cpt(data) {
  // Interval outcomes of the old definition may have blank identifiers.
  if (!HasOutcomeIds()) RestoreDefaultOutcomeIds();
  MakeDeterministic();
}

VRK_truthTable::VRK_truthTable(const VRK_truthTable& other, VRK_network* network)
    : VRK_cpt(other, network) {}

VRK_truthTable::~VRK_truthTable() = default;

VRK_nodeDef* VRK_truthTable::Clone(VRK_network* network) const {
  return new VRK_truthTable(*this, network);
}

void VRK_truthTable::MakeDeterministic() {
  int n = GetNumberOfOutcomes();
  double* items = Table().GetItems().Items();
  for (int start = 0; start + n <= Table().GetSize(); start += n) {
    double largest = -1.0;
    int at = -1;
    for (int j = 0; j < n; j++) {
      double v = items[start + j];
      // Ties keep the first; a NaN never wins.
      if (v > largest) {
        if (at >= 0) items[start + at] = 0.0;
        largest = v;
        at = j;
        items[start + j] = 1.0;
      } else {
        items[start + j] = 0.0;
      }
    }
  }
}

int VRK_truthTable::Randomize(VRK_randGen& generator) {
  VRK_updateScope scope(GetNetwork(), true);
  int n = GetNumberOfOutcomes();
  Table().FillWith(0.0);
  double* items = Table().GetItems().Items();
  for (int start = 0; start + n <= Table().GetSize(); start += n)
    items[start + generator.UniformInt(static_cast<unsigned>(n))] = 1.0;
  // Values computed from the old rows are stale.
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

int VRK_truthTable::ResetOutcomesInTable() {
  int n = GetNumberOfOutcomes();
  GetNetwork()->InitUniformTable(GetHandle(), n, Table());
  Table().FillWith(0.0);
  double* items = Table().GetItems().Items();
  for (int start = 0; start + n <= Table().GetSize(); start += n) items[start] = 1.0;
  return 0;
}
