#include "formats/native/tokenizer.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/logger.h"
#include "foundation/text_encoding.h"

namespace {

const char kUnterminatedString[] = "ERROR: UNEXPECTED END OF FILE. UNTERMINATED STRING";
const char kUnmatchedBlock[] = "ERROR: UNEXPECTED END OF FILE. UNMATCHED '/*'";
const char kUnmatchedNested[] = "ERROR: UNEXPECTED END OF FILE. UNMATCHED '/#'";

}  // namespace

VRK_tokenizer::VRK_tokenizer(int variant, VRK_logger* logger)
    : variant_(variant),
      table_(VRK_getScanTable(variant)),
      logger_(logger),
      line_(new char[kLineBufferSize]),
      text_(new char[kInitialTokenText]),
      textCapacity_(kInitialTokenText) {
  line_[0] = '\0';
  text_[0] = '\0';
  // The variant's transitions by byte rather than by class, and the token
  // kind of every state: one look-up less for every byte scanned.
  for (int state = 0; state < VRK_SCAN_STATES; state++) {
    kindOfState_[state] = VRK_tokenKindOfState(state);
    for (int byte = 0; byte < 256; byte++)
      step_[state][byte] = table_ ? (*table_)[state][VRK_charClasses.c[byte]] : static_cast<signed char>(VRK_SCAN_BAD);
  }
  memset(isBlank_, 0, sizeof isBlank_);
  AddBlanks(" \t\n");
}

VRK_tokenizer::~VRK_tokenizer() = default;

void VRK_tokenizer::AddBlanks(const char* bytes) {
  if (!bytes) return;
  for (; *bytes && blankCount_ < kMaxBlanks; ++bytes, ++blankCount_)
    isBlank_[static_cast<unsigned char>(*bytes)] = true;
}

void VRK_tokenizer::Reset() {
  line_[0] = '\0';
  lineLength_ = 0;
  lineNumber_ = 0;
  lineStartsNext_ = true;
  tokenStart_ = scanPos_ = 0;
  text_[0] = '\0';
  textLength_ = 0;
  ringHead_ = ringCount_ = 0;
  current_ = -1;
  pending_ = false;
  stuckCode_ = 0;
  stuckMessage_.clear();
}

int VRK_tokenizer::OpenFile(const char* path) {
  if (!table_) return -2;
  input_.Close();
  fromFile_ = false;
  Reset();
  int r = input_.Open(path, VRK_textFile::kModeRead, logger_);
  if (r) return r;
  fromFile_ = true;
  r = NextLine();
  // A file that opens but cannot be read (a folder) says so, and so does an
  // empty one: every reader would otherwise fail with a bare -102.
  if (r == -102 && logger_) return logger_->Error(r, "ERROR: The file is empty");
  return r != 0 && r != -102 ? ReadFailed() : r;
}

// Reads the next piece of input into the line buffer. A line longer than the
// buffer arrives in several pieces; the scanner joins them, so a token never
// splits at a piece boundary and only whole lines are counted.
int VRK_tokenizer::NextLine() {
  tokenStart_ = scanPos_ = 0;
  int length = 0;
  int r = fromFile_ ? input_.ReadLine(line_.get(), kLineBufferSize - 1, &length) : -102;
  if (r) {
    line_[0] = '\0';
    lineLength_ = 0;
    return r;
  }
  lineLength_ = length;
  if (lineStartsNext_) ++lineNumber_;
  lineStartsNext_ = line_[length - 1] == '\n';
  return 0;
}

// A string or comment goes on into the next line: 0, or the failure, with
// the end of the input inside it reported by the message.
int VRK_tokenizer::NextLineInside(const char* unterminated) {
  int r = NextLine();
  if (r == -102) return Unterminated(unterminated);
  if (r) return ReadFailed();
  return 0;
}

// Passes over what is left of the current line, also in further pieces.
int VRK_tokenizer::DropRestOfLine() {
  while (!lineStartsNext_) {
    int r = NextLine();
    if (r) return r;
  }
  tokenStart_ = scanPos_ = lineLength_;
  return 0;
}

int VRK_tokenizer::SkipBlanks() {
  const unsigned char* l = reinterpret_cast<const unsigned char*>(line_.get());
  for (;;) {
    // Locals, not members, in the loop: the line bytes may alias any member.
    const int end = lineLength_;
    int at = tokenStart_;
    while (at < end && isBlank_[l[at]]) ++at;
    tokenStart_ = at;
    if (at < end) {
      scanPos_ = tokenStart_;
      return 0;
    }
    int r = NextLine();
    if (r == -102) return -111;
    if (r) return ReadFailed();
  }
}

int VRK_tokenizer::Scan(int* kind) {
  const VRK_scanTable& table = *table_;
  const unsigned char* l = reinterpret_cast<const unsigned char*>(line_.get());
  textLength_ = 0;
  text_[0] = '\0';
  for (;;) {
    int r = SkipBlanks();
    if (r) return r;
    tokenLine_ = input_.GetLineCount();
    textLength_ = 0;
    int pos = tokenStart_;
    int state = 0;
    int action = 0;
    while (action == 0) {
      if (pos == lineLength_ && !lineStartsNext_) {
        // The token runs on into the next piece of the same line, or the
        // input ends, which ends the token like a blank.
        r = NextLine();
        if (r != 0 && r != -102) return ReadFailed();
        pos = 0;
        if (r == 0) continue;
      }
      if (pos < lineLength_) {
        // The bytes that join the token, up to the one that ends it or the
        // end of the buffer, are copied in one go.
        const int from = pos;
        const int end = lineLength_;
        int entry = 0;
        do {
          entry = step_[state][l[pos]];
          if (entry <= 0) break;
          state = entry;
        } while (++pos < end);
        r = KeepRun(from, pos);
        if (r) return r;
        if (pos < lineLength_) action = entry;
        continue;
      }
      const int entry = table[state][VRK_CLASS_BLANK];
      if (entry > 0) {
        r = Reserve(textLength_ + 1);
        if (r) return r;
        text_[textLength_++] = static_cast<char>(l[pos++]);
        state = entry;
      } else {
        action = entry;
      }
    }
    switch (action) {
      case VRK_SCAN_END:
        text_[textLength_] = '\0';
        scanPos_ = pos;
        *kind = kindOfState_[state];
        return 0;
      case VRK_SCAN_SKIP:
        tokenStart_ = pos + 1;
        break;
      case VRK_SCAN_STRING:
        r = ScanString(pos);
        if (r) return r;
        *kind = VRK_token::kString;
        return 0;
      case VRK_SCAN_LINE_COMMENT:
        r = DropRestOfLine();
        if (r == -102) return -111;
        if (r) return ReadFailed();
        break;
      case VRK_SCAN_BLOCK_COMMENT:
        r = SkipBlockComment(pos);
        if (r) return r;
        break;
      case VRK_SCAN_NESTED_COMMENT:
        r = SkipNestedComment(pos);
        if (r) return r;
        break;
      default:
        return Unknown(pos);
    }
  }
}

// The token text grows by doubling, up to its limit.
int VRK_tokenizer::Reserve(int length) {
  if (length + 2 <= textCapacity_) return 0;
  if (length > kMaxTokenText) return TooLong();
  int capacity = textCapacity_;
  while (capacity < length + 2) capacity = capacity > (kMaxTokenText + 2) / 2 ? kMaxTokenText + 2 : capacity * 2;
  std::unique_ptr<char[]> grown(new char[capacity]);
  memcpy(grown.get(), text_.get(), textLength_);
  text_.swap(grown);
  textCapacity_ = capacity;
  return 0;
}

// Appends line bytes [from, to) to the token text; a text that would grow
// beyond its limit keeps as much as fits and is refused.
int VRK_tokenizer::KeepRun(int from, int to) {
  int count = to - from;
  bool tooLong = false;
  if (count > textCapacity_ - 2 - textLength_) {
    tooLong = textLength_ + count > kMaxTokenText;
    Reserve(tooLong ? kMaxTokenText : textLength_ + count);
    if (tooLong) count = kMaxTokenText - textLength_;
  }
  char* out = text_.get() + textLength_;
  const char* in = line_.get() + from;
  // Most tokens are a few bytes: a loop is cheaper than the call.
  if (count <= 16) {
    for (int i = 0; i < count; i++) out[i] = in[i];
  } else {
    memcpy(out, in, count);
  }
  textLength_ += count;
  return tooLong ? TooLong() : 0;
}

int VRK_tokenizer::Keep(unsigned char byte) {
  if (textLength_ + 1 > textCapacity_ - 2) {
    int r = Reserve(textLength_ + 1);
    if (r) return r;
  }
  text_[textLength_++] = static_cast<char>(byte);
  return 0;
}

// pos is at the opening double quote.
int VRK_tokenizer::ScanString(int pos) {
  const unsigned char* l = reinterpret_cast<const unsigned char*>(line_.get());
  textLength_ = 0;
  ++pos;
  // While skipping, blanks, tabs and backspaces are dropped: a backslash
  // before a line break continues the string without the next line's indent.
  bool skipping = false;
  bool escaped = false;
  for (;;) {
    if (pos >= lineLength_) {
      int r = NextLineInside(kUnterminatedString);
      if (r) return r;
      pos = 0;
      continue;
    }
    const unsigned char b = l[pos++];
    int r = 0;
    if (escaped) {
      escaped = false;
      switch (b) {
        case '"':
        case '\\':
          r = Keep(b);
          break;
        case 'b':
          r = Keep('\b');
          break;
        case 'n':
          r = Keep('\n');
          break;
        case 'r':
          r = Keep('\r');
          break;
        case 't':
          r = Keep('\t');
          break;
        case ' ':
        case '\t':
        case '\b':
        case '\r':
        case '\n':  // the line end itself comes next: the buffer is used up
          skipping = true;
          break;
        case '|':
          skipping = false;
          break;
        case '\0':
          return Unknown(pos - 1);
        default:
          r = Keep('\\');
          if (!r) r = Keep(b);
      }
      if (r) return r;
      continue;
    }
    switch (b) {
      case '"':
        text_[textLength_] = '\0';
        scanPos_ = pos;
        return 0;
      case '\r':
        // An unescaped line break is not kept; the string goes on with the
        // next line.
        r = DropRestOfLine();
        if (r == -102) return Unterminated(kUnterminatedString);
        if (r) return ReadFailed();
        pos = lineLength_;
        break;
      case '\n':
        break;
      case '\\':
        escaped = true;
        break;
      case '\0':
        return Unknown(pos - 1);
      case ' ':
      case '\t':
      case '\b':
        if (skipping) break;
        r = Keep(b);
        break;
      default:
        skipping = false;
        r = Keep(b);
    }
    if (r) return r;
  }
}

// pos is at the '*' of "/*"; "/*/" is a whole comment.
int VRK_tokenizer::SkipBlockComment(int pos) {
  const unsigned char* l = reinterpret_cast<const unsigned char*>(line_.get());
  bool star = false;
  for (;;) {
    if (pos >= lineLength_) {
      int r = NextLineInside(kUnmatchedBlock);
      if (r) return r;
      pos = 0;
      continue;
    }
    const unsigned char b = l[pos++];
    if (star && b == '/') {
      tokenStart_ = scanPos_ = pos;
      return 0;
    }
    star = b == '*';
  }
}

// pos is at the '#' of "/#". Nested openers and closers are looked for on
// the whole of every line, also after a marker.
int VRK_tokenizer::SkipNestedComment(int pos) {
  const unsigned char* l = reinterpret_cast<const unsigned char*>(line_.get());
  ++pos;
  int depth = 1;
  unsigned char previous = 0;
  for (;;) {
    if (pos >= lineLength_) {
      int r = NextLineInside(kUnmatchedNested);
      if (r) return r;
      pos = 0;
      continue;
    }
    const unsigned char b = l[pos++];
    if (previous == '/' && b == '#') {
      ++depth;
      previous = 0;
    } else if (previous == '#' && b == '/') {
      if (--depth == 0) {
        tokenStart_ = scanPos_ = pos;
        return 0;
      }
      previous = 0;
    } else {
      previous = b;
    }
  }
}

int VRK_tokenizer::Fail(int code, const char* message) {
  if (logger_) logger_->Error(code, message);
  if (input_.GetLineCount() != tokenLine_) {
    // The scan read further lines, so it cannot start again at the token:
    // every further look-ahead repeats this failure instead.
    stuckCode_ = code;
    stuckMessage_ = message;
  } else {
    scanPos_ = tokenStart_;
  }
  return code;
}

int VRK_tokenizer::Unknown(int pos) {
  if (pos < lineLength_ && line_[pos] != '\0') text_[textLength_++] = line_[pos];
  text_[textLength_] = '\0';
  char message[64];
  snprintf(message, sizeof message, "ERROR: Line %d : UNKNOWN CHARACTER", lineNumber_);
  return Fail(-126, message);
}

int VRK_tokenizer::TooLong() {
  text_[textLength_] = '\0';
  char message[96];
  snprintf(message, sizeof message, "ERROR: Line %d : TOKEN TOO LONG (more than %d characters)", lineNumber_,
           kMaxTokenText);
  return Fail(-126, message);
}

// Only reached at the end of the input, which the next look-ahead reports.
int VRK_tokenizer::Unterminated(const char* message) {
  textLength_ = 0;
  text_[0] = '\0';
  if (logger_) logger_->Error(-128, message);
  return -128;
}

int VRK_tokenizer::ReadFailed() {
  textLength_ = 0;
  text_[0] = '\0';
  if (logger_)
    logger_->ErrorF(-103, "ERROR: Line %d : FILE READ FAILED: %s", lineNumber_, input_.GetReadError().c_str());
  // The input cannot be trusted beyond this point.
  stuckCode_ = -103;
  stuckMessage_.clear();
  return -103;
}

// Copies the scanned token into the entry. Names and texts of older files
// are Latin-1: whatever is not UTF-8 is converted here, for every text
// format alike.
void VRK_tokenizer::Store(RingEntry& e, int kind) {
  e.kind = kind;
  if ((kind == VRK_token::kIdentifier || kind == VRK_token::kString) &&
      !VRK_isValidUtf8(text_.get(), static_cast<size_t>(textLength_))) {
    e.converted = VRK_latin1ToUtf8(text_.get(), static_cast<size_t>(textLength_));
    e.text = e.converted.c_str();
    e.length = static_cast<int>(e.converted.size());
    return;
  }
  // The entry takes the scanned text's buffer and gives its own to the next
  // scan: its old token is the one that drops out.
  text_[textLength_] = '\0';
  if (!e.bytes) {
    e.bytes.reset(new char[kInitialTokenText]);
    e.capacity = kInitialTokenText;
  }
  e.bytes.swap(text_);
  std::swap(e.capacity, textCapacity_);
  e.text = e.bytes.get();
  e.length = textLength_;
}

void VRK_tokenizer::DeliverFailure(VRK_token& token) {
  token.kind = VRK_token::kNone;
  token.text = text_.get();
  token.length = textLength_;
}

int VRK_tokenizer::PeekNewToken(VRK_token& token) {
  if (!table_) return -2;
  if (stuckCode_) {
    if (logger_ && !stuckMessage_.empty()) logger_->Error(stuckCode_, stuckMessage_.c_str());
    DeliverFailure(token);
    return stuckCode_;
  }
  int kind = VRK_token::kNone;
  int r = Scan(&kind);
  if (r) {
    DeliverFailure(token);
    return r;
  }
  if (ringCount_ == kRingSize)
    ringHead_ = ringHead_ + 1 == kRingSize ? 0 : ringHead_ + 1;  // the oldest entry makes room
  else
    ++ringCount_;
  Store(Entry(ringCount_ - 1), kind);
  current_ = ringCount_ - 1;
  pending_ = true;
  Deliver(current_, token);
  return 0;
}

int VRK_tokenizer::UngetToken() {
  if (current_ <= 0) return -2;
  --current_;
  return 0;
}
