#include "foundation/matrix_layout.h"

#include "foundation/checked_math.h"

int VRK_computeStrides(const int* sizes, int n, int* strides) {
  // Multiplying on through the first size makes an overflowing total throw
  // here, before any caller has touched its table.
  int running = 1;
  for (int i = n - 1; i >= 0; i--) {
    strides[i] = running;
    running = VRK_smulThrowOnOverflow(running, sizes[i]);
  }
  return running;
}

int VRK_computeStrides(const VRK_intArray& sizes, VRK_intArray& strides) {
  int n = sizes.GetSize();
  // Computed into a local first so that an overflow leaves strides intact.
  int local[64];
  VRK_intArray heap;
  int* buf = local;
  if (n > 64) {
    heap.SetSize(n);
    buf = heap.Items();
  }
  int total = VRK_computeStrides(sizes.Items(), n, buf);
  strides.SetSize(n);
  for (int i = 0; i < n; i++) strides[i] = buf[i];
  return total;
}
