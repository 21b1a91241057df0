#include "support/grammar_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "network/network.h"
#include "support/reader_checks.h"
#include "support/seed_count.h"

namespace tarsk_test {

namespace {

// The network read from the file, written in its format, read back and
// written again: the same file both times.
std::string CheckWrittenAgain(int format, const std::string& input) {
  static const std::string first = ScratchPath("-walk-first.other");
  static const std::string second = ScratchPath("-walk-second.other");
  VRK_network network;
  if (network.ReadFile(input.c_str(), format) != 0) return "";
  if (network.WriteFile(first.c_str(), format) != 0) return "";
  VRK_network again;
  if (again.ReadFile(first.c_str(), format) != 0) {
    std::string log;
    for (int i = 0; i < again.GetLogger()->GetNumberOfErrors(); i++)
      log += "  log " + std::to_string(again.GetLogger()->GetError(i)) + ": " +
             again.GetLogger()->GetErrorMessage(i) + "\n";
    return "a file the format's writer wrote does not read back\n" + ReadBytes(first) + "\n" + log;
  }
  if (again.WriteFile(second.c_str(), format) != 0) return "a network read back from its written file cannot be written";
  const std::string a = ReadBytes(first), b = ReadBytes(second);
  if (a != b) return "written, read back and written again, the file changed\nfirst:\n" + a + "\nsecond:\n" + b;
  return "";
}

}  // namespace

std::string CheckGrammarFile(const GrammarWalk& walk, const std::string& text, bool* read) {
  static const std::string input = ScratchPath("-walk-in.other");
  if (read != nullptr) *read = false;
  ReaderCheck check = FindReaderCheck(walk.harness);
  if (check == nullptr) return std::string("no reader check ") + walk.harness;
  std::string problem = check(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  if (!problem.empty()) return problem;
  if (!WriteBytes(input, reinterpret_cast<const uint8_t*>(text.data()), text.size())) return "scratch file not written";
  VRK_network network;
  const bool taken = network.ReadFile(input.c_str(), walk.format) == 0;
  if (read != nullptr) *read = taken;
  return taken ? CheckWrittenAgain(walk.format, input) : "";
}

WalkTally RunGrammarWalk(const GrammarWalk& walk, int committed) {
  WalkTally tally;
  const char* keep = std::getenv("TARSK_GRAMMAR_FAILURES");
  for (int seed : Seeds(committed)) {
    GrammarRandom random(static_cast<uint64_t>(seed));
    const std::string text = walk.make(random);
    bool read = false;
    const std::string problem = CheckGrammarFile(walk, text, &read);
    tally.files++;
    if (read) tally.read++;
    if (problem.empty()) continue;
    tally.failures++;
    if (keep != nullptr && keep[0] != '\0')
      WriteText(std::string(keep) + "/" + walk.harness + "-" + std::to_string(seed), text);
    ADD_FAILURE() << walk.harness << " seed " << seed << ": " << problem.substr(0, 4000) << "\nthe file:\n"
                  << text.substr(0, 4000);
  }
  return tally;
}

void ExpectGrammarWalk(const GrammarWalk& walk, int committed) {
  const WalkTally tally = RunGrammarWalk(walk, committed);
  EXPECT_GT(tally.read * 5, tally.files) << tally.read << " of " << tally.files << " files read";
  ::testing::Test::RecordProperty("files", tally.files);
  ::testing::Test::RecordProperty("read", tally.read);
}

}  // namespace tarsk_test
