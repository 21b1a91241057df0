// VRK_vrkSpeaker: the speaker of the native text format ("vrk"). A file holds
// one net block with the network's fields, its submodels, its nodes (each
// with type, header, display, parents, definition and diagnosis information)
// and its observation costs; VRK_vrkReader reads it, VRK_vrkWriter writes it.
//
// The speaker replaces the base's block start (keyword "=" "{"), block
// writing, the number list reader (which also takes the words of NaN and the
// infinities), and the escaped-text hooks, which end every line a wrapped
// string breaks with a backslash and a blank so that the string continues on
// the next line.
#ifndef TARSK_FORMATS_NATIVE_VRK_SPEAKER_H
#define TARSK_FORMATS_NATIVE_VRK_SPEAKER_H

#include <string>

#include "formats/native/file_format.h"

class VRK_vrkSpeaker : public VRK_fileFormat {
 public:
  // Tokenizer variant of the format.
  static constexpr int kVariant = 1;

  explicit VRK_vrkSpeaker(VRK_network* network) : VRK_fileFormat(network) {
    static const char* const kNodeWords[] = {"node", nullptr};
    SetNodeKeywords(kNodeWords);
  }
  // 0, -103 when the file cannot be opened, -102 for an empty file, or the
  // code of a broken net header; every other problem is logged and the
  // reading goes on, but a read that logged an error fails with the first
  // error's code (or the damage verdict's, when it lost part of the network).
  int ReadFile(const char* fileName) override;
  // 0, -103 when the file cannot be opened, -101 when writing failed, or the
  // code of a network the format cannot hold (logged, nothing written).
  int WriteFile(const char* fileName) override;
  // A null name gives 0; else the identifier name (ignoring case; -129 when
  // another token is next), "=" and "{".
  int ReadBlockStart(const char* name) override;
  // The base's number list, whose numbers may also be the words "nan",
  // "inf", "-inf" (and "-nan"): the engine keeps NaN and infinite values (a
  // utility, an observation cost), which no number token spells; writers
  // of this format have always put them so.
  int ReadDoubleList(VRK_doubleArray& out) override;
  // name " = " on one line, "{" on the next one level in; statements follow
  // two levels in.
  int WriteBlockStart(const char* name) override;
  int BeginEscapedText() override;
  int EndEscapedText() override;
  // Logs at another line than the tokenizer's (a block's warnings, given
  // when it ends, at the line of what they are about).
  int ReportAt(int line, int code, const std::string& text) { return ReportAtLine(line, code, text); }

 private:
  // 1 when the next token begins a number of a list, else 0.
  int AtListNumber();
  int ReadListNumber(double& value);
};

#endif
