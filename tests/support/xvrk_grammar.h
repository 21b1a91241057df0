// The grammar walk of the native XML format: a document made from every
// element and attribute the reader binds, those the writer never writes
// among them (every node element with its definition, the settings and
// algorithm attributes, user functions, observation costs, saved cases with
// findings, likelihoods and targets, the temporal part with its definitions
// of every order, the layout extension with submodels, text boxes, states,
// links, arc formats and cell comments), attributes in any order, with
// random sizes, legal and edge values (5e-324 to 1e308, NaN and infinities
// where numbers are read), and parts left out, repeated or miscounted now
// and then.
#ifndef TARSK_TESTS_SUPPORT_XVRK_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_XVRK_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

std::string XvrkGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
