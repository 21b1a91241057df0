// VRK_doubleArray: growable list of doubles with room for four inside the
// object; the item storage of every table.
#ifndef TARSK_FOUNDATION_DOUBLE_ARRAY_H
#define TARSK_FOUNDATION_DOUBLE_ARRAY_H

#include "foundation/small_array.h"

class VRK_doubleArray : public VRK_smallArray<double, 4> {};

#endif
