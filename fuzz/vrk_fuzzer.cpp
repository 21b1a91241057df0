// The native text reader on arbitrary files: every read must return 0 or a
// negative code; a failed read must leave the network as it was; a network
// that was read must write as a text file that reads back and writes again
// as the same file.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "network/network.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string input = tarsk_fuzz::TempPath("-in.vrk");
  static const std::string output = tarsk_fuzz::TempPath("-out.vrk");
  if (!tarsk_fuzz::WriteBytes(input, data, size)) tarsk_fuzz::Fail("scratch file not written");
  VRK_network network;
  tarsk_fuzz::BuildBaseNetwork(network);
  std::string before = tarsk_fuzz::Snapshot(network);
  int status = network.ReadFile(input.c_str(), VRK_network::kFormatVrk);
  if (status > 0) tarsk_fuzz::Fail("ReadFile returned a positive status", std::to_string(status));
  if (status != 0) {
    if (tarsk_fuzz::Snapshot(network) != before)
      tarsk_fuzz::Fail("a failed read changed the network", std::to_string(status), &network);
    return 0;
  }
  int written = network.WriteFile(output.c_str(), VRK_network::kFormatVrk);
  if (written != 0) {
    // The writer may refuse what the format cannot hold, with a message.
    if (network.GetLogger()->GetNumberOfErrors() == 0)
      tarsk_fuzz::Fail("the writer failed without a message", std::to_string(written));
    return 0;
  }
  // The format writes probabilities with 8 decimals, so the first write may
  // round; from then on writing what was read must give the same file.
  std::string first = tarsk_fuzz::ReadText(output);
  VRK_network again;
  if (again.ReadFile(output.c_str(), VRK_network::kFormatVrk) != 0)
    tarsk_fuzz::Fail("a written file does not read back", first, &again);
  if (again.WriteFile(output.c_str(), VRK_network::kFormatVrk) != 0)
    tarsk_fuzz::Fail("a network read from a written file does not write", first, &again);
  std::string second = tarsk_fuzz::ReadText(output);
  if (first != second)
    tarsk_fuzz::Fail("a file changed on its way through the reader", "first:\n" + first + "\nsecond:\n" + second);
  return 0;
}
