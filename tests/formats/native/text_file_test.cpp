#include "formats/native/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "support/temp_files.h"

namespace text_file_test {

using namespace std::string_literals;

namespace {

// Runs the writes on a fresh file and returns what reached the disk.
std::string Written(const std::function<void(VRK_textFile&)>& writes) {
  std::string path = TempFilePath("out.txt");
  VRK_textFile f;
  EXPECT_EQ(f.Open(path.c_str(), VRK_textFile::kModeWrite, nullptr), 0);
  writes(f);
  f.Close();
  EXPECT_FALSE(f.WriteFailed());
  return ReadWholeFile(path);
}

TEST(TextFileWrap, WordWithoutBlankStartingTheLine) {
  // 71 characters are appended while the column is at most 70; the 72nd breaks
  // the line and goes with it.
  EXPECT_EQ(Written([](VRK_textFile& f) { EXPECT_EQ(f.Write(std::string(75, 'a').c_str()), 0); }),
            std::string(72, 'a') + "\n" + "aaa");
  EXPECT_EQ(Written([](VRK_textFile& f) { f.Write(std::string(71, 'a').c_str()); }), std::string(71, 'a'));
  EXPECT_EQ(Written([](VRK_textFile& f) { f.Write(std::string(72, 'a').c_str()); }),
            std::string(72, 'a') + "\n");
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.Write(std::string(30, 'b').c_str());
            }),
            "bbbbbbbbbbbb\nbbbbbbbbbbbb\nbbbbbb");
}

TEST(TextFileWrap, BreaksAtTheLastBlank) {
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.Write("aaaa bbbb cccc dddd eeee");
            }),
            "aaaa bbbb \ncccc dddd \neeee");
  // The character that overflows is a blank: the line ends with it.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.Write("aaaaa bbbbb ccc");
            }),
            "aaaaa bbbbb \nccc");
  // A tab breaks like a blank.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.Write("aaaa\tbbbb cccc");
            }),
            "aaaa\tbbbb \ncccc");
  // The first character of the call's part is no break point.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(5);
              f.Write(" abcdefgh");
            }),
            " abcdef\ngh");
}

TEST(TextFileWrap, ContinuationText) {
  // The native text format continues strings with a backslash and a blank.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.SetContinuation("\\ ");
              f.Write("aaaa bbbb cccc dddd");
            }),
            "aaaa bbbb \\ \ncccc dddd");
  // Not at a newline of the text itself.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetContinuation("~");
              f.Write("ab\ncd");
            }),
            "ab\ncd");
  VRK_textFile f;
  f.SetContinuation(std::string(1500, 'c').c_str());
  EXPECT_EQ(std::string(f.GetContinuation()), std::string(VRK_textFile::kMaxContinuation, 'c'));
  f.SetContinuation(nullptr);
  EXPECT_STREQ(f.GetContinuation(), "");
}

// In an escaped text a cut never separates a backslash from the character it
// escapes, and a line that wrapping opens with a backslash, blank or tab
// begins with "\|", which tells the reader to stop skipping there.
TEST(TextFileWrap, EscapedText) {
  auto escaped = [](int indent, const char* text) {
    return Written([=](VRK_textFile& f) {
      f.SetLineWidth(10);
      for (int i = 0; i < indent; i++) f.Indent();
      f.SetContinuation("\\ ");
      f.SetEscapedText(true);
      f.Write(text);
    });
  };
  // 11 characters fit; the 12th is a backslash, so the cut goes before it.
  EXPECT_EQ(escaped(0, "aaaaaaaaaaa\\\"b"), "aaaaaaaaaaa\\ \n\\|\\\"b");
  // The 12th is the escaped character: the pair stays on the line.
  EXPECT_EQ(escaped(0, "aaaaaaaaaa\\\"b"), "aaaaaaaaaa\\\"\\ \nb");
  // A break on the first of two blanks: the second opens the next line.
  EXPECT_EQ(escaped(0, "aaaaaaaaaaa  b"), "aaaaaaaaaaa \\ \n\\| b");
  // A word that does not fit after other text moves whole; it begins with
  // an escape.
  EXPECT_EQ(escaped(0, "aa \\\\bbbbbbbbbbbbbb"), "aa \\ \n\\|\\\\bbbbbbbb\\ \nbbbbbb");
  // With indentation the opener follows it.
  EXPECT_EQ(escaped(2, "aaaaaaaaa \\t"), "aaaaaaaaa \\ \n  \\|\\t");
  // Without the mode a cut may fall inside the pair.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.SetContinuation("\\ ");
              f.Write("aaaaaaaaaaa\\\"b");
            }),
            "aaaaaaaaaaa\\\\ \n\"b");
}

TEST(TextFileWrap, WordAfterOtherTextMovesWhole) {
  // The earlier call's text stays; this call's word goes to the next line.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(10);
              f.SetContinuation("+");
              f.Write("abc");
              f.Write("defghijklm");
            }),
            "abc+\ndefghijklm");
  // The same when it follows unwrapped text.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(16);
              f.WriteUnwrapped("(x, ");
              f.Write("0.12345678");
              f.WriteUnwrapped(", ");
              f.Write("0.87654321");
              f.WriteUnwrapped(")");
            }),
            "(x, 0.12345678, \n0.87654321)");
}

TEST(TextFileWrap, IndentationAfterBreaks) {
  const std::string lines = Written([](VRK_textFile& f) {
    f.SetLineWidth(12);
    f.SetIndentWidth(2);
    f.Indent();
    f.WriteIndented("name = \"aaaa bbbb cccc dddddddddddddddd\";\n");
    f.Indent();
    f.WriteIndented("x\ny\n");
    f.Unindent();
    f.WriteIndented("z;");
  });
  EXPECT_EQ(lines,
            "  name = \n"
            "  \"aaaa bbbb \n"
            "  cccc \n"
            "  dddddddddddd\n"
            "  dddd\";\n"
            "    x\n"
            "    y\n"
            "  z;");
}

TEST(TextFileWrap, UnwrappedTextIsNeverBroken) {
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(5);
              f.Indent();
              f.WriteUnwrapped("abcdefghij klm\nnop\n");
              EXPECT_EQ(f.GetColumn(), 0);
              f.WriteUnwrapped("q");
              EXPECT_EQ(f.GetColumn(), 1);
            }),
            "abcdefghij klm\n nop\nq");
}

TEST(TextFileWrap, ColumnFollowsTheOutput) {
  VRK_textFile f;
  ASSERT_EQ(f.Open(TempFilePath("col.txt").c_str(), VRK_textFile::kModeWrite, nullptr), 0);
  f.SetIndentWidth(3);
  f.Indent();
  f.WriteIndented("abc");
  EXPECT_EQ(f.GetColumn(), 6);
  f.Write("\nde");
  EXPECT_EQ(f.GetColumn(), 5);
  f.SetLineWidth(8);
  // The part's own leading blank is no break point: the part moves whole.
  f.Write(" fghij");
  EXPECT_EQ(f.GetColumn(), 9);
  f.Close();
  EXPECT_EQ(ReadWholeFile(TempFilePath("col.txt")), "   abc\n   de\n    fghij");
}

TEST(TextFileWrap, DeepIndentationStillMakesProgress) {
  // An indentation wider than the line leaves room for one character a line.
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(4);
              f.SetIndentWidth(3);
              f.Indent();
              f.Indent();
              f.WriteIndented("abc");
            }),
            "      a\n      b\n      c\n      ");
}

TEST(TextFileSettings, Limits) {
  VRK_textFile f;
  EXPECT_EQ(f.GetLineWidth(), 70);
  EXPECT_EQ(f.GetIndentWidth(), 1);
  EXPECT_EQ(f.SetLineWidth(5000), 0);
  EXPECT_EQ(f.GetLineWidth(), 1019);
  EXPECT_EQ(f.SetLineWidth(1), -2);  // not above the indent width
  EXPECT_EQ(f.SetLineWidth(-1), -2);
  EXPECT_EQ(f.SetLineWidth(2), 0);
  EXPECT_EQ(f.SetIndentWidth(2), -2);  // not below the line width
  EXPECT_EQ(f.SetIndentWidth(-1), -2);
  EXPECT_EQ(f.SetIndentWidth(0), 0);
  EXPECT_EQ(f.SetLineWidth(70), 0);

  EXPECT_EQ(f.Unindent(), -2);
  EXPECT_EQ(f.GetIndentLevel(), 0);
  for (int width : {1, 4}) {
    VRK_textFile g;
    g.SetIndentWidth(width);
    int reached = 0;
    while (g.Indent() == 0 && reached < 5000) ++reached;
    EXPECT_EQ(reached, width == 1 ? 1019 : 255);
    EXPECT_EQ(g.GetIndentLevel(), reached);
  }
}

TEST(TextFileOpen, ModesAndFailures) {
  VRK_logger log;
  VRK_textFile f;
  EXPECT_EQ(f.GetStatus(), -103);
  EXPECT_EQ(f.Open(TempFilePath("m.txt").c_str(), 0, &log), -103);
  EXPECT_EQ(log.GetNumberOfErrors(), 0);
  std::string bad = TempFilePath("missing/dir/f.txt");
  EXPECT_EQ(f.Open(bad.c_str(), VRK_textFile::kModeWrite, &log), -103);
  EXPECT_EQ(f.Open(bad.c_str(), VRK_textFile::kModeRead, &log), -103);
  EXPECT_EQ(f.Open(nullptr, VRK_textFile::kModeRead, &log), -103);
  EXPECT_EQ(f.Open(bad.c_str(), VRK_textFile::kModeRead, nullptr), -103);
  ASSERT_EQ(log.GetNumberOfErrors(), 3);
  EXPECT_EQ(log.GetErrorMessage(0), "OPEN FILE FAILED: " + bad + ": No such file or directory");
  EXPECT_EQ(log.GetError(0), -103);
  EXPECT_FALSE(f.IsOpen());

  // Without a stream every operation fails with -103.
  char buffer[8];
  EXPECT_EQ(f.Write("x"), -103);
  EXPECT_EQ(f.WriteUnwrapped("x"), -103);
  EXPECT_EQ(f.WriteIndented("x"), -103);
  EXPECT_EQ(f.WriteIndentation(), -103);
  EXPECT_EQ(f.ReadLine(buffer, sizeof buffer), -103);
  EXPECT_EQ(f.Close(), -103);
}

TEST(TextFileRead, LinesAndPieces) {
  std::string path = WriteTempFile("r.txt", "first\nsecond line\n\nlast");
  VRK_textFile f;
  ASSERT_EQ(f.Open(path.c_str(), VRK_textFile::kModeRead, nullptr), 0);
  char buffer[8];
  int length = -1;
  const char* pieces[] = {"first\n", "second ", "line\n", "\n", "last"};
  for (const char* want : pieces) {
    ASSERT_EQ(f.ReadLine(buffer, sizeof buffer, &length), 0);
    EXPECT_STREQ(buffer, want);
    EXPECT_EQ(length, static_cast<int>(strlen(want)));
  }
  EXPECT_EQ(f.GetLineCount(), 5);  // every piece counts
  EXPECT_EQ(f.ReadLine(buffer, sizeof buffer, &length), -102);
  EXPECT_EQ(f.GetStatus(), -102);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(f.ReadLine(buffer, sizeof buffer), -102);
  EXPECT_EQ(f.ReadLine(buffer, 1), -2);

  // A zero byte inside a line is counted in the length.
  path = WriteTempFile("z.txt", "a\0b\n"s);
  ASSERT_EQ(f.Open(path.c_str(), VRK_textFile::kModeRead, nullptr), 0);
  ASSERT_EQ(f.ReadLine(buffer, sizeof buffer, &length), 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::string(buffer, length), "a\0b\n"s);

  // A folder is refused when it is opened, as any path that names no file.
  EXPECT_EQ(f.Open(::testing::TempDir().c_str(), VRK_textFile::kModeRead, nullptr), -103);
  EXPECT_EQ(f.GetStatus(), -103);
  // The memory file of a process opens, and its first page fails to read.
  ASSERT_EQ(f.Open("/proc/self/mem", VRK_textFile::kModeRead, nullptr), 0);
  EXPECT_EQ(f.ReadLine(buffer, sizeof buffer), -103);
  EXPECT_EQ(f.GetStatus(), -103);
}

// A carriage return ends a line, alone or before a line feed, also where
// the two fall into different chunks of the file; the line ends with one
// line feed in its place.
TEST(TextFileRead, CarriageReturnsEndLines) {
  const std::string chunk(65535, 'a');  // the reader takes 65,536 bytes at a time
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\rb\r\rc", {"a\n", "b\n", "\n", "c"}},
      {"a\r\nb\n\rc\r\n", {"a\n", "b\n", "\n", "c\n"}},
      {chunk + "\r\nb\r", {chunk + "\n", "b\n"}},
      {chunk + "\rb\n", {chunk + "\n", "b\n"}},
      {chunk + "x\r\nb", {chunk + "x\n", "b"}},
  };
  std::vector<char> buffer(70000);
  for (const auto& c : cases) {
    std::string path = WriteTempFile("cr.txt", c.text);
    VRK_textFile f;
    ASSERT_EQ(f.Open(path.c_str(), VRK_textFile::kModeRead, nullptr), 0);
    std::vector<std::string> lines;
    int length = 0;
    while (f.ReadLine(buffer.data(), static_cast<int>(buffer.size()), &length) == 0)
      lines.emplace_back(buffer.data(), length);
    EXPECT_EQ(lines, c.lines) << c.lines.size();
    EXPECT_EQ(f.GetLineCount(), static_cast<int>(c.lines.size()));
  }
}

// A full disk must not pass for a written file.
TEST(TextFileWriteFailure, FullDiskIsRecorded) {
  VRK_textFile f;
  // Small output sits in the stream's buffer; the failure shows when closing.
  ASSERT_EQ(f.Open("/dev/full", VRK_textFile::kModeWrite, nullptr), 0);
  EXPECT_EQ(f.Write("net {}\n"), 0);
  EXPECT_FALSE(f.WriteFailed());
  f.Close();
  EXPECT_TRUE(f.WriteFailed());

  // Large output fails while writing, and the failure is returned.
  ASSERT_EQ(f.Open("/dev/full", VRK_textFile::kModeWrite, nullptr), 0);
  EXPECT_FALSE(f.WriteFailed());
  int result = 0;
  std::string chunk(1000, 'x');
  for (int i = 0; i < 200 && result == 0; ++i) result = f.WriteUnwrapped(chunk.c_str());
  EXPECT_EQ(result, -103);
  EXPECT_EQ(f.GetStatus(), -103);
  EXPECT_TRUE(f.WriteFailed());
  f.Close();
  EXPECT_TRUE(f.WriteFailed());

  // Opening again starts clean; a file that was read never counts as failed.
  ASSERT_EQ(f.Open(TempFilePath("ok.txt").c_str(), VRK_textFile::kModeWrite, nullptr), 0);
  EXPECT_EQ(f.Write("fine"), 0);
  f.Close();
  EXPECT_FALSE(f.WriteFailed());
  ASSERT_EQ(f.Open(TempFilePath("ok.txt").c_str(), VRK_textFile::kModeRead, nullptr), 0);
  EXPECT_EQ(f.Write("x"), -103);
  f.Close();
  EXPECT_FALSE(f.WriteFailed());
}

TEST(TextFileWrite, NullTextWritesNothing) {
  EXPECT_EQ(Written([](VRK_textFile& f) {
              EXPECT_EQ(f.Write(nullptr), 0);
              EXPECT_EQ(f.WriteUnwrapped(nullptr), 0);
              EXPECT_EQ(f.WriteIndented(nullptr), 0);
              EXPECT_EQ(f.GetStatus(), 0);
            }),
            "");
}

TEST(TextFileWrite, OtherModeDoesNotIndentAfterBreaks) {
  EXPECT_EQ(Written([](VRK_textFile& f) {
              f.SetLineWidth(6);
              f.Indent();
              f.Write("a\nb", 0);
              f.WriteUnwrapped("\nc", 0);
              f.Write(" dddd eeee", 0);
            }),
            "a\nb\nc dddd \neeee");
}

}  // namespace

}  // namespace text_file_test
