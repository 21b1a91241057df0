// The grammar walks of the native text and XML formats, of data files and of
// background-knowledge files: each seed makes a well-formed file (or one a
// step away from it) from what the format's grammar allows, those forms the
// engine never writes among them, and the reader must keep its contract on
// it (reader_checks.h): answer 0 or a negative code with a message, leave
// what it read into as it was when it fails, and give what it read back
// unchanged through a write. TARSK_WIDE_SEEDS widens the walk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/bk_grammar.h"
#include "support/data_file_grammar.h"
#include "support/reader_checks.h"
#include "support/seed_count.h"
#include "support/vrk_grammar.h"
#include "support/xvrk_grammar.h"

namespace native_grammar_walk_test {

using tarsk_test::FindReaderCheck;
using tarsk_test::Seeds;

struct Walk {
  const char* reader;
  std::string (*file)(uint64_t seed);
  int seeds;
};

class NativeGrammarWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(NativeGrammarWalk, EveryFileKeepsTheReaderContract) {
  const Walk& walk = GetParam();
  tarsk_test::ReaderCheck check = FindReaderCheck(walk.reader);
  ASSERT_NE(check, nullptr);
  int failures = 0;
  for (int seed : Seeds(walk.seeds)) {
    const std::string file = walk.file(static_cast<uint64_t>(seed));
    const std::string problem = check(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    if (problem.empty()) continue;
    ADD_FAILURE() << walk.reader << " seed " << seed << ": " << problem << "\n--- the file ---\n" << file;
    if (++failures == 3) break;
  }
  tarsk_test::RemoveScratchFiles();
}

INSTANTIATE_TEST_SUITE_P(Formats, NativeGrammarWalk,
                         ::testing::Values(Walk{"vrk", tarsk_test::VrkGrammarFile, 600},
                                           Walk{"xvrk", tarsk_test::XvrkGrammarFile, 600},
                                           Walk{"data_file", tarsk_test::DataFileGrammarFile, 600},
                                           Walk{"bk_knowledge", tarsk_test::BkGrammarFile, 600}),
                         [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.reader); });

}  // namespace native_grammar_walk_test
