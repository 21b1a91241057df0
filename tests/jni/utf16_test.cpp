/*
 * Converts text between UTF-16, standard UTF-8 and the modified UTF-8 that JNI uses. The strict
 * conversions throw on malformed input, while the lenient one puts U+FFFD in its place. Modified
 * UTF-8 differs from the standard form in two ways tested here: zero takes two bytes, and each
 * surrogate is encoded by itself.
 */
#include "jni/glue/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utf8.h"

namespace utf16_test {

namespace {

std::string ToUtf8(const std::vector<uint16_t>& units) { return Utf16ToUtf8(units.data(), units.size()); }

// The length is passed on, so a zero inside the text does not end it.
VRK_utf16Text ToUtf16(const std::string& bytes) { return Utf8ToUtf16(bytes.data(), bytes.size()); }

std::string ModifiedUtf8(const std::vector<uint16_t>& units) { return Utf16ToModifiedUtf8(units.data(), units.size()); }

struct Pair {
  std::vector<uint16_t> utf16;
  std::string utf8;
};

// Encodings worked out by hand from the code points.
const Pair kPairs[] = {
    {{}, ""},
    {{0x41, 0x7A}, "Az"},
    {{0x00E9}, "\xC3\xA9"},
    {{0x07FF}, "\xDF\xBF"},
    {{0x20AC}, "\xE2\x82\xAC"},
    {{0xFFFD}, "\xEF\xBF\xBD"},
    {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},      // U+1F600
    {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},      // U+10000
    {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},      // U+10FFFF
    {{0x61, 0x0000, 0x62}, std::string("a\0b", 3)},
};

TEST(Utf16, ConvertsBothWays) {
  for (const Pair& p : kPairs) {
    EXPECT_EQ(ToUtf8(p.utf16), p.utf8);
    EXPECT_EQ(ToUtf16(p.utf8), VRK_utf16Text(p.utf16.begin(), p.utf16.end()));
  }
}

TEST(Utf16, UnpairedSurrogatesAreRefused) {
  // In turn: a high surrogate alone, a low one alone, a high one before a letter, a high one at
  // the end, and a pair in the wrong order.
  const std::vector<uint16_t> bad[] = {{0xD800}, {0xDC00}, {0xD83D, 0x41}, {0x41, 0xDBFF}, {0xDE00, 0xD83D}};
  for (const auto& units : bad) EXPECT_THROW(ToUtf8(units), utf8::invalid_utf16);
}

TEST(Utf16, MalformedUtf8IsRefused) {
  const std::string bad[] = {
      "\xC0\x80",          // overlong NUL
      "\xE0\x80\xAF",      // overlong '/'
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "x\xE2\x82",         // cut off at the end
      "\x80",              // stray continuation byte
      "\xFF",
  };
  for (const std::string& bytes : bad) EXPECT_THROW(ToUtf16(bytes), utf8::exception) << bytes;
}

TEST(Utf16, PlainAsciiExcludesZeroAndHighBytes) {
  EXPECT_TRUE(IsPlainAscii("", 0));
  // Control characters, 0x01 and 0x7F among them, count as plain.
  EXPECT_TRUE(IsPlainAscii("abc ~\x01\x7F", 7));
  EXPECT_FALSE(IsPlainAscii("a\0b", 3));
  EXPECT_FALSE(IsPlainAscii("caf\xC3\xA9", 5));
}

TEST(Utf16, LenientConversionReplacesEachBadByteAndKeepsTheRest) {
  // One U+FFFD stands for each bad byte, not for each bad sequence: the cut-off E2 82 gives two,
  // the encoded surrogate ED A0 80 three.
  struct Case {
    std::string bytes;
    std::vector<uint16_t> units;
  } cases[] = {
      {"a\xFF" "b", {0x61, 0xFFFD, 0x62}},
      {"\xC3\xA9\xFF\xF0\x9F\x98\x80", {0x00E9, 0xFFFD, 0xD83D, 0xDE00}},
      {"x\xE2\x82", {0x78, 0xFFFD, 0xFFFD}},
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
      {"plain", {0x70, 0x6C, 0x61, 0x69, 0x6E}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8ToUtf16Lenient(c.bytes.data(), c.bytes.size()), VRK_utf16Text(c.units.begin(), c.units.end()));
}

TEST(Utf16, ModifiedUtf8EncodesZeroAndSurrogatesSeparately) {
  EXPECT_EQ(ModifiedUtf8({0x0000}), "\xC0\x80");
  EXPECT_EQ(ModifiedUtf8({0x41, 0x00E9}), "A\xC3\xA9");
  EXPECT_EQ(ModifiedUtf8({0x20AC}), "\xE2\x82\xAC");
  // Each half becomes three bytes, D83D giving ED A0 BD, so the pair takes six where standard
  // UTF-8 takes four.
  EXPECT_EQ(ModifiedUtf8({0xD83D, 0xDE00}), "\xED\xA0\xBD\xED\xB8\x80");
  // A lone surrogate is encoded here, though ToUtf8 refuses it.
  EXPECT_EQ(ModifiedUtf8({0xDC00}), "\xED\xB0\x80");
}

TEST(Utf16, AnyBytesBecomeValidModifiedUtf8) {
  EXPECT_EQ(ToModifiedUtf8("plain text", 10), "plain text");
  // FF is no UTF-8, so it first becomes U+FFFD, whose encoding is EF BF BD.
  EXPECT_EQ(ToModifiedUtf8("x\xFF", 2), "x\xEF\xBF\xBD");
  EXPECT_EQ(ToModifiedUtf8("\xF0\x9F\x98\x80", 4), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(ToModifiedUtf8("a\0b", 3), "a\xC0\x80" "b");
}

}  // namespace

}  // namespace utf16_test
