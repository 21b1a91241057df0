// Characters beyond ASCII for the tests of the identifier rule, each with
// the kind a refusal names, written out by hand from Unicode's charts.
#ifndef TARSK_TESTS_SUPPORT_IDENTIFIER_CASES_H
#define TARSK_TESTS_SUPPORT_IDENTIFIER_CASES_H

#include <cstdint>
#include <string>
#include <vector>

namespace tarsk_test {

struct CodePointCase {
  uint32_t codePoint;
  const char* kind;  // null: a letter
  bool laterOnly;    // a letter that continues an identifier and begins none
};

// Letters of several scripts, a letter number and an ideograph Unicode
// assigned after 14.0; marks, digits and joining punctuation, which begin no
// identifier; then non-characters, controls, separators, invisible and
// formatting characters, private use, symbols, emoji and punctuation.
const std::vector<CodePointCase>& IdentifierCodePoints();

// The UTF-8 bytes of one code point.
std::string Utf8(uint32_t codePoint);
// "U+00E9".
std::string CodePointName(uint32_t codePoint);

}  // namespace tarsk_test

#endif
