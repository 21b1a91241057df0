// The native XML reader on arbitrary text: every read must return 0 or a
// negative code; a failed read must leave the network as it was; a document
// that was read must write, read back and write again to the same text.
// With TARSK_FUZZ_UPDATE=1 in the environment, small networks that were read
// are also updated.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "network/network.h"

namespace {
bool g_update = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* update = std::getenv("TARSK_FUZZ_UPDATE");
  g_update = update != nullptr && update[0] == '1';
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  VRK_network network;
  tarsk_fuzz::BuildBaseNetwork(network);
  std::string before = tarsk_fuzz::Snapshot(network);
  int status = network.ReadString(text.c_str());
  if (status > 0) tarsk_fuzz::Fail("ReadString returned a positive status", std::to_string(status));
  // The file reader feeds expat in chunks; it must read what the string
  // reader reads (a NUL ends the text of the string reader only).
  if (text.find('\0') == std::string::npos) {
    static const std::string path = tarsk_fuzz::TempPath("-in.xvrk");
    if (!tarsk_fuzz::WriteText(path, text)) tarsk_fuzz::Fail("scratch file not written");
    VRK_network fromFile;
    int fileStatus = fromFile.ReadFile(path.c_str());
    if ((fileStatus == 0) != (status == 0))
      tarsk_fuzz::Fail("the file and the string reader disagree",
                       std::to_string(status) + " " + std::to_string(fileStatus), &fromFile);
    if (status == 0 && tarsk_fuzz::Snapshot(fromFile) != tarsk_fuzz::Snapshot(network))
      tarsk_fuzz::Fail("the file and the string reader read different networks");
  }
  if (status != 0) {
    if (tarsk_fuzz::Snapshot(network) != before)
      tarsk_fuzz::Fail("a failed read changed the network", std::to_string(status), &network);
    return 0;
  }
  std::string written = tarsk_fuzz::Snapshot(network);
  VRK_network again;
  if (again.ReadString(written.c_str()) != 0)
    tarsk_fuzz::Fail("a written document does not read back", written, &again);
  std::string rewritten = tarsk_fuzz::Snapshot(again);
  if (rewritten != written)
    tarsk_fuzz::Fail("a document changed on its way through the reader",
                     "first:\n" + written + "\nsecond:\n" + rewritten);
  if (g_update && network.GetNumberOfNodes() <= 24) {
    tarsk_fuzz::CapSlowSettings(network);
    int updated = network.UpdateBeliefs();
    if (updated > 0) tarsk_fuzz::Fail("UpdateBeliefs returned a positive status");
  }
  return 0;
}
