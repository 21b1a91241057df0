#include "formats/other/netica_speaker.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/number_token.h"
#include "formats/native/tokenizer.h"
#include "formats/native/written_outcome_ids.h"
#include "formats/other/display_numbers.h"
#include "formats/other/netica_equation.h"
#include "formats/other/netica_vocabulary.h"
#include "formats/other/other_format_output.h"
#include "foundation/text_encoding.h"
#include "formats/other/token_skipping.h"
#include "formats/other/written_as_read.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "network/submodel_set.h"

namespace {

const int kPunct = VRK_token::kPunctuation;
const int kWord = VRK_token::kIdentifier;
const int kRefused = -127;
const int kWarning = -100;

const int kEquation = 4;
const int kUtility = 8;
const int kDecision = 17;
const int kCpt = 18;
const int kTruthTable = 20;

// The word of the vocabulary a token spells, or null.
const VRK_neticaWord* WordOf(const VRK_token& token) {
  if (token.kind != VRK_token::kIdentifier) return nullptr;
  return VRK_findNeticaWord(token.text, static_cast<size_t>(token.length));
}

bool IsWord(const VRK_neticaWord* word, const char* text) { return word != nullptr && std::strcmp(word->text, text) == 0; }

bool IsShaping(const VRK_neticaWord* word) { return word != nullptr && word->role == kNeticaShapesNode; }

// Identifiers stand as words; the names, comments and property values as
// quoted texts.
const VRK_writtenParts kNeticaParts = {"Netica", true, true, true, true, true, true, true, true};

// A run of numbers in a list's shape (see NodeRecord::probsShape).
void AppendCount(std::string& shape, long long count) {
  char text[24];
  shape.append(text, std::to_chars(text, text + sizeof text, count).ptr);
}

// The name of a network emptied for a read.
const char kEmptiedNetworkName[] = "Unnamed";

bool IsInfinityWord(const char* text) {
  return strcasecmp(text, "INFINITY") == 0 || strcasecmp(text, "INF") == 0;
}

}  // namespace

VRK_neticaSpeaker::VRK_neticaSpeaker(VRK_network* network) : VRK_fileFormat(network) {}
VRK_neticaSpeaker::~VRK_neticaSpeaker() = default;

// ---- Messages ----------------------------------------------------------------

// A statement the reader cannot use is passed over and the read goes on.
// Its messages wait until the statement is done: when it cost the network
// nothing they become warnings, since the read may still succeed; when the
// read is damaged or refused they stay errors, which say where and why.

int VRK_neticaSpeaker::ReportAt(int line, int code, const std::string& text) {
  if (code == 0) return 0;
  std::string located = "(line " + std::to_string(line) + ") : " + text;
  if (pending_.empty()) return GetNetwork()->GetLogger()->Error(code, located.c_str());
  pending_.back().push_back(Message{code, std::move(located), false});
  undecided_++;
  return code;
}

int VRK_neticaSpeaker::ReportError(int code, const char* text) {
  if (code == 0 || pending_.empty()) return VRK_fileFormat::ReportError(code, text);
  return ReportAt(GetLineNumber(), code, text != nullptr ? text : VRK_logger::DefaultText(code));
}

int VRK_neticaSpeaker::ReportErrorF(int code, const char* format, ...) {
  char text[VRK_logger::kMaxText + 1];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return ReportError(code, text);
}

void VRK_neticaSpeaker::EndPending() {
  std::vector<Message> done = std::move(pending_.back());
  pending_.pop_back();
  const bool failing = IsDamaged() || refused_;
  for (Message& message : done) {
    if (message.decided) continue;
    undecided_--;
    if (!failing && message.code != kWarning) {
      // "(line 4) : ERROR: 'x' : ..." becomes "(line 4) : WARNING: 'x' :
      // ...; passed over".
      const size_t line = message.text.find(") : ");
      const size_t at = line == std::string::npos ? 0 : line + 4;
      const bool error = message.text.compare(at, 6, "ERROR:") == 0;
      message.text.replace(at, error ? 6 : 0, error ? "WARNING:" : "WARNING: ");
      message.text += "; passed over";
      message.code = kWarning;
    }
    message.decided = true;
  }
  // A decided message waits in the enclosing statement only to keep its
  // place behind one that is not decided yet.
  if (pending_.empty() || undecided_ == 0) {
    LogPending();
    for (const Message& message : done) GetNetwork()->GetLogger()->Error(message.code, message.text.c_str());
  } else {
    for (Message& message : done) pending_.back().push_back(std::move(message));
  }
}

// Every message waiting, all decided, to the log in the order reported: an
// enclosing statement's messages came before those of the statements inside
// it.
void VRK_neticaSpeaker::LogPending() {
  for (std::vector<Message>& messages : pending_) {
    for (const Message& message : messages) GetNetwork()->GetLogger()->Error(message.code, message.text.c_str());
    messages.clear();
  }
}

int VRK_neticaSpeaker::LostAt(const NodeRecord& record, int code, const std::string& text, int line) {
  if (line == 0) line = record.line;
  NoteDamageAt(line, record.name, code);
  return ReportAt(line, code, text);
}

int VRK_neticaSpeaker::Refuse(int line, const char* construct, const char* what) {
  refused_ = true;
  return ReportAt(line, kRefused, std::string("ERROR: '") + construct + "' : " + what);
}

// ---- Lists ---------------------------------------------------------------------

int VRK_neticaSpeaker::ReadItems(std::vector<Item>& out, bool keepEmpty, std::string* shape) {
  int r = Expect(kPunct, "=");
  if (r) return r;
  int depth = 0;
  bool entry = false;  // an element since the last "(" or ","
  // The elements standing directly in each open list, for the shape.
  std::vector<long long>& direct = openLists_;
  direct.clear();
  for (;;) {
    r = LookAhead();
    if (r) return r;
    const VRK_token& token = CurrentToken();
    if (token.kind == VRK_token::kInteger || token.kind == VRK_token::kReal || VRK_isPointEndedNumber(token)) {
      out.push_back(Item{Item::kNumber, VRK_numberTokenValue(token.text, token.length), std::string()});
      GetTokenizer()->ConsumeToken();
      entry = true;
      if (depth == 0) return 0;
      direct.back()++;
      continue;
    }
    // Punctuation is one character; the lists are mostly numbers and it.
    const char punct = token.kind == kPunct && token.length == 1 ? token.text[0] : '\0';
    if (punct == '(') {
      GetTokenizer()->ConsumeToken();
      depth++;
      entry = false;
      if (shape != nullptr) {
        // The numbers the enclosing list held before this one end a run.
        if (!direct.empty() && direct.back() > 0) AppendCount(*shape, direct.back());
        *shape += '(';
      }
      if (!direct.empty()) direct.back() = 0;
      direct.push_back(0);
      continue;
    }
    bool close = punct == ')';
    bool comma = punct == ',';
    if (keepEmpty && (comma || (close && !out.empty())) && !entry) out.push_back(Item{Item::kWord, 0, ""});
    if (close) {
      if (depth == 0) return ReportErrorF(-127, "ERROR: '%s' : Unexpected", ")");
      GetTokenizer()->ConsumeToken();
      entry = true;
      if (shape != nullptr) {
        if (direct.back() > 0) AppendCount(*shape, direct.back());
        *shape += ')';
      }
      direct.pop_back();
      if (--depth == 0) return 0;
      continue;
    }
    if (comma) {
      GetTokenizer()->ConsumeToken();
      entry = false;
      continue;
    }
    if (punct == ';' && depth == 0) return 0;
    std::string text(TokenText(), token.length);
    Item item{Item::kNumber, 0, std::string()};
    if (token.kind == VRK_token::kInteger || token.kind == VRK_token::kReal) {
      ReadNumber(item.number);
    } else if (token.kind == VRK_token::kSign) {
      double sign = text == "-" ? -1 : 1;
      GetTokenizer()->ConsumeToken();
      if (TokenIsNumber() == 1) {
        ReadNumber(item.number);
      } else if (TokenIsIdentifier() == 1 && IsInfinityWord(TokenText())) {
        GetTokenizer()->ConsumeToken();
        item.number = std::numeric_limits<double>::infinity();
      } else {
        return ReportErrorF(-127, "ERROR: '%s' : Expecting a number", TokenText());
      }
      item.number *= sign;
    } else if (token.kind == kPunct && (text == "@" || text == "#")) {
      GetTokenizer()->ConsumeToken();
      if (text == "@") {
        item.kind = Item::kMarker;
        r = ReadIdentifier(item.text);
        if (r) return r;
        if (strcasecmp(item.text.c_str(), "imposs") != 0 && strcasecmp(item.text.c_str(), "undef") != 0)
          return ReportErrorF(-126, "ERROR: '@%s' : Unknown marker", item.text.c_str());
      } else {
        item.kind = Item::kStateIndex;
        int index = 0;
        r = ReadInt(index);
        if (r) return r;
        item.number = index;
      }
    } else if (token.kind == kWord) {
      GetTokenizer()->ConsumeToken();
      if (IsInfinityWord(text.c_str())) {
        item.number = std::numeric_limits<double>::infinity();
      } else {
        item.kind = Item::kWord;
        item.text = text;
      }
    } else if (token.kind == VRK_token::kString) {
      GetTokenizer()->ConsumeToken();
      item.kind = Item::kWord;
      item.text = text;
      VRK_makeUtf8(item.text);
    } else {
      return ReportErrorF(-127, "ERROR: '%s' : Unexpected", text.c_str());
    }
    out.push_back(item);
    entry = true;
    if (depth == 0) return 0;
    direct.back()++;
  }
}

int VRK_neticaSpeaker::ReadNumberList(std::vector<double>& out) {
  std::vector<Item> items;
  int r = ReadItems(items);
  if (r) return r;
  for (const Item& item : items) {
    if (item.kind != Item::kNumber) return ReportErrorF(-127, "ERROR: '%s' : Expecting a number", item.text.c_str());
    out.push_back(item.number);
  }
  return 0;
}

int VRK_neticaSpeaker::ReadWordList(std::vector<std::string>& out, bool keepEmpty) {
  std::vector<Item> items;
  int r = ReadItems(items, keepEmpty);
  if (r) return r;
  for (const Item& item : items) {
    if (item.kind == Item::kWord) {
      out.push_back(item.text);
    } else {
      // A number where a word stands keeps every digit it was written with
      // (a state named by a level, 0.123456789, is not 0.123457).
      char number[VRK_SHORTEST_TEXT_SIZE];
      VRK_formatShortest(number, item.number);
      out.push_back(number);
    }
  }
  return 0;
}

// ---- Blocks ----------------------------------------------------------------------

unsigned VRK_neticaSpeaker::PlaceOf(Block block) {
  switch (block) {
    case kNetBlock: return kNeticaNet;
    case kNodeFields: return kNeticaNode;
    case kNetView: return kNeticaNetView;
    case kNodeView: return kNeticaNodeView;
    case kUserBlock: break;
  }
  return 0;
}

bool VRK_neticaSpeaker::AtNodeStatement() {
  if (LookAhead() != 0) return false;
  const VRK_neticaWord* word = WordOf(CurrentToken());
  if (word == nullptr || word->role != kNeticaBeginsNode) return false;
  // "node = ..." is an assignment (a user property may be named so).
  GetTokenizer()->ConsumeToken();
  bool assignment = LookAhead() == 0 && std::strcmp(TokenText(), "=") == 0;
  GetTokenizer()->UngetToken();
  LookAhead();
  return !assignment;
}

template <class Statement>
int VRK_neticaSpeaker::StatementLoop(Statement statement, Block block) {
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    // A node inside another block, or a node's statement outside its node:
    // lines swapped, or a block not closed before the next. Passing over it
    // would lose the node, or a part of one. (A user block holds texts
    // under any names: it checks its statements itself.)
    bool lost = block != kNetBlock && AtNodeStatement();
    if (lost) {
      NodeInsideBlock(TokenText());
    } else if (block != kNodeFields && block != kUserBlock && LookAhead() == 0 && IsShaping(WordOf(CurrentToken()))) {
      lost = true;
      NoteDamage();
      ReportErrorF(-127, "ERROR: '%s' : A statement of a node stands outside its node block", TokenText());
    }
    if (lost) {
      // Reported once: the skip starts after the keyword.
      GetTokenizer()->ConsumeToken();
      SkipStatement();
      EndStatement(false);
      continue;
    }
    pending_.emplace_back();
    int r = statement();
    if (!refused_) {
      if (r) SkipStatement();
      // In a node block whatever stood between the statement and its ';'
      // is lost with it.
      EndStatement(block == kNodeFields);
    }
    EndPending();
    if (refused_) return kRefused;
  }
  CloseUnknownWords();
  if (ExpectCloseBrace() != 0) RecoverBlockEnd();
  return 0;
}

// Decided like the message of a statement of its own: a warning unless the
// read is damaged or refused by the end of its block.
void VRK_neticaSpeaker::ReportUnknownWord(const VRK_unknownWords::Word& word) {
  pending_.emplace_back();
  ReportAt(word.firstLine, -127, VRK_unknownWords::Text(word, false));
  EndPending();
}

int VRK_neticaSpeaker::PassOver(Block block, const char* name) {
  const VRK_neticaWord* word = WordOf(CurrentToken());
  // A statement of the block that the engine keeps nothing of.
  if (word != nullptr && (word->places & PlaceOf(block)) != 0) return SkipStatement();
  if (word == nullptr) {
    const char* what = block == kNodeFields ? "Unknown Node Statement"
                       : block == kNetView  ? "Unknown Visual Net Statement"
                       : block == kNodeView ? "Unknown Visual Node Statement"
                                            : "Unknown Net Statement";
    // A word is counted and said once for its block; anything else is
    // said where it stands.
    const bool counted = CurrentToken().kind == kWord && CountUnknownWord(what);
    int r = counted ? kRefused : ReportErrorF(-127, "ERROR: '%s' : %s", TokenText(), what);
    if (block == kNetBlock || block == kUserBlock) NoteBlockInUnknownStatement();
    return r;
  }
  // A statement of the format standing in a block that does not use it.
  ReportErrorF(kWarning, "WARNING: '%s' : Statement not used in a %s block; passed over", TokenText(), name);
  if (word->role == kNeticaValue || word->role == kNeticaShapesNode) NoteBlockInUnknownStatement();
  return SkipStatement();
}

int VRK_neticaSpeaker::ReadFile(const char* fileName) {
  int r = VRK_openTokenizer(*this, 1, fileName);
  if (r) return r;
  fileBytes_ = VRK_fileBytes(fileName);
  // The format's words in any case are those words.
  SetCaseSensitive(false);
  SetNodeKeywords(VRK_neticaNodeWords());
  // Any other text (or none) holds no network: read as an empty one, it
  // would empty the caller's network.
  if (TokenIs("bnet") != 1) return RefuseForeignFile("a bnet block");
  r = ReadNet();
  if (r) return r;
  MatchToken(kPunct, ";");
  NoteAnyTextAfterEnd("The bnet block");
  DeleteTokenizer();
  return 0;
}

int VRK_neticaSpeaker::ReadNet() {
  MatchToken(kWord, "bnet");
  std::string id;
  int r = ReadIdentifier(id);
  if (r) return Expect(kWord, nullptr);
  VRK_header& header = GetNetwork()->Header();
  // The word made into an identifier ("_Unnamed_Network_" is none).
  VRK_makeValidId(id, 'x');
  if (header.SetId(id.c_str()) != 0) header.SetId("Unnamed_Network");
  r = Expect(kPunct, "{");
  if (r) return r;
  r = StatementLoop([this] { return ReadNetStatement(); }, kNetBlock);
  if (r) return r;
  return BuildNetwork();
}

int VRK_neticaSpeaker::ReadNetStatement() {
  int r = LookAhead();
  if (r) return r;
  const VRK_neticaWord* word = WordOf(CurrentToken());
  if (IsWord(word, "title") || IsWord(word, "comment")) {
    bool title = IsWord(word, "title");
    r = ReadAssignment(word->text, VRK_token::kString);
    if (r) return r;
    std::string text(TokenText(), CurrentToken().length);
    VRK_makeUtf8(text);
    VRK_header& header = GetNetwork()->Header();
    return ReportError(title ? header.SetName(text.c_str()) : header.SetComment(text.c_str()), nullptr);
  }
  if (IsWord(word, "visual")) return ReadVisualNet();
  // A node block that cannot be read loses the node (or, for a template,
  // the nodes made from it).
  if (IsWord(word, "node")) return Structural(ReadNode(kNodeBlock));
  if (IsWord(word, "define")) {
    GetTokenizer()->ConsumeToken();
    return Structural(ReadNode(kTemplateBlock));
  }
  if (IsWord(word, "param")) return Structural(ReadNode(kParamBlock));
  if (IsWord(word, "user")) {
    // The network's own user properties.
    GetTokenizer()->ConsumeToken();
    std::vector<std::pair<std::string, std::string>> properties;
    r = ReadUser(properties);
    for (const auto& property : properties)
      GetNetwork()->GetUserProperties().AddProperty(property.first.c_str(), property.second.c_str());
    return r;
  }
  return PassOver(kNetBlock, "net");
}

// The view of the net: its window and colours belong to the main submodel;
// the other settings are display choices of the format's tool.
int VRK_neticaSpeaker::ReadVisualNet() {
  GetTokenizer()->ConsumeToken();
  std::string name;
  int r = ReadIdentifier(name);
  if (r) return Expect(kWord, nullptr);
  r = MatchToken(kPunct, "{");
  if (r) return r;
  VRK_submodel* main = GetNetwork()->GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain);
  return StatementLoop([this, main] {
    int s = LookAhead();
    if (s) return s;
    const VRK_neticaWord* word = WordOf(CurrentToken());
    int value = 0;
    if (IsWord(word, "backcolor")) {
      s = ReadIntAssignment("backcolor", value);
      if (s == 0) main->backgroundColor = value;
      return s;
    }
    if (IsWord(word, "nodebordercolor")) {
      s = ReadIntAssignment("nodebordercolor", value);
      if (s == 0) main->display.borderColor = value;
      return s;
    }
    if (!IsWord(word, "windowposn")) return PassOver(kNetView, "visual");
    GetTokenizer()->ConsumeToken();
    std::vector<double> position;
    s = ReadNumberList(position);
    if (s) return s;
    if (position.size() < 4) return ReportError(-2, "ERROR: Wrong Window Position");
    int window[4];
    for (int i = 0; i < 4; i++) {
      s = VRK_displayInt(*this, position[static_cast<size_t>(i)], "Window position", window[i]);
      if (s) return s;
    }
    std::copy(window, window + 4, main->window);
    return 0;
  }, kNetView);
}

int VRK_neticaSpeaker::ReadNode(BlockKind kind) {
  int line = GetLineNumber();
  int r = Expect(kWord, kind == kParamBlock ? "param" : "node");
  if (r) return r;
  std::string name;
  r = ReadIdentifier(name);
  if (r) return Expect(kWord, nullptr);
  SetCurrentNode(name);
  auto record = std::make_unique<NodeRecord>();
  // "node X (T) {": the statements of the template T come first.
  if (AtOpenParen() == 1) {
    GetTokenizer()->ConsumeToken();
    std::string base;
    r = ReadIdentifier(base);
    if (r == 0) r = Expect(kPunct, ")");
    if (r) return r;
    auto found = templates_.find(base);
    if (found == templates_.end()) return ReportErrorF(-127, "ERROR: '%s' : Unknown node template", base.c_str());
    *record = found->second;
  }
  record->name = name;
  record->line = line;
  record->isParam = kind == kParamBlock;
  fieldsSet_.clear();
  given_.clear();
  r = MatchToken(kPunct, "{");
  if (r) return r;
  NodeRecord& rec = *record;
  r = StatementLoop([this, &rec] { return ReadNodeField(rec); }, kNodeFields);
  SetCurrentNode("");
  if (r) return r;
  if (kind == kTemplateBlock) templates_[name] = *record;
  else records_.push_back(std::move(record));
  return 0;
}

namespace {

// The kind and chance words, which decide the node's type, as the format's
// tool writes them (NATURE, DECISION, DETERMIN, ...).
void AssignUpper(std::string& out, const char* text, int length) {
  out.assign(text, static_cast<size_t>(length));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

int VRK_neticaSpeaker::ReadNodeField(NodeRecord& record) {
  int r = LookAhead();
  if (r) return r;
  const VRK_neticaWord* word = WordOf(CurrentToken());
  if (word == nullptr || (word->places & kNeticaNode) == 0) {
    if (word == nullptr) record.unknownStatement = true;
    return PassOver(kNodeFields, "node");
  }
  // The word as the vocabulary spells it.
  const std::string_view name(word->text);
  const int line = GetLineNumber();
  // What makes the node (its kind, outcomes, parents, table or equation)
  // must be read whole; its texts and display may be passed over.
  if (name == "kind" || name == "chance") {
    r = Structural(ReadAssignment(word->text, kWord));
    if (r) return r;
    std::string value;
    AssignUpper(value, TokenText(), CurrentToken().length);
    std::string& field = name == "kind" ? record.kind : record.chance;
    GivenAgain(record, word->text, line, value != field);
    field = value;
    return 0;
  }
  if (name == "discrete") {
    int value = 0;
    r = Structural(ReadBoolAssignment("discrete", value));
    if (r == 0) {
      GivenAgain(record, "discrete", line, record.discrete != (value == 1));
      record.discrete = value == 1;
      record.hasDiscrete = true;
    }
    return r;
  }
  if (name == "title" || name == "comment" || name == "equation") {
    r = ReadAssignment(word->text, VRK_token::kString);
    if (name == "equation") Structural(r);
    if (r) return r;
    std::string text(TokenText(), CurrentToken().length);
    VRK_makeUtf8(text);
    if (name != "equation") GivenAgain(record, word->text, line, false);
    if (name == "title") record.title = text;
    else if (name == "comment") record.comment = text;
    else record.equation += text;
    return 0;
  }
  if (name == "numstates") {
    const int before = record.numstates;
    r = Structural(ReadIntAssignment("numstates", record.numstates));
    if (r == 0) GivenAgain(record, "numstates", line, before != record.numstates);
    record.numstatesLine = line;
    return r;
  }
  GetTokenizer()->ConsumeToken();
  const std::string field(name);
  if (std::find(fieldsSet_.begin(), fieldsSet_.end(), field) == fieldsSet_.end()) {
    fieldsSet_.push_back(field);
    if (name == "parents") record.parents.clear();
    if (name == "states") record.states.clear();
    if (name == "statetitles") record.stateTitles.clear();
    if (name == "levels") record.levels.clear();
    if (name == "probs") {
      record.probsLine = GetLineNumber();
      record.probs.clear();
      record.probsShape.clear();
    }
    if (name == "functable") {
      record.functableLine = GetLineNumber();
      record.functable.clear();
    }
  }
  if (name == "parents") return Structural(ReadWordList(record.parents));
  if (name == "states") return Structural(ReadWordList(record.states));
  if (name == "statetitles") return ReadWordList(record.stateTitles, true);
  if (name == "levels") return Structural(ReadNumberList(record.levels));
  if (name == "probs") return Structural(ReadItems(record.probs, false, &record.probsShape));
  if (name == "functable") return Structural(ReadItems(record.functable));
  if (name == "user") return ReadUser(record.properties);
  if (name == "visual") return ReadVisualNode(record);
  if (name == "delays")
    return Refuse(GetLineNumber(), "delays", "Time-delay links of dynamic networks are not supported");
  // The word was consumed to look at its place in the record: the skip
  // starts after it.
  return SkipStatement();
}

void VRK_neticaSpeaker::GivenAgain(const NodeRecord& record, const char* statement, int line, bool differs) {
  auto seen = given_.emplace(statement, line);
  if (seen.second) return;
  const int first = seen.first->second;
  seen.first->second = line;
  // A node's kind, count or word given twice over, differently: which one
  // the file means cannot be told. A text, or the same word again, is taken
  // from the last, as it stands.
  const std::string at = "' : Node [" + record.name + "] gives it a second time (first at line " +
                         std::to_string(first) + ")";
  if (differs && std::strcmp(statement, "title") != 0 && std::strcmp(statement, "comment") != 0) {
    LostAt(record, -127, std::string("ERROR: '") + statement + at + ", otherwise; which one holds cannot be told",
           line);
    return;
  }
  ReportAt(line, kWarning, std::string("WARNING: '") + statement + at + "; the last is kept");
}

int VRK_neticaSpeaker::ReadUser(std::vector<std::pair<std::string, std::string>>& properties) {
  std::string name;
  int r = ReadIdentifier(name);
  if (r == 0) r = MatchToken(kPunct, "{");
  if (r) return r;
  return StatementLoop(
      [this, &properties] {
        std::string key, value;
        int s = ReadIdentifier(key);
        if (s == 0) s = Expect(kPunct, "=");
        if (s) return s;
        if (ReadQuotedString(value) != 0) {
          // A property's value is a text; a node's statement here (its
          // states, parents or table) is part of the node lost.
          if (IsShaping(VRK_findNeticaWord(key.c_str(), key.size()))) {
            NoteDamage();
            return ReportErrorF(-127, "ERROR: '%s' : A statement of a node stands outside its node block",
                                key.c_str());
          }
          return ReportErrorF(-127, "ERROR: '%s' : The value of a user property must be a quoted text", key.c_str());
        }
        VRK_makeUtf8(value);
        properties.emplace_back(key, value);
        return 0;
      },
      kUserBlock);
}

int VRK_neticaSpeaker::ReadVisualNode(NodeRecord& record) {
  std::string name;
  int r = ReadIdentifier(name);
  if (r == 0) r = MatchToken(kPunct, "{");
  if (r) return r;
  return StatementLoop([this, &record] {
    int s = LookAhead();
    if (s) return s;
    const VRK_neticaWord* word = WordOf(CurrentToken());
    bool center = IsWord(word, "center");
    if (!center && !IsWord(word, "size")) return PassOver(kNodeView, "visual");
    GetTokenizer()->ConsumeToken();
    std::vector<double> values;
    s = ReadNumberList(values);
    if (s) return s;
    // A centre or size is two numbers; a list of another length is not
    // one, whichever two of its numbers were meant.
    if (values.size() != 2)
      return ReportErrorF(-2, "ERROR: Invalid node %s: %d number%s, where it takes 2", center ? "center" : "size",
                          static_cast<int>(values.size()), values.size() == 1 ? "" : "s");
    std::vector<int> read(values.size());
    for (size_t i = 0; i < values.size(); i++) {
      s = VRK_displayInt(*this, values[i], center ? "Node center" : "Node size", read[i]);
      if (s) return s;
    }
    (center ? record.center : record.size) = read;
    return 0;
  }, kNodeView);
}

// ---- Building the nodes ---------------------------------------------------------

namespace {

// Whether a row of the table is given by its state (#k).
bool GivenByState(const std::vector<VRK_neticaSpeaker::Item>& items) {
  for (const VRK_neticaSpeaker::Item& item : items)
    if (item.kind == VRK_neticaSpeaker::Item::kStateIndex) return true;
  return false;
}

// "1 row", "2 rows".
std::string Counted(long long count, const char* what) {
  return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// The lists of a table that hold numbers themselves (see
// NodeRecord::probsShape); a lone number is one.
long long ListsOf(const std::string& shape) {
  if (shape.empty()) return 1;
  long long lists = 0;
  // Whether each open list holds a number directly.
  std::vector<bool> holds;
  for (char c : shape) {
    if (c == '(') {
      holds.push_back(false);
    } else if (c == ')') {
      if (!holds.empty() && holds.back()) lists++;
      if (!holds.empty()) holds.pop_back();
    } else if (!holds.empty()) {
      holds.back() = true;
    }
  }
  return lists;
}

// The runs of numbers a table's lists hold, in order (see
// NodeRecord::probsShape); a table without lists is one run of its count.
std::vector<long long> RunsOf(const std::string& shape, size_t count) {
  if (shape.empty()) return {static_cast<long long>(count)};
  std::vector<long long> runs;
  long long run = -1;
  for (char c : shape) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      run = (run < 0 ? 0 : run * 10) + (c - '0');
    } else if (run >= 0) {
      runs.push_back(run);
      run = -1;
    }
  }
  return runs;
}

// Whether every run holds a multiple of perRow numbers (with exact, just
// perRow): lists that begin and end only where rows do.
bool RunsHoldWholeRows(const std::vector<long long>& runs, long long perRow, bool exact) {
  for (long long run : runs)
    if (exact ? run != perRow : run % perRow != 0) return false;
  return true;
}

// "" when every row of n numbers is one state (a 1, the rest 0); otherwise
// "row R of its table is (...), not one state".
std::string RowNotOneState(const std::vector<double>& table, long long n) {
  for (size_t start = 0, row = 0; n > 0 && start + static_cast<size_t>(n) <= table.size(); start += n, row++) {
    int ones = 0, zeros = 0;
    for (long long j = 0; j < n; j++) {
      ones += table[start + j] == 1.0;
      zeros += table[start + j] == 0.0;
    }
    if (ones == 1 && zeros == n - 1) continue;
    std::string text = "row " + std::to_string(row) + " of its table is (";
    for (long long j = 0; j < n && j < 8; j++) {
      if (j > 0) text += ", ";
      VRK_appendShortest(text, table[start + j]);
    }
    return text + (n > 8 ? ", ...)" : ")") + ", not one state";
  }
  return std::string();
}

// The line of the statement that gave the node's table, or of the node.
int TableLine(const VRK_neticaSpeaker::NodeRecord& record) {
  if (!record.probs.empty() && record.probsLine != 0) return record.probsLine;
  if (!record.functable.empty() && record.functableLine != 0) return record.functableLine;
  return record.line;
}

// The states a node's lists give it: its state names, or the values or
// intervals of its levels; 0 when neither gives them. The state titles are
// labels of the states, which give the states only where nothing else does
// (see FillOutcomes). what says which list it is.
int ListedStates(const VRK_neticaSpeaker::NodeRecord& record, std::string& what) {
  const size_t levels = record.levels.size();
  int count = 0;
  if (!record.states.empty())
    count = static_cast<int>(record.states.size());
  else if (record.discrete && levels >= 2)
    count = static_cast<int>(levels);
  else if (!record.discrete && levels >= 3)
    count = static_cast<int>(levels) - 1;
  what = !record.states.empty() ? "lists " + Counted(count, "state") : "has levels for " + Counted(count, "state");
  return count;
}

// The nesting of a table's lists nested over its first parents (depth of
// them, from first): one list per outcome of each, the innermost lists
// holding count numbers each (see NodeRecord::probsShape).
void AppendShape(std::string& out, const std::vector<int>& sizes, size_t parent, size_t depth, long long count) {
  out += '(';
  if (parent == depth)
    out += std::to_string(count);
  else
    for (int i = 0; i < sizes[parent]; i++) AppendShape(out, sizes, parent + 1, depth, count);
  out += ')';
}

// How many rows each innermost list of a table holds where its lists nest
// over its first parents as the rows do, each row holding perRow numbers:
// each row a list of its own (nested over every parent), or lists that
// each hold the rows of the parents not nested over (a flat list holds
// them all). A lone number stands for a list of one. 0 when the lists nest
// otherwise.
long long RowsPerList(const std::vector<int>& sizes, const std::string& probsShape, long long perRow, size_t count) {
  const std::string shape = probsShape.empty() ? "(" + std::to_string(count) + ")" : probsShape;
  const size_t parents = sizes.size() - 1;
  long long rowsPerList = 1;
  for (size_t depth = parents + 1; depth-- > 0;) {
    std::string expected;
    AppendShape(expected, sizes, 0, depth, rowsPerList * perRow);
    if (expected == shape) return rowsPerList;
    if (depth > 0) rowsPerList *= sizes[depth - 1];
  }
  return 0;
}

int ChooseType(const VRK_neticaSpeaker::NodeRecord& record) {
  if (record.isParam) return kCpt;
  bool hasTable = !record.probs.empty() || !record.functable.empty();
  // A discrete node with a table keeps its table; its equation is only the
  // formula the table was made from.
  if (!record.equation.empty() && !(record.discrete && hasTable) && record.kind != "UTILITY" &&
      record.kind != "DECISION")
    return kEquation;
  if (record.kind == "DECISION") return kDecision;
  if (record.kind == "UTILITY") return kUtility;
  if (record.chance == "DETERMIN") return kTruthTable;
  return kCpt;
}

}  // namespace

int VRK_neticaSpeaker::FillOutcomes(const NodeRecord& record, int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  VRK_discDef* def = dynamic_cast<VRK_discDef*>(node->GetDefinition());
  if (def == nullptr) return 0;
  const std::vector<double>& levels = record.levels;
  // A count beside a list that gives another number of states is damage:
  // the table was written for one of them, and which one cannot be told.
  // (State titles that do not match the states are only labels not kept,
  // below, whatever gave the states: a list, levels or a count.)
  std::string listedWhat;
  const int listed = ListedStates(record, listedWhat);
  if (record.numstatesLine != 0 && record.numstates != 0 && listed > 0 && record.numstates != listed) {
    NoteDamageAt(record.numstatesLine, record.name, -2);
    return ReportAt(record.numstatesLine, -2,
                    "ERROR: 'numstates = " + std::to_string(record.numstates) + "' : Node [" + record.name + "] " +
                        listedWhat + ", which the count contradicts");
  }
  int r = 0;
  if (record.states.empty()) {
    if (record.discrete && levels.size() >= 2) {
      r = def->SetNumberOfOutcomes(static_cast<int>(levels.size()));
      if (r == 0) def->SetPointValues(levels);
    } else if (!record.discrete && levels.size() >= 3) {
      // The outcomes keep the identifiers they are made with (State0,
      // State1, ...): outcomes without identifiers could not be named.
      r = def->SetNumberOfOutcomes(static_cast<int>(levels.size()) - 1);
      if (r == 0 && def->SetIntervals(levels, false) != 0)
        ReportAt(record.line, kWarning, "WARNING: The levels of node [" + record.name + "] are not kept");
    } else if (record.stateTitles.size() >= 2 &&
               (record.numstates == 0 || record.numstates == static_cast<int>(record.stateTitles.size()))) {
      // Titles give the states where no count does, or stand behind the
      // count they agree with, however many: each takes bytes of the file,
      // so their count needs no cap. Beside another count they are labels
      // that do not fit, and the count gives the states.
      r = def->SetNumberOfOutcomes(static_cast<int>(record.stateTitles.size()));
    } else if (record.numstates == 1) {
      r = single_.PadCounted(*this, *node, node->GetType() == kDecision, record.line);
    } else if (record.numstates >= 2 && record.numstates <= kMaxCountedOutcomes) {
      r = def->SetNumberOfOutcomes(record.numstates);
    } else if (record.numstates < 0 || record.numstates > kMaxCountedOutcomes) {
      // A count the engine does not build outcomes for by count alone is
      // damage: read as some other count, the node's table would not be
      // the file's.
      return LostAt(record, -2,
                    "ERROR: '" + std::to_string(record.numstates) + "' : Invalid number of states of node [" +
                        record.name + "]: a count alone gives from 1 to " +
                        std::to_string(kMaxCountedOutcomes) + " states");
    } else {
      ReportAt(record.line, kWarning, VRK_defaultStatesWarning("Node [" + record.name + "]", *def));
    }
  } else {
    VRK_idArray ids;
    VRK_makeIdArray(record.states, ids);
    const std::string renamed = VRK_renamedOutcomesWarning("Node [" + record.name + "]", record.states, ids);
    if (!renamed.empty()) ReportAt(record.line, kWarning, renamed);
    r = single_.Pad(*this, *node, ids, node->GetType() == kDecision, record.line);
    if (r == 0) r = def->SetNumberOfOutcomes(ids);
    if (r == 0 && !levels.empty()) {
      if (single_.IsPadded(handle)) {
        ReportAt(record.line, kWarning, "WARNING: The levels of node [" + record.name + "] are not kept");
      } else if (levels.size() == record.states.size()) {
        def->SetPointValues(levels);
      } else if (levels.size() == record.states.size() + 1) {
        if (def->SetIntervals(levels, false) != 0)
          ReportAt(record.line, kWarning, "WARNING: The levels of node [" + record.name + "] are not kept");
      } else {
        LostAt(record, -4,
               "Inconsistent level count " + std::to_string(levels.size()) + " for node [" + record.name + "]");
      }
    }
  }
  if (r) return LostAt(record, r, "ERROR: Can't set the states of node [" + record.name + "]");
  // The titles belong to the states the file gives (a single state is
  // padded with a second, which has none).
  const int titles = static_cast<int>(record.stateTitles.size());
  if (titles > 0 && titles == single_.FileOutcomes(*node))
    for (int i = 0; i < titles; i++) def->SetOutcomeLabel(i, record.stateTitles[i].c_str());
  else if (titles > 0)
    ReportAt(record.line, kWarning,
             "WARNING: Node [" + record.name + "] gives " + std::to_string(titles) + " state titles for " +
                 std::to_string(single_.FileOutcomes(*node)) + " states; the titles are not kept");
  return 0;
}

int VRK_neticaSpeaker::BuildDefinition(const NodeRecord& record, int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  VRK_nodeDef* def = node->GetDefinition();
  int type = node->GetType();
  const std::string at = " for node [" + record.name + "]";
  if (type == kEquation) {
    std::string text, error;
    if (!VRK_translateNeticaEquation(record.name, record.equation, text, error))
      return LostAt(record, -2, error + at);
    VRK_equation* equation = dynamic_cast<VRK_equation*>(def);
    int r = equation->SetEquation(text, nullptr, &error);
    if (r) return LostAt(record, r, error + at);
    if (record.levels.size() >= 2) {
      std::vector<VRK_discInterval> intervals;
      bool labelled = record.states.size() == record.levels.size() - 1;
      for (size_t i = 0; i + 1 < record.levels.size(); i++)
        intervals.emplace_back(labelled ? record.states[i] : std::string(), record.levels[i + 1]);
      r = equation->SetDiscIntervals(intervals, record.levels.front(), record.levels.back());
      if (r) return LostAt(record, r, "Can't set discretization intervals" + at);
    }
    return 0;
  }
  // A node may come without states or table; but one whose block holds a
  // statement the reader does not know may have lost them to it.
  if (record.unknownStatement) {
    bool noStates = type != kUtility && record.states.empty() && record.numstates == 0 && record.levels.empty();
    bool noTable = type != kDecision && record.probs.empty() && record.functable.empty();
    if (noStates || noTable)
      return LostAt(record, -127, LostToUnknownText("Node [" + record.name + "]", noStates ? "states" : "table"));
  }
  // A node of a table keeps the table: the equation it was made from (what
  // the format writes beside it) cannot stand beside it in one node, and
  // is not kept, which is said.
  if (!record.equation.empty())
    ReportAt(record.line, kWarning,
             "WARNING: Node [" + record.name + "] gives both an equation and " +
                 (type == kDecision ? "a decision" : "a table") + "; the " +
                 (type == kDecision ? "decision" : "table") + " is kept and the equation \"" + record.equation +
                 "\" is not");
  if (type == kDecision) {
    // A decision holds no table. Entries all alike (as tools write an
    // undecided policy) say nothing; others are a policy the engine does
    // not keep, which is said.
    const std::vector<Item>& policy = !record.probs.empty() ? record.probs : record.functable;
    for (const Item& item : policy) {
      if (item.kind == policy[0].kind && item.number == policy[0].number && item.text == policy[0].text) continue;
      ReportAt(TableLine(record), kWarning,
               std::string("WARNING: '") + (!record.probs.empty() ? "probs" : "functable") + "' : Node [" +
                   record.name + "] is a decision, which holds no table; its entries are not kept");
      break;
    }
    return 0;
  }
  const int tableLine = TableLine(record);
  // A function table beside the probabilities: the probabilities are
  // kept. The two agree where the format's tool wrote both (a
  // deterministic node); one that does not is said.
  if (!record.probs.empty() && !record.functable.empty() && type != kUtility &&
      !FunctionTableAgrees(record, *node))
    ReportAt(record.functableLine != 0 ? record.functableLine : record.line, kWarning,
             "WARNING: 'functable' : Node [" + record.name +
                 "] gives probabilities and a function table that does not agree with them; the probabilities are "
                 "kept, the function table is not");
  const std::vector<Item>& items = !record.probs.empty() ? record.probs : record.functable;
  bool isFunction = record.probs.empty() && !record.functable.empty() && type != kUtility;
  if (items.empty()) {
    if (type == kCpt) def->MakeUniform();
    // A truth table keeps what a new one holds: every row names the first
    // state, which no uniform row could.
    const VRK_idArray* ids = def->GetOutcomeIds();
    if (!IsDamaged() && type == kTruthTable)
      ReportAt(record.line, kWarning,
               "WARNING: Node [" + record.name + "] has no table; every row of its truth table names its first state" +
                   (ids != nullptr && ids->GetSize() > 0 && (*ids)[0] != nullptr && (*ids)[0][0] != '\0'
                        ? std::string(", ") + (*ids)[0]
                        : std::string()));
    else if (!IsDamaged())
      ReportAt(record.line, kWarning, VRK_defaultTableWarning("Node [" + record.name + "]", "table", type == kUtility));
    single_.MakeCertain(*node);
    return 0;
  }
  std::vector<double> table;
  std::string fault;
  if (!ExpandTable(record, *node, items, isFunction, table, fault)) return LostAt(record, -2, fault + at, tableLine);
  if (type == kUtility || isFunction) {
    int r = single_.SetTable(*node, table);
    return r ? LostAt(record, r, std::string(type == kUtility ? "Can't set utilities" : "Can't set probabilities") + at,
                      tableLine)
             : 0;
  }
  const std::vector<int> sizes = single_.FileSizes(*node);
  const long long size = single_.FileTableSize(*node);
  if (static_cast<long long>(table.size()) != size) {
    const long long n = sizes.back();
    // A row lost, or one number too many or too few.
    if (!CompleteShortRows(*node, record, table))
      return LostAt(record, -4,
                    "Can't set probabilities" + at + ": " + Counted(static_cast<long long>(table.size()), "number") +
                        " in " + Counted(ListsOf(record.probsShape), "list") + ", where its table needs " +
                        Counted(size / n, "row") + " of " + Counted(n, "number"),
                    tableLine);
    // What was filled in is said, like every default the reader supplies.
    if (!IsDamaged())
      ReportAt(tableLine, kWarning,
               "WARNING: Node [" + record.name + "] gives its table in " + Counted(size / n, "row") + " of " +
                   Counted(n - 1, "number") + " for its " + Counted(n, "state") +
                   ", as early files of the format do; the last state's number of each row is filled in as 1 "
                   "minus the others");
  } else if (!record.probs.empty() && !GivenByState(record.probs) &&
             !RunsHoldWholeRows(RunsOf(record.probsShape, record.probs.size()), sizes.back(), false)) {
    // The rows are read in order, whatever the lists: one list per row, a
    // list per parent's outcome, a flat list. But lists that begin or end
    // inside a row (a number moved from one row's list into the next) hold
    // the right count of numbers in the wrong rows.
    return LostAt(record, -4,
                  "Can't set probabilities" + at + ": the lists of its table do not hold whole rows of " +
                      Counted(sizes.back(), "number"),
                  tableLine);
  }
  if (type == kTruthTable) {
    // A deterministic node whose probabilities are not one state per row is
    // a chance node in all but its word: read as one, said.
    const std::string fault = RowNotOneState(table, sizes.back());
    if (!fault.empty()) {
      int changed = node->ChangeType(kCpt);
      if (changed != 0) return LostAt(record, changed, "Can't set probabilities" + at, tableLine);
      ReportAt(tableLine, kWarning,
               "WARNING: Node [" + record.name + "] is deterministic (chance = DETERMIN), but " + fault +
                   "; it is read as a chance node");
    }
  }
  int r = single_.SetTable(*node, table);
  return r ? LostAt(record, r, "Can't set probabilities" + at, tableLine) : 0;
}

bool VRK_neticaSpeaker::ExpandTable(const NodeRecord& record, const VRK_node& node, const std::vector<Item>& items,
                                    bool isFunction, std::vector<double>& table, std::string& fault) const {
  const int outcomes = node.GetType() == kUtility ? 1 : single_.FileOutcomes(node);
  const VRK_idArray* ids = node.GetDefinition()->GetOutcomeIds();
  for (const Item& item : items) {
    int state = -1;
    if (item.kind == Item::kStateIndex) {
      state = static_cast<int>(item.number);
    } else if (isFunction) {
      // A function table names the state of each parent configuration: by
      // name, or by the level it stands for. A number names the state of
      // its level, or else the state it names ("states = (0, 1)").
      char number[VRK_SHORTEST_TEXT_SIZE] = "";
      if (item.kind == Item::kNumber) VRK_formatShortest(number, item.number);
      const std::string text = item.kind == Item::kWord ? item.text : std::string(number);
      for (int i = 0; i < outcomes && state < 0; i++)
        if (item.kind == Item::kNumber && i < static_cast<int>(record.levels.size()) &&
            record.levels[i] == item.number)
          state = i;
      for (int i = 0; i < outcomes && state < 0; i++)
        if ((item.kind == Item::kWord || item.kind == Item::kNumber) &&
            ((i < static_cast<int>(record.states.size()) && record.states[i] == text) ||
             (ids != nullptr && text == (*ids)[i])))
          state = i;
      if (state < 0) {
        fault = "ERROR: Entry '" + text + "' of the function table names no state";
        return false;
      }
    }
    if (state >= 0) {
      if (state >= outcomes) {
        fault = "ERROR: State index out of range";
        return false;
      }
      for (int i = 0; i < outcomes; i++) table.push_back(i == state ? 1 : 0);
    } else if (item.kind == Item::kNumber) {
      table.push_back(item.number);
    } else if (item.kind == Item::kMarker) {
      table.push_back(0);
    } else {
      fault = "ERROR: '" + item.text + "' is not a number";
      return false;
    }
  }
  return true;
}

bool VRK_neticaSpeaker::FunctionTableAgrees(const NodeRecord& record, const VRK_node& node) const {
  std::vector<double> byFunction, byProbabilities;
  std::string fault;
  return ExpandTable(record, node, record.functable, true, byFunction, fault) &&
         ExpandTable(record, node, record.probs, false, byProbabilities, fault) && byFunction == byProbabilities;
}

bool VRK_neticaSpeaker::CompleteShortRows(const VRK_node& node, const NodeRecord& record,
                                          std::vector<double>& table) const {
  const std::vector<int> sizes = single_.FileSizes(node);
  const long long n = sizes.back();
  const long long size = single_.FileTableSize(node);
  if (n < 2 || size <= 0) return false;
  const long long rows = size / n;
  if (static_cast<long long>(table.size()) != rows * (n - 1)) return false;
  // Rows given by state (#k) are whole; only numbers can leave one out.
  if (GivenByState(record.probs)) return false;
  // State titles of another count than the states leave it open how many
  // states the rows were written for: one number short of each row may be
  // a count too high, not a number left out.
  if (!record.stateTitles.empty() && static_cast<long long>(record.stateTitles.size()) != n) return false;
  // The lists must show each row so: each row a list of its own, or lists
  // nested as the rows are.
  long long rowsPerList = RowsPerList(sizes, record.probsShape, n - 1, table.size());
  if (rowsPerList == 0 && !record.probsShape.empty() &&
      RunsHoldWholeRows(RunsOf(record.probsShape, table.size()), n - 1, true))
    rowsPerList = 1;
  if (rowsPerList == 0) return false;
  // The numbers of a row must leave room for the last state; a small excess
  // is the rounding of numbers written with few digits.
  const double kRounding = 1e-6;
  const long long perList = rowsPerList * (n - 1);
  if (rowsPerList > 1 && perList % n == 0) {
    // The rows are not shown: lists that read as whole rows may be a table
    // that lost rows instead.
    bool wholeRows = true;
    for (long long start = 0; wholeRows && start < static_cast<long long>(table.size()); start += n) {
      double sum = 0;
      for (long long k = 0; k < n; k++) sum += table[static_cast<size_t>(start + k)];
      wholeRows = std::fabs(sum - 1) <= kRounding;
    }
    if (wholeRows) return false;
  }
  std::vector<double> whole;
  whole.reserve(static_cast<size_t>(size));
  for (long long row = 0; row < rows; row++) {
    double sum = 0;
    for (long long k = 0; k < n - 1; k++) {
      double p = table[static_cast<size_t>(row * (n - 1) + k)];
      if (!(p >= 0)) return false;
      sum += p;
      whole.push_back(p);
    }
    if (!(sum <= 1 + kRounding)) return false;
    whole.push_back(sum < 1 ? 1 - sum : 0);
  }
  table.swap(whole);
  return true;
}

int VRK_neticaSpeaker::BuildNetwork() {
  VRK_network* network = GetNetwork();
  // A network named like one of its nodes ("bnet Fire" with a node Fire):
  // the node keeps the name, the network takes another identifier.
  const std::string id = network->Header().GetId() != nullptr ? network->Header().GetId() : "";
  const std::string beside = VRK_networkIdBesideNodes(id, [this](const std::string& text) {
    for (const auto& record : records_)
      if (record->name == text) return true;
    return false;
  });
  if (beside != id) network->Header().SetId(beside.c_str());
  std::vector<int> handles(records_.size(), -1);
  for (size_t i = 0; i < records_.size(); i++) {
    const NodeRecord& record = *records_[i];
    // Every kind but DECISION and UTILITY (NATURE, CONSTANT, ASSUME and any
    // other) is a chance node: a table, a truth table or an equation.
    int type = ChooseType(record);
    int handle = network->AddNode(type, record.name.c_str());
    if (handle < 0) {
      LostAt(record, handle, "Can't create node [" + record.name + "]");
      continue;
    }
    handles[i] = handle;
    VRK_node* node = network->GetNode(handle);
    if (!record.title.empty()) node->Header().SetName(record.title.c_str());
    if (!record.comment.empty()) node->Header().SetComment(record.comment.c_str());
    VRK_screenInfo& screen = node->Header().GetScreenInfo();
    if (record.center.size() == 2) {
      screen.centerX = record.center[0];
      screen.centerY = record.center[1];
      screen.barchartActive = true;
    }
    if (record.size.size() == 2) {
      screen.width = record.size[0];
      screen.height = record.size[1];
    }
    for (const auto& property : record.properties)
      node->Header().GetUserProperties().AddProperty(property.first.c_str(), property.second.c_str());
    if (type != kEquation && type != kUtility) FillOutcomes(record, handle);
    // A utility node has no states: a list of them says nothing it keeps.
    if (type == kUtility && (!record.states.empty() || record.numstates > 1))
      ReportAt(record.line, kWarning,
               "WARNING: 'states' : Node [" + record.name + "] is a utility node, which has no states; passed over");
  }
  std::vector<bool> arcsComplete(records_.size(), true);
  for (size_t i = 0; i < records_.size(); i++) {
    if (handles[i] < 0) continue;
    // The table the parents make is held against the file before any arc
    // builds it.
    std::vector<int> parents;
    for (const std::string& parent : records_[i]->parents) parents.push_back(network->FindNode(parent.c_str()));
    const std::string oversized = VRK_oversizedTableText(*network, handles[i], parents, fileBytes_);
    if (!oversized.empty()) {
      LostAt(*records_[i], -127, "ERROR: " + oversized);
      arcsComplete[i] = false;
      continue;
    }
    for (size_t k = 0; k < parents.size(); k++) {
      int p = parents[k];
      int r = p < 0 ? p : network->AddArc(p, handles[i], 0);
      if (r) {
        LostAt(*records_[i], r,
               "Can't create arc from [" + records_[i]->parents[k] + "] to [" + records_[i]->name + "]");
        arcsComplete[i] = false;
        break;
      }
    }
  }
  for (size_t i = 0; i < records_.size(); i++)
    if (handles[i] >= 0 && arcsComplete[i]) BuildDefinition(*records_[i], handles[i]);
  return 0;
}

// ---- Writing ---------------------------------------------------------------------

namespace {

// A title or comment that is empty is left out, as the reader takes a missing
// one; a user property is written even when its value is empty, since the
// property itself is what the user set.
void AppendString(std::string& out, const char* name, const char* text, const char* indent,
                  bool keepEmpty = false) {
  if (text == nullptr || (text[0] == '\0' && !keepEmpty)) return;
  std::string escaped;
  VRK_fileFormat::EscapeString(text, escaped);
  out += indent;
  out += name;
  out += " = \"";
  out += escaped;
  out += "\";\n";
}

void AppendNumbers(std::string& out, const char* name, const std::vector<double>& values) {
  out += std::string("\t") + name + " = (";
  for (size_t i = 0; i < values.size(); i++) {
    if (i > 0) out += ", ";
    if (std::isinf(values[i])) out += values[i] > 0 ? "INFINITY" : "-INFINITY";
    else VRK_appendNumber(out, values[i]);
  }
  out += ");\n";
}

// The levels written for the node's point values or interval bounds. The
// format spells an infinity (INFINITY, -INFINITY) but no NaN, which its
// reader refuses: a node whose levels hold one is refused, named, rather than
// written as a file that does not read back.
int CheckLevels(VRK_network& network, int handle) {
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(network.GetNode(handle)->GetDefinition());
  std::vector<double> levels;
  if (disc == nullptr || (disc->GetPointValues(levels) != 0 && disc->GetIntervals(levels) != 0)) return 0;
  for (size_t i = 0; i < levels.size(); i++) {
    if (!std::isnan(levels[i])) continue;
    const std::string message = std::string("ERROR: This Network cannot be saved in Netica format: its ") +
                                (disc->HasPointValues() ? "point value " : "interval bound ") + std::to_string(i) +
                                " is NaN, which the format's levels cannot spell";
    return VRK_refuseNode(network, handle, -2, message.c_str());
  }
  return 0;
}

}  // namespace

int VRK_neticaSpeaker::WriteFile(const char* fileName) {
  VRK_network* network = GetNetwork();
  const VRK_intArray& order = network->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++)
    if (network->GetNode(order[i])->GetType() == VRK_nodeDef::kMau)
      return VRK_refuseNode(*network, order[i], -2,
                            "ERROR: This Network cannot be saved in Netica format: the format has no "
                            "multi-attribute utility node");
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    bool table = type == kUtility || type == kDecision || node->GetDefinition()->GetExpandedDefinition() != nullptr;
    if (type == kEquation || !table) return VRK_refuseNodeKind(*network, order[i], -2, "Netica", kTableKinds);
    int r = VRK_checkWrittenNode(*network, order[i], kNeticaParts);
    if (r == 0) r = CheckLevels(*network, order[i]);
    if (r) return r;
  }
  SetCurrentNode("");
  int r = VRK_checkWrittenNetwork(*network, kNeticaParts);
  if (r) return r;
  VRK_pieceFile file(*network);
  r = file.Open(fileName);
  if (r) return r;
  std::string& out = file.Text();
  out = "// ~->[DNET-1]->~\n\nbnet ";
  // The identifier the reader gives the network beside its nodes.
  const char* netId = network->Header().GetId();
  out += VRK_networkIdBesideNodes(netId != nullptr ? netId : "Unnamed_Network",
                                  [network](const std::string& text) { return network->FindNode(text.c_str()) >= 0; });
  out += " {\n";
  // A file without a title leaves the network the name of a network emptied
  // for a read (VRK_network::CleanUp): so a network without one is written.
  const char* netName = network->Header().GetName();
  AppendString(out, "title", netName != nullptr && netName[0] != '\0' ? netName : kEmptiedNetworkName, "");
  AppendString(out, "comment", network->Header().GetComment(), "");
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    VRK_nodeDef* def = node->GetDefinition();
    int type = node->GetType();
    out += "\nnode ";
    out += node->GetId();
    out += " {\n";
    if (type == kDecision) out += "\tkind = DECISION;\n\tdiscrete = TRUE;\n";
    else if (type == kUtility) out += "\tkind = UTILITY;\n\tdiscrete = FALSE;\n";
    else out += type == kTruthTable ? "\tkind = NATURE;\n\tdiscrete = TRUE;\n\tchance = DETERMIN;\n"
                                    : "\tkind = NATURE;\n\tdiscrete = TRUE;\n\tchance = CHANCE;\n";
    // A node without a title reads back named by its identifier: so it is
    // written.
    const char* name = node->Header().GetName();
    AppendString(out, "title", name != nullptr && name[0] != '\0' ? name : node->GetId(), "\t");
    AppendString(out, "comment", node->Header().GetComment(), "\t");
    out += "\tparents = (";
    for (int k = 0; k < node->Parents().GetSize(); k++) {
      if (k > 0) out += ", ";
      out += network->GetNode(node->Parents()[k])->GetId();
    }
    out += ");\n";
    VRK_idArray named;
    const VRK_idArray* ids = VRK_writtenOutcomeIds(*def, named);
    if (type != kUtility && ids != nullptr) {
      out += "\tstates = (";
      for (int k = 0; k < ids->GetSize(); k++) {
        if (k > 0) out += ", ";
        out += (*ids)[k];
      }
      out += ");\n";
      VRK_discDef* disc = dynamic_cast<VRK_discDef*>(def);
      std::vector<double> levels;
      if (disc != nullptr && (disc->GetPointValues(levels) == 0 || disc->GetIntervals(levels) == 0) &&
          !levels.empty())
        AppendNumbers(out, "levels", levels);
    }
    if (type != kDecision) {
      out += type == kUtility ? "\tfunctable = \n\t\t" : "\tprobs = \n\t\t";
      VRK_nestedTableStyle style{", ", ",\n", "\t\t "};
      VRK_appendNestedTable(file, *def->GetExpandedDefinition(), type == kUtility ? 2 : 1, style);
      out += ";\n";
    }
    const VRK_userProperties& props = node->Header().GetUserProperties();
    if (props.GetNumberOfProperties() > 0) {
      out += "\tuser U1 {\n";
      for (int k = 0; k < props.GetNumberOfProperties(); k++)
        AppendString(out, props.GetId(k), props.GetValue(k) != nullptr ? props.GetValue(k) : "", "\t\t",
                     true);
      out += "\t\t};\n";
    }
    const VRK_screenInfo& screen = node->Header().GetScreenInfo();
    out += "\tvisual V1 {\n\t\tcenter = (" + std::to_string(screen.centerX) + ", " +
           std::to_string(screen.centerY) + ");\n\t\t};\n\t};\n";
    file.Pass();
  }
  SetCurrentNode("");
  out += "};\n";
  return file.Commit();
}
