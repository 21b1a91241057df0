// The `dynamic` section: the slice count, and the temporal definitions of
// plate nodes (their temporal arcs of one order with that order's table or
// parameters, for every kind of node the plate may hold) and the temporal
// equations of plate equation nodes.
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "dynamic/dbn_impl.h"
#include "equations/equation_def.h"
#include "formats/native/xvrk_net_loader.h"
#include "network/network.h"
#include "network/node.h"

// Declares the bindings for the temporal elements and acts on what their children collect. When an
// element starts, the loader resolves its plate node and order and clears the lists it shares with
// the node elements; the child handlers then fill those lists. When the element ends, the temporal
// arcs go in first, then the definition they belong to is fetched and passed to a Set handler
// through currentDefinition_. Equation elements take another path: their texts are gathered in
// texts_ and installed as one batch. The slice count is read at the start of the section but
// reaches the network at its end.
XmlNetLoader::TemporalBinding::TemporalBinding(XmlNetLoader* loader, const char* name, Callback definition)
    : Binding(loader, name, XmlBinding::kModeInherit), loader_(loader), definition_(definition) {}

void XmlNetLoader::TemporalBinding::Start(IXmlReader&) { loader_->OnTemporalStart(); }

void XmlNetLoader::TemporalBinding::End(IXmlReader&) {
  // A null handler marks the equation element, which has neither parents nor an order of its own
  // and so needs no arcs added.
  if (definition_ == nullptr)
    loader_->OnTemporalEquationEnd();
  else
    loader_->OnTemporalEnd(definition_);
}

// Registers one kind of temporal element under the section and keeps it in owned_. The binding is
// returned so that the caller can attach the children particular to that kind.
XmlNetLoader::TemporalBinding* XmlNetLoader::AddTemporalBinding(Binding* dynamic, const char* name,
                                                                Callback definition) {
  TemporalBinding* binding = new TemporalBinding(this, name, definition);
  owned_.push_back(binding);
  binding->AddAttribute("id", true);
  if (definition != nullptr) {
    binding->AddAttribute("order", true);
    // Missing parents are reported by the end handler with its own message.
    binding->AddChild(parentsBinding_, 0);
  }
  dynamic->AddChild(binding, XmlBinding::kChildRepeats);
  return binding;
}

// Must run after BuildNodeBindings, which creates the parentsBinding_ that AddTemporalBinding
// attaches here.
void XmlNetLoader::BuildDynamicBindings() {
  const int once = XmlBinding::kChildRequired, optional = 0;
  Binding* dynamic = AddBinding("dynamic", &XmlNetLoader::OnDynamicStart, &XmlNetLoader::OnDynamicEnd);
  dynamic->AddAttribute("numslices", true);
  root_->AddChild(dynamic, 0);

  AddTemporalBinding(dynamic, "cpt", &XmlNetLoader::SetProbabilities)
      ->AddChild(AddListBinding("probabilities", &XmlNetLoader::OnNumberToken), once);
  AddTemporalBinding(dynamic, "deterministic", &XmlNetLoader::SetResultingStates)
      ->AddChild(AddBinding("resultingstates", nullptr, nullptr, &XmlNetLoader::OnResultingStateToken), once);
  // One binding serves as a child of two elements, noisymax and noisyadder. That works because the
  // collected lists are cleared whenever a temporal element starts.
  Binding* parameters = AddBinding("parameters", nullptr, nullptr, &XmlNetLoader::OnParameterToken);
  TemporalBinding* noisyMax = AddTemporalBinding(dynamic, "noisymax", &XmlNetLoader::SetNoisyMax);
  noisyMax->AddChild(AddBinding("strengths", nullptr, nullptr, &XmlNetLoader::OnStrengthToken), optional);
  noisyMax->AddChild(parameters, optional);
  TemporalBinding* noisyAdder = AddTemporalBinding(dynamic, "noisyadder", &XmlNetLoader::SetNoisyAdder);
  noisyAdder->AddAttribute("function", false);
  noisyAdder->AddChild(AddBinding("dstates", nullptr, nullptr, &XmlNetLoader::OnDistinguishedStateToken),
                       optional);
  noisyAdder->AddChild(AddBinding("weights", nullptr, nullptr, &XmlNetLoader::OnAdderWeightToken), optional);
  noisyAdder->AddChild(parameters, optional);
  TemporalBinding* demorgan = AddTemporalBinding(dynamic, "demorgan", &XmlNetLoader::SetDemorgan);
  demorgan->AddChild(AddBinding("priorbelief", nullptr, &XmlNetLoader::OnPriorBeliefEnd), once);
  demorgan->AddChild(AddBinding("types", nullptr, nullptr, &XmlNetLoader::OnDemorganTypeToken), optional);
  demorgan->AddChild(AddBinding("weights", nullptr, nullptr, &XmlNetLoader::OnDemorganWeightToken), optional);
  // The writer writes the temporal definitions of every kind a plate node
  // may have; each must read back, or its temporal arcs would be lost.
  TemporalBinding* cast = AddTemporalBinding(dynamic, "cast", &XmlNetLoader::SetCast);
  cast->AddChild(AddBinding("baseline", nullptr, &XmlNetLoader::OnBaselineEnd), once);
  cast->AddChild(AddBinding("pweights", nullptr, nullptr, &XmlNetLoader::OnPositiveWeightToken), optional);
  cast->AddChild(AddBinding("nweights", nullptr, nullptr, &XmlNetLoader::OnNegativeWeightToken), optional);
  AddTemporalBinding(dynamic, "utility", &XmlNetLoader::SetUtilities)
      ->AddChild(AddListBinding("utilities", &XmlNetLoader::OnNumberToken), once);
  // This element has no children besides the parents, so its arcs are all that it carries.
  AddTemporalBinding(dynamic, "decision", &XmlNetLoader::SetNoTable);

  // Each text is parsed and queued in texts_ as its element ends, so several definitions reach
  // OnTemporalEquationEnd together, in document order.
  Binding* definition = AddBinding("definition", nullptr, &XmlNetLoader::OnExpressionEnd);
  definition->AddAttribute("order", true);
  AddTemporalBinding(dynamic, "equation", nullptr)
      ->AddChild(definition, XmlBinding::kChildRequired | XmlBinding::kChildRepeats);
}

// The count is only stored here. OnDynamicEnd hands it over once the temporal elements have been
// handled.
void XmlNetLoader::OnDynamicStart(IXmlReader&) {
  if (!GetIntAttribute("numslices", &sliceCount_, 0)) return;
  if (sliceCount_ < 0) ReportErrorF("Invalid slice count: %d, non-negative integer expected", sliceCount_);
}

// A count the network refuses (0) leaves its slice count as it is.
void XmlNetLoader::OnDynamicEnd(IXmlReader&) { network_->SetNumberOfSlices(sliceCount_); }

// Sets currentNode_ and currentOrder_, on which the end handlers rely. The first failed check is
// reported and ends the method with false, before the lists are cleared.
bool XmlNetLoader::OnTemporalStart() {
  std::string id;
  GetStringAttribute("id", &id);
  currentNode_ = LookUpNode(id.c_str());
  if (currentNode_ < 0) {
    ReportError("Invalid node identifier", id.c_str());
    return false;
  }
  if (network_->GetTemporalType(currentNode_) != VRK_dbnImpl::kPlate) {
    ReportError("Node is not part of temporal plate", id.c_str());
    return false;
  }
  // An equation element declares no order, so it takes the fallback of 1 and passes the check
  // below.
  if (!GetIntAttribute("order", &currentOrder_, 1)) return false;
  if (currentOrder_ < 1) {
    ReportErrorF("Invalid temporal order: %d, positive value expected", currentOrder_);
    return false;
  }
  if (network_->GetNode(currentNode_)->GetType() == VRK_nodeDef::kNoisyAdder && !ReadNoisyAdderFunction())
    return false;
  // Clears what the previous element collected but leaves currentNode_ and currentOrder_ standing
  // for the end handler.
  ResetNodeState();
  return true;
}

void XmlNetLoader::OnTemporalEnd(Callback definition) {
  if (parents_.empty()) {
    ReportError("No temporal parents specified");
    return;
  }
  // The arcs precede the lookup of the temporal definition, because the parents determine the size
  // of the table that the handler fills.
  for (int parent : parents_) {
    if (network_->AddTemporalArc(parent, currentNode_, currentOrder_) != 0) {
      ReportErrorF("Node '%s': the temporal arc of order %d from '%s' cannot be added", CurrentId(), currentOrder_,
                   network_->GetNode(parent)->GetId());
      return;
    }
  }
  VRK_nodeDef* temporal = network_->FindDbnImpl()->GetTemporalDefinition(currentNode_, currentOrder_);
  if (temporal == nullptr) {
    ReportError("Temporal defintion not found");
    return;
  }
  // The temporal definition must be of the same kind as the node's own before a handler writes to
  // it.
  if (temporal->GetType() != network_->GetNode(currentNode_)->GetType()) {
    ReportError("Invalid temporal defintion type");
    return;
  }
  // The Set handlers write to currentDefinition_, so redirecting it lets the same handlers serve
  // node elements and temporal elements alike.
  currentDefinition_ = temporal;
  (this->*definition)(*this);
  numbers_.clear();
}

// The node's own equation comes first; the orders follow from the texts'
// subscripts.
void XmlNetLoader::OnTemporalEquationEnd() {
  VRK_equation* equation = dynamic_cast<VRK_equation*>(network_->GetNode(currentNode_)->GetDefinition());
  if (equation == nullptr) {
    ReportErrorF("Node '%s' has temporal equations but is not an equation node", CurrentId());
    return;
  }
  // The node's own equation takes slot 0, so an index reported by SetTemporalEquations counts it
  // too. With two definition elements there are three texts, and index 2 means the second element.
  std::vector<std::string> texts(1);
  equation->GetEquation().ToString(texts[0]);
  texts.insert(texts.end(), texts_.begin(), texts_.end());
  int index = -1, position = -1;
  std::string message;
  if (equation->SetTemporalEquations(texts, &index, &position, &message) == 0) return;
  std::string text = std::string("Node '") + CurrentId() + "': invalid temporal equation";
  // An index still at -1 names no single text, so the message then follows a plain colon instead
  // of a quoted equation.
  if (index >= 0 && static_cast<size_t>(index) < texts.size())
    text.append(". Equation: [ ").append(texts[index]).append(" ]. ");
  else
    text.append(": ");
  if (position >= 0) text.append("Error pos: ").append(std::to_string(position)).append(". ");
  text.append(message);
  ReportError(text.c_str());
}
