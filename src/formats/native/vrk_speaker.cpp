#include "formats/native/vrk_speaker.h"

#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_writer.h"

int VRK_vrkSpeaker::ReadFile(const char* fileName) {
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
