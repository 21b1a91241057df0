/*
 * Copies the old identifier before the base class replaces it, then hands both old and new to the
 * attached set; SetId reports a change only when the base class returns 0, SetIdUnchecked reports
 * every one.
 */
#include "network/submodel_header.h"

#include <string>

#include "network/submodel_set.h"

int VRK_submodelHeader::SetId(const char* text) {
  // The old identifier is gone once the new one is set.
  const bool had = GetId() != nullptr;
  const std::string old = had ? GetId() : "";
  int r = VRK_header::SetId(text);
  if (r == 0 && set_ != nullptr) set_->IdChanged(slot_, had ? old.c_str() : nullptr, GetId());
  return r;
}

void VRK_submodelHeader::SetIdUnchecked(const char* text) {
  const bool had = GetId() != nullptr;
  const std::string old = had ? GetId() : "";
  VRK_header::SetIdUnchecked(text);
  if (set_ != nullptr) set_->IdChanged(slot_, had ? old.c_str() : nullptr, GetId());
}
