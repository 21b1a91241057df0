#include "formats/other/display_numbers.h"

#include <climits>
#include <cmath>

#include "formats/native/file_format.h"
#include "foundation/number_text.h"

int VRK_displayInt(VRK_fileFormat& speaker, double number, const char* what, int& value) {
  const double whole = std::trunc(number);
  if (whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX)) {
    value = static_cast<int>(whole);
    return 0;
  }
  char text[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatShortest(text, number);
  return speaker.ReportErrorF(-2, "ERROR: '%s' : %s out of range %d to %d", text, what, INT_MIN, INT_MAX);
}
