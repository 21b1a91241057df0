/*
 * Runs VRK_tokenizer over small temporary files and compares the tokens, result codes and log
 * messages with literal expectations. Most tests go through Lex, which peeks and consumes until a
 * look-ahead returns non-zero, and RunCases, which checks tables of inputs. The tests of stepping
 * back, line numbers and text lifetime drive the tokenizer by hand, because there the order of
 * PeekToken, ConsumeToken and UngetToken is what matters. In the expected results -111 is the
 * plain end of input, -126 a lexical error tied to a line, and -128 a string or comment still open
 * at the end of the file.
 */
#include "formats/native/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/logger.h"
#include "support/temp_files.h"

namespace tokenizer_test {

using namespace std::string_literals;

namespace {

// Short names for the kinds the tables use most, so that a case fits on a line; the other kinds
// are spelled out.
const int I = VRK_token::kIdentifier;
const int N = VRK_token::kInteger;
const int R = VRK_token::kReal;
const int P = VRK_token::kPunctuation;
const int S = VRK_token::kString;

// Owns a copy of the text, so it can be compared after the tokenizer that delivered it is gone.
// Equality covers kind and text but not the line the token came from.
struct Tok {
  int kind;
  std::string text;
  bool operator==(const Tok& o) const { return kind == o.kind && text == o.text; }
};

// googletest finds this by argument-dependent lookup and uses it to print tokens when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Tok& t) {
  std::string shown;
  // The unsigned type matters: as a negative char, byte 0xC3 would be formatted as FFFFFFC3 and
  // cut off by the small buffer, where now it prints as \xC3.
  for (unsigned char c : t.text) {
    if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return os << "{" << t.kind << ", \"" << shown << "\"}";
}

struct Lexed {
  std::vector<Tok> tokens;
  int end = 0;            // the look-ahead result that stopped the scan
  Tok failed;             // the token delivered with that result
  std::vector<std::string> log;
};

// Scans the whole input, consuming every token.
Lexed Lex(int variant, const std::string& input, const char* extraBlanks = nullptr) {
  Lexed out;
  VRK_logger log;
  // Declared after the logger it points to, so it is destroyed first and its pointer never
  // outlives the logger.
  VRK_tokenizer t(variant, &log);
  if (extraBlanks) t.AddBlanks(extraBlanks);
  std::string path = WriteTempFile("lex.txt", input);
  int r = t.OpenFile(path.c_str());
  if (r == 0) {
    VRK_token tok;
    // The bound keeps a tokenizer that makes no progress from hanging the test run. If it is
    // reached, r is still 0, and the mismatch with the expected end code fails the case.
    for (int guard = 0; guard < 100000; ++guard) {
      r = t.PeekToken(tok);
      if (r) break;
      // Holds for delivered tokens because a zero byte inside a word or string is a lexical error
      // and cannot be part of their text.
      EXPECT_EQ(tok.length, static_cast<int>(strlen(tok.text))) << tok.text;
      // The copy has to be made before the next PeekToken, which may reuse the memory behind
      // tok.text.
      out.tokens.push_back({tok.kind, std::string(tok.text, tok.length)});
      t.ConsumeToken();
    }
    // A failing look-ahead fills the token too, and the error tests check it. The null check is
    // needed because building a std::string from a null pointer is undefined.
    out.failed = {tok.kind, tok.text ? std::string(tok.text) : std::string()};
  }
  // Holds OpenFile's code when the file could not be opened, otherwise the result of the last
  // look-ahead.
  out.end = r;
  for (int i = 0; i < log.GetNumberOfErrors(); ++i) out.log.push_back(log.GetErrorMessage(i));
  return out;
}

struct Case {
  int variant;
  std::string input;
  std::vector<Tok> tokens;
  int end;
};

// Uses EXPECT rather than ASSERT so that one wrong case does not hide the ones after it. The
// variant and input are printed because a failure in any case reports the same source line.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Lexed got = Lex(c.variant, c.input);
    EXPECT_EQ(got.tokens, c.tokens) << "variant " << c.variant << " input: " << c.input;
    EXPECT_EQ(got.end, c.end) << "variant " << c.variant << " input: " << c.input;
  }
}

// An exponent alone leaves a number an integer; it takes a decimal point with digits after it to
// make a real. A sign joins the number only when it touches it, so "-2" is one token and "- 5"
// two. "3.2.1" splits at the second point into 3.2 and .1, and "_" is punctuation at the start of
// a word but part of it further on.
TEST(Tokenizer, NumbersAndWordsOfTheNativeVariant) {
  RunCases({
      {1, "1E5", {{N, "1E5"}}, -111},
      {1, "1.5E-3 2.5e+10 0.25", {{R, "1.5E-3"}, {R, "2.5e+10"}, {R, "0.25"}}, -111},
      {1, "12. x", {{VRK_token::kPoint, "12."}, {I, "x"}}, -111},
      {1, ". .5 -.5 +7 -2", {{VRK_token::kPoint, "."}, {R, ".5"}, {R, "-.5"}, {N, "+7"}, {N, "-2"}}, -111},
      {1, "- 5", {{VRK_token::kSign, "-"}, {N, "5"}}, -111},
      // An exponent without digits still belongs to the number.
      {1, "1e 1E+ x", {{N, "1e"}, {N, "1E+"}, {I, "x"}}, -111},
      {1, "1E12-5", {{N, "1E12"}, {N, "-5"}}, -111},
      {1, "3.2.1", {{R, "3.2"}, {R, ".1"}}, -111},
      {1, "E12 e _abc abc_1", {{I, "E12"}, {I, "e"}, {P, "_"}, {I, "abc"}, {I, "abc_1"}}, -111},
      {1, "x1y2", {{I, "x1y2"}}, -111},
      {1, "12abc", {{N, "12"}, {I, "abc"}}, -111},
  });
}

// Apart from "==", punctuation comes one character per token even without blanks between, as "{}"
// shows. The equals signs and the slash have kinds of their own.
TEST(Tokenizer, PunctuationOfTheNativeVariant) {
  RunCases({
      {1, "a=b==c", {{I, "a"}, {VRK_token::kEquals, "="}, {I, "b"}, {VRK_token::kDoubleEquals, "=="}, {I, "c"}},
       -111},
      {1, "a/b", {{I, "a"}, {VRK_token::kSlash, "/"}, {I, "b"}}, -111},
      {1, "(a, b);{}", {{P, "("}, {I, "a"}, {P, ","}, {I, "b"}, {P, ")"}, {P, ";"}, {P, "{"}, {P, "}"}}, -111},
      {1, "% | * # ! $ & ' : < > ? [ \\ ] ^ ~ @ `",
       {{P, "%"}, {P, "|"}, {P, "*"}, {P, "#"}, {P, "!"}, {P, "$"}, {P, "&"}, {P, "'"}, {P, ":"}, {P, "<"},
        {P, ">"}, {P, "?"}, {P, "["}, {P, "\\"}, {P, "]"}, {P, "^"}, {P, "~"}, {P, "@"}, {P, "`"}},
       -111},
      {1, "net{}", {{I, "net"}, {P, "{"}, {P, "}"}}, -111},
  });
}

// The raw literals hold the file's bytes as they stand, while in the ordinary ones C++ resolves
// its escapes first: "\\\n" puts a backslash and a real line break into the file.
TEST(Tokenizer, StringsAndEscapes) {
  RunCases({
      {1, R"("hello world")", {{S, "hello world"}}, -111},
      {1, R"("")", {{S, ""}}, -111},
      {1, R"(a"b"c)", {{I, "a"}, {S, "b"}, {I, "c"}}, -111},
      {1, R"("a\"b\\c\td")", {{S, "a\"b\\c\td"}}, -111},
      {1, R"("\b\n\r")", {{S, "\b\n\r"}}, -111},
      // A backslash before any other byte keeps both; two before t keep one and the t.
      {1, R"("x\qy" "\\t")", {{S, "x\\qy"}, {S, "\\t"}}, -111},
      // A backslash before the line break joins the next line without its indent.
      {1, "\"abc\\\n     def\"", {{S, "abcdef"}}, -111},
      // An unescaped line break is dropped, the next line's blanks are kept.
      {1, "\"ab\n  cd\"", {{S, "ab  cd"}}, -111},
      // A backslash and a blank skip blanks and tabs up to the next other byte;
      // escapes do not end the skipping, \| does.
      {1, "\"a\\ \t b\"", {{S, "ab"}}, -111},
      {1, "\"a\\ \\t  b\"", {{S, "a\tb"}}, -111},
      {1, "\"a\\ \\|  b\"", {{S, "a  b"}}, -111},
      {1, "\"tab\there\"", {{S, "tab\there"}}, -111},
      // Bytes from 0x80 up and control characters are text inside strings.
      {1, "\"\xC3\xA9\x01\"", {{S, "\xC3\xA9\x01"}}, -111},
  });
}

TEST(Tokenizer, Comments) {
  RunCases({
      {1, "a // rest of line\nb", {{I, "a"}, {I, "b"}}, -111},
      {1, "a /* x \n y */ b", {{I, "a"}, {I, "b"}}, -111},
      {1, "/*/ a", {{I, "a"}}, -111},
      {1, "a/**/b", {{I, "a"}, {I, "b"}}, -111},
      {1, "/# x /# y #/ z #/ w", {{I, "w"}}, -111},
      {1, "/# one\n /# two\n #/ still\n #/w", {{I, "w"}}, -111},
      {1, "/# a #/ #/", {{P, "#"}, {VRK_token::kSlash, "/"}}, -111},
      {1, "// only a comment\n   \n", {}, -111},
      {1, "x // no line end", {{I, "x"}}, -111},
  });
}

// "1E12-5" shows the difference in number rules: variants 2, 3 and 4 read one integer, where
// variant 1 ends the number after 1E12 and starts another at -5. The slash is plain punctuation in
// variant 2, not kSlash.
TEST(Tokenizer, OtherVariants) {
  RunCases({
      // Ergo: almost every non-blank run is one token; no strings, no comments.
      {2, "12abc /x \"w\" / * - a=b", {{I, "12abc"}, {I, "/x"}, {I, "\"w\""}, {P, "/"}, {P, "*"},
                                         {VRK_token::kSign, "-"}, {I, "a=b"}}, -111},
      {2, "1E12-5 3.5 0.1 -2", {{N, "1E12-5"}, {R, "3.5"}, {R, "0.1"}, {N, "-2"}}, -111},
      {2, "// x", {{P, "/"}, {P, "/"}, {I, "x"}}, -111},
      {2, "_a #b", {{I, "_a"}, {I, "#b"}}, -111},
      // Hugin: % starts a comment; exponent digits pair up.
      {3, "% comment\nx % more", {{I, "x"}}, -111},
      {3, "1E12-5 1E5 2.5E10", {{N, "1E12-5"}, {N, "1E5"}, {R, "2.5E10"}}, -111},
      {3, "a // c\nb \"s\"", {{I, "a"}, {I, "b"}, {S, "s"}}, -111},
      // MSBN: commas and bars are skipped like blanks, also at a line end.
      {4, "a, b", {{I, "a"}, {I, "b"}}, -111},
      {4, "a,\nb|c ,| d", {{I, "a"}, {I, "b"}, {I, "c"}, {I, "d"}}, -111},
      {4, "1E12-5", {{N, "1E12-5"}}, -111},
      {4, "a,", {{I, "a"}}, -111},
  });
}

TEST(Tokenizer, WindowsLineEndsReadLikeUnixOnes) {
  const std::string unix = "net\n{\n  name = \"a\\\n     b\";\n  x = 1.5; // note\n  /* c */ s = \"p\nq\";\n}\n";
  std::string windows;
  // Puts a carriage return before each line feed, including those inside the string and after the
  // backslash, where a leftover one would show up in the token text.
  for (char c : unix) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  for (int variant : {1, 3}) {
    Lexed u = Lex(variant, unix);
    Lexed w = Lex(variant, windows);
    EXPECT_EQ(u.end, -111);
    EXPECT_EQ(w.end, -111) << variant;
    EXPECT_EQ(w.tokens, u.tokens) << variant;
    EXPECT_TRUE(w.log.empty());
  }
  // Pins the tokens themselves, since the comparisons above would also pass if both forms were
  // misread in the same way.
  EXPECT_EQ(Lex(1, unix).tokens,
            (std::vector<Tok>{{I, "net"}, {P, "{"}, {I, "name"}, {VRK_token::kEquals, "="}, {S, "ab"},
                              {P, ";"}, {I, "x"}, {VRK_token::kEquals, "="}, {R, "1.5"}, {P, ";"},
                              {I, "s"}, {VRK_token::kEquals, "="}, {S, "pq"}, {P, ";"}, {P, "}"}}));
  // Variants 2 and 4 get short inputs of their own.
  RunCases({
      {2, "a\r\nb 1\r\n", {{I, "a"}, {I, "b"}, {N, "1"}}, -111},
      {4, "a,\r\nb", {{I, "a"}, {I, "b"}}, -111},
      // An escaped carriage return still yields one.
      {1, "\"a\\rb\"\r\n", {{S, "a\rb"}}, -111},
  });
}

// Older files end their lines with a carriage return alone: each one is a
// line end, so that a line comment ends there, a string goes on in the next
// line, and messages name the right line.
TEST(Tokenizer, CarriageReturnsAloneEndLines) {
  const std::string unix = "net\n{\n  name = \"a\\\n     b\";\n  x = 1.5; // note\n  /* c */ s = \"p\nq\";\n}\n";
  std::string mac = unix;
  for (char& c : mac)
    if (c == '\n') c = '\r';
  // Every kind of line end in one file.
  std::string mixed = unix;
  // Replaces the line ends in turn: the first becomes "\r", the second "\r\n", the third stays
  // "\n", and so on. After an insertion the line feed has moved up by one, so at++ follows it;
  // otherwise the search would find the same one again. The text has no empty lines, so a lone
  // "\r" never lands right before a "\n" and forms a pair with it.
  for (size_t at = mixed.find('\n'), k = 0; at != std::string::npos; at = mixed.find('\n', at + 1), k++) {
    if (k % 3 == 0) mixed.replace(at, 1, "\r");
    if (k % 3 == 1) mixed.insert(at++, "\r");
  }
  for (int variant : {1, 3, 4}) {
    Lexed u = Lex(variant, unix);
    for (const std::string& other : {mac, mixed}) {
      Lexed o = Lex(variant, other);
      EXPECT_EQ(o.end, -111) << variant;
      EXPECT_EQ(o.tokens, u.tokens) << variant;
      EXPECT_TRUE(o.log.empty());
    }
  }
  // Variant 2 has neither strings nor comments, so it is checked with numbers here instead of the
  // shared text.
  RunCases({
      {2, "2\r2 2\r0\r1 1\r", {{N, "2"}, {N, "2"}, {N, "2"}, {N, "0"}, {N, "1"}, {N, "1"}}, -111},
      {3, "% comment\rnet { }", {{I, "net"}, {P, "{"}, {P, "}"}}, -111},
  });
  Lexed bad = Lex(1, "a\rb\r\rc \x01\r");
  EXPECT_EQ(bad.end, -126);
  EXPECT_EQ(bad.log, std::vector<std::string>{"ERROR: Line 4 : UNKNOWN CHARACTER"});
}

// Adds to a plain case the text handed out with the failing look-ahead and the single message
// expected in the log.
struct LexicalError {
  int variant;
  std::string input;
  std::vector<Tok> tokens;
  int end;
  std::string failedText;
  std::string message;
};

// A bad byte spoils the whole word it touches, so "ab\x80" yields no token, but it merely ends a
// number: "12\x7F" delivers 12 first. In the last case the first comment is closed, while the
// second opens two levels and closes one. The s suffix keeps the bytes after a zero byte, which a
// plain literal would lose on conversion to std::string.
TEST(Tokenizer, LexicalErrors) {
  const std::vector<LexicalError> cases = {
      {1, "a ===", {{I, "a"}}, -126, "===", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "x\n\n a \x01", {{I, "x"}, {I, "a"}}, -126, "\x01", "ERROR: Line 3 : UNKNOWN CHARACTER"},
      {1, "ab\x80", {}, -126, "ab\x80", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "\xEF\xBB\xBFnet", {}, -126, "\xEF", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "12\x7F", {{N, "12"}}, -126, "\x7F", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      // A zero byte inside a line is not taken for the line's end.
      {1, "a \0b"s, {{I, "a"}}, -126, "", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "a\0b"s, {}, -126, "a", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "\"a\0b\""s, {}, -126, "a", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {2, "ab\x02", {}, -126, "ab\x02", "ERROR: Line 1 : UNKNOWN CHARACTER"},
      {1, "\"abc", {}, -128, "", "ERROR: UNEXPECTED END OF FILE. UNTERMINATED STRING"},
      {1, "\"abc\\", {}, -128, "", "ERROR: UNEXPECTED END OF FILE. UNTERMINATED STRING"},
      {1, "\"abc\ndef\n", {}, -128, "", "ERROR: UNEXPECTED END OF FILE. UNTERMINATED STRING"},
      {1, "a /* x\n", {{I, "a"}}, -128, "", "ERROR: UNEXPECTED END OF FILE. UNMATCHED '/*'"},
      {1, "/# x #/ /# y /# z #/", {}, -128, "", "ERROR: UNEXPECTED END OF FILE. UNMATCHED '/#'"},
  };
  for (const LexicalError& c : cases) {
    Lexed got = Lex(c.variant, c.input);
    EXPECT_EQ(got.tokens, c.tokens) << c.input;
    EXPECT_EQ(got.end, c.end) << c.input;
    // The text is read back as a C string, so for "a\0b" only "a" is seen here.
    EXPECT_EQ(got.failed, (Tok{VRK_token::kNone, c.failedText})) << c.input;
    // Must stop the test on a mismatch, because the next line indexes the first message.
    ASSERT_EQ(got.log.size(), 1u) << c.input;
    EXPECT_EQ(got.log[0], c.message) << c.input;
  }
}

TEST(Tokenizer, UnknownCharacterFailsEveryLookAheadTheSameWay) {
  VRK_logger log;
  VRK_tokenizer t(1, &log);
  ASSERT_EQ(t.OpenFile(WriteTempFile("bad.txt", "a\n b\x05 c\n").c_str()), 0);
  VRK_token tok;
  ASSERT_EQ(t.PeekToken(tok), 0);
  t.ConsumeToken();
  // ConsumeToken after a failed look-ahead does not step over the bad word. Each PeekToken meets
  // it again and logs again, hence three messages for three rounds.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.PeekToken(tok), -126);
    EXPECT_EQ(tok.kind, VRK_token::kNone);
    EXPECT_STREQ(tok.text, "b\x05");
    t.ConsumeToken();
  }
  EXPECT_EQ(log.GetNumberOfErrors(), 3);
  EXPECT_STREQ(log.GetErrorMessage(2), "ERROR: Line 2 : UNKNOWN CHARACTER");
}

// One tokenizer is reused for several OpenFile calls, both after successful and after failed ones.
TEST(Tokenizer, EndOfInputAndEmptyFiles) {
  VRK_logger log;
  VRK_tokenizer t(1, &log);
  EXPECT_EQ(t.OpenFile(WriteTempFile("empty.txt", "").c_str()), -102);
  // An empty file says so; every reader opens its file here.
  ASSERT_EQ(log.GetNumberOfErrors(), 1);
  EXPECT_STREQ(log.GetErrorMessage(0), "ERROR: The file is empty");
  // Empties the log, so that the count of 0 further down covers only the blank file.
  log.Flush();
  VRK_token tok;
  EXPECT_EQ(t.PeekToken(tok), -111);
  EXPECT_EQ(t.OpenFile(WriteTempFile("blank.txt", "  \n\t/* c */ // d\n\n").c_str()), 0);
  // Blanks and comments alone are a valid file: opening succeeds, and the end of input is reported
  // on repeated calls without a message.
  EXPECT_EQ(t.PeekToken(tok), -111);
  EXPECT_EQ(t.PeekToken(tok), -111);
  EXPECT_EQ(log.GetNumberOfErrors(), 0);

  std::string missing = TempFilePath("no/such/file.txt");
  EXPECT_EQ(t.OpenFile(missing.c_str()), -103);
  ASSERT_EQ(log.GetNumberOfErrors(), 1);
  EXPECT_EQ(log.GetErrorMessage(0), "OPEN FILE FAILED: " + missing + ": No such file or directory");
  // After a failed open a look-ahead answers as at the end of input; it does not repeat the open
  // error.
  EXPECT_EQ(t.PeekToken(tok), -111);

  // A folder opens but cannot be read.
  EXPECT_EQ(t.OpenFile(::testing::TempDir().c_str()), -103);
}

// A constructor cannot return a code, so GetStatus carries the refusal, and OpenFile and PeekToken
// answer with the same -2. The accepted variants are 1 to 4.
TEST(Tokenizer, UnknownVariantIsRefused) {
  for (int variant : {0, 5, -1}) {
    VRK_tokenizer t(variant, nullptr);
    EXPECT_EQ(t.GetStatus(), -2);
    EXPECT_EQ(t.OpenFile(WriteTempFile("v.txt", "a").c_str()), -2);
    VRK_token tok;
    EXPECT_EQ(t.PeekToken(tok), -2);
  }
  for (int variant = 1; variant <= 4; ++variant) EXPECT_EQ(VRK_tokenizer(variant, nullptr).GetStatus(), 0);
}

// In variant 1 the comma and the bar are normally punctuation tokens; once added as blanks they
// only separate words. The semicolon was not added and still comes through.
TEST(Tokenizer, ExtraBlanksAreSkippedBeforeTokens) {
  Lexed got = Lex(1, "a,b|c ;", ",|");
  EXPECT_EQ(got.tokens, (std::vector<Tok>{{I, "a"}, {I, "b"}, {I, "c"}, {P, ";"}}));
}

// Covers a lexical error and a failed open, two paths that log a message when there is a logger;
// the codes must come back without one.
TEST(Tokenizer, WorksWithoutLogger) {
  VRK_tokenizer t(1, nullptr);
  ASSERT_EQ(t.OpenFile(WriteTempFile("nolog.txt", "\x01").c_str()), 0);
  VRK_token tok;
  EXPECT_EQ(t.PeekToken(tok), -126);
  EXPECT_EQ(t.OpenFile(TempFilePath("missing/x").c_str()), -103);
}

TEST(Tokenizer, LineNumbers) {
  VRK_logger log;
  VRK_tokenizer t(1, &log);
  ASSERT_EQ(t.OpenFile(WriteTempFile("lines.txt", "a\n\n/* one\ntwo */ b \"x\ny\" c\n").c_str()), 0);
  VRK_token tok;
  const int lineOf[] = {1, 4, 5, 5};
  for (int expected : lineOf) {
    ASSERT_EQ(t.PeekToken(tok), 0);
    EXPECT_EQ(t.GetLineNumber(), expected) << tok.text;
    t.ConsumeToken();
  }
}

// Five tokens are kept: a reader can step back four times.
TEST(Tokenizer, RingOfRecentTokens) {
  VRK_tokenizer t(1, nullptr);
  ASSERT_EQ(t.OpenFile(WriteTempFile("ring.txt", "t1 t2 t3 t4 t5 t6 t7").c_str()), 0);
  VRK_token tok;
  // Nothing has been scanned yet, so there is no token to return to.
  EXPECT_EQ(t.UngetToken(), -2);
  // Peeking twice gives the same token.
  ASSERT_EQ(t.PeekToken(tok), 0);
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_STREQ(tok.text, "t1");
  // The first token has none before it. The refusal must leave it pending, which the loop below
  // confirms by getting t1 again.
  EXPECT_EQ(t.UngetToken(), -2);
  for (const char* want : {"t1", "t2", "t3", "t4", "t5", "t6"}) {
    ASSERT_EQ(t.PeekToken(tok), 0);
    EXPECT_STREQ(tok.text, want);
    t.ConsumeToken();
  }
  // The ring holds t2..t6 with t6 current; four steps back reach t2.
  for (const char* want : {"t5", "t4", "t3", "t2"}) {
    // The step is taken from the last token scanned, even if it was consumed: with t6 consumed,
    // the first step gives t5 and not t6.
    ASSERT_EQ(t.UngetToken(), 0);
    ASSERT_EQ(t.PeekToken(tok), 0);
    EXPECT_STREQ(tok.text, want);
  }
  // t1 gave up its place when t6 was scanned, so the oldest token kept is t2.
  EXPECT_EQ(t.UngetToken(), -2);
  // Consuming walks forward through the ring, then scanning resumes.
  for (const char* want : {"t2", "t3", "t4", "t5", "t6", "t7"}) {
    // t2 to t6 are replayed from the ring; t7 is the first one scanned from the file again, which
    // shows that stepping back did not disturb the reading position.
    ASSERT_EQ(t.PeekToken(tok), 0);
    EXPECT_STREQ(tok.text, want);
    t.ConsumeToken();
  }
  EXPECT_EQ(t.PeekToken(tok), -111);
}

TEST(Tokenizer, StepBackFromAPendingToken) {
  VRK_tokenizer t(1, nullptr);
  ASSERT_EQ(t.OpenFile(WriteTempFile("unget.txt", "a b c").c_str()), 0);
  VRK_token tok;
  ASSERT_EQ(t.PeekToken(tok), 0);
  t.ConsumeToken();
  ASSERT_EQ(t.PeekToken(tok), 0);  // b is pending
  // The pending b is not lost: it stays in the ring and is delivered again after a has been
  // consumed.
  ASSERT_EQ(t.UngetToken(), 0);
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_STREQ(tok.text, "a");
  t.ConsumeToken();
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_STREQ(tok.text, "b");
  t.ConsumeToken();
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_STREQ(tok.text, "c");
  // A failed look-ahead leaves the ring alone.
  t.ConsumeToken();
  EXPECT_EQ(t.PeekToken(tok), -111);
  // The failed look-ahead added no token, so the step still starts at c and lands on b.
  ASSERT_EQ(t.UngetToken(), 0);
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_STREQ(tok.text, "b");
}

TEST(Tokenizer, TokenTextLimit) {
  const int max = VRK_tokenizer::kMaxTokenText;
  const std::string longest(max, 'x');
  // The limit is inclusive and counts the text alone: a string of max characters passes although
  // its quotes make it two longer in the file.
  Lexed ok = Lex(1, longest + " " + "\"" + std::string(max, 'y') + "\"");
  ASSERT_EQ(ok.end, -111);
  ASSERT_EQ(ok.tokens.size(), 2u);
  EXPECT_EQ(ok.tokens[0], (Tok{I, longest}));
  EXPECT_EQ(ok.tokens[1], (Tok{S, std::string(max, 'y')}));

  const std::string tooLongMessage =
      "ERROR: Line 2 : TOKEN TOO LONG (more than " + std::to_string(max) + " characters)";
  // A word, a number and a string, each one character over the limit, must fail alike.
  for (const std::string& big : {std::string(max + 1, 'x'), std::string(max + 1, '7'),
                                  "\"" + std::string(max + 1, 'y') + "\""}) {
    Lexed bad = Lex(1, "a\n" + big + " b");
    EXPECT_EQ(bad.tokens, (std::vector<Tok>{{I, "a"}}));
    EXPECT_EQ(bad.end, -126);
    EXPECT_EQ(bad.failed.kind, VRK_token::kNone);
    // The failed token still carries text, cut to the limit.
    EXPECT_EQ(bad.failed.text.size(), static_cast<size_t>(max));
    ASSERT_EQ(bad.log.size(), 1u);
    EXPECT_EQ(bad.log[0], tooLongMessage);
  }
}

TEST(Tokenizer, OverLongStringOverSeveralLinesFailsForGood) {
  // The string is refused on a later line than it began; the tokenizer cannot
  // go back, so every further look-ahead fails with the same error.
  std::string text = "\"";
  // Each line adds 500 characters, as its line break is dropped from the string. The ten extra
  // lines make sure that the limit is passed before the closing quote.
  const int lines = VRK_tokenizer::kMaxTokenText / 500 + 10;
  for (int i = 0; i < lines; ++i) text += std::string(500, 'z') + "\n";
  text += "\" after";
  VRK_logger log;
  VRK_tokenizer t(1, &log);
  ASSERT_EQ(t.OpenFile(WriteTempFile("longstr.txt", text).c_str()), 0);
  VRK_token tok;
  EXPECT_EQ(t.PeekToken(tok), -126);
  t.ConsumeToken();
  EXPECT_EQ(t.PeekToken(tok), -126);
  EXPECT_EQ(log.GetNumberOfErrors(), 2);
  // Equal messages mean equal line numbers too, so the second look-ahead has not moved on.
  EXPECT_STREQ(log.GetErrorMessage(1), log.GetErrorMessage(0));
  // The line on which the text passed the limit.
  const int line = VRK_tokenizer::kMaxTokenText / 500 + 1;
  EXPECT_EQ(std::string(log.GetErrorMessage(0)), "ERROR: Line " + std::to_string(line) + " : TOKEN TOO LONG (more than " +
                                                     std::to_string(VRK_tokenizer::kMaxTokenText) + " characters)");
}

// Lines longer than the line buffer arrive in pieces; no token may break at
// a piece boundary, and the pieces make one line.
TEST(Tokenizer, LinesLongerThanTheBuffer) {
  const std::string number = "0.123456789";
  std::string line;
  int count = 0;
  // Three buffers' worth of text makes the line cross several piece boundaries. A number cut at
  // one of them would change the token count or fail the comparison of values.
  while (line.size() < 3u * VRK_tokenizer::kLineBufferSize) {
    line += number + " ";
    ++count;
  }
  Lexed got = Lex(1, line + "\nlast");
  ASSERT_EQ(got.end, -111);
  ASSERT_EQ(got.tokens.size(), static_cast<size_t>(count + 1));
  for (int i = 0; i < count; ++i) ASSERT_EQ(got.tokens[i], (Tok{R, number})) << i;
  EXPECT_EQ(got.tokens.back(), (Tok{I, "last"}));

  // Every offset of a token against the piece boundary.
  const int piece = VRK_tokenizer::kLineBufferSize - 2;
  // The padding puts the first token shift bytes before the boundary at piece. With shift 5 the
  // cut falls between "abc12" and "34567", with 12 just behind the opening quote. The text after
  // the padding is 45 characters long, so 60 shifts also move the boundary past the line break.
  for (int shift = 0; shift < 60; ++shift) {
    std::string pad(piece - shift, ' ');
    Lexed g = Lex(1, pad + "abc1234567 " + "\"str ing\" 1.5E-7 /* c */ /# n #/ x\nnext");
    EXPECT_EQ(g.tokens, (std::vector<Tok>{{I, "abc1234567"}, {S, "str ing"}, {R, "1.5E-7"}, {I, "x"},
                                          {I, "next"}}))
        << shift;
    EXPECT_EQ(g.end, -111);
  }

  VRK_logger log;
  VRK_tokenizer t(1, &log);
  // The comment alone is longer than two pieces, so skipping it must carry on from piece to piece,
  // and " tail" must not come out as a token.
  std::string longComment = "a // " + std::string(2 * piece, 'c') + " tail\nb\n\x01";
  ASSERT_EQ(t.OpenFile(WriteTempFile("longline.txt", longComment).c_str()), 0);
  VRK_token tok;
  for (const char* want : {"a", "b"}) {
    ASSERT_EQ(t.PeekToken(tok), 0);
    EXPECT_STREQ(tok.text, want);
    t.ConsumeToken();
  }
  EXPECT_EQ(t.GetLineNumber(), 2);
  EXPECT_EQ(t.PeekToken(tok), -126);
  EXPECT_STREQ(log.GetErrorMessage(0), "ERROR: Line 3 : UNKNOWN CHARACTER");
}

TEST(Tokenizer, TextStaysReadableAfterConsumingUntilTheNextLookAhead) {
  VRK_tokenizer t(1, nullptr);
  ASSERT_EQ(t.OpenFile(WriteTempFile("keep.txt", "alpha \"be ta\" 3").c_str()), 0);
  VRK_token tok;
  ASSERT_EQ(t.PeekToken(tok), 0);
  t.ConsumeToken();
  // Lets a reader consume a token first and use its text afterwards, as long as it does so before
  // peeking again.
  EXPECT_STREQ(tok.text, "alpha");
  ASSERT_EQ(t.PeekToken(tok), 0);
  EXPECT_EQ(tok.kind, S);
  // The quotes are not counted: "be ta" has five characters.
  EXPECT_EQ(tok.length, 5);
  t.ConsumeToken();
  EXPECT_STREQ(tok.text, "be ta");
}

}  // namespace

}  // namespace tokenizer_test
