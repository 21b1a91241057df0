/*
 * Turns the network held by a speaker into the text of one net block. Write first runs a checking
 * pass over the whole network, then opens the output, and WriteNet puts out the net's own fields,
 * functions, submodels, nodes and observation costs in that order. Statements go through the
 * speaker and raw text straight to its output, so both share one indentation, and each block must
 * undo the indents it makes. Failures travel up as nonzero codes, and a failure while writing
 * aborts the output. A new definition type needs a case in both IsWritableType and
 * WriteDefinition.
 */
#include "formats/native/vrk_writer.h"

#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/cpt.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "formats/native/held_content.h"
#include "formats/native/vrk_speaker.h"
#include "formats/native/written_outcome_ids.h"
#include "foundation/documentation.h"
#include "foundation/double_array.h"
#include "foundation/header.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/safe_file_output.h"
#include "foundation/screen_info.h"
#include "foundation/string_array.h"
#include "foundation/text_box.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"

namespace {

const char kUnnamedNetwork[] = "_Unnamed_Network_";
const char kUnnamedNode[] = "_Unnamed_Node_";
const char kUnknownParent[] = "UnknownParent";
const char kUnnamedSubmodel[] = "_Unnamed_Submodel_";
const char kUnknownParentSubmodel[] = "_Unknown_Parent_";

// Lets optional texts be written as empty strings, so a null never reaches the string writers or
// the string lists that go through here.
const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The definition types whose parameters the format has statements for.
bool IsWritableType(int type) {
  // These are the types WriteDefinition has a case for. CheckNode refuses the others before the
  // output is opened, so a type added here without a case there would give an empty DEFINITION
  // block with no error.
  switch (type) {
    case VRK_nodeDef::kCpt:
    case VRK_nodeDef::kTruthTable:
    case VRK_nodeDef::kDecision:
    case VRK_nodeDef::kUtility:
    case VRK_nodeDef::kNoisyMax:
    case VRK_nodeDef::kNoisyAdder:
    case VRK_nodeDef::kCast:
    case VRK_nodeDef::kDemorgan:
    case VRK_nodeDef::kEquation:
    case VRK_nodeDef::kMau:
      return true;
    default:
      return false;
  }
}

// Adds exactly one entry per handle, in the order of the handles. A missing node or a null
// identifier still fills its place, so the entries after it do not shift against lists that go by
// parent position.
void IdsOf(const VRK_network& net, const VRK_intArray& handles, VRK_stringArray& out) {
  for (int i = 0; i < handles.GetSize(); i++) {
    const VRK_node* node = net.GetNode(handles[i]);
    out.Add(node != nullptr && node->GetId() != nullptr ? node->GetId() : kUnknownParent);
  }
}

}  // namespace

// Keeps the speaker and its output by reference and the network as the speaker returns it, so the
// speaker must outlive the writer.
VRK_vrkWriter::VRK_vrkWriter(VRK_vrkSpeaker& speaker)
    : s_(speaker), net_(speaker.GetNetwork()), out_(speaker.GetOutput()) {}

// The check comes before Open, so a network the format cannot hold is refused while the target is
// still untouched. Later failures are handled by Abort or, after Close, by asking whether the
// stream took every byte.
int VRK_vrkWriter::Write(const char* path) {
  int r = CheckWritable();
  if (r) return r;
  r = out_.Open(path, VRK_textFile::kModeWrite, net_->GetLogger());
  if (r) return r;
  r = WriteNet();
  if (r != 0) {
    // What was written does not hold the network: the old file stays.
    out_.Abort();
    return r;
  }
  // Closing comes before the question about failed writes, since text still buffered may fail at
  // that moment. Asking earlier could report success for a file that was not completed.
  out_.Close();
  // A stream that could not take every byte (a full disk) replaced nothing.
  if (out_.WriteFailed()) return VRK_logLeftAsItWas(*net_->GetLogger(), out_.GetWriteError(), path);
  return r;
}

// ---- What the format can hold ------------------------------------------------------------

int VRK_vrkWriter::CheckIdentifier(const char* id, const char* what, const char* node) {
  // The tokenizer reads an identifier of ASCII letters, digits and '_' back
  // as one word.
  if (VRK_fileFormat::IsOverLong(id)) return CheckTextLength(id, what, node);
  // A null identifier passes, because the block openers and parent lists put a placeholder in its
  // stead. The text is tested after its length, so an over-long identifier is reported as such and
  // not for its characters.
  if (id == nullptr || VRK_fileFormat::IsAsciiText(id)) return 0;
  // A null node means the identifier belongs to the network or a submodel, and the message then
  // leaves the node out. In both branches the logger's return value becomes the result that stops
  // the checks.
  if (node == nullptr)
    return net_->GetLogger()->ErrorF(
        -30,
        "Cannot write %s '%s' in the native text format, which takes only ASCII letters, "
        "digits and '_' in identifiers",
        what, id);
  return net_->GetLogger()->ErrorF(
      -30,
      "Cannot write %s '%s' of node '%s' in the native text format, which takes only ASCII "
      "letters, digits and '_' in identifiers",
      what, id, node);
}

// Runs the checks for one node and returns the first nonzero code. The type is settled before the
// matrix is read, and the outcomes and property names come last. WriteDefinition relies on this
// having passed.
int VRK_vrkWriter::CheckNode(const VRK_node& node) {
  const char* id = OrEmpty(node.GetId());
  int r = CheckIdentifier(node.GetId(), "the identifier", id);
  if (r) return r;
  const VRK_nodeDef* def = node.GetDefinition();
  r = CheckTexts(node);
  if (r) return r;
  if (!IsWritableType(def->GetType()))
    return net_->GetLogger()->ErrorF(
        -51, "Cannot write node '%s': the native text format cannot hold %s definitions yet", id,
        def->GetTypeName());
  // RESULTINGSTATES holds one outcome name for each row, so a row that does not pick exactly one
  // outcome has no spelling. An empty fault text means all rows can be written.
  if (def->GetType() == VRK_nodeDef::kTruthTable) {
    std::string fault = VRK_truthRowFault(*def->GetDefinitionMatrix(), "truth table");
    if (!fault.empty())
      return net_->GetLogger()->ErrorF(
          -51, "Cannot write node '%s': %s, and the native text format names one outcome per row", id,
          fault.c_str());
  }
  // The format has statements for diagnosis types and observation costs,
  // none for temporal types, temporal arcs or slices: writing a dynamic
  // network would lose them silently.
  const char* unheld = VRK_unheldContent(node, VRK_heldContent{false, true});
  if (unheld != nullptr)
    return net_->GetLogger()->ErrorF(-51, "Cannot write node '%s': the native text format has no statements for %s",
                                     id, unheld);
  // Blank identifiers (outcomes of an interval node) are written as the
  // engine's default ones.
  VRK_idArray named;
  // The list may be null for a definition without outcomes, which the loop condition covers. The
  // array passed in can hold the substituted identifiers, so it has to live as long as the
  // returned pointer is used.
  const VRK_idArray* outcomes = VRK_writtenOutcomeIds(*def, named);
  for (int i = 0; outcomes != nullptr && i < outcomes->GetSize(); i++) {
    r = CheckIdentifier((*outcomes)[i], "the outcome", id);
    if (r) return r;
  }
  // Property names stand unquoted on the left of an assignment, so they must obey the identifier
  // rule. Their values are quoted and are not held to it here.
  const VRK_userProperties& properties = node.Header().GetUserProperties();
  for (int i = 0; i < properties.GetNumberOfProperties(); i++) {
    r = CheckIdentifier(properties.GetId(i), "the property", id);
    if (r) return r;
  }
  return 0;
}

// Walks everything whose name will be written, from the network down to its nodes, and stops at
// the first problem. It writes nothing to the output, which is not open yet.
int VRK_vrkWriter::CheckWritable() {
  int r = CheckIdentifier(net_->Header().GetId(), "the network identifier", nullptr);
  if (r) return r;
  const VRK_userProperties& properties = net_->GetUserProperties();
  for (int i = 0; i < properties.GetNumberOfProperties(); i++) {
    r = CheckIdentifier(properties.GetId(i), "the network property", nullptr);
    if (r) return r;
  }
  // User functions are tested for length alone: their text is an expression and could not meet the
  // rule for identifiers.
  std::vector<std::string> functions;
  net_->GetExtFunctions(functions, true);
  for (const std::string& text : functions) {
    r = CheckTextLength(text, "the user function", nullptr);
    if (r) return r;
  }
  const VRK_submodelSet& set = *net_->GetSubmodelSet();
  // Handles are walked until a negative one comes back, and the same holds for the nodes below.
  for (int h = set.GetFirstSubmodel(); h >= 0; h = set.GetNextSubmodel(h)) {
    r = CheckIdentifier(set.GetSubmodel(h)->header.GetId(), "the submodel identifier", nullptr);
    if (r) return r;
  }
  for (int h = net_->GetFirstNode(); h >= 0; h = net_->GetNextNode(h)) {
    const char* id = net_->GetNode(h)->GetId();
    // Set ahead of the check so that the speaker already knows which node is being dealt with. A
    // null identifier is passed as an empty one, and the name is cleared after the loop.
    s_.SetCurrentNode(id != nullptr ? id : "");
    r = CheckNode(*net_->GetNode(h));
    if (r) return r;
  }
  s_.SetCurrentNode("");
  return 0;
}

// ---- The file -------------------------------------------------------------------------------

int VRK_vrkWriter::WriteNet() {
  s_.WriteIdentifier("net ", false);
  const char* id = net_->Header().GetId();
  // Unwrapped like the identifiers of submodels and nodes: a long one cut in
  // two would read as another network identifier.
  out_.WriteUnwrapped(id != nullptr ? id : kUnnamedNetwork);
  out_.Write("\n");
  s_.WriteIdentifier("{\n", false);
  out_.Indent();

  // From here on the net's own statements are written. The main submodel supplies the net's
  // display, which is why it gets no submodel block further down.
  WriteHeader(net_->Header());
  s_.WriteIntAssignment("NUMSAMPLES", net_->GetNumberOfSamples());
  WriteDisplay(*net_->GetSubmodelSet()->GetSubmodel(VRK_submodelSet::kMain));
  WriteProperties(net_->GetUserProperties());
  WriteDocumentation(net_->GetDocumentation());
  // Before the nodes, whose equations and expressions may call them.
  WriteFunctions();

  // The main submodel is the net itself; the others come parents first.
  VRK_intArray submodels;
  // Submodels go out before the nodes, so a node's SUBMODEL statement names a block that already
  // stands in the file, just as PARENT does among the submodels.
  net_->GetSubmodelSet()->ListAllSubmodels(submodels);
  for (int i = 0; i < submodels.GetSize(); i++) {
    if (submodels[i] == VRK_submodelSet::kMain) continue;
    out_.Write("\n");
    WriteSubmodel(submodels[i]);
    out_.Write(";\n");
  }

  // A text too long to read back is not written: the file is refused.
  int r = RefuseOverLongText(nullptr);
  if (r) return r;
  // WriteCosts walks the same order, so the cost blocks follow the sequence of the node blocks.
  const VRK_intArray order = net_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    out_.Write("\n");
    const char* id = net_->GetNode(order[i])->GetId();
    s_.SetCurrentNode(id != nullptr ? id : "");
    r = WriteNode(order[i]);
    // Asked after each node, so the writing stops at the node whose text was too long and the
    // message can name it. The nonzero code makes Write abort the output.
    if (r == 0) r = RefuseOverLongText(id);
    if (r) return r;
    out_.Write(";\n");
  }
  // Costs come after the last node block, so the nodes and cost parents they name have been
  // written by then. WriteCosts changes the current node as it goes, hence the reset that follows
  // it.
  WriteCosts();
  s_.SetCurrentNode("");
  out_.Unindent();
  s_.WriteIdentifier("};\n", false);
  return 0;
}

// ---- Shared blocks ------------------------------------------------------------------------

// Names and comments are escaped texts: a line that wrapping breaks inside
// them ends with a backslash, so the string goes on in the next line.
void VRK_vrkWriter::WriteHeader(const VRK_header& header) {
  s_.WriteBlockStart("HEADER");
  s_.WriteStringAssignment("ID", header.GetId(), false, false);
  // Set after ID and taken back before the block ends, so the backslash ending applies to the two
  // texts and not to identifiers, where it would become part of the statement's syntax.
  out_.SetContinuation("\\ ");
  s_.WriteStringAssignment("NAME", header.GetName(), true, true);
  s_.WriteStringAssignment("COMMENT", header.GetComment(), true, true);
  out_.SetContinuation(nullptr);
  s_.WriteBlockEnd();
}

// The position is a centre and not a corner: a rectangle reaching from x 40 to 60 has CENTER_X 50
// and WIDTH 20.
void VRK_vrkWriter::WriteRectangle(const char* name, int centerX, int centerY, int width,
                                   int height) {
  s_.WriteBlockStart(name);
  s_.WriteIntAssignment("CENTER_X", centerX);
  s_.WriteIntAssignment("CENTER_Y", centerY);
  s_.WriteIntAssignment("WIDTH", width);
  s_.WriteIntAssignment("HEIGHT", height);
  s_.WriteBlockEnd();
}

// Serves nodes as well as the net and its submodels, so a statement added here appears in the
// SCREEN block of all of them.
void VRK_vrkWriter::WriteScreen(const VRK_screenInfo& screen) {
  s_.WriteBlockStart("SCREEN");
  WriteRectangle("POSITION", screen.centerX, screen.centerY, screen.width, screen.height);
  s_.WriteIntAssignment("COLOR", screen.color);
  s_.WriteIntAssignment("SELCOLOR", screen.selColor);
  s_.WriteIntAssignment("FONT", screen.font);
  s_.WriteIntAssignment("FONTCOLOR", screen.fontColor);
  s_.WriteIntAssignment("BORDERTHICKNESS", screen.borderThickness);
  s_.WriteIntAssignment("BORDERCOLOR", screen.borderColor);
  s_.WriteBlockEnd();
}

// SCREEN, WINDOWPOSITION, BKCOLOR and the text boxes of the net or a submodel.
void VRK_vrkWriter::WriteDisplay(const VRK_submodel& submodel) {
  WriteScreen(submodel.display);
  // The four window values are held in the order WriteRectangle takes them: centre x, centre y,
  // width, height.
  const int* w = submodel.window;
  WriteRectangle("WINDOWPOSITION", w[0], w[1], w[2], w[3]);
  s_.WriteIntAssignment("BKCOLOR", submodel.backgroundColor);
  // SCREENCOMMENT =  { (centre x, centre y, width, height),"text"};
  for (const VRK_textBox& box : submodel.textBoxes) {
    s_.WriteIdentifier("SCREENCOMMENT", false);
    out_.Write(" = ");
    out_.Write(" { ");
    VRK_intArray rectangle;
    for (int v : {box.centerX, box.centerY, box.width, box.height}) rectangle.Add(v);
    s_.WriteIntList(rectangle);
    out_.Write(",");
    out_.Write("\"");
    s_.WriteEscaped(box.text.c_str(), true);
    // The closing quote is written unwrapped so that a line break cannot come between the text and
    // its end.
    out_.WriteUnwrapped("\"");
    out_.Write("};\n");
  }
}

// Expects the handle of an existing submodel other than the main one. It ends with the bare brace,
// and the caller adds the semicolon and line break.
void VRK_vrkWriter::WriteSubmodel(int handle) {
  const VRK_submodelSet& set = *net_->GetSubmodelSet();
  const VRK_submodel& submodel = *set.GetSubmodel(handle);
  s_.WriteIdentifier("submodel ", false);
  out_.Indent();
  out_.WriteUnwrapped(submodel.header.GetId() != nullptr ? submodel.header.GetId()
                                                         : kUnnamedSubmodel);
  out_.Write("\n");
  s_.WriteIdentifier("{\n", false);
  out_.Indent();
  int parent = set.GetParent(handle);
  // A submodel without a PARENT statement lies directly in the main one. For example, with A in
  // the main submodel and B in A, only B gets the statement, naming A.
  if (parent != VRK_submodelSet::kMain) {
    const VRK_submodel* p = set.GetSubmodel(parent);
    const char* parentId = p != nullptr ? p->header.GetId() : nullptr;
    s_.WriteStringAssignment("PARENT", parentId != nullptr ? parentId : kUnknownParentSubmodel,
                             false, false);
  }
  WriteHeader(submodel.header);
  WriteDisplay(submodel);
  out_.Unindent();
  s_.WriteIdentifier("}", false);
  out_.Unindent();
}

// The block is written even when there are no properties. A null value becomes an empty quoted
// string, so the property itself is kept.
void VRK_vrkWriter::WriteProperties(const VRK_userProperties& properties) {
  s_.WriteBlockStart("USER_PROPERTIES");
  for (int i = 0; i < properties.GetNumberOfProperties(); i++)
    s_.WriteQuotedAssignment(properties.GetId(i), OrEmpty(properties.GetValue(i)));
  s_.WriteBlockEnd();
}

// Each entry is a quoted title, an equals sign and a quoted path. Both sides are free text, so
// both are escaped, unlike a property, whose left side is a bare identifier. An empty
// documentation still gives a block, which WriteExtraDefinition depends on.
void VRK_vrkWriter::WriteDocumentation(const VRK_documentation& documentation) {
  s_.WriteBlockStart("DOCUMENTATION");
  for (int i = 0; i < documentation.GetSize(); i++) {
    out_.WriteIndentation();
    out_.Write("\"");
    s_.WriteEscaped(OrEmpty(documentation.GetTitle(i)), true);
    out_.WriteUnwrapped("\"");
    out_.Write(" = ");
    out_.Write("\"");
    s_.WriteEscaped(OrEmpty(documentation.GetPath(i)), true);
    out_.WriteUnwrapped("\"");
    out_.Write(";\n");
  }
  s_.WriteBlockEnd();
}

// ---- Nodes ----------------------------------------------------------------------------------

void VRK_vrkWriter::OpenNodeBlock(const VRK_node& node) {
  // Shared by the node blocks and the cost blocks. It leaves the output two levels deeper, one for
  // the brace and one for the statements, and must be paired with CloseNodeBlock.
  s_.WriteIdentifier("node ", false);
  out_.WriteUnwrapped(node.GetId() != nullptr ? node.GetId() : kUnnamedNode);
  out_.Write("\n");
  out_.Indent();
  s_.WriteIdentifier("{\n", false);
  out_.Indent();
}

// Takes back one level before the brace and one after it, so the brace lines up with the opening
// one. The caller writes the semicolon that ends the statement.
void VRK_vrkWriter::CloseNodeBlock() {
  out_.Unindent();
  s_.WriteIdentifier("}", false);
  out_.Unindent();
}

int VRK_vrkWriter::WriteNode(int handle) {
  const VRK_node* node = net_->GetNode(handle);
  if (node == nullptr) return -2;
  OpenNodeBlock(*node);
  s_.WriteStringAssignment("TYPE", node->GetDefinition()->GetTypeName(), false, false);
  WriteHeader(node->Header());
  WriteScreen(node->Header().GetScreenInfo());
  // Optional facts are written when they differ from the usual case: no TARGET means the node is
  // not a target, and no SUBMODEL means it lies in the main one.
  if (net_->IsTarget(handle) == 1) s_.WriteBoolAssignment("TARGET", true);
  if (node->GetSubmodel() != VRK_submodelSet::kMain) {
    const VRK_submodel* submodel = net_->GetSubmodelSet()->GetSubmodel(node->GetSubmodel());
    if (submodel != nullptr)
      s_.WriteStringAssignment("SUBMODEL", submodel->header.GetId(), false, false);
  }
  WriteProperties(node->Header().GetUserProperties());
  WriteDocumentation(node->Header().GetDocumentation());
  // The parents come before DEFINITION because lists in it, such as STRENGTHS, go by parent
  // position and carry no parent names.
  VRK_stringArray parents;
  IdsOf(*net_, node->Parents(), parents);
  s_.WriteIdentifierListAssignment("PARENTS", parents);
  s_.WriteBlockStart("DEFINITION");
  WriteDefinition(*node);
  s_.WriteBlockEnd();
  s_.WriteBlockStart("EXTRA_DEFINITION");
  WriteExtraDefinition(*node);
  s_.WriteBlockEnd();
  CloseNodeBlock();
  return 0;
}

// Outcomes known by their intervals alone (blank identifiers) are named by
// their INTERVALS statement, written first in place of the outcome list, so
// that they read back without identifiers; other outcomes by their list.
// True when the intervals were written.
bool VRK_vrkWriter::WriteOutcomes(const char* keyword, const VRK_nodeDef& def) {
  // The first identifier decides for the whole list, and a null list, an empty list or a null
  // first entry counts as blank. Without intervals the names are written whatever they are, with
  // blanks replaced by the default identifiers.
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(&def);
  const VRK_idArray* ids = def.GetOutcomeIds();
  const char* first = ids != nullptr && ids->GetSize() > 0 ? (*ids)[0] : nullptr;
  if (disc != nullptr && disc->HasIntervals() && (first == nullptr || first[0] == '\0')) {
    WriteDiscretization(*disc);
    return true;
  }
  VRK_idArray named;
  s_.WriteIdentifierListAssignment(keyword, *VRK_writtenOutcomeIds(def, named));
  return false;
}

void VRK_vrkWriter::WriteDefinition(const VRK_node& node) {
  const VRK_nodeDef* def = node.GetDefinition();
  // Fetched for every type but used just in the cases that write a table's numbers. Types with
  // weights or expressions read them from their own class instead.
  const VRK_matrix* table = def->GetDefinitionMatrix();
  // Stays false for types that do not call WriteOutcomes. The result decides at the end whether
  // the discretization is still due, so it is written at most once.
  bool intervalsWritten = false;
  switch (def->GetType()) {
    case VRK_nodeDef::kCpt:
      intervalsWritten = WriteOutcomes("NAMESTATES", *def);
      s_.WriteDoubleListAssignment("PROBABILITIES", table->GetItems());
      break;
    case VRK_nodeDef::kTruthTable: {
      intervalsWritten = WriteOutcomes("NAMESTATES", *def);
      // The table goes out as outcome names and not as numbers. With outcomes Yes and No, rows
      // that pick the first and then the second outcome give the list Yes, No.
      VRK_stringArray states;
      VRK_writtenResultingStates(*def, states);
      s_.WriteIdentifierListAssignment("RESULTINGSTATES", states);
      break;
    }
    case VRK_nodeDef::kDecision:
      intervalsWritten = WriteOutcomes("NAMECHOICES", *def);
      break;
    case VRK_nodeDef::kUtility:
      s_.WriteDoubleListAssignment("UTILITIES", table->GetItems());
      break;
    case VRK_nodeDef::kNoisyMax:
      intervalsWritten = WriteOutcomes("NAMESTATES", *def);
      // The casts in this switch are unchecked and rest on GetType matching the class of the
      // definition.
      WriteStrengths(*static_cast<const VRK_noisyMAX*>(def));
      s_.WriteDoubleListAssignment("PROBABILITIES", table->GetItems());
      break;
    case VRK_nodeDef::kCast: {
      const VRK_cast& cast = *static_cast<const VRK_cast*>(def);
      s_.WriteDoubleListAssignment("PWEIGHTS", cast.GetPositiveWeights());
      s_.WriteDoubleListAssignment("NWEIGHTS", cast.GetNegativeWeights());
      WriteQuotedNumber("BASELINE", cast.GetBaseline());
      break;
    }
    case VRK_nodeDef::kDemorgan: {
      const VRK_demorgan& demorgan = *static_cast<const VRK_demorgan*>(def);
      WriteQuotedNumber("PRIOR_BELIEF", demorgan.GetPriorBelief());
      s_.WriteIntListAssignment("PARENT_TYPES", demorgan.GetParentTypes());
      s_.WriteDoubleListAssignment("PARENT_WEIGHTS", demorgan.GetParentWeights());
      break;
    }
    case VRK_nodeDef::kNoisyAdder: {
      const VRK_noisyAdder& adder = *static_cast<const VRK_noisyAdder*>(def);
      intervalsWritten = WriteOutcomes("NAMESTATES", *def);
      s_.WriteIntAssignment("DISTINGUISHED_STATE", adder.GetDistinguishedState());
      s_.WriteIntListAssignment("PARENT_DISTINGUISHED_STATES", adder.GetParentDistinguishedStates());
      s_.WriteDoubleListAssignment("ADDER_WEIGHTS", adder.GetWeights());
      // Any function other than kSingleFault is written as AVERAGE, so a further function would
      // need its own word here.
      s_.WriteStringAssignment(
          "ADDER_FUNCTION",
          adder.GetFunction() == VRK_noisyAdder::kSingleFault ? "SINGLE_FAULT" : "AVERAGE", false,
          false);
      // After the distinguished states, which fix rows of the parameters.
      s_.WriteDoubleListAssignment("PROBABILITIES", table->GetItems());
      break;
    }
    case VRK_nodeDef::kEquation:
      WriteEquation(*static_cast<const VRK_equation*>(def));
      break;
    case VRK_nodeDef::kMau:
      WriteMau(*static_cast<const VRK_mau*>(def));
      break;
    default:
      break;
  }
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
  if (disc != nullptr && !intervalsWritten) WriteDiscretization(*disc);
}

// Per parent in parent order, per outcome of the parent in outcome order,
// the outcome's position in the parent's strength order; -2 when it is not
// in the order.
void VRK_vrkWriter::WriteStrengths(const VRK_noisyMAX& def) {
  // This is the inverse of each strength order, with the parents joined into one flat list. An
  // order of 2, 0, 1 gives 1, 2, 0: outcome 0 stands at position 1, outcome 1 at 2 and outcome 2
  // at 0. An order of 0, 0, 2 lacks outcome 1 and gives 0, -2, 2.
  VRK_intArray positions;
  for (const VRK_intArray& order : def.GetParentOutcomeStrengths()) {
    for (int x = 0; x < order.GetSize(); x++) {
      int position = order.FindPosition(x);
      positions.Add(position >= 0 ? position : -2);
    }
  }
  s_.WriteIntListAssignment("STRENGTHS", positions);
}

// Puts the number in quotes, as a text and not as a number token. BASELINE and PRIOR_BELIEF are
// written this way, while the weight lists beside them stay plain numbers.
void VRK_vrkWriter::WriteQuotedNumber(const char* name, double value) {
  char text[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatNumber(text, value);
  s_.WriteQuotedAssignment(name, text);
}

void VRK_vrkWriter::WriteExtraDefinition(const VRK_node& node) {
  static const char* const kDiagWords[] = {"TARGET", "OBSERVATION", "AUXILIARY"};
  const int diag = node.GetDiagType();
  // The diagnosis type is the index into the words, so their order must match its values. A value
  // outside 0 to 2 gives no statement.
  if (diag >= 0 && diag <= 2) s_.WriteStringAssignment("DIAGNOSIS_TYPE", kDiagWords[diag], false, false);
  if (diag == VRK_node::kDiagObservation) {
    s_.WriteBoolAssignment("RANKED", node.IsRanked() != 0);
    s_.WriteBoolAssignment("MANDATORY", node.IsMandatory() != 0);
  }
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(node.GetDefinition());
  const int outcomes = disc != nullptr ? disc->GetNumberOfOutcomes() : 0;
  // A definition that is not discrete, or has fewer than two outcomes, gets none of the statements
  // on outcomes. QUESTION lies outside this condition and is written for every node.
  if (outcomes >= 2) {
    const int defaultOutcome = disc->GetDefaultOutcome();
    // The pair carries one fact: a default of 2 gives true and 2, while any negative default gives
    // false and -1.
    s_.WriteBoolAssignment("SETASDEFAULT", defaultOutcome >= 0);
    s_.WriteIntAssignment("DEFAULT_STATE", defaultOutcome >= 0 ? defaultOutcome : -1);
    // The four lists run in parallel by outcome index. Missing texts are added as empty strings,
    // since skipping one would move the later entries to the wrong outcome.
    VRK_intArray faults;
    VRK_stringArray labels, comments, repairs;
    for (int i = 0; i < outcomes; i++) {
      faults.Add(disc->IsFaultOutcome(i) ? 1 : 0);
      labels.Add(OrEmpty(disc->GetOutcomeLabel(i)));
      comments.Add(OrEmpty(disc->GetOutcomeDescription(i)));
      repairs.Add(OrEmpty(disc->GetOutcomeFix(i)));
    }
    s_.WriteIntListAssignment("FAULT_STATES", faults);
    s_.WriteStringListAssignment("FAULT_LABELS", labels);
    s_.WriteStringListAssignment("STATECOMMENTS", comments);
    s_.WriteStringListAssignment("STATEREPAIRINFO", repairs);
    // The blocks carry no outcome name and are told apart by their order, so an outcome without
    // documentation gets an empty block to hold its place.
    const VRK_documentation none;
    for (int i = 0; i < outcomes; i++) {
      const VRK_documentation* documentation = disc->GetOutcomeDocumentation(i);
      WriteDocumentation(documentation != nullptr ? *documentation : none);
    }
  }
  s_.WriteQuotedAssignment("QUESTION", node.GetQuestion());
}

// Every node gets a block, also one without cost arcs.
void VRK_vrkWriter::WriteCosts() {
  s_.WriteBlockStart("OBSERVATION_COST");
  const VRK_intArray order = net_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    const VRK_node* node = net_->GetNode(order[i]);
    if (node == nullptr) continue;
    s_.SetCurrentNode(OrEmpty(node->GetId()));
    out_.Write("\n");
    OpenNodeBlock(*node);
    // These are the parents of the node's cost table, which are separate from the parents written
    // in its node block. COSTS holds the table's items as one flat list.
    VRK_stringArray parents;
    IdsOf(*net_, node->GetCostParents(), parents);
    s_.WriteIdentifierListAssignment("PARENTS", parents);
    s_.WriteDoubleListAssignment("COSTS", node->GetCost().GetItems());
    CloseNodeBlock();
    out_.Write(";\n");
  }
  s_.WriteBlockEnd();
}
