// The speaker base: life cycle, error reporting and token matching.
#include "formats/native/file_format.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "formats/native/number_token.h"
#include "formats/native/tokenizer.h"
#include "foundation/number_text.h"
#include "network/network.h"

namespace {

// The word a message uses for a wanted token kind; null for kinds that have
// none (their messages say "Unexpected").
const char* KindWord(int kind) {
  switch (kind) {
    case VRK_token::kIdentifier: return "Identifier";
    case VRK_token::kInteger: return "Integer";
    case VRK_token::kReal: return "Real Number";
    case VRK_token::kPunctuation: return "Punctuator";
    case VRK_token::kString: return "String";
    default: return nullptr;
  }
}

}  // namespace

VRK_fileFormat::VRK_fileFormat(VRK_network* network) : network_(network) { errorText_[0] = '\0'; }

// A writer that finished closed its output, which put the file in place; one
// that gave up part way left it open, and the target stays as it was.
VRK_fileFormat::~VRK_fileFormat() { output_.Abort(); }

void VRK_fileFormat::SetTokenizer(VRK_tokenizer* tokenizer) { tokenizer_.reset(tokenizer); }

void VRK_fileFormat::DeleteTokenizer() { tokenizer_.reset(); }

int VRK_fileFormat::GetLineNumber() const {
  return tokenizer_ != nullptr ? tokenizer_->GetLineNumber() : 0;
}

// ---- Error reporting ---------------------------------------------------------

int VRK_fileFormat::ReportError(int code, const char* text) {
  if (code == 0) return 0;
  if (tokenizer_ == nullptr) return network_->GetLogger()->Error(code, text);
  if (code < 0 && code != kWarningCode && firstReportedError_ == 0) firstReportedError_ = code;
  char prefix[32];
  snprintf(prefix, sizeof prefix, "(line %d) : ", tokenizer_->GetLineNumber());
  return network_->GetLogger()->Error(code, text, prefix);
}

int VRK_fileFormat::ReportErrorF(int code, const char* format, ...) {
  if (code == 0) return 0;
  va_list args;
  va_start(args, format);
  int r;
  if (tokenizer_ == nullptr) {
    r = network_->GetLogger()->ErrorV(code, format, args);
  } else {
    if (code < 0 && code != kWarningCode && firstReportedError_ == 0) firstReportedError_ = code;
    std::string prefixed = "(line " + std::to_string(tokenizer_->GetLineNumber()) + ") : ";
    prefixed += format;
    r = network_->GetLogger()->ErrorV(code, prefixed.c_str(), args);
  }
  va_end(args);
  return r;
}

// ---- Damage --------------------------------------------------------------------

void VRK_fileFormat::NoteDamage(int cause) { damage_.Note(cause, GetLineNumber(), currentNode_); }

void VRK_fileFormat::NoteDamageAt(int line, const std::string& node, int cause) { damage_.Note(cause, line, node); }

void VRK_fileFormat::NoteIncomplete() { damage_.NoteIncomplete(GetLineNumber()); }

void VRK_fileFormat::NoteTextAfterEnd(const char* block) { damage_.NoteTextAfterEnd(GetLineNumber(), block); }

void VRK_fileFormat::NoteAnyTextAfterEnd(const char* block) {
  VRK_token next;
  if (tokenizer_ != nullptr && tokenizer_->PeekToken(next) == 0) NoteTextAfterEnd(block);
}

bool VRK_fileFormat::EndStatement(bool lossIsDamage) {
  if (MatchToken(VRK_token::kPunctuation, ";") == 0) return false;
  if (lossIsDamage) NoteDamage();
  SkipStatement();
  return true;
}

std::string VRK_fileFormat::LostToUnknownText(const std::string& subject, const char* what, const char* unknown) {
  return "ERROR: " + subject + " has no " + what + ", but " + unknown + " that is not known";
}

int VRK_fileFormat::NoteLostToUnknown(const std::string& subject, const char* what, const char* unknown) {
  NoteDamage();
  return ReportError(-127, LostToUnknownText(subject, what, unknown).c_str());
}

int VRK_fileFormat::PassOverUnknown(const char* what) {
  if (token_.kind != VRK_token::kIdentifier)
    ReportErrorF(-127, "ERROR: '%s' : %s", TokenText(), what);
  else if (!CountUnknownWord(what))
    ReportErrorF(kWarningCode, "WARNING: '%s' : %s; passed over", TokenText(), what);
  return -127;
}

bool VRK_fileFormat::CountUnknownWord(const char* what) {
  return CountUnknownWord(TokenText(), static_cast<size_t>(token_.length), what, GetLineNumber());
}

bool VRK_fileFormat::CountUnknownWord(const char* word, size_t length, const char* what, int line) {
  if (!unknownWords_.IsOpen()) return false;
  if (unknownWords_.Count(word, length, what, line)) return true;
  for (const VRK_unknownWords::Word& waiting : unknownWords_.TakeAll()) ReportUnknownWord(waiting);
  return unknownWords_.Count(word, length, what, line);
}

void VRK_fileFormat::CloseUnknownWords() {
  for (const VRK_unknownWords::Word& word : unknownWords_.Close()) ReportUnknownWord(word);
}

void VRK_fileFormat::CloseAllUnknownWords() {
  while (unknownWords_.IsOpen()) CloseUnknownWords();
}

void VRK_fileFormat::ReportUnknownWord(const VRK_unknownWords::Word& word) {
  ReportAtLine(word.firstLine, kWarningCode, VRK_unknownWords::Text(word, true));
}

int VRK_fileFormat::ReportAtLine(int line, int code, const std::string& text) {
  if (code == 0) return 0;
  if (code < 0 && code != kWarningCode && firstReportedError_ == 0) firstReportedError_ = code;
  const std::string prefix = "(line " + std::to_string(line) + ") : ";
  return network_->GetLogger()->Error(code, text.c_str(), prefix.c_str());
}

int VRK_fileFormat::Structural(int result) {
  if (result != 0 && result != -129) NoteDamage(result);
  return result;
}

int VRK_fileFormat::RefuseForeignFile(const char* what) {
  int r = ReportErrorF(-127, "ERROR: The file does not begin with %s", what);
  DeleteTokenizer();
  return r;
}

void VRK_fileFormat::NoteBlockInUnknownStatement(bool assignedBlockIsValue) {
  if (tokenizer_ == nullptr) return;
  bool afterEquals = false;
  while (LookAhead() == 0) {
    const char c = token_.kind == VRK_token::kPunctuation ? TokenText()[0] : '\0';
    if (c == '{' && !(assignedBlockIsValue && afterEquals)) NoteDamage();
    if (c == '{' || c == '}' || c == ';') return;
    afterEquals = TokenEquals("=") == 1;
    tokenizer_->ConsumeToken();
  }
}

bool VRK_fileFormat::IsNodeKeyword(const char* word) const {
  // Every word a skip passes over is asked about: the first letter rules
  // out most of them before the comparison.
  // (ASCII letters only differ from their capitals in bit 0x20.)
  const unsigned char initial = static_cast<unsigned char>(word[0]) | 0x20;
  for (const char* const* k = nodeKeywords_; k != nullptr && *k != nullptr; k++) {
    if ((static_cast<unsigned char>((*k)[0]) | 0x20) != initial) continue;
    if ((caseSensitive_ ? std::strcmp(word, *k) : strcasecmp(word, *k)) == 0) return true;
  }
  return false;
}

int VRK_fileFormat::NodeInsideBlock(const char* keyword, const std::string& node) {
  // The node lost is the one named after the keyword when a skip saw its
  // name; otherwise the damage is the block being read.
  if (node.empty())
    NoteDamage();
  else
    NoteDamageAt(GetLineNumber(), node, -127);
  return ReportErrorF(-127, "ERROR: '%s' : A node cannot stand inside another block", keyword);
}

void VRK_fileFormat::WatchSkippedToken(SkipWatch& watch) {
  if (nodeKeywords_ == nullptr) return;
  const char* text = TokenText();
  const bool word = token_.kind == VRK_token::kIdentifier;
  const bool punctuation = token_.kind == VRK_token::kPunctuation;
  if (!watch.keyword.empty()) {
    // The keyword opened a statement and names no assignment, or it stands
    // anywhere with its node's name and block: "node X {".
    bool node = watch.named ? punctuation && TokenEquals("{") == 1
                            : watch.atStart && std::strcmp(text, "=") != 0 && std::strcmp(text, ":") != 0;
    if (node) NodeInsideBlock(watch.keyword.c_str(), watch.named ? watch.name : std::string());
    if (!node && !watch.named && word) {
      watch.named = true;
      watch.name.assign(text, token_.length);
      watch.atStart = false;
      return;
    }
    watch.keyword.clear();
    watch.named = false;
  }
  const bool start = watch.atStart;
  watch.atStart = punctuation && (TokenEquals("{") == 1 || TokenEquals("}") == 1 || TokenEquals(";") == 1);
  if (word && IsNodeKeyword(text)) {
    watch.keyword.assign(text, token_.length);
    watch.atStart = start;
  }
}

int VRK_fileFormat::DamageVerdict() {
  const int code = FailsWithFirstReportedError() ? firstReportedError_ : 0;
  return damage_.Verdict(*network_->GetLogger(), code);
}

// -128 is the end of the input inside a string or comment; the others (an
// unknown character, a token too long, a read error) stop the tokenizer
// where it stands.
void VRK_fileFormat::NoteLexicalFailure(int code) {
  if (code == -128)
    NoteIncomplete();
  else
    NoteDamage(code);
}

// ---- Matching ------------------------------------------------------------------

int VRK_fileFormat::LookAhead() {
  int r = tokenizer_->PeekToken(token_);
  if (r != 0 && r != -111) NoteLexicalFailure(r);
  return r;
}

// A token matches when it has the wanted kind and, when a text is wanted, the
// same text ignoring case. A wanted punctuation text is also met by a token of
// another kind whose text begins it: that is how "=" (its own kind), "/", ".",
// a lone sign, and also an empty string satisfy a punctuation expectation.
bool VRK_fileFormat::Matches(int kind, const char* text) const {
  const char* have = TokenText();
  if (token_.kind == kind) {
    if (text == nullptr) return true;
    // Most wanted texts are one punctuation character, which has no case.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (token_.length == 1 && first != 0 && first < 0x80 && text[1] == '\0' && !isalpha(first))
      return have[0] == text[0];
    return static_cast<int>(strlen(text)) == token_.length &&
           strncasecmp(text, have, token_.length) == 0;
  }
  if (kind != VRK_token::kPunctuation || text == nullptr) return false;
  return static_cast<int>(strlen(text)) >= token_.length &&
         strncasecmp(text, have, token_.length) == 0;
}

int VRK_fileFormat::MatchToken(int kind, const char* text) {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  if (r) return r;
  if (!Matches(kind, text)) return -127;
  tokenizer_->ConsumeToken();
  return 0;
}

void VRK_fileFormat::FormatMismatch(int kind, const char* text, bool endOfInput) {
  const char* word = KindWord(kind);
  std::string wanted;
  if (word != nullptr) {
    if (text != nullptr) {
      wanted = "'";
      wanted.append(text, strnlen(text, kMaxQuotedWanted));
      wanted += "'";
    } else {
      wanted = word;
    }
  }
  if (endOfInput) {
    if (word != nullptr)
      snprintf(errorText_, sizeof errorText_, "ERROR: End of File : Expecting %s", wanted.c_str());
    else
      snprintf(errorText_, sizeof errorText_, "ERROR: Unexpected End of File");
  } else if (word != nullptr) {
    snprintf(errorText_, sizeof errorText_, "ERROR: '%s' : %s expected", TokenText(), wanted.c_str());
  } else {
    snprintf(errorText_, sizeof errorText_, "ERROR: '%s' : Unexpected", TokenText());
  }
}

int VRK_fileFormat::Expect(int kind, const char* text) {
  errorText_[0] = '\0';
  if (tokenizer_ == nullptr) return network_->GetLogger()->Error(-127, "ERROR: Unable to parse file");
  int r = LookAhead();
  if (r == 0 && Matches(kind, text)) {
    tokenizer_->ConsumeToken();
    return 0;
  }
  FormatMismatch(kind, text, r != 0);
  ReportError(-127, errorText_);
  // The file ends where it needs more.
  if (r == -111) NoteIncomplete();
  return -127;
}

int VRK_fileFormat::ReadIdentifier(std::string& out) {
  int r = MatchToken(VRK_token::kIdentifier, nullptr);
  if (r == 0) out.append(TokenText(), token_.length);
  return r;
}

int VRK_fileFormat::ReadQuotedString(std::string& out) {
  int r = MatchToken(VRK_token::kString, nullptr);
  if (r == 0) out.append(TokenText(), token_.length);
  return r;
}

int VRK_fileFormat::ReadInt(int& value) {
  int r = MatchToken(VRK_token::kInteger, nullptr);
  return r ? r : IntTokenValue(value);
}

int VRK_fileFormat::ExpectInteger(int& value) {
  int r = Expect(VRK_token::kInteger, nullptr);
  return r ? r : IntTokenValue(value);
}

// A whole-number field takes an integer written in digits, with a sign at
// most. The tokenizer also makes integer tokens of digits with an exponent
// ("1e1", "1e309"): their leading digits are not the number they spell, and
// reading them so would give the file other data than it holds, so they are
// refused with the line, as is a number beyond the int range (rather than
// taken as the nearest int).
int VRK_fileFormat::IntTokenValue(int& value) {
  const char* text = TokenText();
  const char* digits = text + (*text == '-' || *text == '+' ? 1 : 0);
  bool plain = *digits != '\0';
  for (const char* p = digits; plain && *p != '\0'; p++) plain = *p >= '0' && *p <= '9';
  if (!plain) {
    value = 0;
    return ReportErrorF(-2, "ERROR: '%.*s' : Expecting a whole number written in digits", kMaxQuotedWanted, text);
  }
  if (VRK_parseLeadingInt(text, value) == 0) return 0;
  return ReportErrorF(-2, "ERROR: '%.*s' : Integer out of range %d to %d", kMaxQuotedWanted, text, INT_MIN,
                      INT_MAX);
}

int VRK_fileFormat::ReadNumber(double& value) {
  int r = MatchToken(VRK_token::kReal, nullptr);
  if (r) r = MatchToken(VRK_token::kInteger, nullptr);
  if (r) return r;
  value = VRK_numberTokenValue(TokenText(), token_.length);
  return 0;
}

// ---- Looking at the next token ---------------------------------------------------

// 1 when the look-ahead succeeded and the kind is one of the two, else 0;
// the look-ahead's failure code otherwise.
int VRK_fileFormat::TokenIsKind(int wanted, int alsoWanted) {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  if (r) return r;
  return (token_.kind == wanted || token_.kind == alsoWanted) ? 1 : 0;
}

int VRK_fileFormat::TokenIsIdentifier() { return TokenIsKind(VRK_token::kIdentifier, VRK_token::kIdentifier); }

int VRK_fileFormat::TokenIsString() { return TokenIsKind(VRK_token::kString, VRK_token::kString); }

int VRK_fileFormat::TokenIsInteger() { return TokenIsKind(VRK_token::kInteger, VRK_token::kInteger); }

int VRK_fileFormat::TokenIsNumber() { return TokenIsKind(VRK_token::kInteger, VRK_token::kReal); }

int VRK_fileFormat::TokenEquals(const char* text) const {
  if (text == nullptr) return 0;
  const char* have = TokenText();
  // Most texts asked about are one punctuation character, which has no case;
  // the skips ask about three of them for every token they pass over.
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first != 0 && first < 0x80 && text[1] == '\0' && !((first | 0x20) >= 'a' && (first | 0x20) <= 'z'))
    return have[0] == text[0] && have[1] == '\0' ? 1 : 0;
  return (caseSensitive_ ? strcmp(have, text) : strcasecmp(have, text)) == 0 ? 1 : 0;
}

int VRK_fileFormat::TokenIs(const char* text) {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  return r ? r : TokenEquals(text);
}

int VRK_fileFormat::AtOpenParen() {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  if (r) return r;
  return token_.kind == VRK_token::kPunctuation && TokenEquals("(") ? 1 : 0;
}

int VRK_fileFormat::AtComma() {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  if (r) return r;
  return token_.kind == VRK_token::kPunctuation && TokenEquals(",") ? 1 : 0;
}

int VRK_fileFormat::TokenInList(const char* const* list) const {
  for (; list != nullptr && *list != nullptr; ++list)
    if (TokenEquals(*list)) return 1;
  return 0;
}

int VRK_fileFormat::PeekTokenInList(const char* const* list) {
  if (tokenizer_ == nullptr) return -2;
  int r = LookAhead();
  return r ? r : TokenInList(list);
}

// ---- Resynchronising -----------------------------------------------------------------

int VRK_fileFormat::SkipStatement() { return SkipTokens(false); }

int VRK_fileFormat::SkipPastCloseBrace() { return SkipTokens(true); }

int VRK_fileFormat::SkipTokens(bool pastCloseBrace) {
  if (tokenizer_ == nullptr) return -2;
  int depth = 0;
  SkipWatch watch;
  for (;;) {
    int r = LookAhead();
    if (r) {
      if (r == -111) NoteIncomplete();
      return network_->GetLogger()->Error(r);
    }
    WatchSkippedToken(watch);
    if (token_.kind == VRK_token::kPunctuation) {
      if (TokenEquals("{")) {
        depth++;
      } else if (TokenEquals("}")) {
        if (pastCloseBrace && depth == 0) {
          tokenizer_->ConsumeToken();
          return 0;
        }
        // The skip leaves the block it began in: the statements of the
        // enclosing blocks it now passes over are lost.
        if (--depth == -1) NoteDamage();
      } else if (!pastCloseBrace && depth == 0 && TokenEquals(";")) {
        return 0;
      }
    }
    tokenizer_->ConsumeToken();
  }
}

int VRK_fileFormat::RecoverBlockEnd() { return SkipStatement(); }
