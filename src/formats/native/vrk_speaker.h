// VRK_vrkSpeaker: the speaker of the native text format ("vrk"). A file holds
// one net block with the network's fields, its submodels, its nodes (each
// with type, header, display, parents, definition and diagnosis information)
// and its observation costs; VRK_vrkReader reads it, VRK_vrkWriter writes it.
//
// The speaker replaces the base's block start (keyword "=" "{"), block
// writing, and the escaped-text hooks, which end every line a wrapped string
// breaks with a backslash and a blank so that the string continues on the
// next line.
#ifndef TARSK_FORMATS_NATIVE_VRK_SPEAKER_H
#define TARSK_FORMATS_NATIVE_VRK_SPEAKER_H

#include "formats/native/file_format.h"

class VRK_vrkSpeaker : public VRK_fileFormat {
 public:
  // Tokenizer variant of the format.
  static constexpr int kVariant = 1;

  explicit VRK_vrkSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, -103 when the file cannot be opened, -102 for an empty file, or the
  // code of a broken net header; every other problem is logged and skipped.
  int ReadFile(const char* fileName) override;
  // 0, -103 when the file cannot be opened, -101 when writing failed, or the
  // code of a network the format cannot hold (logged, nothing written).
  int WriteFile(const char* fileName) override;
  // A null name gives 0; else the identifier name (ignoring case; -129 when
  // another token is next), "=" and "{".
  int ReadBlockStart(const char* name) override;
  // name " = " on one line, "{" on the next one level in; statements follow
  // two levels in.
  int WriteBlockStart(const char* name) override;
  int BeginEscapedText() override;
  int EndEscapedText() override;
};

#endif
