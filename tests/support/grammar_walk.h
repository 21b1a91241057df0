// The grammar walk of a reader: files generated from its format's grammar,
// one a seed, each through the reader's contract (reader_checks.h): read or
// refused with a message, a refusal leaves the network as it was, what is
// read writes back and reads again.
#ifndef TARSK_TESTS_SUPPORT_GRAMMAR_WALK_H
#define TARSK_TESTS_SUPPORT_GRAMMAR_WALK_H

#include <cstdint>
#include <map>
#include <string>

namespace tarsk_test {

struct GrammarWalk {
  int files = 0;
  int read = 0;                  // read whole (0)
  std::map<int, int> refusals;   // by code
  std::string firstFailure;      // the first broken contract, with its seed and file
  int failures = 0;
};

// Walks the seeds of Seeds(committed) (TARSK_WIDE_SEEDS widens it) through
// the reader of reader_checks.h named `reader`, each file made by
// `generate` of its seed. The codes of the refused files are counted by a
// read of their own.
// With writtenAgain, each file that is read is also written in its format,
// read back and written again, which must give the same file (formats the
// engine writes as well as reads).
GrammarWalk WalkGrammar(const char* reader, std::string (*generate)(uint64_t), int committed, int format,
                        bool writtenAgain = false);

// "12000 files: 9000 read, refused -127 x 2000, -2 x 1000".
std::string Summary(const GrammarWalk& walk);

// The walk as a test: no file breaks the contract, and most files read (a
// generator that made refused files alone would test the refusals alone).
// Prints the summary, the figures of a widened run.
void ExpectGrammarWalk(const char* reader, std::string (*generate)(uint64_t), int committed, int format,
                       bool writtenAgain = false);

// "" when the network read from the file (path, of the format) and written
// in its format reads back and writes the same file again; what differs
// otherwise. A file the reader refuses, or a network its writer refuses, is
// "".
std::string CheckWrittenAgain(int format, const std::string& path);

}  // namespace tarsk_test

#endif
