// One reader of the engine on arbitrary bytes: the program fuzz_<name> is
// built from this file with TARSK_READER="<name>", one of the readers of
// tests/support/reader_checks.h, whose contract it checks for every input.
// With TARSK_FUZZ_UPDATE=1 in the environment, small networks that were read
// are also updated.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "support/reader_checks.h"

namespace {
tarsk_test::ReaderCheck g_check = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_check = tarsk_test::FindReaderCheck(TARSK_READER);
  if (g_check == nullptr) tarsk_fuzz::Fail("no reader of this name", TARSK_READER);
  const char* update = std::getenv("TARSK_FUZZ_UPDATE");
  tarsk_test::SetUpdateReadNetworks(update != nullptr && update[0] == '1');
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problem = g_check(data, size);
  if (!problem.empty()) tarsk_fuzz::Fail(TARSK_READER " broke its contract", problem);
  return 0;
}
