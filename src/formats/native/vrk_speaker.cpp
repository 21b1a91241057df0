#include "formats/native/vrk_speaker.h"

#include <cstring>

#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_writer.h"
#include "foundation/double_array.h"
#include "foundation/number_text.h"

int VRK_vrkSpeaker::ReadFile(const char* fileName) {
  // Whether what the reader reported fails the read is decided by the file
  // dispatch, for every format alike.
  VRK_vrkReader reader(*this);
  return reader.Read(fileName);
}

int VRK_vrkSpeaker::WriteFile(const char* fileName) {
  VRK_vrkWriter writer(*this);
  return writer.Write(fileName);
}

int VRK_vrkSpeaker::ReadBlockStart(const char* name) {
  if (name == nullptr) return 0;
  if (MatchToken(VRK_token::kIdentifier, name) != 0) return -129;
  int r = Expect(VRK_token::kPunctuation, "=");
  if (r) return r;
  return Expect(VRK_token::kPunctuation, "{");
}

namespace {

// The words of the values no number token spells, as printf writes them.
bool NonFiniteWord(const char* text, bool negative, double& value) {
  if (std::strcmp(text, "inf") == 0) {
    value = negative ? -VRK_infinity() : VRK_infinity();
    return true;
  }
  if (std::strcmp(text, "nan") == 0) {
    value = VRK_quietNaN();
    return true;
  }
  return false;
}

}  // namespace

int VRK_vrkSpeaker::AtListNumber() {
  if (TokenIsNumber() == 1) return 1;
  double value;
  const VRK_token& token = CurrentToken();
  if (token.kind == VRK_token::kSign && TokenEquals("-")) return 1;
  return token.kind == VRK_token::kIdentifier && NonFiniteWord(TokenText(), false, value) ? 1 : 0;
}

int VRK_vrkSpeaker::ReadListNumber(double& value) {
  const bool negative = MatchToken(VRK_token::kSign, "-") == 0;
  if (!negative && ReadNumber(value) == 0) return 0;
  int r = MatchToken(VRK_token::kIdentifier, nullptr);
  if (r) return r;
  return NonFiniteWord(TokenText(), negative, value) ? 0 : -127;
}

int VRK_vrkSpeaker::ReadDoubleList(VRK_doubleArray& out) {
  int r = Expect(VRK_token::kPunctuation, "(");
  if (r) return r;
  if (AtListNumber() != 1) return Expect(VRK_token::kPunctuation, ")");
  do {
    double value = 0;
    r = ReadListNumber(value);
    if (r) return r;
    out.Add(value);
  } while (AtComma() == 1 && MatchToken(VRK_token::kPunctuation, ",") == 0);
  return Expect(VRK_token::kPunctuation, ")");
}

int VRK_vrkSpeaker::WriteBlockStart(const char* name) {
  if (name == nullptr) return 0;
  WriteIdentifier(name, false);
  GetOutput().Write(" = \n");
  GetOutput().Indent();
  WriteIdentifier("{\n", false);
  GetOutput().Indent();
  return 0;
}

// A string that wrapping breaks goes on in the next line: the backslash and
// blank that end the line make the reader skip the line break and the
// indentation.
int VRK_vrkSpeaker::BeginEscapedText() {
  GetOutput().SetEscapedText(true);
  return GetOutput().SetContinuation("\\ ");
}

int VRK_vrkSpeaker::EndEscapedText() {
  GetOutput().SetEscapedText(false);
  return GetOutput().SetContinuation(nullptr);
}
