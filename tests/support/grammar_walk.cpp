/*
 * Runs a reader over files generated from seeds and gathers the outcome in a GrammarWalk. Each
 * text is written to one scratch path and read there for its status code, then its bytes go
 * through the reader's contract check, and on request the file makes a round trip through the
 * writer. ExpectGrammarWalk turns the tallies into test expectations.
 */
#include "support/grammar_walk.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "network/network.h"
#include "support/reader_checks.h"
#include "support/seed_count.h"

namespace tarsk_test {

// Compares the first written file with the second, not with the input, because the input may use
// forms that the writer never produces. Both scratch files are removed on each path.
std::string CheckWrittenAgain(int format, const std::string& path) {
  const std::string first = ScratchPath("-walk-first.other"), second = ScratchPath("-walk-second.other");
  std::string problem;
  VRK_network network;
  if (network.ReadFile(path.c_str(), format) == 0 && network.WriteFile(first.c_str(), format) == 0) {
    // A fresh network, so that nothing left from the first read can hide what the written file
    // lacks.
    VRK_network again;
    if (again.ReadFile(first.c_str(), format) != 0) {
      problem = "a file the format's writer wrote does not read back\n" + ReadBytes(first);
      for (int i = 0; i < again.GetLogger()->GetNumberOfErrors(); i++)
        problem += "\n  log " + std::to_string(again.GetLogger()->GetError(i)) + ": " +
                   again.GetLogger()->GetErrorMessage(i);
    } else if (again.WriteFile(second.c_str(), format) != 0) {
      problem = "a network read back from its written file cannot be written";
    } else if (ReadBytes(first) != ReadBytes(second)) {
      problem = "written, read back and written again, the file changed\nfirst:\n" + ReadBytes(first) +
                "\nsecond:\n" + ReadBytes(second);
    }
  }
  std::remove(first.c_str());
  std::remove(second.c_str());
  return problem;
}

GrammarWalk WalkGrammar(const char* reader, std::string (*generate)(uint64_t), int committed, int format,
                        bool writtenAgain) {
  GrammarWalk walk;
  ReaderCheck check = FindReaderCheck(reader);
  if (check == nullptr) {
    // An unknown reader name counts as a failure, so a mistyped name cannot pass as an empty walk.
    walk.failures = 1;
    walk.firstFailure = std::string("no reader named ") + reader;
    return walk;
  }
  const std::string path = ScratchPath(std::string("-walk.") + reader);
  for (int seed : Seeds(committed)) {
    const std::string text = generate(static_cast<uint64_t>(seed));
    walk.files++;
    // Stays -1 if the text cannot be written to disk, and is then counted among the refusals.
    int status = -1;
    if (WriteText(path, text)) {
      VRK_network network;
      status = network.ReadFile(path.c_str(), format);
    }
    if (status == 0)
      walk.read++;
    else
      walk.refusals[status]++;
    std::string problem = check(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (problem.empty() && status == 0 && writtenAgain) problem = CheckWrittenAgain(format, path);
    // Counts each failing seed but keeps the text of the first one only, since the old count is 0
    // just once.
    if (!problem.empty() && walk.failures++ == 0)
      walk.firstFailure = "seed " + std::to_string(seed) + ": " + problem + "\n---- file\n" + text;
  }
  std::remove(path.c_str());
  RemoveScratchFiles();
  return walk;
}

std::string Summary(const GrammarWalk& walk) {
  std::string out = std::to_string(walk.files) + " files: " + std::to_string(walk.read) + " read";
  for (const auto& refusal : walk.refusals)
    out += ", refused " + std::to_string(refusal.first) + " x " + std::to_string(refusal.second);
  return out;
}

void ExpectGrammarWalk(const char* reader, std::string (*generate)(uint64_t), int committed, int format,
                       bool writtenAgain) {
  const GrammarWalk walk = WalkGrammar(reader, generate, committed, format, writtenAgain);
  EXPECT_EQ(walk.failures, 0) << walk.firstFailure;
  // More than half must read: 3 of 5 files pass, 2 do not. A walk of no files fails too, as 0 is
  // not above 0.
  EXPECT_GT(walk.read, walk.files / 2) << Summary(walk);
  std::printf("%s grammar walk: %s\n", reader, Summary(walk).c_str());
}

}  // namespace tarsk_test
