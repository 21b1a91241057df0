// The reader of the layout extension element `pelko`: names, comments,
// colours and positions of the network, its nodes and submodels, submodel
// windows, text boxes, bar charts, per-outcome texts and links, node
// questions and links, and the plate of a dynamic network.
#ifndef TARSK_FORMATS_NATIVE_LAYOUT_EXTENSION_READER_H
#define TARSK_FORMATS_NATIVE_LAYOUT_EXTENSION_READER_H

#include "formats/native/xvrk_extension.h"

class VRK_network;
class XmlReader;

// A loader for one read. The reader is the document reader, which makes the
// bindings and later calls their handlers; ids is the document reader's map
// of the nodes created so far. All three must outlive the loader.
IXmlPelkoLoader* CreateXmlPelkoLoader(XmlReader* reader, VRK_network* network,
                                      const XmlNodeIdMap* ids);

#endif
