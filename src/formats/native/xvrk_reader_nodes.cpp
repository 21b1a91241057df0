// Node elements: each node is created when its element starts; its arcs,
// outcomes and definition are set when the element ends, from what its
// children collected.
#include <algorithm>
#include <string>

#include "definitions/cpt.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "formats/native/xvrk_net_loader.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/quoted_value.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "network/network.h"
#include "network/node.h"

// Turns each node element into a network node with its arcs, states and definition. A NodeBinding
// holds the type code, the definition handler and the discrete flag, and passes the element's
// start and end to the loader. OnNodeStart checks the attributes, adds the node and clears the
// shared lists, which the child handlers then fill. OnNodeEnd adds the arcs, then the states and
// intervals, and calls the definition handler last, because a table takes its shape from the
// parents and the outcomes. currentNode_ and currentDefinition_ carry the target from one step to
// the next.
XmlNetLoader::NodeBinding::NodeBinding(XmlNetLoader* loader, const char* name, int typeCode,
                                       Callback definition, bool discrete)
    : Binding(loader, name, XmlBinding::kModeInherit),
      loader_(loader),
      typeCode_(typeCode),
      definition_(definition),
      discrete_(discrete) {}

void XmlNetLoader::NodeBinding::Start(IXmlReader&) { loader_->OnNodeStart(typeCode_); }

void XmlNetLoader::NodeBinding::End(IXmlReader&) { loader_->OnNodeEnd(definition_, discrete_); }

// The child bindings attached here are shared by the node kinds, so they must exist before the
// first call. The attributes declared here are the ones that OnNodeStart reads.
XmlNetLoader::NodeBinding* XmlNetLoader::AddNodeBinding(const char* name, int typeCode,
                                                        Callback definition, bool discrete) {
  NodeBinding* binding = new NodeBinding(this, name, typeCode, definition, discrete);
  owned_.push_back(binding);
  binding->AddAttribute("id", true);
  for (const char* attribute : {"target", "diagtype", "dynamic", "ranked", "mandatory"})
    binding->AddAttribute(attribute, false);
  binding->AddChild(parentsBinding_, 0);
  // A discrete node must have at least one state element. The other kinds get no state child, and
  // OnNodeEnd does not call ApplyOutcomes for them.
  if (discrete) {
    binding->AddChild(stateBinding_, XmlBinding::kChildRequired | XmlBinding::kChildRepeats);
    binding->AddChild(intervalsBinding_, 0);
    binding->AddChild(pointValuesBinding_, 0);
  }
  binding->AddChild(nodePropertyBinding_, XmlBinding::kChildRepeats);
  nodes_->AddChild(binding, XmlBinding::kChildRepeats);
  return binding;
}

// Makes the definition child mandatory. Kinds without a single required child, such as decision,
// call AddNodeBinding directly.
XmlNetLoader::NodeBinding* XmlNetLoader::AddNodeBindingWithDef(const char* name, int typeCode,
                                                               Callback definition,
                                                               Binding* definitionBinding,
                                                               bool discrete) {
  NodeBinding* binding = AddNodeBinding(name, typeCode, definition, discrete);
  binding->AddChild(definitionBinding, XmlBinding::kChildRequired);
  return binding;
}

// Creates the shared child bindings first, since AddNodeBinding passes their pointers on. The
// canonical and equation builders run last for the same reason.
void XmlNetLoader::BuildNodeBindings() {
  parentsBinding_ = AddBinding("parents", nullptr, nullptr, &XmlNetLoader::OnParentToken);
  stateBinding_ = AddBinding("state", &XmlNetLoader::OnStateStart);
  stateBinding_->AddAttribute("id", true);
  for (const char* attribute : {"label", "default", "fault"})
    stateBinding_->AddAttribute(attribute, false);
  intervalsBinding_ =
      AddBinding("intervals", &XmlNetLoader::OnIntervalsStart, nullptr, &XmlNetLoader::OnIntervalToken);
  pointValuesBinding_ =
      AddBinding("pointvalues", nullptr, nullptr, &XmlNetLoader::OnPointValueToken);
  nodePropertyBinding_ = AddBinding("property", &XmlNetLoader::OnPropertyStart,
                                    &XmlNetLoader::OnNodePropertyEnd);
  nodePropertyBinding_->AddAttribute("id", true);

  AddNodeBindingWithDef("cpt", VRK_nodeDef::kCpt, &XmlNetLoader::SetProbabilities,
                        AddListBinding("probabilities", &XmlNetLoader::OnNumberToken), true);
  AddNodeBindingWithDef(
      "deterministic", VRK_nodeDef::kTruthTable, &XmlNetLoader::SetResultingStates,
      AddBinding("resultingstates", nullptr, nullptr, &XmlNetLoader::OnResultingStateToken),
      true);
  // A null handler means that OnNodeEnd is done once the outcomes are applied; a decision has
  // states but no table.
  AddNodeBinding("decision", VRK_nodeDef::kDecision, nullptr, true);
  AddNodeBindingWithDef("utility", VRK_nodeDef::kUtility, &XmlNetLoader::SetUtilities,
                        AddListBinding("utilities", &XmlNetLoader::OnNumberToken), false);

  BuildCanonicalBindings();
  BuildEquationBindings();
}

// ---- Node start and end -------------------------------------------------------

void XmlNetLoader::OnNodeStart(int typeCode) {
  std::string id;
  GetStringAttribute("id", &id);
  bool target = false, ranked = false, mandatory = false;
  // The flags and both words below are checked before AddNode, so a malformed one adds no node to
  // the network.
  if (!GetBoolAttribute("target", &target, false) || !GetBoolAttribute("ranked", &ranked, false) ||
      !GetBoolAttribute("mandatory", &mandatory, false))
    return;

  std::string word;
  GetStringAttribute("diagtype", &word);
  int diagType;
  if (word.empty() || word == "auxiliary") {
    diagType = VRK_node::kDiagAuxiliary;
  } else if (word == "target") {
    diagType = VRK_node::kDiagTarget;
  } else if (word == "observation") {
    diagType = VRK_node::kDiagObservation;
  } else {
    ReportError("Unknown diagnosis node type", word.c_str());
    return;
  }

  std::string temporalWord;
  GetStringAttribute("dynamic", &temporalWord);
  // These numbers go straight to SetTemporalType. A plate is passed as 3 and must come back from
  // GetTemporalType as kPlate, or OnTemporalStart refuses the node's temporal elements.
  int temporalType;
  if (temporalWord.empty() || temporalWord == "normal") {
    temporalType = 0;
  } else if (temporalWord == "anchor") {
    temporalType = 1;
  } else if (temporalWord == "terminal") {
    temporalType = 2;
  } else if (temporalWord == "plate") {
    temporalType = 3;
  } else {
    ReportError("Unknown dynamic node type", temporalWord.c_str());
    return;
  }

  if (LookUpNode(id.c_str()) >= 0) {
    ReportError("Duplicated node identifier", id.c_str());
    return;
  }
  int handle = network_->AddNode(typeCode, id.c_str());
  if (handle < 0) {
    ReportError("TARSK failed to create node", id.c_str());
    return;
  }
  // The type 0 is not passed on, so an ordinary node makes no temporal call at all.
  if (temporalType != 0 && network_->SetTemporalType(handle, temporalType) != 0) {
    ReportErrorF("TARSK failed to set dynamic node type to '%s' for '%s'", temporalWord.c_str(),
                 id.c_str());
    return;
  }

  VRK_node* node = network_->GetNode(handle);
  // The network may have generated or repaired the identifier; later elements
  // name the node by the identifier it has now, or by the one the document
  // gave it. (A document written before identifiers took in only letters
  // beyond ASCII may hold one that the rule refuses now.)
  ids_[std::string_view(node->GetId())] = handle;
  if (id != node->GetId()) {
    // The keys of ids_ are views, not copies. The given text is therefore stored in givenIds_
    // before it is used as a key, and the stored string must neither move nor be destroyed while
    // ids_ is in use; a view of the local id would dangle when this method returns.
    givenIds_.push_back(id);
    // Unlike the assignment above, emplace leaves an existing entry alone, so a given name cannot
    // take over a name that already leads to a node.
    ids_.emplace(std::string_view(givenIds_.back()), handle);
    std::string text = "Warning: node " + VRK_quotedValue(id) + " is read as '" + node->GetId() + "': its identifier " +
                       VRK_invalidIdText(id);
    int line, column;
    GetPosition(&line, &column);
    AppendPosition(&text, line, column);
    // This goes to the logger as a warning rather than through ReportError, and the method carries
    // on with the node.
    network_->GetLogger()->Error(kWarningCode, text.c_str());
  }
  if (target) network_->SetTarget(handle, true);
  currentNode_ = handle;
  currentDefinition_ = node->GetDefinition();
  node->SetDiagType(diagType);
  // The ranked and mandatory flags are passed on for observation nodes only. On other nodes they
  // must still be valid booleans, but their values are dropped.
  if (diagType == VRK_node::kDiagObservation) {
    node->SetRanked(ranked);
    node->SetMandatory(mandatory);
  }
  if (typeCode == VRK_nodeDef::kNoisyAdder && !ReadNoisyAdderFunction()) return;
  ResetNodeState();
}

// The node's table is allocated as soon as its arcs are added. A large one
// is first held against what the document gives, so that a few bytes that
// declare a huge table cannot make the reader allocate it.
bool XmlNetLoader::DeclaredTableIsGiven() {
  // Kinds other than these three are not measured here and go on to their arcs.
  const int type = currentDefinition_->GetType();
  if (type != VRK_nodeDef::kCpt && type != VRK_nodeDef::kTruthTable && type != VRK_nodeDef::kUtility)
    return true;
  // The products stop at this cap, and dividing before multiplying keeps them from overflowing.
  // With 60 parents of two outcomes each, rows reaches 2^50 after the fiftieth and stays there.
  // Even the byte count in the message, eight times the cap, fits in 64 bits.
  const int64_t kCap = int64_t(1) << 50;
  int64_t rows = 1;
  for (int parent : parents_) {
    VRK_node* node = network_->GetNode(parent);
    int outcomes = node != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : 1;
    // A parent with one outcome or none does not multiply the table, and skipping it also keeps
    // zero out of the division.
    if (outcomes > 1) rows = rows > kCap / outcomes ? kCap : rows * outcomes;
  }
  // A utility table holds one number per parent configuration. For the other two kinds each
  // configuration takes one entry per state: parents with 3 and 4 outcomes and a node with 2
  // states give 12 rows and 24 entries.
  const int64_t own = type == VRK_nodeDef::kUtility ? 1 : std::max<int64_t>(1, stateIds_.size());
  const int64_t entries = rows > kCap / own ? kCap : rows * own;
  // A smaller table is not compared here; its definition handler judges the size after the arcs
  // are in.
  if (entries < kLargeDeclaredTable) return true;
  // A deterministic node names one state per configuration, so its tokens are scaled up to be
  // comparable. In the example of 12 rows and 2 states, 12 tokens count as 24 entries.
  const int64_t given = type == VRK_nodeDef::kTruthTable ? static_cast<int64_t>(resultTokens_.size()) * own
                                                          : static_cast<int64_t>(numbers_.size());
  if (given == entries) return true;
  ReportErrorF("Node '%s' declares a table of %lld entries (%s), but the document gives %lld",
               network_->GetNode(currentNode_)->GetId(), static_cast<long long>(entries),
               VRK_byteText(entries * static_cast<int64_t>(sizeof(double))).c_str(),
               static_cast<long long>(given));
  return false;
}

// The size check must come before the first AddArc, since adding arcs is what allocates the table.
void XmlNetLoader::OnNodeEnd(Callback definition, bool discrete) {
  if (!DeclaredTableIsGiven()) return;
  // Arcs are added in the order in which the document lists the parents.
  for (int parent : parents_) {
    if (network_->AddArc(parent, currentNode_, 0) != 0) {
      ReportErrorF("Node '%s': the arc from its parent '%s' cannot be added", CurrentId(),
                   network_->GetNode(parent)->GetId());
      break;
    }
  }
  if (discrete) {
    // The definition handler runs only after the outcomes are accepted, because its numbers are
    // judged against a table that has one dimension for them.
    if (ApplyOutcomes() && definition != nullptr) (this->*definition)(*this);
  } else {
    // The qualitative nodes have fixed states and no state elements, but
    // keep intervals or point values as any discrete node does.
    VRK_discDef* disc = dynamic_cast<VRK_discDef*>(currentDefinition_);
    // Starts out true so that a node without intervals or point values goes straight to its
    // definition handler.
    bool applied = true;
    if (!intervals_.empty() || !pointValues_.empty()) {
      if (disc == nullptr) {
        ReportErrorF("Node '%s': a node of its kind has no intervals or point values", CurrentId());
        applied = false;
      } else {
        applied = ApplyDiscretization(disc, false);
      }
    }
    if (applied && definition != nullptr) (this->*definition)(*this);
  }
  numbers_.clear();
}

// Installs the collected states on the definition, then their labels, default and faults, then the
// intervals. A false result keeps OnNodeEnd from calling the definition handler.
bool XmlNetLoader::ApplyOutcomes() {
  size_t count = stateIds_.size();
  size_t empty = 0;
  for (const std::string& id : stateIds_)
    if (id.empty()) empty++;
  // State ids must be given for all the states or for none. Three states with one blank id are
  // refused here, while three blank ids pass.
  if (empty > 0 && empty < count) {
    ReportError("Both empty and non-empty state ids found.");
    return false;
  }
  // Mixed lists have already returned, so one blank id now means that all are blank. An empty
  // state list gives false.
  bool allEmpty = empty > 0;
  if (allEmpty && intervals_.empty()) {
    ReportError("Empty state ids can only be used with intervals");
    return false;
  }
  VRK_discDef* def = dynamic_cast<VRK_discDef*>(currentDefinition_);
  if (def == nullptr) {
    ReportErrorF("Node '%s': a node of its kind has no states", CurrentId());
    return false;
  }
  // A definition with a fixed outcome set keeps its own states; the labels, the default and the
  // fault flags below are still offered to it.
  if (!def->IsOutcomeSetFixed()) {
    int status;
    if (allEmpty) {
      status = def->SetNumberOfOutcomes(static_cast<int>(count));
    } else {
      VRK_idArray ids;
      for (const std::string& id : stateIds_) {
        // Repeated ids were already reported by OnStateStart, and a failure here leaves the
        // definition's outcomes untouched because they are set after the loop.
        if (ids.Add(id.c_str()) != 0) {
          ReportErrorF("Invalid state id: %s", id.c_str());
          return false;
        }
      }
      status = def->SetNumberOfOutcomes(ids);
    }
    if (status != 0) {
      // A discrete node needs two outcomes at least.
      if (count < 2)
        ReportErrorF("Too few states: node '%s' has %zu state%s, and needs 2 at least", CurrentId(), count,
                     count == 1 ? "" : "s");
      else
        ReportErrorF("SetNumberOfOutcomes failed: node '%s' refused its %zu states (code %d)", CurrentId(), count,
                     status);
      return false;
    }
  }
  // Labels, the default outcome and fault flags that the definition refuses
  // are dropped.
  for (size_t i = 0; i < stateLabels_.size(); i++)
    if (!stateLabels_[i].empty()) def->SetOutcomeLabel(static_cast<int>(i), stateLabels_[i].c_str());
  // A value of -1 means that no state was marked as the default.
  if (defaultState_ >= 0) def->SetDefaultOutcome(defaultState_);
  for (int index : faultStates_) def->SetFaultOutcome(index, true);
  // This comes last because the number of bounds is compared with the number of outcomes just set.
  return ApplyDiscretization(def, allEmpty);
}

// The node's intervals or point values, as its element gave them; none
// leaves the definition as it is.
bool XmlNetLoader::ApplyDiscretization(VRK_discDef* def, bool allEmpty) {
  const size_t count = static_cast<size_t>(def->GetNumberOfOutcomes());
  if (intervals_.empty()) {
    // Point values on their own are judged by the definition, which signals a refusal with a
    // nonzero status.
    if (!pointValues_.empty() && def->SetPointValues(pointValues_) != 0) {
      ReportErrorF("Wrong point values: node '%s' has %zu states and %zu point values", CurrentId(), count,
                   pointValues_.size());
      return false;
    }
  } else if (!pointValues_.empty()) {
    ReportError("Intervals and point values cannot be defined for the same node");
    return false;
  } else {
    // The bounds never decide the number of states: a list one bound too
    // long is a lost state element, which would otherwise come back as a
    // state made up.
    const size_t outcomes = static_cast<size_t>(def->GetNumberOfOutcomes());
    // Three states need four bounds, the two ends and the two cuts between them. A list of five
    // fails the first test, so SetIntervals is not called for it.
    if (intervals_.size() != outcomes + 1 || def->SetIntervals(intervals_, allEmpty) != 0) {
      ReportErrorF("Wrong intervals: node '%s' has %zu states and needs %zu bounds in ascending order, the list "
                   "(line %d) holds %zu",
                   CurrentId(), outcomes, outcomes + 1, intervalsLine_, intervals_.size());
      return false;
    }
  }
  return true;
}

// Runs when a node element or a temporal element starts, so that a handler sees only what its own
// element's children gave. A new list filled by child handlers must be cleared here too, or values
// would leak from one node into the next. The current node, definition and order are not touched.
void XmlNetLoader::ResetNodeState() {
  stateIds_.clear();
  stateIdSet_.clear();
  stateLabels_.clear();
  defaultState_ = -1;
  faultStates_.clear();
  parents_.clear();
  numbers_.clear();
  intervals_.clear();
  pointValues_.clear();
  resultOrdinals_.clear();
  resultIds_.clear();
  resultTokens_.clear();
  texts_.clear();
  castPositive_.clear();
  castNegative_.clear();
  baseline_ = -1;
  demorganTypes_.clear();
  demorganWeights_.clear();
  priorBelief_ = -1;
  strengths_.clear();
  parameters_.clear();
  distinguishedStates_.clear();
  adderWeights_.clear();
  equationIntervals_.clear();
}

// ---- Children common to node elements ------------------------------------------

void XmlNetLoader::OnStateStart(IXmlReader&) {
  std::string id;
  GetStringAttribute("id", &id);
  // Blank ids bypass the set, so several states may be blank without counting as duplicates.
  // ApplyOutcomes decides later whether blank ids are acceptable.
  if (!id.empty() && !stateIdSet_.insert(id).second) {
    ReportError("Duplicate state identifier", id.c_str());
    return;
  }
  // Taken before the push, so it is this state's zero-based position, the form in which the
  // default and the fault states are recorded.
  int index = static_cast<int>(stateIds_.size());
  stateIds_.push_back(id);
  bool isDefault = false, fault = false;
  if (!GetBoolAttribute("default", &isDefault, false) || !GetBoolAttribute("fault", &fault, false))
    return;
  if (isDefault) {
    if (defaultState_ >= 0) {
      ReportError("Duplicate default state attribute at state", id.c_str());
      return;
    }
    defaultState_ = index;
  }
  if (fault) faultStates_.push_back(index);
  std::string label;
  GetStringAttribute("label", &label);
  // An empty label is stored as well, so that entry i keeps belonging to state i. ApplyOutcomes
  // skips the empty ones.
  stateLabels_.push_back(label);
}

// Nodes come into being as their elements start, so a parent must appear in the document before
// the child that names it. The handles are kept in document order, and a repeated parent is
// refused rather than merged.
void XmlNetLoader::OnParentToken(IXmlReader&) {
  const std::string& token = GetTextBuffer();
  int handle = LookUpNode(token.c_str());
  if (handle < 0) {
    ReportError("Node parent not found", token.c_str());
    return;
  }
  if (std::find(parents_.begin(), parents_.end(), handle) != parents_.end()) {
    ReportError("Duplicate parent", token.c_str());
    return;
  }
  parents_.push_back(handle);
}

// Remembers where the list begins, because a wrong number of bounds is noticed only when the whole
// node element ends.
void XmlNetLoader::OnIntervalsStart(IXmlReader&) {
  int column;
  GetPosition(&intervalsLine_, &column);
}

void XmlNetLoader::OnIntervalToken(IXmlReader&) {
  double value;
  // The second argument is the number's place in the list, counted from 1. Text that does not
  // parse adds nothing to the list.
  if (ParseDouble(&value, intervals_.size() + 1, false)) intervals_.push_back(value);
}

void XmlNetLoader::OnPointValueToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, pointValues_.size() + 1, false)) pointValues_.push_back(value);
}

// Stores each distinct name once and each token as a small ordinal, which keeps a long list
// compact. The tokens a, b, a leave a and b in resultIds_ and 0, 1, 0 in resultTokens_.
void XmlNetLoader::OnResultingStateToken(IXmlReader&) {
  const std::string& token = GetTextBuffer();
  auto inserted = resultOrdinals_.emplace(token, static_cast<int>(resultIds_.size()));
  if (inserted.second) resultIds_.push_back(token);
  resultTokens_.push_back(inserted.first->second);
}

// ---- Definition handlers ----------------------------------------------------------

void XmlNetLoader::SetProbabilities(IXmlReader&) {
  // currentDefinition_ is the node's own definition or, when called from OnTemporalEnd, a temporal
  // one. Its arcs are in place by now, so the definition can judge the count of numbers.
  int status = currentDefinition_->SetDefinition(numbers_);
  if (status != 0) ReportTableRefusal("Wrong probability table", currentDefinition_, numbers_.size(), status);
}

// Expects one number per configuration of the parents, with no dimension for the node itself.
void XmlNetLoader::SetUtilities(IXmlReader&) {
  int status = currentDefinition_->SetDefinition(numbers_);
  if (status != 0) ReportTableRefusal("Wrong utility table", currentDefinition_, numbers_.size(), status);
}

void XmlNetLoader::SetResultingStates(IXmlReader&) {
  const VRK_matrix* table = nullptr;
  VRK_cpt* cpt = dynamic_cast<VRK_cpt*>(currentDefinition_);
  // A temporal definition names the outcomes of its plate node.
  const VRK_idArray* outcomes = network_->GetNode(currentNode_)->GetDefinition()->GetOutcomeIds();
  // The order of the tests matters: GetDefinition has to succeed and set table before its
  // dimensions are read.
  if (cpt == nullptr || outcomes == nullptr || cpt->GetDefinition(table) != 0 ||
      table->GetNumberOfDimensions() == 0) {
    ReportErrorF("Node '%s': a node of its kind has no resulting states", CurrentId());
    return;
  }
  // The last dimension is the node's own outcomes, so the rest of the size is the number of parent
  // configurations. A 2 by 3 by 2 table has 12 entries and expects 6 resulting states. The guard
  // below avoids dividing by zero.
  int last = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
  int expected = last > 0 ? table->GetSize() / last : 0;
  if (resultTokens_.size() != static_cast<size_t>(expected)) {
    ReportErrorF("Invalid number of resulting states: %zu, expected %d", resultTokens_.size(),
                 expected);
    return;
  }
  std::vector<int> positions;
  positions.reserve(resultIds_.size());
  // Each distinct name is looked up once, however often it occurs in the list, and an unknown name
  // stops the method before the definition is changed.
  for (const std::string& id : resultIds_) {
    int position = outcomes->FindPosition(id.c_str());
    if (position < 0) {
      ReportErrorF("Invalid resulting state: %s", id.c_str());
      return;
    }
    positions.push_back(position);
  }
  VRK_intArray states;
  states.Reserve(expected);
  // Ordinals turn into outcome positions here. If a is outcome 2 and b is outcome 0, positions
  // holds 2, 0, and the tokens 0, 1, 0 become the states 2, 0, 2.
  for (int ordinal : resultTokens_) states.Add(positions[ordinal]);
  if (cpt->SetResultingStates(states) != 0) ReportErrorF("Node '%s': its resulting states are refused", CurrentId());
}
