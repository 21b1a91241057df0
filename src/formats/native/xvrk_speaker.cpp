#include "formats/native/xvrk_speaker.h"

#include "formats/native/xvrk_reader.h"
#include "formats/native/xvrk_writer.h"

int VRK_xvrkSpeaker::ReadFile(const char* fileName) {
  return LoadXmlNetwork(fileName != nullptr ? fileName : "", nullptr, GetNetwork(), extension_)
             ? 0
             : -103;
}

int VRK_xvrkSpeaker::WriteFile(const char* fileName) {
  if (fileName == nullptr) return -103;
  return SaveXmlNetwork(fileName, nullptr, GetNetwork(), extension_);
}

int VRK_xvrkSpeaker::ReadString(const char* text) {
  return LoadXmlNetwork(nullptr, text != nullptr ? text : "", GetNetwork(), extension_) ? 0 : -103;
}

int VRK_xvrkSpeaker::WriteString(std::string& out) {
  return SaveXmlNetwork(nullptr, &out, GetNetwork(), extension_);
}
