#include "support/xvrk_io.h"

#include "formats/native/xvrk_speaker.h"
#include "foundation/logger.h"
#include "network/network.h"

namespace tarsk_test {

namespace {

template <class Read>
int RunRead(VRK_network& network, void* extension, Read read) {
  int options = network.GetRelevanceOptions();
  network.SetReadFlags(VRK_network::kReading | VRK_network::kNoCycleTest |
                       VRK_network::kNoIdTest);
  network.SetRelevanceOptions(0);
  VRK_xvrkSpeaker speaker(&network);
  if (extension != nullptr) speaker.SetExtension(extension);
  int status = read(speaker);
  network.FinishRead(status, options);
  return status;
}

}  // namespace

int ReadXvrk(VRK_network& network, const std::string& text, void* extension) {
  return RunRead(network, extension,
                 [&](VRK_xvrkSpeaker& speaker) { return speaker.ReadString(text.c_str()); });
}

int ReadXvrkFile(VRK_network& network, const std::string& path, void* extension) {
  return RunRead(network, extension,
                 [&](VRK_xvrkSpeaker& speaker) { return speaker.ReadFile(path.c_str()); });
}

std::string WriteXvrk(VRK_network& network, void* extension, int* status) {
  std::string text;
  VRK_xvrkSpeaker speaker(&network);
  if (extension != nullptr) speaker.SetExtension(extension);
  int result = speaker.WriteString(text);
  if (status != nullptr) *status = result;
  return text;
}

std::vector<std::pair<int, std::string>> LoggedEntries(const VRK_network& network) {
  std::vector<std::pair<int, std::string>> entries;
  const VRK_logger* logger = network.GetLogger();
  for (int i = 0; i < logger->GetNumberOfErrors(); i++)
    entries.emplace_back(logger->GetError(i), logger->GetErrorMessage(i));
  return entries;
}

}  // namespace tarsk_test
