// Node elements: the element of the node's definition type with the node's
// attributes, states, discretization, parents and the definition's own
// children.
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/cpt.h"
#include "definitions/decision.h"
#include "definitions/demorgan.h"
#include "definitions/disc_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "definitions/qual_def.h"
#include "definitions/truth_table.h"
#include "definitions/utility.h"
#include "formats/native/written_outcome_ids.h"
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
  if (temporalMode_) {
    OpenElement(elementName);
    WriteParents(*temporalParents_);
    const VRK_matrix* table = nullptr;
    if (listName != nullptr && definition.GetDefinition(table) == 0 && table != nullptr)
      WriteDoubleArray(listName, table->GetItems().Items(), table->GetSize(), nullptr, 0);
    return;
  }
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

  // The qualitative nodes (CAST, DeMorgan) have fixed states, which are not
  // written, but may have intervals or point values as any discrete node.
  const VRK_discDef* disc = discrete || dynamic_cast<const VRK_qualDef*>(&definition) != nullptr
                                ? dynamic_cast<const VRK_discDef*>(&definition)
                                : nullptr;
  if (disc != nullptr && disc->GetNumberOfOutcomes() >= 0) {
    const VRK_idArray& ids = *disc->GetOutcomeIds();
    int defaultOutcome = disc->GetDefaultOutcome();
    for (int i = 0; discrete && i < ids.GetSize(); i++) {
      AddAttribute("id", ids[i] != nullptr ? ids[i] : "");
      if (i == defaultOutcome) AddBoolAttribute("default", true);
      // A label is the outcome's display text on any node, and a fault flag
      // is kept on any node too (a diagnosis session reads it from targets
      // only, but a node may take that type after the file is read): the
      // reader takes both on any node.
      const char* label = disc->GetOutcomeLabel(i);
      if (label != nullptr && label[0] != '\0') AddAttribute("label", label);
      if (disc->IsFaultOutcome(i)) AddBoolAttribute("fault", true);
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

// For each configuration of the parents the outcome its row names. A row
// that names none would come back as another row: the document is refused.
void XmlNetworkSaver::VisitTruthTable(VRK_truthTable& definition) {
  WriteNodeHeader(definition, "deterministic", nullptr, true);
  const VRK_matrix* table = definition.GetDefinitionMatrix();
  const VRK_idArray* ids = (temporalMode_ ? *nodeDefinition_ : definition).GetOutcomeIds();
  int outcomes = ids->GetSize();
  if (table == nullptr || outcomes <= 0) return;
  std::string fault = VRK_truthRowFault(*table, temporalMode_ ? "temporal truth table" : "truth table");
  if (!fault.empty()) NoteUnwritable(fault + ", and the format names one outcome per row");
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

// For each parent and each of its outcomes, the outcome's place in the
// parent's strength order (-2 when the order lacks it); then the parameters.
void XmlNetworkSaver::VisitNoisyMax(VRK_noisyMAX& definition) {
  WriteNodeHeader(definition, "noisymax", nullptr, true);
  if (definition.GetParents().GetSize() > 0) {
    const std::vector<VRK_intArray>& orders = definition.GetParentOutcomeStrengths();
    VRK_intArray places;
    for (int i = 0; i < definition.GetParents().GetSize(); i++) {
      int outcomes = definition.GetParentOutcomeCount(i);
      for (int j = 0; j < outcomes; j++) {
        int place = static_cast<size_t>(i) < orders.size() ? orders[i].FindPosition(j) : -2;
        places.Add(place);
      }
    }
    WriteIntList("strengths", places);
  }
  const VRK_matrix& parameters = definition.GetParameters();
  WriteDoubleArray("parameters", parameters.GetItems().Items(), parameters.GetSize(), nullptr, 0);
}

void XmlNetworkSaver::VisitNoisyAdder(VRK_noisyAdder& definition) {
  if (definition.GetFunction() == VRK_noisyAdder::kSingleFault)
    AddAttribute("function", "singlefault");
  WriteNodeHeader(definition, "noisyadder", nullptr, true);
  VRK_intArray states;
  states.Add(definition.GetDistinguishedState());
  const VRK_intArray& parentStates = definition.GetParentDistinguishedStates();
  for (int i = 0; i < parentStates.GetSize(); i++) states.Add(parentStates[i]);
  WriteIntList("dstates", states);
  const VRK_doubleArray& weights = definition.GetWeights();
  WriteDoubleArray("weights", weights.Items(), weights.GetSize(), nullptr, 0);
  const VRK_matrix& parameters = definition.GetParameters();
  WriteDoubleArray("parameters", parameters.GetItems().Items(), parameters.GetSize(), nullptr, 0);
}

// The baseline and the prior belief are written as every other real of the
// document, with the digits it takes to read back the same double.
void XmlNetworkSaver::VisitCast(VRK_cast& definition) {
  WriteNodeHeader(definition, "cast", nullptr, false);
  if (definition.GetParents().GetSize() > 0) {
    const VRK_doubleArray& positive = definition.GetPositiveWeights();
    const VRK_doubleArray& negative = definition.GetNegativeWeights();
    WriteDoubleArray("pweights", positive.Items(), positive.GetSize(), nullptr, 0);
    WriteDoubleArray("nweights", negative.Items(), negative.GetSize(), nullptr, 0);
  }
  std::string baseline;
  AppendDouble(&baseline, definition.GetBaseline());
  WriteElement("baseline", baseline.c_str(), false);
}

void XmlNetworkSaver::VisitDeMorgan(VRK_demorgan& definition) {
  static const char* const kTypes[] = {"inhibitor", "requirement", "cause", "barrier"};
  WriteNodeHeader(definition, "demorgan", nullptr, false);
  if (definition.GetParents().GetSize() > 0) {
    const VRK_intArray& types = definition.GetParentTypes();
    VRK_doubleArray weights = definition.GetParentWeights();
    std::string words;
    for (int i = 0; i < types.GetSize(); i++) {
      if (i > 0) words.push_back(' ');
      bool known = types[i] >= 0 && types[i] <= 3;
      words.append(known ? kTypes[types[i]] : "cause");
      // A type outside the four has no word and no effect; a cause of
      // weight 0 has no effect either.
      if (!known && i < weights.GetSize()) weights[i] = 0;
    }
    WriteElement("types", words.c_str(), false);
    WriteDoubleArray("weights", weights.Items(), weights.GetSize(), nullptr, 0);
  }
  std::string prior;
  AppendDouble(&prior, definition.GetPriorBelief());
  WriteElement("priorbelief", prior.c_str(), false);
}
