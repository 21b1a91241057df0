/*
 * Parent edits become edits of the table dimension that FindParent names, so dimensions keep the
 * order of the parents and the dimension of size 1 stays last. The smallest and largest utility
 * feed the relevance test, the rescaling and the conversion to a chance table, and each of these
 * treats equal utilities as a case of its own. Operations that rewrite the whole table report the
 * change themselves, while the dimension edits just pass on the status of the table operation.
 */
#include "definitions/utility.h"

#include <cmath>

#include "definitions/conversion_data.h"
#include "definitions/expected_utility.h"
#include "definitions/table_entries.h"
#include "foundation/matrix_cursor.h"
#include "foundation/number_text.h"
#include "foundation/range_fraction.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_utility::VRK_utility(VRK_network* network, int handle) : VRK_nodeDef(network, handle) {
  network->InitUniformTable(handle, 1, table_);
}

VRK_utility::VRK_utility(const VRK_conversionData& data) : VRK_nodeDef(data) {
  if (data.table == nullptr || data.table->GetNumberOfDimensions() == 0) {
    GetNetwork()->InitUniformTable(GetHandle(), 1, table_);
    return;
  }
  table_ = *data.table;
  int last = table_.GetNumberOfDimensions() - 1;
  // A chance table with 3 outcomes arrives with a last dimension of 3, while a utility node needs
  // exactly one cell per parent configuration.
  if (table_.GetSizeOfDimension(last) != 1) {
    table_.ResizeDimension(last, 1);
    // The resize leaves no meaningful utilities; start as a new table does.
    table_.FillWith(1.0);
  }
}

VRK_utility::VRK_utility(const VRK_utility& other, VRK_network* network)
    : VRK_nodeDef(other, network), table_(other.table_) {}

VRK_utility::~VRK_utility() = default;

VRK_nodeDef* VRK_utility::Clone(VRK_network* network) const { return new VRK_utility(*this, network); }

VRK_nodeVal* VRK_utility::CreateValue() const {
  return new VRK_expectedUtility(GetNetwork(), GetHandle());
}

VRK_nodeVal* VRK_utility::CreateValue(const VRK_savedEvidence& saved) const {
  return new VRK_expectedUtility(saved);
}

int VRK_utility::AddParent(int parent) {
  // The parent must already be in the node's parent list, because its place there is the dimension
  // to insert. RemoveParent likewise needs the parent still listed.
  int position = FindParent(parent);
  if (position < 0) return -2;
  return table_.InsertDimension(position, GetDefinitionOf(parent)->GetNumberOfDiscreteStates());
}

int VRK_utility::RemoveParent(int parent) {
  int position = FindParent(parent);
  if (position < 0) return -2;
  return table_.RemoveDimension(position);
}

int VRK_utility::AddParentOutcome(int parent, int position) {
  int d = FindParent(parent);
  if (d < 0) return -2;
  return VRK_insertTableEntry(table_, d, position);
}

int VRK_utility::RemoveParentOutcome(int parent, int position) {
  int d = FindParent(parent);
  if (d < 0) return -2;
  return VRK_removeTableEntry(table_, d, position);
}

int VRK_utility::ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
  return table_.ReorderDimensionEntries(FindParent(parent), permutation);
}

int VRK_utility::ChangeOrderOfParents(const VRK_intArray& permutation) {
  return VRK_permuteParentDimensions(table_, permutation);
}

int VRK_utility::IsParentRelevant(int position, bool& relevant, double epsilon) {
  int dims = table_.GetNumberOfDimensions();
  if (position < 0 || position >= dims) return -2;
  const double lo = GetMinUtility(), hi = GetMaxUtility();
  // Every utility equal: no parent changes any.
  if (lo == hi) {
    relevant = false;
    return 0;
  }
  const VRK_rangeFraction fraction(lo, hi);
  int states = table_.GetSizeOfDimension(position);
  int stride = table_.GetStrides()[position];
  VRK_matrixCursor cursor(table_);
  // With this parent and the last dimension locked, the cursor visits each configuration of the
  // other parents once, and the parent's other states are reached by its stride. In a 2x3x1 table
  // with position 0 the stride is 3, so cell 0 is compared with 3, 1 with 4 and 2 with 5.
  cursor.LockDimension(position);
  cursor.LockDimension(dims - 1);
  cursor.SyncIndex(table_);
  const double* items = table_.GetItems().Items();
  do {
    double u0 = items[cursor.GetIndex()];
    // The threshold applies to the difference as a share of the whole utility range, not to the
    // raw difference: with utilities from 0 to 10, a difference of 1.5 counts as 0.15. One share
    // above epsilon settles the answer.
    for (int i = 1; i < states; i++)
      if (fraction.Share(std::fabs(items[cursor.GetIndex() + i * stride] - u0)) > epsilon) {
        relevant = true;
        return 0;
      }
  } while (cursor.Next(table_) == 0);
  relevant = false;
  return 0;
}

int VRK_utility::MakeUniform() {
  VRK_updateScope scope(GetNetwork(), true);
  table_.FillWith(1.0);
  // Expected utilities and policies computed from the old table are stale.
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

int VRK_utility::Randomize(VRK_randGen& generator) {
  VRK_updateScope scope(GetNetwork(), true);
  double* items = table_.GetItems().Items();
  for (int i = 0; i < table_.GetSize(); i++) items[i] = generator.Uniform01();
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}

void VRK_utility::FillConversionData(VRK_conversionData& data) {
  double lo = GetMinUtility(), hi = GetMaxUtility();
  VRK_matrix* table = new VRK_matrix(table_);
  table->ResizeDimension(table->GetNumberOfDimensions() - 1, 2);
  double* out = table->GetItems().Items();
  const double* in = table_.GetItems().Items();
  // Equal utilities say nothing: every row is (0.5, 0.5), and no fraction
  // of a range of width 0 is taken.
  const bool flat = lo == hi;
  const VRK_rangeFraction fraction(flat ? 0.0 : lo, flat ? 1.0 : hi);
  // Growing the last dimension from 1 to 2 puts row i at cells 2i and 2i+1, and both are written
  // here. Utilities 10, 20 and 40 give the rows (0, 1), (1/3, 2/3) and (1, 0).
  for (int i = 0; i < table_.GetSize(); i++) {
    double f = flat ? 0.5 : fraction(in[i]);
    out[2 * i] = f;
    out[2 * i + 1] = 1 - f;
  }
  data.table = table;
  // The copy made above is handed over to the conversion data; table_ itself is unchanged.
  data.tableOwned = true;
}

double VRK_utility::GetMinUtility() const {
  const double* items = table_.GetItems().Items();
  // The scan needs at least one cell, which a node without parents has too, through the dimension
  // of size 1.
  double least = items[0];
  for (int i = 1; i < table_.GetSize(); i++)
    if (items[i] < least) least = items[i];
  return least;
}

double VRK_utility::GetMaxUtility() const {
  const double* items = table_.GetItems().Items();
  double most = items[0];
  for (int i = 1; i < table_.GetSize(); i++)
    if (items[i] > most) most = items[i];
  return most;
}

int VRK_utility::NormalizeUtilities() {
  double lo = GetMinUtility(), hi = GetMaxUtility();
  // Utilities that already span exactly 0 to 1 are left alone and no change is reported.
  if (lo == 0 && hi == 1) return 0;
  double* items = table_.GetItems().Items();
  if (lo != hi) {
    const VRK_rangeFraction fraction(lo, hi);
    // Utilities -50, 0 and 150 become 0, 0.25 and 1.
    for (int i = 0; i < table_.GetSize(); i++)
      if (items[i] != VRK_UNDEFINED_VALUE) items[i] = fraction(items[i]);
  } else {
    table_.FillWith(1.0);
  }
  ReportChange(VRK_network::kOnTableChanged);
  return 0;
}
