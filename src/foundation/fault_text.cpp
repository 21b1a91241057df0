/*
 * Passes on an exception's own text when it reads as written for a user, and otherwise chooses a
 * message by the exception's dynamic type.
 */
#include "foundation/fault_text.h"

#include <cstring>
#include <new>
#include <stdexcept>

bool VRK_isInternalText(const char* text) {
  if (text == nullptr || *text == '\0') return true;
  return std::strchr(text, ' ') == nullptr || std::strstr(text, "::") != nullptr;
}

std::string VRK_faultText(const std::exception& e) {
  const char* text = e.what();
  if (!VRK_isInternalText(text)) return text;
  if (dynamic_cast<const std::overflow_error*>(&e) != nullptr)
    return "a table would have more than 2147483647 entries, more than one table can hold";
  // std::bad_array_new_length derives from std::bad_alloc, so it has to be tested before it.
  if (dynamic_cast<const std::length_error*>(&e) != nullptr || dynamic_cast<const std::bad_array_new_length*>(&e))
    return "a list or a text would be longer than the engine can hold";
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "memory ran out";
  return "an internal fault of the engine";
}
