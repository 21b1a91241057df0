// Netica text files made from the format's grammar: the header comment, the
// bnet block with its texts, settings, user properties and visual block
// (fonts, node sets, printer settings), node templates ("define node") and
// the nodes made from them, param nodes, and nature, decision, utility and
// constant nodes with every statement of a node: kind, discrete, chance,
// numstates, states, statetitles, levels, parents, probs (nested over the
// parents, flat, short rows, rows given by state, @imposs), functable
// (states by name or level, utilities), equations in the format's
// functions, texts, bookkeeping, beliefs, user and visual blocks with
// links. Sizes, values and repeats are random: parts go missing, come
// twice or hold edge values.
#ifndef TARSK_TESTS_SUPPORT_NETICA_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_NETICA_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string NeticaGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
