// The sections after `nodes` that name nodes: observation costs and saved
// cases (the dynamic part has xvrk_reader_dynamic.cpp).
#include <cstdlib>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "formats/native/xvrk_net_loader.h"
#include "network/case_library.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "network/case.h"
#include "network/network.h"
#include "network/node.h"

// Sets out how the elements for observation costs and saved cases nest, and handles them as the
// parse reaches them. A start handler finds the node or creates the case and leaves it in
// currentNode_ or currentCase_, token handlers gather numbers in numbers_, and end handlers pass
// the gathered list on. The handlers inside a case therefore depend on OnCaseStart having set
// currentCase_, and the two end handlers that store numbers depend on their start handler having
// found a node.
void XmlNetLoader::BuildSectionBindings() {
  Binding* costs = AddBinding("observationcost");
  Binding* costNode = AddBinding("node", &XmlNetLoader::OnCostStart, &XmlNetLoader::OnCostEnd);
  costNode->AddAttribute("id", true);
  // The writer leaves this element out when a node has no cost parents, so it is optional.
  // parents_ then stays as OnCostStart emptied it, and OnCostEnd adds no arc.
  costNode->AddChild(parentsBinding_, 0);
  costNode->AddChild(AddBinding("cost", nullptr, nullptr, &XmlNetLoader::OnCostToken),
                     XmlBinding::kChildRequired);
  costs->AddChild(costNode, XmlBinding::kChildRepeats);
  root_->AddChild(costs, 0);

  Binding* cases = AddBinding("cases");
  Binding* oneCase = AddBinding("case", &XmlNetLoader::OnCaseStart);
  oneCase->AddAttribute("name", true);
  for (const char* name : {"category", "created", "modified"}) oneCase->AddAttribute(name, false);
  oneCase->AddChild(AddBinding("description", nullptr, &XmlNetLoader::OnDescriptionEnd), 0);
  Binding* evidence = AddBinding("evidence", &XmlNetLoader::OnEvidenceStart);
  evidence->AddAttribute("node", true);
  for (const char* name : {"slice", "state", "value"}) evidence->AddAttribute(name, false);
  oneCase->AddChild(evidence, XmlBinding::kChildRepeats);
  for (const char* name : {"virtevidence", "softevidence"}) {
    Binding* virtual_ = AddBinding(name, &XmlNetLoader::OnVirtualEvidenceStart,
                                   &XmlNetLoader::OnVirtualEvidenceEnd, &XmlNetLoader::OnNumberToken);
    virtual_->AddAttribute("node", true);
    // Soft evidence is the older name; it never declared a slice.
    if (name[0] == 'v') virtual_->AddAttribute("slice", false);
    oneCase->AddChild(virtual_, XmlBinding::kChildRepeats);
  }
  Binding* target = AddBinding("target", &XmlNetLoader::OnCaseTarget);
  target->AddAttribute("node", true);
  oneCase->AddChild(target, XmlBinding::kChildRepeats);
  cases->AddChild(oneCase, XmlBinding::kChildRepeats);
  root_->AddChild(cases, 0);

  BuildDynamicBindings();
}

// ---- Observation costs ------------------------------------------------------------

void XmlNetLoader::OnCostStart(IXmlReader&) {
  std::string id;
  GetStringAttribute("id", &id);
  currentNode_ = LookUpNode(id.c_str());
  if (currentNode_ < 0) {
    ReportError("Invalid node identifier", id.c_str());
    return;
  }
  // Costs given twice: the last ones hold, which is said.
  if (!costNodes_.insert(currentNode_).second)
    ReportWarningF("the observation costs of node '%s' stand more than once; the last ones hold", CurrentId());
  // numbers_ also serves virtual evidence, so leftovers must go before this node's costs come in.
  // Its size gives OnCostToken the position of a token too.
  parents_.clear();
  numbers_.clear();
}

void XmlNetLoader::OnCostToken(IXmlReader&) {
  double value;
  // The second argument is the 1-based place of the token: with two numbers held, the next is
  // passed as 3. A token that does not parse adds nothing to the list.
  if (ParseDouble(&value, numbers_.size() + 1, true)) numbers_.push_back(value);
}

void XmlNetLoader::OnCostEnd(IXmlReader&) {
  // The arcs must stand before the costs are set, because the length of the list is checked
  // against the configurations of the cost parents: parents with 2 and 3 outcomes call for 6
  // numbers.
  for (int parent : parents_) {
    if (network_->AddArc(parent, currentNode_, 1) != 0) {
      ReportErrorF("Node '%s': the cost arc from '%s' cannot be added", CurrentId(), network_->GetNode(parent)->GetId());
      break;
    }
  }
  if (network_->GetNode(currentNode_)->SetCostValues(numbers_) != 0)
    ReportErrorF("Node '%s': its observation costs need one number per configuration of its cost parents, the list "
                 "holds %zu",
                 CurrentId(), numbers_.size());
  numbers_.clear();
}

// ---- Saved cases ---------------------------------------------------------------

void XmlNetLoader::OnCaseStart(IXmlReader&) {
  std::string name;
  GetStringAttribute("name", &name);
  currentCase_ = network_->AddCase(name.c_str());
  if (currentCase_ == nullptr) {
    // The library words the reason for the refusal. It goes through "%s" so that a percent sign in
    // the case name is not read as a format.
    ReportErrorF("%s", network_->GetCaseLibrary()->NameRefusal(name).c_str());
    return;
  }
  std::string category;
  GetStringAttribute("category", &category);
  currentCase_->SetCategory(category);
  // The document carries the times as 32-bit signed numbers.
  int time;
  // A missing time becomes 0, and the writer leaves out a time of 0, so the absence survives a
  // round trip. When a time cannot be read, the case stays, with its category already set.
  if (!GetIntAttribute("modified", &time, 0)) return;
  currentCase_->SetModified(time);
  if (!GetIntAttribute("created", &time, 0)) return;
  currentCase_->SetCreated(time);
}

void XmlNetLoader::OnDescriptionEnd(IXmlReader&) {
  std::string text;
  // The text is whole only when the element closes, so it is fetched here and not in a start
  // handler.
  GetContent(&text);
  currentCase_->SetDescription(text);
}

void XmlNetLoader::OnEvidenceStart(IXmlReader&) {
  std::string id, state, valueText;
  int slice;
  GetStringAttribute("node", &id);
  if (!GetIntAttribute("slice", &slice, -1)) return;
  GetStringAttribute("state", &state);
  GetStringAttribute("value", &valueText);
  double value = 0;
  // A value takes precedence over a state. The raw text decides, because the fallback 0 could not
  // tell a missing value from a written 0.
  bool numeric = !valueText.empty();
  if (numeric && !GetDoubleAttribute("value", &value, 0)) return;
  int handle = LookUpNode(id.c_str());
  if (handle < 0) {
    ReportError("Invalid node identifier", id.c_str());
    return;
  }
  const VRK_nodeDef* def = network_->GetNode(handle)->GetDefinition();
  int outcome = 0;
  // For an equation node the state may hold the number itself: a state of "2.5" becomes the value
  // 2.5 and goes to the value setters below.
  if (!numeric && def->GetType() == VRK_nodeDef::kEquation) {
    if (!GetDoubleAttribute("state", &value, 0)) return;
    numeric = true;
  } else if (!numeric && !state.empty()) {
    // A valid identifier is looked up among the outcome names, and other text is taken as an
    // index. The writer uses both forms.
    if (VRK_isValidId(state.c_str())) {
      const VRK_idArray* ids = def->GetOutcomeIds();
      // A definition without outcome identifiers gets -2, so it ends in the same error as an
      // unknown name.
      outcome = ids != nullptr ? ids->FindPosition(state.c_str()) : -2;
      if (outcome < 0) {
        ReportError("Invalid outcome identifier", state.c_str());
        return;
      }
    } else {
      char* end = nullptr;
      long index = strtol(state.c_str(), &end, 10);
      // The whole text must be a number: "2" leaves end at the terminator, while "2x" stops at the
      // x and is refused.
      if (*end != '\0') {
        ReportError("Invalid outcome index, expected an integer");
        return;
      }
      // An index outside the outcomes drops the element.
      if (index < 0 || index >= def->GetNumberOfOutcomes()) return;
      // The range was tested on the long, so narrowing it here loses nothing.
      outcome = static_cast<int>(index);
    }
  }
  int status;
  if (numeric)
    status = slice < 0 ? currentCase_->SetValueEvidence(handle, value)
                       : currentCase_->SetTemporalValueEvidence(handle, slice, value);
  else
    status = slice < 0 ? currentCase_->SetEvidence(handle, outcome)
                       : currentCase_->SetTemporalEvidence(handle, slice, outcome);
  if (status != 0)
    ReportError("Cannot add case evidence for node", network_->GetNode(handle)->GetId());
}

void XmlNetLoader::OnVirtualEvidenceStart(IXmlReader&) {
  numbers_.clear();
  std::string id;
  GetStringAttribute("node", &id);
  currentNode_ = LookUpNode(id.c_str());
  if (currentNode_ < 0) {
    ReportError("Invalid node identifier", id.c_str());
    return;
  }
  // Kept in a member for the end handler. The fallback -1 replaces the slice of an earlier
  // element, and is what soft evidence ends up with.
  GetIntAttribute("slice", &evidenceSlice_, -1);
}

void XmlNetLoader::OnVirtualEvidenceEnd(IXmlReader&) {
  const char* id = network_->GetNode(currentNode_)->GetId();
  // Slice 0 is a real slice and takes the temporal call; a negative one means plain evidence.
  if (evidenceSlice_ < 0) {
    if (currentCase_->SetVirtualEvidence(currentNode_, numbers_) != 0)
      ReportError("Can't add case virtual evidence for node", id);
  } else if (currentCase_->SetTemporalVirtualEvidence(currentNode_, evidenceSlice_, numbers_) != 0) {
    ReportError("Can't add case temporal virtual evidence for node", id);
  }
}

void XmlNetLoader::OnCaseTarget(IXmlReader&) {
  std::string id;
  GetStringAttribute("node", &id);
  // The message quotes the identifier from the document, since the lookup may have found no node
  // to ask.
  if (currentCase_->AddTarget(LookUpNode(id.c_str())) != 0)
    ReportError("Can't add target node", id.c_str());
}
