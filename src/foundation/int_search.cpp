/*
 * Scans ints front to back; the array form forwards to the pointer form.
 */
#include "foundation/int_search.h"

#include "foundation/int_array.h"

int VRK_findInt(const int* buf, int n, int value) {
  for (int i = 0; i < n; i++)
    if (buf[i] == value) return i;
  // Reached without reading buf when n <= 0.
  return -3;
}

int VRK_findInt(const VRK_intArray& items, int value) {
  return VRK_findInt(items.Items(), items.GetSize(), value);
}
