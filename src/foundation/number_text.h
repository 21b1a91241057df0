// Numbers as text, and the three marker values that stand for a value that is
// not a number.
//
// Everything here reads and writes numbers as the "C" locale does, whatever
// locale the process or thread runs in: a decimal comma in the environment
// never changes a file the engine writes or how it reads one.
#ifndef TARSK_FOUNDATION_NUMBER_TEXT_H
#define TARSK_FOUNDATION_NUMBER_TEXT_H

#include <cstddef>
#include <string>

// Marker values, compared by exact equality. The text formats spell them in
// words, which every reader of those formats takes back as the marker.
// A utility cell without a value; normalisation and rescaling leave it alone.
constexpr double VRK_UNDEFINED_VALUE = 0x1p-1021;  // written "0.0E-2", read also "UNDEF."
constexpr double VRK_ILLEGAL_VALUE = 0x3p-1022;    // written "0.0E-3", read also "ILLEGAL"
constexpr double VRK_NOT_AVAILABLE = 0x1p-1020;    // written "0.0E-4", read also "NA"

// The text a marker is written as; null for any other value.
const char* VRK_markerText(double x);
inline bool VRK_isMarkerValue(double x) { return VRK_markerText(x) != nullptr; }

// The whole text equal to a marker text (exact, case-sensitive) gives that
// marker and 0. Otherwise the text is read with strtod: -2 when no character
// was consumed (out receives 0), else 0, trailing text ignored. A null text
// gives -2.
int VRK_parseSpecialDouble(const char* text, double& out);

// Room for the longest "%.8f" text (of -DBL_MAX) with its NUL.
constexpr size_t VRK_DOUBLE8_TEXT_SIZE = 320;
// A marker as its text, any other value with "%.8f"; 0. -2 and an empty text
// when the result does not fit into size bytes. Eight decimals lose what lies
// below them (3e-9 is 0.00000000): files are written with VRK_formatNumber.
int VRK_formatDouble8(char* buffer, size_t size, double x);
// The fixed-buffer form: a buffer too small for every double is refused when
// the program is compiled, not when a large value arrives.
template <size_t N>
int VRK_formatDouble8(char (&buffer)[N], double x) {
  static_assert(N >= VRK_DOUBLE8_TEXT_SIZE, "buffer too small for \"%.8f\" of every double");
  return VRK_formatDouble8(buffer, N, x);
}
// Appends the same text to out.
void VRK_appendDouble8(std::string& out, double x);

// Reads a base-10 int with strtol: 0 when the number runs exactly to the end
// of the text (leading white space allowed; the empty text gives 0 and out 0),
// else -2. A value outside the int range is refused (-2, out clamped) rather
// than wrapped.
int VRK_parseInt(const char* text, int& out);
// Reads the base-10 int at the start of the text as strtol does and ignores
// what follows it ("1E5" gives 1, "x" gives 0): 0, or -2 when the number
// lies outside the int range (out clamped) or the text is null.
int VRK_parseLeadingInt(const char* text, int& out);

// Room for "%d" of any int with its NUL.
constexpr size_t VRK_INT_TEXT_SIZE = 12;
// "%d" into buffer (VRK_INT_TEXT_SIZE bytes); 0.
int VRK_intToText(int n, char* buffer);
// The same write; returns the number of characters.
int VRK_sprintInt(int n, char* buffer);
// Appends "%d" of n.
void VRK_appendInt(std::string& out, int n);
// Appends "%g" of x (six significant digits: for messages, not for files).
void VRK_appendDouble(std::string& out, double x);

// Room for the longest text of VRK_formatShortest ("-2.2250738585072014e-308")
// with its NUL.
constexpr size_t VRK_SHORTEST_TEXT_SIZE = 32;
// The shortest decimal text that reads back (strtod, from_chars, the text
// formats' number tokens) as exactly x: the fewest significant digits that
// identify the double, in the notation "%.16g" would choose ("0.1", "100",
// "3e-09", "0.30000000000000004", "5e-324", "1e+16"). NaN is "nan" and the
// infinities "inf" and "-inf", which strtod reads back but the text
// formats do not. Independent of the locale. Returns the text's length.
int VRK_formatShortest(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], double x);
// Appends the same text to out.
void VRK_appendShortest(std::string& out, double x);
// The shortest text that reads back (as a double rounded to a float) as
// exactly the float x, laid out as VRK_formatShortest does: "0.1" for 0.1f,
// "1234567.2" for 1234567.25f (floats there lie 0.125 apart, and 1234567.2
// is nearest to that one), "1e-09" for 1e-9f.
int VRK_formatShortestFloat(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], float x);
// The numbers of the text formats: a marker value as its text ("0.0E-2",
// ...), any other value as VRK_formatShortest writes it. Returns the length.
int VRK_formatNumber(char (&buffer)[VRK_SHORTEST_TEXT_SIZE], double x);

// The quiet NaN 0x7FF8000000000000 and +infinity.
double VRK_quietNaN();
double VRK_infinity();

// strtod and snprintf as in the "C" locale, for every other reader and writer
// of numbers in the engine (a printf format where one is asked for).
double VRK_strtod(const char* text, char** end);
int VRK_snprintfC(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

#endif
