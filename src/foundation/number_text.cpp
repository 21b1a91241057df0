#include "foundation/number_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace {

// One "C" locale object for the whole process, made on first use.
locale_t CLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches the calling thread to the "C" locale for one conversion; other
// threads and the process-wide locale are not touched.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
  ~CLocaleScope() {
    if (previous_) uselocale(previous_);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

struct MarkerText {
  const char* text;
  double value;
};

// In the order the reader compares them.
const MarkerText kMarkerTexts[] = {
    {"0.0E-2", VRK_UNDEFINED_VALUE}, {"UNDEF.", VRK_UNDEFINED_VALUE},
    {"0.0E-3", VRK_ILLEGAL_VALUE},   {"ILLEGAL", VRK_ILLEGAL_VALUE},
    {"0.0E-4", VRK_NOT_AVAILABLE},   {"NA", VRK_NOT_AVAILABLE},
};

}  // namespace

const char* VRK_markerText(double x) {
  if (x == VRK_UNDEFINED_VALUE) return "0.0E-2";
  if (x == VRK_ILLEGAL_VALUE) return "0.0E-3";
  if (x == VRK_NOT_AVAILABLE) return "0.0E-4";
  return nullptr;
}

double VRK_strtod(const char* text, char** end) {
  CLocaleScope c;
  return std::strtod(text, end);
}

int VRK_snprintfC(char* buffer, size_t size, const char* format, ...) {
  CLocaleScope c;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

int VRK_parseSpecialDouble(const char* text, double& out) {
  out = 0;
  if (!text) return -2;
  for (const MarkerText& m : kMarkerTexts) {
    if (std::strcmp(text, m.text) == 0) {
      out = m.value;
      return 0;
    }
  }
  char* end = nullptr;
  out = VRK_strtod(text, &end);
  return end == text ? -2 : 0;
}

int VRK_formatDouble8(char* buffer, size_t size, double x) {
  if (!buffer || size == 0) return -2;
  int n;
  if (const char* marker = VRK_markerText(x))
    n = std::snprintf(buffer, size, "%s", marker);
  else
    n = VRK_snprintfC(buffer, size, "%.8f", x);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    buffer[0] = '\0';
    return -2;
  }
  return 0;
}

void VRK_appendDouble8(std::string& out, double x) {
  char buffer[VRK_DOUBLE8_TEXT_SIZE];
  VRK_formatDouble8(buffer, x);
  out += buffer;
}

namespace {

// strtol into an int: out clamped to the int range; true when the number
// lay outside it. end is where the number stopped.
bool LeadingInt(const char* text, int& out, const char*& end) {
  const int savedErrno = errno;
  errno = 0;
  char* stop = nullptr;
  long value = std::strtol(text, &stop, 10);
  const bool overflow = errno == ERANGE || value > INT_MAX || value < INT_MIN;
  errno = savedErrno;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  out = static_cast<int>(value);
  end = stop;
  return overflow;
}

}  // namespace

int VRK_parseInt(const char* text, int& out) {
  out = 0;
  if (!text) return -2;
  const char* end = nullptr;
  const bool overflow = LeadingInt(text, out, end);
  return (*end == '\0' && !overflow) ? 0 : -2;
}

int VRK_parseLeadingInt(const char* text, int& out) {
  out = 0;
  if (!text) return -2;
  const char* end = nullptr;
  return LeadingInt(text, out, end) ? -2 : 0;
}

int VRK_intToText(int n, char* buffer) {
  VRK_sprintInt(n, buffer);
  return 0;
}

int VRK_sprintInt(int n, char* buffer) {
  return std::snprintf(buffer, VRK_INT_TEXT_SIZE, "%d", n);
}

void VRK_appendInt(std::string& out, int n) {
  char buffer[VRK_INT_TEXT_SIZE];
  out.append(buffer, static_cast<size_t>(VRK_sprintInt(n, buffer)));
}

void VRK_appendDouble(std::string& out, double x) {
  char buffer[64];
  int n = VRK_snprintfC(buffer, sizeof buffer, "%g", x);
  if (n <= 0) return;
  size_t len = static_cast<size_t>(n);
  out.append(buffer, len < sizeof buffer ? len : sizeof buffer - 1);
}

namespace {

// Lays out the digits of to_chars' scientific text ("-d.ddde-XX", the
// shortest that identify the number, ended by a NUL) as "%.<P>g" would, P being 16 (17
// where the number needs 17 digits), as the engine's texts always had it.
int LayOutShortest(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], const char* p, const char* end) {
  int n = 0;
  if (*p == '-') buffer[n++] = *p++;
  char digits[20] = {'0'};
  int count = 0;
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.' && count < 20) digits[count++] = *p;
  if (count == 0) count = 1;
  const int exponent = p < end ? std::atoi(p + 1) : 0;
  // "%.<P>g" writes positional notation for exponents from -4 to P - 1.
  const int positionalUpTo = count > 16 ? count : 16;
  if (exponent >= -4 && exponent < positionalUpTo) {
    if (exponent < 0) {
      buffer[n++] = '0';
      buffer[n++] = '.';
      for (int z = -1; z > exponent; --z) buffer[n++] = '0';
      for (int i = 0; i < count; i++) buffer[n++] = digits[i];
    } else {
      for (int i = 0; i <= exponent; i++) buffer[n++] = i < count ? digits[i] : '0';
      if (count > exponent + 1) {
        buffer[n++] = '.';
        for (int i = exponent + 1; i < count; i++) buffer[n++] = digits[i];
      }
    }
    buffer[n] = '\0';
    return n;
  }
  buffer[n++] = digits[0];
  if (count > 1) {
    buffer[n++] = '.';
    for (int i = 1; i < count; i++) buffer[n++] = digits[i];
  }
  // The exponent as printf writes it: a sign and at least two digits.
  n += std::snprintf(buffer + n, VRK_SHORTEST_TEXT_SIZE - static_cast<size_t>(n), "e%c%02d",
                     exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return n;
}

// NaN and the infinities, which have no digits: "nan", "inf", "-inf".
int NonFinite(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], double x) {
  const char* text = std::isnan(x) ? "nan" : x < 0 ? "-inf" : "inf";
  const size_t n = std::strlen(text);
  std::memcpy(buffer, text, n + 1);
  return static_cast<int>(n);
}

}  // namespace

int VRK_formatShortest(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], double x) {
  if (!std::isfinite(x)) return NonFinite(buffer, x);
  // to_chars neither looks at the locale nor rounds wrongly.
  char scientific[VRK_SHORTEST_TEXT_SIZE];
  const auto written =
      std::to_chars(scientific, scientific + sizeof scientific - 1, x, std::chars_format::scientific);
  *written.ptr = '\0';
  return LayOutShortest(buffer, scientific, written.ptr);
}

int VRK_formatShortestFloat(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], float x) {
  if (!std::isfinite(x)) return NonFinite(buffer, x);
  char scientific[VRK_SHORTEST_TEXT_SIZE];
  const auto written =
      std::to_chars(scientific, scientific + sizeof scientific - 1, x, std::chars_format::scientific);
  *written.ptr = '\0';
  const int n = LayOutShortest(buffer, scientific, written.ptr);
  // Readers take the text as a double and round it to a float; should that
  // second rounding ever land elsewhere, the double's own text is exact.
  if (static_cast<float>(VRK_strtod(buffer, nullptr)) == x) return n;
  return VRK_formatShortest(buffer, static_cast<double>(x));
}

void VRK_appendShortest(std::string& out, double x) {
  char buffer[VRK_SHORTEST_TEXT_SIZE];
  out.append(buffer, static_cast<size_t>(VRK_formatShortest(buffer, x)));
}

int VRK_formatNumber(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], double x) {
  if (const char* marker = VRK_markerText(x)) {
    const size_t n = std::strlen(marker);
    std::memcpy(buffer, marker, n + 1);
    return static_cast<int>(n);
  }
  return VRK_formatShortest(buffer, x);
}

double VRK_quietNaN() { return std::numeric_limits<double>::quiet_NaN(); }

double VRK_infinity() { return std::numeric_limits<double>::infinity(); }
