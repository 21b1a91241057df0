// The walk over a table's entries that the clique engine's passes share.
#ifndef TARSK_INFERENCE_WALK_STRIDED_H
#define TARSK_INFERENCE_WALK_STRIDED_H

#include "foundation/int_array.h"

// Calls f(i, t) for every entry i of a table with the given dimensions (last
// fastest), t being the sum of coordinate times stride over the dimensions.
template <class F>
void VRK_walkStrided(const int* sizes, const int* strides, int count, F f) {
  if (count == 0) {
    f(0, 0);
    return;
  }
  for (int d = 0; d < count; d++)
    if (sizes[d] <= 0) return;
  VRK_intArray coordinates;
  coordinates.SetSize(count);
  coordinates.Fill(0);
  int inner = sizes[count - 1], innerStride = strides[count - 1];
  int i = 0, t = 0;
  for (;;) {
    for (int j = 0, u = t; j < inner; j++, u += innerStride) f(i++, u);
    int d = count - 2;
    for (; d >= 0; d--) {
      t += strides[d];
      if (++coordinates[d] < sizes[d]) break;
      t -= strides[d] * sizes[d];
      coordinates[d] = 0;
    }
    if (d < 0) return;
  }
}

#endif
