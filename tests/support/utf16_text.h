// UTF-8 text written as UTF-16, for tests of readers that take either.
#ifndef TARSK_TESTS_SUPPORT_UTF16_TEXT_H
#define TARSK_TESTS_SUPPORT_UTF16_TEXT_H

#include <string>

namespace tarsk_test {

// The UTF-8 text as UTF-16 code units in the given byte order, behind a byte
// order mark.
std::string Utf16(const std::string& utf8, bool bigEndian);

}  // namespace tarsk_test

#endif
