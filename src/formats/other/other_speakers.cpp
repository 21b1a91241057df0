/*
 * Answers both reading and writing with the unavailable-service result for format_, ignoring the
 * path.
 */
#include "formats/other/other_speakers.h"

#include "network/unavailable_service.h"

int VRK_unavailableSpeaker::ReadFile(const char*) {
  return VRK_unavailableService(GetNetwork(), format_);
}

int VRK_unavailableSpeaker::WriteFile(const char*) {
  return VRK_unavailableService(GetNetwork(), format_);
}
