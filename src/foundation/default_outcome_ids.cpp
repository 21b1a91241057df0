#include "foundation/default_outcome_ids.h"

const VRK_idArray& VRK_makeDefaultOutcomeIds(VRK_defaultOutcomeIds& holder) {
  if (!holder.filled_) {
    const char* prefix = holder.prefix_ ? holder.prefix_ : "State";
    // Through the unique-id maker so that even a prefix that is no identifier
    // gives two valid outcomes.
    VRK_idArray ids;
    ids.AddUniqueId(prefix, 0);
    ids.AddUniqueId(prefix, 1);
    holder.ids_ = ids;
    holder.filled_ = true;
  }
  return holder.ids_;
}
