// Finding references to unknown entities in raw markup: which references
// count, where they stand (lines and columns as the parser counts them) and
// how the bytes' coding is told and read.
#include "foundation/xml_raw_reference.h"

#include <gtest/gtest.h>

#include <string>

namespace xml_raw_reference_test {

namespace {

// One scan's outcome as a single comparable value. `lines` counts the breaks before the '&', and
// `column` counts characters from 0 after the last break, or from the start of the bytes when
// there is none.
struct Found {
  bool found;
  std::string name;
  int lines, column;
  bool operator==(const Found& o) const {
    return found == o.found && name == o.name && lines == o.lines && column == o.column;
  }
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Found; a failed comparison then prints the name and place.
void PrintTo(const Found& f, std::ostream* os) {
  *os << (f.found ? "'" + f.name + "' +" + std::to_string(f.lines) + " lines, column " + std::to_string(f.column)
                  : std::string("none"));
}

// `first` is the character the markup is known to begin with; Detect needs it to tell the unit
// size and byte order before the search can run.
Found Scan(const std::string& bytes, char first, bool latin1) {
  XmlRawCoding coding = XmlRawCoding::Detect(bytes.data(), bytes.data() + bytes.size(), first, latin1);
  XmlRawReference r;
  bool found = XmlFindUnknownReference(bytes.data(), bytes.data() + bytes.size(), coding, &r);
  // `r` is read only after a hit, so every miss compares equal to the `none` value whatever the
  // search left in `r`.
  return found ? Found{true, r.name, r.lines, r.column} : Found{false, "", 0, 0};
}

// The text's ASCII characters as UTF-16 units in the given order.
std::string Wide(const std::string& ascii, bool bigEndian) {
  std::string bytes;
  // The braces build a two-character string that keeps the NUL: 'x' becomes 00 78 in big-endian
  // order and 78 00 in little-endian.
  for (char c : ascii) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

TEST(XmlRawReference, WhichReferencesCountAndWhereTheyStand) {
  const Found none{false, "", 0, 0};
  const struct {
    const char* name;
    // A std::string rather than a C string, because the UTF-16 cases hold NUL bytes that would cut
    // a C string short.
    std::string bytes;
    bool latin1;
    // Columns are characters, not bytes. In the big-endian case the opening quote is column 5 and
    // "&amp;" fills 6 to 10, so "&yy;" stands at column 11 although its byte offset is 22.
    Found expected;
  } cases[] = {
      {"no reference", "<a b=\"x\">", false, none},
      {"predefined entities and character references", "<a b=\"&lt;&#38;&#x26;&amp;&gt;&quot;&apos;\">", false,
       none},
      {"an unknown one after predefined ones", "<a b=\"&amp;x&leak;\">", false, {true, "leak", 0, 12}},
      {"a name that starts like a predefined one", "<a b=\"&ltx;\">", false, {true, "ltx", 0, 6}},
      {"CR LF is one line break", "<a\r\n b=\"&y;\">", false, {true, "y", 1, 4}},
      {"CR alone is one too", "<a\r\r b=\"&y;\">", false, {true, "y", 2, 4}},
      {"LF, then columns from the break", "<a\n\n   b=\"zz&y;\">", false, {true, "y", 2, 8}},
      {"a UTF-8 character counts one column", "<a b=\"\xC3\xA9&y;\">", false, {true, "y", 0, 7}},
      {"in Latin-1 every byte is a character", "<a b=\"\xC3\xA9&y;\">", true, {true, "y", 0, 8}},
      {"a Latin-1 name is given in UTF-8", "<a b=\"&\xE9;\">", true, {true, "\xC3\xA9", 0, 6}},
      {"UTF-16, little-endian", Wide("<a\r\n b=\"x&y;\">", false), false, {true, "y", 1, 5}},
      {"UTF-16, big-endian", Wide("<a b=\"&amp;&yy;\">", true), false, {true, "yy", 0, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Scan(c.bytes, '<', c.latin1), c.expected);
  }
}

TEST(XmlRawReference, CodingIsToldFromTheFirstCharacter) {
  const std::string narrow = "\"x\"", little = Wide("\"x\"", false), big = Wide("\"x\"", true);
  XmlRawCoding n = XmlRawCoding::Detect(narrow.data(), narrow.data() + narrow.size(), '"', true);
  // Latin-1 is asked for here on purpose, to show that two-byte units override the request.
  XmlRawCoding l = XmlRawCoding::Detect(little.data(), little.data() + little.size(), '"', true);
  XmlRawCoding b = XmlRawCoding::Detect(big.data(), big.data() + big.size(), '"', false);
  EXPECT_EQ(n.unitBytes, 1);
  EXPECT_TRUE(n.latin1);
  EXPECT_EQ(l.unitBytes, 2);
  EXPECT_FALSE(l.bigEndian);
  EXPECT_FALSE(l.latin1);  // Latin-1 is a coding of single bytes only
  EXPECT_EQ(b.unitBytes, 2);
  EXPECT_TRUE(b.bigEndian);
}

// A literal ends at its own quote; the other quote inside it does not end it.
TEST(XmlRawReference, LiteralsEndAtTheirOwnQuote) {
  const struct {
    std::string bytes;
    // Bytes from the opening quote through the closing one: "p&x;q" in its quotes gives 7. An
    // unclosed literal runs to the end of the input, here 13.
    size_t length;
  } cases[] = {
      {"\"p&x;q\" rest", 7},
      {"'a\"b' rest", 5},
      {"\"never closed", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    XmlRawCoding coding;
    const char* begin = c.bytes.data();
    EXPECT_EQ(static_cast<size_t>(XmlRawLiteralEnd(begin, begin + c.bytes.size(), coding) - begin), c.length);
  }
  const std::string wide = Wide("'a\"b' rest", true);
  XmlRawCoding coding = XmlRawCoding::Detect(wide.data(), wide.data() + wide.size(), '\'', false);
  // The distance is in bytes: the literal has five characters of two bytes each, hence 10.
  EXPECT_EQ(XmlRawLiteralEnd(wide.data(), wide.data() + wide.size(), coding) - wide.data(), 10);
}

// A tag ends at the first '>' outside its quoted values.
TEST(XmlRawReference, TagsEndAtTheirClosingBracket) {
  const struct {
    std::string bytes;
    // Counts the closing '>' too. In the first case the brackets at offsets 7 and 14 are quoted,
    // so the one at 16 ends the tag, giving 17. An open quote hides the last case's bracket, so
    // the whole input is taken.
    size_t length;
  } cases[] = {
      {"<a b=\"1>2\" c='>'>text", 17},
      {"<a/><!-- &x; -->", 4},
      {"<a b=\"never closed>", 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    XmlRawCoding coding;
    const char* begin = c.bytes.data();
    EXPECT_EQ(static_cast<size_t>(XmlRawTagEnd(begin, begin + c.bytes.size(), coding) - begin), c.length);
  }
}

}  // namespace

}  // namespace xml_raw_reference_test
