// Text that is not UTF-8 is taken as Latin-1; text that is stays untouched.
#include "foundation/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace text_encoding_test {

// Bytes that fail the strict check are each read as one Latin-1 character. 0xE9 becomes 0xC0 +
// (0xE9 >> 6) = 0xC3, then 0x80 + (0xE9 & 0x3F) = 0xA9.
TEST(TextEncoding, StrictUtf8AndLatin1Conversion) {
  struct Case {
    const char* what;
    std::string text;
    bool valid;
    std::string utf8;  // what VRK_makeUtf8 leaves
  } cases[] = {
      {"ASCII", "plain", true, "plain"},
      {"two-byte", "caf\xC3\xA9", true, "caf\xC3\xA9"},
      {"four-byte", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"Latin-1 letter", "caf\xE9", false, "caf\xC3\xA9"},
      {"Latin-1 upper half", "\xFF\x80", false, "\xC3\xBF\xC2\x80"},
      {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"cut sequence", "a\xC3", false, "a\xC3\x83"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VRK_isValidUtf8(c.text.data(), c.text.size()), c.valid);
    // VRK_makeUtf8 rewrites its argument in place, so it works on a copy.
    std::string text = c.text;
    // The result tells whether the text was converted, hence the opposite of validity.
    EXPECT_EQ(VRK_makeUtf8(text), !c.valid);
    EXPECT_EQ(text, c.utf8);
    EXPECT_TRUE(VRK_isValidUtf8(text.data(), text.size()));
  }
}

}  // namespace text_encoding_test
