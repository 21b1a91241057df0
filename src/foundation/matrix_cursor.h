// VRK_matrixCursor: walks a VRK_matrix like an odometer, last dimension
// fastest, optionally holding some dimensions at chosen coordinates. It keeps
// no reference to its matrix: the operations that need sizes or strides take
// the matrix (or one of the same shape) as an argument.
#ifndef TARSK_FOUNDATION_MATRIX_CURSOR_H
#define TARSK_FOUNDATION_MATRIX_CURSOR_H

#include "foundation/int_array.h"

class VRK_matrix;

class VRK_matrixCursor {
 public:
  // Coordinates for every dimension of m, nothing locked, at the first item.
  explicit VRK_matrixCursor(const VRK_matrix& m);

  // Callers that hold dimensions at chosen coordinates write them here, then
  // call SyncIndex before reading the index.
  VRK_intArray& GetCoordinates() { return coordinates_; }
  const VRK_intArray& GetCoordinates() const { return coordinates_; }
  int GetIndex() const { return index_; }
  const VRK_intArray& GetLocks() const { return locks_; }

  void LockDimension(int d) { locks_[d] = 1; }
  void UnlockDimension(int d) { locks_[d] = 0; }
  void UnlockAll() { locks_.Fill(0); }

  // Index 0 and every unlocked coordinate 0; locked coordinates stay and the
  // index is not derived from them.
  void GoFirst();
  // Index at the last item and every unlocked coordinate at its last
  // position; locked coordinates stay.
  void GoLast(const VRK_matrix& m);
  // Moves to a flat index; -2 (nothing changes) outside the items.
  int GoTo(const VRK_matrix& m, int index);
  // Index from the coordinates; -2 and GoFirst when it comes out negative.
  int SyncIndex(const VRK_matrix& m);
  // Odometer step over the unlocked dimensions; -2 (nothing changes) at the
  // end or, for Previous, at the beginning.
  int Next(const VRK_matrix& m);
  int Previous(const VRK_matrix& m);

 private:
  VRK_intArray coordinates_;
  int index_ = 0;
  VRK_intArray locks_;
};

#endif
