// The writer of the layout extension element `pelko`.
#ifndef TARSK_FORMATS_NATIVE_LAYOUT_EXTENSION_WRITER_H
#define TARSK_FORMATS_NATIVE_LAYOUT_EXTENSION_WRITER_H

#include "formats/native/xvrk_extension.h"

class VRK_network;

// A writer of the network's layout element; it only reads the network.
IXmlWriterExtension* CreateXmlPelkoSaver(VRK_network* network);

#endif
