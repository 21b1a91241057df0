// Writing a network as a native XML network document.
#ifndef TARSK_FORMATS_NATIVE_XVRK_WRITER_H
#define TARSK_FORMATS_NATIVE_XVRK_WRITER_H

#include <string>

class VRK_network;

// Writes the network into the file at path or, with a null path, appends the
// document to out. extension: see xvrk_extension.h. 0 on success; -103 when
// the file cannot be opened (nothing is written); -101 when the output
// refused text or the file could not be completed (a full disk), so that the
// document on disk is incomplete. Nothing is logged.
int SaveXmlNetwork(const char* path, std::string* out, VRK_network* network, void* extension);

#endif
