// Reading a delimited text data file into a VRK_dataset.
//
// Line 1 decides the separator (tab, else comma, else semicolon, else space,
// else none) and, by default, holds the column identifiers. Every column
// starts as an int column and changes kind by the first field that demands
// it: a number that is not a 32-bit integer, neither as written nor once
// rounded to the float a cell holds, makes it a float column, a field
// that is not a number makes it a text column, whose distinct texts become
// the sorted state names once the file has been read.
//
// A cell is missing when its field is empty or the missing-value token, and
// also when its number equals the missing code of its column (the options'
// int code in an int column, their float code in a float column): a missing
// cell is a cell holding its column's code, one meaning that every learner,
// the validator and the instance counts share. The read is made into a fresh
// data set that replaces the caller's only when the whole file has been
// read.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/memory_budget.h"
#include "foundation/number_text.h"
#include "foundation/quoted_value.h"
#include "foundation/system_calls.h"
#include "foundation/text_encoding.h"
#include "learning/data/data_file.h"
#include "learning/data/dataset.h"
#include "learning/data/dataset_reader.h"

namespace {

// The mark of an empty field (or the token) in an int column while the file
// is read; it becomes the column's missing code at the end.
constexpr int kEmptyField = std::numeric_limits<int>::min();
constexpr size_t kChunk = 1 << 20;
constexpr const char* kUtf16Text =
    "The data file is UTF-16 text (it begins with a UTF-16 byte-order mark); data files are read as UTF-8 or Latin-1";

// A file that ends before its first line: VRK_dataset::ReadFile adds the
// path.
constexpr const char* kNoFirstLine = "Can't read first line of file";

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// "inf" or "infinity" in any case, after an optional sign: what strtod reads
// as an infinity by its spelling rather than by overflow.
bool IsInfinityText(const char* s) {
  if (*s == '-' || *s == '+') s++;
  return AsciiLower(s[0]) == 'i' && AsciiLower(s[1]) == 'n' && AsciiLower(s[2]) == 'f';
}

// Whether the text equals the token (given in lower case) without regard to
// case.
bool MatchesToken(const char* a, size_t n, const std::string& lowerToken) {
  if (n != lowerToken.size()) return false;
  for (size_t i = 0; i < n; i++)
    if (AsciiLower(a[i]) != lowerToken[i]) return false;
  return true;
}

// A plain decimal number ([sign] digits [. digits], at most 15 significant
// digits, followed by nothing but spaces), exactly as strtod reads it: the
// digits form an integer below 2^53 and the power of ten is exact, so one
// division rounds correctly. False when the text needs strtod.
bool ParsePlainDecimal(const char* s, double& out) {
  static const double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = s;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long mantissa = 0;
  int digits = 0, decimals = 0;
  bool any = false;
  while (*p == '0') {
    p++;
    any = true;
  }
  while (*p >= '0' && *p <= '9') {
    mantissa = mantissa * 10 + (*p++ - '0');
    any = true;
    if (++digits > 15) return false;
  }
  if (*p == '.') {
    p++;
    while (*p >= '0' && *p <= '9') {
      if (mantissa == 0 && *p == '0') {
        any = true;
        if (++decimals > 15) return false;
        p++;
        continue;
      }
      mantissa = mantissa * 10 + (*p++ - '0');
      any = true;
      decimals++;
      if (++digits > 15 || decimals > 15) return false;
    }
  }
  if (!any) return false;
  while (*p == ' ') p++;
  if (*p != '\0') return false;
  double value = static_cast<double>(mantissa) / kPowers[decimals];
  out = negative ? -value : value;
  return true;
}

// A whole 32-bit integer of optional sign and decimal digits followed by
// nothing but spaces, as strtod would read it; false when the text needs
// strtod.
bool ParsePlainInt(const char* s, int& out) {
  const char* p = s;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + (*p++ - '0');
    if (++digits > 10) return false;
  }
  while (*p == ' ') p++;
  if (*p != '\0') return false;
  if (negative) value = -value;
  if (value <= std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(value);
  return true;
}

// Whether the number is a whole 32-bit int other than INT_MIN, the mark of
// an empty field.
bool AsInt32(double x, int& out) {
  if (!(x > std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())) return false;
  out = static_cast<int>(x);
  return static_cast<double>(out) == x;
}

}  // namespace

// What a column needs once it is no longer an int column (a file may have
// a million int columns that never need it).
struct ColumnExtra {
  // A cell missing by its number (the int code) is a number all the same:
  // should the column turn float or text, it becomes that number or the
  // state of its text, as the same field read later would, while the cells
  // of empty fields and tokens stay missing. An int column marks those cells
  // kEmptyField until the end of the read; a float column, whose every
  // number is a value, lists their records here (ascending).
  std::vector<int> emptyFields;
  // The distinct texts of a text column in first-appearance order, and an
  // index over them once there are more than a handful (fewer are
  // scanned), made anew whenever the texts move.
  std::vector<std::string> texts;
  std::unordered_map<std::string_view, int> index;
};

struct VRK_datasetReader::Column {
  enum Kind : char { kInt, kFloat, kText } kind = kInt;
  std::unique_ptr<ColumnExtra> extra;
};

VRK_datasetReader::VRK_datasetReader(VRK_dataset& data, FILE* file, const VRK_datasetParseParams& params,
                                     size_t sizeHint)
    : data_(data), file_(file), params_(params), sizeHint_(sizeHint), chunk_(kChunk + 1) {
  for (char c : params.missingValueToken) lowerToken_ += AsciiLower(c);
}

VRK_datasetReader::~VRK_datasetReader() = default;

bool VRK_datasetReader::Fail(const std::string& message) {
  error_ = message;
  return false;
}

std::string VRK_datasetReader::ReadErrorText() const {
  std::string text = "Error while reading the data file";
  if (readErrno_ != 0) text += std::string(": ") + std::strerror(readErrno_);
  return text;
}

bool VRK_datasetReader::Fill() {
  size_t got = std::fread(chunk_.data(), 1, kChunk, file_);
  if (got < kChunk) {
    eof_ = true;
    readError_ = std::ferror(file_) != 0;
    if (readError_) readErrno_ = errno;
  }
  if (!modeKnown_ && got > 0) {
    // Lines end in line feeds (a carriage return before one is dropped),
    // unless the start of the file holds carriage returns and no line feed
    // at all: a file of carriage-return line ends, where any of the three
    // endings ends a line. (A carriage return inside a quoted field of a
    // file with line feeds stays part of the field.)
    modeKnown_ = true;
    crLines_ = std::memchr(chunk_.data(), '\n', got) == nullptr && std::memchr(chunk_.data(), '\r', got) != nullptr;
  }
  pos_ = 0;
  end_ = got;
  return got > 0;
}

char* VRK_datasetReader::FindLineEnd(char* start, size_t length) const {
  if (!crLines_) return static_cast<char*>(std::memchr(start, '\n', length));
  for (char* p = start; p < start + length; p++)
    if (*p == '\n' || *p == '\r') return p;
  return nullptr;
}

void VRK_datasetReader::CheckBlock(int64_t bytes) const {
  VRK_checkBlock(bytes, ("Line " + std::to_string(lineNumber_) + " of the data file").c_str());
}

void VRK_datasetReader::Spill(const char* from, const char* to) {
  size_t need = spill_.size() + static_cast<size_t>(to - from) + 1;
  if (need > spill_.capacity()) {
    size_t grown = std::max(need, 2 * spill_.capacity());
    CheckBlock(static_cast<int64_t>(grown));
    spill_.reserve(grown);
  }
  spill_.insert(spill_.end(), from, to);
}

bool VRK_datasetReader::ReadLine() {
  // Lines and records are counted in ints.
  if (lineNumber_ == std::numeric_limits<int>::max())
    return eof_ && pos_ == end_ ? false : Fail("The data file has more lines than a data set can hold");
  lineNumber_++;
  spill_.clear();
  bool any = false;
  for (;;) {
    if (pos_ == end_ && (eof_ || !Fill())) break;
    if (skipLineFeed_) {
      // The line feed of a carriage return that ended the previous chunk.
      skipLineFeed_ = false;
      if (chunk_[pos_] == '\n' && ++pos_ == end_) continue;
    }
    char* start = chunk_.data() + pos_;
    char* stop = FindLineEnd(start, end_ - pos_);
    // A NUL byte is refused where it is first seen, before the line keeps
    // any more of the input: NULs without a line feed (a device, a binary
    // file) would otherwise be gathered until memory runs out.
    size_t piece = stop != nullptr ? static_cast<size_t>(stop - start) : end_ - pos_;
    if (std::memchr(start, '\0', piece) != nullptr)
      return any ? FailAtNul(spill_.data(), spill_.size()) : FailAtNul(start, piece);
    if (stop != nullptr) {
      size_t n = static_cast<size_t>(stop - start);
      pos_ += n + 1;
      if (*stop == '\r') {
        if (pos_ < end_)
          pos_ += chunk_[pos_] == '\n' ? 1 : 0;
        else
          skipLineFeed_ = true;
      }
      if (!any) {
        // The whole line lies in the chunk: it is cut in place.
        line_ = start;
        lineLength_ = n;
        return EndLine();
      }
      Spill(start, stop);
      break;
    }
    Spill(start, chunk_.data() + end_);
    pos_ = end_;
    any = true;
  }
  if (!any) return false;
  spill_.push_back('\0');
  line_ = spill_.data();
  lineLength_ = spill_.size() - 1;
  return EndLine();
}

bool VRK_datasetReader::FailAtNul(const char* line, size_t length) {
  // Text in UTF-16 holds a NUL in every character of the ASCII range; with
  // its byte-order mark it is named as such.
  bool byteOrderMark = length >= 2 && (std::memcmp(line, "\xFF\xFE", 2) == 0 || std::memcmp(line, "\xFE\xFF", 2) == 0);
  if (lineNumber_ == 1 && byteOrderMark) return Fail(kUtf16Text);
  // The fields are cut as C texts: a NUL byte would end its field early and
  // the rest of it would be lost without a word.
  char message[96];
  std::snprintf(message, sizeof message, "Line %d holds a NUL byte, which no data file holds", lineNumber_);
  return Fail(message);
}

bool VRK_datasetReader::EndLine() {
  if (lineLength_ > 0 && line_[lineLength_ - 1] == '\r') lineLength_--;
  line_[lineLength_] = '\0';
  if (lineNumber_ == 1 && lineLength_ >= 3 && std::memcmp(line_, "\xEF\xBB\xBF", 3) == 0) {
    // A UTF-8 byte-order mark is no part of the first field.
    line_ += 3;
    lineLength_ -= 3;
  }
  return true;
}

std::string_view VRK_datasetReader::AsUtf8(const char* text, size_t length) {
  size_t i = 0;
  while (i < length && static_cast<unsigned char>(text[i]) < 0x80) i++;
  if (i == length || VRK_isValidUtf8(text, length)) return std::string_view(text, length);
  utf8_ = VRK_latin1ToUtf8(text, length);
  return utf8_;
}

bool VRK_datasetReader::SplitLine(bool firstLine) {
  if (firstLine && separator_ != 0) {
    // Room for every field of line 1 at once (a separator inside quotes
    // counts too): the data lines have as many.
    size_t separators = 0;
    for (const char* q = line_; (q = static_cast<const char*>(std::memchr(q, separator_, line_ + lineLength_ - q))) != nullptr; q++)
      separators++;
    if (fields_.size() < separators + 1) fields_.resize(separators + 1);
  }
  size_t count = 0, room = fields_.size();
  auto add = [&](const Field& f) {
    if (count == room) {
      fields_.resize(count * 2 + 32);
      room = fields_.size();
    }
    fields_[count++] = f;
  };
  char* p = line_;
  char* end = line_ + lineLength_;
  const char sep = separator_;
  *end = sep;  // the sentinel of the field scan; the terminator comes back below
  for (;;) {
    Field field{nullptr, 0, false};
    if (*p == '"' && p < end) {
      char* w = p;
      char* r = p + 1;
      field.text = w;
      field.quoted = true;
      for (;;) {
        if (r >= end) return Fail("Unexpected endline in the quoted string");
        if (*r == '"') {
          if (r + 1 < end && r[1] == '"') {
            *w++ = '"';
            r += 2;
            continue;
          }
          if (r + 1 == end || r[1] == sep) break;
          return Fail("Unexpected character in the quoted string");
        }
        *w++ = *r++;
      }
      field.length = static_cast<size_t>(w - field.text);
      *w = '\0';
      p = r + 1;  // the separator or the end
    } else {
      // Fields are short: a plain scan beats a library search per field.
      // The line ends in a separator put there as a sentinel (below).
      char* stop = p;
      if (sep != 0)
        while (*stop != sep) stop++;
      else
        stop = end;
      field.text = p;
      field.length = static_cast<size_t>(stop - p);
      p = stop;
    }
    add(field);
    if (p >= end) break;
    *p++ = '\0';  // the separator
    if (p == end) {
      // A separator at the end of the line: one more, empty field.
      add(Field{p, 0, false});
      break;
    }
  }
  *end = '\0';
  fieldCount_ = count;
  if (firstLine) {
    if (fields_[count - 1].length == 0)
      return Fail(count == 1 ? "The header line is empty"
                                      : "Trailing separator found in the header line");
  } else if (count != columns_.size()) {
    char message[128];
    std::snprintf(message, sizeof message, "Line %d: expected %d columns of data but found %d", lineNumber_,
                  static_cast<int>(columns_.size()), static_cast<int>(count));
    return Fail(message);
  }
  for (size_t i = 0; i < count; i++) {
    Field& f = fields_[i];
    if (f.quoted) continue;
    while (f.length > 0 && *f.text == ' ') {
      f.text++;
      f.length--;
    }
    if (!firstLine && MatchesToken(f.text, f.length, lowerToken_)) f.length = 0;
  }
  return true;
}

bool VRK_datasetReader::ReadHeader() {
  if (!ReadLine()) return failed() ? false : Fail(kNoFirstLine);
  if (lineLength_ >= 2 && (std::memcmp(line_, "\xFF\xFE", 2) == 0 || std::memcmp(line_, "\xFE\xFF", 2) == 0))
    return Fail(kUtf16Text);
  const char* candidates = "\t,; ";
  separator_ = 0;
  for (const char* c = candidates; *c != '\0'; c++)
    if (std::memchr(line_, *c, lineLength_) != nullptr) {
      separator_ = *c;
      break;
    }
  if (separator_ == 0 && lineLength_ > 128)
    return Fail("First line has more than 128 characters and no separators were found");
  std::vector<char> firstLine;
  if (!params_.hasHeader) firstLine.assign(line_, line_ + lineLength_ + 1);
  if (!SplitLine(true)) return false;
  data_.ReserveVariables(static_cast<int>(fieldCount_));
  columns_.reserve(fieldCount_);
  for (size_t i = 0; i < fieldCount_; i++) {
    std::string id(AsUtf8(fields_[i].text, fields_[i].length));
    if (params_.hasHeader && id.empty()) {
      char message[64];
      std::snprintf(message, sizeof message, "Column name %d is empty", static_cast<int>(i + 1));
      return Fail(message);
    }
    if (data_.AddIntVariable(params_.hasHeader ? id : std::string(), params_.missingInt) != 0)
      return Fail("Duplicated column name: " + VRK_quotedValue(id));
    columns_.emplace_back();
  }
  if (params_.hasHeader) return true;
  // Line 1 is the first record as well.
  spill_ = std::move(firstLine);
  line_ = spill_.data();
  lineLength_ = spill_.size() - 1;
  return ReadRecord();
}

bool VRK_datasetReader::Read() {
  if (!ReadHeader()) return readError_ ? Fail(ReadErrorText()) : false;
  while (ReadLine())
    if (!ReadRecord()) return false;
  if (failed()) return false;
  // A read that stops on an error must not pass for the end of the file.
  if (readError_) return Fail(ReadErrorText());
  for (size_t c = 0; c < columns_.size(); c++) FinishColumn(static_cast<int>(c));
  data_.records_ = columns_.empty() ? 0 : records_;
  data_.firstLine_ = params_.hasHeader ? 2 : 1;
  data_.linedRecords_ = data_.records_;
  return true;
}

bool VRK_datasetReader::ReadRecord() {
  if (!SplitLine(false)) return false;
  if (records_ == nextMemoryCheck_) {
    // The columns grow by doubling: the next growth may need as much again
    // as they hold, which must not be taken from a machine that lacks it.
    nextMemoryCheck_ *= 2;
    int64_t held = 0;
    for (size_t c = 0; c < columns_.size(); c++)
      held += static_cast<int64_t>(data_.ints_[c].capacity() + data_.floats_[c].capacity()) * 4;
    CheckBlock(held);
  }
  if (records_ == 0 && sizeHint_ > 0) {
    // Room for the records the file size promises, judged by the first one.
    size_t expected = sizeHint_ / (lineLength_ + 1) + 2;
    if (expected > (size_t{1} << 26)) expected = size_t{1} << 26;
    for (size_t c = 0; c < columns_.size(); c++) data_.ints_[c].reserve(expected);
  }
  size_t n = columns_.size();
  const Field* fields = fields_.data();
  for (size_t c = 0; c < n; c++) {
    const Field& field = fields[c];
    Column& column = columns_[c];
    // The commonest field of all, a single digit in an int column, without
    // a call.
    if (column.kind == Column::kInt && field.length == 1 && field.text[0] >= '0' && field.text[0] <= '9') {
      data_.ints_[c].push_back(field.text[0] - '0');
      continue;
    }
    if (!StoreField(static_cast<int>(c), field)) return false;
  }
  records_++;
  return true;
}

bool VRK_datasetReader::StoreField(int c, const Field& field) {
  Column& column = columns_[c];
  std::vector<int>& ints = data_.ints_[c];
  if (field.length == 0) {
    if (column.kind == Column::kFloat) {
      column.extra->emptyFields.push_back(records_);
      data_.floats_[c].push_back(params_.missingFloat);
    } else {
      ints.push_back(column.kind == Column::kText ? -1 : kEmptyField);
    }
    return true;
  }
  if (column.kind == Column::kText) {
    ints.push_back(StateIndex(column, field.text, field.length));
    return true;
  }
  int whole;
  if (column.kind == Column::kInt && ParsePlainInt(field.text, whole)) {
    ints.push_back(whole);
    return true;
  }
  double value;
  if (!ParsePlainDecimal(field.text, value)) {
    char* stop = nullptr;
    value = VRK_strtod(field.text, &stop);
    while (*stop == ' ') stop++;
    if (*stop != '\0') {
      ConvertColumnToText(c);
      ints.push_back(StateIndex(column, field.text, field.length));
      return true;
    }
  }
  float stored = static_cast<float>(value);
  // A number that is not whole but whose float is (1.00000001, -1e-60,
  // 16777217.5) stays an int as well: a float column holding only whole
  // values would be written as whole numbers, and those read back as an int
  // column. The int is the float's value, the one a float cell would hold.
  // The code itself, also INT_MIN, which is no value of an int column.
  if (column.kind == Column::kInt && value == static_cast<double>(params_.missingInt)) {
    ints.push_back(params_.missingInt);
    return true;
  }
  if (column.kind == Column::kInt && (AsInt32(value, whole) || AsInt32(stored, whole))) {
    ints.push_back(whole);
    return true;
  }
  // A number beyond the range of a float (or of a double) would be stored as
  // an infinity, which the missing-value test takes for a missing cell: the
  // value would be lost without a word. An infinity written as such is kept.
  if (std::isinf(stored) && !IsInfinityText(field.text)) {
    return Fail("Line " + std::to_string(lineNumber_) + ": number out of the range of a float: " +
                VRK_quotedValue(std::string(field.text, field.length)));
  }
  // A number that a float column would take for missing (nan, inf under
  // the default code) is a missing cell, not a reason to turn the column
  // float: a column whose values are all whole must read back as the same
  // int column once the missing cells are written as the token.
  if (column.kind == Column::kInt && VRK_dataset::IsMissingFloatValue(stored, params_.missingFloat)) {
    data_.ints_[c].push_back(kEmptyField);
    return true;
  }
  if (column.kind == Column::kInt) ConvertColumnToFloat(c);
  data_.floats_[c].push_back(stored);
  return true;
}

int VRK_datasetReader::StateIndex(Column& column, const char* text, size_t length) {
  // Texts are kept in UTF-8: one that is not is taken as Latin-1.
  std::string_view key = AsUtf8(text, length);
  ColumnExtra& states = *column.extra;
  // Most text columns hold a handful of states: a scan beats hashing.
  if (states.texts.size() <= 8) {
    for (size_t i = 0; i < states.texts.size(); i++)
      if (states.texts[i] == key) return static_cast<int>(i);
  } else {
    auto at = states.index.find(key);
    if (at != states.index.end()) return at->second;
  }
  bool moves = states.texts.size() == states.texts.capacity();
  states.texts.emplace_back(key);
  int index = static_cast<int>(states.texts.size()) - 1;
  if (states.texts.size() <= 8) return index;
  if (moves || states.index.empty()) {
    states.index.clear();
    for (size_t i = 0; i < states.texts.size(); i++)
      states.index.emplace(std::string_view(states.texts[i]), static_cast<int>(i));
  } else {
    states.index.emplace(std::string_view(states.texts.back()), index);
  }
  return index;
}

void VRK_datasetReader::ConvertColumnToFloat(int c) {
  Column& column = columns_[c];
  std::vector<int>& ints = data_.ints_[c];
  std::vector<float>& floats = data_.floats_[c];
  column.extra.reset(new ColumnExtra());
  floats.reserve(ints.capacity());
  for (size_t r = 0; r < ints.size(); r++) {
    int x = ints[r];
    // A number is a number in a float column, also one that was the int
    // code while the column was int: the same field read now would be a
    // value (unless it is the float code).
    if (x == kEmptyField) column.extra->emptyFields.push_back(static_cast<int>(r));
    floats.push_back(x == kEmptyField ? params_.missingFloat : static_cast<float>(x));
  }
  std::vector<int>().swap(ints);
  VRK_datasetVarInfo& info = data_.vars_[c];
  info.discrete = false;
  info.missingFloat = params_.missingFloat;
  column.kind = Column::kFloat;
}

void VRK_datasetReader::ConvertColumnToText(int c) {
  Column& column = columns_[c];
  std::vector<int>& ints = data_.ints_[c];
  if (!column.extra) column.extra.reset(new ColumnExtra());
  const std::vector<int>& emptyFields = column.extra->emptyFields;
  char text[64];
  if (column.kind == Column::kInt) {
    for (int& x : ints) {
      if (x == kEmptyField) {
        x = -1;
        continue;
      }
      int n = std::snprintf(text, sizeof text, "%d", x);
      x = StateIndex(column, text, static_cast<size_t>(n));
    }
  } else {
    std::vector<float>& floats = data_.floats_[c];
    ints.reserve(floats.capacity());
    // emptyFields is ascending: one walk marks the cells that stay missing.
    size_t next = 0;
    for (size_t r = 0; r < floats.size(); r++) {
      if (next < emptyFields.size() && static_cast<size_t>(emptyFields[next]) == r) {
        next++;
        ints.push_back(-1);
        continue;
      }
      int n = VRK_snprintfC(text, sizeof text, "%.16g", static_cast<double>(floats[r]));
      ints.push_back(StateIndex(column, text, static_cast<size_t>(n)));
    }
    std::vector<float>().swap(floats);
  }
  std::vector<int>().swap(column.extra->emptyFields);
  VRK_datasetVarInfo& info = data_.vars_[c];
  info.discrete = true;
  info.missingInt = -1;
  column.kind = Column::kText;
}

void VRK_datasetReader::FinishColumn(int c) {
  Column& column = columns_[c];
  std::vector<int>& ints = data_.ints_[c];
  VRK_datasetVarInfo& info = data_.vars_[c];
  if (column.kind == Column::kInt) {
    for (int& x : ints)
      if (x == kEmptyField) x = params_.missingInt;
    return;
  }
  if (column.kind != Column::kText) return;
  // Byte order of the texts (unsigned bytes; a prefix sorts first).
  const std::vector<std::string>& texts = column.extra->texts;
  std::vector<int> order(texts.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return texts[a] < texts[b]; });
  std::vector<int> position(order.size());
  info.stateNames.clear();
  for (size_t k = 0; k < order.size(); k++) {
    position[static_cast<size_t>(order[k])] = static_cast<int>(k);
    info.stateNames.push_back(texts[static_cast<size_t>(order[k])]);
  }
  for (int& x : ints)
    if (x >= 0) x = position[static_cast<size_t>(x)];
}

int VRK_dataset::ReadFile(const char* path, const VRK_datasetParseParams* params, std::string* error) {
  // A folder is refused here with the reason, as any other path that is no file.
  FILE* file = VRK_fopen(path, "rt");
  if (file == nullptr) {
    if (error != nullptr) *error = std::string("Can't open data file: ") + path + ": " + VRK_openErrorText(errno);
    return -103;
  }
  VRK_datasetParseParams defaults;
  int status = 0;
  std::string message;
  size_t size = 0;
  int line = 0;
  try {
    VRK_dataset fresh;
    struct stat info;
    size = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) : 0;
    VRK_datasetReader reader(fresh, file, params != nullptr ? *params : defaults, size);
    bool read;
    try {
      read = reader.Read();
    } catch (const std::bad_alloc&) {
      line = reader.LineNumber();
      throw;
    }
    if (read) {
      Swap(fresh);
    } else {
      status = -103;
      message = reader.Error();
      // The reader does not know the path; an empty file is told by it.
      if (message == kNoFirstLine) message += std::string(" ") + path + ": the file is empty";
    }
  } catch (const std::bad_alloc& e) {
    // Where the read stopped, how large the file is and what memory was left.
    status = -42;
    std::string context = std::string("reading the data file ") + path;
    if (size > 0) context += " (" + VRK_byteText(static_cast<int64_t>(size)) + ")";
    if (line > 0) context += " at line " + std::to_string(line);
    message = VRK_outOfMemoryText(e, context.c_str());
  }
  std::fclose(file);
  if (status != 0 && error != nullptr) *error = message;
  return status;
}
