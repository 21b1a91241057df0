// VRK_vrkSpeaker: the speaker of the native text format ("vrk"). Until the
// format is built, reading and writing answer that it is not available.
#ifndef TARSK_FORMATS_NATIVE_VRK_SPEAKER_H
#define TARSK_FORMATS_NATIVE_VRK_SPEAKER_H

#include "formats/native/file_format.h"

class VRK_vrkSpeaker : public VRK_fileFormat {
 public:
  explicit VRK_vrkSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
  int ReadFile(const char* fileName) override;
  int WriteFile(const char* fileName) override;
};

#endif
