// The native text writer: the discretization of discrete definitions, in
// statements of this writer that the reader reads back (see
// vrk_reader_discretization.cpp). They close the DEFINITION block, after the
// statements that fix the outcomes, and are written only for a definition
// that has bounds or point values, so other nodes are written as before.
#include "definitions/disc_def.h"
#include "formats/native/vrk_writer.h"
#include "foundation/double_array.h"

// INTERVALS = ("lower", "bound", ..., "upper"): one value more than outcomes.
// POINT_VALUES = ("value", ...): one value per outcome.
void VRK_vrkWriter::WriteDiscretization(const VRK_discDef& def) {
  const VRK_doubleArray* values = def.GetDiscretization();
  if (def.HasIntervals())
    WriteExactNumbers("INTERVALS", values->Items(), values->GetSize());
  else if (def.HasPointValues())
    WriteExactNumbers("POINT_VALUES", values->Items(), values->GetSize());
}
