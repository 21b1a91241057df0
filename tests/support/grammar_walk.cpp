#include "support/grammar_walk.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "network/network.h"
#include "support/reader_checks.h"
#include "support/seed_count.h"

namespace tarsk_test {

GrammarWalk WalkGrammar(const char* reader, std::string (*generate)(uint64_t), int committed, int format) {
  GrammarWalk walk;
  ReaderCheck check = FindReaderCheck(reader);
  if (check == nullptr) {
    walk.failures = 1;
    walk.firstFailure = std::string("no reader named ") + reader;
    return walk;
  }
  const std::string path = ScratchPath(std::string("-walk.") + reader);
  for (int seed : Seeds(committed)) {
    const std::string text = generate(static_cast<uint64_t>(seed));
    walk.files++;
    int status = -1;
    if (WriteText(path, text)) {
      VRK_network network;
      status = network.ReadFile(path.c_str(), format);
    }
    if (status == 0)
      walk.read++;
    else
      walk.refusals[status]++;
    const std::string problem = check(reinterpret_cast<const uint8_t*>(text.data()), text.size());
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

void ExpectGrammarWalk(const char* reader, std::string (*generate)(uint64_t), int committed, int format) {
  const GrammarWalk walk = WalkGrammar(reader, generate, committed, format);
  EXPECT_EQ(walk.failures, 0) << walk.firstFailure;
  EXPECT_GT(walk.read, walk.files / 2) << Summary(walk);
  std::printf("%s grammar walk: %s\n", reader, Summary(walk).c_str());
}

}  // namespace tarsk_test
