// VRK_expressionMatrix: the expressions of a multi-attribute utility node in
// expression mode, one per configuration of its decision parents. The cells
// lie flat like a VRK_matrix's items (the last decision parent fastest); a
// node without decision parents has the single dimension [1].
#ifndef TARSK_EQUATIONS_EXPRESSION_MATRIX_H
#define TARSK_EQUATIONS_EXPRESSION_MATRIX_H

#include <functional>
#include <vector>

#include "foundation/int_array.h"

class VRK_expression;
class VRK_matrix;

class VRK_expressionMatrix {
 public:
  // Dimensions [1] and one empty (null) cell.
  VRK_expressionMatrix();
  // Cells are cloned.
  VRK_expressionMatrix(const VRK_expressionMatrix& other);
  VRK_expressionMatrix& operator=(const VRK_expressionMatrix& other);
  ~VRK_expressionMatrix();

  const VRK_intArray& GetDimensions() const { return dims_; }
  const VRK_intArray& GetStrides() const { return strides_; }
  int GetNumberOfCells() const { return static_cast<int>(cells_.size()); }
  VRK_expression* GetCell(int i) const { return cells_[static_cast<size_t>(i)]; }
  // Takes ownership of expression and deletes the cell's former one.
  void SetCell(int i, VRK_expression* expression);
  // Address of cell i, for rewrites that replace the cell in place.
  VRK_expression** GetCellOwner(int i) { return &cells_[static_cast<size_t>(i)]; }

  // New sizes (an empty list means [1]): strides recomputed, cells beyond
  // the new count deleted, new cells empty.
  void SetDimensions(const VRK_intArray& dims);
  // Every cell a copy of the expression (which the caller keeps).
  void Fill(const VRK_expression& expression);

  // Applies to the cells the reshaping that op applies to a table of the
  // same sizes: op runs on a table whose items are the cell indices, and
  // new cell j becomes old cell item j (moved for its first use, cloned for
  // further ones; unused cells are deleted). op's status is returned; on a
  // failure nothing changes.
  int Remap(const std::function<int(VRK_matrix&)>& op);

 private:
  void Clear();

  std::vector<VRK_expression*> cells_;
  VRK_intArray dims_;
  VRK_intArray strides_;
};

#endif
