// VRK_fileFormat: base class of every file-format speaker. A speaker is made
// for one read or write of one network; the network's file dispatch empties
// the network, lets the speaker rebuild it through the public operations and
// deletes the speaker.
//
// The base carries what the text formats share: the output text file, the
// tokenizer with the current token, token-level reading with the common error
// texts, readers and writers of lists, assignments and blocks, escaped text,
// and error reporting into the network's Logger with the prefix
// "(line N) : ". A text speaker overrides ReadFile and WriteFile and only the
// grammar pieces in which its format differs; the virtual operations call one
// another, so a replaced piece changes every composite that uses it.
//
// Reading operations return 0 or a negative code: -127 a token that does not
// match, -129 an assignment or block that is not the one asked for (so that
// the caller may try the next statement kind), -111 end of input, -126 and
// -128 lexical errors (logged by the tokenizer), -2 no tokenizer or an
// integer with an exponent or beyond the int range (logged by the integer
// readers).
#ifndef TARSK_FORMATS_NATIVE_FILE_FORMAT_H
#define TARSK_FORMATS_NATIVE_FILE_FORMAT_H

#include <cstddef>
#include <memory>
#include <string>

#include "formats/native/read_damage.h"
#include "formats/native/text_file.h"
#include "formats/native/token.h"
#include "formats/native/unknown_words.h"

class VRK_network;
class VRK_tokenizer;
class VRK_stringArray;
class VRK_intArray;
class VRK_doubleArray;

class VRK_fileFormat {
 public:
  // The longest text the text readers take back whole (the longest token of
  // the tokenizer). The writers write every text whole; a longer one is not
  // written, and the write fails (see OverLongText).
  static constexpr int kMaxWrittenText = 1 << 20;
  // Messages are formatted into a buffer of this size before reporting.
  static constexpr int kErrorTextSize = 1085;
  // Longest wanted text quoted in a mismatch message.
  static constexpr int kMaxQuotedWanted = 1020;
  // How far from 1 the sum of a row of decimals may be and the row still be
  // taken as a distribution that keeps its numbers (readers that scale rows
  // leave such a row alone, so that a written file reads back bit for bit).
  static constexpr double kDistributionRounding = 1e-9;
  // The code of a warning: the reader filled in or renamed something and
  // says so; the read still succeeds.
  static constexpr int kWarningCode = -100;

  explicit VRK_fileFormat(VRK_network* network);
  // Closes the output file and deletes the tokenizer.
  virtual ~VRK_fileFormat();
  VRK_fileFormat(const VRK_fileFormat&) = delete;
  VRK_fileFormat& operator=(const VRK_fileFormat&) = delete;

  // ---- The virtual interface ---------------------------------------------
  virtual int ReadFile(const char* fileName) = 0;
  virtual int WriteFile(const char* fileName) = 0;
  // True asks the network to skip its duplicate-identifier tests, respectively
  // the cycle test of new arcs, while this speaker reads.
  virtual bool SkipIdentifierChecks() const { return false; }
  virtual bool SkipCycleChecks() const { return false; }
  virtual void SetExtension(void* extension) {}

  // Passes over tokens up to the next ";" outside braces, which stays unread.
  // With a node word set, a node block it passes over ("<word> <name> {") is
  // damage: the node is lost.
  virtual int SkipStatement();
  // Passes over the tokens up to the "}" that closes the brace block the
  // reader is in, that brace included (nested blocks passed whole).
  int SkipPastCloseBrace();
  // Resynchronises after a block's closing brace was missing.
  virtual int RecoverBlockEnd();
  // "(" elements separated by "," ")"; entries already in the array stay.
  virtual int ReadIdentifierList(VRK_stringArray& out);
  virtual int ReadStringList(VRK_stringArray& out);
  virtual int ReadDoubleList(VRK_doubleArray& out);
  virtual int ReadIntList(VRK_intArray& out);
  virtual int WriteIdentifierList(const VRK_stringArray& list);
  virtual int WriteStringList(const VRK_stringArray& list);
  virtual int WriteDoubleList(const VRK_doubleArray& list);
  virtual int WriteIntList(const VRK_intArray& list);
  // name "=" and a token of the kind, whose text stays in the current token.
  virtual int ReadAssignment(const char* name, int kind);
  // Also -2, reported with the line, for an integer token that is not
  // written in digits alone ("1E5") or a number beyond the int range.
  virtual int ReadIntAssignment(const char* name, int& value);
  // value 1 for "TRUE", 0 for "FALSE".
  virtual int ReadBoolAssignment(const char* name, int& value);
  virtual int WriteStringAssignment(const char* name, const char* text, bool quoted, bool escaped);
  virtual int WriteIntAssignment(const char* name, int value);
  virtual int WriteBoolAssignment(const char* name, bool value);
  virtual int WriteQuotedAssignment(const char* name, const char* text);
  virtual int ReadBlockStart(const char* name);
  virtual int ExpectCloseBrace();
  virtual int WriteBlockStart(const char* name);
  virtual int WriteBlockEnd();
  // 1 when the next token is "}" or there is none, else 0.
  virtual int AtCloseBrace();
  // Logs the text with the code, after "(line N) : " while reading; code 0
  // logs nothing. Returns the code.
  virtual int ReportError(int code, const char* text);
  virtual int ReportErrorF(int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
  virtual int WriteIdentifierListAssignment(const char* name, const VRK_stringArray& list);
  virtual int WriteStringListAssignment(const char* name, const VRK_stringArray& list);
  virtual int WriteDoubleListAssignment(const char* name, const VRK_doubleArray& list);
  virtual int WriteIntListAssignment(const char* name, const VRK_intArray& list);
  virtual int BeginEscapedText() { return 0; }
  virtual int EndEscapedText() { return 0; }

  // ---- Token-level reading -----------------------------------------------
  // Consumes the next token when it matches (see file_format.cpp); -127
  // silently when it does not.
  int MatchToken(int kind, const char* text);
  // MatchToken that reports a mismatch or a missing token with -127.
  int Expect(int kind, const char* text);
  int ReadIdentifier(std::string& out);
  int ReadQuotedString(std::string& out);
  // 0; the match's code, unreported, when the next token is no integer; -2,
  // reported with the line, for an integer token not written in digits
  // alone ("1e1", whose leading digits are not its value) or a number beyond
  // the int range (value is then not what the file holds and must not be
  // used).
  int ReadInt(int& value);
  // ReadInt that also reports a token that is no integer at all ("3.7",
  // "x"): "ERROR: '<token>' : Integer expected", -127.
  int ExpectInteger(int& value);
  int ReadNumber(double& value);
  int TokenIsIdentifier();
  int TokenIsString();
  int TokenIsInteger();
  int TokenIsNumber();
  // Compares the current token's text, without looking ahead.
  int TokenEquals(const char* text) const;
  int TokenIs(const char* text);
  int AtOpenParen();
  int AtComma();
  // list: null-terminated.
  int TokenInList(const char* const* list) const;
  int PeekTokenInList(const char* const* list);

  // ---- Writing -------------------------------------------------------------
  // Backslash escapes for tab, newline, carriage return, double quote and
  // backslash; out is replaced.
  static void EscapeString(const char* text, std::string& out);
  // Indentation, then the (optionally escaped) text unwrapped.
  int WriteIdentifier(const char* text, bool escape);
  // The text wrapped; escaped between BeginEscapedText and EndEscapedText.
  int WriteEscaped(const char* text, bool escape);
  // True for a text of ASCII bytes alone. The engine's identifiers may also
  // hold bytes from 0x80 up, which the text formats take only inside quoted
  // strings: the tokenizers read such a byte back as no part of a word.
  static bool IsAsciiText(const char* text);
  // True for a text longer than kMaxWrittenText (which its reader would not
  // take back whole); false for null.
  static bool IsOverLong(const char* text);
  // Both write nothing for a text longer than kMaxWrittenText and answer -2;
  // the first such text is kept here (empty while there was none), so that
  // a writer can refuse the file instead of leaving the text out.
  const std::string& OverLongText() const { return overLongText_; }
  int SetLineWidth(int width) { return output_.SetLineWidth(width); }

  // ---- Damage ----------------------------------------------------------------
  // A read that loses part of the network fails (see read_damage.h). The
  // base notes what it sees itself: a file that ends where a token is
  // expected, a lexical error (nothing after it can be read), and a skip
  // that passes the end of the block it began in (the statements it passes
  // over are lost). Readers note what only they know: a node, its outcomes,
  // parents or table that could not be read as written.
  //
  // Damage at the current line, in the current node.
  void NoteDamage(int cause = -127);
  void NoteDamageAt(int line, const std::string& node, int cause);
  void NoteIncomplete();
  // Text follows the network's block (named by block, e.g. "The net block").
  void NoteTextAfterEnd(const char* block);
  // Once the network's block is read: notes text after the end when a token
  // follows. The peek leaves the current token alone, and a lexical error
  // there is no damage (nothing of the network stands after its end).
  void NoteAnyTextAfterEnd(const char* block);
  // Ends a statement at its ";". Where the ";" is missing, whatever stands
  // before the next ";" is passed over (that ";" stays unread) and lost with
  // the statement: damage when lossIsDamage. True when the ";" was missing.
  bool EndStatement(bool lossIsDamage);
  // A block that lacks what (its type, states, table, ...) but held a
  // statement the reader does not know may have lost it to a damaged
  // keyword. The message: "ERROR: <subject> has no <what>, but <unknown>
  // that is not known" (subject names the block the format's way, e.g.
  // "Node ("x")"; unknown e.g. "a statement").
  static std::string LostToUnknownText(const std::string& subject, const char* what,
                                       const char* unknown = "a statement");
  // Notes that damage at the current line and reports the message with -127.
  int NoteLostToUnknown(const std::string& subject, const char* what, const char* unknown = "a statement");
  // A statement, field or object the reader does not know, which it passes
  // over whole. One that begins with a word may be what another tool writes
  // and this reader has no use for: "WARNING: '<word>' : <what>; passed
  // over", with the line, so that the read may still succeed (whether a
  // damaged keyword took part of the network with it is judged when its
  // block ends, see NoteLostToUnknown). Inside a block opened with
  // OpenUnknownWords the word is counted, and reported once when the block
  // closes (see unknown_words.h). Any other token out of place is an error,
  // which fails the read. Answers -127: the caller passes it over.
  int PassOverUnknown(const char* what);
  // The statements of a block begin and end: the unknown words met between
  // the two are reported when it ends, each once with its count (through
  // ReportUnknownWord). Blocks nest. CloseAllUnknownWords closes every
  // block still open (a reader that gave up inside one).
  void OpenUnknownWords() { unknownWords_.Open(); }
  void CloseUnknownWords();
  void CloseAllUnknownWords();
  // Counts the current token, a word, as an unknown statement of the
  // innermost open block; false (nothing counted, the caller says it where
  // it stands) when no block is open. Where the block's tally is full of
  // other words, the words of every open block are reported first, in the
  // order of their lines, and counting starts afresh: the log keeps the
  // order of the lines, and the tally never outgrows the file.
  bool CountUnknownWord(const char* what);
  // The same for a word read already (an attribute's name, standing at the
  // line given).
  bool CountUnknownWord(const char* word, size_t length, const char* what, int line);
  // The result of a statement that shapes the network: any failure other
  // than -129 (not this statement) is damage. Returns the result.
  int Structural(int result);
  // An unknown statement is a warning; but one that opens a block may hold
  // a node whose keyword the damage changed, lost when it is passed over.
  // Passes over the statement's tokens up to its first ";", "{" or "}"
  // (which stays unread) and notes damage at a "{". With
  // assignedBlockIsValue, a "{" right after "=" opens the value of an
  // assignment ("FOO = { a; b };"), not a node: no damage there, and the
  // skip that follows passes the block over whole (still finding any node
  // that stands inside it).
  void NoteBlockInUnknownStatement(bool assignedBlockIsValue = false);
  // The words that begin a node (or its table) in the speaker's format,
  // null-terminated; none unless the speaker sets them. A node stands only
  // where its format puts nodes: in text that a skip passes over, one of
  // these words opening a statement (after "{", "}" or ";", and not followed
  // by "=" or ":", which make it the name of an assignment), or followed by
  // a name and "{" wherever it stands, is a node lost with that text, which
  // is damage.
  void SetNodeKeywords(const char* const* words) { nodeKeywords_ = words; }
  bool IsNodeKeyword(const char* word) const;
  // Reports that a node (named by its keyword, and by its name when known)
  // stands inside another block and notes the damage: -127.
  int NodeInsideBlock(const char* keyword, const std::string& node = std::string());
  // What a skip has seen of the tokens it passed over.
  struct SkipWatch {
    bool atStart = false;  // at a statement start: after "{", "}" or ";" (or the keyword there)
    std::string keyword;   // a node keyword just passed over
    bool named = false;    // and a word after it
    std::string name;      // that word: the node's name
  };
  // Called with every token a skip passes over, before it is consumed.
  void WatchSkippedToken(SkipWatch& watch);
  // The node whose block is being read, named in damage messages.
  void SetCurrentNode(const std::string& id) { currentNode_ = id; }
  const std::string& GetCurrentNode() const { return currentNode_; }
  bool IsDamaged() const { return damage_.Any(); }
  // The code of the first error (any negative code but a warning's)
  // reported through this speaker while it read; 0 while there was none.
  int FirstReportedError() const { return firstReportedError_; }
  // Whether a read that reported an error and lost part of the network
  // fails with the code of that first error rather than with the damage
  // verdict's: a reader whose errors name their own code (a node the file
  // never declared, -2) says so.
  virtual bool FailsWithFirstReportedError() const { return false; }
  // A file whose first token does not begin the format's network (what
  // names that beginning, e.g. "a net block") holds no network: logs "ERROR:
  // The file does not begin with <what>" with the line, deletes the
  // tokenizer and returns -127.
  int RefuseForeignFile(const char* what);
  // Asked by the file dispatch once ReadFile answered 0: 0 when nothing was
  // lost, else the read's failure with a located message logged (under the
  // first error's code where the read fails with it).
  int DamageVerdict();

  // ---- State -----------------------------------------------------------------
  VRK_network* GetNetwork() const { return network_; }
  VRK_textFile& GetOutput() { return output_; }
  VRK_tokenizer* GetTokenizer() const { return tokenizer_.get(); }
  // Takes ownership; a previous tokenizer is deleted.
  void SetTokenizer(VRK_tokenizer* tokenizer);
  void DeleteTokenizer();
  const VRK_token& CurrentToken() const { return token_; }
  // The current token's text; never null.
  const char* TokenText() const { return token_.text != nullptr ? token_.text : ""; }
  bool IsCaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool on) { caseSensitive_ = on; }
  // The line number of the tokenizer, 0 without one.
  int GetLineNumber() const;

 protected:
  // Reports an unknown word of a block that closed: a warning at the line
  // where it first stood, with its count.
  virtual void ReportUnknownWord(const VRK_unknownWords::Word& word);
  // Logs the text with the code after "(line <line>) : ", like ReportError
  // at another line than the tokenizer's.
  int ReportAtLine(int line, int code, const std::string& text);
  // Looks ahead into the current token; 0 or the tokenizer's failure code.
  // A failure other than the end of the input is damage: the tokenizer
  // cannot go past it.
  int LookAhead();

 private:
  // SkipStatement's walk (to the ";" at the statement's own depth), or with
  // `pastCloseBrace` SkipPastCloseBrace's.
  int SkipTokens(bool pastCloseBrace);
  // 1 when the next token is of either kind, 0 when not, or the look-ahead's
  // failure code.
  int TokenIsKind(int wanted, int alsoWanted);
  // "(" tokens of the kind separated by "," ")" into out.
  int ReadTextList(int kind, VRK_stringArray& out);
  void WriteAssignmentName(const char* name);
  bool Matches(int kind, const char* text) const;
  // The current integer token's value; -2, reported, for one not written
  // in digits alone or beyond the int range.
  int IntTokenValue(int& value);
  void FormatMismatch(int kind, const char* text, bool endOfInput);
  // True, keeping the text when it is the first, for a text too long to
  // be read back.
  bool NoteOverLong(const char* text);
  void NoteLexicalFailure(int code);

  VRK_textFile output_;
  VRK_network* network_;
  std::unique_ptr<VRK_tokenizer> tokenizer_;
  VRK_token token_;
  char errorText_[kErrorTextSize];
  bool caseSensitive_ = true;
  std::string overLongText_;
  VRK_readDamage damage_;
  std::string currentNode_;
  const char* const* nodeKeywords_ = nullptr;
  int firstReportedError_ = 0;
  VRK_unknownWords unknownWords_;
};

#endif
