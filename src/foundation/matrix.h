// VRK_matrix: the engine's multi-dimensional table of doubles. Every
// conditional probability table, utility table, belief vector and parameter
// table is one: one dimension per parent in parent order and the node's own
// outcomes last, so that a row (a block of the last dimension) is one
// distribution. Items lie flat with the last dimension varying fastest; item
// (c0, ..., cn-1) sits at sum(ci * stride[i]). Inference and learning code read
// the strides and index the items directly, so this layout is a contract.
#ifndef TARSK_FOUNDATION_MATRIX_H
#define TARSK_FOUNDATION_MATRIX_H

#include <vector>

#include "foundation/double_array.h"
#include "foundation/int_array.h"

class VRK_matrix {
 public:
  VRK_matrix() {}
  // A table of zeros with the given sizes; a size below 1 (or no sizes)
  // leaves the matrix empty. Throws std::overflow_error when the table
  // cannot be counted in a signed 32-bit int.
  explicit VRK_matrix(const VRK_intArray& sizes);

  // ---- Shape -------------------------------------------------------------
  // Sets the table up for the sizes (count <= 0 empties it); items become 0.
  // Throws std::overflow_error("VRK_smulThrowOnOverflow") with the matrix
  // untouched when the item count or a stride would not fit an int.
  void Setup(const int* sizes, int count);
  // Setup after checking that count >= 0 and every size >= 1; else -2.
  int SetupChecked(const int* sizes, int count);
  // Removes every dimension and item; the storage stays for reuse.
  void CleanUp();
  void RecomputeStrides();
  // Exchanges contents with another matrix; cannot throw.
  void Swap(VRK_matrix& other) { Install(other.dims_, other.strides_, other.items_); }

  int GetNumberOfDimensions() const { return dims_.GetSize(); }
  int GetSizeOfDimension(int d) const { return dims_[d]; }
  int GetSize() const { return items_.GetSize(); }  // item count
  const VRK_intArray& GetDimensions() const { return dims_; }
  const VRK_intArray& GetStrides() const { return strides_; }
  VRK_doubleArray& GetItems() { return items_; }
  const VRK_doubleArray& GetItems() const { return items_; }

  bool SameDimensions(const VRK_matrix& other) const { return dims_ == other.dims_; }
  // Exact item comparison (a NaN item is never equal); strides follow from sizes.
  bool operator==(const VRK_matrix& other) const;
  bool operator!=(const VRK_matrix& other) const { return !(*this == other); }

  // ---- Indexing and items (unchecked accessors trust their callers) -----
  double& Subscript(int index) { return items_[index]; }
  double GetItem(int index) const { return items_[index]; }
  double& operator[](int index) { return items_[index]; }
  double operator[](int index) const { return items_[index]; }
  double& SubscriptAt(const VRK_intArray& coords) { return items_[CoordinatesToIndex(coords)]; }
  double GetItemAt(const VRK_intArray& coords) const { return items_[CoordinatesToIndex(coords)]; }

  int CoordinatesToIndex(const VRK_intArray& coords) const { return CoordinatesToIndexRaw(coords.Items()); }
  int CoordinatesToIndexRaw(const int* coords) const {
    const int* s = strides_.Items();
    int n = dims_.GetSize(), index = 0;
    for (int i = 0; i < n; i++) index += coords[i] * s[i];
    return index;
  }
  int CoordinatesToIndexIndirect(const int* const* coords) const {
    const int* s = strides_.Items();
    int n = dims_.GetSize(), index = 0;
    for (int i = 0; i < n; i++) index += *coords[i] * s[i];
    return index;
  }
  // -2 for an index outside the items (coords untouched).
  int IndexToCoordinates(int index, VRK_intArray& coords) const;
  bool IsValidCoordinates(const VRK_intArray& coords) const;

  void FillWith(double value);
  int SetItems(const VRK_doubleArray& items);          // -4 on a count mismatch
  int SetItemsFromVector(const std::vector<double>& items);  // -4 on a count mismatch
  void SetItemsRaw(const double* items);               // copies GetSize() doubles
  int CopyFrom(const VRK_matrix& other);               // -4 unless SameDimensions

  // ---- Rows (blocks of the last dimension) ------------------------------
  // Every row becomes a distribution: a row summing to 1 stays as it is
  // (exactly 1, or within the tolerance, so that a reader can leave the
  // rounding of numbers written in decimal alone), a row summing to 0
  // becomes uniform, any other row is multiplied by the reciprocal of its
  // sum. Always 0.
  int Normalize(double tolerance = 0.0);
  // As Normalize, for rows of weights: a row holding a negative or
  // non-finite number is no row of weights and keeps its numbers.
  void NormalizeWeights(double tolerance);
  // Whether NormalizeWeights would change a row.
  bool HasWeightsToNormalize(double tolerance) const;
  // The coordinate forms check IsValidCoordinates and set the caller's last
  // coordinate to 0; the index forms check the index. -2 on a bad argument.
  int NormalizeRow(VRK_intArray& coords);
  int NormalizeRow(int index);
  int IsRowNormalized(VRK_intArray& coords) const;  // 1 when the row sums to exactly 1
  int IsRowNormalized(int index) const;
  int ComplementItem(VRK_intArray& coords);  // item = 1 - (row sum - item)
  int ComplementItem(int index);

  // Odometer steps over all of a matrix's coordinates, last fastest; -2 (and
  // the coordinates unchanged) past the end or before the start.
  static int NextCoordinates(VRK_intArray& coords, const VRK_matrix& m);
  static int PrevCoordinates(VRK_intArray& coords, const VRK_matrix& m);
  int NextCoordinates(VRK_intArray& coords) const { return NextCoordinates(coords, *this); }
  int PrevCoordinates(VRK_intArray& coords) const { return PrevCoordinates(coords, *this); }

  // ---- Reshaping (items keep their meaning; -2 on bad arguments) --------
  int InsertDimension(int position, int size);
  int AddDimension(int size);
  int AddDimensions(const VRK_intArray& sizes);
  int ResizeDimension(int d, int size);
  int SetSize(int size);
  int AppendEntry(int d);
  int InsertEntry(int d, int position, double value);
  int RemoveEntry(int d, int position);
  int RemoveLastEntry(int d);
  int PermuteDimensions(const VRK_intArray& perm);
  int ReorderDimensionEntries(int d, const VRK_intArray& order);
  // Dimension d gets from.GetSize() entries (at least one): new entry k holds
  // what entry from[k] held, or `fill` where from[k] is negative. -2 for a
  // bad dimension, an empty list or an entry beyond the dimension.
  int RemapDimensionEntries(int d, const VRK_intArray& from, double fill);
  // The same into out, this table untouched (out is left as it was on -2
  // and when the new table cannot be had).
  int RemappedDimensionEntries(int d, const VRK_intArray& from, double fill, VRK_matrix& out) const;

  // ---- Slicing and marginalization --------------------------------------
  int Slice(int d, int position, VRK_matrix& out) const;
  int FixDimension(int d, int position);
  int RemoveDimension(int d) { return FixDimension(d, 0); }
  int FixDimensions(const VRK_intArray& pattern, VRK_matrix& out) const;
  int Marginalize(int d, const VRK_doubleArray& weights, VRK_matrix& out) const;
  int MarginalizeDimension(int d, const VRK_doubleArray& weights);
  // Sums dimension d out of the item-by-item product of this table and
  // other, whose dimension i follows this table's dimension map[i].
  int MultiplyAndSumOut(int d, const VRK_matrix& other, const VRK_intArray& map);

  // ---- Pattern tests -----------------------------------------------------
  // Pattern entries >= 0 fix a coordinate, negative ones leave it free.
  // 1 when every matching item == value, 0 otherwise, -2 for a bad pattern.
  int AllItemsEqual(const VRK_intArray& pattern, double value) const;
  bool SliceAllEqual(int dimA, int posA, int dimB, int posB, double value) const;
  // Among the items that match the pattern (whose entry for the last
  // dimension is ignored), the positions of the last dimension that hold an
  // item other than 0 (NaN included), found in one pass over those items:
  // answers 0 for none, 1 for one, which `only` receives (else -1), and 2
  // for more than one. -2 for a bad pattern.
  int CountNonZeroInLast(const VRK_intArray& pattern, int& only) const;

  // ---- Element-wise arithmetic and row copies ---------------------------
  int MultiplyBy(double factor);
  int AddToAll(double value);
  int MultiplyRowsBy(const VRK_doubleArray& vector);
  int Add(const VRK_matrix& a, const VRK_matrix& b);
  int Add(const VRK_matrix& a);
  int Subtract(const VRK_matrix& a, const VRK_matrix& b);
  int CopyItems(const VRK_matrix& other, int sourceStart, int targetStart, int count);
  int CopyRows(const VRK_matrix& other, int sourceRow, int targetRow, int rowCount);
  int SetRowIndicator(int row, int column);

  // ---- Noisy-MAX combination (rows are blocks of the last dimension) ----
  // Every row becomes its sums from the end: C(m-1) = P(m-1) and
  // C(k) = max(0, P(k) + C(k+1)).
  void MakeCumulativeFromEnd();
  // The inverse: P(k) = max(0, C(k) - C(k+1)) for k < m-1, P(m-1) = C(m-1).
  void UndoCumulativeFromEnd();
  // On a two-dimensional cumulated parameter matrix whose last row is the
  // leak: writes into out the noisy-MAX table with one dimension per parent
  // (the length of its outcome order) and this matrix's columns last. Parent
  // p's rows start at offsets[p]; position j of its block belongs to outcome
  // orders[p][j]. -2 (out untouched) when the blocks do not fit the matrix
  // or an order is not a permutation.
  int CombineNoisyMax(const std::vector<VRK_intArray>& orders, const VRK_intArray& offsets,
                      VRK_matrix& out) const;

 private:
  int LastSize() const { return dims_.GetSize() > 0 ? dims_[dims_.GetSize() - 1] : 0; }
  int RowStart(int index) const;
  double RowSum(int start) const;
  // A row of weights (every number finite and at least 0) whose sum is
  // further from 1 than the tolerance.
  bool IsRowOfWeightsToScale(int start, double tolerance) const;
  void NormalizeRowAt(int start);
  // Replaces sizes, strides and items by the given arrays (which receive the
  // old ones); cannot throw.
  void Install(VRK_intArray& dims, VRK_intArray& strides, VRK_doubleArray& items);
  // Items of d resized to newSize positions per block: surviving positions
  // keep their items, new ones hold 0.0.
  void ResizeBlocks(int d, int newSize);
  // Drops dimension d keeping the items at the given position.
  void CollapseTo(int d, int position, VRK_matrix& out) const;

  VRK_intArray dims_;
  VRK_intArray strides_;
  VRK_doubleArray items_;
};

#endif
