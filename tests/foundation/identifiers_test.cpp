#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/identifiers.h"

namespace identifiers_test {

namespace {

// The rule written out independently of the code under test.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const char kDigits[] = "0123456789";

bool OracleIdByte(int b, bool first) {
  if (b >= 0x80) return true;
  if (b != 0 && std::strchr(kLetters, b)) return true;
  return !first && b != 0 && (std::strchr(kDigits, b) || b == '_');
}

TEST(Identifiers, IdCharOverEveryByte) {
  for (int b = 0; b < 256; b++) {
    EXPECT_EQ(VRK_isIdChar(b, true), OracleIdByte(b, true)) << b;
    EXPECT_EQ(VRK_isIdChar(b, false), OracleIdByte(b, false)) << b;
  }
  // Callers pass plain char, which is signed here.
  EXPECT_TRUE(VRK_isIdChar(static_cast<char>(0xC3), true));
}

TEST(Identifiers, ValidityRule) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"a", true},         {"a_1", true},        {"Z9_", true},          {"node_X", true},
      {"\xC3\xA9t\xC3\xA9", true},               {"\xFF", false},        {"a\x80", false},
      {"_a", false},       {"1a", false},        {"", false},            {nullptr, false},
      {"a b", false},      {"a-b", false},       {"a.b", false},         {" a", false},
      {"a\t", false},      {"\x7F", false},      {"a$", false},
  };
  for (const Case& c : cases) EXPECT_EQ(VRK_isValidId(c.text), c.valid) << (c.text ? c.text : "<null>");
}

struct RepairCase {
  std::string in;
  std::string out;
};

TEST(Identifiers, MakeValidIdPutsTheFillInFront) {
  const RepairCase cases[] = {
      {"1abc", "x1abc"},  {"-a b", "x_a_b"}, {"", "x"},           {"ok", "ok"},
      {"_", "x_"},        {"a b", "a_b"},    {"\xC3\xA9 1", "\xC3\xA9_1"},
      {"9", "x9"},        {" ", "x_"},       {std::string("a\0b", 3), "a_b"},
  };
  for (const RepairCase& c : cases) {
    std::string s = c.in;
    VRK_makeValidId(s, 'x');
    EXPECT_EQ(s, c.out) << c.in;
    EXPECT_TRUE(VRK_isValidId(s.c_str()));
  }
}

TEST(Identifiers, RepairInPlaceKeepsTheLength) {
  const RepairCase cases[] = {
      {"1abc", "xabc"}, {"-a b", "xa_b"}, {"ok", "ok"}, {"_", "x"},
      {"a.b.c", "a_b_c"}, {"\xC3\xA9-", "\xC3\xA9_"}, {"  ", "x_"},
  };
  for (const RepairCase& c : cases) {
    std::string buf = c.in;
    EXPECT_TRUE(VRK_repairIdInPlace(&buf[0])) << c.in;
    EXPECT_STREQ(buf.c_str(), c.out.c_str());

    std::string viaPublic = c.in;
    EXPECT_TRUE(VRK_repairId(&viaPublic[0]));
    EXPECT_EQ(viaPublic, c.out);

    std::string str = c.in;
    EXPECT_TRUE(VRK_repairIdString(str));
    EXPECT_EQ(str, c.out);
    EXPECT_TRUE(VRK_isValidId(str.c_str()));
  }
  char empty[] = "";
  EXPECT_FALSE(VRK_repairIdInPlace(empty));
  EXPECT_STREQ(empty, "");
  EXPECT_FALSE(VRK_repairIdInPlace(nullptr));
  EXPECT_FALSE(VRK_repairId(nullptr));
  std::string emptyString;
  EXPECT_FALSE(VRK_repairIdString(emptyString));
  EXPECT_EQ(emptyString, "");
}

TEST(Identifiers, MakeValidIdNumbered) {
  struct Case {
    std::string in;
    int n;
    int result;
    std::string out;
  };
  const Case cases[] = {
      {"a b", 3, 1, "o__3__a_b"},
      {"1x", 3, 1, "o__3__1x"},
      {"", 3, 1, "o__3__"},
      {"ok", 3, 0, "ok"},
      {"a-", 12, 1, "o__12__a_"},  // the prefix comes even when only a later byte was bad
      {"_\xC3\xA9", 0, 1, "o__0_____"},  // bytes from 0x80 up become '_' here
      {"a b", -1, 1, "a_b"},
      {"1x", -1, 1, "1x"},  // no prefix: not guaranteed valid
      {"\xC3\xA9", 5, 0, "\xC3\xA9"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    EXPECT_EQ(VRK_makeValidIdNumbered(s, c.n), c.result) << c.in;
    EXPECT_EQ(s, c.out);
    if (c.n >= 0) {
      EXPECT_TRUE(VRK_isValidId(s.c_str()));
    }
  }
}

// UTF-8 of one code point, written out by hand.
std::string Utf8(uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Characters beyond ASCII, each as the first character of an identifier,
// after a letter, and between two, with the kind the refusal names.
struct CodePointCase {
  uint32_t codePoint;
  const char* kind;  // null: a letter
};
const CodePointCase kCodePoints[] = {
    // Letters of every script, their marks and digits; an ideograph that
    // Unicode assigned after the tables were written.
    {0xE9, nullptr},   {0xFC, nullptr},    {0xDF, nullptr},   {0x3B1, nullptr},   {0x416, nullptr},
    {0x5D0, nullptr},  {0x628, nullptr},   {0x915, nullptr},  {0x93F, nullptr},   {0x663, nullptr},
    {0x4E2D, nullptr}, {0xAC00, nullptr},  {0x20000, nullptr}, {0x31350, nullptr}, {0xB7, nullptr},
    {0x203F, nullptr}, {0x2160, nullptr},
    // What no writer can write, and what is no letter.
    {0xFFFE, "a non-character"}, {0xFFFF, "a non-character"}, {0xFDD0, "a non-character"},
    {0x1FFFE, "a non-character"}, {0x85, "a control character"}, {0x9F, "a control character"},
    {0x2028, "a space or separator"}, {0x2029, "a space or separator"}, {0xA0, "a space or separator"},
    {0x3000, "a space or separator"}, {0x200B, "an invisible or formatting character"},
    {0x200D, "an invisible or formatting character"}, {0xFEFF, "an invisible or formatting character"},
    {0x202E, "an invisible or formatting character"}, {0x2066, "an invisible or formatting character"},
    {0xAD, "an invisible or formatting character"}, {0x3164, "an invisible or formatting character"},
    {0xFE0F, "an invisible or formatting character"}, {0xE0041, "an invisible or formatting character"},
    {0xE000, "a private-use character"}, {0x100000, "a private-use character"},
    {0x1F600, "a symbol or punctuation mark"}, {0x2764, "a symbol or punctuation mark"},
    {0xD7, "a symbol or punctuation mark"}, {0x20AC, "a symbol or punctuation mark"},
    {0xB0, "a symbol or punctuation mark"}, {0xB2, "a symbol or punctuation mark"},
    {0xBF, "a symbol or punctuation mark"}, {0x3001, "a symbol or punctuation mark"},
};

TEST(Identifiers, CharactersBeyondAsciiAreLettersOnlyWhenTheyAreLetters) {
  for (const CodePointCase& c : kCodePoints) {
    char code[16];
    snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c.codePoint));
    SCOPED_TRACE(code);
    const std::string ch = Utf8(c.codePoint);
    const bool letter = c.kind == nullptr;
    for (const std::string& text : {ch, "a" + ch, "a" + ch + "b", ch + "_1"}) {
      EXPECT_EQ(VRK_isValidId(text.c_str()), letter) << text;
      if (letter) continue;
      EXPECT_EQ(VRK_invalidIdText(text), "'" + text +
                                             "' is invalid - it should start with a letter and contain only "
                                             "letters, digits and underscores; " +
                                             code + ", " + c.kind + ", is no letter");
      // Every repair gives a valid identifier; the one in place keeps the
      // length, the others put one '_' for the character.
      std::string m = text, r = text;
      VRK_makeValidId(m, 'x');
      VRK_repairIdString(r);
      EXPECT_TRUE(VRK_isValidId(m.c_str())) << m;
      EXPECT_TRUE(VRK_isValidId(r.c_str())) << r;
      EXPECT_EQ(r.size(), text.size());
      if (text == "a" + ch + "b") {
        EXPECT_EQ(m, "a_b");
        EXPECT_EQ(r, "a" + std::string(ch.size(), '_') + "b");
      }
      if (text == ch) {
        EXPECT_EQ(m, "x_");
        EXPECT_EQ(r, "x" + std::string(ch.size() - 1, '_'));
      }
    }
  }
}

// Bytes that make no UTF-8 character: a stray continuation byte, a lead
// byte cut off, an overlong form, a surrogate, a code point beyond U+10FFFF.
// No writer could give them back as they are.
TEST(Identifiers, TextThatIsNotUtf8IsNoIdentifier) {
  struct Case {
    std::string text;
    std::string repaired;  // by VRK_makeValidId
    const char* fault;
  };
  const Case cases[] = {
      {"a\x80", "a_", "0x80"},
      {"\xFF", "x_", "0xFF"},
      {"a\xC3", "a_", "0xC3"},
      {"a\xE2\x82", "a__", "0xE2"},
      {"a\xC0\xAF", "a__", "0xC0"},
      {"a\xED\xA0\x80", "a___", "0xED"},
      {"a\xF4\x90\x80\x80", "a____", "0xF4"},
      {"\xC3\xA9\xA9", "\xC3\xA9_", "0xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(VRK_isValidId(c.text.c_str()));
    const std::string message = VRK_invalidIdText(c.text);
    EXPECT_NE(message.find(std::string("; the byte ") + c.fault + " begins no UTF-8 character"), std::string::npos)
        << message;
    std::string m = c.text;
    VRK_makeValidId(m, 'x');
    EXPECT_EQ(m, c.repaired);
  }
}

// Every repair gives a valid identifier, checked over all one- and two-byte
// texts drawn from a mix of byte classes.
TEST(Identifiers, RepairsAlwaysYieldValidIdentifiers) {
  const unsigned char pool[] = {'a', 'Z', '0', '9', '_', ' ', '-', '.', 0x7F, 0x80, 0xC3, 0xFF, 1};
  for (unsigned char b1 : pool) {
    for (int len = 1; len <= 2; len++) {
      for (unsigned char b2 : pool) {
        std::string s(1, static_cast<char>(b1));
        if (len == 2) s += static_cast<char>(b2);
        std::string m = s, r = s, n = s;
        VRK_makeValidId(m, 'x');
        VRK_repairIdString(r);
        VRK_makeValidIdNumbered(n, 0);
        EXPECT_TRUE(VRK_isValidId(m.c_str())) << m;
        EXPECT_TRUE(VRK_isValidId(r.c_str())) << r;
        EXPECT_TRUE(VRK_isValidId(n.c_str())) << n;
        EXPECT_EQ(r.size(), s.size());
        if (len == 1) break;
      }
    }
  }
}

}  // namespace

}  // namespace identifiers_test
