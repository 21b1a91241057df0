// The grammar walk of the native text format: a file made from every
// statement, block and list the reader knows, those the writer never writes
// among them (every TYPE word with the definition statements of its kind,
// the noisy-OR and noisy-AND forms, equations with bounds, defaults and
// discretizations, submodels and text boxes, diagnosis and outcome
// information, observation costs, user functions, the three comment forms),
// with random sizes, legal and edge values, and statements left out,
// repeated, misplaced or given the wrong count now and then.
#ifndef TARSK_TESTS_SUPPORT_VRK_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_VRK_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of the seed; the same seed gives the same file.
std::string VrkGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
