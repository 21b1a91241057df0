// The speakers of other modelling tools' formats: Ergo ("erg"), Netica
// ("dne"), MSBN ("dsc"), Hugin ("net"), KI knowledge bases ("dxp", read only)
// and XMLBIF ("bif"), each in its own file pair of this folder. A format
// not built yet answers that it is not available.
#ifndef TARSK_FORMATS_OTHER_OTHER_SPEAKERS_H
#define TARSK_FORMATS_OTHER_OTHER_SPEAKERS_H

#include "formats/native/file_format.h"
#include "formats/other/ergo_speaker.h"
#include "formats/other/hugin_speaker.h"
#include "formats/other/msbn_speaker.h"
#include "formats/other/netica_speaker.h"
#include "formats/other/xmlbif_speaker.h"

// Common body of the speakers that are not built yet.
class VRK_unavailableSpeaker : public VRK_fileFormat {
 public:
  VRK_unavailableSpeaker(VRK_network* network, const char* format)
      : VRK_fileFormat(network), format_(format) {}
  int ReadFile(const char* fileName) override;
  int WriteFile(const char* fileName) override;

 private:
  const char* format_;
};

class VRK_kiSpeaker : public VRK_unavailableSpeaker {
 public:
  explicit VRK_kiSpeaker(VRK_network* n) : VRK_unavailableSpeaker(n, "The KI format") {}
};

#endif
