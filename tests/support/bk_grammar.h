// The grammar walk of background-knowledge files: the knowledge element
// with its tiers, variables (in a tier or none, with a position and a
// comment or not), forced and forbidden arcs with and without comments, in
// any order, with indices, widths and positions at their edges, names that
// name no variable, parts repeated or missing.
#ifndef TARSK_TESTS_SUPPORT_BK_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_BK_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

std::string BkGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
