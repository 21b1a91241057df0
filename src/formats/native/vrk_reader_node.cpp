// The native text reader: node blocks (type, header, display, parents,
// definition, diagnosis and outcome information) and observation costs.
#include <set>
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "formats/native/declared_table.h"
#include "formats/native/filled_in.h"
#include "formats/native/tokenizer.h"
#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_speaker.h"
#include "foundation/documentation.h"
#include "foundation/double_array.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace {

constexpr int kId = VRK_token::kIdentifier;
constexpr int kString = VRK_token::kString;
constexpr int kPunct = VRK_token::kPunctuation;

const char* const kNodeKeywords[] = {"TYPE",          "HEADER",          "SCREEN",
                                     "TARGET",        "SUBMODEL",        "USER_PROPERTIES",
                                     "DOCUMENTATION", "PARENTS",         "DEFINITION",
                                     "EXTRA_DEFINITION", nullptr};

// The statements of the DEFINITION block, this reader's own included.
const char* const kDefinitionKeywords[] = {
    "NAMESTATES",    "NAMECHOICES",    "PROBABILITIES", "RESULTINGSTATES",
    "UTILITIES",     "WEIGHTS",        "PWEIGHTS",      "NWEIGHTS",
    "BASELINE",      "STRENGTHS",      "PRIOR_BELIEF",  "PARENT_TYPES",
    "PARENT_WEIGHTS", "DISTINGUISHED_STATE", "PARENT_DISTINGUISHED_STATES", "ADDER_WEIGHTS",
    "ADDER_FUNCTION", "EQUATION",      "BOUNDS",        "NOMINAL_BOUNDS",
    "DEFAULT_VALUE", "DISCRETIZATION", "EXPRESSIONS",   "INTERVALS",
    "POINT_VALUES",  nullptr};

// The words a TYPE statement takes, as a refusal lists them: those of the
// node kinds, then this reader's forms of other writers.
const char kTypeWords[] =
    "CPT, TRUTHTABLE, LIST, TABLE, NOISY_MAX, NOISY_ADDER, MAU, CAST, DEMORGAN, EQUATION, NOISY_OR and NOISY_AND";

// The outcome count of a discrete definition; 0 for the others.
int OutcomeCount(const VRK_node& node) {
  int n = node.GetDefinition()->GetNumberOfOutcomes();
  return n > 0 ? n : 0;
}

VRK_discDef* Discrete(VRK_node& node) { return dynamic_cast<VRK_discDef*>(node.GetDefinition()); }

// The kinds whose outcomes the file names (NAMESTATES, or NAMECHOICES for a
// decision); the others take theirs from their kind.
bool NamesItsOutcomes(int type) {
  return type == VRK_nodeDef::kCpt || type == VRK_nodeDef::kTruthTable || type == VRK_nodeDef::kNoisyMax ||
         type == VRK_nodeDef::kNoisyAdder || type == VRK_nodeDef::kDecision;
}

// The statements that give a node of the kind its numbers, as the writer
// writes them: each entry lists the statements of which one must stand (a
// multi-attribute utility node has weights or expressions). A node that
// lacks one keeps what a new node of its kind has there, which the reader
// says in a warning: a line lost to damage must not pass unseen. The
// noisy-OR and noisy-AND forms of other writers give no strengths.
std::vector<std::vector<const char*>> NumberStatements(int type, bool noisyForm) {
  switch (type) {
    case VRK_nodeDef::kCpt:
      return {{"PROBABILITIES"}};
    case VRK_nodeDef::kTruthTable:
      return {{"RESULTINGSTATES"}};
    case VRK_nodeDef::kUtility:
      return {{"UTILITIES"}};
    case VRK_nodeDef::kNoisyMax:
      if (noisyForm) return {{"PROBABILITIES"}};
      return {{"STRENGTHS"}, {"PROBABILITIES"}};
    case VRK_nodeDef::kNoisyAdder:
      return {{"DISTINGUISHED_STATE"}, {"PARENT_DISTINGUISHED_STATES"}, {"ADDER_WEIGHTS"}, {"ADDER_FUNCTION"},
              {"PROBABILITIES"}};
    case VRK_nodeDef::kCast:
      return {{"PWEIGHTS"}, {"NWEIGHTS"}, {"BASELINE"}};
    case VRK_nodeDef::kDemorgan:
      return {{"PRIOR_BELIEF"}, {"PARENT_TYPES"}, {"PARENT_WEIGHTS"}};
    case VRK_nodeDef::kMau:
      return {{"WEIGHTS", "EXPRESSIONS"}};
    case VRK_nodeDef::kEquation:
      return {{"EQUATION"}, {"BOUNDS"}, {"NOMINAL_BOUNDS"}};
    default:
      return {};
  }
}

}  // namespace

// ---- Node blocks -------------------------------------------------------------------

int VRK_vrkReader::NodeBlock() {
  int r = s_.MatchToken(kId, "node");
  if (r) return r;
  r = s_.Expect(kId, nullptr);
  if (r) return r;
  std::string id = s_.TokenText();
  s_.SetCurrentNode(id);
  int handle = AddNodeOfBlock(id.c_str());
  if (handle < 0) {
    // The node and everything that refers to it would be dropped.
    s_.NoteDamage(handle);
    return Report(handle, "ERROR: Couldn't Create Node (\"%s\")", id.c_str());
  }
  outcomeDocCounter_ = 0;
  r = s_.MatchToken(kPunct, "{");
  if (r) {
    s_.NoteDamage();
    return r;
  }
  bool unknown = false;
  definitionRead_ = outcomesRead_ = false;
  definitionKeywords_.clear();
  definitionStatements_ = 0;
  nodeDepth_ = depth_ + 1;
  Loop([this, handle, &unknown] {
    if (s_.PeekTokenInList(kNodeKeywords) == 1) return NodeField(handle);
    unknown = true;
    return Unknown("Unknown Node Statement");
  });
  nodeDepth_ = 0;
  // A node may come without a definition block; but one holding a statement
  // that is not known may have lost its definition to a damaged keyword.
  if (unknown && !definitionRead_) {
    s_.NoteDamage();
    Report(-127, "%s", VRK_fileFormat::LostToUnknownText("Node '" + id + "'", "definition").c_str());
  } else if (!s_.IsDamaged() && s_.FirstReportedError() == 0) {
    // Only a read that may still succeed says what it filled in.
    const VRK_node& node = *net_->GetNode(handle);
    if (!outcomesRead_ && NamesItsOutcomes(node.GetType()))
      Report(VRK_fileFormat::kWarningCode, "%s",
             VRK_defaultStatesWarning("Node '" + id + "'", *node.GetDefinition()).c_str());
    WarnOfMissingNumbers(node, "Node '" + id + "'");
  }
  s_.SetCurrentNode("");
  return 0;
}

void VRK_vrkReader::WarnOfMissingNumbers(const VRK_node& node, const std::string& subject) {
  const int type = node.GetType();
  std::vector<std::string> missing;
  for (const std::vector<const char*>& either : NumberStatements(type, noisyOr_ || noisyAnd_)) {
    bool found = false;
    for (const char* keyword : either) found = found || definitionKeywords_.count(keyword) > 0;
    if (found) continue;
    std::string text;
    for (size_t i = 0; i < either.size(); i++) text += (i > 0 ? " or " : "") + std::string(either[i]);
    missing.push_back(text);
  }
  if (missing.empty()) return;
  std::string warning;
  if (type == VRK_nodeDef::kCpt || type == VRK_nodeDef::kUtility)
    warning = VRK_defaultTableWarning(subject, missing[0].c_str(), type == VRK_nodeDef::kUtility);
  else
    warning = VRK_defaultSettingsWarning(subject, missing);
  Report(VRK_fileFormat::kWarningCode, "%s", warning.c_str());
}

std::string VRK_vrkReader::StrayStatementWord(Level level) {
  // Submodel and observation-cost blocks have statements of node words of
  // their own (HEADER, PARENTS).
  if (s_.PeekTokenInList(kNodeKeywords) == 1) {
    // The outcomes' documentation is EXTRA_DEFINITION's own.
    if (depth_ == extraDepth_ && s_.TokenEquals("DOCUMENTATION")) return std::string();
    return level == kNetLevel || level == kInsideNode ? s_.TokenText() : std::string();
  }
  if ((structuralDepth_ == 0 && s_.TokenInList(kDefinitionKeywords) == 1) ||
      ((level == kNodeLevel || level == kInsideNode) && s_.CurrentToken().kind == kPunct && s_.TokenEquals("{")))
    return s_.TokenText();
  return std::string();
}

int VRK_vrkReader::AddNodeOfBlock(const char* id) {
  // A submodel may have a node's identifier (a submodel made after the node is
  // not checked against nodes), but the file lists every submodel before the
  // nodes, so such a node would be refused here and the file would not read
  // back. Only another node's identifier is refused.
  if (net_->FindNode(id) >= 0 || !net_->GetSubmodelSet()->IdExists(id))
    return net_->AddNode(VRK_nodeDef::kCpt, id);
  // A throw ends the read, and the end of every read clears the flags.
  int flags = net_->GetReadFlags();
  net_->SetReadFlags(flags | VRK_network::kNoIdTest);
  int handle = net_->AddNode(VRK_nodeDef::kCpt, id);
  net_->SetReadFlags(flags);
  return handle;
}

int VRK_vrkReader::NodeField(int handle) {
  VRK_node* node = net_->GetNode(handle);
  if (node == nullptr) return -2;
  int r = Structural(TypeStatement(*node));
  if (r != -129) return r;
  r = NodeHeader(*node);
  if (r != -129) return r;
  VRK_nodeHeader& header = node->Header();
  r = KeywordBlock("SCREEN", [this, &header] { return ScreenStatement(header.GetScreenInfo()); });
  if (r != -129) return r;
  int value = 0;
  r = s_.ReadBoolAssignment("TARGET", value);
  if (r != -129) {
    if (r == 0 && value == 1) net_->SetTarget(handle, true);
    return r;
  }
  r = s_.ReadAssignment("SUBMODEL", kId);
  if (r != -129) {
    if (r) return r;
    // An identifier that names no submodel fails with the code of an
    // identifier that names nothing it should (-30), saying which.
    const int submodel = net_->GetSubmodelSet()->FindSubmodel(s_.TokenText());
    if (submodel < 0)
      return Report(-30, "ERROR: Node '%s': Invalid submodel '%s': the file has no submodel of that identifier before it",
                    node->GetId(), s_.TokenText());
    r = node->SetSubmodel(submodel);
    return r ? Report(r, "ERROR: Node '%s': Invalid submodel '%s'", node->GetId(), s_.TokenText()) : 0;
  }
  r = KeywordBlock(
      "USER_PROPERTIES", [this, &header] { return PropertyStatement(header.GetUserProperties()); },
      kProperties);
  if (r != -129) return r;
  r = KeywordBlock("DOCUMENTATION",
                   [this, &header] { return DocumentationStatement(header.GetDocumentation()); });
  if (r != -129) return r;
  ++structuralDepth_;
  definitionStates_ = definitionOther_ = definitionUnknown_ = false;
  r = Structural(KeywordBlock("DEFINITION", [this, handle] {
    VRK_node* n = net_->GetNode(handle);
    outcomeStatement_ = false;
    NoteDefinitionKeyword();
    int s = n != nullptr ? DefinitionStatement(*n) : -2;
    if (unknown_)
      definitionUnknown_ = true;
    else if (!outcomeStatement_)
      definitionOther_ = true;
    return s;
  }));
  --structuralDepth_;
  if (r != -129) definitionRead_ = true;
  if (r == 0) CheckDefinitionBlock(*node);
  if (r != -129) return r;
  r = Structural(ParentsStatement(*node));
  if (r != -129) return r;
  extraDepth_ = depth_ + 1;
  r = KeywordBlock("EXTRA_DEFINITION", [this, handle] {
    VRK_node* n = net_->GetNode(handle);
    return n != nullptr ? ExtraStatement(*n) : -2;
  });
  extraDepth_ = 0;
  if (r != -129) return r;
  return Unknown("Unknown Node Field");
}

int VRK_vrkReader::TypeStatement(VRK_node& node) {
  int r = s_.ReadAssignment("TYPE", kId);
  if (r) return r;
  noisyOr_ = noisyAnd_ = false;
  if (s_.TokenEquals("NOISY_OR")) {
    noisyOr_ = true;
    r = node.ChangeType(VRK_nodeDef::kNoisyMax);
  } else if (s_.TokenEquals("NOISY_AND")) {
    noisyAnd_ = true;
    r = node.ChangeType(VRK_nodeDef::kNoisyMax);
  } else if (s_.TokenEquals("EQUATION")) {
    r = MakeEquation(node);
  } else {
    int type = VRK_node::TypeCodeFromName(s_.TokenText());
    if (type < 0)
      return Report(-2, "ERROR: Node '%s': '%s' is no node type; the types are %s", node.GetId(), s_.TokenText(),
                    kTypeWords);
    r = node.ChangeType(type);
  }
  return s_.ReportError(r, nullptr);
}

// The block is read into a header of its own; the node takes its identifier
// first, and its name and comment only when the identifier was accepted. A
// header without an identifier (none given, or one its statement could not
// read, which was reported) leaves the node the one of its block and still
// gives its name and comment.
int VRK_vrkReader::NodeHeader(VRK_node& node) {
  VRK_header read;
  int r = KeywordBlock("HEADER", [this, &read] { return HeaderStatement(read); });
  if (r) return r;
  if (read.GetId() != nullptr) {
    const std::string before = node.GetId() != nullptr ? node.GetId() : "";
    r = node.Header().SetId(read.GetId());
    if (r)
      return Report(r, "ERROR: Node '%s' cannot take the identifier '%s' of its HEADER; its NAME and COMMENT are not read",
                    before.c_str(), read.GetId());
  }
  node.Header().SetName(read.GetName());
  node.Header().SetComment(read.GetComment());
  return 0;
}

int VRK_vrkReader::ParentsStatement(VRK_node& node) {
  int r = ListStart("PARENTS");
  if (r) return r;
  VRK_stringArray ids;
  r = s_.ReadIdentifierList(ids);
  if (r) return r;
  std::vector<int> parents;
  for (int i = 0; i < ids.GetSize(); i++) parents.push_back(net_->FindNode(ids[i]));
  // The table the parents make is held against the file before any arc
  // builds it. The file names the node's outcomes after its parents: until
  // the definition is read, the node's count is only the default one.
  const std::string oversized =
      VRK_oversizedTableText(*net_, node.GetHandle(), parents, fileBytes_, definitionRead_);
  if (!oversized.empty()) return Report(-127, "ERROR: %s", oversized.c_str());
  for (int i = 0; i < ids.GetSize(); i++) {
    // A name that finds no node is said as such: the arc's own refusal
    // would show the look-up's code where a node belongs.
    int status = parents[static_cast<size_t>(i)] < 0 ? parents[static_cast<size_t>(i)]
                                                     : net_->AddArc(parents[static_cast<size_t>(i)], node.GetHandle(), 0);
    if (status) {
      // The node would lose a parent the file gives it.
      s_.NoteDamage(status);
      if (parents[static_cast<size_t>(i)] < 0)
        Report(status, "ERROR: Couldn't add arc from node [%s] to node [%s]: no node '%s' stands before it in the file",
               ids[i], node.GetId(), ids[i]);
      else
        Report(status, "ERROR: Couldn't add arc from node [%s] to node [%s]", ids[i], node.GetId());
    }
  }
  return 0;
}

// ---- Definition statements ---------------------------------------------------------------

void VRK_vrkReader::NoteDefinitionKeyword() {
  definitionStatements_++;
  if (s_.PeekTokenInList(kDefinitionKeywords) != 1) return;
  for (const char* const* keyword = kDefinitionKeywords; *keyword != nullptr; ++keyword)
    if (s_.TokenEquals(*keyword)) {
      definitionKeywords_.insert(*keyword);
      return;
    }
}

int VRK_vrkReader::IdListStatement(const char* keyword, VRK_stringArray& out) {
  int r = ListStart(keyword);
  return r ? r : s_.ReadIdentifierList(out);
}

int VRK_vrkReader::NumberListStatement(const char* keyword, VRK_doubleArray& out) {
  int r = ListStart(keyword);
  return r ? r : s_.ReadDoubleList(out);
}

// Each statement is tried in turn; -129 means "not this one". The setters'
// codes are reported with their standard texts.
int VRK_vrkReader::DefinitionStatement(VRK_node& node) {
  VRK_nodeDef* def = node.GetDefinition();
  for (const char* keyword : {"NAMESTATES", "NAMECHOICES"}) {
    VRK_stringArray names;
    int r = IdListStatement(keyword, names);
    if (r == -129) continue;
    definitionStates_ = outcomeStatement_ = outcomesRead_ = true;
    // A name given twice is renamed, with a warning, as the other formats'
    // readers do: dropping it would lose an outcome and shift the table.
    VRK_idArray ids;
    if (r == 0) {
      VRK_makeIdArray(names, ids);
      std::vector<std::string> texts;
      for (int i = 0; i < names.GetSize(); i++) texts.push_back(names[i]);
      const std::string renamed = VRK_renamedOutcomesWarning(std::string("Node '") + node.GetId() + "'", texts, ids);
      if (!renamed.empty()) Report(VRK_fileFormat::kWarningCode, "%s", renamed.c_str());
      r = single_.Pad(s_, node, ids, node.GetType() == VRK_nodeDef::kDecision);
    }
    return r ? r : s_.ReportError(def->SetNumberOfOutcomes(ids), nullptr);
  }
  VRK_doubleArray values;
  int r = NumberListStatement("PROBABILITIES", values);
  if (r != -129) {
    return r ? r : SetProbabilities(node, values);
  }
  VRK_stringArray names;
  r = IdListStatement("RESULTINGSTATES", names);
  if (r != -129) {
    if (r) return r;
    VRK_cpt* cpt = dynamic_cast<VRK_cpt*>(def);
    return s_.ReportError(cpt != nullptr ? cpt->SetResultingStatesByName(names) : -51, nullptr);
  }
  for (const char* keyword : {"UTILITIES", "WEIGHTS"}) {
    r = NumberListStatement(keyword, values);
    if (r != -129) return r ? r : s_.ReportError(SetTable(node, values), nullptr);
  }
  r = CastStatement(node);
  if (r != -129) return r;
  r = ListStart("STRENGTHS");
  if (r != -129) {
    if (r) return r;
    VRK_intArray positions;
    r = s_.ReadIntList(positions);
    return r ? r : SetStrengths(node, positions);
  }
  r = DemorganStatement(node);
  if (r != -129) return r;
  r = AdderStatement(node);
  if (r != -129) return r;
  r = EquationStatement(node);
  if (r != -129) return r;
  r = ExpressionsStatement(node);
  if (r != -129) return r;
  r = DiscretizationStatement(node);
  if (r != -129) return r;
  return Unknown("Unknown Definition Statement");
}

// A definition block may give less than the node could hold; but one that
// held a statement the reader does not know and lacks the node's outcomes
// or its table may have lost them to a damaged keyword.
void VRK_vrkReader::CheckDefinitionBlock(const VRK_node& node) {
  if (!definitionUnknown_) return;
  const bool discrete = dynamic_cast<const VRK_discDef*>(node.GetDefinition()) != nullptr;
  const bool noStates = discrete && !definitionStates_;
  const bool noTable = node.GetType() != VRK_nodeDef::kDecision && !definitionOther_;
  if (!noStates && !noTable) return;
  s_.NoteDamage();
  Report(-127, "%s",
         VRK_fileFormat::LostToUnknownText(std::string("Node '") + node.GetId() + "'", noStates ? "outcomes" : "table",
                                           "a definition statement")
             .c_str());
}

// ---- Extra statements -------------------------------------------------------------------------

int VRK_vrkReader::ExtraStatement(VRK_node& node) {
  VRK_discDef* disc = Discrete(node);
  const int outcomes = OutcomeCount(node);
  // Outcome information is read but not applied for fewer than two outcomes.
  const bool apply = outcomes >= 2 && disc != nullptr;
  int value = 0;
  int r = s_.ReadAssignment("DIAGNOSIS_TYPE", kId);
  if (r != -129) {
    if (r) return r;
    int type = VRK_node::kDiagAuxiliary;
    if (s_.TokenEquals("TARGET"))
      type = VRK_node::kDiagTarget;
    else if (s_.TokenEquals("OBSERVATION"))
      type = VRK_node::kDiagObservation;
    return node.SetDiagType(type);
  }
  r = s_.ReadBoolAssignment("RANKED", value);
  if (r != -129) {
    if (r == 0) node.SetRanked(value == 1);
    return r;
  }
  r = s_.ReadBoolAssignment("MANDATORY", value);
  if (r != -129) {
    if (r == 0) node.SetMandatory(value == 1);
    return r;
  }
  // Whether a default outcome is set follows from DEFAULT_STATE.
  r = s_.ReadBoolAssignment("SETASDEFAULT", value);
  if (r != -129) return r;
  r = ListStart("FAULT_STATES");
  if (r != -129) {
    if (r) return r;
    VRK_intArray faults;
    r = WholeList(s_.ReadIntList(faults));
    if (r) return r;
    // Entries past the last outcome belong to no outcome: passed over, but
    // not without a word.
    if (apply && faults.GetSize() > outcomes) PassedOverEntries(node, faults.GetSize(), outcomes, "fault states");
    for (int i = 0; apply && i < outcomes && i < faults.GetSize(); i++)
      if (faults[i] != 0) disc->SetFaultOutcome(i, true);
    return 0;
  }
  r = ListStart("FAULT_LABELS");
  if (r != -129) {
    if (r) return r;
    // Entry i belongs to outcome i; an empty entry stands for an outcome
    // without label, so every later entry keeps its place.
    VRK_stringArray labels;
    r = WholeList(s_.ReadStringList(labels));
    if (r) return r;
    if (apply && labels.GetSize() > outcomes) PassedOverEntries(node, labels.GetSize(), outcomes, "fault labels");
    for (int i = 0; apply && i < outcomes && i < labels.GetSize(); i++)
      disc->SetOutcomeLabel(i, labels[i]);
    return 0;
  }
  r = s_.ReadIntAssignment("DEFAULT_STATE", value);
  if (r != -129) {
    if (r || !apply) return r;
    return s_.ReportError(disc->SetDefaultOutcome(value), nullptr);
  }
  VRK_documentation documentation;
  r = KeywordBlock("DOCUMENTATION",
                   [this, &documentation] { return DocumentationStatement(documentation); });
  if (r != -129) {
    if (r) return r;
    // The blocks belong to the outcomes in their order: one past the last
    // outcome has none to go to.
    if (outcomes <= outcomeDocCounter_)
      return Report(-2, "ERROR: Node '%s' has %d outcomes; DOCUMENTATION block %d of its EXTRA_DEFINITION has no outcome",
                    node.GetId(), outcomes, outcomeDocCounter_ + 1);
    if (apply) disc->SetOutcomeDocumentation(outcomeDocCounter_, &documentation);
    outcomeDocCounter_++;
    return 0;
  }
  const struct {
    const char* keyword;
    const char* countError;
    int (VRK_discDef::*set)(int, const char*);
  } texts[] = {{"STATECOMMENTS", "Wrong number of state comments", &VRK_discDef::SetOutcomeDescription},
               {"STATEREPAIRINFO", "Wrong number of state repairs", &VRK_discDef::SetOutcomeFix}};
  for (const auto& t : texts) {
    r = ListStart(t.keyword);
    if (r == -129) continue;
    if (r) return r;
    VRK_stringArray list;
    r = WholeList(s_.ReadStringList(list));
    if (r) return r;
    if (list.GetSize() != outcomes) return s_.ReportError(-2, t.countError);
    for (int i = 0; apply && i < outcomes; i++) (disc->*t.set)(i, list[i]);
    return 0;
  }
  r = s_.ReadAssignment("QUESTION", kString);
  if (r != -129) {
    if (r == 0) node.SetQuestion(s_.TokenText());
    return r;
  }
  return Unknown("Unknown Definition Statement");
}

void VRK_vrkReader::PassedOverEntries(const VRK_node& node, int given, int outcomes, const char* what) {
  Report(VRK_fileFormat::kWarningCode, "WARNING: Node '%s' gives %d %s for its %d outcomes; those past its last outcome are passed over",
         node.GetId(), given, what, outcomes);
}

// ---- Observation costs ------------------------------------------------------------------------

int VRK_vrkReader::CostBlock() {
  return KeywordBlock("OBSERVATION_COST", [this] { return CostNodeStatement(); }, kNodesStand);
}

int VRK_vrkReader::CostNodeStatement() {
  int r = s_.MatchToken(kId, "node");
  if (r) return r;
  r = s_.Expect(kId, nullptr);
  if (r) return r;
  std::string id = s_.TokenText();
  int handle = net_->FindNode(id.c_str());
  if (handle < 0) return Report(handle, "ERROR: Couldn't Find Node (\"%s\")", id.c_str());
  // A node's costs given twice: the last ones hold, which is said.
  if (!costNodes_.insert(handle).second)
    Report(VRK_fileFormat::kWarningCode, "WARNING: Node '%s': its observation costs stand more than once; the last ones hold",
           id.c_str());
  r = s_.MatchToken(kPunct, "{");
  if (r) {
    // The node's costs would be passed over unread.
    s_.NoteDamage();
    return Report(r, "ERROR: '%s' : '{' expected after node (\"%s\")", s_.TokenText(), id.c_str());
  }
  s_.SetCurrentNode(id);
  costsRead_ = false;
  r = Loop([this, handle] {
    VRK_node* node = net_->GetNode(handle);
    return node != nullptr ? CostStatement(*node) : -2;
  });
  // The writer gives every node its COSTS: a block without them lost that
  // line, and the node keeps the costs it had. Only a read that may still
  // succeed says so.
  const VRK_node* node = net_->GetNode(handle);
  if (r == 0 && !costsRead_ && node != nullptr && !s_.IsDamaged() && s_.FirstReportedError() == 0) {
    std::string costs;
    const VRK_matrix& kept = node->GetCost();
    for (int i = 0; i < kept.GetSize(); i++) {
      if (i > 0) costs += ", ";
      VRK_appendShortest(costs, kept[i]);
    }
    Report(VRK_fileFormat::kWarningCode, "WARNING: Node '%s' has no COSTS; its observation costs are (%s)",
           id.c_str(), costs.c_str());
  }
  s_.SetCurrentNode("");
  return r;
}

int VRK_vrkReader::CostStatement(VRK_node& node) {
  int r = ListStart("PARENTS");
  if (r != -129) {
    if (r) return r;
    VRK_stringArray ids;
    r = WholeList(s_.ReadIdentifierList(ids));
    if (r) return r;
    for (int i = 0; i < ids.GetSize(); i++) {
      const int parent = net_->FindNode(ids[i]);
      if (parent < 0) {
        Report(parent, "ERROR: Couldn't add cost arc from node [%s] to node [%s]: the file has no node '%s'", ids[i],
               node.GetId(), ids[i]);
        continue;
      }
      int status = net_->AddArc(parent, node.GetHandle(), 1);
      if (status)
        Report(status, "ERROR: Couldn't add cost arc from node [%s] to node [%s]", ids[i],
               node.GetId());
    }
    return 0;
  }
  r = ListStart("COSTS");
  if (r != -129) {
    costsRead_ = true;
    if (r) return r;
    VRK_doubleArray costs;
    // A list that holds what is no number would leave the costs at 0 and
    // the read a success.
    r = WholeList(s_.ReadDoubleList(costs));
    if (r) return r;
    return s_.ReportError(node.SetCost(costs), nullptr);
  }
  return Unknown("Unknown Cost Statement");
}
