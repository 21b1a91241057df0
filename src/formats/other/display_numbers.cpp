/*
 * Converts doubles to ints through one shared range test; the reporting form turns the number back
 * into text only when that test fails.
 */
#include "formats/other/display_numbers.h"

#include <climits>
#include <cmath>

#include "formats/native/file_format.h"
#include "foundation/number_text.h"

bool VRK_fitsDisplayInt(double number, int& value) {
  const double whole = std::trunc(number);
  // NaN fails both comparisons, so the negation refuses it before the cast; 2147483647.9 passes,
  // already cut to 2147483647.
  if (!(whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX))) return false;
  value = static_cast<int>(whole);
  return true;
}

int VRK_displayInt(VRK_fileFormat& speaker, double number, const char* what, int& value) {
  if (VRK_fitsDisplayInt(number, value)) return 0;
  char text[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatShortest(text, number);
  return speaker.ReportErrorF(-2, "ERROR: '%s' : %s out of range %d to %d", text, what, INT_MIN, INT_MAX);
}
