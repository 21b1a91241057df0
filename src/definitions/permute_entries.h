// Reordering a list by a permutation of its leading entries: entry i takes
// the old entry permutation[i], entries past the permutation stay where they
// are (a leak weight after the parents' weights, say). Parameter lists of the
// definitions and case evidence follow reordered parents and outcomes this
// way. The caller has checked that the permutation fits the list.
#ifndef TARSK_DEFINITIONS_PERMUTE_ENTRIES_H
#define TARSK_DEFINITIONS_PERMUTE_ENTRIES_H

#include "foundation/int_array.h"

template <class List>
void VRK_permuteLeading(List& list, const VRK_intArray& permutation) {
  const List old(list);
  for (int i = 0; i < permutation.GetSize(); i++) list[i] = old[permutation[i]];
}

#endif
