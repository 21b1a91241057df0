// The check inference and the influence-diagram solvers run before they read
// a definition's table as probabilities (or as utilities). Canonical definitions are judged by their parameters, whose
// rows are distributions exactly when the computed table's are: computing a
// large table only to look at it would cost what noisy-MAX decomposition
// saves. Other computed tables are looked at once computed, or when small.
#include <string>

#include "definitions/ci_def.h"
#include "definitions/lazy_def.h"
#include "definitions/node_def.h"
#include "definitions/probability_rows.h"
#include "foundation/matrix.h"

namespace {

// Computed tables up to this many entries are computed for the check.
const long long kComputedForCheck = 1 << 20;

long long TableEntries(const VRK_nodeDef& def) {
  long long entries = def.GetNumberOfOutcomes() > 0 ? def.GetNumberOfOutcomes() : 1;
  const VRK_intArray& parents = def.GetParents();
  for (int i = 0; i < parents.GetSize() && entries <= kComputedForCheck; i++) {
    VRK_nodeDef* parent = def.GetDefinitionOf(parents[i]);
    int n = parent != nullptr ? parent->GetNumberOfDiscreteStates() : 1;
    if (n > 1) entries *= n;
  }
  return entries;
}

}  // namespace

const char* VRK_nodeDef::CheckedTableName(bool& utilities) const {
  int type = GetType();
  utilities = false;
  if (IsDecisionType(type) || type == kEquation) return nullptr;
  // Utilities and the weights of a MAU node may be any finite numbers; a
  // NaN or an infinity would run into every expected utility and, through
  // the solvers' working copies, into the beliefs.
  if (IsUtilityType(type)) {
    utilities = true;
    return type == kMau ? "weights" : "utility table";
  }
  if (dynamic_cast<const VRK_ciDef*>(this) != nullptr) return "parameters";
  return "probability table";
}

namespace {

// The first bad row of the table and the message naming it, or -1.
int FindBadRow(const VRK_matrix& table, bool utilities, const char* id, const std::string& name,
               std::string& message) {
  std::string fault;
  int row = utilities ? FindNonFiniteRow(table, fault) : FindBadProbabilityRow(table, fault);
  if (row >= 0)
    message = std::string("Node '") + (id != nullptr ? id : "") + "': row " + std::to_string(row) + " of its " +
              name + " " + fault;
  return row;
}

}  // namespace

int VRK_nodeDef::CheckProbabilitiesAs(const char* id, const char* suffix, std::string& message) {
  bool utilities = false;
  const char* name = CheckedTableName(utilities);
  if (name == nullptr) return 0;
  const VRK_matrix* table = nullptr;
  if (utilities) {
    table = GetDefinitionMatrix();
  } else if (const VRK_ciDef* canonical = dynamic_cast<const VRK_ciDef*>(this)) {
    // Canonical definitions are judged by their parameters.
    table = &canonical->GetParameters();
  } else if (VRK_lazyDef* computed = dynamic_cast<VRK_lazyDef*>(this)) {
    if (!computed->IsCptValid() && TableEntries(*this) > kComputedForCheck) return 0;
    table = GetExpandedDefinition();
  } else {
    table = GetExpandedDefinition();
  }
  if (table == nullptr) return 0;
  const double* items = table->GetItems().Items();
  if (items == sound_.items && table->GetSize() == sound_.size) return 0;
  if (FindBadRow(*table, utilities, id, std::string(name) + (suffix != nullptr ? suffix : ""), message) >= 0)
    return -4;
  sound_.items = items;
  sound_.size = table->GetSize();
  return 0;
}

int VRK_nodeDef::CheckCandidateTable(const VRK_matrix& candidate, const char* suffix, std::string& message) const {
  bool utilities = false;
  const char* name = CheckedTableName(utilities);
  if (name == nullptr) return 0;
  std::string named = std::string(name) + (suffix != nullptr ? suffix : "");
  return FindBadRow(candidate, utilities, GetNodeId(), named, message) >= 0 ? -4 : 0;
}
