// The delimited text data file: one table of files read with their expected
// content or error, writing and reading back, the published sample files,
// and what a failed read or write leaves behind.
#include <gtest/gtest.h>

#include <glob.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "learning/data/data_file.h"
#include "learning/data/dataset.h"
#include "support/child_process.h"
#include "support/comma_locale.h"
#include "support/temp_files.h"

namespace data_file_test {

namespace {

// One line per variable: identifier, kind (i int, f float), state names in
// brackets when present, then the cells of the visible records with ? for a
// missing one.
std::string Dump(const VRK_dataset& data) {
  std::ostringstream out;
  for (int v = 0; v < data.GetNumberOfVariables(); v++) {
    if (v > 0) out << " | ";
    out << data.GetVariableId(v) << ':' << (data.IsDiscrete(v) ? 'i' : 'f');
    const std::vector<std::string>& names = data.GetStateNames(v);
    if (!names.empty()) {
      out << '[';
      for (size_t k = 0; k < names.size(); k++) out << (k > 0 ? "," : "") << names[k];
      out << ']';
    }
    out << '=';
    for (int r = 0; r < data.GetNumberOfRecords(); r++) {
      if (r > 0) out << ',';
      if (data.IsMissing(v, r))
        out << '?';
      else if (data.IsDiscrete(v))
        out << data.Int(v, r);
      else
        out << data.Float(v, r);
    }
  }
  return out.str();
}

struct FileCase {
  const char* name;
  const char* text;
  const char* expected;  // Dump of the data set, or the error text (<path>: the file's)
  bool header = true;
  const char* token = "*";
};

const FileCase kFileCases[] = {
    // Separators: the first of tab, comma, semicolon, space found in line 1.
    {"tab", "a\tb\n1\t2\n", "a:i=1 | b:i=2"},
    {"comma after blank", "a, b\n1,2\n", "a:i=1 | b:i=2"},
    {"blank kept before comma", "a ,b\n1,2\n", "a :i=1 | b:i=2"},
    {"comma before semicolon", "x;y,z\n1,2\n", "x;y:i=1 | z:i=2"},
    {"semicolon", "x;y\n1;2\n", "x:i=1 | y:i=2"},
    {"space", "x y\n1 2\n", "x:i=1 | y:i=2"},
    {"space runs not merged", "x y\n1  2\n", "Line 2: expected 2 columns of data but found 3"},
    {"tab inside quotes counts", "\"a\tb\",c\n1\n", "Unexpected character in the quoted string"},
    {"quoted tab", "\"a\tb\"\n1\n", "a\tb:i=1"},
    {"no separator", "abc\n1\n\n2\n", "abc:i=1,?,2"},
    {"crlf", "a,b\r\n1,2\r\n", "a:i=1 | b:i=2"},
    // Line ends of other programs: carriage returns alone (where the start
    // of the file holds no line feed, any of the three endings ends a line),
    // and a UTF-8 byte-order mark, which is no part of the first name.
    {"cr only", "a,b\r1,2\r3,*\r", "a:i=1,3 | b:i=2,?"},
    {"cr only without final end", "a\r1\r2", "a:i=1,2"},
    {"cr only, empty line", "a,b\r1,2\r\r3,4\r", "Line 3: expected 2 columns of data but found 1"},
    {"cr inside a line of a line-feed file", "a\n1\rx\n", "a:i[1\rx]=0"},
    {"byte-order mark", "\xEF\xBB\xBF" "a,b\n1,2\n", "a:i=1 | b:i=2"},
    {"byte-order mark, no header", "\xEF\xBB\xBF" "1,2\n", ":i=1 | :i=2", false},
    {"byte-order mark and cr", "\xEF\xBB\xBF" "id\r5\r", "id:i=5"},
    {"utf-16", "\xFF\xFE" "a", "The data file is UTF-16 text (it begins with a UTF-16 byte-order mark); data files are read as UTF-8 or Latin-1"},
    // Text that is not UTF-8 is Latin-1, converted; UTF-8 stays.
    {"latin-1", "caf\xE9,b\n\xE9t\xE9,1\n", "caf\xC3\xA9:i[\xC3\xA9t\xC3\xA9]=0 | b:i=1"},
    {"utf-8 kept", "caf\xC3\xA9\nna\xC3\xAFve\n", "caf\xC3\xA9:i[na\xC3\xAFve]=0"},
    {"one text either way", "a\n\xE9\n\xC3\xA9\nb\n", "a:i[b,\xC3\xA9]=1,1,0"},
    {"names equal once converted", "\xE9,\xC3\xA9\n1,2\n", "Duplicated column name: '\xC3\xA9'"},
    {"no final line feed", "a,b\n1,2\n3,*", "a:i=1,3 | b:i=2,?"},
    // Quoting.
    {"quoted separator", "a,b\n\"x,y\",1\n", "a:i[x,y]=0 | b:i=1"},
    {"doubled quote", "a\n\"say \"\"hi\"\"\"\n", "a:i[say \"hi\"]=0"},
    {"quote inside unquoted", "a\nx\"y\n", "a:i[x\"y]=0"},
    {"quote after blanks is plain", "a\n  \"x\n", "a:i[\"x]=0"},
    {"quoted blanks read as 0", "a\n\"  \"\n5\n", "a:i=0,5"},
    {"quoted identifiers", "\"a b\",\"c\"\n1,2\n", "a b:i=1 | c:i=2"},
    {"bad character after quote", "a,b\n\"x\"y,1\n", "Unexpected character in the quoted string"},
    {"line ends in quotes", "a,b\n\"x,1\n", "Unexpected endline in the quoted string"},
    // Missing values.
    {"token and empty fields", "a,b\n*,\n1,2\n", "a:i=?,1 | b:i=?,2"},
    {"token without case", "a,b\nNA, na\nnA,1\n", "a:i=?,? | b:i=?,1", true, "na"},
    {"quoted token is a state", "a\n\"*\"\n", "a:i[*]=0"},
    {"token with blank is a state", "a\n* \n1\n", "a:i[* ,1]=0,1"},
    {"minus one is the missing code", "a\n-1\n*\n2\n", "a:i=?,?,2"},
    {"minus one as text state", "a\n-1\nx\n", "a:i[-1,x]=0,1"},
    {"code and token in a column turned text", "a\n-1\n*\nx\n-1\n\n", "a:i[-1,x]=0,?,1,0,?"},
    {"float code in a column turned text", "a\n2.5\nnan\n\nx\n", "a:i[2.5,nan,x]=0,1,?,2"},
    {"int code in a column turned float", "a\n-1\n*\n2.5\n-1\n", "a:f=-1,?,2.5,-1"},
    {"all missing stays int", "a,b\n*,1\n,2\n", "a:i=?,? | b:i=1,2"},
    // Typed columns and state order.
    {"int becomes float", "a\n1\n2.5\n3\n", "a:f=1,2.5,3"},
    {"int becomes text", "a\n1\n2\nabc\n", "a:i[1,2,abc]=0,1,2"},
    {"float becomes text", "a\n0.1\n0.2\nabc\n", "a:i[0.1000000014901161,0.2000000029802322,abc]=0,1,2"},
    {"byte order of states", "a\nb\na\nB\n", "a:i[B,a,b]=2,1,0"},
    {"3 and 3.0 are two states", "a\nx\n3\n3.0\n", "a:i[3,3.0,x]=2,0,1"},
    {"trailing blank after number", "a\n3 \n", "a:i=3"},
    {"letter after number", "a\n3x\n", "a:i[3x]=0"},
    {"exponent int", "a\n1e3\n", "a:i=1000"},
    {"beyond 32 bits", "a\n1\n3000000000\n", "a:f=1,3e+09"},
    // Numbers that only their float makes whole keep an int column: a float
    // column of whole values alone would read back as an int column. An int
    // holds a whole number exactly, beyond the floats' precision.
    {"whole once a float",
     "a,b\n1.00000001,2.5\n-1e-60,-1e-60\n16777217.5,1.00000001\n16777217.0,0.25\n",
     "a:i=1,0,16777218,16777217 | b:f=2.5,-0,1,0.25"},
    {"only identifiers", "a,b\n", "a:i= | b:i="},
    // Without identifier line.
    {"no header", "1,2\n3,x\n", ":i=1,3 | :i[2,x]=0,1", false},
    {"no header error names line", "1,2\n3,4\n5\n", "Line 3: expected 2 columns of data but found 1", false},
    // Errors of line 1 and of the records.
    {"empty file", "", "Can't read first line of file <path>: the file is empty"},
    {"empty header", "\n1\n", "The header line is empty"},
    {"trailing separator", "a,b,\n1,2\n", "Trailing separator found in the header line"},
    // A float cannot hold it: an infinity would read as a missing cell.
    {"beyond the floats", "a\tb\n5\t1\n-1e60\t2\n", "Line 3: number out of the range of a float: '-1e60'"},
    {"beyond the floats in a float column", "a\n0.5\n3.5e38\n", "Line 3: number out of the range of a float: '3.5e38'"},
    {"beyond the doubles", "a\n1e999\n", "Line 2: number out of the range of a float: '1e999'"},
    {"largest float", "a\n3.4e38\n", "a:f=3.4e+38"},
    {"empty column name", "a, ,c\n1,2,3\n", "Column name 2 is empty"},
    {"duplicated name", "a,b,a\n1,2,3\n", "Duplicated column name: 'a'"},
    {"empty line among records", "a,b\n1,2\n\n3,4\n", "Line 3: expected 2 columns of data but found 1"},
    {"too many fields", "a,b\n1,2\n1,2,3\n", "Line 3: expected 2 columns of data but found 3"},
};

TEST(DataFile, TableOfFiles) {
  for (const FileCase& c : kFileCases) {
    std::string path = WriteTempFile("case.txt", c.text);
    VRK_datasetParseParams params;
    params.hasHeader = c.header;
    params.missingValueToken = c.token;
    VRK_dataset data;
    std::string error;
    int status = data.ReadFile(path.c_str(), &params, &error);
    std::string got = status == 0 ? Dump(data) : error;
    std::string expected = c.expected;
    size_t at = expected.find("<path>");
    if (at != std::string::npos) expected.replace(at, 6, path);
    EXPECT_EQ(got, expected) << c.name;
    EXPECT_EQ(status == 0, error.empty()) << c.name;
    if (status != 0) {
      EXPECT_EQ(status, -103) << c.name;
    }
  }
}

TEST(DataFile, LongFirstLineWithoutSeparator) {
  VRK_dataset data;
  std::string error;
  std::string name128(128, 'a'), name129(129, 'a');
  std::string path = WriteTempFile("long.txt", name128 + "\n1\n");
  EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0);
  EXPECT_EQ(data.GetVariableId(0), name128);
  path = WriteTempFile("long.txt", name129 + "\n1\n");
  EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "First line has more than 128 characters and no separators were found");
}

TEST(DataFile, MissingCodesOfTheOptions) {
  // Every column takes the options' code of its kind, and a field equal to
  // it reads as missing, as the token does.
  VRK_datasetParseParams params;
  params.missingInt = -9;
  params.missingFloat = -99.0f;
  VRK_dataset data;
  std::string error;
  std::string path = WriteTempFile("codes.txt", "a,b,c\n1,1.5,-9\n*,*,*\n2,-99,3\n");
  ASSERT_EQ(data.ReadFile(path.c_str(), &params, &error), 0) << error;
  EXPECT_EQ(data.GetMissingInt(0), -9);
  EXPECT_EQ(data.Int(0, 1), -9);
  EXPECT_EQ(data.GetMissingFloat(1), -99.0f);
  EXPECT_EQ(data.Float(1, 1), -99.0f);
  EXPECT_TRUE(data.IsMissing(1, 2));
  EXPECT_EQ(data.GetMissingInt(2), -9);
  EXPECT_TRUE(data.IsMissing(2, 0));
  EXPECT_TRUE(data.IsMissing(2, 1));
  EXPECT_FALSE(data.IsMissing(2, 2));
}

// Many columns: every identifier found at its column, a repeated one
// refused by name however far from the first.
TEST(DataFile, ManyColumns) {
  const int n = 30000;
  std::string header, record;
  for (int c = 0; c < n; c++) {
    header += (c > 0 ? "," : "") + std::string("c") + std::to_string(c);
    record += (c > 0 ? "," : "") + std::to_string(c % 3);
  }
  VRK_dataset data;
  std::string error, path = WriteTempFile("wide.txt", header + "\n" + record + "\n");
  ASSERT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  ASSERT_EQ(data.GetNumberOfVariables(), n);
  for (int c = 0; c < n; c += 7) {
    EXPECT_EQ(data.FindVariable("c" + std::to_string(c)), c);
    EXPECT_EQ(data.Int(c, 0), c % 3);
  }
  path = WriteTempFile("wide.txt", header + ",c17\n" + record + ",1\n");
  EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "Duplicated column name: 'c17'");
  EXPECT_EQ(data.GetNumberOfVariables(), n);
}

// A NUL byte would cut its field short: the line is refused, wherever the
// byte stands, also past the first chunk of a long line; UTF-16 text with
// its byte-order mark is named as such.
TEST(DataFile, NulBytesAreRefused) {
  const std::string longLine = "a,b\n" + std::string(3 << 20, 'q') + std::string("\0", 1) + ",1\n";
  static const char utf16[] = "\xFF\xFE" "a\0,\0b\0\n\0" "1\0,\0" "2\0\n\0";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {std::string("a,b\n12\0" "34,5\n", 12), "Line 2 holds a NUL byte, which no data file holds"},
      {std::string("a\0b\n1\n", 7), "Line 1 holds a NUL byte, which no data file holds"},
      {std::string("a\n1\n\0\n", 7), "Line 3 holds a NUL byte, which no data file holds"},
      {longLine, "Line 2 holds a NUL byte, which no data file holds"},
      {std::string(utf16, sizeof utf16 - 1),
       "The data file is UTF-16 text (it begins with a UTF-16 byte-order mark); data files are read as UTF-8 or Latin-1"},
  };
  for (const auto& c : cases) {
    VRK_dataset data;
    std::string error, path = WriteTempFile("nul.txt", c.text);
    EXPECT_EQ(data.ReadFile(path.c_str(), nullptr, &error), -103) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

// Input without end is refused without being gathered, in a child whose
// address space the input would soon fill: NUL bytes (a device such as
// /dev/zero, a binary file) at the first one, ordinary text without a line
// end once its next growth passes the memory there is, with -42 and the
// size it needed. Neither touches the data set.
TEST(DataFile, InputWithoutEndIsRefused) {
  tarsk_test::ChildOutcome zero = tarsk_test::RunInChild([] {
    if (!tarsk_test::LimitAddressSpace(32LL << 20)) return 77;
    VRK_dataset data;
    data.AddIntVariable("kept");
    std::string error;
    if (data.ReadFile("/dev/zero", nullptr, &error) != -103) return 1;
    if (error != "Line 1 holds a NUL byte, which no data file holds") return 2;
    return data.GetNumberOfVariables() == 1 && data.GetVariableId(0) == "kept" ? 0 : 3;
  });
  ASSERT_TRUE(zero.exited);
  if (zero.status == 77) GTEST_SKIP() << "no address-space limit under the sanitizers";
  EXPECT_EQ(zero.status, 0);
  tarsk_test::ChildOutcome endless = tarsk_test::RunInChild([] {
    if (!tarsk_test::LimitAddressSpace(192LL << 20)) return 77;
    int fds[2];
    if (pipe(fds) != 0) return 4;
    std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([fd = fds[1]] {
      std::string text(1 << 16, 'a');
      while (write(fd, text.data(), text.size()) > 0) {
      }
      close(fd);
    });
    VRK_dataset data;
    data.AddIntVariable("kept");
    std::string error;
    int status = data.ReadFile(("/dev/fd/" + std::to_string(fds[0])).c_str(), nullptr, &error);
    close(fds[0]);  // the writer stops
    writer.join();
    if (status != -42) return 1;
    const std::string start = "Line 1 of the data file needs ";
    if (error.compare(0, start.size(), start) != 0) return 2;
    if (error.find(tarsk_test::kLeftUnderLimit) == std::string::npos) return 3;
    return data.GetNumberOfVariables() == 1 ? 0 : 5;
  });
  ASSERT_TRUE(endless.exited);
  EXPECT_EQ(endless.status, 0);
}

// Takes (and never gives back) the free blocks of the heap, largest first,
// so that what a process forked from a long test run allocates next needs
// address space of its own. A size that no free block holds any more is
// left for the next smaller one.
void HoldFreeHeap() {
  for (size_t size = size_t{16} << 20; size >= 4096; size /= 2) {
    size_t left = mallinfo2().fordblks;
    while (left >= size) {
      if (malloc(size - 64) == nullptr) break;
      size_t now = mallinfo2().fordblks;
      if (now + size / 2 > left) break;  // the heap grew instead
      left = now;
    }
  }
}

// A file whose records need more memory than is left is refused with -42,
// naming the file, its size, the line the read had reached, what it asked
// for and the memory that was left; the data set is as it was.
TEST(DataFile, RecordsBeyondTheMemoryLeftAreRefusedWithTheSizes) {
  const std::string path = TempFilePath("many_records.txt");
  {
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("a,b,c,d\n", out);
    for (int r = 0; r < (1 << 21); r++) std::fputs("1,2,3,4\n", out);
    std::fclose(out);
  }
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_dataset data;
    data.AddIntVariable("kept");
    std::string error;
    // The heap the tests before freed, which the forked child holds, is
    // taken first: the read would fill it below the limit.
    HoldFreeHeap();
    if (!tarsk_test::LimitAddressSpace(24LL << 20)) return 77;
    if (data.ReadFile(path.c_str(), nullptr, &error) != -42) return 1;
    // The file is 8 + 2^21 * 8 bytes: 16.8 MB.
    const std::string start = "Out of memory reading the data file " + path + " (16.8 MB) at line ";
    if (error.compare(0, start.size(), start) != 0) return 2;
    // What the read asked for when it was refused, and what was left.
    if (error.find(": it asked for ", start.size()) == std::string::npos ||
        (error.find(" more, and only ") == std::string::npos &&
         error.find(" more, which the system refused with ") == std::string::npos) ||
        error.find(" of memory ") == std::string::npos)
      return 3;
    return data.GetNumberOfVariables() == 1 ? 0 : 4;
  });
  std::remove(path.c_str());
  ASSERT_TRUE(child.exited);
  if (child.status == 77) GTEST_SKIP() << "no address-space limit under the sanitizers";
  EXPECT_EQ(child.status, 0);
}

TEST(DataFile, LinesLongerThanTheReadBuffer) {
  // Lines crossing the reader's buffer boundary, and a very long text.
  std::string text = "a,b\n";
  std::string big(3 << 20, 'q');
  text += big + ",1\n";
  for (int i = 0; i < 100000; i++) text += "s" + std::to_string(i % 7) + "," + std::to_string(i) + "\n";
  std::string path = WriteTempFile("big.txt", text);
  VRK_dataset data;
  std::string error;
  ASSERT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  ASSERT_EQ(data.GetNumberOfRecords(), 100001);
  EXPECT_TRUE(data.GetStateNames(0)[0] == big);
  EXPECT_EQ(data.Int(0, 0), 0);
  for (int i = 0; i < 100000; i += 997) {
    EXPECT_EQ(data.GetStateNames(0)[data.Int(0, i + 1)], "s" + std::to_string(i % 7));
    EXPECT_EQ(data.Int(1, i + 1), i);
  }
}

// Numbers read exactly as strtod reads them, whatever their digits (up to the
// largest float; beyond it the read fails, see the table of files).
TEST(DataFile, NumbersAsTheStandardLibraryReadsThem) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> digit(0, 9), length(1, 19), point(-1, 19), sign(0, 3);
  std::vector<std::string> texts = {"0.1", "-0", "1.", ".5", "-.25", "+7.0", "0.000001", "123456789012345.6",
                                    "9007199254740993", "1e-3", "0x1p3", "00012.5000", "3.4028235e38"};
  for (int i = 0; i < 3000; i++) {
    std::string t = sign(rng) == 0 ? "-" : "";
    int n = length(rng), dot = point(rng);
    for (int k = 0; k < n; k++) {
      if (k == dot) t += '.';
      t += static_cast<char>('0' + digit(rng));
    }
    texts.push_back(t);
  }
  std::string file = "x\n2.5\n";
  for (const std::string& t : texts) file += t + "\n";
  VRK_dataset data;
  std::string error, path = WriteTempFile("numbers.txt", file);
  ASSERT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  ASSERT_FALSE(data.IsDiscrete(0));
  for (size_t i = 0; i < texts.size(); i++) {
    float expected = static_cast<float>(std::strtod(texts[i].c_str(), nullptr));
    float got = data.Float(0, static_cast<int>(i) + 1);
    EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << texts[i];
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << texts[i];
  }
}

TEST(DataFile, WriteThenReadGivesTheSameData) {
  VRK_dataset data;
  ASSERT_EQ(data.AddIntVariable("plain"), 0);
  ASSERT_EQ(data.AddIntVariable("with,comma"), 0);
  ASSERT_EQ(data.AddFloatVariable("x \"quoted\""), 0);
  ASSERT_EQ(data.AddIntVariable(" lead"), 0);
  data.SetNumberOfRecords(4);
  ASSERT_EQ(data.SetStateNames(1, {"a,b", "q\"uote", " blank", "*", "zz"}), 0);
  int plain[] = {-1, 3, 0, 7};
  int named[] = {0, 1, 2, 3};
  float x[] = {1.5f, -2.0f, 1e-5f, 0};
  for (int r = 0; r < 4; r++) {
    data.SetInt(0, r, plain[r]);
    data.SetInt(1, r, named[r]);
    data.SetFloat(2, r, x[r]);
    data.SetInt(3, r, r);
  }
  data.SetMissing(2, 3);
  data.SetMissing(3, 0);
  // (Line 1 decides the separator by the first of tab, comma, semicolon and
  // blank found anywhere in it, so a blank or semicolon separator cannot
  // carry an identifier with a comma.)
  for (char separator : {'\t', ','}) {
    VRK_datasetWriteParams params;
    params.separator = separator;
    std::string path = TempFilePath("round.txt"), error;
    ASSERT_EQ(data.WriteFile(path.c_str(), &params, &error), 0) << error;
    VRK_dataset back;
    ASSERT_EQ(back.ReadFile(path.c_str(), nullptr, &error), 0) << error << "\n" << ReadWholeFile(path);
    // plain has no names and its -1 is the missing code; the names come
    // back sorted (unused zz dropped), the cells follow them.
    EXPECT_EQ(Dump(back),
              "plain:i=?,3,0,7 | with,comma:i[ blank,*,a,b,q\"uote]=2,3,0,1 | x \"quoted\":f=1.5,-2,1e-05,? | "
              " lead:i=?,1,2,3")
        << "separator " << static_cast<int>(separator) << "\n"
        << ReadWholeFile(path);
  }
}

// A reader takes the separator from line 1, quoted parts included. A file of
// one column has no separator of its own, so an identifier (or first cell)
// with a blank or comma once made it read back as more columns; a file of
// several columns whose line 1 holds a separator that comes before the one
// written cannot be written so that it reads back, and is refused.
// A reader types a column by its fields in record order: a state name must
// come back as that state, or the data set is not written at all.
TEST(DataFile, WrittenStatesReadBackOrAreNotWritten) {
  struct Case {
    std::vector<std::string> names;
    std::vector<int> cells;
    const char* back;   // Dump of the file read back, or the refusal
  } cases[] = {
      {{"", "a"}, {1, 0}, "variable 'x' has an empty state name, which reads back as a missing value"},
      {{"1e3", "abc"}, {0, 1}, "state '1e3' of variable 'x' reads back as the number 1000"},
      {{"1e3", "abc"}, {1, 0}, "x:i[1e3,abc]=1,0"},
      {{"-0", "a"}, {0, 1}, "state '-0' of variable 'x' reads back as the number 0"},
      {{"2.5", "x", "3"}, {2, 0, 1}, "x:i[2.5,3,x]=1,0,2"},
      {{"1", "2"}, {0, 1}, "the state names of variable 'x' are all numbers, which read back as other cells"},
      {{"0", "1"}, {1, 0, 1}, "x:i=1,0,1"},
      {{"*", " b"}, {0, 1}, "x:i[ b,*]=1,0"},
  };
  for (const Case& c : cases) {
    VRK_dataset data;
    ASSERT_EQ(data.AddIntVariable("x"), 0);
    data.SetNumberOfRecords(static_cast<int>(c.cells.size()));
    ASSERT_EQ(data.SetStateNames(0, c.names), 0);
    for (size_t r = 0; r < c.cells.size(); r++) data.SetInt(0, static_cast<int>(r), c.cells[r]);
    std::string path = WriteTempFile("states.txt", "old\n"), error;
    int status = data.WriteFile(path.c_str(), nullptr, &error);
    if (status != 0) {
      EXPECT_EQ(status, -103) << c.back;
      EXPECT_EQ(error, "Can't write data file, " + std::string(c.back) + ": " + path);
      EXPECT_EQ(ReadWholeFile(path), "old\n") << c.back;
      continue;
    }
    VRK_dataset back;
    ASSERT_EQ(back.ReadFile(path.c_str(), nullptr, &error), 0) << error;
    EXPECT_EQ(Dump(back), c.back) << ReadWholeFile(path);
  }
}

TEST(DataFile, LineOneShowsTheSeparatorToAReader) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::string> names;  // state names of the first variable
    bool header;
    char separator;
    const char* written;  // the file, or nullptr when the write is refused
  };
  const Case cases[] = {
      {{"id 1"}, {"NA,\"y,z\",4.5", "b c"}, true, '\t', "\"id 1\"\n\"NA,\"\"y,z\"\",4.5\"\n\"b c\"\n"},
      {{"id"}, {"b c", "x,y"}, false, '\t', "\"b c\"\nx,y\n"},
      {{"id"}, {"b c", "x"}, true, '\t', "id\nb c\nx\n"},
      {{"a,b", "c"}, {"x", "y"}, true, '\t', "a,b\tc\nx\t1\ny\t1\n"},
      {{"a\tb", "c"}, {"x", "y"}, true, ',', nullptr},
      {{"a", "c"}, {"x;y", "z"}, false, ' ', nullptr},
      // Quoting makes a 120-character identifier longer than the 128
      // characters a reader accepts on a line 1 without separator.
      {{std::string(120, 'q') + "\"\"\"\"\""}, {"x", "y"}, true, '\t', nullptr},
  };
  for (const Case& c : cases) {
    VRK_dataset data;
    for (const std::string& id : c.ids) ASSERT_EQ(data.AddIntVariable(id), 0);
    data.SetNumberOfRecords(2);
    ASSERT_EQ(data.SetStateNames(0, c.names), 0);
    for (int r = 0; r < 2; r++) {
      data.SetInt(0, r, r);
      if (c.ids.size() > 1) data.SetInt(1, r, 1);
    }
    VRK_datasetWriteParams params;
    params.hasHeader = c.header;
    params.separator = c.separator;
    std::string path = WriteTempFile("line-one.txt", "old\n"), error;
    int status = data.WriteFile(path.c_str(), &params, &error);
    if (c.written == nullptr) {
      EXPECT_EQ(status, -103) << c.ids[0];
      EXPECT_EQ(error.rfind("Can't write data file, line 1 ", 0), 0u) << error;
      EXPECT_EQ(ReadWholeFile(path), "old\n");
      continue;
    }
    ASSERT_EQ(status, 0) << error;
    EXPECT_EQ(ReadWholeFile(path), c.written);
    VRK_datasetParseParams read;
    read.hasHeader = c.header;
    VRK_dataset back;
    ASSERT_EQ(back.ReadFile(path.c_str(), &read, &error), 0) << error << "\n" << ReadWholeFile(path);
    ASSERT_EQ(back.GetNumberOfVariables(), data.GetNumberOfVariables()) << ReadWholeFile(path);
    if (c.header) {
      EXPECT_EQ(back.GetVariableId(0), c.ids[0]);
    }
    EXPECT_EQ(back.GetStateNames(0), c.names);
  }
}

// A reader drops the carriage return that ends a line (files written with
// CR LF): a state name ending in one lost it when it was the last field. A
// line break cannot be carried at all, so such a name is refused.
TEST(DataFile, NamesWithLineEndings) {
  VRK_dataset data;
  ASSERT_EQ(data.AddIntVariable("a"), 0);
  ASSERT_EQ(data.AddIntVariable("b\rc"), 0);
  data.SetNumberOfRecords(2);
  ASSERT_EQ(data.SetStateNames(1, {"x\r\r", "y"}), 0);
  data.SetInt(1, 0, 0);
  data.SetInt(1, 1, 1);
  std::string path = WriteTempFile("endings.txt", "old\n"), error;
  ASSERT_EQ(data.WriteFile(path.c_str(), nullptr, &error), 0) << error;
  VRK_dataset back;
  ASSERT_EQ(back.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  EXPECT_EQ(back.GetVariableId(1), "b\rc");
  EXPECT_EQ(back.GetStateNames(1), (std::vector<std::string>{"x\r\r", "y"}));

  ASSERT_EQ(data.SetStateNames(1, {"x\ny", "z"}), 0);
  EXPECT_EQ(data.WriteFile(path.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "Can't write data file, an identifier or state name holds a line break: " + path);
  VRK_dataset unchanged;
  ASSERT_EQ(unchanged.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  EXPECT_EQ(unchanged.GetStateNames(1), (std::vector<std::string>{"x\r\r", "y"}));
}

TEST(DataFile, WrittenText) {
  VRK_dataset data;
  data.AddIntVariable("a");
  data.AddFloatVariable("b");
  data.SetNumberOfRecords(3);
  data.SetInt(0, 0, 1);
  data.SetFloat(1, 0, 123456.7f);
  data.SetInt(0, 1, 2);
  data.SetFloat(1, 1, 0.25f);
  data.SetRecordSubset({1, 0});
  std::string path = TempFilePath("written.txt"), error;
  ASSERT_EQ(data.WriteFile(path.c_str(), nullptr, &error), 0);
  // Only the visible records, in subset order; a float with the fewest
  // digits that read back as the same float (six digits would give 123457).
  EXPECT_EQ(ReadWholeFile(path), "a\tb\n2\t0.25\n1\t123456.7\n");
  VRK_dataset back;
  ASSERT_EQ(back.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  EXPECT_EQ(back.Float(1, 1), 123456.7f);
  VRK_datasetWriteParams params;
  params.hasHeader = false;
  params.missingValueToken = "NA";
  params.floatFormat = "%.16g";
  data.UseAllRecords();
  ASSERT_EQ(data.WriteFile(path.c_str(), &params, &error), 0);
  EXPECT_EQ(ReadWholeFile(path), "1\t123456.703125\n2\t0.25\nNA\tNA\n");
  VRK_dataset ints;
  ints.AddIntVariable("n", 5);
  ints.SetNumberOfRecords(4);
  int values[] = {-45, 2147483647, -2147483647 - 1, 5};
  for (int r = 0; r < 4; r++) ints.SetInt(0, r, values[r]);
  ASSERT_EQ(ints.WriteFile(path.c_str(), nullptr, &error), 0);
  EXPECT_EQ(ReadWholeFile(path), "n\n-45\n2147483647\n-2147483648\n*\n");
  VRK_dataset empty;
  ASSERT_EQ(empty.WriteFile(path.c_str(), nullptr, &error), 0);
  EXPECT_EQ(ReadWholeFile(path), "");
}

// A C++ caller whose locale writes a decimal comma (never set to "C") reads
// and writes the same files: numbers with a point, the names of a column of
// floats turned text, floats written by default and by a printf format, and
// state names that read back as numbers, which are refused alike.
TEST(DataFile, NumbersAreTheSameUnderADecimalCommaLocale) {
  tarsk_test::CommaLocale comma;
  if (!comma.Ready()) GTEST_SKIP() << comma.Why();
  std::string path = WriteTempFile("comma.txt", "x\ty\tz\n0.5\t1e3\t0.1\n-2.25\t2\tabc\n");
  tarsk_test::CommaLocale::Scope scope(comma);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%g", 0.5);
  ASSERT_STREQ(probe, "0,5") << comma.Why();

  VRK_dataset data;
  std::string error;
  ASSERT_EQ(data.ReadFile(path.c_str(), nullptr, &error), 0) << error;
  // 0.1 as a float is 0.100000001490116119384765625: its 16 digits name it.
  EXPECT_EQ(Dump(data), "x:f=0.5,-2.25 | y:i=1000,2 | z:i[0.1000000014901161,abc]=0,1");

  ASSERT_EQ(data.WriteFile(path.c_str(), nullptr, &error), 0) << error;
  EXPECT_EQ(ReadWholeFile(path), "x\ty\tz\n0.5\t1000\t0.1000000014901161\n-2.25\t2\tabc\n");
  VRK_datasetWriteParams params;
  params.floatFormat = "%g";
  ASSERT_EQ(data.WriteFile(path.c_str(), &params, &error), 0) << error;
  EXPECT_EQ(ReadWholeFile(path), "x\ty\tz\n0.5\t1000\t0.1000000014901161\n-2.25\t2\tabc\n");

  // Names that are all numbers would read back as a float column.
  VRK_dataset named;
  ASSERT_EQ(named.AddIntVariable("v"), 0);
  named.SetNumberOfRecords(2);
  ASSERT_EQ(named.SetStateNames(0, {"0.5", "1.5"}), 0);
  named.SetInt(0, 0, 0);
  named.SetInt(0, 1, 1);
  EXPECT_EQ(named.WriteFile(path.c_str(), nullptr, &error), -103);
  EXPECT_NE(error.find("the state names of variable 'v' are all numbers"), std::string::npos) << error;
  std::remove(path.c_str());
}

TEST(DataFile, FailedReadAndWriteLeaveEverythingAsItWas) {
  VRK_dataset data;
  std::string error;
  std::string good = WriteTempFile("good.txt", "a,b\nx,1\ny,2\n");
  ASSERT_EQ(data.ReadFile(good.c_str(), nullptr, &error), 0);
  std::string before = Dump(data);
  std::string bad = WriteTempFile("bad.txt", "c,d\nz,1\n1\n");
  EXPECT_EQ(data.ReadFile(bad.c_str(), nullptr, &error), -103);
  EXPECT_EQ(Dump(data), before);
  std::string missing = TempFilePath("no-such-file.txt");
  EXPECT_EQ(data.ReadFile(missing.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "Can't open data file: " + missing + ": No such file or directory");
  EXPECT_EQ(Dump(data), before);
  // A folder opens for reading but cannot be read: refused with the reason,
  // never read as an empty or cut-short file.
  std::string folder = ::testing::TempDir();
  EXPECT_EQ(data.ReadFile(folder.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "Can't open data file: " + folder + ": Is a directory");
  EXPECT_EQ(Dump(data), before);
  // A file that opens and fails at its first read (address 0 of this
  // process's memory is not mapped): the system's reason is given.
  EXPECT_EQ(data.ReadFile("/proc/self/mem", nullptr, &error), -103);
  EXPECT_EQ(error, "Error while reading the data file: Input/output error");
  EXPECT_EQ(Dump(data), before);

  std::string target = WriteTempFile("target.txt", "old content\n");
  std::string inMissingFolder = TempFilePath("no-folder") + "/x.txt";
  EXPECT_EQ(data.WriteFile(inMissingFolder.c_str(), nullptr, &error), -103);
  EXPECT_EQ(error, "Can't open data file: " + inMissingFolder + ": No such file or directory");
  // A write that fails half way (file size limit): reported, the target
  // keeps its old content and no temporary file is left.
  for (int r = 0; r < 20000; r++) data.AddEmptyRecord();
  struct rlimit limit, small;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  small = limit;
  small.rlim_cur = 4096;
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int status = data.WriteFile(target.c_str(), nullptr, &error);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(status, -101);
  EXPECT_EQ(error, "Could not write data file " + target + ": File too large; the file was left as it was");
  glob_t left;
  const std::string targetFolder = target.substr(0, target.rfind('/') + 1);
  EXPECT_EQ(glob((targetFolder + ".target.txt*").c_str(), 0, nullptr, &left), GLOB_NOMATCH);
  globfree(&left);
  EXPECT_EQ(ReadWholeFile(target), "old content\n");
}

// Seeded random files made of the characters that matter to the format:
// every read either succeeds, and then writing and reading back gives the
// same data, or fails with one of the reader's messages.
TEST(DataFile, RandomFilesReadOrFailCleanly) {
  const char alphabet[] = {'a', 'B', '1', '0', '-', '.', 'e', '*', '"', ',', ';', ' ', '\t', '\n', '\r', 'x'};
  const std::vector<std::string> messages = {
      "Can't read first line of file", "The header line is empty", "Trailing separator found in the header line",
      "Unexpected character in the quoted string", "Unexpected endline in the quoted string", "Column name",
      "Duplicated column name: ", "Line ", "First line has more than 128 characters"};
  std::mt19937 rng(29);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1), small(1, 4), rows(0, 6),
      percent(0, 99);
  // Mostly well-formed tables (fields of the alphabet but line ends, joined
  // by commas), with a character of the whole alphabet slipped in now and
  // then.
  auto field = [&]() {
    std::string f;
    for (int n = small(rng); n > 0; n--) {
      char c = alphabet[pick(rng)];
      if (c != '\n' && c != '\r' && c != ',' && c != '"') f += c;
    }
    return f;
  };
  int succeeded = 0, compared = 0;
  for (int i = 0; i < 120; i++) {
    int columns = small(rng);
    std::string text;
    for (int r = rows(rng); r >= 0; r--) {
      for (int c = 0; c < columns; c++) {
        if (c > 0) text += ',';
        text += field();
        if (percent(rng) < 4) text += alphabet[pick(rng)];
      }
      text += '\n';
    }
    VRK_datasetParseParams params;
    params.hasHeader = i % 3 != 0;
    VRK_dataset data;
    std::string error, path = WriteTempFile("random.txt", text);
    if (data.ReadFile(path.c_str(), &params, &error) != 0) {
      bool known = false;
      for (const std::string& m : messages) known = known || error.compare(0, m.size(), m) == 0;
      EXPECT_TRUE(known) << error;
      continue;
    }
    succeeded++;
    // Only files whose identifiers survive a round trip are compared
    // (empty identifiers do not, nor those holding line ends).
    bool comparable = params.hasHeader;
    for (int v = 0; v < data.GetNumberOfVariables(); v++) {
      const std::string& id = data.GetVariableId(v);
      comparable = comparable && !id.empty() && id.find_first_of("\r\n,") == std::string::npos;
      for (const std::string& name : data.GetStateNames(v))
        comparable = comparable && !name.empty() && name.find_first_of("\r\n") == std::string::npos;
    }
    if (!comparable) continue;
    compared++;
    std::string out = TempFilePath("random-out.txt");
    ASSERT_EQ(data.WriteFile(out.c_str(), nullptr, &error), 0) << error;
    VRK_dataset back;
    ASSERT_EQ(back.ReadFile(out.c_str(), nullptr, &error), 0) << error << "\n" << text;
    EXPECT_EQ(Dump(back), Dump(data)) << text;
  }
  EXPECT_GT(succeeded, 35);
  EXPECT_GT(compared, 20);
}

// Every published sample reads as it stands; the malformed ones fail with
// the reader's message.
TEST(DataFile, PublishedSamples) {
  const std::string dir = std::string(TARSK_TEST_DATA) + "/learning/";
  struct Sample {
    const char* file;
    int records, variables;
    const char* error;
  } samples[] = {
      {"asia3.csv", 934, 8, nullptr},
      {"asia3-faulty.csv", 37, 8, nullptr},
      {"EM.csv", 500, 4, nullptr},
      {"database_missingvalue.csv", 9, 6, nullptr},
      {"asia_250_1.csv", 250, 8, nullptr},
      {"asia3_withguill.csv", 0, 0, "Unexpected endline in the quoted string"},
  };
  for (const Sample& s : samples) {
    VRK_dataset data;
    std::string error;
    VRK_datasetParseParams params;
    if (std::string(s.file) == "EM.csv") params.missingValueToken = "?";
    int status = data.ReadFile((dir + s.file).c_str(), &params, &error);
    if (s.error != nullptr) {
      EXPECT_EQ(status, -103) << s.file;
      EXPECT_EQ(error, s.error) << s.file;
      continue;
    }
    ASSERT_EQ(status, 0) << s.file << ": " << error;
    EXPECT_EQ(data.GetNumberOfRecords(), s.records) << s.file;
    EXPECT_EQ(data.GetNumberOfVariables(), s.variables) << s.file;
  }
  VRK_dataset em;
  std::string error;
  VRK_datasetParseParams params;
  params.missingValueToken = "?";
  ASSERT_EQ(em.ReadFile((dir + "EM.csv").c_str(), &params, &error), 0);
  int missing[4] = {0, 0, 0, 0};
  for (int v = 0; v < 4; v++)
    for (int r = 0; r < 500; r++) missing[v] += em.IsMissing(v, r) ? 1 : 0;
  EXPECT_EQ(missing[0], 200);
  EXPECT_EQ(missing[1], 300);
  EXPECT_EQ(missing[2], 200);
  EXPECT_EQ(missing[3], 100);
  VRK_dataset faulty;
  ASSERT_EQ(faulty.ReadFile((dir + "asia3-faulty.csv").c_str(), nullptr, &error), 0);
  EXPECT_EQ(faulty.GetStateNames(faulty.FindVariable("smoking")),
            (std::vector<std::string>{"BEURK", "false", "true"}));
}

}  // namespace

}  // namespace data_file_test
