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

// A file that cannot be created is -103, a write that fails on the way (a
// full disk) -101; either leaves the target as it was, with a message naming
// the path and the system's reason.
int VRK_xvrkSpeaker::WriteFile(const char* fileName) {
  if (fileName == nullptr) return -103;
  return SaveXmlNetwork(fileName, nullptr, GetNetwork(), extension_);
}

int VRK_xvrkSpeaker::ReadString(const char* text) {
  return LoadXmlNetwork(nullptr, text != nullptr ? text : "", GetNetwork(), extension_) ? 0 : -103;
}

// A text that memory cannot hold is -42, with a message naming the node at
// which it failed; the text is then empty.
int VRK_xvrkSpeaker::WriteString(std::string& out) {
  return SaveXmlNetwork(nullptr, &out, GetNetwork(), extension_);
}
