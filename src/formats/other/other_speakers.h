// The speakers of other modelling tools' formats: Ergo ("erg"), Netica
// ("dne"), MSBN ("dsc"), Hugin ("net"), KI knowledge bases ("dxp", read only)
// and XMLBIF ("bif"), each in its own file pair of this folder; the
// network's file dispatch makes them by format code or extension.
#ifndef TARSK_FORMATS_OTHER_OTHER_SPEAKERS_H
#define TARSK_FORMATS_OTHER_OTHER_SPEAKERS_H

#include "formats/native/file_format.h"
#include "formats/other/ergo_speaker.h"
#include "formats/other/hugin_speaker.h"
#include "formats/other/ki_speaker.h"
#include "formats/other/msbn_speaker.h"
#include "formats/other/netica_speaker.h"
#include "formats/other/xmlbif_speaker.h"

#endif
