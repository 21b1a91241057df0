/*
 * Keeps conditional tables whose rows name one outcome with a 1 and hold 0 elsewhere. The
 * constructors collapse the table they start from into that form. Each change of outcomes or
 * parents first lets the matrix or the base class reshape the table, then gives a 1 to rows that
 * are new or have lost theirs, usually at the first outcome. Rows follow one another in the item
 * array, one item per outcome, and the methods step through them on that basis.
 */
#include "definitions/truth_table.h"

#include <vector>

#include "definitions/table_entries.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/network.h"
#include "network/update_scope.h"

VRK_truthTable::VRK_truthTable(VRK_network* network, int handle) : VRK_cpt(network, handle) {
  MakeDeterministic();
}

VRK_truthTable::VRK_truthTable(const VRK_conversionData& data) : VRK_cpt(data) {
  // Interval outcomes of the old definition may have blank identifiers.
  if (!HasOutcomeIds()) RestoreDefaultOutcomeIds();
  // The table taken over may hold any probabilities, so each row is reduced to its most likely
  // outcome.
  MakeDeterministic();
}

VRK_truthTable::VRK_truthTable(const VRK_truthTable& other, VRK_network* network)
    : VRK_cpt(other, network) {}

VRK_truthTable::~VRK_truthTable() = default;

VRK_nodeDef* VRK_truthTable::Clone(VRK_network* network) const {
  return new VRK_truthTable(*this, network);
}

// Works in place in a single pass: 0.2, 0.5, 0.5 becomes 0, 1, 0.
void VRK_truthTable::MakeDeterministic() {
  int n = GetNumberOfOutcomes();
  double* items = Table().GetItems().Items();
  for (int start = 0; start + n <= Table().GetSize(); start += n) {
    // Below any probability, so the first entry wins even when it is 0 and an all-zero row names
    // outcome 0.
    double largest = -1.0;
    int at = -1;
    for (int j = 0; j < n; j++) {
      // Read before the slot is overwritten. Comparisons use the original numbers in v and
      // largest, never a 1 written earlier in the pass.
      double v = items[start + j];
      // Ties keep the first; a NaN never wins.
      if (v > largest) {
        // Takes back the 1 given to the earlier leader.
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
  // Clearing first means that the single draw per row below is its only 1.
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
  // Copied before the table is rebuilt, since the rows below are carried over from it.
  VRK_matrix old(Table());
  // Called for the new shape; the uniform values are wiped at once.
  GetNetwork()->InitUniformTable(GetHandle(), n, Table());
  Table().FillWith(0.0);
  double* items = Table().GetItems().Items();
  // The old rows are read only when they are the same rows: the parents'
  // sizes unchanged, the node's own outcomes last.
  int dims = old.GetNumberOfDimensions();
  bool sameRows = dims == Table().GetNumberOfDimensions() && dims > 0;
  for (int d = 0; sameRows && d + 1 < dims; d++) sameRows = old.GetSizeOfDimension(d) == Table().GetSizeOfDimension(d);
  // With 0 here the search below finds nothing, and every row names outcome 0.
  int m = sameRows ? old.GetSizeOfDimension(dims - 1) : 0;
  const double* before = old.GetItems().Items();
  for (int start = 0, row = 0; start + n <= Table().GetSize(); start += n, row++) {
    int named = 0;
    // Bounded by both widths. The old row 0, 0, 1 still names outcome 2 when there are four
    // outcomes, but falls back to outcome 0 when there are two.
    for (int j = 0; j < m && j < n; j++)
      if (before[static_cast<long long>(row) * m + j] == 1.0) {
        named = j;
        break;
      }
    items[start + named] = 1.0;
  }
  return 0;
}

int VRK_truthTable::AddParentOutcome(int parent, int position) {
  int d = FindParent(parent);
  // A negative position doubles as the error status.
  if (d < 0) return d;
  int status = VRK_insertTableEntry(Table(), d, position);
  if (status != 0) return status;
  // The new entry's block of rows in each configuration of the parents
  // before it: all zeros so far.
  int n = Table().GetSizeOfDimension(Table().GetNumberOfDimensions() - 1);
  // The sizes are read after the insertion, so they include the new entry. inner counts the items
  // under one outcome of this parent, the node's own outcomes among them.
  long long outer = 1, inner = 1;
  for (int i = 0; i < d; i++) outer *= Table().GetSizeOfDimension(i);
  for (int i = d + 1; i < Table().GetNumberOfDimensions(); i++) inner *= Table().GetSizeOfDimension(i);
  long long size = Table().GetSizeOfDimension(d);
  double* items = Table().GetItems().Items();
  for (long long o = 0; o < outer; o++) {
    // With size 3, position 1, inner 4 and two outcomes, configuration 1 starts at (1 * 3 + 1) * 4
    // = 16, and the ones go to items 16 and 18.
    long long base = (o * size + position) * inner;
    for (long long start = 0; start + n <= inner; start += n) items[base + start] = 1.0;
  }
  return 0;
}

// Builds the result in table and leaves the definition's own table alone. from holds, for each new
// outcome of the parent, the old outcome it continues, or a negative number for a new one.
int VRK_truthTable::RemappedParentTable(int parent, const VRK_intArray& from, VRK_matrix& table) const {
  int d = FindParent(parent);
  if (d < 0) return d;
  int status = Table().RemappedDimensionEntries(d, from, 0.0, table);
  if (status != 0) return status;
  // Each new parent outcome's block of rows, in each configuration of the
  // parents before it, names the first outcome.
  const int dims = table.GetNumberOfDimensions();
  const int n = table.GetSizeOfDimension(dims - 1);
  const long long inner = table.GetStrides()[d], size = from.GetSize();
  const long long outer = table.GetSize() / (size * inner);
  double* items = table.GetItems().Items();
  for (long long o = 0; o < outer; o++)
    for (long long k = 0; k < size; k++) {
      // Continued outcomes bring their rows, and the ones in them, along.
      if (from[static_cast<int>(k)] >= 0) continue;
      for (long long start = 0; start + n <= inner; start += n) items[(o * size + k) * inner + start] = 1.0;
    }
  return 0;
}

int VRK_truthTable::RemappedOutcomeTable(const VRK_intArray& from, VRK_matrix& table) const {
  const int dims = Table().GetNumberOfDimensions();
  const int old = Table().GetSizeOfDimension(dims - 1), n = from.GetSize();
  // The outcome that comes first once the removals are done: the first kept
  // one, else the first new one.
  std::vector<char> kept(static_cast<size_t>(old), 0);
  int first = -1, firstNew = -1;
  for (int k = 0; k < n; k++) {
    if (from[k] >= 0) {
      kept[static_cast<size_t>(from[k])] = 1;
      // Compares old positions but stores the new one: for from 2, 0, -1 the result is 1, where
      // old outcome 0 now stands.
      if (first < 0 || from[k] < from[first]) first = k;
    } else if (firstNew < 0) {
      firstNew = k;
    }
  }
  if (first < 0) first = firstNew;
  // The rows that named a removed outcome and no kept one.
  std::vector<int> orphans;
  const double* items = Table().GetItems().Items();
  for (int start = 0, row = 0; start + old <= Table().GetSize(); start += old, row++) {
    bool removedNamed = false, keptNamed = false;
    for (int j = 0; j < old; j++) {
      if (items[start + j] != 1.0) continue;
      (kept[static_cast<size_t>(j)] ? keptNamed : removedNamed) = true;
    }
    // A row that also names a kept outcome needs no repair.
    if (removedNamed && !keptNamed) orphans.push_back(row);
  }
  int status = VRK_cpt::RemappedOutcomeTable(from, table);
  if (status != 0) return status;
  double* remapped = table.GetItems().Items();
  // Only the last dimension changes, so row numbers still hold; the row width is now n.
  for (int row : orphans) remapped[static_cast<long long>(row) * n + first] = 1.0;
  return 0;
}

int VRK_truthTable::RemoveOutcomeFromTable(int position) {
  int n = Table().GetSizeOfDimension(Table().GetNumberOfDimensions() - 1);  // still with the outcome
  // Rows naming the outcome must be noted now, because the removal erases the entry that tells
  // them apart.
  std::vector<int> named;
  const double* old = Table().GetItems().Items();
  if (position >= 0 && position < n)
    for (int start = 0, row = 0; start + n <= Table().GetSize(); start += n, row++)
      if (old[start + position] == 1.0) named.push_back(row);
  int status = VRK_cpt::RemoveOutcomeFromTable(position);
  if (status != 0) return status;
  // Fetched again, as the removal may have moved the items.
  double* items = Table().GetItems().Items();
  for (int row : named) {
    // Rows are one item shorter now. With three outcomes, removing outcome 1 turns 0, 1, 0 into 0,
    // 0, which is then set to 1, 0.
    double* left = items + static_cast<long long>(row) * (n - 1);
    bool one = false;
    for (int j = 0; j < n - 1 && !one; j++) one = left[j] == 1.0;
    if (!one) left[0] = 1.0;
  }
  return 0;
}
