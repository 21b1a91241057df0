// The two outcome identifiers a new discrete definition starts with:
// "State0", "State1" for chance nodes and "Choice0", "Choice1" for decisions.
// A holder is filled on first use and then shared by every new definition.
#ifndef TARSK_FOUNDATION_DEFAULT_OUTCOME_IDS_H
#define TARSK_FOUNDATION_DEFAULT_OUTCOME_IDS_H

#include "foundation/id_array.h"

class VRK_defaultOutcomeIds {
 public:
  // prefix null means "State"; the text must outlive the holder.
  explicit VRK_defaultOutcomeIds(const char* prefix = nullptr) : prefix_(prefix) {}
  VRK_defaultOutcomeIds(const VRK_defaultOutcomeIds&) = delete;
  VRK_defaultOutcomeIds& operator=(const VRK_defaultOutcomeIds&) = delete;

 private:
  friend const VRK_idArray& VRK_makeDefaultOutcomeIds(VRK_defaultOutcomeIds& holder);
  const char* prefix_;
  VRK_idArray ids_;
  bool filled_ = false;
};

// The holder's identifiers, prefix + "0" and prefix + "1", made on the first call.
const VRK_idArray& VRK_makeDefaultOutcomeIds(VRK_defaultOutcomeIds& holder);

#endif
