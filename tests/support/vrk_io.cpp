/*
 * Passes text through scratch files so that tests use the network's own file reading and writing,
 * and turns written files and log entries into strings that are easy to compare.
 */
#include "support/vrk_io.h"

#include "network/network.h"
#include "support/temp_files.h"

namespace tarsk_test {

int ReadVrk(VRK_network& network, const std::string& path) {
  return network.ReadFile(path.c_str(), VRK_network::kFormatVrk);
}

int WriteVrk(VRK_network& network, const std::string& path) {
  return network.WriteFile(path.c_str(), VRK_network::kFormatVrk);
}

int ReadVrkText(VRK_network& network, const std::string& text, const std::string& name) {
  return ReadVrk(network, WriteTempFile(name, text));
}

std::string WriteVrkText(VRK_network& network, int* status, const std::string& name) {
  std::string path = TempFilePath(name);
  int r = WriteVrk(network, path);
  if (status != nullptr) *status = r;
  return ReadWholeFile(path);
}

std::string DefinitionBlockOf(const std::string& file, const std::string& id) {
  // The line break after the identifier makes the match whole, so n1 does not find n10.
  size_t node = file.find("\n node " + id + "\n");
  if (node == std::string::npos) return "<no node>";
  size_t start = file.find("   DEFINITION = \n", node);
  // The block's own end stands four blanks in; nested blocks end further in.
  size_t end = file.find("\n    };\n", start);
  // The end pattern is 8 characters long (a line break, four blanks, the closing brace and
  // semicolon, a line break), so the closing line is included.
  return file.substr(start, end + 8 - start);
}

std::vector<std::string> LogEntries(const VRK_logger& logger) {
  std::vector<std::string> out;
  for (int i = 0; i < logger.GetNumberOfErrors(); i++)
    out.push_back(std::to_string(logger.GetError(i)) + "|" + logger.GetErrorMessage(i));
  return out;
}

}  // namespace tarsk_test
