// Turns a text file into tokens for the text-format speakers. Each byte is
// classified and fed to a table-driven state machine; the table is chosen by
// the lexical variant (see scan_tables.h). The last five tokens are kept so
// that a reader can look ahead, consume and step back. Lexical errors are
// logged into the Logger given at construction (the network's).
#ifndef TARSK_FORMATS_NATIVE_TOKENIZER_H
#define TARSK_FORMATS_NATIVE_TOKENIZER_H

#include <memory>
#include <string>

#include "formats/native/scan_tables.h"
#include "formats/native/text_file.h"
#include "formats/native/token.h"

class VRK_logger;

class VRK_tokenizer {
 public:
  static constexpr int kLineBufferSize = 32000;
  // Longest token text; a longer token is refused as a lexical error. Names,
  // comments and descriptions are read whole up to this length (the text
  // grows from kInitialTokenText as needed); the limit only keeps an input
  // without end from taking all memory.
  static constexpr int kMaxTokenText = 1 << 20;
  static constexpr int kInitialTokenText = 10212;
  static constexpr int kRingSize = 5;
  static constexpr int kMaxBlanks = 255;

  // variant 1-4; an unknown variant leaves the tokenizer unusable and
  // GetStatus() at -2. The logger (not owned) may be null.
  VRK_tokenizer(int variant, VRK_logger* logger);
  ~VRK_tokenizer();
  VRK_tokenizer(const VRK_tokenizer&) = delete;
  VRK_tokenizer& operator=(const VRK_tokenizer&) = delete;

  int GetStatus() const { return table_ ? 0 : -2; }
  int GetVariant() const { return variant_; }

  // Opens the file and reads its first line: 0, -102 for an empty file,
  // -103 when it cannot be opened ("OPEN FILE FAILED: <path>: <reason>" logged) or read.
  int OpenFile(const char* path);

  // Delivers the next token without consuming it: 0, -111 at end of input,
  // -126 unknown character or over-long token, -128 unterminated string or
  // comment, -103 read error. On failure the token gets kind kNone and, at an
  // unknown character, the bytes scanned so far and that character.
  // The token already in the ring is handed out inline: readers look at
  // every token several times.
  int PeekToken(VRK_token& token) {
    if (pending_ || current_ < ringCount_ - 1) {
      Deliver(current_, token);
      return 0;
    }
    return PeekNewToken(token);
  }
  void ConsumeToken() {
    if (current_ < ringCount_ - 1) {
      ++current_;
      pending_ = true;
      return;
    }
    pending_ = false;
    tokenStart_ = scanPos_;
  }
  // Makes the token before the current one current again; -2 at the oldest.
  int UngetToken();

  // Lines read so far (the line of the token last scanned).
  int GetLineNumber() const { return lineNumber_; }
  // Adds bytes to the set skipped before a token (255 bytes at most in all).
  void AddBlanks(const char* bytes);

 private:
  struct RingEntry {
    int kind = VRK_token::kNone;
    int length = 0;
    const char* text = "";
    // The scanned text (made on first use) and the room it has.
    std::unique_ptr<char[]> bytes;
    int capacity = 0;
    // The text converted from Latin-1, which may be longer.
    std::string converted;
  };

  int Scan(int* kind);
  int SkipBlanks();
  int NextLine();
  int NextLineInside(const char* unterminated);
  int DropRestOfLine();
  int ScanString(int pos);
  int SkipBlockComment(int pos);
  int SkipNestedComment(int pos);
  int Keep(unsigned char byte);
  int KeepRun(int from, int to);
  // Room for a token text of length bytes (and the byte an error message
  // adds, and the terminator); -126, reported, beyond kMaxTokenText.
  int Reserve(int length);
  int Unknown(int pos);
  int TooLong();
  int Unterminated(const char* message);
  int ReadFailed();
  int Fail(int code, const char* message);
  int PeekNewToken(VRK_token& token);
  void Deliver(int index, VRK_token& token) {
    const RingEntry& e = Entry(index);
    token.kind = e.kind;
    token.text = e.text;
    token.length = e.length;
  }
  void DeliverFailure(VRK_token& token);
  void Store(RingEntry& e, int kind);
  // index 0 to kRingSize - 1, counted from the oldest entry.
  RingEntry& Entry(int index) {
    const int i = ringHead_ + index;
    return ring_[i < kRingSize ? i : i - kRingSize];
  }
  void Reset();

  int variant_;
  const VRK_scanTable* table_;
  VRK_logger* logger_;
  VRK_textFile input_;
  bool fromFile_ = false;

  std::unique_ptr<char[]> line_;
  int lineLength_ = 0;
  int lineNumber_ = 0;
  // The buffer ends with a line feed, so the next read begins a new line.
  bool lineStartsNext_ = true;
  int tokenStart_ = 0;
  int scanPos_ = 0;
  // Lines read when the token being scanned began: a scan that failed after
  // reading further lines cannot be repeated, so its failure is kept.
  int tokenLine_ = 0;

  std::unique_ptr<char[]> text_;
  int textCapacity_ = 0;
  int textLength_ = 0;

  signed char step_[VRK_SCAN_STATES][256];
  int kindOfState_[VRK_SCAN_STATES];

  bool isBlank_[256];
  int blankCount_ = 0;

  RingEntry ring_[kRingSize];
  int ringHead_ = 0;
  int ringCount_ = 0;
  int current_ = -1;
  bool pending_ = false;

  // A failure that every further look-ahead repeats.
  int stuckCode_ = 0;
  std::string stuckMessage_;
};

#endif
