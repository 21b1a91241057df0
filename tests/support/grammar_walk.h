// The walk of a reader by its format's grammar: files made by a generator of
// the format (hugin_grammar.h, netica_grammar.h, xmlbif_grammar.h, ...) run
// through the reader's contract (reader_checks.h), and a file that is read
// is written in its format, read back and written again, which must give
// the same file.
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_WALK_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_WALK_H

#include <string>

#include "support/grammar_random.h"

namespace tarsk_test {

struct GrammarWalk {
  const char* harness;  // the reader's check in reader_checks.h (fuzz_<harness>)
  int format;           // VRK_network::kFormat... of the format
  std::string (*make)(GrammarRandom& random);
};

// "" when the file kept the contract, otherwise what broke. *read tells
// whether the reader took the file.
std::string CheckGrammarFile(const GrammarWalk& walk, const std::string& text, bool* read = nullptr);

// What a walk over seeds found.
struct WalkTally {
  int files = 0;
  int read = 0;
  int failures = 0;
};

// Runs the files of the seeds (tarsk_test::Seeds(committed)), adding a test
// failure with the seed and the file for each one that breaks the contract.
// With TARSK_GRAMMAR_FAILURES naming a folder, each such file is also saved
// there as <harness>-<seed>.
WalkTally RunGrammarWalk(const GrammarWalk& walk, int committed);
// RunGrammarWalk, which must also read more than a fifth of its files (so
// that the walk reaches what a file that is read holds, not only
// refusals); the tallies are recorded as the test's properties.
void ExpectGrammarWalk(const GrammarWalk& walk, int committed);

}  // namespace tarsk_test

#endif
