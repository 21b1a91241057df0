// Helpers shared by the libFuzzer harnesses: a failure that stops the
// fuzzer with a readable reason, and the text of a network used to tell
// whether two networks hold the same content. Scratch files come from
// support/reader_checks.h.
#ifndef TARSK_FUZZ_FUZZ_SUPPORT_H
#define TARSK_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

class VRK_network;

namespace tarsk_fuzz {

// Prints the reason (and the network's Logger when given) and aborts, which
// libFuzzer records as a crash with the input that caused it.
[[noreturn]] void Fail(const char* what, const std::string& detail = std::string(),
                       const VRK_network* network = nullptr);

// The network as a native XML document (the layout extension included).
std::string Snapshot(VRK_network& network);

}  // namespace tarsk_fuzz

#endif
