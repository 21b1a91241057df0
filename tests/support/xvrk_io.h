// Reading and writing native XML documents in tests through the network's
// own file and string operations.
#ifndef TARSK_TESTS_SUPPORT_XVRK_IO_H
#define TARSK_TESTS_SUPPORT_XVRK_IO_H

#include <string>
#include <utility>
#include <vector>

class VRK_network;

namespace tarsk_test {

// The status of the read (0 or -103). extension as the speaker takes it.
int ReadXvrk(VRK_network& network, const std::string& text, void* extension = nullptr);
int ReadXvrkFile(VRK_network& network, const std::string& path, void* extension = nullptr);
// The document; the status of the write goes to status when given.
std::string WriteXvrk(VRK_network& network, void* extension = nullptr, int* status = nullptr);

// A document with the root on line 1, `nodes` on line 2 and the body from
// line 3; after follows `nodes` (sections that name nodes).
std::string NodesDocument(const std::string& body, const std::string& after = "");

// Every (code, message) the network's Logger holds, in order.
std::vector<std::pair<int, std::string>> LoggedEntries(const VRK_network& network);

}  // namespace tarsk_test

#endif
