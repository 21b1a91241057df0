// Node elements: the element of the node's definition type with the node's
// attributes, states, discretization, parents and the definition's own
// children.
#include <string>
#include <vector>

#include "definitions/cpt.h"
#include "definitions/decision.h"
#include "definitions/disc_def.h"
#include "definitions/truth_table.h"
#include "definitions/utility.h"
#include "formats/native/xvrk_network_saver.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"

void XmlNetworkSaver::WriteParents(const VRK_intArray& handles) {
  if (handles.GetSize() == 0) return;
  std::vector<const char*> ids;
  ids.reserve(static_cast<size_t>(handles.GetSize()));
  for (int i = 0; i < handles.GetSize(); i++) ids.push_back(network_->GetNode(handles[i])->GetId());
  WriteStringArray("parents", ids.data(), static_cast<int>(ids.size()));
}

void XmlNetworkSaver::WriteIntList(const char* name, const VRK_intArray& values) {
  std::string text;
  for (int i = 0; i < values.GetSize(); i++) {
    if (i > 0) text.push_back(' ');
    text.append(std::to_string(values[i]));
  }
  WriteElement(name, text.c_str(), false);
}

void XmlNetworkSaver::WriteNodeHeader(VRK_nodeDef& definition, const char* elementName,
                                      const char* listName, bool discrete) {
  elementName_ = elementName;
  int handle = definition.GetHandle();
  VRK_node* node = network_->GetNode(handle);
  if (network_->IsTarget(handle) == 1) AddBoolAttribute("target", true);
  int diagType = node->GetDiagType();
  if (diagType == VRK_node::kDiagTarget) AddAttribute("diagtype", "target");
  if (diagType == VRK_node::kDiagObservation) AddAttribute("diagtype", "observation");
  static const char* const kTemporal[] = {nullptr, "anchor", "terminal", "plate"};
  int temporalType = node->GetTemporalType();
  if (temporalType >= 1 && temporalType <= 3) AddAttribute("dynamic", kTemporal[temporalType]);
  if (diagType == VRK_node::kDiagObservation) {
    if (node->IsRanked()) AddBoolAttribute("ranked", true);
    if (node->IsMandatory()) AddBoolAttribute("mandatory", true);
  }
  OpenElement(elementName);

  const VRK_discDef* disc = discrete ? dynamic_cast<const VRK_discDef*>(&definition) : nullptr;
  if (disc != nullptr && disc->GetNumberOfOutcomes() >= 0) {
    const VRK_idArray& ids = *disc->GetOutcomeIds();
    int defaultOutcome = disc->GetDefaultOutcome();
    for (int i = 0; i < ids.GetSize(); i++) {
      AddAttribute("id", ids[i] != nullptr ? ids[i] : "");
      if (i == defaultOutcome) AddBoolAttribute("default", true);
      if (diagType == VRK_node::kDiagTarget) {
        const char* label = disc->GetOutcomeLabel(i);
        if (label != nullptr && label[0] != '\0') AddAttribute("label", label);
        if (disc->IsFaultOutcome(i)) AddBoolAttribute("fault", true);
      }
      WriteElement("state", nullptr, false);
    }
    const VRK_doubleArray* values = disc->GetDiscretization();
    if (values != nullptr && (disc->HasIntervals() || disc->HasPointValues()))
      WriteDoubleArray(disc->HasIntervals() ? "intervals" : "pointvalues", values->Items(),
                       values->GetSize(), nullptr, 0);
  }
  WriteParents(node->Parents());
  if (listName != nullptr) {
    const VRK_matrix* table = nullptr;
    if (definition.GetDefinition(table) == 0 && table != nullptr)
      WriteDoubleArray(listName, table->GetItems().Items(), table->GetSize(), nullptr, 0);
  }
}

void XmlNetworkSaver::VisitCpt(VRK_cpt& definition) {
  WriteNodeHeader(definition, "cpt", "probabilities", true);
}

// For each configuration of the parents the first outcome whose probability
// is exactly 1, or the first outcome when none is.
void XmlNetworkSaver::VisitTruthTable(VRK_truthTable& definition) {
  WriteNodeHeader(definition, "deterministic", nullptr, true);
  const VRK_matrix* table = definition.GetDefinitionMatrix();
  const VRK_idArray* ids = definition.GetOutcomeIds();
  int outcomes = ids->GetSize();
  if (table == nullptr || outcomes <= 0) return;
  int configurations = table->GetSize() / outcomes;
  std::vector<const char*> states(static_cast<size_t>(configurations));
  const double* items = table->GetItems().Items();
  for (int c = 0; c < configurations; c++) {
    int chosen = 0;
    for (int j = 0; j < outcomes; j++)
      if (items[c * outcomes + j] == 1.0) {
        chosen = j;
        break;
      }
    states[c] = (*ids)[chosen];
  }
  WriteStringArray("resultingstates", states.data(), configurations);
}

void XmlNetworkSaver::VisitDecision(VRK_decision& definition) {
  WriteNodeHeader(definition, "decision", nullptr, true);
}

void XmlNetworkSaver::VisitUtility(VRK_utility& definition) {
  WriteNodeHeader(definition, "utility", "utilities", false);
}
