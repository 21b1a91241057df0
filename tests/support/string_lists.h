// Turns the engine's text lists into std::vector<std::string> so tests can
// compare whole contents in one expectation. Null entries read "<null>".
#ifndef TARSK_TESTS_SUPPORT_STRING_LISTS_H
#define TARSK_TESTS_SUPPORT_STRING_LISTS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/string_array.h"

using Texts = std::vector<std::string>;

inline Texts Contents(const VRK_stringArray& a) {
  Texts out;
  for (int i = 0; i < a.GetSize(); i++) out.push_back(a[i] ? a[i] : "<null>");
  return out;
}

// Fills a through the base-class operations, bypassing any derived rule, so a
// test can start from contents a derived array would refuse.
inline void FillRaw(VRK_stringArray& a, std::initializer_list<const char*> items) {
  a.VRK_stringArray::Flush();
  for (const char* s : items) a.VRK_stringArray::Add(s);
}

#endif
