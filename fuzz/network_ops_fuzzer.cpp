// Sequences of public network operations chosen by the input's bytes; the
// network's invariants are checked after every operation.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "network/network.h"
#include "support/hostile_operations.h"
#include "support/network_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VRK_network network;
  tarsk_test::ByteChoices choices(data, size);
  tarsk_test::HostileOperations operations(network, choices);
  std::string history;
  for (int step = 0; step < 200 && choices.HasMore(); step++) {
    std::string done = operations.Step();
    history += done + "\n";
    if (!done.empty() && done[0] == '!') tarsk_fuzz::Fail("an operation broke its contract", history, &network);
    std::string problem = tarsk_test::CheckNetworkInvariants(network);
    if (!problem.empty()) tarsk_fuzz::Fail("an invariant broke", history + problem, &network);
  }
  return 0;
}
