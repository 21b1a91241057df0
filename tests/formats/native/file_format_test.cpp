// The speaker base: token matching and its messages, list and assignment
// readers, resynchronisation, error reporting and the writers' layout.
#include "formats/native/file_format.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "formats/native/tokenizer.h"
#include "formats/native/vrk_speaker.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "support/string_lists.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace file_format_test {

using tarsk_test::LogEntries;
using Entries = std::vector<std::string>;

namespace {

// The base class alone: every grammar piece as the base has it.
class BareSpeaker : public VRK_fileFormat {
 public:
  using VRK_fileFormat::VRK_fileFormat;
  int ReadFile(const char*) override { return 0; }
  int WriteFile(const char*) override { return 0; }
};

class SpeakerBase : public ::testing::Test {
 protected:
  // Gives the speaker a variant-1 tokenizer over the text.
  void Open(const std::string& text) {
    speaker.SetTokenizer(new VRK_tokenizer(1, net.GetLogger()));
    ASSERT_EQ(speaker.GetTokenizer()->OpenFile(WriteTempFile("tokens.txt", text).c_str()), 0);
  }
  Entries Log() const { return LogEntries(*net.GetLogger()); }
  // What the writes put into a fresh output file.
  std::string Written(VRK_fileFormat& s, const std::function<void()>& writes) {
    std::string path = TempFilePath("written.txt");
    EXPECT_EQ(s.GetOutput().Open(path.c_str(), VRK_textFile::kModeWrite, nullptr), 0);
    writes();
    s.GetOutput().Close();
    return ReadWholeFile(path);
  }

  VRK_network net;
  BareSpeaker speaker{&net};
};

// ---- Matching and expecting ----------------------------------------------------------

struct ExpectCase {
  const char* input;
  int kind;
  const char* text;  // wanted text or null
  int result;
  const char* message;  // logged with -127, or null for none
};

TEST_F(SpeakerBase, ExpectMatchesAndReportsMismatches) {
  const ExpectCase cases[] = {
      // "=" has a kind of its own and satisfies the punctuation "=", and
      // also "==" of which it is a prefix.
      {"=", 8, "=", 0, nullptr},
      {"=", 8, "==", 0, nullptr},
      // An empty string is a prefix of every text.
      {"\"\"", 8, "{", 0, nullptr},
      {"/", 8, "/", 0, nullptr},
      {"-", 8, "-", 0, nullptr},
      {"NET", 1, "net", 0, nullptr},
      {"12", 2, nullptr, 0, nullptr},
      {"x", 8, "{", -127, "(line 1) : ERROR: 'x' : '{' expected"},
      {"x", 2, nullptr, -127, "(line 1) : ERROR: 'x' : Integer expected"},
      {"x", 3, nullptr, -127, "(line 1) : ERROR: 'x' : Real Number expected"},
      {"x", 70, nullptr, -127, "(line 1) : ERROR: 'x' : String expected"},
      {"1", 1, nullptr, -127, "(line 1) : ERROR: '1' : Identifier expected"},
      {"1", 8, nullptr, -127, "(line 1) : ERROR: '1' : Punctuator expected"},
      {"1", 1, "abc", -127, "(line 1) : ERROR: '1' : 'abc' expected"},
      {"ab", 1, "abc", -127, "(line 1) : ERROR: 'ab' : 'abc' expected"},
      {"x", 5, "=", -127, "(line 1) : ERROR: 'x' : Unexpected"},
      {"\n\n  x", 8, ";", -127, "(line 3) : ERROR: 'x' : ';' expected"},
      {"// only a comment\n", 8, "}", -127, "(line 1) : ERROR: End of File : Expecting '}'"},
      {"// only a comment\n", 1, nullptr, -127, "(line 1) : ERROR: End of File : Expecting Identifier"},
      {"// only a comment\n", 4, nullptr, -127, "(line 1) : ERROR: Unexpected End of File"},
  };
  for (const ExpectCase& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " / " + (c.text ? c.text : "(kind)"));
    net.GetLogger()->Flush();
    Open(c.input);
    EXPECT_EQ(speaker.Expect(c.kind, c.text), c.result);
    if (c.message == nullptr)
      EXPECT_EQ(Log(), Entries{});
    else
      EXPECT_EQ(Log(), Entries{std::string("-127|") + c.message});
  }
}

TEST_F(SpeakerBase, MatchTokenFailsSilentlyAndLeavesTheToken) {
  Open("abc def");
  EXPECT_EQ(speaker.MatchToken(8, "{"), -127);
  EXPECT_EQ(speaker.MatchToken(1, "ABC"), 0);
  EXPECT_EQ(speaker.MatchToken(1, "abc"), -127);  // now at def
  EXPECT_EQ(speaker.MatchToken(1, nullptr), 0);
  EXPECT_STREQ(speaker.TokenText(), "def");  // readable after consuming
  EXPECT_EQ(speaker.MatchToken(1, nullptr), -111);
  EXPECT_EQ(Log(), Entries{});
}

TEST_F(SpeakerBase, WithoutTokenizer) {
  EXPECT_EQ(speaker.MatchToken(1, nullptr), -2);
  EXPECT_EQ(speaker.Expect(8, "{"), -127);
  EXPECT_EQ(Log(), Entries{"-127|ERROR: Unable to parse file"});
}

TEST_F(SpeakerBase, LongWantedTextIsCutInTheMessage) {
  Open("x");
  std::string wanted(2000, 'w');
  EXPECT_EQ(speaker.Expect(1, wanted.c_str()), -127);
  EXPECT_EQ(Log(), Entries{"-127|(line 1) : ERROR: 'x' : '" + std::string(1020, 'w') + "' expected"});
}

// An integer token with an exponent is a number, but no whole number as a
// file writes one: its leading digits are not its value ("1E5" is not 1),
// so the integer readers refuse it with its line; the number readers take
// its value.
TEST_F(SpeakerBase, NumbersAndIntegers) {
  Open("1E5 1E5 0.0E-2 -.5 7 x");
  int i = -1;
  EXPECT_EQ(speaker.ReadInt(i), -2);
  EXPECT_EQ(Log(), Entries{"-2|(line 1) : ERROR: '1E5' : Expecting a whole number written in digits"});
  net.GetLogger()->Flush();
  double d = 0;
  EXPECT_EQ(speaker.ReadNumber(d), 0);
  EXPECT_EQ(d, 100000.0);
  EXPECT_EQ(speaker.ReadNumber(d), 0);
  EXPECT_EQ(d, VRK_UNDEFINED_VALUE);
  EXPECT_EQ(speaker.ReadNumber(d), 0);
  EXPECT_EQ(d, -0.5);
  EXPECT_EQ(speaker.ReadNumber(d), 0);
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(speaker.ReadNumber(d), -127);
  EXPECT_EQ(Log(), Entries{});
}

// A number beyond the int range is never read as the nearest int: every
// integer reader refuses it with -2 and the line, and the token is consumed
// so that the caller's recovery goes on after it.
TEST_F(SpeakerBase, IntegersBeyondTheIntRangeAreRefused) {
  Open("2147483647 -2147483648 2147483648\n-2147483649E2 N = 2147483647 ; N = 99999999999 ; (7, 2147483648) x");
  int i = 0;
  EXPECT_EQ(speaker.ReadInt(i), 0);
  EXPECT_EQ(i, INT_MAX);
  EXPECT_EQ(speaker.ReadInt(i), 0);
  EXPECT_EQ(i, INT_MIN);
  EXPECT_EQ(Log(), Entries{});
  const std::string range = " : Integer out of range -2147483648 to 2147483647";
  EXPECT_EQ(speaker.ReadInt(i), -2);
  EXPECT_EQ(speaker.ReadInt(i), -2);
  EXPECT_EQ(speaker.ReadIntAssignment("N", i), 0);
  EXPECT_EQ(i, INT_MAX);
  speaker.MatchToken(8, ";");
  EXPECT_EQ(speaker.ReadIntAssignment("N", i), -2);
  speaker.MatchToken(8, ";");
  VRK_intArray ints;
  EXPECT_EQ(speaker.ReadIntList(ints), -2);
  EXPECT_EQ(ints.GetSize(), 1);
  EXPECT_EQ(Log(), (Entries{"-2|(line 1) : ERROR: '2147483648'" + range,
                            "-2|(line 2) : ERROR: '-2147483649E2' : Expecting a whole number written in digits",
                            "-2|(line 2) : ERROR: '99999999999'" + range, "-2|(line 2) : ERROR: '2147483648'" + range}));
  speaker.MatchToken(8, ")");
  EXPECT_EQ(speaker.MatchToken(1, "x"), 0);
}

TEST_F(SpeakerBase, TokenTests) {
  Open("name ( , \"s\" 2 2.5 }");
  EXPECT_EQ(speaker.TokenIsIdentifier(), 1);
  EXPECT_EQ(speaker.TokenEquals("NAME"), 0);  // case-sensitive speaker
  EXPECT_EQ(speaker.TokenIs("name"), 1);
  speaker.SetCaseSensitive(false);
  EXPECT_EQ(speaker.TokenEquals("NAME"), 1);
  const char* const list[] = {"x", "NAME", nullptr};
  EXPECT_EQ(speaker.TokenInList(list), 1);
  speaker.SetCaseSensitive(true);
  EXPECT_EQ(speaker.PeekTokenInList(list), 0);
  EXPECT_EQ(speaker.MatchToken(1, nullptr), 0);
  EXPECT_EQ(speaker.AtOpenParen(), 1);
  EXPECT_EQ(speaker.AtComma(), 0);
  EXPECT_EQ(speaker.MatchToken(8, "("), 0);
  EXPECT_EQ(speaker.AtComma(), 1);
  EXPECT_EQ(speaker.MatchToken(8, ","), 0);
  EXPECT_EQ(speaker.TokenIsString(), 1);
  EXPECT_EQ(speaker.TokenIsNumber(), 0);
  EXPECT_EQ(speaker.MatchToken(70, nullptr), 0);
  EXPECT_EQ(speaker.TokenIsInteger(), 1);
  EXPECT_EQ(speaker.TokenIsNumber(), 1);
  EXPECT_EQ(speaker.MatchToken(2, nullptr), 0);
  EXPECT_EQ(speaker.TokenIsInteger(), 0);
  EXPECT_EQ(speaker.TokenIsNumber(), 1);
  EXPECT_EQ(speaker.MatchToken(3, nullptr), 0);
  EXPECT_EQ(speaker.AtCloseBrace(), 1);
  EXPECT_EQ(speaker.MatchToken(8, "}"), 0);
  EXPECT_EQ(speaker.AtCloseBrace(), 1);  // no token left
  EXPECT_EQ(speaker.TokenIs("x"), -111);
  EXPECT_EQ(speaker.AtComma(), -111);
}

// ---- Lists ---------------------------------------------------------------------------

TEST_F(SpeakerBase, ListReaders) {
  Open("(1, -2, 3) () (1, 2,) (1 2) (0.5, 1, 0.0E-3) (a, b, a, c) (\"x y\", \"\")");
  VRK_intArray ints;
  ints.Add(9);
  EXPECT_EQ(speaker.ReadIntList(ints), 0);
  EXPECT_EQ(ints.GetSize(), 4);  // entries already there stay
  EXPECT_EQ(ints[0], 9);
  EXPECT_EQ(ints[1], 1);
  EXPECT_EQ(ints[2], -2);
  EXPECT_EQ(ints[3], 3);
  EXPECT_EQ(speaker.ReadIntList(ints), 0);
  EXPECT_EQ(ints.GetSize(), 4);
  // A comma before ")" fails the element match, which is not reported.
  EXPECT_EQ(speaker.ReadIntList(ints), -127);
  EXPECT_EQ(Log(), Entries{});
  speaker.SkipStatement();  // passes the rest of the input: no ";" in it
  net.GetLogger()->Flush();

  Open("(1 2) (0.5, 1, 0.0E-3) (a, b, a, c) (\"x y\", \"\")");
  ints.Flush();
  EXPECT_EQ(speaker.ReadIntList(ints), -127);
  EXPECT_EQ(Log(), Entries{"-127|(line 1) : ERROR: '2' : ')' expected"});
  speaker.MatchToken(2, nullptr);
  speaker.MatchToken(8, ")");
  VRK_doubleArray doubles;
  EXPECT_EQ(speaker.ReadDoubleList(doubles), 0);
  ASSERT_EQ(doubles.GetSize(), 3);
  EXPECT_EQ(doubles[0], 0.5);
  EXPECT_EQ(doubles[1], 1.0);
  EXPECT_EQ(doubles[2], VRK_ILLEGAL_VALUE);
  // An identifier array leaves out an entry it refuses (here a repeat).
  VRK_idArray ids;
  EXPECT_EQ(speaker.ReadIdentifierList(ids), 0);
  EXPECT_EQ(Contents(ids), (Texts{"a", "b", "c"}));
  VRK_stringArray strings;
  EXPECT_EQ(speaker.ReadStringList(strings), 0);
  EXPECT_EQ(Contents(strings), (Texts{"x y", ""}));
}

// ---- Assignments -----------------------------------------------------------------------

TEST_F(SpeakerBase, AssignmentReaders) {
  Open("name = \"v\" ; N = 1E5 ; n = 12 ; B = TRUE ; B = FALSE ; B = maybe ; x");
  // The name is compared ignoring case; the value stays in the current token.
  EXPECT_EQ(speaker.ReadAssignment("NAME", 70), 0);
  EXPECT_STREQ(speaker.TokenText(), "v");
  EXPECT_EQ(speaker.MatchToken(8, ";"), 0);
  int value = 0;
  EXPECT_EQ(speaker.ReadIntAssignment("X", value), -129);  // not this statement
  EXPECT_EQ(speaker.ReadIntAssignment("N", value), -2);    // not wholly an integer
  EXPECT_EQ(Log(), Entries{"-2|(line 1) : ERROR: '1E5' : Expecting a whole number written in digits"});
  net.GetLogger()->Flush();
  EXPECT_EQ(speaker.MatchToken(8, ";"), 0);
  EXPECT_EQ(speaker.ReadIntAssignment("N", value), 0);
  EXPECT_EQ(value, 12);
  speaker.MatchToken(8, ";");
  EXPECT_EQ(speaker.ReadBoolAssignment("B", value), 0);
  EXPECT_EQ(value, 1);
  speaker.MatchToken(8, ";");
  EXPECT_EQ(speaker.ReadBoolAssignment("B", value), 0);
  EXPECT_EQ(value, 0);
  speaker.MatchToken(8, ";");
  EXPECT_EQ(Log(), Entries{});
  EXPECT_EQ(speaker.ReadBoolAssignment("B", value), -127);
  EXPECT_EQ(Log(), Entries{"-127|(line 1) : ERROR: (\"maybe\") : int Expected"});
  speaker.MatchToken(8, ";");
  EXPECT_EQ(speaker.ReadAssignment(nullptr, 1), -2);
  EXPECT_EQ(speaker.MatchToken(1, "x"), 0);
  // At the end of the input an assignment is just not there.
  EXPECT_EQ(speaker.ReadAssignment("x", 1), -129);
}

TEST_F(SpeakerBase, MissingEqualsOrValueIsReported) {
  Open("A 3 ; A = ;");
  int value = 0;
  EXPECT_EQ(speaker.ReadIntAssignment("A", value), -127);
  speaker.SkipStatement();
  speaker.MatchToken(8, ";");
  EXPECT_EQ(speaker.ReadIntAssignment("A", value), -127);
  EXPECT_EQ(Log(), (Entries{"-127|(line 1) : ERROR: '3' : '=' expected",
                            "-127|(line 1) : ERROR: ';' : Integer expected"}));
}

// ---- Resynchronising -------------------------------------------------------------------

TEST_F(SpeakerBase, SkipStatementStopsBeforeTheSemicolonOutsideBraces) {
  Open("a = { b ; c } ; d");
  EXPECT_EQ(speaker.SkipStatement(), 0);
  EXPECT_EQ(speaker.MatchToken(8, ";"), 0);
  EXPECT_EQ(speaker.TokenIs("d"), 1);

  // A "}" first takes the depth below 0: the next ";" is passed over until a
  // "{" brings it back.
  Open("} ; { ; x");
  EXPECT_EQ(speaker.SkipStatement(), 0);
  EXPECT_EQ(speaker.MatchToken(8, ";"), 0);
  EXPECT_EQ(speaker.TokenIs("x"), 1);
  EXPECT_EQ(Log(), Entries{});

  // The end of the input is logged with the code's own text.
  Open("a b");
  EXPECT_EQ(speaker.SkipStatement(), -111);
  EXPECT_EQ(speaker.RecoverBlockEnd(), -111);
  EXPECT_EQ(Log(), (Entries{"-111|NO MORE TOKENS", "-111|NO MORE TOKENS"}));
}

// ---- Reporting ---------------------------------------------------------------------------

TEST_F(SpeakerBase, ReportErrorPrefixesTheLineWhileReading) {
  EXPECT_EQ(speaker.ReportError(0, "nothing"), 0);
  EXPECT_EQ(speaker.ReportError(-4, "no tokenizer"), -4);
  EXPECT_EQ(speaker.ReportErrorF(-5, "%s %d", "formatted", 7), -5);
  EXPECT_EQ(speaker.ReportErrorF(0, "%s", "nothing"), 0);
  Open("\n\nx");
  speaker.MatchToken(1, nullptr);
  EXPECT_EQ(speaker.ReportError(-2, nullptr), -2);
  EXPECT_EQ(speaker.ReportError(-127, "text"), -127);
  EXPECT_EQ(speaker.ReportErrorF(-3, "%s=%d", "a", 1), -3);
  EXPECT_EQ(Log(), (Entries{"-4|no tokenizer", "-5|formatted 7", "-2|(line 3) : OUT OF RANGE",
                            "-127|(line 3) : text", "-3|(line 3) : a=1"}));
}

// ---- Writers -----------------------------------------------------------------------------

TEST_F(SpeakerBase, AssignmentAndListWriters) {
  VRK_stringArray ids, texts;
  ids.Add("a");
  ids.Add("b");
  texts.Add("t\"1\\");
  texts.Add("tab\there\nline\r");
  VRK_intArray ints;
  ints.Add(1);
  ints.Add(-20);
  VRK_doubleArray doubles;
  for (double d : {0.5, VRK_UNDEFINED_VALUE, VRK_ILLEGAL_VALUE, VRK_NOT_AVAILABLE, -1.25, 1e-9})
    doubles.Add(d);
  std::string text = Written(speaker, [&] {
    speaker.WriteIntAssignment("I", -3);
    speaker.WriteBoolAssignment("B", true);
    speaker.WriteBoolAssignment("C", false);
    speaker.WriteStringAssignment("P", "plain", false, false);
    speaker.WriteStringAssignment("E", "e\"x", false, true);
    speaker.WriteStringAssignment("Q", "q\"x", true, true);
    speaker.WriteStringAssignment("R", "r\"x", true, false);
    speaker.WriteStringAssignment("N", nullptr, true, true);
    speaker.WriteStringAssignment(nullptr, "x", true, true);
    speaker.WriteQuotedAssignment("W", "w\\");
    speaker.WriteQuotedAssignment("Z", nullptr);
    speaker.WriteIdentifierListAssignment("IDS", ids);
    speaker.WriteIdentifierListAssignment("NONE", VRK_stringArray());
    speaker.WriteStringListAssignment("TEXTS", texts);
    speaker.WriteStringListAssignment("EMPTY", VRK_stringArray());
    speaker.WriteIntListAssignment("INTS", ints);
    speaker.WriteDoubleListAssignment("D", doubles);
    speaker.WriteIntListAssignment(nullptr, ints);
  });
  EXPECT_EQ(text,
            "I = -3;\n"
            "B = TRUE;\n"
            "C = FALSE;\n"
            "P = plain;\n"
            "E = e\\\"x;\n"
            "Q = \"q\\\"x\";\n"
            "R = \"r\"x\";\n"
            "W = \"w\\\\\";\n"
            "IDS = (a, b);\n"
            "NONE = ();\n"
            "TEXTS = (\"t\\\"1\\\\\", \"tab\\there\\nline\\r\");\n"
            "EMPTY = ();\n"
            "INTS = (1, -20);\n"
            "D = (0.5, 0.0E-2, 0.0E-3, 0.0E-4, -1.25, 1e-09);\n");
}

TEST_F(SpeakerBase, StringListStartsANewLineWhenLessThanThreeColumnsRemain) {
  VRK_stringArray texts;
  for (char c : {'a', 'b', 'c', 'd'}) texts.Add(std::string(20, c).c_str());
  // "(" and the first quoted text end at column 23, the second at 47, the
  // third at 71; its "," makes 72, so the fourth begins a line.
  std::string text = Written(speaker, [&] { speaker.WriteStringList(texts); });
  EXPECT_EQ(text, "(\"" + std::string(20, 'a') + "\", \"" + std::string(20, 'b') + "\", \"" +
                      std::string(20, 'c') + "\",\n\"" + std::string(20, 'd') + "\")");
}

// Texts are written whole up to the longest text the readers take back; a
// longer one is not written at all (never cut), and the speaker keeps it so
// that the writer can refuse the file.
TEST_F(SpeakerBase, TextsAreWrittenWholeUpToWhatTheReadersTake) {
  const int max = VRK_fileFormat::kMaxWrittenText;
  std::string longest = std::string(max - 2, 'a') + "\xC3\xA9";
  auto unwrapped = [](std::string s) {
    std::string out;
    for (char c : s)
      if (c != '\n') out += c;
    return out;
  };
  EXPECT_EQ(unwrapped(Written(speaker, [&] { speaker.WriteIdentifier(longest.c_str(), false); })), longest);
  EXPECT_EQ(unwrapped(Written(speaker, [&] { speaker.WriteEscaped(longest.c_str(), false); })), longest);
  EXPECT_EQ(speaker.OverLongText(), "");
  std::string tooLong = longest + "b";
  int status = 0;
  EXPECT_EQ(Written(speaker, [&] { status = speaker.WriteEscaped(tooLong.c_str(), true); }), "");
  EXPECT_EQ(status, -2);
  EXPECT_EQ(Written(speaker, [&] { status = speaker.WriteIdentifier(("c" + tooLong).c_str(), false); }), "");
  EXPECT_EQ(status, -2);
  // The first text refused is the one kept.
  EXPECT_EQ(speaker.OverLongText(), tooLong);
}

TEST(EscapeString, EscapesTheFiveCharacters) {
  std::string out;
  VRK_fileFormat::EscapeString("a\tb\nc\rd\"e\\f\x01g", out);
  EXPECT_EQ(out, "a\\tb\\nc\\rd\\\"e\\\\f\x01g");
  VRK_fileFormat::EscapeString(nullptr, out);
  EXPECT_EQ(out, "");
}

// ---- The native text speaker's blocks and escaped texts ---------------------------------------

TEST_F(SpeakerBase, BlockLayoutOfTheNativeTextSpeaker) {
  VRK_vrkSpeaker vrk(&net);
  std::string text = Written(vrk, [&] {
    vrk.WriteBlockStart("OUTER");
    vrk.WriteIntAssignment("A", 1);
    vrk.WriteBlockStart("INNER");
    vrk.WriteIntAssignment("B", 2);
    vrk.WriteBlockEnd();
    vrk.WriteBlockEnd();
    vrk.WriteBlockStart(nullptr);
    vrk.WriteIntAssignment("C", 3);
  });
  EXPECT_EQ(text,
            "OUTER = \n"
            " {\n"
            "  A = 1;\n"
            "  INNER = \n"
            "   {\n"
            "    B = 2;\n"
            "   };\n"
            " };\n"
            "C = 3;\n");
}

TEST_F(SpeakerBase, WrappedEscapedTextEndsItsLinesWithABackslash) {
  VRK_vrkSpeaker vrk(&net);
  std::string words = "aaaaaaaaa";
  for (int i = 1; i < 8; i++) words += " aaaaaaaaa";  // 79 characters
  // NAME = " takes 8 columns; 63 characters fit up to column 71, the 64th
  // falls in the seventh word, which moves to the next line after the blank
  // at text position 59.
  std::string text = Written(vrk, [&] { vrk.WriteStringAssignment("NAME", words.c_str(), true, true); });
  EXPECT_EQ(text, "NAME = \"" + words.substr(0, 60) + "\\ \n" + words.substr(60) + "\";\n");
  EXPECT_STREQ(vrk.GetOutput().GetContinuation(), "");
}

TEST_F(SpeakerBase, EscapedTextsReadBackAfterWrapping) {
  // Words longer than a line are cut where they stand; a cut never separates
  // a backslash from the character it escapes, and a closing quote never
  // moves to the next line.
  const std::vector<std::string> texts = {
      std::string(200, '\\'),
      "C:\\" + std::string(64, 'x') + "\\dir\\with\\\"quotes\"\\" + std::string(100, 'y'),
      std::string(62, 'z'),
      std::string(63, 'z'),
      std::string(64, 'z'),
      "tab\there\nnew line\r" + std::string(90, '"'),
  };
  // Texts of blanks, tabs, backspaces, escaped characters, letters and
  // UTF-8 bytes in random runs.
  std::vector<std::string> all = texts;
  const std::vector<std::string> pieces = {" ", "  ", "\t", "\b", "\\", "\"", "\n", "\r",
                                           "word", "longerword", "\xC3\xA9", "x"};
  unsigned state = 12345;
  for (int k = 0; k < 60; k++) {
    std::string t;
    int count = 5 + k * 3;
    for (int i = 0; i < count; i++) {
      state = state * 1103515245u + 12345u;
      t += pieces[(state >> 16) % pieces.size()];
    }
    all.push_back(t);
  }
  for (int indent : {0, 3}) {
    for (const std::string& t : all) {
      SCOPED_TRACE(t);
      VRK_vrkSpeaker vrk(&net);
      std::string path = TempFilePath("escaped.txt");
      ASSERT_EQ(vrk.GetOutput().Open(path.c_str(), VRK_textFile::kModeWrite, nullptr), 0);
      for (int i = 0; i < indent; i++) vrk.GetOutput().Indent();
      vrk.WriteStringAssignment("NAME", t.c_str(), true, true);
      vrk.WriteQuotedAssignment("PATH", t.c_str());
      VRK_stringArray list;
      list.Add(t.c_str());
      list.Add(t.c_str());
      vrk.WriteStringListAssignment("LIST", list);
      vrk.GetOutput().Close();

      BareSpeaker reader(&net);
      reader.SetTokenizer(new VRK_tokenizer(1, net.GetLogger()));
      ASSERT_EQ(reader.GetTokenizer()->OpenFile(path.c_str()), 0);
      ASSERT_EQ(reader.ReadAssignment("NAME", 70), 0);
      EXPECT_EQ(std::string(reader.TokenText()), t);
      reader.MatchToken(8, ";");
      ASSERT_EQ(reader.ReadAssignment("PATH", 70), 0);
      EXPECT_EQ(std::string(reader.TokenText()), t);
      reader.MatchToken(8, ";");
      ASSERT_EQ(reader.MatchToken(1, "LIST"), 0);
      reader.MatchToken(8, "=");
      VRK_stringArray back;
      ASSERT_EQ(reader.ReadStringList(back), 0);
      EXPECT_EQ(Contents(back), (Texts{t, t}));
      EXPECT_EQ(Log(), Entries{});
    }
  }
}

}  // namespace

}  // namespace file_format_test
