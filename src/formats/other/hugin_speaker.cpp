#include "formats/other/hugin_speaker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/probability_rows.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/number_token.h"
#include "formats/native/tokenizer.h"
#include "formats/native/written_outcome_ids.h"
#include "formats/other/display_numbers.h"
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
// The code of a construct the engine cannot express: the whole read fails.
const int kRefused = -127;

const int kUtility = 8;
const int kDecision = 17;
const int kCpt = 18;

// What the format's tool settings in the net block are called in warnings.
const char kToolSetting[] = "Setting of the format's tool";

// The attributes a node block gives meaning to. The format has no way to
// write a user property of one of these names that would not read back as
// the attribute (or, for the last two, be refused): such a property is
// refused, named, rather than dropped.
bool IsNodeAttribute(const char* name) {
  static const char* const kNames[] = {"label", "position", "states", "subtype", "state_values",
                                       "model_nodes", "model_data"};
  for (const char* known : kNames)
    if (std::strcmp(name, known) == 0) return true;
  return false;
}

}  // namespace

// ---- Lists -----------------------------------------------------------------

int VRK_huginSpeaker::ReadIdentifierList(VRK_stringArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  // Strings as the format writes them; words and numbers as some writers
  // write state names ("states = (0 1);").
  while (TokenIsString() == 1 || TokenIsIdentifier() == 1 || TokenIsNumber() == 1) {
    std::string text(TokenText(), CurrentToken().length);
    GetTokenizer()->ConsumeToken();
    VRK_makeUtf8(text);
    out.Add(text.c_str());
  }
  return Expect(kPunct, ")");
}

// Interval nodes bound their outer intervals by "-infinity" and "infinity"
// in state_values; a position or size holding them is passed over as any
// pair that fits no int.
int VRK_huginSpeaker::ReadDoubleList(VRK_doubleArray& out) { return VRK_readBareNumberList(*this, out, true); }

// ---- Reading -------------------------------------------------------------------

int VRK_huginSpeaker::Refuse(const char* construct, const char* what) {
  ReportErrorF(kRefused, "ERROR: '%s' : %s", construct, what);
  refused_ = true;
  return kRefused;
}

int VRK_huginSpeaker::ReadNodeName(std::string& out) {
  out.clear();
  // Some tools name their nodes by numbers ("node 0"); such a node gets an
  // identifier made of the number, like every name that is not one.
  int r = TokenIsInteger() == 1 ? MatchToken(VRK_token::kInteger, nullptr) : MatchToken(kWord, nullptr);
  if (r) return r;
  out.assign(TokenText(), CurrentToken().length);
  // Names such as K01.00: the tokenizer ends the word at the point and
  // delivers ".00" as a number of its own.
  while (LookAhead() == 0 && CurrentToken().text != nullptr && CurrentToken().text[0] == '.' &&
         CurrentToken().kind != VRK_token::kString) {
    out.append(TokenText(), CurrentToken().length);
    GetTokenizer()->ConsumeToken();
  }
  return 0;
}

bool VRK_huginSpeaker::AtNodeName() { return TokenIsIdentifier() == 1 || TokenIsInteger() == 1; }

int VRK_huginSpeaker::FindNamed(const std::string& name) const {
  auto it = names_.find(name);
  if (it != names_.end()) return it->second;
  return VRK_isValidId(name.c_str()) ? GetNetwork()->FindNode(name.c_str()) : -2;
}

int VRK_huginSpeaker::SkipValue() {
  int r = SkipStatement();
  return r == -111 ? r : 0;
}

int VRK_huginSpeaker::ReadDisplayPair(const char* attribute, const std::string& subject, int& first, int& second,
                                       bool& kept) {
  kept = false;
  VRK_doubleArray pair;
  const int line = GetLineNumber();
  int r = ReadDoubleList(pair);
  if (r) return r;
  // Two numbers an int holds; any other list says nothing of the place or
  // size meant, which the display alone uses: passed over, said.
  if (pair.GetSize() == 2 && VRK_fitsDisplayInt(pair[0], first) && VRK_fitsDisplayInt(pair[1], second)) {
    kept = true;
    return 0;
  }
  std::string list = "(";
  for (int i = 0; i < pair.GetSize(); i++) {
    char number[VRK_SHORTEST_TEXT_SIZE];
    VRK_formatShortest(number, pair[i]);
    list += (i > 0 ? " " : "") + std::string(number);
  }
  list += ")";
  ReportAtLine(line, kWarningCode,
               std::string("WARNING: '") + attribute + "' : " + subject + " gives " + list +
                   ", which is not two numbers of the range " + std::to_string(INT_MIN) + " to " +
                   std::to_string(INT_MAX) + "; passed over");
  return 0;
}

namespace {

// The settings the format's tool keeps for itself in the net block (its
// display, compilation and propagation choices: HR_Grid_X, HRUNTIME_Font_Name,
// HR_Desc, ...).
bool IsToolSetting(const char* name) {
  return std::strncmp(name, "HR_", 3) == 0 || std::strncmp(name, "HRUNTIME_", 9) == 0 ||
         std::strcmp(name, "software") == 0;
}

}  // namespace

int VRK_huginSpeaker::ReadNetAttribute() {
  // The net block's one attribute of use here is node_size; the others are
  // passed over with a warning naming each, counted for the block: the
  // format's tool settings as such, any other (the network's name, what
  // other tools add) as unknown. A node keyword is looked at below: it may
  // open a node that stands inside the block.
  if (TokenIsIdentifier() == 1 && TokenIs("node_size") != 1 && TokenIs("name") != 1 && TokenIs("label") != 1 &&
      !IsNodeKeyword(TokenText()))
    return PassOverUnknown(IsToolSetting(TokenText()) ? kToolSetting : "Unknown net attribute");
  std::string name;
  const int line = GetLineNumber();
  int r = ReadIdentifier(name);
  if (r) return r;
  // A node inside the net block: the block was not closed before it.
  if (IsNodeKeyword(name.c_str()) && TokenIs("=") != 1) return NodeInsideBlock(name.c_str());
  r = Expect(kPunct, "=");
  if (r) return r;
  // The network's name (a word or a text) and its label; the writing tool
  // is one of its settings.
  if ((name == "name" || name == "label") &&
      (TokenIsString() == 1 || TokenIsIdentifier() == 1 || TokenIsNumber() == 1)) {
    std::string text(TokenText(), CurrentToken().length);
    GetTokenizer()->ConsumeToken();
    VRK_makeUtf8(text);
    (name == "name" ? networkId_ : networkLabel_) = text;
    return 0;
  }
  if (name != "node_size") {
    const char* what = name == "software" ? kToolSetting : "Unknown net attribute";
    if (!CountUnknownWord(name.data(), name.size(), what, line))
      ReportErrorF(kWarningCode, "WARNING: '%s' : %s; passed over", name.c_str(), what);
    return SkipValue();
  }
  int width = 0, height = 0;
  bool kept = false;
  r = ReadDisplayPair("node_size", "The net block", width, height, kept);
  if (r || !kept) return r;
  VRK_screenInfo& defaults = GetNetwork()->GetSubmodelSet()->NodeDefaults();
  defaults.width = width;
  defaults.height = height;
  return 0;
}

int VRK_huginSpeaker::ReadNet() {
  int r = MatchToken(kWord, "net");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    if (ReadNetAttribute() != 0) SkipStatement();
    EndStatement(false);
  }
  CloseUnknownWords();
  return ExpectCloseBrace();
}

bool VRK_huginSpeaker::GivenAgain(const std::string& attribute, const std::string& subject, int line,
                                  bool structural) {
  auto seen = given_.emplace(attribute, line);
  if (seen.second) return false;
  const int first = seen.first->second;
  seen.first->second = line;
  // What shapes the network (states, a table) given twice, otherwise,
  // leaves it open which the file means; a text or a place given again, or
  // the same states again, is taken from the last, as it stands.
  if (structural) {
    NoteDamage();
    ReportErrorF(-127, "ERROR: '%s' : %s gives it a second time (first at line %d); which one holds cannot be told",
                 attribute.c_str(), subject.c_str(), first);
  } else {
    ReportErrorF(kWarningCode, "WARNING: '%s' : %s gives it a second time (first at line %d); the last is kept",
                 attribute.c_str(), subject.c_str(), first);
  }
  return true;
}

int VRK_huginSpeaker::ReadNodeAttribute(int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  const std::string subject = std::string("Node (\"") + node->GetId() + "\")";
  std::string name;
  // A statement whose head is not "name =" cannot be told from a damaged
  // states or label statement ("x states = (...)", "$ states = (...)"):
  // passed over, it would leave the node with made-up outcomes.
  const int line = GetLineNumber();
  int r = ReadIdentifier(name);
  if (r) {
    if (LookAhead() != 0) return r;
    return ReportErrorF(Structural(-127), "ERROR: '%s' : Unknown Node Statement", TokenText());
  }
  // A node (or potential) inside this node's block: lines swapped, or the
  // block not closed before the next.
  if (IsNodeKeyword(name.c_str()) && TokenIs("=") != 1) return NodeInsideBlock(name.c_str());
  r = Structural(Expect(kPunct, "="));
  if (r) return r;
  if (name == "label") {
    std::string text;
    r = ReadQuotedString(text);
    if (r) return r;
    GivenAgain(name, subject, line, false);
    VRK_makeUtf8(text);
    return ReportError(node->Header().SetName(text.c_str()), nullptr);
  }
  if (name == "position") {
    int x = 0, y = 0;
    bool kept = false;
    r = ReadDisplayPair("position", subject, x, y, kept);
    if (r || !kept) return r;
    GivenAgain(name, subject, line, false);
    node->Header().GetScreenInfo().centerX = x;
    node->Header().GetScreenInfo().centerY = y;
    return 0;
  }
  if (name == "states") {
    VRK_stringArray texts;
    r = Structural(ReadIdentifierList(texts));
    if (r) return r;
    // The same states again lose nothing; other states leave it open
    // which the file means.
    std::vector<std::string> given;
    for (int i = 0; i < texts.GetSize(); i++) given.push_back(texts[i]);
    const bool again = GivenAgain(name, subject, line, hasStates_ && given != statesGiven_);
    hasStates_ = true;
    statesGiven_ = given;
    if (again) return 0;
    // A utility node has no states; a list given it says nothing it keeps.
    if (nodeType_ == kUtility) {
      if (texts.GetSize() > 0)
        ReportErrorF(kWarningCode, "WARNING: 'states' : %s is a utility node, which has no states; passed over",
                     subject.c_str());
      return 0;
    }
    VRK_idArray ids;
    VRK_makeIdArray(texts, ids);
    const std::string renamed = VRK_renamedOutcomesWarning(subject, given, ids);
    if (!renamed.empty()) ReportError(kWarningCode, renamed.c_str());
    if (single_.Pad(*this, *node, ids, nodeType_ == kDecision) != 0) {
      refused_ = true;
      return kRefused;
    }
    r = Structural(node->GetDefinition()->SetNumberOfOutcomes(ids));
    return r ? ReportErrorF(r, "ERROR: Couldn't set the states of node (\"%s\")", node->GetId()) : 0;
  }
  if (name == "subtype") {
    std::string subtype;
    r = Structural(ReadIdentifier(subtype));
    if (r) return r;
    GivenAgain(name, subject, line, false);
    subtype_ = subtype;
    return 0;
  }
  if (name == "state_values") {
    VRK_doubleArray values;
    r = Structural(ReadDoubleList(values));
    if (r) return r;
    GivenAgain(name, subject, line, false);
    stateValues_ = values;
    stateValuesLine_ = line;
    return 0;
  }
  if (name == "model_nodes" || name == "model_data")
    return Refuse(name.c_str(), "Tables defined by expressions are not supported");
  // Any other attribute with a single value is kept as a user property;
  // lists and other values are passed over, with a warning naming the
  // attribute, counted for the block.
  if (TokenIsString() == 1 || TokenIsIdentifier() == 1 || TokenIsNumber() == 1) {
    std::string value(TokenText(), CurrentToken().length);
    GetTokenizer()->ConsumeToken();
    GivenAgain(name, subject, line, false);
    VRK_makeUtf8(value);
    r = node->Header().GetUserProperties().AddProperty(name.c_str(), value.c_str());
    return ReportError(r, nullptr);
  }
  skippedList_ = true;
  static const char kListAttribute[] = "Unknown node attribute whose value is not a single text, number or word";
  if (!CountUnknownWord(name.data(), name.size(), kListAttribute, line))
    ReportErrorF(kWarningCode, "WARNING: '%s' : %s; passed over", name.c_str(), kListAttribute);
  return SkipValue();
}

int VRK_huginSpeaker::ReadNode() {
  nodeType_ = kCpt;
  hasStates_ = skippedList_ = false;
  subtype_.clear();
  stateValues_.Flush();
  stateValuesLine_ = 0;
  std::string word;
  int r = ReadIdentifier(word);
  if (r) return r;
  if (word == "discrete") {
    word.clear();
    r = ReadIdentifier(word);
    if (r) return r;
  } else if (word == "continuous") {
    return Refuse(word.c_str(), "Continuous nodes not supported (yet)");
  }
  if (word == "node") {
    nodeType_ = kCpt;
  } else if (word == "decision") {
    nodeType_ = kDecision;
  } else if (word == "utility") {
    nodeType_ = kUtility;
  } else if (word == "function" || word == "instance") {
    return Refuse(word.c_str(), "Function and instance nodes are not supported");
  } else {
    return ReportErrorF(-2, "ERROR: '%s' : Unknown Node Type", word.c_str());
  }
  std::string name;
  r = ReadNodeName(name);
  if (r) return r;
  SetCurrentNode(name);
  VRK_network* network = GetNetwork();
  std::string id = name;
  if (!VRK_isValidId(id.c_str())) {
    VRK_makeValidId(id, 'x');
    if (network->IdExists(id.c_str(), -1)) network->GenerateNodeId(id, network->GetNumberOfNodes());
  }
  int handle = network->AddNode(nodeType_, id.c_str());
  if (handle < 0) return ReportErrorF(handle, "ERROR: Couldn't Create Node (\"%s\")", name.c_str());
  if (id != name) names_[name] = handle;
  parts_.NoteNode(handle, GetLineNumber());
  VRK_node* node = network->GetNode(handle);
  node->Header().SetName(name.c_str());
  r = MatchToken(kPunct, "{");
  if (r) return r;
  given_.clear();
  statesGiven_.clear();
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    r = ReadNodeAttribute(handle);
    if (r == kRefused && refused_) return r;
    if (r) SkipStatement();
    // Whatever stood between the attribute and its ';' is lost with it.
    EndStatement(true);
  }
  CloseUnknownWords();
  r = ExpectCloseBrace();
  // A node without states whose block held a list the reader passed over
  // may have lost them to a damaged keyword.
  if (r == 0 && !hasStates_ && skippedList_ && nodeType_ != kUtility)
    NoteLostToUnknown(std::string("Node (\"") + node->GetId() + "\")", "states", "an attribute");
  else if (r == 0 && !hasStates_ && nodeType_ != kUtility && !IsDamaged())
    ReportError(kWarningCode,
                VRK_defaultStatesWarning(std::string("Node (\"") + node->GetId() + "\")", *node->GetDefinition())
                    .c_str());
  const char* label = node->Header().GetName();
  if (label == nullptr || label[0] == '\0') node->Header().SetName(name.c_str());
  if (r == 0) KeepStateValues(*node);
  SetCurrentNode("");
  return r;
}

void VRK_huginSpeaker::KeepStateValues(VRK_node& node) {
  if (stateValuesLine_ == 0) return;
  // Numbered and interval nodes give their states' values: one per state,
  // or the bounds of the intervals, one more. A file without a subtype
  // leaves it to the count, which tells the two apart. Values the node
  // cannot take are passed over, said with their line.
  const std::string subject = std::string("Node (\"") + node.GetId() + "\")";
  auto passOver = [&](const std::string& why) {
    ReportAtLine(stateValuesLine_, kWarningCode, "WARNING: 'state_values' : " + subject + " " + why + "; passed over");
  };
  VRK_discDef* disc = dynamic_cast<VRK_discDef*>(node.GetDefinition());
  if (disc == nullptr) return passOver("is a utility node, which has no states");
  const int states = single_.FileOutcomes(node);
  const int values = stateValues_.GetSize();
  const bool any = subtype_.empty();
  const bool number = subtype_ == "number" || (any && values == states);
  const bool interval = subtype_ == "interval" || (any && values == states + 1);
  if (!number && !interval)
    return passOver(any ? "gives " + std::to_string(values) + " values for its " + std::to_string(states) +
                              " states, which are neither one value per state nor the bounds of their intervals"
                        : "is of subtype " + subtype_ + ", whose states take no values");
  const int wanted = number ? states : states + 1;
  if (values != wanted)
    return passOver("gives " + std::to_string(values) + " values for its " + std::to_string(states) +
                    " states, where its subtype " + (number ? "number takes one per state" : "interval takes the " +
                    std::to_string(states + 1) + " bounds of their intervals"));
  if (single_.IsPadded(node.GetHandle())) return passOver("has a single state, to which the engine adds one");
  const int set = number ? disc->SetPointValues(stateValues_) : disc->SetIntervals(stateValues_, false);
  if (set != 0)
    passOver(number ? "gives values the node cannot take"
                    : "gives bounds that do not rise from one interval to the next");
}

int VRK_huginSpeaker::ReadData(int handle) {
  int r = MatchToken(kWord, "data");
  if (r == 0) r = Expect(kPunct, "=");
  if (r == 0) r = Expect(kPunct, "(");
  if (r) return r;
  VRK_doubleArray values;
  int depth = 1;
  // The bulk of a file: numbers and parentheses, looked at directly.
  for (;;) {
    r = LookAhead();
    if (r) return r;
    const VRK_token& token = CurrentToken();
    if (token.kind == VRK_token::kInteger || token.kind == VRK_token::kReal || VRK_isPointEndedNumber(token)) {
      values.Add(VRK_numberTokenValue(token.text, token.length));
      GetTokenizer()->ConsumeToken();
    } else if (token.kind == kPunct && token.text[0] == '(') {
      GetTokenizer()->ConsumeToken();
      depth++;
    } else if (token.kind == kPunct && token.text[0] == ')') {
      GetTokenizer()->ConsumeToken();
      if (depth == 1) break;
      depth--;
    } else {
      return ReportErrorF(-127, "ERROR: '%s' : Unexpected", TokenText());
    }
  }
  dataGiven_.assign(values.Items(), values.Items() + values.GetSize());
  VRK_node* node = GetNetwork()->GetNode(handle);
  // A decision holds no table. The format's tool writes its potential as
  // numbers all alike (ones), which say nothing; other numbers are a policy
  // the engine does not keep, which is said.
  if (node->GetType() == kDecision) {
    for (int i = 1; i < values.GetSize(); i++) {
      if (values[i] == values[0]) continue;
      ReportErrorF(kWarningCode,
                   "WARNING: 'data' : Node (\"%s\") is a decision, which holds no table; its numbers are not kept",
                   node->GetId());
      break;
    }
    return 0;
  }
  tableRead_.insert(handle);
  std::vector<double> items(values.GetSize());
  for (int i = 0; i < values.GetSize(); i++) items[i] = values[i];
  r = single_.SetTable(*node, items);
  if (r)
    return ReportErrorF(r, "ERROR: The table of node (\"%s\") needs %lld numbers, the data holds %d",
                        node->GetId(), single_.FileTableSize(*node), values.GetSize());
  return 0;
}

int VRK_huginSpeaker::ReadPotential() {
  const int line = GetLineNumber();
  int r = MatchToken(kWord, "potential");
  if (r == 0) r = Expect(kPunct, "(");
  if (r) return r;
  std::string child;
  r = ReadNodeName(child);
  if (r) return r;
  VRK_network* network = GetNetwork();
  SetCurrentNode(child);
  int handle = FindNamed(child);
  if (handle < 0) return ReportErrorF(handle, "ERROR: Node (\"%s\") not found", child.c_str());
  parts_.NoteSecondPart(handle);
  // A second potential of the node: its parents and table twice, which of
  // them the file means cannot be told.
  const auto earlier = potentialLines_.emplace(handle, line);
  if (!earlier.second)
    return ReportErrorF(Structural(-127),
                        "ERROR: 'potential' : The node (\"%s\") is given a second potential (first at line %d); which "
                        "one holds cannot be told",
                        child.c_str(), earlier.first->second);
  if (AtNodeName()) return Refuse(child.c_str(), "Undirected arcs not (yet) supported");
  MatchToken(kPunct, "|");
  std::vector<std::string> parentNames;
  std::vector<int> parents;
  while (AtNodeName()) {
    std::string parent;
    r = ReadNodeName(parent);
    if (r) return r;
    parents.push_back(FindNamed(parent));
    parentNames.push_back(parent);
  }
  // The table the parents make is held against the file before any arc
  // builds it.
  const std::string oversized = VRK_oversizedTableText(*network, handle, parents, fileBytes_);
  if (!oversized.empty()) return ReportErrorF(Structural(-127), "ERROR: %s", oversized.c_str());
  for (size_t i = 0; i < parents.size(); i++) {
    int p = parents[i];
    int status = p < 0 ? p : network->AddArc(p, handle, 0);
    if (status != 0) {
      // The node would lose a parent, and its table the parent's dimension.
      NoteDamage(status);
      ReportErrorF(status, "ERROR: Couldn't add arc from parent node (\"%s\")", parentNames[i].c_str());
    }
  }
  r = Expect(kPunct, ")");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  bool unknown = false;
  bool data = false;
  int dataLine = 0;
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    if (TokenIs("data") == 1) {
      const int line = GetLineNumber();
      const std::vector<double> first = dataGiven_;
      r = Structural(ReadData(handle));
      // The same numbers again lose nothing; others leave it open which
      // table the file means.
      if (data && r == 0) {
        if (dataGiven_ != first) NoteDamage();
        ReportErrorF(dataGiven_ != first ? -127 : kWarningCode,
                     "%s: 'data' : The potential of node (\"%s\") gives its table a second time (first at line "
                     "%d)%s",
                     dataGiven_ != first ? "ERROR" : "WARNING", child.c_str(), dataLine,
                     dataGiven_ != first ? ", otherwise; which one holds cannot be told" : "; the last is kept");
      }
      data = true;
      dataLine = line;
    } else if (TokenIs("experience") == 1 || TokenIs("fading") == 1) {
      // Learning counts: they do not change the distribution.
      r = SkipValue();
    } else if (TokenIs("model_nodes") == 1 || TokenIs("model_data") == 1) {
      // An empty model ("model_data = ( );") defines nothing; the data
      // statement holds the table.
      std::string name = TokenText();
      GetTokenizer()->ConsumeToken();
      r = Expect(kPunct, "=");
      if (r == 0) r = Expect(kPunct, "(");
      if (r == 0 && MatchToken(kPunct, ")") != 0)
        return Refuse(name.c_str(), "Tables defined by expressions are not supported");
    } else if (IsNodeKeyword(TokenText())) {
      r = NodeInsideBlock(TokenText());
    } else {
      unknown = true;
      r = PassOverUnknown("Unknown potential statement");
    }
    if (r) SkipStatement();
    EndStatement(true);
  }
  CloseUnknownWords();
  r = ExpectCloseBrace();
  // A potential may come without data; but one holding a statement that is
  // not known may have lost its data to a damaged keyword.
  const int type = network->GetNode(handle)->GetType();
  if (r == 0 && unknown && !data && type != kDecision)
    NoteLostToUnknown("The potential of node (\"" + child + "\")", "data");
  else if (r == 0 && !data && type != kDecision && !IsDamaged())
    ReportError(kWarningCode,
                VRK_defaultTableWarning("The potential of node (\"" + child + "\")", "data", type == kUtility)
                    .c_str());
  SetCurrentNode("");
  return r;
}

void VRK_huginSpeaker::FinishRead() {
  VRK_network* network = GetNetwork();
  // The network takes the name of the net block (its label, else its
  // name), and an identifier made from its name beside its nodes'.
  const std::string& name = !networkLabel_.empty() ? networkLabel_ : networkId_;
  if (!name.empty()) network->Header().SetName(name.c_str());
  if (!networkId_.empty()) {
    std::string id = networkId_;
    VRK_repairIdString(id);
    // A refused identifier leaves the network the one it has.
    network->Header().SetId(
        VRK_networkIdBesideNodes(id, [network](const std::string& text) { return network->FindNode(text.c_str()) >= 0; })
            .c_str());
  }
  // The format's vertical axis points up, the engine's down: the file's y is
  // mirrored so that the top edge of the highest box comes to 0, and the
  // layout lies below the origin.
  long long top = 0;
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    const VRK_screenInfo& s = network->GetNode(h)->Header().GetScreenInfo();
    const long long edge = static_cast<long long>(s.centerY) + s.height / 2;
    top = h == network->GetFirstNode() ? edge : std::max(top, edge);
  }
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_screenInfo& s = network->GetNode(h)->Header().GetScreenInfo();
    // Positions that span more than an int holds cannot all be kept.
    const long long mirrored = top - s.centerY;
    if (mirrored < INT_MIN || mirrored > INT_MAX) {
      ReportErrorF(-2, "ERROR: Node (\"%s\") : its position mirrored to the engine's axis, %lld, is out of range %d to %d",
                   network->GetNode(h)->GetId(), mirrored, INT_MIN, INT_MAX);
      return;
    }
    s.centerY = static_cast<int>(mirrored);
  }
  // Files without positions are laid out.
  if (VRK_allAtOnePlace(*network)) network->AutoLayout(nullptr);
  // Every node's parents (and its table) are given by its potential: a node
  // without one lost it to the damage. A potential without data is the
  // format's uniform table.
  parts_.NoteMissing(*this, "potential");
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_node* node = network->GetNode(h);
    VRK_matrix* table = nullptr;
    if (node->GetType() != kCpt || node->GetDefinition()->GetDefinitionForChange(table) != 0 ||
        table == nullptr)
      continue;
    // A node with an added impossible state and no data is certain of its
    // one real state.
    if (tableRead_.count(h) == 0) single_.MakeCertain(*node);
    // A row of the format holds weights, scaled to sum 1. Rows that are
    // distributions already keep their numbers: those whose decimals sum to
    // 1 up to rounding (0.3 0.6 0.1), and those written with a few digits
    // (0.333333 three times, 0.99 and 0.00999999), whose sum misses 1 by no
    // more than the update's check of tables lets a row miss it. Scaling
    // them would change their numbers, which the update takes as they are,
    // and a written file would not read back as the network it was written
    // from. A row with a negative or non-finite number holds no weights and
    // keeps what the file says: the check of the node's table then names the
    // entry.
    table->NormalizeWeights(kProbabilitySumTolerance);
  }
}


int VRK_huginSpeaker::ReadFile(const char* fileName) {
  int r = VRK_openTokenizer(*this, 3, fileName);
  if (r) return r;
  fileBytes_ = VRK_fileBytes(fileName);
  // Nodes and potentials stand only at the top of the file.
  static const char* const kNodeWords[] = {"node",       "discrete", "decision", "utility",  "continuous",
                                           "function",   "instance", "potential", nullptr};
  SetNodeKeywords(kNodeWords);
  // Any other text (or none) holds no network: read as an empty one, it
  // would empty the caller's network.
  if (TokenIs("net") != 1 && TokenIs("class") != 1) return RefuseForeignFile("a net block");
  for (;;) {
    r = LookAhead();
    if (r == -111) break;
    if (r) return r;
    const char* word = TokenText();
    if (CurrentToken().kind != kWord) {
      return Refuse(word, "Unknown Statement");
    } else if (TokenEquals("net")) {
      r = ReadNet();
      if (r) return r;
      continue;
    } else if (TokenEquals("class")) {
      return Refuse(word, "Object-oriented class files are not supported");
    } else if (TokenEquals("potential")) {
      r = ReadPotential();
    } else if (TokenEquals("node") || TokenEquals("discrete") || TokenEquals("decision") ||
               TokenEquals("utility") || TokenEquals("continuous") || TokenEquals("function") ||
               TokenEquals("instance")) {
      r = ReadNode();
    } else {
      return Refuse(word, "Unknown Statement");
    }
    if (refused_) return kRefused;
    // A node or potential that could not be read is lost, with its table.
    if (r) {
      NoteDamage(r);
      VRK_skipThroughGroup(*this, 0, false);
    }
  }
  FinishRead();
  DeleteTokenizer();
  return 0;
}

// ---- Writing -------------------------------------------------------------------

namespace {

// The definitions whose table the format holds: CPTs and what expands to a
// conditional table (truth tables, noisy-MAX, noisy-adder, DeMorgan, CAST)
// are written as probability tables; decisions and utilities as such.
bool CanHold(VRK_node& node) {
  int type = node.GetType();
  if (type == kUtility || type == kDecision) return true;
  if ((type & 16) == 0 || ((type & 2) == 0 && (type & 4) == 0)) return false;
  return node.GetDefinition()->GetExpandedDefinition() != nullptr;
}

// Node and property identifiers stand as words; outcome identifiers, labels
// and property values as quoted texts. The format has no network identifier,
// name or comment, and no node comment.
const VRK_writtenParts kHuginParts = {"Hugin", false, false, true, false, false, true, false, true};

void AppendQuoted(std::string& out, const char* text) {
  std::string escaped;
  VRK_fileFormat::EscapeString(text != nullptr ? text : "", escaped);
  out += '"';
  out += escaped;
  out += '"';
}

// A numbered node's values, or an interval node's bounds, as the node block
// gives them: the subtype, then the values (an open end as "-infinity" or
// "infinity"). Empty for a node with neither.
struct StateValues {
  const char* subtype = nullptr;
  std::vector<double> values;
};

StateValues StateValuesOf(const VRK_node& node) {
  StateValues out;
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(node.GetDefinition());
  if (disc == nullptr) return out;
  if (disc->HasIntervals() && disc->GetIntervals(out.values) == 0)
    out.subtype = "interval";
  else if (disc->HasPointValues() && disc->GetPointValues(out.values) == 0)
    out.subtype = "number";
  return out;
}

void AppendStateValues(std::string& out, const StateValues& state) {
  if (state.subtype == nullptr) return;
  out += std::string("    subtype = ") + state.subtype + ";\n    state_values = (";
  for (size_t k = 0; k < state.values.size(); k++) {
    if (k > 0) out += ' ';
    const double v = state.values[k];
    if (std::isinf(v))
      out += v < 0 ? "-infinity" : "infinity";
    else
      VRK_appendNumber(out, v);
  }
  out += ");\n";
}

}  // namespace

int VRK_huginSpeaker::CheckMirroredLayout(const VRK_intArray& order, const std::vector<std::pair<int, int>>& centres,
                                           int bottom, int height) {
  // The file's y of a node is the lowest centre's less its own; the reader
  // mirrors it back about the top edge of the highest box, whose height is
  // the file's one node height. Both must stay ints, or the file written
  // would be one its reader refuses: a layout taller than an int spans
  // cannot be written in this format.
  long long highest = 0;
  for (int i = 0; i < order.GetSize(); i++) {
    const long long y = static_cast<long long>(bottom) - centres[static_cast<size_t>(order[i])].second;
    highest = std::max(highest, y);
  }
  const long long top = highest + height / 2;
  for (int i = 0; i < order.GetSize(); i++) {
    const long long y = static_cast<long long>(bottom) - centres[static_cast<size_t>(order[i])].second;
    if (y <= INT_MAX && top - y <= INT_MAX) continue;
    char text[320];
    snprintf(text, sizeof text,
             "ERROR: This Network cannot be saved in Hugin format: the node's centre y = %d lies %lld from the "
             "lowest centre and %lld from the top edge of the highest box, where the format's positions hold at "
             "most %d",
             centres[static_cast<size_t>(order[i])].second, y, top - y, INT_MAX);
    return VRK_refuseNode(*GetNetwork(), order[i], -2, text);
  }
  return 0;
}

int VRK_huginSpeaker::WriteFile(const char* fileName) {
  VRK_network* network = GetNetwork();
  const VRK_intArray& order = network->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    if (node->GetType() == VRK_nodeDef::kMau)
      return VRK_refuseNode(*network, order[i], -2,
                            "ERROR: This Network cannot be saved in Hugin format: the format has no "
                            "multi-attribute utility node");
  }
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    if (!CanHold(*node)) return VRK_refuseNodeKind(*network, order[i], -2, "Hugin", kTableKinds);
    int r = VRK_checkWrittenNode(*network, order[i], kHuginParts);
    if (r) return r;
    for (double v : StateValuesOf(*node).values) {
      if (!std::isnan(v)) continue;
      return VRK_refuseNode(*network, order[i], -2,
                            "ERROR: This Network cannot be saved in Hugin format: a value of its states is not a "
                            "number, which the format's state_values cannot spell");
    }
    const VRK_userProperties& props = node->Header().GetUserProperties();
    for (int k = 0; k < props.GetNumberOfProperties(); k++) {
      if (!IsNodeAttribute(props.GetId(k))) continue;
      const std::string message = std::string("ERROR: This Network cannot be saved in Hugin format: its property '") +
                                  props.GetId(k) + "' has the name of an attribute of the format's node block, as " +
                                  "which it would read back";
      return VRK_refuseNode(*network, order[i], -2, message.c_str());
    }
  }
  SetCurrentNode("");
  // Mirrored about the lowest centre, which comes to y = 0. The box sizes
  // take no part: the file gives every node the one size of node_size, so a
  // node's own height would move the layout between a first write and the
  // write of the file read back. Nodes that all stand at one place are
  // written laid out, as the reader would lay them out.
  const std::vector<std::pair<int, int>> centres = VRK_writtenCentres(*network);
  int bottom = 0;
  for (int i = 0; i < order.GetSize(); i++) {
    const int y = centres[static_cast<size_t>(order[i])].second;
    bottom = i == 0 ? y : std::max(bottom, y);
  }
  const VRK_screenInfo& defaults = network->GetSubmodelSet()->NodeDefaults();
  int r = CheckMirroredLayout(order, centres, bottom, defaults.height);
  if (r) return r;
  VRK_pieceFile file(*network);
  int opened = file.Open(fileName);
  if (opened) return opened;
  std::string& out = file.Text();
  out = "net\n{\n    node_size = (" + std::to_string(defaults.width) + " " + std::to_string(defaults.height) +
        ");\n}\n";
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    out += type == kUtility ? "\nutility " : type == kDecision ? "\ndecision " : "\nnode ";
    out += node->GetId();
    out += "\n{\n";
    // A node without a label reads back named by its identifier: so it is
    // written.
    const char* name = node->Header().GetName();
    out += "    label = ";
    AppendQuoted(out, name != nullptr && name[0] != '\0' ? name : node->GetId());
    out += ";\n";
    const std::pair<int, int>& centre = centres[static_cast<size_t>(order[i])];
    out += "    position = (" + std::to_string(centre.first) + " " +
           std::to_string(static_cast<long long>(bottom) - centre.second) + ");\n";
    VRK_idArray named;
    const VRK_idArray* ids = VRK_writtenOutcomeIds(*node->GetDefinition(), named);
    if (type != kUtility && ids != nullptr) {
      out += "    states = (";
      for (int k = 0; k < ids->GetSize(); k++) {
        if (k > 0) out += ' ';
        AppendQuoted(out, (*ids)[k]);
      }
      out += ");\n";
      AppendStateValues(out, StateValuesOf(*node));
    }
    const VRK_userProperties& props = node->Header().GetUserProperties();
    for (int k = 0; k < props.GetNumberOfProperties(); k++) {
      out += std::string("    ") + props.GetId(k) + " = ";
      AppendQuoted(out, props.GetValue(k));
      out += ";\n";
    }
    out += "}\n";
    file.Pass();
  }
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    out += "\npotential (";
    out += node->GetId();
    const VRK_intArray& parents = node->Parents();
    if (parents.GetSize() > 0) out += " |";
    for (int k = 0; k < parents.GetSize(); k++) {
      out += ' ';
      out += network->GetNode(parents[k])->GetId();
    }
    out += ")\n{\n";
    if (node->GetType() != kDecision) {
      out += "    data = ";
      VRK_nestedTableStyle style{" ", "\n", std::string(12, ' ')};
      // The reader takes a row of probabilities for weights and scales it to
      // sum 1 where it does not already (see FinishRead): such a row is
      // written scaled, as it reads back. (The copy is made only then.)
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      VRK_matrix scaled;
      if (node->GetType() != kUtility && table->HasWeightsToNormalize(kProbabilitySumTolerance)) {
        scaled = *table;
        scaled.NormalizeWeights(kProbabilitySumTolerance);
        table = &scaled;
      }
      VRK_appendNestedTable(file, *table, node->GetType() == kUtility ? 2 : 1, style);
      out += ";\n";
    }
    out += "}\n";
    file.Pass();
  }
  SetCurrentNode("");
  return file.Commit();
}
