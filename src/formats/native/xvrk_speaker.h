// VRK_xvrkSpeaker: the speaker of the native XML format (file kinds "xvrk"
// and "qvrk"), and the speaker the network uses for documents held in
// strings. While it reads, the network skips its duplicate-identifier and
// cycle tests: the reader resolves identifiers itself and refuses a document
// whose arcs close a cycle.
//
// The extension (null, VRK_noXmlExtension() or the caller's object) decides
// what the document's `extensions` element holds; see xvrk_extension.h.
#ifndef TARSK_FORMATS_NATIVE_XVRK_SPEAKER_H
#define TARSK_FORMATS_NATIVE_XVRK_SPEAKER_H

#include <string>

#include "formats/native/file_format.h"

class VRK_xvrkSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_xvrkSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  // 0, or -103 when the file cannot be opened or the document has a fatal
  // error (the messages are in the network's Logger).
  int ReadFile(const char* fileName) override;
  // 0; -103 when the file cannot be opened; -101 when writing it failed.
  int WriteFile(const char* fileName) override;
  bool SkipIdentifierChecks() const override { return true; }
  bool SkipCycleChecks() const override { return true; }
  void SetExtension(void* extension) override { extension_ = extension; }
  // The same for a NUL-terminated text; 0 or -103.
  int ReadString(const char* text);
  // Appends the document to out; 0, or -101 when the text could not be held.
  int WriteString(std::string& out);

 private:
  void* extension_ = nullptr;
};

#endif
