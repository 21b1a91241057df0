#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/identifiers.h"
#include "foundation/quoted_value.h"
#include "foundation/xml_writer.h"
#include "support/identifier_cases.h"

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

// The characters a message shows by number: the controls, separators and
// invisible characters of the table.
bool ShownByNumber(uint32_t c) {
  return c == 0x85 || c == 0x9F || c == 0x2028 || c == 0x2029 || c == 0x200B || c == 0x200D || c == 0xFEFF ||
         c == 0x202E || c == 0x2066 || c == 0xAD || c == 0x3164 || c == 0xFE0F || c == 0xE0041 || c == 0xFFFE ||
         c == 0xFFFF || c == 0xFDD0 || c == 0x1FFFE;
}

// Each character beyond ASCII of the table as the first character of an
// identifier, after a letter, and between two. Marks, digits and joining
// punctuation are letters after the first character only.
TEST(Identifiers, CharactersBeyondAsciiAreLettersOnlyWhenTheyAreLetters) {
  for (const tarsk_test::CodePointCase& c : tarsk_test::IdentifierCodePoints()) {
    const std::string code = tarsk_test::CodePointName(c.codePoint);
    SCOPED_TRACE(code);
    const std::string ch = tarsk_test::Utf8(c.codePoint);
    for (const std::string& text : {ch, "a" + ch, "a" + ch + "b", ch + "_1"}) {
      const bool first = text.compare(0, ch.size(), ch) == 0;
      const bool letter = c.kind == nullptr && !(c.laterOnly && first);
      EXPECT_EQ(VRK_isValidId(text.c_str()), letter) << text;
      if (letter) continue;
      // The text as the message quotes it.
      std::string shown = text;
      if (ShownByNumber(c.codePoint)) shown.replace(shown.find(ch), ch.size(), "<" + code + ">");
      const std::string why = c.kind != nullptr ? code + ", " + c.kind + ", is no letter"
                                                : code + ", a mark, digit or joining punctuation, cannot begin an "
                                                         "identifier";
      EXPECT_EQ(VRK_invalidIdText(text), "'" + shown +
                                             "' is invalid - it should start with a letter and contain only "
                                             "letters, digits and underscores; " +
                                             why);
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
        // A letter that begins no identifier is kept behind the fill.
        EXPECT_EQ(m, c.laterOnly ? "x" + ch : "x_");
        EXPECT_EQ(r, "x" + std::string(ch.size() - 1, '_'));
      }
    }
  }
}

// Every code point beyond ASCII, checked whole: a letter that may begin an
// identifier may continue one, every letter is one that every XML document
// can hold (the writer finds nothing it cannot write), and never one of the
// characters below, listed here from Unicode's charts (controls,
// non-characters, the invisible and formatting characters, the separators,
// private use); the letters are most of the assigned code points, and those
// that begin no identifier (marks, digits, joining punctuation) a few
// thousand of them.
TEST(Identifiers, EveryLetterIsACharacterEveryDocumentHolds) {
  auto never = [](uint32_t c) {
    return c <= 0x9F || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE ||
           c == 0xA0 || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x1680 || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xE0000 && c <= 0xE0FFF) || c >= 0xF0000;
  };
  int letters = 0, laterOnly = 0;
  for (uint32_t c = 0x80; c <= 0x10FFFF; c++) {
    const std::string ch = tarsk_test::Utf8(c);
    const bool first = VRK_isValidId(ch.c_str());
    const bool later = VRK_isValidId(("a" + ch).c_str());
    ASSERT_TRUE(later || !first) << tarsk_test::CodePointName(c);
    if (!later) continue;
    letters++;
    laterOnly += first ? 0 : 1;
    ASSERT_FALSE(never(c)) << tarsk_test::CodePointName(c);
    std::string escaped;
    ASSERT_EQ(XmlWriter::Escape(&escaped, ch.c_str(), false), 0) << tarsk_test::CodePointName(c);
    ASSERT_EQ(escaped, ch);
  }
  // Of the 1,114,112 code points, Unicode 14 assigns some 144,000; about
  // 130,000 are letters, marks or digits, and the unassigned ones count too.
  EXPECT_GT(letters, 800000);
  EXPECT_LT(letters, 1000000);
  EXPECT_GT(laterOnly, 2000);
  EXPECT_LT(laterOnly, 5000);
}

// The first character is a letter: beyond ASCII as in ASCII, where '_' and
// digits continue an identifier and begin none, a combining mark, a digit
// of another script or joining punctuation does not begin one either.
TEST(Identifiers, MarksDigitsAndJoiningPunctuationBeginNoIdentifier) {
  for (const char* text : {"_a", "3a", "\xCC\x81", "\xD9\xA3", "\xE2\x80\xBF", "\xC2\xB7"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(VRK_isValidId(text));
    EXPECT_TRUE(VRK_isValidId((std::string("a") + text).c_str()));
    EXPECT_TRUE(VRK_isValidId((std::string("\xC3\xA9") + text).c_str()));
  }
  EXPECT_EQ(VRK_invalidIdText("\xCC\x81"),
            "'\xCC\x81' is invalid - it should start with a letter and contain only letters, digits and "
            "underscores; U+0301, a mark, digit or joining punctuation, cannot begin an identifier");
  // Letters of every script, and letter numbers, begin one.
  for (const char* text : {"\xC3\xA9", "\xCE\xB1", "\xE4\xB8\xAD", "\xE2\x85\xA0"})
    EXPECT_TRUE(VRK_isValidId(text)) << text;
}

// A user's value in a message: controls and invisible characters by number,
// a stray byte by its value, a long value cut with its length, the rest as
// it is.
TEST(Identifiers, AMessageQuotesAValueItCanShow) {
  EXPECT_EQ(VRK_quotedValue(""), "''");
  EXPECT_EQ(VRK_quotedValue("\xC3\xA9t\xC3\xA9 a"), "'\xC3\xA9t\xC3\xA9 a'");
  EXPECT_EQ(VRK_quotedValue("n\x1Bo"), "'n<U+001B>o'");
  EXPECT_EQ(VRK_quotedValue(std::string("a\0b\t\n\x7F", 6)), "'a<U+0000>b<U+0009><U+000A><U+007F>'");
  EXPECT_EQ(VRK_quotedValue("a\xE2\x80\x8B" "b\xE2\x80\xAE" "c"), "'a<U+200B>b<U+202E>c'");
  EXPECT_EQ(VRK_quotedValue("a\xFF" "b\xC3"), "'a<0xFF>b<0xC3>'");
  EXPECT_EQ(VRK_quotedValue(std::string(80, 'x')), "'" + std::string(80, 'x') + "'");
  EXPECT_EQ(VRK_quotedValue(std::string(5000000, 'x')), "'" + std::string(60, 'x') + "...' (5000000 characters)");
  // Characters, not bytes, are counted and cut.
  std::string accents;
  for (int i = 0; i < 81; i++) accents += "\xC3\xA9";
  std::string cut;
  for (int i = 0; i < 60; i++) cut += "\xC3\xA9";
  EXPECT_EQ(VRK_quotedValue(accents), "'" + cut + "...' (81 characters)");
  // The identifier refusals quote so: an ASCII control is named too.
  for (const char* text : {"\x07", "\x1B", "a\x7F", "a\tb"}) {
    const std::string message = VRK_invalidIdText(text);
    SCOPED_TRACE(message);
    EXPECT_EQ(message.find_first_of("\x07\x1B\x7F\t"), std::string::npos);
    EXPECT_NE(message.find("a control character, is no letter"), std::string::npos);
  }
  EXPECT_EQ(VRK_invalidIdText("\x07"),
            "'<U+0007>' is invalid - it should start with a letter and contain only letters, digits and underscores; "
            "U+0007, a control character, is no letter");
  const std::string head = "'" + std::string(60, '-') + "...' (200 characters) is invalid";
  EXPECT_EQ(VRK_invalidIdText(std::string(200, '-')).substr(0, head.size()), head);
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
