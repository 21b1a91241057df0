#include "formats/native/xvrk_speaker.h"

#include "formats/native/xvrk_reader.h"
#include "formats/native/xvrk_writer.h"
#include "foundation/logger.h"
#include "network/network.h"

int VRK_xvrkSpeaker::ReadFile(const char* fileName) {
  return LoadXmlNetwork(fileName != nullptr ? fileName : "", nullptr, GetNetwork(), extension_)
             ? 0
             : -103;
}

// A file that cannot be opened is -103 and nothing is written. A write that
// fails on the way (a full disk) leaves an incomplete file behind; the caller
// must not take it for the network, so it is -101 with a message.
int VRK_xvrkSpeaker::WriteFile(const char* fileName) {
  if (fileName == nullptr) return -103;
  int status = SaveXmlNetwork(fileName, nullptr, GetNetwork(), extension_);
  if (status == -101)
    GetNetwork()->GetLogger()->ErrorF(-101, "Writing the file failed, it is incomplete: %s",
                                      fileName);
  return status;
}

int VRK_xvrkSpeaker::ReadString(const char* text) {
  return LoadXmlNetwork(nullptr, text != nullptr ? text : "", GetNetwork(), extension_) ? 0 : -103;
}

int VRK_xvrkSpeaker::WriteString(std::string& out) {
  int status = SaveXmlNetwork(nullptr, &out, GetNetwork(), extension_);
  if (status == -101)
    GetNetwork()->GetLogger()->Error(-101, "Writing the network into a text failed");
  return status;
}
