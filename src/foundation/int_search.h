// Linear search of an int among a few ints (handles, positions, states).
#ifndef TARSK_FOUNDATION_INT_SEARCH_H
#define TARSK_FOUNDATION_INT_SEARCH_H

class VRK_intArray;

// Position of the first entry of buf[0..n) equal to value; -3 when absent.
int VRK_findInt(const int* buf, int n, int value);
// The same over a growable array; an empty one gives -3.
int VRK_findInt(const VRK_intArray& items, int value);

#endif
