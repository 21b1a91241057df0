// Writing a VRK_dataset as a delimited text data file.
//
// Identifiers and state names are quoted whenever reading them back would
// otherwise change them: when they hold the separator or a double quote
// (doubled inside the quotes), begin with a blank (which a reader drops), or,
// for a state name, equal the missing-value token, or hold a carriage return.
// Line 1 must show the separator to a reader, and no text may hold a line
// break (see WriteFile). The file is written next
// to the target under a temporary name and renamed over it only after a
// complete, flushed write, so that a failed write leaves the old file as it
// was; every write error is reported.

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/quoted_value.h"
#include "foundation/safe_file_output.h"
#include "learning/data/data_file.h"
#include "learning/data/dataset.h"

namespace {

constexpr size_t kFlushAt = 1 << 20;

// A data file reaches the disk through the engine's safe file output: `write`
// fills a temporary file and answers false on a failure of its own; the
// target is replaced only when everything, the final flush included,
// succeeded. Messages name the path and the system's reason.
int WriteFileReplacing(const char* path, const std::function<bool(FILE*)>& write, std::string* error) {
  VRK_safeFileOutput out;
  FILE* file = out.Open(path);
  if (file == nullptr) {
    if (error != nullptr) *error = "Can't open data file: " + out.Error();
    return kCannotCreateCode;
  }
  errno = 0;
  if (!write(file)) out.NoteWriteError(errno != 0 ? errno : EIO);
  if (!out.Commit()) {
    if (error != nullptr) *error = VRK_leftAsItWasText("data file " + out.Error(), path);
    return kLeftAsItWasCode;
  }
  return 0;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void AppendText(std::string& out, const std::string& text, char separator, const std::string* token) {
  // A reader drops a carriage return that ends a line: one inside quotes is kept.
  // A text that begins with a byte-order mark would lose it as the first
  // field of a file.
  bool quote = text.find('"') != std::string::npos || text.find(separator) != std::string::npos ||
               text.find('\r') != std::string::npos || text.compare(0, 3, "\xEF\xBB\xBF") == 0 ||
               (!text.empty() && text[0] == ' ') || (token != nullptr && EqualsNoCase(text, *token));
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// "%d" without the cost of a formatted print (the commonest cell by far).
void AppendInt(std::string& out, int x) {
  char text[12];
  char* end = text + sizeof text;
  char* p = end;
  unsigned magnitude = x < 0 ? 0u - static_cast<unsigned>(x) : static_cast<unsigned>(x);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (x < 0) *--p = '-';
  out.append(p, static_cast<size_t>(end - p));
}

// Whether a reader takes the text for a number (strtod takes it and only
// blanks follow), and which.
bool ReadsAsNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* stop = nullptr;
  value = VRK_strtod(text.c_str(), &stop);
  while (*stop == ' ') stop++;
  return *stop == '\0';
}

// A whole 32-bit value as a reader takes it (INT_MIN aside, which it keeps
// for itself).
bool WholeInt(double x, int& out) {
  if (!(x > -2147483648.0 && x <= 2147483647.0) || x != std::floor(x)) return false;
  out = static_cast<int>(x);
  return true;
}

// What a reader makes of a state name written as a field: whether it reads
// as a number, and the texts it would write for that number in an int
// column ("%d", when the number is whole as written or once stored as a
// float) and in a float column ("%.16g" of the stored float).
struct NameReading {
  bool number = false;
  bool hasInt = false;
  int whole = 0;
  std::string intText, floatText;
};

void ReadNameBack(const std::string& name, NameReading& reading) {
  double value;
  reading.number = ReadsAsNumber(name, value);
  if (!reading.number) return;
  char text[64];
  float stored = static_cast<float>(value);
  reading.hasInt = WholeInt(value, reading.whole) || WholeInt(static_cast<double>(stored), reading.whole);
  if (reading.hasInt) {
    std::snprintf(text, sizeof text, "%d", reading.whole);
    reading.intText = text;
  }
  VRK_snprintfC(text, sizeof text, "%.16g", static_cast<double>(stored));
  reading.floatText = text;
}

// Why a named variable's written cells would not read back as its states
// (empty when they would). A reader types a column by its fields in record
// order: an empty field is missing; a number is a number (an int while
// every number so far is whole) until a text turns the column text, and
// then the numbers read so far become the texts the reader writes for them
// ("%d" of an int, "%.16g" of a float). So a state name must not be empty,
// a name written while the column still reads as numbers must be the text
// the reader would make of it ("1e3" would come back as "1000"), and a
// column whose names are all numbers reads back as those numbers, which
// must then be the cells themselves. Each name is read once, when a record
// first holds it.
std::string NamesThatDoNotReadBack(const VRK_dataset& data, int v) {
  const VRK_datasetVarInfo& info = data.GetVarInfo(v);
  const std::vector<std::string>& names = info.stateNames;
  if (names.empty()) return std::string();
  enum { kInt, kFloat, kText } kind = kInt;
  bool numbersAreCells = true;
  // Readings of the names the records hold, by name (-1 before its first).
  std::vector<int> readingOf(names.size(), -1);
  std::vector<NameReading> readings;
  for (int r = 0; r < data.GetNumberOfRecords(); r++) {
    int x = data.Int(v, r);
    if (x == info.missingInt || x < 0 || x >= static_cast<int>(names.size())) continue;
    const std::string& name = names[static_cast<size_t>(x)];
    if (name.empty()) return "variable " + VRK_quotedValue(info.id) + " has an empty state name, which reads back as a missing value";
    if (kind == kText) continue;
    int& slot = readingOf[static_cast<size_t>(x)];
    if (slot < 0) {
      slot = static_cast<int>(readings.size());
      readings.emplace_back();
      ReadNameBack(name, readings.back());
    }
    const NameReading& reading = readings[static_cast<size_t>(slot)];
    if (!reading.number) {
      kind = kText;
      continue;
    }
    bool isInt = kind == kInt && reading.hasInt;
    const std::string& text = isInt ? reading.intText : reading.floatText;
    if (!isInt) kind = kFloat;
    if (name != text) return "state " + VRK_quotedValue(name) + " of variable " + VRK_quotedValue(info.id) +
                               " reads back as the number " + text;
    numbersAreCells = numbersAreCells && isInt && reading.whole == x;
  }
  if (kind != kText && !numbersAreCells)
    return "the state names of variable " + VRK_quotedValue(info.id) + " are all numbers, which read back as other cells";
  return std::string();
}

}  // namespace

namespace {

// The separator a reader takes from line 1: the first of tab, comma,
// semicolon and space that the line holds anywhere, quoted parts included;
// 0 when it holds none.
char SeparatorFoundIn(const std::string& line) {
  for (char c : {'\t', ',', ';', ' '})
    if (line.find(c) != std::string::npos) return c;
  return 0;
}

}  // namespace

int VRK_dataset::WriteFile(const char* path, const VRK_datasetWriteParams* params, std::string* error) const {
  VRK_datasetWriteParams defaults;
  const VRK_datasetWriteParams& p = params != nullptr ? *params : defaults;
  int n = GetNumberOfVariables();
  int records = GetNumberOfRecords();
  char number[512];
  auto appendHeader = [&](std::string& out, char separator) {
    for (int v = 0; v < n; v++) {
      if (v > 0) out += separator;
      AppendText(out, vars_[v].id, separator, nullptr);
    }
    out += '\n';
  };
  auto appendRecord = [&](std::string& out, int r, char separator) {
    for (int v = 0; v < n; v++) {
      if (v > 0) out += separator;
      const VRK_datasetVarInfo& info = vars_[v];
      if (info.discrete) {
        int x = Int(v, r);
        if (x == info.missingInt)
          out += p.missingValueToken;
        else if (x >= 0 && x < static_cast<int>(info.stateNames.size()))
          AppendText(out, info.stateNames[x], separator, &p.missingValueToken);
        else
          AppendInt(out, x);
      } else {
        float x = Float(v, r);
        if (IsMissingFloatValue(x, info.missingFloat)) {
          out += p.missingValueToken;
        } else if (p.floatFormat.empty()) {
          char shortest[VRK_SHORTEST_TEXT_SIZE];
          out.append(shortest, static_cast<size_t>(VRK_formatShortestFloat(shortest, x)));
        } else {
          int k = VRK_snprintfC(number, sizeof number, p.floatFormat.c_str(), static_cast<double>(x));
          if (k > 0)
            out.append(number, static_cast<size_t>(k) < sizeof number ? static_cast<size_t>(k) : sizeof number - 1);
        }
      }
    }
    out += '\n';
  };

  // A reader takes the separator from line 1, so line 1 must show the one
  // written. With one column no separator is written at all: the file is
  // quoted for the separator a reader will take from the identifier (or the
  // first cell) instead. With more, an identifier or name that holds a
  // separator coming earlier in the order tab, comma, semicolon, space would
  // make the file read back as other columns; and a reader refuses a line 1
  // longer than 128 characters without any separator. Such files are not
  // written.
  char separator = p.separator;
  if (n > 0) {
    auto lineOne = [&](char sep) {
      std::string line;
      if (p.hasHeader)
        appendHeader(line, sep);
      else if (records > 0)
        appendRecord(line, 0, sep);
      return line;
    };
    std::string first = lineOne(separator);
    char found = SeparatorFoundIn(first);
    if (n == 1 && found != separator) {
      separator = found;
      first = lineOne(separator);
    }
    const char* fault = nullptr;
    if (found != separator && !first.empty())
      fault = "line 1 holds a character a reader would take for the separator";
    else if (found == 0 && first.size() > 129)
      fault = "line 1 is longer than 128 characters and holds no separator";
    // A line break cannot be written inside a field, not even quoted.
    for (int v = 0; v < n && fault == nullptr; v++) {
      bool breaks = vars_[v].id.find('\n') != std::string::npos;
      for (const std::string& name : vars_[v].stateNames) breaks = breaks || name.find('\n') != std::string::npos;
      if (breaks) fault = "an identifier or state name holds a line break";
    }
    std::string names;
    for (int v = 0; v < n && fault == nullptr && names.empty(); v++)
      if (vars_[v].discrete) names = NamesThatDoNotReadBack(*this, v);
    if (!names.empty()) fault = names.c_str();
    if (fault != nullptr) {
      if (error != nullptr) *error = std::string("Can't write data file, ") + fault + ": " + path;
      return -103;
    }
  }

  return WriteFileReplacing(
      path,
      [&](FILE* file) {
        std::string out;
        auto flush = [&]() {
          bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
          out.clear();
          return ok;
        };
        if (p.hasHeader && n > 0) appendHeader(out, separator);
        for (int r = 0; r < records && n > 0; r++) {
          appendRecord(out, r, separator);
          if (out.size() >= kFlushAt && !flush()) return false;
        }
        return flush();
      },
      error);
}
