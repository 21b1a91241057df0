/*
 * Deletes, when the record dies, only the objects whose owned flag is set; lent ones stay with
 * their giver.
 */
#include "definitions/conversion_data.h"

#include "definitions/outcome_info.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"

VRK_conversionData::~VRK_conversionData() {
  if (tableOwned) delete table;
  if (infosOwned) delete outcomeInfos;
  if (discretizationOwned) delete discretization;
  if (idsOwned) delete outcomeIds;
}
