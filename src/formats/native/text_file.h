// A line-oriented text file over a C stream, shared by every text format.
// Readers take it line by line (the tokenizer sits on top); writers write
// through it with an indentation level and word wrap at a fixed line width,
// optionally ending every line that wrapping breaks with a continuation text
// (the native text format uses a backslash there to continue a string).
#ifndef TARSK_FORMATS_NATIVE_TEXT_FILE_H
#define TARSK_FORMATS_NATIVE_TEXT_FILE_H

#include <cstdio>
#include <memory>
#include <string>

#include "foundation/safe_file_output.h"

class VRK_logger;

class VRK_textFile {
 public:
  // Modes of Open.
  static constexpr int kModeWrite = -101;
  static constexpr int kModeRead = -100;
  // Mode of the writing operations in which every line break inside a call is
  // followed by the indentation; every writer of this system uses it.
  static constexpr int kIndentAfterBreak = 2;

  static constexpr int kDefaultLineWidth = 70;
  static constexpr int kMaxLineWidth = 1019;
  // Indent refuses to go deeper once the indentation exceeds this many blanks.
  static constexpr int kMaxIndentation = 1018;
  static constexpr int kMaxContinuation = 1020;

  VRK_textFile();
  ~VRK_textFile();
  VRK_textFile(const VRK_textFile&) = delete;
  VRK_textFile& operator=(const VRK_textFile&) = delete;

  // Opens for writing (kModeWrite) or reading (kModeRead); an open file is
  // closed first. A failure gives -103 and, with a logger, logs
  // "OPEN FILE FAILED: <path>: <system's reason>"; an unknown mode gives -103
  // without a message. Writing goes to a temporary file beside the target
  // (see VRK_safeFileOutput), which replaces the target only on Close.
  int Open(const char* path, int mode, VRK_logger* logger);
  // Closes the stream. Written output replaces the target only when every
  // write, the flush and the rename succeeded; otherwise the target is left
  // as it was and WriteFailed() says so afterwards. Always -103.
  int Close();
  // Closes a file being written without replacing the target (a writer that
  // gave up part way). A file being read is just closed.
  void Abort();

  // Reads one line of at most size - 1 bytes, with its newline when it fits,
  // zero-terminated. A carriage return ends a line too, alone or before a
  // line feed; the line then ends with one line feed in its place. length (optional) receives the number of bytes read, so
  // that a zero byte inside the line can be told from the terminator.
  // 0, -102 at end of file, -103 without stream or on a read error.
  int ReadLine(char* buffer, int size, int* length = nullptr);

  int Indent();
  int Unindent();
  int SetIndentWidth(int width);
  int SetLineWidth(int width);
  int SetContinuation(const char* text);
  // While on, the text written is the inside of an escaped string of the
  // text formats, wrapped with a continuation that makes the reader skip the
  // line break and the blanks that follow it: wrapping then never separates
  // a backslash from the character it escapes, and a line that wrapping
  // opens with a backslash, a blank, a tab or a backspace begins with "\|",
  // which ends the skipping, so that no blank of the text is lost.
  void SetEscapedText(bool on) { escapedText_ = on; }
  bool IsEscapedText() const { return escapedText_; }

  int WriteIndentation();
  int WriteUnwrapped(const char* text, int mode = kIndentAfterBreak);
  int Write(const char* text, int mode = kIndentAfterBreak);
  // One token (a number, say) that a reader must find whole: it moves to the
  // next line like a word of Write when it would run past the line width,
  // but where Write cuts a word longer than the line it is written whole.
  int WriteToken(const char* text, int mode = kIndentAfterBreak);
  int WriteIndented(const char* text, int mode = kIndentAfterBreak);

  bool IsOpen() const { return stream_ != nullptr; }
  int GetStatus() const { return status_; }
  int GetLineCount() const { return lineCount_; }
  int GetLineWidth() const { return lineWidth_; }
  int GetColumn() const { return column_; }
  int GetIndentLevel() const { return indentLevel_; }
  int GetIndentWidth() const { return indentWidth_; }
  int GetIndentation() const { return indentLevel_ * indentWidth_; }
  const char* GetContinuation() const { return continuation_; }
  // True once a write, or the flush when closing, failed since the last Open
  // for writing: the output is incomplete and the writer must report it.
  bool WriteFailed() const { return writeFailed_; }
  // After a failed write: "<path>: <system's reason>".
  const std::string& GetWriteError() const { return output_.Error(); }
  // After a failed read: "<path>: <system's reason>".
  std::string GetReadError() const;

 private:
  int PutBytes(const char* bytes, size_t count);
  int PutChar(char c);
  int EndWrappedLine();
  int OpenWrappedLine(const char* next);
  int Fail();
  size_t FillReadBuffer();

  static constexpr size_t kReadChunk = 1 << 16;

  FILE* stream_ = nullptr;
  VRK_safeFileOutput output_;  // owns stream_ while writing
  int status_ = -103;
  int lineCount_ = 0;
  int lineWidth_ = kDefaultLineWidth;
  int column_ = 0;
  int indentLevel_ = 0;
  int indentWidth_ = 1;
  char continuation_[kMaxContinuation + 1];
  int continuationLength_ = 0;
  bool escapedText_ = false;
  std::string path_;  // the file open for reading
  int readErrno_ = 0;
  // Bytes read from the stream and not yet handed out, [readPos_, readEnd_).
  std::unique_ptr<char[]> readBuffer_;
  size_t readPos_ = 0;
  size_t readEnd_ = 0;
  // The last line ended at a carriage return: a line feed right after it
  // belongs to that line end.
  bool lineFeedOwed_ = false;
  bool writing_ = false;
  bool writeFailed_ = false;
};

#endif
