// Reading and writing native text files in tests, through the network's file
// dispatch with the format named by its code (so that any path will do).
#ifndef TARSK_TESTS_SUPPORT_VRK_IO_H
#define TARSK_TESTS_SUPPORT_VRK_IO_H

#include <string>
#include <vector>

class VRK_network;
class VRK_logger;

namespace tarsk_test {

int ReadVrk(VRK_network& network, const std::string& path);
int WriteVrk(VRK_network& network, const std::string& path);
// Writes the text to a scratch file of that name and reads it.
int ReadVrkText(VRK_network& network, const std::string& text,
                const std::string& name = "in.vrk");
// Writes the network to a scratch file of that name and returns the file's
// text; status (optional) receives the writer's result.
std::string WriteVrkText(VRK_network& network, int* status = nullptr,
                         const std::string& name = "out.vrk");

// The DEFINITION block of the node of that identifier in a written file,
// nested blocks included; "<no node>" when the file has no such node.
std::string DefinitionBlockOf(const std::string& file, const std::string& id);

// The Logger's entries as "code|message", in recording order.
std::vector<std::string> LogEntries(const VRK_logger& logger);

}  // namespace tarsk_test

#endif
