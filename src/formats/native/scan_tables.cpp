#include "formats/native/scan_tables.h"

#include "formats/native/token.h"

namespace {

// The table index of a character: a char subscript would be signed.
constexpr unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Classes: 0 letter other than E, 1 digit, 2 '_', 3 '/', 4 '=', 5 '*', 6 '#',
// 7 '.', 8 sign, 9 double quote, 10 punctuation, 11 blank, 12 other,
// 13 '%', 14 ',', 15 '|', 16 'E' or 'e'.
constexpr VRK_charClassTable MakeClasses() {
  VRK_charClassTable t{};
  for (int b = 0; b < 256; ++b) t.c[b] = 12;
  for (int b = 'A'; b <= 'Z'; ++b) t.c[b] = 0;
  for (int b = 'a'; b <= 'z'; ++b) t.c[b] = 0;
  t.c[Byte('E')] = t.c[Byte('e')] = 16;
  for (int b = '0'; b <= '9'; ++b) t.c[b] = 1;
  t.c[Byte('_')] = 2;
  t.c[Byte('/')] = 3;
  t.c[Byte('=')] = 4;
  t.c[Byte('*')] = 5;
  t.c[Byte('#')] = 6;
  t.c[Byte('.')] = 7;
  t.c[Byte('+')] = t.c[Byte('-')] = 8;
  t.c[Byte('"')] = 9;
  for (const char* p = "!$&'():;<>?[\\]^{}~@`"; *p; ++p) t.c[static_cast<unsigned char>(*p)] = 10;
  // A carriage return counts as a blank so that files with CR LF line ends
  // read like any other; inside strings it still ends the line.
  t.c[Byte(' ')] = t.c[Byte('\t')] = t.c[Byte('\n')] = t.c[Byte('\r')] = 11;
  // The zero byte stays "other": the end of the line buffer is recognised by
  // its position, so a zero byte inside a line is an unknown character.
  t.c[Byte('%')] = 13;
  t.c[Byte(',')] = 14;
  t.c[Byte('|')] = 15;
  return t;
}

struct Table {
  VRK_scanTable t;
};

constexpr signed char N = VRK_SCAN_END;
constexpr signed char K = VRK_SCAN_SKIP;
constexpr signed char Q = VRK_SCAN_STRING;
constexpr signed char L = VRK_SCAN_LINE_COMMENT;
constexpr signed char B = VRK_SCAN_BLOCK_COMMENT;
constexpr signed char H = VRK_SCAN_NESTED_COMMENT;
constexpr signed char X = VRK_SCAN_BAD;

// States: 0 start, 1 identifier, 2 integer, 3 real after its point, 4 after
// "/", 5 after "=", 6 after "==", 7 after a point, 8 punctuation, 9 after a
// sign, 10 and 11 after E in an integer or a real, 12 and 13 after E and a
// sign, 14 and 15 exponent digits.
constexpr Table kVariant1 = {{
    //  let dig  _   /   =   *   #   .  sgn  "  pun blk oth  %   ,   |   E
    {1, 2, 8, 4, 5, 8, 8, 7, 9, Q, 8, K, X, 8, 8, 8, 1},             // 0
    {1, 1, 1, N, N, N, N, N, N, N, N, N, X, N, N, N, 1},             // 1
    {N, 2, N, N, N, N, N, 7, N, N, N, N, N, N, N, N, 10},            // 2
    {N, 3, N, N, N, N, N, N, N, N, N, N, N, N, N, N, 11},            // 3
    {N, N, N, L, N, B, H, N, N, N, N, N, N, N, N, N, N},             // 4
    {N, N, N, N, 6, N, N, N, N, N, N, N, N, N, N, N, N},             // 5
    {N, N, N, N, X, N, N, N, N, N, N, N, N, N, N, N, N},             // 6
    {N, 3, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},             // 7
    {N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},             // 8
    {N, 2, N, N, N, N, N, 3, N, N, N, N, N, N, N, N, N},             // 9
    {N, 14, N, N, N, N, N, N, 12, N, N, N, N, N, N, N, N},           // 10
    {N, 15, N, N, N, N, N, N, 13, N, N, N, N, N, N, N, N},           // 11
    {N, 14, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},            // 12
    {N, 15, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},            // 13
    {N, 14, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},            // 14
    {N, 15, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},            // 15
}};

// Ergo: no strings and no comments; nearly every non-blank run is one token.
// Rows 4-6 cannot be reached; rows 10-13 are those of variant 1.
constexpr signed char kVariant2Rows[][1 + VRK_CHAR_CLASSES] = {
    //     let dig  _   /   =   *   #   .  sgn  "  pun blk oth  %   ,   |   E
    {0, 1, 2, 1, 8, 1, 8, 1, 1, 9, 1, 1, K, X, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, N, X, 1, 1, 1, 1},
    {2, 1, 2, 1, 1, 1, 1, 1, 7, 1, 1, 1, N, N, 1, 1, 1, 10},
    {3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, N, N, 1, 1, 1, 11},
    {7, 1, 3, 1, N, 1, N, 1, 1, 1, 1, 1, N, N, 1, 1, 1, N},
    {8, 1, 1, 1, N, 1, N, 1, 1, 1, 1, 1, N, N, 1, 1, 1, N},
    {9, 1, 2, 1, N, 1, N, 1, 3, 1, 1, 1, N, N, 1, 1, 1, N},
    {14, N, 10, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},
    {15, N, 11, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N},
};

constexpr Table MakeVariant2() {
  Table t = kVariant1;
  for (const auto& row : kVariant2Rows)
    for (int c = 0; c < VRK_CHAR_CLASSES; ++c) t.t[row[0]][c] = row[1 + c];
  return t;
}

// Hugin and MSBN: exponent digits come in pairs, so that after an even number
// of them a sign continues the exponent. Hugin also has "%" comments and
// names that begin with '_'.
constexpr Table MakeVariant3Or4(bool msbn) {
  Table t = kVariant1;
  t.t[14][1] = 10;
  t.t[15][1] = 11;
  if (msbn) {
    t.t[0][14] = K;  // ','
    t.t[0][15] = K;  // '|'
  } else {
    t.t[0][13] = L;  // '%'
    // Hugin names may begin with '_' ("_a"), as its tool writes them.
    t.t[0][2] = 1;
  }
  return t;
}

constexpr Table kVariant2 = MakeVariant2();
constexpr Table kVariant3 = MakeVariant3Or4(false);
constexpr Table kVariant4 = MakeVariant3Or4(true);

constexpr int kKindOfState[VRK_SCAN_STATES] = {
    VRK_token::kNone,        VRK_token::kIdentifier, VRK_token::kInteger, VRK_token::kReal,
    VRK_token::kSlash,       VRK_token::kEquals,     VRK_token::kDoubleEquals, VRK_token::kPoint,
    VRK_token::kPunctuation, VRK_token::kSign,       VRK_token::kInteger, VRK_token::kReal,
    VRK_token::kInteger,     VRK_token::kReal,       VRK_token::kInteger, VRK_token::kReal,
};

}  // namespace

extern const VRK_charClassTable VRK_charClasses = MakeClasses();

const VRK_scanTable* VRK_getScanTable(int variant) {
  switch (variant) {
    case 1:
      return &kVariant1.t;
    case 2:
      return &kVariant2.t;
    case 3:
      return &kVariant3.t;
    case 4:
      return &kVariant4.t;
    default:
      return nullptr;
  }
}

int VRK_tokenKindOfState(int state) {
  return state >= 0 && state < VRK_SCAN_STATES ? kKindOfState[state] : VRK_token::kNone;
}
