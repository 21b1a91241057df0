#include "formats/native/text_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/logger.h"
#include "foundation/system_calls.h"

namespace {

const char kBlanks[] = "                                                                ";
const int kBlankRun = static_cast<int>(sizeof kBlanks) - 1;

bool IsBreakChar(char c) { return c == ' ' || c == '\t'; }

// In an escaped text every backslash begins a pair with the next character.
// Whether position i begins one, counting pairs from position from, which is
// known to lie between pairs.
bool IsPairStart(const char* text, size_t from, size_t i) {
  size_t j = from;
  while (j < i) j += (text[j] == '\\' && text[j + 1] != '\0') ? 2 : 1;
  return j == i && text[i] == '\\' && text[i + 1] != '\0';
}

}  // namespace

VRK_textFile::VRK_textFile() { continuation_[0] = '\0'; }

VRK_textFile::~VRK_textFile() {
  // Output that was never closed is incomplete.
  Abort();
}

int VRK_textFile::Open(const char* path, int mode, VRK_logger* logger) {
  Close();
  writeFailed_ = false;
  if (mode != kModeWrite && mode != kModeRead) return status_ = -103;
  if (mode == kModeWrite) {
    stream_ = output_.Open(path);
    if (!stream_) {
      if (logger) logger->ErrorF(-103, "OPEN FILE FAILED: %s", output_.Error().c_str());
      return status_ = -103;
    }
  } else {
    // Linux makes no difference between text and binary streams.
    stream_ = VRK_fopen(path, "r");
    path_ = path ? path : "";
    readErrno_ = 0;
    readPos_ = readEnd_ = 0;
    lineFeedOwed_ = false;
    if (!stream_) {
      int err = errno;
      if (logger) logger->ErrorF(-103, "OPEN FILE FAILED: %s: %s", path ? path : "", VRK_openErrorText(err));
      return status_ = -103;
    }
  }
  writing_ = mode == kModeWrite;
  lineCount_ = 0;
  column_ = 0;
  return status_ = 0;
}

int VRK_textFile::Close() {
  if (stream_) {
    // Buffered output reaches the disk only here, so a full disk often shows
    // first in the flush or the close.
    if (writing_) {
      if (!output_.Commit()) writeFailed_ = true;
    } else {
      fclose(stream_);
    }
    stream_ = nullptr;
  }
  writing_ = false;
  return status_ = -103;
}

void VRK_textFile::Abort() {
  if (stream_ && writing_) {
    output_.Abort();
    stream_ = nullptr;
    writing_ = false;
  }
  Close();
}

int VRK_textFile::Fail() {
  if (writing_) {
    writeFailed_ = true;
    output_.NoteWriteError(errno);
  }
  return status_ = -103;
}

// Refills the read buffer: the bytes read, 0 at the end of the file or on a
// read error (ferror then tells them apart).
size_t VRK_textFile::FillReadBuffer() {
  if (!readBuffer_) readBuffer_.reset(new char[kReadChunk]);
  readPos_ = 0;
  readEnd_ = fread(readBuffer_.get(), 1, kReadChunk, stream_);
  return readEnd_;
}

// Lines are cut out of a buffer read in large chunks: the tokenizer asks for
// every line, and reading byte by byte from the stream was a tenth of the
// time of reading a file.
//
// A line ends at a line feed, a carriage return, or both: files written on
// older systems end their lines with a carriage return alone, and read as one
// line their first comment would hide everything after it. The line is
// delivered with a line feed in place of its carriage return.
int VRK_textFile::ReadLine(char* buffer, int size, int* length) {
  if (length) *length = 0;
  if (!stream_) return status_ = -103;
  if (!buffer || size < 2) return -2;
  size_t n = 0;
  const size_t room = static_cast<size_t>(size - 1);
  bool failed = false;
  errno = 0;
  while (n < room) {
    if (readPos_ == readEnd_ && FillReadBuffer() == 0) {
      failed = ferror(stream_) != 0;
      break;
    }
    // The line feed of a carriage return and line feed pair that the last
    // line ended with.
    if (lineFeedOwed_) {
      lineFeedOwed_ = false;
      if (readBuffer_[readPos_] == '\n' && ++readPos_ == readEnd_) continue;
    }
    const char* from = readBuffer_.get() + readPos_;
    size_t available = readEnd_ - readPos_;
    if (available > room - n) available = room - n;
    const char* end = static_cast<const char*>(memchr(from, '\n', available));
    const char* cr = static_cast<const char*>(memchr(from, '\r', end != nullptr ? end - from : available));
    if (cr != nullptr) end = cr;
    size_t take = end != nullptr ? end - from + 1 : available;
    memcpy(buffer + n, from, take);
    n += take;
    readPos_ += take;
    if (end != nullptr) {
      if (cr != nullptr) {
        buffer[n - 1] = '\n';
        lineFeedOwed_ = true;
      }
      break;
    }
  }
  buffer[n] = '\0';
  if (length) *length = static_cast<int>(n);
  if (failed) {
    if (readErrno_ == 0) readErrno_ = errno ? errno : EIO;
    return status_ = -103;
  }
  if (n == 0) return status_ = -102;
  ++lineCount_;
  return status_ = 0;
}

std::string VRK_textFile::GetReadError() const {
  return path_ + ": " + strerror(readErrno_ != 0 ? readErrno_ : EIO);
}

int VRK_textFile::Indent() {
  if (GetIndentation() > kMaxIndentation || indentLevel_ == INT_MAX) return -2;
  ++indentLevel_;
  return 0;
}

int VRK_textFile::Unindent() {
  if (indentLevel_ <= 0) return -2;
  --indentLevel_;
  return 0;
}

int VRK_textFile::SetIndentWidth(int width) {
  if (width < 0 || width >= lineWidth_) return -2;
  // Levels reached with width 0 could make the indentation overflow.
  if (static_cast<long long>(indentLevel_) * width > INT_MAX / 2) return -2;
  indentWidth_ = width;
  return 0;
}

int VRK_textFile::SetLineWidth(int width) {
  if (width < 0 || width <= indentWidth_) return -2;
  lineWidth_ = width > kMaxLineWidth ? kMaxLineWidth : width;
  return 0;
}

int VRK_textFile::SetContinuation(const char* text) {
  size_t n = text ? strnlen(text, kMaxContinuation) : 0;
  memcpy(continuation_, text ? text : "", n);
  continuation_[n] = '\0';
  continuationLength_ = static_cast<int>(n);
  return 0;
}

int VRK_textFile::PutBytes(const char* bytes, size_t count) {
  if (count == 0) return 0;
  if (fwrite(bytes, 1, count, stream_) != count) return Fail();
  return 0;
}

int VRK_textFile::PutChar(char c) {
  if (putc(c, stream_) == EOF) return Fail();
  return 0;
}

int VRK_textFile::WriteIndentation() {
  if (!stream_) return status_ = -103;
  for (int left = GetIndentation(); left > 0; left -= kBlankRun) {
    int n = left < kBlankRun ? left : kBlankRun;
    if (PutBytes(kBlanks, n)) return -103;
    column_ += n;
  }
  return status_ = 0;
}

int VRK_textFile::WriteUnwrapped(const char* text, int mode) {
  if (!stream_) return status_ = -103;
  if (!text) return status_ = 0;
  for (;;) {
    const char* newline = strchr(text, '\n');
    if (!newline) {
      size_t n = strlen(text);
      if (PutBytes(text, n)) return -103;
      column_ += static_cast<int>(n);
      return status_ = 0;
    }
    if (PutBytes(text, newline - text + 1)) return -103;
    column_ = 0;
    text = newline + 1;
    if (!*text) return status_ = 0;
    if (mode == kIndentAfterBreak && WriteIndentation()) return -103;
  }
}

// Ends a line that wrapping breaks: the continuation text, the newline and
// the indentation of the next line.
int VRK_textFile::EndWrappedLine() {
  if (PutBytes(continuation_, continuationLength_) || PutChar('\n')) return -103;
  column_ = 0;
  return 0;
}

// After a line break of wrapping in an escaped text the reader skips blanks
// and escapes alike up to the first other character: a line that would open
// with a backslash, a blank or a tab begins with "\\|", which ends the
// skipping and stands for nothing. A backspace is skipped like a blank.
int VRK_textFile::OpenWrappedLine(const char* next) {
  if (!escapedText_ || (*next != '\\' && *next != '\b' && !IsBreakChar(*next))) return 0;
  if (PutBytes("\\|", 2)) return -103;
  column_ += 2;
  return 0;
}

int VRK_textFile::Write(const char* text, int mode) {
  if (!stream_) return status_ = -103;
  if (!text) return status_ = 0;
  const bool indentAfter = mode == kIndentAfterBreak;
  const int indentation = GetIndentation();
  // This call's part of the current line is text[part, i); it is written when
  // the line ends or the text does, so that a break can still move it.
  size_t part = 0;
  int partColumn = column_;
  size_t i = 0;
  while (text[i]) {
    const char c = text[i];
    if (c == '\n') {
      if (PutBytes(text + part, i - part + 1)) return -103;
      column_ = 0;
      ++i;
      if (text[i] && indentAfter && WriteIndentation()) return -103;
      part = i;
      partColumn = column_;
      continue;
    }
    if (column_ <= lineWidth_) {
      ++column_;
      ++i;
      continue;
    }
    // The line is full: find where to break it.
    size_t breakAt = i;
    if (!IsBreakChar(c)) {
      breakAt = SIZE_MAX;
      for (size_t k = i; k > part + 1; --k) {
        if (IsBreakChar(text[k - 1])) {
          breakAt = k - 1;
          break;
        }
      }
    }
    if (breakAt != SIZE_MAX) {
      // Up to and with the blank; what follows it moves to the next line.
      if (PutBytes(text + part, breakAt - part + 1) || EndWrappedLine()) return -103;
      if (indentAfter && WriteIndentation()) return -103;
      part = breakAt + 1;
      partColumn = column_;
      if (OpenWrappedLine(text + part)) return -103;
      if (breakAt == i)
        i = part;
      else
        column_ += static_cast<int>(i - part);
      continue;
    }
    if (partColumn > indentation) {
      // A word that did not begin the line moves whole to the next one.
      if (EndWrappedLine()) return -103;
      if (indentAfter && WriteIndentation()) return -103;
      i = part;
      partColumn = column_;
      if (OpenWrappedLine(text + part)) return -103;
      continue;
    }
    // A word that began the line is longer than the line: cut it here.
    // In an escaped text the cut goes before a backslash, not between it and
    // the character it escapes.
    size_t cut = i + 1;
    if (escapedText_ && IsPairStart(text, part, i)) cut = i > part ? i : i + 2;
    if (PutBytes(text + part, cut - part) || EndWrappedLine()) return -103;
    if (indentAfter && WriteIndentation()) return -103;
    i = cut;
    part = i;
    partColumn = column_;
    if (OpenWrappedLine(text + part)) return -103;
  }
  if (PutBytes(text + part, i - part)) return -103;
  return status_ = 0;
}

int VRK_textFile::WriteToken(const char* text, int mode) {
  if (!stream_) return status_ = -103;
  if (!text) return status_ = 0;
  // Write lets a character through while the column is at most the width,
  // so a token fits when its last character lands there.
  const size_t length = strlen(text);
  if (column_ > GetIndentation() && static_cast<size_t>(column_) + length > static_cast<size_t>(lineWidth_) + 1) {
    if (EndWrappedLine()) return -103;
    if (mode == kIndentAfterBreak && WriteIndentation()) return -103;
  }
  return WriteUnwrapped(text, mode);
}

int VRK_textFile::WriteIndented(const char* text, int mode) {
  if (!stream_) return status_ = -103;
  if (!text) return status_ = 0;
  if (WriteIndentation()) return -103;
  return Write(text, mode);
}
