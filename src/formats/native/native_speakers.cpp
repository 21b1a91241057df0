// The native text speaker until the native text format is built.
#include "formats/native/vrk_speaker.h"
#include "network/unavailable_service.h"

namespace {
const char kText[] = "The native text format";
}  // namespace

int VRK_vrkSpeaker::ReadFile(const char*) { return VRK_unavailableService(GetNetwork(), kText); }
int VRK_vrkSpeaker::WriteFile(const char*) { return VRK_unavailableService(GetNetwork(), kText); }
