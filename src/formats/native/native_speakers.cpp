// The native speakers until the native formats are built.
#include "formats/native/vrk_speaker.h"
#include "formats/native/xvrk_speaker.h"
#include "network/unavailable_service.h"

namespace {
const char kXml[] = "The native XML format";
const char kText[] = "The native text format";
}  // namespace

int VRK_xvrkSpeaker::ReadFile(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::WriteFile(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::ReadString(const char*) { return VRK_unavailableService(GetNetwork(), kXml); }
int VRK_xvrkSpeaker::WriteString(std::string& out) {
  out.clear();
  return VRK_unavailableService(GetNetwork(), kXml);
}
int VRK_vrkSpeaker::ReadFile(const char*) { return VRK_unavailableService(GetNetwork(), kText); }
int VRK_vrkSpeaker::WriteFile(const char*) { return VRK_unavailableService(GetNetwork(), kText); }
