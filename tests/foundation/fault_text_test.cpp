// What a caught exception says to a user: the texts of the size arithmetic
// and of the standard library name C++ functions and never reach a refusal;
// texts written for users pass unchanged.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "foundation/fault_text.h"

namespace fault_text_test {

namespace {

// One exception and the text a user should get for it.
struct Case {
  const char* name;
  // A plain function pointer: the lambdas below capture nothing, so they convert to it, and each
  // builds its exception when called.
  std::string (*make)();
  const char* expected;
};

// Wraps the given text in an exception of type E. std::bad_alloc and std::bad_array_new_length
// take no text, so their cases construct them directly.
template <class E>
std::string TextOf(const char* what) {
  return VRK_faultText(E(what));
}

}  // namespace

TEST(FaultText, InternalTextsAreToldInTheUsersTerms) {
  // The exception type alone does not decide. std::overflow_error gives the table message for a
  // bare function name but lets the sentence about node 'X' through, and std::invalid_argument is
  // split the same way between "stoi" and the node handle text. An internal text without a more
  // specific message, such as the range check or the empty one, becomes the general engine fault.
  const Case cases[] = {
      {"size product", [] { return TextOf<std::overflow_error>("VRK_smulThrowOnOverflow"); },
       "a table would have more than 2147483647 entries, more than one table can hold"},
      {"64-bit product", [] { return TextOf<std::overflow_error>("VRK_ptrDiffMulThrowOnOverflow"); },
       "a table would have more than 2147483647 entries, more than one table can hold"},
      {"vector growth", [] { return TextOf<std::length_error>("vector::_M_realloc_insert"); },
       "a list or a text would be longer than the engine can hold"},
      {"string growth", [] { return TextOf<std::length_error>("basic_string::_M_create"); },
       "a list or a text would be longer than the engine can hold"},
      {"array size", [] { return VRK_faultText(std::bad_array_new_length()); },
       "a list or a text would be longer than the engine can hold"},
      {"memory", [] { return VRK_faultText(std::bad_alloc()); }, "memory ran out"},
      {"range check",
       [] { return TextOf<std::out_of_range>("vector::_M_range_check: __n (which is 5) >= this->size() (which is 3)"); },
       "an internal fault of the engine"},
      {"conversion", [] { return TextOf<std::invalid_argument>("stoi"); }, "an internal fault of the engine"},
      {"empty", [] { return TextOf<std::runtime_error>(""); }, "an internal fault of the engine"},
      // Written for users: passed on as it is.
      {"user text", [] { return TextOf<std::overflow_error>("the table of node 'X' would have 4294967296 entries"); },
       "the table of node 'X' would have 4294967296 entries"},
      {"argument check", [] { return TextOf<std::invalid_argument>("Invalid node handle: 7"); },
       "Invalid node handle: 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.make(), c.expected) << c.name;
}

TEST(FaultText, InternalTextsAreSingleWordsOrNameCppScopes) {
  EXPECT_TRUE(VRK_isInternalText(nullptr));
  EXPECT_TRUE(VRK_isInternalText(""));
  EXPECT_TRUE(VRK_isInternalText("std::bad_alloc"));
  EXPECT_TRUE(VRK_isInternalText("VRK_smulThrowOnOverflow"));
  EXPECT_TRUE(VRK_isInternalText("map::at"));
  // The spaces alone would make this look like a sentence; the :: marks it as internal. The next
  // text has spaces and no ::, so it may reach a user.
  EXPECT_TRUE(VRK_isInternalText("vector::_M_range_check: __n (which is 5)"));
  EXPECT_FALSE(VRK_isInternalText("Node 'X' has no outcome 'y'"));
}

}  // namespace fault_text_test
