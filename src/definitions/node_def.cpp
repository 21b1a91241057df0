/*
 * Gives node definitions the behaviour they share whatever their type: looking up neighbours,
 * wording refusals, judging arcs by type code, testing a parent's influence and replacing tables.
 * A definition stores its network and node handle but not its neighbours, so parents, children and
 * identifiers are fetched from the network on each call. Tables are reached through the virtual
 * matrix getters, and a successful SetDefinition ends in ReportChange, which drops the record of a
 * sound table and tells relevance reasoning. The temporal setters look up the definition for an
 * order in the dynamic part, then run that object's own SetDefinition.
 */
#include "definitions/node_def.h"

#include <cmath>

#include "definitions/conversion_data.h"
#include "dynamic/dbn_impl.h"
#include "foundation/double_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/matrix_cursor.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

VRK_nodeDef::VRK_nodeDef(const VRK_conversionData& data)
    : network_(data.network), handle_(data.handle) {}

// ---- Neighbours -----------------------------------------------------------

const VRK_intArray& VRK_nodeDef::GetParents() const {
  // The result is a reference, so the empty list has to outlive the call; a static one does, and
  // is shared by the nodes that have no slot yet.
  static const VRK_intArray none;
  const VRK_node* node = network_->GetNode(handle_);
  // A definition built for a node that is not in its slot yet has no parents.
  return node != nullptr ? node->Parents() : none;
}

const VRK_intArray& VRK_nodeDef::GetChildren() const {
  static const VRK_intArray none;
  const VRK_node* node = network_->GetNode(handle_);
  return node != nullptr ? node->Children() : none;
}

VRK_nodeDef* VRK_nodeDef::GetDefinitionOf(int handle) const {
  const VRK_node* node = network_->GetNode(handle);
  return node != nullptr ? node->GetDefinition() : nullptr;
}

const char* VRK_nodeDef::GetIdOf(int handle) const {
  const VRK_node* node = network_->GetNode(handle);
  return node != nullptr ? node->GetId() : nullptr;
}

int VRK_nodeDef::FindParent(int handle) const {
  int position = GetParents().FindPosition(handle);
  return position >= 0 ? position : -2;
}

// Compares whole codes, not bits: CAST (50 = 32 + 16 + 2) contains both bits of chance (18 = 16 +
// 2), so a mask test for 18 would accept CAST and the noisy types too.
bool VRK_nodeDef::IsOfType(const int* codes, int count) const {
  int type = GetType();
  for (int i = 0; i < count; i++)
    if (codes[i] == type) return true;
  return false;
}

// ---- Refused outcome edits ----------------------------------------------------

const char* VRK_nodeDef::GetKindText() const {
  switch (GetType()) {
    case kEquation: return "equation";
    case kUtility: return "utility";
    case kDecision: return "decision";
    case kCpt: return "chance";
    case kTruthTable: return "deterministic";
    case kCast: return "CAST";
    case kDemorgan: return "DeMorgan";
    case kNoisyMax: return "noisy-MAX";
    case kNoisyAdder: return "noisy-adder";
    case kMau: return "multi-attribute utility";
    default: return "unknown";
  }
}

int VRK_nodeDef::RefuseOutcomeEdit(int code, const char* action, const std::string& reason) const {
  // GetIdOf gives null for a node that is not in its slot, and a null pointer for %s is undefined
  // behaviour, hence the empty string.
  const char* id = GetNodeId();
  return network_->GetLogger()->ErrorF(code, "Cannot %s node '%s': %s", action, id != nullptr ? id : "",
                                       reason.c_str());
}

std::string VRK_nodeDef::GetKindPhrase() const {
  // Among the valid types only "equation" takes "an"; a new kind text starting with a vowel sound
  // has to be added to this test.
  return std::string(GetType() == kEquation ? "an " : "a ") + GetKindText() + " node";
}

std::string VRK_nodeDef::NoOutcomesText() const { return GetKindPhrase() + " has no outcomes"; }

int VRK_nodeDef::RefuseWithoutOutcomes(const char* action) const {
  std::string reason = NoOutcomesText();
  // Adding an outcome to equation node X thus reads: Cannot add an outcome to node 'X': an
  // equation node has no outcomes (its evidence is a number).
  if (GetType() == kEquation) reason += " (its evidence is a number)";
  return RefuseOutcomeEdit(-51, action, reason);
}

// ---- Type rules -------------------------------------------------------------

bool VRK_nodeDef::IsValidType(int type) {
  // The codes are listed one by one because a mix of known bits is not yet a type: 19 (16 + 2 + 1)
  // is refused.
  switch (type) {
    case kEquation:
    case kUtility:
    case kDecision:
    case kCpt:
    case kTruthTable:
    case kCast:
    case kDemorgan:
    case kNoisyMax:
    case kNoisyAdder:
    case kMau:
      return true;
    default:
      return false;
  }
}

const char* VRK_nodeDef::TypeListText() {
  // Written out by hand, so it has to be kept in step with the switch in IsValidType and the words
  // in GetKindText.
  return "4 (equation), 8 (utility), 17 (decision), 18 (chance), 20 (deterministic), 50 (CAST), 82 (DeMorgan), "
         "146 (noisy-MAX), 274 (noisy-adder) and 520 (multi-attribute utility)";
}

// The order of the tests matters. Rules of the child type come first and settle CAST, DeMorgan and
// multi-attribute utility children completely; the parent rules below can therefore assume another
// child. Decision (17) to multi-attribute utility (520) is accepted at the second test, while
// decision to equation (4) gets as far as the decision rule and is refused. The texts are
// literals, so the caller frees nothing.
const char* VRK_nodeDef::ArcRefusal(int p, int c) {
  // Qualitative nodes connect only to nodes of their own type.
  if (c == kCast || c == kDemorgan) {
    if (p == c) return nullptr;
    return c == kCast ? "a CAST node's parents are CAST nodes only"
                      : "a DeMorgan node's parents are DeMorgan nodes only";
  }
  if (c == kMau) {
    if (p == kUtility || p == kDecision || p == kMau) return nullptr;
    return "a multi-attribute utility node combines utility, multi-attribute utility and decision nodes only";
  }
  if (p == kDecision) return c != kEquation ? nullptr : "an equation node cannot depend on a decision";
  if (p == kEquation)
    return c != kUtility && c != kDecision ? nullptr
                                           : "an equation node cannot be the parent of a utility or decision node";
  // A multi-attribute utility child was already accepted above, so whatever child is left here is
  // refused without looking at c.
  if (p == kUtility)
    return "a utility node can have no children but the multi-attribute utility nodes that combine it";
  if (p == kMau)
    return "a multi-attribute utility node can have no children but the multi-attribute utility nodes that "
           "combine it";
  if (p == kCast) return "a CAST node's children are CAST nodes only";
  if (p == kDemorgan) return "a DeMorgan node's children are DeMorgan nodes only";
  // Chance, deterministic, noisy-MAX and noisy-adder parents end here: they may point to any child
  // type not settled by the child rules above.
  return nullptr;
}

bool VRK_nodeDef::IsArcAllowed(int p, int c) { return ArcRefusal(p, c) == nullptr; }

// ---- Parent relevance -------------------------------------------------------

int VRK_nodeDef::IsParentRelevant(int position, bool& relevant, double epsilon) {
  // A lazy definition may compute its table in this call. Without a table nothing can be shown
  // irrelevant, so the parent counts as relevant and the call still succeeds.
  const VRK_matrix* table = GetExpandedDefinition();
  if (table == nullptr) {
    relevant = true;
    return 0;
  }
  int dims = table->GetNumberOfDimensions();
  if (position < 0 || position >= dims) return -2;
  int k = table->GetSizeOfDimension(position);
  int m = table->GetSizeOfDimension(dims - 1);
  int s = table->GetStrides()[position];
  // The squared distance is compared with the squared epsilon, which saves a square root per row.
  // With epsilon 0 any difference above 0 makes the parent relevant.
  double bound = epsilon * epsilon;
  const double* p = table->GetItems().Items();
  VRK_matrixCursor cursor(*table);
  // With the parent's and the node's own dimension locked, the cursor steps through the
  // combinations of the other parents' states; the loops below cover the two locked dimensions
  // themselves.
  cursor.LockDimension(position);
  cursor.LockDimension(dims - 1);
  cursor.SyncIndex(*table);
  // Each state of the parent is compared with its state 0 by a squared
  // Hellinger-type distance.
  do {
    int b = cursor.GetIndex();
    for (int i = 1; i < k; i++) {
      double sum = 0;
      for (int j = 0; j < m; j++) {
        // Outcomes are the last dimension and lie next to each other, so j steps by 1, while i * s
        // moves to state i of the parent. With epsilon 0.1 (bound 0.01), rows (0.5, 0.5) and (0.6,
        // 0.4) give about 0.0101 and are relevant; (0.5, 0.5) and (0.55, 0.45) give about 0.0025
        // and are not.
        double d = std::sqrt(p[b + j]) - std::sqrt(p[b + i * s + j]);
        sum += d * d;
        // The sum only grows, so once over the bound the answer is settled and the rest of the
        // table need not be read.
        if (sum > bound) {
          relevant = true;
          return 0;
        }
      }
    }
  } while (cursor.Next(*table) == 0);
  // Each state lies within epsilon of state 0, so two other states may still differ from each
  // other by up to twice epsilon. A parent with a single state has nothing to compare and ends
  // here.
  relevant = false;
  return 0;
}

// ---- Table access -----------------------------------------------------------

int VRK_nodeDef::CopyParameters(VRK_nodeDef& destination) const {
  // Copies the definition's own matrix, not the expanded one; the destination's must have the same
  // dimensions, or its SetDefinition logs the refusal and returns the status.
  const VRK_matrix* table = GetDefinitionMatrix();
  if (table == nullptr) return -51;
  return destination.SetDefinition(*table);
}

int VRK_nodeDef::GetDefinition(const VRK_matrix*& table) const {
  table = GetDefinitionMatrix();
  return table != nullptr ? 0 : -51;
}

// The sound record is dropped when the table is handed out, not at each write. A pointer kept
// beyond a later probability check must be fetched again before writing, or that check's result
// would outlive the change.
int VRK_nodeDef::GetDefinitionForChange(VRK_matrix*& table) {
  // The caller may write into the table: it is no longer known sound, nor
  // known to hold entries that make evidence certain.
  sound_.Forget();
  network_->TableMayChange(handle_);
  table = GetDefinitionMatrixForChange();
  return table != nullptr ? 0 : -51;
}

void VRK_nodeDef::ReportChange(int kind) const {
  sound_.Forget();
  network_->RelevanceOnDefinitionChange(handle_, kind);
}


int VRK_nodeDef::RefuseTableSize(const VRK_matrix& own, long long given) const {
  // The size arrives as long long so that a huge vector is not cut to int: 4294967302 entries
  // would otherwise pass for 6.
  if (given == own.GetSize()) return 0;
  const char* id = GetNodeId();
  return network_->GetLogger()->ErrorF(-4, "The table of node '%s' holds %d entries, not the %lld given",
                                       id != nullptr ? id : "", own.GetSize(), given);
}

int VRK_nodeDef::SetDefinition(const VRK_matrix& table) {
  VRK_updateScope scope(network_, true);
  VRK_matrix* own = GetDefinitionMatrixForChange();
  if (own == nullptr) return -51;
  int status = own->CopyFrom(table);
  // A failed copy returns before ReportChange, so relevance reasoning hears only of tables that
  // were replaced.
  if (status != 0) {
    const char* id = GetNodeId();
    return network_->GetLogger()->ErrorF(status, "The table given for node '%s' has other dimensions than its own",
                                         id != nullptr ? id : "");
  }
  // Values computed with the old table would otherwise stay marked valid.
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

int VRK_nodeDef::SetDefinition(const VRK_doubleArray& items) {
  VRK_updateScope scope(network_, true);
  VRK_matrix* own = GetDefinitionMatrixForChange();
  if (own == nullptr) return -51;
  // Only the number of entries is compared, not the shape: a 2 by 3 table takes any 6 numbers, in
  // its own storage order.
  if (RefuseTableSize(*own, items.GetSize()) != 0) return -4;
  int status = own->SetItems(items);
  if (status == 0) ReportChange(VRK_network::kOnTableChanged);
  return status;
}

int VRK_nodeDef::SetDefinition(const std::vector<double>& items) {
  VRK_updateScope scope(network_, true);
  VRK_matrix* own = GetDefinitionMatrixForChange();
  if (own == nullptr) return -51;
  if (RefuseTableSize(*own, static_cast<long long>(items.size())) != 0) return -4;
  int status = own->SetItemsFromVector(items);
  if (status == 0) ReportChange(VRK_network::kOnTableChanged);
  return status;
}

// ---- Temporal definitions of plate nodes --------------------------------------

VRK_nodeDef* VRK_nodeDef::GetPlateTemporalDefinition(int order) const {
  if (network_->GetTemporalType(handle_) != VRK_node::kPlate) return nullptr;
  return FindTemporalDefinition(order);
}

VRK_nodeDef* VRK_nodeDef::GetPlateTemporalDefinitionForChange(int order) {
  return GetPlateTemporalDefinition(order);
}

VRK_nodeDef* VRK_nodeDef::FindTemporalDefinition(int order) const {
  // Null both for a network without a dynamic part and for an order without a definition;
  // LookupTemporalDefinition tells the two apart as -51 and -2.
  VRK_dbnImpl* dbn = network_->FindDbnImpl();
  return dbn != nullptr ? dbn->GetTemporalDefinition(handle_, order) : nullptr;
}

const VRK_matrix* VRK_nodeDef::GetTemporalDefinition(int order) const {
  const VRK_nodeDef* def = FindTemporalDefinition(order);
  return def != nullptr ? def->GetDefinitionMatrix() : nullptr;
}

int VRK_nodeDef::LookupTemporalDefinition(int order, VRK_nodeDef*& definition) const {
  definition = nullptr;
  VRK_dbnImpl* dbn = network_->FindDbnImpl();
  if (dbn == nullptr) return -51;
  definition = dbn->GetTemporalDefinition(handle_, order);
  return definition != nullptr ? 0 : -2;
}

int VRK_nodeDef::SetTemporalDefinition(int order, const VRK_matrix& table) {
  VRK_nodeDef* def;
  // Looked up before the scope opens, so a refusal returns with nothing begun. No plate test is
  // made here, unlike in GetPlateTemporalDefinition.
  int status = LookupTemporalDefinition(order, def);
  if (status != 0) return status;
  VRK_updateScope scope(network_, true);
  return def->SetDefinition(table);
}

int VRK_nodeDef::SetTemporalDefinition(int order, const VRK_doubleArray& items) {
  VRK_nodeDef* def;
  int status = LookupTemporalDefinition(order, def);
  if (status != 0) return status;
  VRK_updateScope scope(network_, true);
  return def->SetDefinition(items);
}

int VRK_nodeDef::SetTemporalDefinition(int order, const std::vector<double>& items) {
  VRK_nodeDef* def;
  int status = LookupTemporalDefinition(order, def);
  if (status != 0) return status;
  VRK_updateScope scope(network_, true);
  return def->SetDefinition(items);
}
