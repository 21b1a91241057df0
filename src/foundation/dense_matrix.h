// VRK_denseMatrix: a plain row-major matrix of doubles for the small linear
// algebra of metalog fits and regressions. The items live in one block with a
// table of row pointers, so that elimination adds and scales rows as
// contiguous runs.
#ifndef TARSK_FOUNDATION_DENSE_MATRIX_H
#define TARSK_FOUNDATION_DENSE_MATRIX_H

#include <cstdint>

class VRK_denseMatrix {
 public:
  // What the matrix frees: nothing (the empty matrix), its row table and its
  // block of items, or only its row table (rows over a caller's block).
  enum { kOwnsNothing = 0, kOwnsAll = 1, kOwnsRowTable = 2 };

  VRK_denseMatrix();
  // rows x columns zeros, owning table and block.
  VRK_denseMatrix(uint32_t rows, uint32_t columns);
  VRK_denseMatrix(const VRK_denseMatrix& other);
  VRK_denseMatrix& operator=(const VRK_denseMatrix& other);
  ~VRK_denseMatrix();

  // Frees what the mode owns and leaves the empty matrix.
  void Clear();
  // Becomes rows x columns zeros in an own block (what was held is freed).
  void Allocate(uint32_t rows, uint32_t columns);
  // Becomes rows x columns over the caller's row-major block, which must
  // outlive the matrix; only the row table is owned.
  void Attach(uint32_t rows, uint32_t columns, double* block);

  // Copies other's items. An empty matrix first takes other's size in an own
  // block; so does an own-block matrix of another size. 0, or -2 (nothing
  // changed) when a matrix over a caller's block has another size.
  int Assign(const VRK_denseMatrix& other);

  // Replaces a square matrix by its inverse by Gauss-Jordan elimination
  // without row exchanges: a zero pivot is repaired by adding the first later
  // row that has a non-zero entry in the pivot column. 0 on success; -3 when a
  // zero pivot could not be repaired (the matrix is singular and now holds
  // non-finite items, as the elimination leaves them); -2 and no change for a
  // matrix that is not square.
  int Invert();
  // The determinant by the same elimination: the product of the pivots after
  // repair, 0 as soon as a pivot cannot be repaired. 1 for the empty matrix,
  // NaN for a matrix that is not square.
  double Determinant() const;

  // out = a * b. 0, or -2 (out unchanged) when a's columns differ from b's
  // rows. out may be a or b. A result of out's size over a caller's block is
  // written into that block; otherwise out takes an own block.
  static int Multiply(const VRK_denseMatrix& a, const VRK_denseMatrix& b, VRK_denseMatrix& out);
  // out = the transpose of a; out may be a. Blocks as for Multiply.
  static void Transpose(const VRK_denseMatrix& a, VRK_denseMatrix& out);

  uint32_t GetRows() const { return rows_; }
  uint32_t GetColumns() const { return columns_; }
  int GetMode() const { return mode_; }
  double* operator[](uint32_t row) { return rowTable_[row]; }
  const double* operator[](uint32_t row) const { return rowTable_[row]; }

 private:
  void Swap(VRK_denseMatrix& other);

  uint32_t rows_;
  uint32_t columns_;
  double** rowTable_;
  int mode_;
};

#endif
