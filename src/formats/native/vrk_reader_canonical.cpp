// The native text reader: the definition statements of the canonical
// (noisy-MAX, noisy-adder) and qualitative (CAST, DeMorgan) definitions.
//
// A statement meant for another definition type is read and refused with
// -51. The format's own statements are PROBABILITIES, STRENGTHS, PWEIGHTS,
// NWEIGHTS and BASELINE; the DeMorgan and noisy-adder settings have
// statements of this reader (PRIOR_BELIEF, PARENT_TYPES, PARENT_WEIGHTS;
// DISTINGUISHED_STATE, PARENT_DISTINGUISHED_STATES, ADDER_WEIGHTS,
// ADDER_FUNCTION), so that those nodes keep their definitions through a file.
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "formats/native/tokenizer.h"
#include "formats/native/vrk_reader.h"
#include "formats/native/vrk_speaker.h"
#include "formats/native/weight_checks.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "network/node.h"

namespace {

constexpr int kId = VRK_token::kIdentifier;
constexpr int kString = VRK_token::kString;

// 0, 1, ..., n - 1 reversed.
VRK_intArray Reversed(int n) {
  VRK_intArray order;
  for (int i = n - 1; i >= 0; i--) order.Add(i);
  return order;
}

std::vector<double> ToVector(const VRK_doubleArray& list) {
  std::vector<double> out;
  for (int i = 0; i < list.GetSize(); i++) out.push_back(list[i]);
  return out;
}

}  // namespace

// PROBABILITIES: the definition's table; for a noisy-MAX node the parameters,
// in Henrion's form after a TYPE statement naming NOISY_OR, in the noisy-AND
// form after one naming NOISY_AND. A refusal is reported here.
int VRK_vrkReader::SetProbabilities(VRK_node& node, const VRK_doubleArray& values) {
  VRK_nodeDef* def = node.GetDefinition();
  if (def->GetType() == VRK_nodeDef::kNoisyMax) {
    if (noisyOr_) return SetHenrionForm(*static_cast<VRK_ciDef*>(def), values, "NOISY_OR");
    if (noisyAnd_) return SetNoisyAnd(node, values);
  }
  return s_.ReportError(SetTable(node, values), nullptr);
}

// A table in the shape the file gives it, smaller than the engine's when the
// node or a parent has a single outcome.
int VRK_vrkReader::SetTable(VRK_node& node, const VRK_doubleArray& values) {
  if (!single_.Involves(node)) return node.GetDefinition()->SetDefinition(values);
  std::vector<double> items(values.GetSize());
  for (int i = 0; i < values.GetSize(); i++) items[i] = values[i];
  return single_.SetTable(node, items);
}

// Noisy-AND parameters are noisy-OR parameters of the reversed outcomes: the
// node's outcomes are reversed, each parent's first outcome becomes its
// distinguished (last) one, and the list, read as (rows without the fixed
// ones) x (outcomes), is set in Henrion's form with its columns reversed.
int VRK_vrkReader::SetNoisyAnd(VRK_node& node, const VRK_doubleArray& values) {
  VRK_noisyMAX& def = *static_cast<VRK_noisyMAX*>(node.GetDefinition());
  const int n = def.GetNumberOfOutcomes();
  const int parents = def.GetNumberOfParents();
  const int rows = def.GetParameters().GetSizeOfDimension(0);
  // A list of another size would leave the node half converted.
  if (values.GetSize() != (rows - parents) * n) return s_.ReportError(-2, nullptr);
  VRK_matrix m;
  m.AddDimension(rows - parents);
  m.AddDimension(n);
  m.SetItems(values);
  def.ChangeOrderOfOutcomes(Reversed(n));
  for (int p = 0; p < parents; p++) {
    const int c = def.GetParentOutcomeCount(p);
    VRK_intArray order;
    order.Add(c - 1);
    for (int k = 0; k < c - 1; k++) order.Add(k);
    def.ReorderParentOutcomeRows(p, order);
  }
  m.ReorderDimensionEntries(1, Reversed(n));
  return SetHenrionForm(def, m.GetItems(), "NOISY_AND");
}

// The list gives the free rows of the Henrion form, the leak's last. A row
// that no parameters can give (one that puts less probability than the leak
// on the node's last outcome, so that the cause would lower it) would be
// converted into parameters whose rows do not sum to 1, which every update
// then refuses: it is refused here, named by its place in the list.
int VRK_vrkReader::SetHenrionForm(VRK_ciDef& def, const VRK_doubleArray& values, const char* form) {
  VRK_matrix henrion;
  def.GetHenrionProbabilities(henrion);
  if (henrion.GetNumberOfDimensions() != 2) return s_.ReportError(def.SetHenrionParameters(values), nullptr);
  const int columns = henrion.GetSizeOfDimension(1);
  const int rows = henrion.GetSizeOfDimension(0);
  std::vector<int> listRow(static_cast<size_t>(rows), -1);
  int next = 0, free = 0;
  for (int r = 0; r < rows; r++) {
    if (def.IsDistinguishedItem(henrion, r * columns)) continue;
    listRow[static_cast<size_t>(r)] = free++;
    for (int k = 0; k < columns && next < values.GetSize(); k++) henrion[r * columns + k] = values[next++];
  }
  if (values.GetSize() != free * columns) return s_.ReportError(def.SetHenrionParameters(values), nullptr);
  std::string message, fault;
  int bad = -1;
  if (def.CheckHenrionProbabilities(henrion, message, &bad, &fault) != 0) {
    if (bad < 0 || bad >= rows || listRow[static_cast<size_t>(bad)] < 0)
      return Report(-4, "ERROR: %s", message.c_str());
    const char* id = def.GetNodeId();
    return Report(-4, "ERROR: Node '%s': row %d of its PROBABILITIES in the %s form (%d rows, the leak's last) %s",
                  id != nullptr ? id : "", listRow[static_cast<size_t>(bad)], form, free, fault.c_str());
  }
  return s_.ReportError(def.SetHenrionProbabilities(henrion), nullptr);
}

// STRENGTHS: per parent in parent order, per outcome of the parent, the
// outcome's position in the parent's strength order (strongest first).
int VRK_vrkReader::SetStrengths(VRK_node& node, const VRK_intArray& positions) {
  if (node.GetDefinition()->GetType() != VRK_nodeDef::kNoisyMax) return s_.ReportError(-51, nullptr);
  VRK_noisyMAX& def = *static_cast<VRK_noisyMAX*>(node.GetDefinition());
  int start = 0;
  for (int p = 0; p < def.GetNumberOfParents(); p++) {
    const int c = def.GetParentOutcomeCount(p);
    // Entry j of the order: where the value j stands in the parent's part.
    VRK_intArray order;
    for (int j = 0; j < c; j++) {
      int at = -1;
      for (int k = 0; k < c && start + k < positions.GetSize() && at < 0; k++)
        if (positions[start + k] == j) at = k;
      order.Add(at);
    }
    if (!order.IsPermutation())
      return Report(-127, "ERROR: NoisyMAX strengths are inconsistent for parent %d", p);
    def.SetParentOutcomeStrengths(p, order);
    start += c;
  }
  // Entries beyond the last parent's belong to parents the node does not
  // have: a lost PARENTS line.
  if (start != positions.GetSize())
    return Report(-127, "ERROR: NoisyMAX strengths list holds %d entries, and the parents of node [%s] have %d outcomes",
                  positions.GetSize(), node.GetId(), start);
  return 0;
}

int VRK_vrkReader::QuotedNumberStatement(const char* keyword, double& value) {
  int r = s_.ReadAssignment(keyword, kString);
  if (r) return r;
  return s_.ReportError(VRK_parseSpecialDouble(s_.TokenText(), value), nullptr);
}

// PWEIGHTS, NWEIGHTS and BASELINE of a CAST node. A baseline the definition
// refuses (outside [0, 1]) is reported as well.
int VRK_vrkReader::CastStatement(VRK_node& node) {
  VRK_cast* cast = dynamic_cast<VRK_cast*>(node.GetDefinition());
  for (bool positive : {true, false}) {
    VRK_doubleArray weights;
    int r = NumberListStatement(positive ? "PWEIGHTS" : "NWEIGHTS", weights);
    if (r == -129) continue;
    if (r) return r;
    if (cast == nullptr) return s_.ReportError(-51, nullptr);
    const std::string fault = VRK_castWeightFault(ToVector(weights));
    if (!fault.empty())
      return Report(-4, "ERROR: Node '%s': %s %s", node.GetId(), positive ? "PWEIGHTS" : "NWEIGHTS", fault.c_str());
    return s_.ReportError(positive ? cast->SetPositiveWeights(weights)
                                   : cast->SetNegativeWeights(weights),
                          nullptr);
  }
  double baseline = 0;
  int r = QuotedNumberStatement("BASELINE", baseline);
  if (r) return r;
  if (cast == nullptr) return s_.ReportError(-51, nullptr);
  return s_.ReportError(cast->SetBaseline(baseline), nullptr);
}

int VRK_vrkReader::DemorganStatement(VRK_node& node) {
  VRK_demorgan* demorgan = dynamic_cast<VRK_demorgan*>(node.GetDefinition());
  double prior = 0;
  int r = QuotedNumberStatement("PRIOR_BELIEF", prior);
  if (r != -129) {
    if (r) return r;
    if (demorgan == nullptr) return s_.ReportError(-51, nullptr);
    return s_.ReportError(demorgan->SetPriorBelief(prior), nullptr);
  }
  r = ListStart("PARENT_TYPES");
  if (r != -129) {
    if (r) return r;
    VRK_intArray types;
    r = s_.ReadIntList(types);
    if (r) return r;
    if (demorgan == nullptr) return s_.ReportError(-51, nullptr);
    return s_.ReportError(demorgan->SetParentTypes(types), nullptr);
  }
  VRK_doubleArray weights;
  r = NumberListStatement("PARENT_WEIGHTS", weights);
  if (r) return r;
  if (demorgan == nullptr) return s_.ReportError(-51, nullptr);
  const std::string fault = VRK_demorganWeightFault(ToVector(weights));
  if (!fault.empty()) return Report(-4, "ERROR: Node '%s': PARENT_WEIGHTS %s", node.GetId(), fault.c_str());
  return s_.ReportError(demorgan->SetParentWeights(weights), nullptr);
}

int VRK_vrkReader::AdderStatement(VRK_node& node) {
  VRK_noisyAdder* adder = dynamic_cast<VRK_noisyAdder*>(node.GetDefinition());
  int value = 0;
  int r = s_.ReadIntAssignment("DISTINGUISHED_STATE", value);
  if (r != -129) {
    if (r) return r;
    if (adder == nullptr) return s_.ReportError(-51, nullptr);
    return s_.ReportError(adder->SetDistinguishedState(value), nullptr);
  }
  r = ListStart("PARENT_DISTINGUISHED_STATES");
  if (r != -129) {
    if (r) return r;
    VRK_intArray states;
    r = s_.ReadIntList(states);
    if (r) return r;
    if (adder == nullptr) return s_.ReportError(-51, nullptr);
    if (states.GetSize() != adder->GetNumberOfParents()) return s_.ReportError(-2, nullptr);
    for (int p = 0; p < states.GetSize(); p++) {
      r = adder->SetParentDistinguishedState(p, states[p]);
      if (r) return s_.ReportError(r, nullptr);
    }
    return 0;
  }
  // One weight per parent, then the leak's.
  VRK_doubleArray weights;
  r = NumberListStatement("ADDER_WEIGHTS", weights);
  if (r != -129) {
    if (r) return r;
    if (adder == nullptr) return s_.ReportError(-51, nullptr);
    if (weights.GetSize() != adder->GetNumberOfParents() + 1) return s_.ReportError(-2, nullptr);
    const std::string fault = VRK_adderWeightFault(ToVector(weights));
    if (!fault.empty()) return Report(-2, "ERROR: Node '%s': ADDER_WEIGHTS %s", node.GetId(), fault.c_str());
    for (int i = 0; i < weights.GetSize(); i++) {
      r = adder->SetParentWeight(i, weights[i]);
      if (r) return s_.ReportError(r, nullptr);
    }
    return 0;
  }
  r = s_.ReadAssignment("ADDER_FUNCTION", kId);
  if (r) return r;
  if (adder == nullptr) return s_.ReportError(-51, nullptr);
  int code = -1;
  if (s_.TokenEquals("AVERAGE"))
    code = VRK_noisyAdder::kAverage;
  else if (s_.TokenEquals("SINGLE_FAULT"))
    code = VRK_noisyAdder::kSingleFault;
  return s_.ReportError(adder->SetFunction(code), nullptr);
}
