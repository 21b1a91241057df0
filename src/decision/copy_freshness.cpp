/*
 * Decides whether a copy taken earlier still matches its network: Take records the model stamp and
 * the user properties, and IsFresh compares both with the network's present ones.
 */
#include "decision/copy_freshness.h"

#include <cstring>

#include "network/network.h"

namespace {

bool SameText(const char* a, const char* b) { return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0; }

// Pairs are compared by position, so the same properties in another order count as a change.
bool SameProperties(const VRK_userProperties& a, const VRK_userProperties& b) {
  if (a.GetNumberOfProperties() != b.GetNumberOfProperties()) return false;
  for (int i = 0; i < a.GetNumberOfProperties(); i++)
    if (!SameText(a.GetId(i), b.GetId(i)) || !SameText(a.GetValue(i), b.GetValue(i))) return false;
  return true;
}

}  // namespace

void VRK_copyFreshness::Take(const VRK_network& network) {
  stamp_ = network.GetModelStamp();
  properties_ = network.GetUserProperties();
  taken_ = true;
}

bool VRK_copyFreshness::IsFresh(const VRK_network& network) const {
  return taken_ && stamp_ == network.GetModelStamp() && SameProperties(properties_, network.GetUserProperties());
}
