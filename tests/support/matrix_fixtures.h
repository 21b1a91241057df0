// Small builders for table tests: arrays from literals, tables with given
// items, and tables whose items spell out their own coordinates so that a
// test can see where every item went.
#ifndef TARSK_TESTS_SUPPORT_MATRIX_FIXTURES_H
#define TARSK_TESTS_SUPPORT_MATRIX_FIXTURES_H

#include <initializer_list>
#include <vector>

#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"

inline VRK_intArray Ints(std::initializer_list<int> v) {
  VRK_intArray a;
  for (int x : v) a.Add(x);
  return a;
}

inline VRK_intArray Ints(const std::vector<int>& v) {
  VRK_intArray a;
  for (int x : v) a.Add(x);
  return a;
}

inline VRK_doubleArray Doubles(std::initializer_list<double> v) {
  VRK_doubleArray a;
  for (double x : v) a.Add(x);
  return a;
}

inline std::vector<int> ToVector(const VRK_intArray& a) {
  return std::vector<int>(a.Items(), a.Items() + a.GetSize());
}

inline std::vector<double> ToVector(const VRK_doubleArray& a) {
  return std::vector<double>(a.Items(), a.Items() + a.GetSize());
}

inline std::vector<double> ItemsOf(const VRK_matrix& m) { return ToVector(m.GetItems()); }
// The items of a table given by address; none for a null address.
inline std::vector<double> ItemsOf(const VRK_matrix* m) {
  if (m == nullptr) return {};
  return std::vector<double>(m->GetItems().Items(), m->GetItems().Items() + m->GetSize());
}
inline std::vector<int> SizesOf(const VRK_matrix& m) { return ToVector(m.GetDimensions()); }

// A table with the given sizes and items (listed last dimension fastest).
inline VRK_matrix MakeMatrix(std::initializer_list<int> sizes, std::initializer_list<double> items) {
  VRK_matrix m(Ints(sizes));
  int i = 0;
  for (double x : items) m.Subscript(i++) = x;
  return m;
}

// Item value = its coordinates as decimal digits, first dimension leading:
// with sizes (2, 3, 4) the item at (1, 2, 3) holds 123. Sizes must be at
// most 10. Items are written in flat order by an odometer of their own.
inline VRK_matrix CoordinateTable(const std::vector<int>& sizes) {
  VRK_matrix m(Ints(sizes));
  std::vector<int> c(sizes.size(), 0);
  for (int flat = 0; flat < m.GetSize(); flat++) {
    double code = 0;
    for (int x : c) code = code * 10 + x;
    m.Subscript(flat) = code;
    for (int k = static_cast<int>(c.size()) - 1; k >= 0; k--) {
      if (++c[k] < sizes[k]) break;
      c[k] = 0;
    }
  }
  return m;
}

#endif
