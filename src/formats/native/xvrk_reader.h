// Reading a native XML network document into a network.
#ifndef TARSK_FORMATS_NATIVE_XVRK_READER_H
#define TARSK_FORMATS_NATIVE_XVRK_READER_H

class VRK_network;

// Rebuilds the network from the document in the file (fileName) or in the
// NUL-terminated text (text); exactly one of the two is given. The caller has
// emptied the network and set its read flags. extension: see xvrk_extension.h.
// True when the whole document was read without a fatal error (warnings
// allowed); every message is in the network's Logger, and whatever was read
// before a fatal error stays in the network.
bool LoadXmlNetwork(const char* fileName, const char* text, VRK_network* network,
                    void* extension);

#endif
