// Writing a network as a native XML network document.
#ifndef TARSK_FORMATS_NATIVE_XVRK_WRITER_H
#define TARSK_FORMATS_NATIVE_XVRK_WRITER_H

#include <string>

class VRK_network;

// Writes the network into the file at path or, with a null path, appends the
// document to out. extension: see xvrk_extension.h. The document is streamed:
// the file is written in pieces, and no number list is held whole in memory.
// 0 on success; -103 when the file cannot be opened (nothing is written);
// -101 when the file could not be completed (a full disk); -42 when memory
// ran out (a text in memory too large, a table computed for a node), with a
// message that names the node where it happened. A failed write leaves the
// old file as it was, and out empty. Every failure is logged.
int SaveXmlNetwork(const char* path, std::string* out, VRK_network* network, void* extension);

#endif
