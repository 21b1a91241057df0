#include "formats/other/msbn_speaker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/tokenizer.h"
#include "formats/native/written_outcome_ids.h"
#include "formats/other/other_format_output.h"
#include "foundation/text_encoding.h"
#include "formats/other/token_skipping.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"

namespace {

const int kPunct = VRK_token::kPunctuation;
const int kWord = VRK_token::kIdentifier;
const int kUtility = 8;
const int kDecision = 17;
const int kCpt = 18;

}  // namespace

// ---- Lists and assignments ------------------------------------------------------

int VRK_microsoftSpeaker::ReadIdentifierList(VRK_stringArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  while (TokenIsString() == 1) {
    std::string text;
    ReadQuotedString(text);
    VRK_makeUtf8(text);
    out.Add(text.c_str());
  }
  return Expect(kPunct, ")");
}

int VRK_microsoftSpeaker::ReadDoubleList(VRK_doubleArray& out) { return VRK_readBareNumberList(*this, out); }

int VRK_microsoftSpeaker::ReadIntList(VRK_intArray& out) {
  int r = Expect(kPunct, "(");
  if (r) return r;
  while (TokenIsInteger() == 1) {
    int value = 0;
    r = ReadInt(value);
    if (r) return r;
    out.Add(value);
  }
  return Expect(kPunct, ")");
}

int VRK_microsoftSpeaker::ReadAssignment(const char* name, int kind) {
  if (name == nullptr) return -2;
  if (MatchToken(kWord, name) != 0) return -129;
  int r = Expect(kPunct, ":");
  return r ? r : Expect(kind, nullptr);
}

// ---- Reading ----------------------------------------------------------------------

int VRK_microsoftSpeaker::ReadNodeStatement(int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  int r = LookAhead();
  if (r) return r;
  if (TokenEquals("label")) return ReadAssignment("label", kWord);
  if (TokenEquals("name")) {
    r = ReadAssignment("name", VRK_token::kString);
    if (r) return r;
    std::string text(TokenText(), CurrentToken().length);
    VRK_makeUtf8(text);
    return ReportError(node->Header().SetName(text.c_str()), nullptr);
  }
  if (TokenEquals("position")) {
    GetTokenizer()->ConsumeToken();
    r = Expect(kPunct, ":");
    VRK_intArray xy;
    if (r == 0) r = ReadIntList(xy);
    if (r) return r;
    if (xy.GetSize() < 2) return ReportError(-2, "ERROR: Wrong position coordinates");
    node->Header().GetScreenInfo().centerX = xy[0];
    node->Header().GetScreenInfo().centerY = xy[1];
    return 0;
  }
  if (!TokenEquals("type")) return PassOverUnknown("Unknown Node Statement");
  GetTokenizer()->ConsumeToken();
  r = Expect(kPunct, ":");
  if (r == 0) r = Expect(kWord, "discrete");
  if (r == 0) r = Expect(kPunct, "[");
  if (r) return r;
  int count = 0;
  r = ReadInt(count);
  // A number with an exponent or beyond the int range was reported by
  // ReadInt.
  if (r == -2) return r;
  if (r) return ReportErrorF(-127, "ERROR: '%s' : Expecting number of states", TokenText());
  r = Expect(kPunct, "]");
  if (r == 0) r = Expect(kPunct, "=");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  VRK_stringArray names;
  std::vector<std::string> texts;
  while (TokenIsString() == 1) {
    std::string text;
    ReadQuotedString(text);
    VRK_makeUtf8(text);
    names.Add(text.c_str());
    texts.push_back(text);
  }
  // Names such as "0" and "1" are made into identifiers, each kept apart; a
  // name given twice comes back under another identifier, which is said.
  VRK_idArray ids;
  VRK_makeIdArray(names, ids);
  const std::string renamed =
      VRK_renamedOutcomesWarning(std::string("Node (\"") + node->GetId() + "\")", texts, ids);
  if (!renamed.empty()) ReportError(kWarningCode, renamed.c_str());
  single_.Forget(node->GetHandle());
  single_.Pad(*this, *node, ids);
  // A count the list does not meet tells of a name lost to the damage.
  if (count != names.GetSize()) {
    NoteDamage();
    ReportErrorF(-2, "ERROR: '%d' : Size of list doesn't match number of outcomes. Using list size", count);
  }
  if (node->GetDefinition()->SetNumberOfOutcomes(ids) != 0)
    return ReportErrorF(-2, "ERROR: '%d' : Couldn't set the number of outcomes", count);
  return Expect(kPunct, "}");
}

int VRK_microsoftSpeaker::ReadNode() {
  int r = Expect(kWord, "node");
  if (r) return r;
  std::string id;
  r = ReadIdentifier(id);
  if (r) return Expect(kWord, nullptr);
  SetCurrentNode(id);
  int handle = GetNetwork()->AddNode(kCpt, id.c_str());
  if (handle < 0) return ReportErrorF(handle, "ERROR: Couldn't Create Node (\"%s\")", id.c_str());
  const int line = GetLineNumber();
  parts_.NoteNode(handle, line);
  r = MatchToken(kPunct, "{");
  if (r) return r;
  bool typed = false;
  bool unknown = false;
  std::map<std::string, int> seen;
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    // A statement is known by its first word: only a type statement shapes
    // the node; the name, label and position describe it.
    bool type = TokenIs("type") == 1;
    bool known = type || TokenIs("label") == 1 || TokenIs("name") == 1 || TokenIs("position") == 1;
    typed = typed || type;
    unknown = unknown || !known;
    if (type) typeLines_[handle] = GetLineNumber();
    if (known) NoteRepeatedStatement(*GetNetwork()->GetNode(handle), std::string(TokenText(), CurrentToken().length), seen);
    r = ReadNodeStatement(handle);
    if (r != 0) {
      if (type) NoteDamage(r);
      SkipStatement();
    }
    // Whatever stood between the statement and its ';' is lost with it.
    EndStatement(true);
  }
  CloseUnknownWords();
  r = ExpectCloseBrace();
  // A node may come without a type (a utility); but one holding a statement
  // that is not known may have lost its type to a damaged keyword.
  if (r == 0 && unknown && !typed) NoteLostToUnknown("Node (\"" + id + "\")", "type");
  if (r == 0 && !typed) untyped_[handle] = line;
  SetCurrentNode("");
  return r;
}

// A later statement of the same word replaces what the earlier gave (the
// node's name, states or place): the read keeps the later, and says so.
void VRK_microsoftSpeaker::NoteRepeatedStatement(const VRK_node& node, const std::string& word,
                                                 std::map<std::string, int>& seen) {
  auto first = seen.emplace(word, GetLineNumber());
  if (first.second) return;
  ReportErrorF(kWarningCode, "WARNING: Node (\"%s\") gives its '%s' a second time (first at line %d); the later one is kept",
               node.GetId(), word.c_str(), first.first->second);
}

// A row's configuration names one outcome of every parent, and may name the
// node's own outcome last (as this speaker's writer and others write it);
// its numbers must end within the row that the parents' outcomes alone name
// (those of a configuration that names a cell, and of a row without one,
// within the table): anything else is refused with the line, never used to
// reach outside the table or into the next row.
int VRK_microsoftSpeaker::ReadConfiguration(const VRK_node& node, const TableRows& rows, long long& start,
                                            std::string& named) {
  const std::vector<int>& sizes = rows.sizes;
  VRK_intArray coords;
  int r = ReadIntList(coords);
  if (r) return r;
  int parents = node.Parents().GetSize();
  bool valid = coords.GetSize() == parents || coords.GetSize() == parents + 1;
  long long index = 0;
  for (size_t d = 0; valid && d < sizes.size(); d++) {
    int c = static_cast<int>(d) < coords.GetSize() ? coords[static_cast<int>(d)] : 0;
    valid = c >= 0 && c < sizes[d];
    index = index * sizes[d] + c;
  }
  if (!valid) return ReportError(-127, "ERROR: Invalid coordinates");
  start = index;
  if (coords.GetSize() == parents) {
    named = "(";
    for (int d = 0; d < coords.GetSize(); d++) named += (d == 0 ? "" : ", ") + std::to_string(coords[d]);
    named += ")";
  }
  return Expect(kPunct, ":");
}

// What else stands in a row is no number: the row cannot be read whole.
int VRK_microsoftSpeaker::ReadRowNumbers(const VRK_node& node, std::vector<double>& values) {
  while (TokenIsNumber() == 1) {
    double value = 0;
    ReadNumber(value);
    values.push_back(value);
  }
  if (LookAhead() == 0 && TokenIs(";") != 1 && TokenIs("}") != 1)
    return ReportErrorF(-127, "ERROR: '%s' : A row of node (\"%s\") holds what is no number", TokenText(),
                        node.GetId());
  return 0;
}

// The format gives a row for every configuration that no other row gives
// as "default : numbers": one number for each outcome of the node.
int VRK_microsoftSpeaker::ReadDefaultRow(const VRK_node& node, TableRows& rows) {
  const int line = GetLineNumber();
  GetTokenizer()->ConsumeToken();
  int r = Expect(kPunct, ":");
  if (r) return r;
  std::vector<double> values;
  r = ReadRowNumbers(node, values);
  if (r) return r;
  if (rows.sizes.empty())
    return ReportErrorF(-127, "ERROR: Node (\"%s\") is a decision, which has no table; its default row has no place",
                        node.GetId());
  if (rows.defaultLine != 0)
    return ReportErrorF(-127, "ERROR: Node (\"%s\") has a second default row (the first stands at line %d)",
                        node.GetId(), rows.defaultLine);
  const int rowSize = rows.sizes.back();
  if (static_cast<int>(values.size()) != rowSize)
    return ReportErrorF(-127, "ERROR: The default row of node (\"%s\") gives %d numbers; each of its rows holds %d",
                        node.GetId(), static_cast<int>(values.size()), rowSize);
  rows.defaults = values;
  rows.defaultLine = line;
  return 0;
}

void VRK_microsoftSpeaker::FillDefaults(TableRows& rows) {
  if (rows.defaults.empty()) return;
  const size_t rowSize = rows.defaults.size();
  for (size_t start = 0; start + rowSize <= rows.values.size(); start += rowSize) {
    bool given = false;
    for (size_t i = 0; i < rowSize && !given; i++) given = rows.filled[start + i];
    if (given) continue;
    for (size_t i = 0; i < rowSize; i++) {
      rows.values[start + i] = rows.defaults[i];
      rows.filled[start + i] = true;
    }
  }
}

// No number may be given twice: the later would take the earlier's place
// without a word.
int VRK_microsoftSpeaker::ReadRow(const VRK_node& node, TableRows& rows) {
  if (TokenIs("default") == 1) return ReadDefaultRow(node, rows);
  if (TokenIs("function") == 1) {
    // A table the file computes from its parents by a named function (a
    // causally independent model) gives no numbers the reader could place.
    GetTokenizer()->ConsumeToken();
    std::string function;
    if (Expect(kPunct, ":") == 0 && TokenIsIdentifier() == 1) ReadIdentifier(function);
    return ReportErrorF(-127,
                        "ERROR: The table of node (\"%s\") is given by the function '%s', which this reader cannot "
                        "compute; give the table's rows instead",
                        node.GetId(), function.c_str());
  }
  const std::vector<int>& sizes = rows.sizes;
  long long start = rows.next;
  // The end of the numbers the row may give: the table's, or its row's.
  long long end = static_cast<long long>(rows.values.size());
  std::string configuration;
  int r = AtOpenParen() == 1 ? ReadConfiguration(node, rows, start, configuration) : 0;
  if (r) return r;
  if (!configuration.empty() && !sizes.empty()) end = start + sizes.back();
  std::vector<double> values;
  r = ReadRowNumbers(node, values);
  if (r) return r;
  // A decision's information object gives its parents only.
  if (sizes.empty() && !values.empty())
    return ReportErrorF(-127, "ERROR: Node (\"%s\") is a decision, which has no table; the row's %d numbers have no place",
                        node.GetId(), static_cast<int>(values.size()));
  if (start + static_cast<long long>(values.size()) > end) {
    if (configuration.empty())
      return ReportErrorF(-127, "ERROR: The row's %d numbers do not fit in the table of node (\"%s\")",
                          static_cast<int>(values.size()), node.GetId());
    return ReportErrorF(-127,
                        "ERROR: The row's %d numbers do not fit in the row %s of node (\"%s\"), which holds %lld",
                        static_cast<int>(values.size()), configuration.c_str(), node.GetId(), end - start);
  }
  for (size_t i = 0; i < values.size(); i++)
    if (rows.filled[start + i])
      return ReportErrorF(-127,
                          "ERROR: The row gives number %lld of the table of node (\"%s\"), which an earlier row gave",
                          start + static_cast<long long>(i) + 1, node.GetId());
  for (size_t i = 0; i < values.size(); i++) {
    rows.values[start + i] = values[i];
    rows.filled[start + i] = true;
  }
  rows.next = start + static_cast<long long>(values.size());
  return 0;
}

void VRK_microsoftSpeaker::SkipObjectRest() {
  while (LookAhead() == 0 && TokenIs(")") != 1 && TokenIs("{") != 1 && TokenIs("}") != 1 && TokenIs(";") != 1)
    GetTokenizer()->ConsumeToken();
  MatchToken(kPunct, ")");
  if (TokenIs("{") == 1) VRK_skipThroughGroup(*this, 0, true);
  MatchToken(kPunct, ";");
}

int VRK_microsoftSpeaker::ReadObject() {
  int type = TokenEquals("utility") ? kUtility : TokenEquals("information") ? kDecision : kCpt;
  GetTokenizer()->ConsumeToken();
  int r = MatchToken(kPunct, "(");
  if (r) return r;
  std::string id;
  r = ReadIdentifier(id);
  if (r) return Expect(kWord, nullptr);
  VRK_network* network = GetNetwork();
  SetCurrentNode(id);
  int handle = network->FindNode(id.c_str());
  if (handle < 0) return ReportErrorF(handle, "ERROR: Node (\"%s\") not found", id.c_str());
  VRK_node* node = network->GetNode(handle);
  // A second object would change the node's kind, add to its parents and
  // replace its table (a probability followed by an information object
  // makes a chance node a decision without states or table): which of the
  // two the file means cannot be told.
  auto earlier = objectLines_.emplace(handle, GetLineNumber());
  if (!earlier.second) {
    NoteDamage();
    ReportErrorF(-127, "ERROR: Node (\"%s\") has a second object (the first stands at line %d); each node has one",
                 id.c_str(), earlier.first->second);
    SkipObjectRest();
    SetCurrentNode("");
    return 0;
  }
  parts_.NoteSecondPart(handle);
  // A decision of one option is no choice; the object is read through.
  const bool noChoice = type == kDecision && single_.IsPadded(handle);
  if (!noChoice && node->GetType() != type && node->ChangeType(type) != 0)
    return ReportError(-127, "ERROR: Unknown Node Type");
  auto untyped = untyped_.find(handle);
  if (untyped != untyped_.end() && type != kUtility)
    network->GetLogger()->ErrorF(kWarningCode, "(line %d) : %s", untyped->second,
                                 VRK_defaultStatesWarning("Node (\"" + id + "\")", *node->GetDefinition()).c_str());
  // A utility has a value, no states: those its block gave are not kept.
  auto typeLine = typeLines_.find(handle);
  if (typeLine != typeLines_.end() && type == kUtility)
    ReportAtLine(typeLine->second, kWarningCode,
                 "WARNING: Node (\"" + id + "\") is a utility (line " + std::to_string(GetLineNumber()) +
                     "), which has no states; the states its type statement gives are not kept");
  std::vector<std::string> parentNames;
  std::vector<int> parents;
  while (TokenIsIdentifier() == 1) {
    std::string parent;
    ReadIdentifier(parent);
    parents.push_back(network->FindNode(parent.c_str()));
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
  if (r) return r;
  if (AtOpenParen() != 1 && TokenIs("{") == 1) {
    GetTokenizer()->ConsumeToken();
    // The rows fill the table as the file gives it (smaller than the
    // engine's when a variable has a single state).
    TableRows rows;
    rows.sizes = single_.FileSizes(*node);
    long long size = single_.FileTableSize(*node);
    rows.values.assign(static_cast<size_t>(size), 0);
    rows.filled.assign(static_cast<size_t>(size), false);
    std::vector<bool>& filled = rows.filled;
    while (AtCloseBrace() == 0) {
      r = ReadRow(*node, rows);
      if (r != 0) {
        NoteDamage(r);
        SkipStatement();
      }
      EndStatement(true);
    }
    r = ExpectCloseBrace();
    if (r) return r;
    FillDefaults(rows);
    // Rows the damage took away would leave their part of the table as it
    // was made.
    int missing = static_cast<int>(std::count(filled.begin(), filled.end(), false));
    if (missing > 0) {
      NoteDamage();
      ReportErrorF(-2, "ERROR: The table of node (\"%s\") lacks %d of its %d numbers", id.c_str(), missing,
                   static_cast<int>(filled.size()));
    } else if (!rows.sizes.empty()) {
      // A decision's body (empty, or refused row by row) gives no table.
      r = single_.SetTable(*node, rows.values);
      if (r) ReportErrorF(Structural(r), "ERROR: Couldn't set the table of node (\"%s\")", id.c_str());
    }
  } else if (type != kDecision) {
    // Only an information object has no body: a table without one is lost.
    NoteDamage();
    ReportErrorF(-2, "ERROR: The %s of node (\"%s\") has no table", type == kUtility ? "utility" : "probability",
                 id.c_str());
  }
  MatchToken(kPunct, ";");
  SetCurrentNode("");
  if (noChoice) {
    // The object is read whole: no skipping after it.
    NoteDamage();
    ReportError(-127, VRK_singleOutcomes::NoChoiceText(id.c_str()).c_str());
  }
  return 0;
}

int VRK_microsoftSpeaker::ReadFile(const char* fileName) {
  int r = VRK_openTokenizer(*this, 4, fileName);
  if (r) return r;
  fileBytes_ = VRK_fileBytes(fileName);
  // A node or its table stands only at the top of the file.
  static const char* const kNodeWords[] = {"node", "probability", "utility", "information", nullptr};
  SetNodeKeywords(kNodeWords);
  GetTokenizer()->AddBlanks(",|");
  // Any other text (or none) holds no network: read as an empty one, it
  // would empty the caller's network.
  if (TokenIs("diagnostic") != 1 && TokenIs("belief") != 1 && TokenIs("trouble") != 1)
    return RefuseForeignFile("a network header (\"belief network\")");
  GetTokenizer()->ConsumeToken();
  r = Expect(kWord, "network");
  if (r) return r;
  r = Expect(VRK_token::kString, nullptr);
  if (r) return r;
  std::string name(TokenText(), CurrentToken().length);
  VRK_makeUtf8(name);
  GetNetwork()->Header().SetName(name.c_str());
  OpenUnknownWords();
  for (;;) {
    r = LookAhead();
    if (r) break;
    if (CurrentToken().kind == kPunct && TokenEquals("}")) {
      // The objects end at the end of the file; a stray brace would end the
      // reading before the rest.
      NoteTextAfterEnd("The network");
      break;
    }
    bool known = true;
    if (TokenEquals("node")) {
      r = ReadNode();
    } else if (TokenEquals("probability") || TokenEquals("utility") || TokenEquals("information")) {
      r = ReadObject();
    } else {
      known = false;
      r = PassOverUnknown("Unknown Object");
    }
    if (r) {
      // A node or object that could not be read is lost, or its table is.
      if (known) NoteDamage(r);
      VRK_skipThroughGroup(*this, 0, true);
    }
  }
  CloseUnknownWords();
  // A node without its object has no parents and no table (in a file that
  // is damaged already, that says nothing new).
  parts_.NoteMissing(*this, "probability, utility or information");
  DeleteTokenizer();
  return 0;
}

// ---- Writing ----------------------------------------------------------------------

namespace {

// Node identifiers stand as words; outcome identifiers and the names of the
// network and the nodes as quoted texts.
const VRK_writtenParts kMsbnParts = {"MSBN", false, false, false, true, false, true, false, false};

void AppendFamily(std::string& out, VRK_network& network, VRK_node& node) {
  out += "(";
  out += node.GetId();
  const VRK_intArray& parents = node.Parents();
  for (int k = 0; k < parents.GetSize(); k++) {
    out += k == 0 ? " | " : ", ";
    out += network.GetNode(parents[k])->GetId();
  }
  out += ")";
}

// One row per parent configuration, placed by the configuration's outcome
// indices; each row holds the node's own distribution (one utility).
void AppendRows(VRK_pieceFile& file, const VRK_matrix& table, int parents) {
  std::string& out = file.Text();
  int dims = table.GetNumberOfDimensions();
  int rowSize = dims > 0 ? table.GetSizeOfDimension(dims - 1) : 1;
  if (rowSize < 1) rowSize = 1;
  std::vector<int> coords(parents > 0 ? parents : 1, 0);
  for (int start = 0; start < table.GetSize(); start += rowSize) {
    out += "    ";
    if (parents > 0) {
      out += "(";
      for (int d = 0; d < parents; d++) {
        if (d > 0) out += ", ";
        out += std::to_string(coords[d]);
      }
      out += ") : ";
      for (int d = parents - 1; d >= 0; d--) {
        if (++coords[d] < table.GetSizeOfDimension(d)) break;
        coords[d] = 0;
      }
    }
    for (int i = 0; i < rowSize && start + i < table.GetSize(); i++) {
      if (i > 0) out += ", ";
      VRK_appendNumber(out, table[start + i]);
      file.Pass();
    }
    out += ";\n";
  }
}

}  // namespace

int VRK_microsoftSpeaker::WriteFile(const char* fileName) {
  VRK_network* network = GetNetwork();
  const VRK_intArray& order = network->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++)
    if (network->GetNode(order[i])->GetType() == VRK_nodeDef::kMau)
      return VRK_refuseNode(*network, order[i], -2,
                            "ERROR: This Network cannot be saved in MSBN format: the format has no "
                            "multi-attribute utility node");
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    if (type != kUtility && type != kDecision && ((type & 16) == 0 || node->GetDefinition()->GetExpandedDefinition() == nullptr))
      return VRK_refuseNodeKind(*network, order[i], -2, "MSBN", kTableKinds);
    int r = VRK_checkWrittenNode(*network, order[i], kMsbnParts);
    if (r) return r;
  }
  SetCurrentNode("");
  int r = VRK_checkWrittenNetwork(*network, kMsbnParts);
  if (r) return r;
  VRK_pieceFile file(*network);
  r = file.Open(fileName);
  if (r) return r;
  std::string escaped;
  const char* netName = network->Header().GetName();
  EscapeString(netName != nullptr ? netName : "_Unnamed_Network_", escaped);
  std::string& out = file.Text();
  out = "belief network \"" + escaped + "\"\n";
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    out += "\nnode ";
    out += node->GetId();
    out += "\n{\n";
    if (node->Header().GetName() != nullptr) {
      EscapeString(node->Header().GetName(), escaped);
      out += "    name : \"" + escaped + "\";\n";
    }
    VRK_idArray named;
    const VRK_idArray* ids = VRK_writtenOutcomeIds(*node->GetDefinition(), named);
    if (type != kUtility && ids != nullptr) {
      out += "    type : discrete[" + std::to_string(ids->GetSize()) + "] = \n    {\n";
      for (int k = 0; k < ids->GetSize(); k++) out += std::string(k > 0 ? ",\n" : "") + "        \"" + (*ids)[k] + "\"";
      out += "\n    };\n";
    }
    const VRK_screenInfo& s = node->Header().GetScreenInfo();
    out += "    position : (" + std::to_string(s.centerX) + ", " + std::to_string(s.centerY) + ");\n";
    if (type == kUtility) out += "    label : utility;\n";
    if (type == kDecision) out += "    label : decision;\n";
    out += "}\n";
    file.Pass();
  }
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_node* node = network->GetNode(order[i]);
    SetCurrentNode(node->GetId());
    int type = node->GetType();
    out += type == kUtility ? "\nutility " : type == kDecision ? "\ninformation " : "\nprobability ";
    AppendFamily(out, *network, *node);
    if (type == kDecision) {
      out += ";\n";
      continue;
    }
    out += "\n{\n";
    AppendRows(file, *node->GetDefinition()->GetExpandedDefinition(), node->Parents().GetSize());
    out += "}\n";
    file.Pass();
  }
  SetCurrentNode("");
  return file.Commit();
}
