// XMLBIF 0.3 files made from the format's grammar: the XML declaration in
// its encodings, comments, the DTD other tools put inside the file, BIF with
// and without its attributes, the network's NAME and PROPERTY elements, and
// nature, decision and utility VARIABLEs with NAME, OUTCOME and PROPERTY in
// any order; their DEFINITIONs (or PROBABILITYs, as older files call them)
// with FOR, GIVEN and TABLE in any order, before or after the variables,
// tables of texts split by comments and entities. Sizes, values and repeats
// are random: parts go missing, come twice or hold edge values.
#ifndef TARSK_TESTS_SUPPORT_XMLBIF_GRAMMAR_H
#define TARSK_TESTS_SUPPORT_XMLBIF_GRAMMAR_H

#include <cstdint>
#include <string>

namespace tarsk_test {

// The file of one seed.
std::string XmlbifGrammarFile(uint64_t seed);

}  // namespace tarsk_test

#endif
