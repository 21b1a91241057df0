// What relevance reasoning does when memory runs out half way through the
// reasoning a change owes: the change itself is made by then (a finding
// recorded, a table or an arc changed), so the reasoning cannot simply be
// given up. VRK_network::TakeAllForStale then takes every value for stale,
// which allocates nothing and only costs an update; the step answers the
// code it is given instead of its own result. So it does when a table the
// reasoning reads is too large for any table (a noisy-MAX node of many
// parents, whose table is computed when it is read).
#ifndef TARSK_NETWORK_RELEVANCE_GUARD_H
#define TARSK_NETWORK_RELEVANCE_GUARD_H

#include <new>
#include <stdexcept>

#include "network/network.h"

template <class Step>
int VRK_network::Guarded(int outOfMemory, Step step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    TakeAllForStale();
    return outOfMemory;
  } catch (const std::overflow_error&) {
    TakeAllForStale();
    return outOfMemory;
  }
}

#endif
