// The native XML speaker until the native XML format is built.
#include "formats/native/xvrk_speaker.h"
#include "network/unavailable_service.h"

namespace {
const char kXml[] = "The native XML format";
}  // namespace

int VRK_xvrkSpeaker::ReadFile(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::WriteFile(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::ReadString(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::WriteString(std::string& out) {
  out.clear();
  return VRK_unavailableService(GetNetwork(), kXml);
}
