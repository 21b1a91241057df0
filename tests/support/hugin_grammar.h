// Hugin net files made from the format's grammar: the net block with its
// attributes (node_size, the HR_ display attributes, names, free attributes
// of every value form), chance, decision and utility nodes with every node
// attribute (label, position, states, subtype, state_values, HR_ and free
// attributes with texts, numbers, words and lists), and potentials with and
// without parents and data, also for decisions, with learning counts and
// empty models; comments anywhere. Sizes, values and repeats are random:
// parts go missing, come twice or hold edge values, as the grammar allows
// and other tools write.
#ifndef TARSK_TESTS_SUPPORT_HUGIN_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_HUGIN_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string HuginGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
