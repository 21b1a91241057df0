#include "formats/other/ki_speaker.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "definitions/ci_def.h"
#include "definitions/disc_def.h"
#include "definitions/noisy_max.h"
#include "definitions/node_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/tokenizer.h"
#include "formats/other/arc_refusal.h"
#include "foundation/text_encoding.h"
#include "formats/other/token_skipping.h"
#include "foundation/double_array.h"
#include "foundation/identifiers.h"
#include "foundation/int_array.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"

namespace {

const int kPunct = VRK_token::kPunctuation;
const int kWord = VRK_token::kIdentifier;
const int kString = VRK_token::kString;
const int kCpt = 18;
const int kNoisyMax = 146;

const char* const kNodeKinds[] = {"standard", "ci", nullptr};
const char* const kOutcomeKinds[] = {"standard", "fault", nullptr};
const char* const kNodeFields[] = {
    "NAME", "CLASS", "CLASSTYPE", "TYPE", "POSITION", "COST", "CATEGORY", "SIZE", "FONT", "FONTSIZE",
    "QUESTION", "FINISHEDFLAG", "DEFINITION", "OBSERVABLE", "MANDATORY", "HYPOTHESIS", "ENTEREDNAME",
    "ORDER", "ENTRYTYPE", "SHORTNAME", "LONGNAME", "MANDATORYVALUE", "APPNAME", "ABBREVIATION",
    "RECOMMENDABLE", "INCLUDEDEBUGINFO", nullptr};
const char* const kDefinitions[] = {"PROB", "PARTITIONS", "NASPEC", "FUNCTION", "LEAK", "AUTOCALCROW", "(", nullptr};
// Node fields read and not kept.
const char* const kNodeSkipped[] = {"CLASS", "FONT", "FONTSIZE", "ORDER", "ENTRYTYPE", "CATEGORY", "ENTEREDNAME",
                                    "FINISHEDFLAG", "INCLUDEDEBUGINFO", nullptr};
const char* const kStateSkipped[] = {"APPNAME", "LONGNAME", "SHORTNAME", "CATEGORY", "GROUP", nullptr};

// A knowledge base keeps five decimals of every probability; what its files
// write past them is the noise of the tool's arithmetic (0.999996 for 1).
const double kDecimalScale = 100000;
// Scaled values beyond this are not probabilities and are left as they are.
const double kScaledLimit = 2147483647.0;

// Rounds one row of a table (a distribution over the node's outcomes) to
// five decimals as a whole: every entry goes to one of its two neighbours of
// five decimals and the row's sum to its own nearest, the entries with the
// largest remainders rounded up. So a row that sums to 1 as written still
// does (0.333333, 0.333333, 0.333334 gives 0.33333, 0.33333, 0.33334), where
// rounding each entry alone would give 0.33333 three times, which sums to
// 0.99999. A row holding a value that is no number or beyond the scale has
// its other entries rounded alone.
void RoundRowToDecimals(double* row, int size) {
  std::vector<double> units(static_cast<size_t>(size));
  bool whole = true;
  for (int i = 0; i < size; i++) {
    units[i] = row[i] * kDecimalScale;
    whole = whole && std::fabs(units[i]) < kScaledLimit;
  }
  if (!whole) {
    for (int i = 0; i < size; i++)
      if (std::fabs(units[i]) < kScaledLimit) row[i] = std::floor(units[i] + 0.5) / kDecimalScale;
    return;
  }
  double sum = 0;
  double floors = 0;
  std::vector<double> remainders(static_cast<size_t>(size));
  for (int i = 0; i < size; i++) {
    // A value of five decimals scales to a whole number but for the error
    // of the product, which must not count as a remainder.
    const double nearest = std::nearbyint(units[i]);
    if (std::fabs(units[i] - nearest) < 1e-6) units[i] = nearest;
    sum += units[i];
    const double down = std::floor(units[i]);
    remainders[i] = units[i] - down;
    units[i] = down;
    floors += down;
  }
  std::vector<int> order(static_cast<size_t>(size));
  for (int i = 0; i < size; i++) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return remainders[a] > remainders[b]; });
  const long long up = std::llround(sum - floors);
  for (long long k = 0; k < up && k < size; k++) units[order[static_cast<size_t>(k)]] += 1;
  for (int i = 0; i < size; i++) row[i] = units[i] / kDecimalScale;
}

}  // namespace

VRK_kiSpeaker::VRK_kiSpeaker(VRK_network* network) : VRK_fileFormat(network) { SetCaseSensitive(false); }

int VRK_kiSpeaker::WriteFile(const char*) {
  return GetNetwork()->GetLogger()->Error(-2, "Writing to KI file format not supported.");
}

// ---- The ":" form of assignments -------------------------------------------------

int VRK_kiSpeaker::ReadAssignment(const char* name, int kind) {
  if (name == nullptr) return -2;
  if (MatchToken(kWord, name) != 0) return -129;
  int r = Expect(kPunct, ":");
  return r ? r : Expect(kind, nullptr);
}

int VRK_kiSpeaker::ReadIntAssignment(const char* name, int& value) {
  if (name == nullptr) return -2;
  if (MatchToken(kWord, name) != 0) return -129;
  int r = Expect(kPunct, ":");
  return r ? r : ExpectInteger(value);
}

int VRK_kiSpeaker::ReadBlockStart(const char* name) {
  if (name == nullptr) return 0;
  if (MatchToken(kWord, name) != 0) return -129;
  int r = Expect(kPunct, "=");
  return r ? r : Expect(kPunct, "{");
}

// ---- Structure ------------------------------------------------------------------------

int VRK_kiSpeaker::SkipToGroupEnd(int depth) { return VRK_skipThroughGroup(*this, depth, true); }

int VRK_kiSpeaker::ReadText(const char* name, std::string& text) {
  int r = ReadAssignment(name, kString);
  if (r == 0) {
    text.assign(TokenText(), CurrentToken().length);
    VRK_makeUtf8(text);
  }
  return r;
}

template <class Statement>
int VRK_kiSpeaker::StatementLoop(bool semicolons, Statement statement, bool lossIsDamage) {
  OpenUnknownWords();
  while (AtCloseBrace() == 0) {
    int r = statement();
    if (r) {
      SkipStatement();
      MatchToken(kPunct, ";");
    } else if (semicolons && EndStatement(lossIsDamage)) {
      // In a node whatever stood between a field and its ';' is lost.
      MatchToken(kPunct, ";");
    }
  }
  CloseUnknownWords();
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  return 0;
}

int VRK_kiSpeaker::ReadFile(const char* fileName) {
  int r = VRK_openTokenizer(*this, 1, fileName);
  if (r) return r;
  outcomeLimit_ = VRK_listedOutcomeLimit(fileName);
  fileBytes_ = VRK_fileBytes(fileName);
  // Any other text (or none) holds no network: read as an empty one, it
  // would empty the caller's network.
  if (TokenIs("diagnostic") != 1) return RefuseForeignFile("\"diagnostic network\"");
  r = ReadKnowledgeBase();
  if (r) return r;
  NoteAnyTextAfterEnd("The network block");
  PostProcess();
  DeleteTokenizer();
  return 0;
}

int VRK_kiSpeaker::ReadKnowledgeBase() {
  int r = Expect(kWord, "diagnostic");
  if (r == 0) r = Expect(kWord, "network");
  if (r == 0) r = Expect(kString, nullptr);
  if (r) return r;
  std::string name(TokenText(), CurrentToken().length);
  VRK_makeUtf8(name);
  VRK_header& header = GetNetwork()->Header();
  header.SetName(name.c_str());
  // The name made into an identifier ("_Unnamed_Network_" is none).
  std::string id = name;
  VRK_makeValidId(id, 'x');
  if (header.SetId(id.c_str()) != 0) header.SetId("Unnamed_Network");
  r = ReadKb();
  if (r == 0) r = ReadNodes();
  if (r == 0) r = ReadNetwork();
  return r;
}

// A missing block start ends the read, with a message that says so.
int VRK_kiSpeaker::ReadKb() {
  int r = Expect(kWord, "kb");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  return StatementLoop(true, [this] {
    if (TokenIs("NOTES") == 1) {
      int s = ReadAssignment("NOTES", kString);
      if (s) return s;
      std::string text(TokenText(), CurrentToken().length);
      VRK_makeUtf8(text);
      return ReportError(GetNetwork()->Header().SetComment(text.c_str()), nullptr);
    }
    if (TokenIs("NODEFONTSPEC") == 1) return SkipToGroupEnd(0);
    // The other settings are read and not kept.
    return SkipStatement();
  });
}

int VRK_kiSpeaker::ReadNodes() {
  int r = Expect(kWord, "nodes");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  return StatementLoop(false, [this] { return Structural(ReadNode()); });
}

int VRK_kiSpeaker::ReadName(std::string& out) {
  out.clear();
  int r = TokenIsIdentifier() == 1 ? ReadIdentifier(out) : Expect(kString, nullptr);
  if (r) return r;
  if (out.empty()) out.assign(TokenText(), CurrentToken().length);
  VRK_makeUtf8(out);
  return 0;
}

int VRK_kiSpeaker::FindNamed(const std::string& name) const {
  auto found = names_.find(name);
  if (found != names_.end()) return found->second;
  return VRK_isValidId(name.c_str()) ? GetNetwork()->FindNode(name.c_str()) : -2;
}

int VRK_kiSpeaker::ReadNode() {
  if (PeekTokenInList(kNodeKinds) != 1) return -129;
  int type = TokenEquals("ci") ? kNoisyMax : kCpt;
  GetTokenizer()->ConsumeToken();
  std::string name;
  int r = ReadName(name);
  if (r) return r;
  SetCurrentNode(name);
  VRK_network* network = GetNetwork();
  // A name that is not an identifier gives the node a generated one; the
  // network block still finds the node under its name.
  bool valid = VRK_isValidId(name.c_str());
  int handle = network->AddNode(type, valid ? name.c_str() : nullptr);
  if (handle < 0) return ReportErrorF(handle, "ERROR: Couldn't Create Node (\"%s\")", name.c_str());
  if (!valid) {
    names_[name] = handle;
    network->GetNode(handle)->Header().SetName(name.c_str());
  }
  observable_ = mandatory_ = hypothesis_ = recommendable_ = -1;
  defaultOutcome_ = defaultOutcomeLine_ = 0;
  r = MatchToken(kPunct, "{");
  if (r) return r;
  bool typed = false;
  bool unknown = false;
  StatementLoop(
      true,
      [this, handle, &typed, &unknown] {
        if (TokenIs("type") == 1) {
          typed = true;
          return Structural(ReadStateType(handle));
        }
        if (PeekTokenInList(kNodeFields) == 1) return ReadNodeField(handle);
        unknown = true;
        return PassOverUnknown("Unknown Node Statement");
      },
      true);
  // A node holding a statement that is not known and no type field may
  // have lost its outcomes to a damaged keyword.
  if (unknown && !typed) NoteLostToUnknown("Node (\"" + name + "\")", "type");
  else if (!typed)
    ReportError(kWarningCode, VRK_defaultStatesWarning("Node (\"" + name + "\")",
                                                       *network->GetNode(handle)->GetDefinition())
                                  .c_str());
  ApplyDiagnosisFlags(handle);
  if (defaultOutcomeLine_ != 0) {
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(network->GetNode(handle)->GetDefinition());
    const int outcomes = disc != nullptr ? single_.FileOutcomes(*network->GetNode(handle)) : 0;
    if (defaultOutcome_ < 0 || defaultOutcome_ >= outcomes || disc->SetDefaultOutcome(defaultOutcome_) != 0)
      ReportAtLine(defaultOutcomeLine_, -2,
                   "ERROR: Node (\"" + name + "\") : its mandatoryValue " + std::to_string(defaultOutcome_) +
                       " names none of its " + std::to_string(outcomes) + " outcomes");
  }
  SetCurrentNode("");
  return 0;
}

int VRK_kiSpeaker::ReadNodeField(int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  std::string text;
  auto readText = [&](const char* name) { return ReadText(name, text); };
  int r;
  if ((r = readText("NAME")) != -129) return r ? r : ReportError(node->Header().SetName(text.c_str()), nullptr);
  if ((r = ReadAssignment("CLASSTYPE", kWord)) != -129) return Structural(r ? r : node->ChangeType(kNoisyMax));
  if (TokenIs("type") == 1) return ReadStateType(handle);
  if (TokenIs("position") == 1) {
    GetTokenizer()->ConsumeToken();
    int x = 0, y = 0;
    r = Expect(kPunct, "=");
    if (r == 0) r = MatchToken(VRK_token::kInteger, "3");
    if (r == 0) r = MatchToken(kWord, "D");
    if (r == 0) r = Expect(kPunct, "(");
    if (r == 0) r = ExpectInteger(x);
    if (r == 0) r = Expect(kPunct, ",");
    if (r == 0) r = ExpectInteger(y);
    if (r == 0) r = Expect(kPunct, ")");
    if (r) return r;
    node->Header().GetScreenInfo().centerX = x;
    node->Header().GetScreenInfo().centerY = y;
    return 0;
  }
  if (TokenIs("cost") == 1) {
    GetTokenizer()->ConsumeToken();
    double cost = 0;
    r = Expect(kPunct, ":");
    if (r == 0) r = ReadNumber(cost);
    if (r) return r;
    VRK_doubleArray costs;
    costs.Add(cost);
    node->SetCost(costs);
    return 0;
  }
  if (TokenIs("size") == 1) {
    GetTokenizer()->ConsumeToken();
    int w = 0, h = 0;
    r = Expect(kPunct, ":");
    if (r == 0) r = Expect(kPunct, "(");
    if (r == 0) r = ExpectInteger(w);
    if (r == 0) r = Expect(kPunct, ",");
    if (r == 0) r = ExpectInteger(h);
    if (r == 0) r = Expect(kPunct, ")");
    if (r) return r;
    node->Header().GetScreenInfo().width = w;
    node->Header().GetScreenInfo().height = h;
    return 0;
  }
  if ((r = ReadBoolAssignment("OBSERVABLE", observable_)) != -129) return r;
  if ((r = ReadBoolAssignment("MANDATORY", mandatory_)) != -129) return r;
  // The default outcome is set once the node's block is read: its type may
  // stand after it.
  if ((r = ReadIntAssignment("mandatoryValue", defaultOutcome_)) != -129) {
    if (r == 0) defaultOutcomeLine_ = GetLineNumber();
    return r;
  }
  if ((r = ReadBoolAssignment("HYPOTHESIS", hypothesis_)) != -129) return r;
  if ((r = ReadIntAssignment("RECOMMENDABLE", recommendable_)) != -129) return r;
  if ((r = readText("QUESTION")) != -129) {
    if (r == 0) node->SetQuestion(text.c_str());
    return r;
  }
  if ((r = readText("DEFINITION")) != -129) return r ? r : ReportError(node->Header().SetComment(text.c_str()), nullptr);
  if ((r = readText("SHORTNAME")) != -129)
    return r ? r : ReportError(node->Header().GetUserProperties().AddProperty("KI_SHORTNAME", text.c_str()), nullptr);
  if ((r = readText("LONGNAME")) != -129)
    return r ? r : ReportError(node->Header().GetUserProperties().AddProperty("KI_LONGNAME", text.c_str()), nullptr);
  if (PeekTokenInList(kNodeSkipped) == 1) return SkipStatement();
  // A field of the format the engine keeps nothing of (APPNAME,
  // ABBREVIATION).
  return PassOverUnknown("Unknown Node Field");
}

int VRK_kiSpeaker::ReadStateType(int handle) {
  VRK_nodeDef* def = GetNetwork()->GetNode(handle)->GetDefinition();
  int r = MatchToken(kWord, "type");
  if (r) return -129;
  int count = 0;
  r = MatchToken(kPunct, ":");
  if (r == 0) r = MatchToken(kWord, "discrete");
  if (r == 0) r = MatchToken(kPunct, "[");
  if (r == 0) r = ExpectInteger(count);
  if (r) return -127;
  // A node has one outcome at least (one is padded with a second).
  if (count < 1 || count > outcomeLimit_)
    return ReportErrorF(-2, "ERROR: '%d' : Invalid number of outcomes", count);
  r = count == 1 ? single_.PadCounted(*this, *GetNetwork()->GetNode(handle)) : def->SetNumberOfOutcomes(count);
  if (r) return ReportError(r, "ERROR: Wrong number of outcomes");
  r = MatchToken(kPunct, "]");
  if (r == 0) r = MatchToken(kPunct, "=");
  if (r == 0) r = MatchToken(VRK_token::kInteger, "3");
  if (r == 0) r = MatchToken(kWord, "D");
  if (r == 0) r = MatchToken(kPunct, "{");
  if (r) return -127;
  int index = 0;
  // A refused outcome is passed over through its brace group; the node
  // loses what it held.
  while (AtCloseBrace() == 0)
    if (Structural(ReadState(handle, index++)) != 0) SkipToGroupEnd(0);
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  return 0;
}

int VRK_kiSpeaker::ReadState(int handle, int index) {
  if (PeekTokenInList(kOutcomeKinds) != 1) return -129;
  VRK_discDef* disc = dynamic_cast<VRK_discDef*>(GetNetwork()->GetNode(handle)->GetDefinition());
  // An outcome beyond the count the type field declared is refused.
  const int declared = disc != nullptr ? single_.FileOutcomes(*GetNetwork()->GetNode(handle)) : 0;
  if (disc == nullptr || index >= declared)
    return ReportErrorF(-2, "ERROR: Outcome %d beyond the %d declared outcomes", index + 1, declared);
  std::string kind;
  int r = ReadIdentifier(kind);
  if (r) return r;
  disc->SetFaultOutcome(index, strcasecmp(kind.c_str(), "standard") != 0);
  std::string name;
  r = ReadIdentifier(name);
  if (r) return Expect(kWord, nullptr);
  r = MatchToken(kPunct, "{");
  if (r) return r;
  return StatementLoop(true, [this, handle, index] { return ReadStateField(handle, index); });
}

int VRK_kiSpeaker::ReadStateField(int handle, int index) {
  VRK_discDef* disc = static_cast<VRK_discDef*>(GetNetwork()->GetNode(handle)->GetDefinition());
  std::string text;
  auto readText = [&](const char* name) { return ReadText(name, text); };
  int r;
  if ((r = readText("NAME")) != -129) {
    if (r) return r;
    // Unique among the other outcomes; the outcome's own identifier is free.
    std::string id;
    disc->GetOutcomeIds()->MakeUniqueId(text.c_str(), -1, id, index);
    return ReportError(disc->RenameOutcome(index, id.c_str()), nullptr);
  }
  if ((r = readText("ABBREVIATION")) != -129) {
    if (r || !disc->IsFaultOutcome(index)) return r;
    if (disc->SetOutcomeLabel(index, text.c_str()) != 0)
      return ReportErrorF(-127, "ERROR: '%s' : Fault label is not unique.", text.c_str());
    return 0;
  }
  if ((r = readText("DEFINITION")) != -129) return r ? r : ReportError(disc->SetOutcomeFix(index, text.c_str()), nullptr);
  if (PeekTokenInList(kStateSkipped) == 1) return SkipStatement();
  return PassOverUnknown("Unknown State Field");
}

void VRK_kiSpeaker::ApplyDiagnosisFlags(int handle) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  VRK_discDef* disc = dynamic_cast<VRK_discDef*>(node->GetDefinition());
  bool fault = false;
  for (int i = 0; disc != nullptr && i < disc->GetNumberOfOutcomes(); i++) fault = fault || disc->IsFaultOutcome(i);
  node->SetDiagType(observable_ == 1 || mandatory_ == 1 ? 1 : (fault ? 0 : 2));
  node->SetRanked(recommendable_ == 1 && mandatory_ != 1);
  node->SetMandatory(false);
}

// ---- The network block ------------------------------------------------------------

int VRK_kiSpeaker::ReadNetwork() {
  int r = Expect(kWord, "network");
  if (r == 0) r = Expect(kPunct, "{");
  if (r) return r;
  // An entry stands only in this block, one after the other: one that a
  // skip passes over inside another entry is lost with it.
  SetNodeKeywords(kNodeKinds);
  while (AtCloseBrace() == 0) {
    if (ReadNodeEntry() != 0) {
      // The node's parents or table are lost with the entry.
      NoteDamage();
      SkipToGroupEnd(0);
    }
    SetCurrentNode("");
  }
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  SetNodeKeywords(nullptr);
  return 0;
}

int VRK_kiSpeaker::ReadNodeEntry() {
  if (PeekTokenInList(kNodeKinds) != 1) return ReportErrorF(-127, "ERROR: '%s' : Unknown Node Entry", TokenText());
  GetTokenizer()->ConsumeToken();
  std::string name;
  int r = ReadName(name);
  if (r) return r;
  SetCurrentNode(name);
  VRK_network* network = GetNetwork();
  int handle = FindNamed(name);
  if (handle < 0) return ReportErrorF(handle, "ERROR: Couldn't Find Node (\"%s\")", name.c_str());
  r = MatchToken(kWord, "parent");
  if (r) return r;
  std::vector<std::string> parents;
  r = Expect(kPunct, "(");
  while (r == 0 && AtCloseBrace() == 0 && TokenIs(")") != 1) {
    std::string parent;
    r = ReadName(parent);
    if (r == 0) parents.push_back(parent);
    if (r == 0 && AtComma() == 1) MatchToken(kPunct, ",");
  }
  if (r == 0) r = Expect(kPunct, ")");
  if (r) NoteDamage();
  if (r == 0) {
    // The table the parents make is held against the file before any arc
    // builds it.
    std::vector<int> handles;
    for (const std::string& parent : parents) handles.push_back(FindNamed(parent));
    const std::string oversized = VRK_oversizedTableText(*network, handle, handles, fileBytes_);
    if (!oversized.empty()) return ReportErrorF(Structural(-127), "ERROR: %s", oversized.c_str());
    for (const std::string& parent : parents) {
      int p = FindNamed(parent);
      int status = p < 0 ? p : VRK_arcRefusalCode(network->AddArc(p, handle, 0));
      if (status != 0)
        ReportErrorF(Structural(status), "ERROR: Couldn't add arc from node [%s] to node [%s]", parent.c_str(),
                     network->GetNode(handle)->GetId());
    }
  }
  r = MatchToken(kPunct, "{");
  if (r) return r;
  unknownDefinition_ = tableRead_ = false;
  OpenUnknownWords();
  while (AtCloseBrace() == 0)
    if (ReadDefinition(handle) != 0) SkipToBlockEnd();
  CloseUnknownWords();
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  // An entry holding a statement that is not known and no table may have
  // lost its table to a damaged keyword.
  if (unknownDefinition_ && !tableRead_) NoteLostToUnknown("Node (\"" + name + "\")", "table");
  return 0;
}

void VRK_kiSpeaker::SkipToBlockEnd() {
  int depth = 0;
  SkipWatch watch;
  for (;;) {
    if (LookAhead() != 0) return;
    WatchSkippedToken(watch);
    bool open = CurrentToken().kind == kPunct && TokenEquals("{");
    bool close = CurrentToken().kind == kPunct && TokenEquals("}");
    if (close && depth == 0) return;
    GetTokenizer()->ConsumeToken();
    if (open) depth++;
    if (close) depth--;
  }
}

int VRK_kiSpeaker::ReadDefinition(int handle) {
  if (PeekTokenInList(kDefinitions) != 1) {
    unknownDefinition_ = true;
    int r = PassOverUnknown("Unknown Node Definition Statement");
    NoteBlockInUnknownStatement();
    return r;
  }
  int type = GetNetwork()->GetNode(handle)->GetType();
  int r = type == kCpt ? ReadProb(handle) : (type == kNoisyMax ? ReadFunction(handle) : -129);
  if (r != -129) tableRead_ = true;
  if (r != -129) return Structural(r);
  if (TokenIs("PARTITIONS") == 1) {
    GetTokenizer()->ConsumeToken();
    return SkipToGroupEnd(0);
  }
  return ReportErrorF(-127, "ERROR: '%s' : Unknown Node Definition Field", TokenText());
}

int VRK_kiSpeaker::ReadRowNumbers(Row& out) {
  out.clear();
  if (TokenIsNumber() != 1) return 0;
  do {
    double v = 0;
    int r = ReadNumber(v);
    if (r) return r;
    out.push_back(v);
  } while (AtComma() == 1 && MatchToken(kPunct, ",") == 0);
  return 0;
}

int VRK_kiSpeaker::ReadProb(int handle) {
  if (MatchToken(kWord, "PROB") != 0) return -129;
  int r = MatchToken(kPunct, ":");
  if (r == 0) r = MatchToken(kPunct, "{");
  if (r) return r;
  VRK_node* node = GetNetwork()->GetNode(handle);
  // The rows fill the table as the file gives it (smaller than the engine's
  // when a variable has a single state), first parent slowest.
  const int outcomes = single_.FileOutcomes(*node);
  const long long size = single_.FileTableSize(*node);
  std::vector<double> values;
  while (AtCloseBrace() == 0) {
    VRK_intArray configuration;
    Row row;
    r = ReadIntList(configuration);
    if (r == 0) r = MatchToken(kPunct, ";");
    if (r == 0) r = ReadRowNumbers(row);
    if (r == 0 && static_cast<int>(row.size()) != outcomes) {
      ReportError(Structural(-2), "ERROR: Wrong number of Probabilities");
    } else if (r == 0 && static_cast<long long>(values.size()) + outcomes > size) {
      // Rows beyond the table are refused rather than written over its end.
      ReportError(Structural(-2), "ERROR: More rows of probabilities than the table holds");
    } else if (r == 0) {
      values.insert(values.end(), row.begin(), row.end());
    }
    if (r == 0) r = MatchToken(kPunct, ";");
    // The rest of the statement is passed over.
    if (r) {
      NoteDamage();
      return SkipToGroupEnd(1);
    }
  }
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  // Rows the damage took away would leave their part of the table as it
  // was made.
  if (static_cast<long long>(values.size()) < size)
    return ReportErrorF(Structural(-2), "ERROR: The table of node [%s] lacks %lld of its %lld numbers",
                        node->GetId(), size - static_cast<long long>(values.size()), size);
  return ReportError(Structural(single_.SetTable(*node, values)), nullptr);
}

int VRK_kiSpeaker::ReadFunction(int handle) {
  if (MatchToken(kWord, "FUNCTION") != 0) return -129;
  int r = MatchToken(kPunct, ":");
  if (r) return r;
  VRK_node* node = GetNetwork()->GetNode(handle);
  if (single_.Involves(*node))
    return ReportErrorF(-2, "ERROR: Node [%s] has a variable of a single state; its noisy parameters are not supported",
                        node->GetId());
  int n = node->Parents().GetSize();
  std::vector<std::vector<Row>> rows(n + 1);
  SkipStatement();  // the function's name
  r = MatchToken(kPunct, ";");
  Row row;
  if (r == 0) r = ReadRowNumbers(row);
  if (r == 0) r = MatchToken(kPunct, ";");
  if (r) return r;
  rows[n].push_back(row);
  while (AtOpenParen() == 1) {
    VRK_intArray configuration;
    r = ReadIntList(configuration);
    if (r == 0) r = MatchToken(kPunct, ";");
    if (r == 0) r = ReadRowNumbers(row);
    if (r == 0) r = MatchToken(kPunct, ";");
    if (r) return r;
    // The first integer is the parent's position; any other is refused.
    int position = configuration.GetSize() > 0 ? configuration[0] : -1;
    if (position < 0 || position >= n)
      return ReportErrorF(-2, "ERROR: '%d' : Parent position out of range 0 to %d", position, n - 1);
    rows[position].push_back(row);
  }
  SkipStatement();
  MatchToken(kPunct, ";");
  std::vector<int> absent;
  ReadAbsentStates(absent);
  r = SetNoisyParameters(handle, rows, absent);
  if (r) return r;
  // The format lists outcomes from the strongest down.
  VRK_nodeDef* def = node->GetDefinition();
  VRK_intArray reversed;
  for (int k = def->GetNumberOfOutcomes() - 1; k >= 0; k--) reversed.Add(k);
  def->ChangeOrderOfOutcomes(reversed);
  return 0;
}

int VRK_kiSpeaker::ReadAbsentStates(std::vector<int>& out) {
  if (MatchToken(kWord, "predAbsentStates") != 0) return -129;
  int r = MatchToken(kPunct, ":");
  if (r == 0) r = MatchToken(kPunct, "{");
  if (r) return r;
  for (;;) {
    int index = 0;
    r = ReadIntAssignment("predIndex", index);
    if (r == 0) r = MatchToken(kPunct, ";");
    if (r == 0) r = MatchToken(kWord, "predAbsentStates") == 0 ? 0 : -129;
    if (r == 0) r = MatchToken(kPunct, ":");
    if (r == 0) r = MatchToken(kPunct, "{");
    int first = 0;
    if (r == 0) r = ReadInt(first);
    if (r) return r;
    out.push_back(first);
    while (AtComma() == 1 && MatchToken(kPunct, ",") == 0) {
      int other = 0;
      r = ReadInt(other);
      if (r) return r;
    }
    r = MatchToken(kPunct, "}");
    if (r == 0) r = MatchToken(kPunct, ";");
    if (r) return r;
    if (AtCloseBrace() == 1) break;
  }
  if (ExpectCloseBrace() != 0) SkipToGroupEnd(0);
  return MatchToken(kPunct, ";");
}

// The rows and absent outcomes come from the file unchecked: every row the
// parameters need must be there with enough numbers, and every absent
// outcome must be one of its parent's; otherwise the statement is refused
// and the node keeps its parameters.
int VRK_kiSpeaker::SetNoisyParameters(int handle, const std::vector<std::vector<Row>>& rows,
                                      const std::vector<int>& absent) {
  VRK_node* node = GetNetwork()->GetNode(handle);
  VRK_noisyMAX* noisy = dynamic_cast<VRK_noisyMAX*>(node->GetDefinition());
  if (noisy == nullptr) return -2;
  int n = node->Parents().GetSize();
  int c = noisy->GetNumberOfOutcomes();
  VRK_matrix parameters(noisy->GetParameters());
  int next = 0;
  auto put = [&](const Row* row, const std::string& what) {
    if (row == nullptr || static_cast<int>(row->size()) < c)
      return ReportErrorF(-2, "ERROR: %s of node [%s] is missing or too short", what.c_str(), node->GetId());
    for (int j = 0; j < c; j++) parameters[next * c + j] = (*row)[j];
    next++;
    return 0;
  };
  for (int p = 0; p < n; p++) {
    int m = noisy->GetParentOutcomeCount(p);
    for (int j = 0; j < m; j++) {
      const Row* row = j < static_cast<int>(rows[p].size()) ? &rows[p][j] : nullptr;
      int r = put(row, "Row " + std::to_string(j) + " of parent " + std::to_string(p));
      if (r) return r;
    }
  }
  int r = put(rows[n].empty() ? nullptr : &rows[n][0], "The leak row");
  if (r) return r;
  r = noisy->SetParameters(parameters);
  if (r) return ReportError(r, "ERROR: Couldn't set the noisy-MAX parameters");
  for (int p = 0; p < n; p++) {
    int k = noisy->GetParentOutcomeCount(p);
    if (p >= static_cast<int>(absent.size()) || absent[p] < 0 || absent[p] >= k) {
      ReportErrorF(Structural(-2), "ERROR: No valid absent outcome for parent %d of node [%s]", p, node->GetId());
      continue;
    }
    VRK_intArray order;
    for (int i = 0; i < k; i++) order.Add(i);
    order[absent[p]] = k - 1;
    order[k - 1] = absent[p];
    noisy->ReorderParentOutcomeRows(p, order);
  }
  return 0;
}

// ---- After the read ------------------------------------------------------------------

void VRK_kiSpeaker::PostProcess() {
  VRK_network* network = GetNetwork();
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_matrix* table = nullptr;
    if (network->GetNode(h)->GetDefinition()->GetDefinitionForChange(table) != 0 || table == nullptr) continue;
    // Probabilities are rounded to five decimals, row by row (the node's
    // own outcomes are the last dimension, of the table and of noisy-MAX
    // parameters alike).
    const int dims = table->GetNumberOfDimensions();
    const int rowSize = dims > 0 ? table->GetSizeOfDimension(dims - 1) : 0;
    for (int start = 0; rowSize > 0 && start + rowSize <= table->GetSize(); start += rowSize)
      RoundRowToDecimals(&(*table)[start], rowSize);
  }
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    VRK_header& header = network->GetNode(h)->Header();
    if (header.GetName() == nullptr) continue;
    std::string name = header.GetName();
    size_t first = name.find_first_not_of(' ');
    size_t last = name.find_last_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    header.SetName(name.c_str());
  }
}
