// KI knowledge bases generated from the format's grammar, for the grammar
// walk of its reader: the kb block with every setting, the nodes block with
// standard and ci nodes, every node field and outcome field (at times
// missing, repeated or of a word the reader does not know), keywords in any
// letter case, names that are quoted texts; and the network block with
// every node's parents and its table, PROB rows for a standard node and the
// FUNCTION form of a ci node with its leak row, parent rows and absent
// outcomes, PARTITIONS passed over. Now and then a form the reader must
// refuse: a row of the wrong length, a node the nodes block never declared.
#ifndef TARSK_TESTS_SUPPORT_KI_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_KI_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string KiGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
