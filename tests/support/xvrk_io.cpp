/*
 * Thin helpers that pass documents through a network's own read and write calls, build small node
 * documents, and copy out logged errors.
 */
#include "support/xvrk_io.h"

#include "foundation/logger.h"
#include "network/network.h"

namespace tarsk_test {

int ReadXvrk(VRK_network& network, const std::string& text, void* extension) {
  // Passing c_str() means the text ends at its first NUL character.
  return network.ReadString(text.c_str(), extension);
}

int ReadXvrkFile(VRK_network& network, const std::string& path, void* extension) {
  return network.ReadFile(path.c_str(), 0, extension);
}

std::string WriteXvrk(VRK_network& network, void* extension, int* status) {
  std::string text;
  // The text is returned whatever the result, so a caller that omits status cannot see the code.
  int result = network.WriteString(text, extension);
  if (status != nullptr) *status = result;
  return text;
}

std::string NodesDocument(const std::string& body, const std::string& after) {
  return "<tarsk version=\"1.0\" id=\"N\">\n<nodes>\n" + body + "\n</nodes>\n" + after + "</tarsk>\n";
}

std::vector<std::pair<int, std::string>> LoggedEntries(const VRK_network& network) {
  std::vector<std::pair<int, std::string>> entries;
  const VRK_logger* logger = network.GetLogger();
  for (int i = 0; i < logger->GetNumberOfErrors(); i++)
    entries.emplace_back(logger->GetError(i), logger->GetErrorMessage(i));
  return entries;
}

}  // namespace tarsk_test
