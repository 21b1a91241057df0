// MSBN files generated from the format's grammar, for the grammar walk of
// its reader: the three kind words of the header, node blocks with every
// statement (type, name, position, label, each at times missing, repeated
// or of a word another tool writes), chance, decision and utility nodes,
// and their objects in every form: probability and utility bodies of flat
// rows, rows placed by their parents' configuration (with the node's own
// coordinate or without, whole or split), default rows; information objects
// with no body, an empty one, or rows without numbers. Now and then a form
// the reader must refuse: a decision's row of numbers, a function row, a
// second object, a node without one.
#ifndef TARSK_TESTS_SUPPORT_MSBN_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_MSBN_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string MsbnGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
