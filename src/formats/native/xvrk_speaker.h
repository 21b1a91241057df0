// VRK_xvrkSpeaker: the speaker of the native XML format ("xvrk", "qvrk"),
// also reading and writing strings. Until the format is built, every read
// and write answers that it is not available.
#ifndef TARSK_FORMATS_NATIVE_XVRK_SPEAKER_H
#define TARSK_FORMATS_NATIVE_XVRK_SPEAKER_H

#include <string>

#include "formats/native/file_format.h"

class VRK_xvrkSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_xvrkSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  int ReadFile(const char* fileName) override;
  int WriteFile(const char* fileName) override;
  bool SkipIdentifierChecks() const override { return true; }
  bool SkipCycleChecks() const override { return true; }
  void SetExtension(void* extension) override { extension_ = extension; }
  int ReadString(const char* text);
  int WriteString(std::string& out);

 private:
  void* extension_ = nullptr;
};

#endif
