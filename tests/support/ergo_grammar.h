// Ergo files generated from the format's grammar, for the grammar walk of
// its reader: the node count, outcome counts (one state among them), parent
// lists by 1-based position, and the sections in any order, each at times
// missing or given twice, under headers written whole or shortened: full
// probability tables and noisy parameters (a table size of 0), names,
// labels and centres (cut short at the end of the file). Now and then a
// form the reader must refuse: a cycle, a table of the wrong size, no
// Probabilities section, a file cut inside a section.
#ifndef TARSK_TESTS_SUPPORT_ERGO_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_ERGO_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string ErgoGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
