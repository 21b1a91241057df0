// The contract of each of the engine's readers on arbitrary bytes, checked
// the same way by the libFuzzer harnesses (fuzz/) and by the regression
// tests that replay the inputs the fuzzers once found (tests/robustness/).
//
// Every reader must answer 0 or a negative code; a refused read must leave
// what it was reading into exactly as it was and say why; what a reader
// accepts must write out and read back to the same content.
#ifndef TARSK_TESTS_SUPPORT_READER_CHECKS_H
#define TARSK_TESTS_SUPPORT_READER_CHECKS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarsk_test {

// Runs one input through a reader; "" when the reader kept its contract,
// otherwise what broke (with the input's context).
using ReaderCheck = std::string (*)(const uint8_t* data, size_t size);

struct ReaderTarget {
  const char* name;  // the fuzzer fuzz_<name>, the folder of regression inputs
  ReaderCheck check;
};

// Every reader the engine has, in a fixed order.
const std::vector<ReaderTarget>& ReaderTargets();
// Null for an unknown name.
ReaderCheck FindReaderCheck(const std::string& name);

// Small networks read by the checks are also updated (slow settings capped).
void SetUpdateReadNetworks(bool on);

// A scratch path unique to this process, ending in the suffix.
std::string ScratchPath(const std::string& suffix);
// Removes every scratch file this process named by ScratchPath (a test calls
// it once its inputs are checked; it runs at exit too).
void RemoveScratchFiles();
// Writes the bytes as the whole file; false when it cannot.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size);
bool WriteText(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::string& path);

}  // namespace tarsk_test

#endif
