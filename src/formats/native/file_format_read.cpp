// The speaker base: readers of lists, assignments and blocks.
#include <cstdio>
#include <string>

#include "formats/native/file_format.h"
#include "formats/native/tokenizer.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"

namespace {

constexpr int kPunct = VRK_token::kPunctuation;

}  // namespace

// ---- Lists ---------------------------------------------------------------------
//
// Every list is "(" element { "," element } ")" or "()". An element that does
// not match returns the match's code without a report; the closing
// parenthesis is expected (and reported when missing).

// Identifiers and strings alike: the token texts, as read.
int VRK_fileFormat::ReadTextList(int kind, VRK_stringArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  if (TokenIsKind(kind, kind) != 1) return Expect(kPunct, ")");
  do {
    r = MatchToken(kind, nullptr);
    if (r) return r;
    out.Add(std::string(TokenText(), CurrentToken().length).c_str());
  } while (AtComma() == 1 && MatchToken(kPunct, ",") == 0);
  return Expect(kPunct, ")");
}

int VRK_fileFormat::ReadIdentifierList(VRK_stringArray& out) {
  return ReadTextList(VRK_token::kIdentifier, out);
}

int VRK_fileFormat::ReadStringList(VRK_stringArray& out) { return ReadTextList(VRK_token::kString, out); }

int VRK_fileFormat::ReadDoubleList(VRK_doubleArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  if (TokenIsNumber() != 1) return Expect(kPunct, ")");
  do {
    double value = 0;
    r = ReadNumber(value);
    if (r) return r;
    out.Add(value);
  } while (AtComma() == 1 && MatchToken(kPunct, ",") == 0);
  return Expect(kPunct, ")");
}

int VRK_fileFormat::ReadIntList(VRK_intArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  if (TokenIsInteger() != 1) return Expect(kPunct, ")");
  do {
    int value = 0;
    r = ReadInt(value);
    if (r) return r;
    out.Add(value);
  } while (AtComma() == 1 && MatchToken(kPunct, ",") == 0);
  return Expect(kPunct, ")");
}

// ---- Assignments -------------------------------------------------------------------

int VRK_fileFormat::ReadAssignment(const char* name, int kind) {
  if (name == nullptr) return -2;
  // Not the statement asked for (or no token at all): the caller tries the
  // next statement kind.
  if (MatchToken(VRK_token::kIdentifier, name) != 0) return -129;
  int r = Expect(kPunct, "=");
  if (r) return r;
  return Expect(kind, nullptr);
}

int VRK_fileFormat::ReadIntAssignment(const char* name, int& value) {
  int r = ReadAssignment(name, VRK_token::kInteger);
  return r ? r : IntTokenValue(value);
}

int VRK_fileFormat::ReadBoolAssignment(const char* name, int& value) {
  int r = ReadAssignment(name, VRK_token::kIdentifier);
  if (r) return r;
  if (TokenEquals("TRUE")) {
    value = 1;
    return 0;
  }
  if (TokenEquals("FALSE")) {
    value = 0;
    return 0;
  }
  char message[kErrorTextSize];
  snprintf(message, sizeof message, "ERROR: (\"%s\") : int Expected", TokenText());
  return ReportError(-127, message);
}

// ---- Blocks ------------------------------------------------------------------------

int VRK_fileFormat::ReadBlockStart(const char* name) { return 0; }

int VRK_fileFormat::ExpectCloseBrace() { return Expect(kPunct, "}"); }

int VRK_fileFormat::AtCloseBrace() {
  if (GetTokenizer() == nullptr) return 1;
  if (LookAhead()) return 1;
  const char* text = TokenText();
  return text[0] == '}' && text[1] == '\0' ? 1 : 0;
}
