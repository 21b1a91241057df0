// Node elements of the canonical definitions (noisy-MAX, noisy-adder) and
// the qualitative ones (CAST, DeMorgan): their settings are collected from
// the children and applied when the node element ends, after the arcs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "formats/native/weight_checks.h"
#include "formats/native/xvrk_net_loader.h"
#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"

namespace {

// The definitions' setters take the library's own arrays, while the token handlers collect into
// vectors. The size is set first because the loop writes by index and does not append; an empty
// list becomes an array of size 0, which a setter can still compare with its parent count.
VRK_doubleArray ToDoubleArray(const std::vector<double>& values) {
  VRK_doubleArray out;
  out.SetSize(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); i++) out[static_cast<int>(i)] = values[i];
  return out;
}

VRK_intArray ToIntArray(const std::vector<int>& values) {
  VRK_intArray out;
  out.SetSize(static_cast<int>(values.size()));
  for (size_t i = 0; i < values.size(); i++) out[static_cast<int>(i)] = values[i];
  return out;
}

// The whole text as one real, white space around it allowed.
bool ReadOneReal(const std::string& text, double* out) {
  // The result is stored only when the whole text has passed, so a failed read leaves the caller's
  // value as it was. For "0.25 0.5" the parse stops after 0.25, the blank is skipped, and the
  // second number makes the text invalid.
  const char* start = text.c_str();
  char* end = nullptr;
  double value = VRK_strtod(start, &end);
  // Nothing was consumed: the text is empty, blank or does not begin with a number.
  if (end == start) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') end++;
  if (*end != '\0') return false;
  *out = value;
  return true;
}

}  // namespace

// Intervals and point values reuse bindings held in members, so those must exist before this runs.
// The lists made here only collect; the Set handler given to each node binding applies them.
void XmlNetLoader::BuildCanonicalBindings() {
  // No flag is set, so a child may be absent and may not repeat. A missing list is therefore not
  // refused by the binding tree but by the size checks of the Set handlers.
  const int optional = 0;
  Binding* positive =
      AddBinding("pweights", nullptr, nullptr, &XmlNetLoader::OnPositiveWeightToken);
  Binding* negative =
      AddBinding("nweights", nullptr, nullptr, &XmlNetLoader::OnNegativeWeightToken);
  NodeBinding* cast =
      AddNodeBindingWithDef("cast", VRK_nodeDef::kCast, &XmlNetLoader::SetCast,
                            AddBinding("baseline", nullptr, &XmlNetLoader::OnBaselineEnd), false);
  cast->AddChild(positive, optional);
  cast->AddChild(negative, optional);
  cast->AddChild(intervalsBinding_, optional);
  cast->AddChild(pointValuesBinding_, optional);

  NodeBinding* demorgan = AddNodeBindingWithDef(
      "demorgan", VRK_nodeDef::kDemorgan, &XmlNetLoader::SetDemorgan,
      AddBinding("priorbelief", nullptr, &XmlNetLoader::OnPriorBeliefEnd), false);
  demorgan->AddChild(AddBinding("types", nullptr, nullptr, &XmlNetLoader::OnDemorganTypeToken),
                     optional);
  demorgan->AddChild(
      AddBinding("weights", nullptr, nullptr, &XmlNetLoader::OnDemorganWeightToken), optional);
  demorgan->AddChild(intervalsBinding_, optional);
  demorgan->AddChild(pointValuesBinding_, optional);

  // One binding serves both noisy elements, so both fill parameters_. The two elements named
  // "weights" have separate bindings instead, because DeMorgan and adder weights go to different
  // vectors.
  Binding* parameters =
      AddBinding("parameters", nullptr, nullptr, &XmlNetLoader::OnParameterToken);
  NodeBinding* noisyMax =
      AddNodeBinding("noisymax", VRK_nodeDef::kNoisyMax, &XmlNetLoader::SetNoisyMax, true);
  noisyMax->AddChild(AddBinding("strengths", nullptr, nullptr, &XmlNetLoader::OnStrengthToken),
                     optional);
  noisyMax->AddChild(parameters, optional);

  NodeBinding* noisyAdder =
      AddNodeBinding("noisyadder", VRK_nodeDef::kNoisyAdder, &XmlNetLoader::SetNoisyAdder, true);
  noisyAdder->AddAttribute("function", false);
  noisyAdder->AddChild(
      AddBinding("dstates", nullptr, nullptr, &XmlNetLoader::OnDistinguishedStateToken),
      optional);
  noisyAdder->AddChild(AddBinding("weights", nullptr, nullptr, &XmlNetLoader::OnAdderWeightToken),
                       optional);
  noisyAdder->AddChild(parameters, optional);
}

// The choice is only remembered in adderFunction_; SetNoisyAdder hands it to the definition once
// everything else has been accepted. A missing or empty attribute means average, and an unknown
// word is reported and leaves the earlier choice in place.
bool XmlNetLoader::ReadNoisyAdderFunction() {
  std::string word;
  GetStringAttribute("function", &word);
  if (word.empty() || word == "average") {
    adderFunction_ = VRK_noisyAdder::kAverage;
  } else if (word == "singlefault") {
    adderFunction_ = VRK_noisyAdder::kSingleFault;
  } else {
    ReportError("Invalid noisy adder function", word.c_str());
    return false;
  }
  return true;
}

// ---- Tokens -------------------------------------------------------------------

void XmlNetLoader::OnPositiveWeightToken(IXmlReader&) {
  double value;
  // The position is for the error message and counts from 1: with two weights stored, a bad third
  // token is reported as element 3. Passing false refuses "n/a", which has no meaning as a weight.
  if (ParseDouble(&value, castPositive_.size() + 1, false)) castPositive_.push_back(value);
}

void XmlNetLoader::OnNegativeWeightToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, castNegative_.size() + 1, false)) castNegative_.push_back(value);
}

void XmlNetLoader::OnBaselineEnd(IXmlReader&) {
  // Only the syntax is judged here; the range from 0 to 1 is left to SetBaseline, called from
  // SetCast.
  if (!ReadOneReal(GetTextBuffer(), &baseline_)) ReportError("Can't read baseline");
}

void XmlNetLoader::OnPriorBeliefEnd(IXmlReader&) {
  if (!ReadOneReal(GetTextBuffer(), &priorBelief_)) ReportError("Can't read prior belief");
}

void XmlNetLoader::OnDemorganTypeToken(IXmlReader&) {
  // The order of the words is the encoding: a word's index is the number passed to SetParentTypes,
  // so "cause" is stored as 2. Reordering the list would change the meaning of documents without
  // any error.
  static const char* const kWords[] = {"inhibitor", "requirement", "cause", "barrier"};
  const std::string& token = GetTextBuffer();
  for (int type = 0; type < 4; type++) {
    if (token == kWords[type]) {
      demorganTypes_.push_back(type);
      return;
    }
  }
  ReportErrorF("Invalid parent type '%s' at element %zu", token.c_str(),
               demorganTypes_.size() + 1);
}

void XmlNetLoader::OnDemorganWeightToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, demorganWeights_.size() + 1, false)) demorganWeights_.push_back(value);
}

void XmlNetLoader::OnStrengthToken(IXmlReader&) {
  int value;
  // Strengths are outcome places, so a token such as "1.0" is refused here and not rounded.
  if (ParseInt(&value, strengths_.size() + 1)) strengths_.push_back(value);
}

void XmlNetLoader::OnParameterToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, parameters_.size() + 1, false)) parameters_.push_back(value);
}

void XmlNetLoader::OnDistinguishedStateToken(IXmlReader&) {
  int value;
  // The node's own state comes first in this list and the parents' follow in arc order, which is
  // how SetNoisyAdder takes it apart.
  if (ParseInt(&value, distinguishedStates_.size() + 1)) distinguishedStates_.push_back(value);
}

void XmlNetLoader::OnAdderWeightToken(IXmlReader&) {
  double value;
  if (ParseDouble(&value, adderWeights_.size() + 1, false)) adderWeights_.push_back(value);
}

// ---- Definition handlers ----------------------------------------------------------

// A node without parents has no weights to set; but weights beside no
// parents are a lost parents element, which would drop the arcs.
void XmlNetLoader::SetCast(IXmlReader&) {
  // The cast yields null both for no definition and for one of another type, so neither reaches
  // the setters.
  VRK_cast* cast = dynamic_cast<VRK_cast*>(currentDefinition_);
  if (cast == nullptr || cast->SetBaseline(baseline_) != 0) {
    ReportErrorF("Node '%s': its baseline must be a number from 0 to 1", CurrentId());
    return;
  }
  if (parents_.empty() && castPositive_.empty() && castNegative_.empty()) return;
  // Both lists are checked before either is set, so a bad value in nweights cannot leave new
  // positive weights beside old negative ones.
  for (const std::vector<double>* weights : {&castPositive_, &castNegative_}) {
    const std::string fault = VRK_castWeightFault(*weights);
    if (!fault.empty()) {
      // Comparing addresses tells which list is at fault, so the message can name the element even
      // when both hold equal numbers.
      ReportErrorF("Node '%s': %s %s", CurrentId(), weights == &castPositive_ ? "pweights" : "nweights",
                   fault.c_str());
      return;
    }
  }
  if (cast->SetPositiveWeights(ToDoubleArray(castPositive_)) != 0) {
    ReportErrorF("Node '%s' needs one positive weight per parent (%zu), the list holds %zu", CurrentId(),
                 parents_.size(), castPositive_.size());
    return;
  }
  if (cast->SetNegativeWeights(ToDoubleArray(castNegative_)) != 0)
    ReportErrorF("Node '%s' needs one negative weight per parent (%zu), the list holds %zu", CurrentId(),
                 parents_.size(), castNegative_.size());
}

void XmlNetLoader::SetDemorgan(IXmlReader&) {
  VRK_demorgan* demorgan = dynamic_cast<VRK_demorgan*>(currentDefinition_);
  if (demorgan == nullptr || demorgan->SetPriorBelief(priorBelief_) != 0) {
    ReportErrorF("Node '%s': its prior belief must be a number from 0 to 1", CurrentId());
    return;
  }
  // As for CAST nodes: weights or types beside no parents are a lost
  // parents element.
  if (parents_.empty() && demorganWeights_.empty() && demorganTypes_.empty()) return;
  // An empty text means no fault. Values are judged before the setter is called, so a refusal by
  // SetParentWeights can be reported as a wrong count.
  const std::string fault = VRK_demorganWeightFault(demorganWeights_);
  if (!fault.empty()) {
    ReportErrorF("Node '%s': %s", CurrentId(), fault.c_str());
    return;
  }
  if (demorgan->SetParentWeights(ToDoubleArray(demorganWeights_)) != 0) {
    ReportErrorF("Node '%s' needs one weight per parent (%zu), the list holds %zu", CurrentId(), parents_.size(),
                 demorganWeights_.size());
    return;
  }
  // OnDemorganTypeToken stores nothing but 0 to 3, so the count is what remains to be reported
  // here.
  if (demorgan->SetParentTypes(ToIntArray(demorganTypes_)) != 0)
    ReportErrorF("Node '%s' needs one parent type per parent (%zu), the list holds %zu", CurrentId(),
                 parents_.size(), demorganTypes_.size());
}

// Each parent's block of the strengths list gives, for each of its outcomes,
// the outcome's place in the parent's strength order.
void XmlNetLoader::SetNoisyMax(IXmlReader&) {
  VRK_noisyMAX* noisyMax = dynamic_cast<VRK_noisyMAX*>(currentDefinition_);
  if (noisyMax == nullptr) return;
  int parents = noisyMax->GetParents().GetSize();
  // Start of the current parent's block. With parents of 2 and 3 outcomes the blocks start at 0
  // and 2, and the list must hold exactly 5 entries.
  size_t at = 0;
  for (int i = 0; i < parents; i++) {
    int n = noisyMax->GetParentOutcomeCount(i);
    // The subtraction cannot wrap, since the offset advances only over entries this test has found
    // present. A negative count is caught first, before the conversion to an unsigned type.
    if (n < 0 || strengths_.size() - at < static_cast<size_t>(n)) {
      ReportErrorF("Node '%s': the strengths list ends before the %d outcomes of its parent %s", CurrentId(), n,
                   ParentText(i).c_str());
      return;
    }
    // The definition wants the inverse of what the document gives: the outcome at each place.
    // Strengths 2 0 1 put outcome 0 at place 2, outcome 1 at place 0 and outcome 2 at place 1, so
    // the order becomes 1 2 0.
    VRK_intArray order;
    order.SetSize(n);
    // A value of -1 marks a place not yet taken, which is how a duplicate is noticed.
    order.Fill(-1);
    bool permutation = true;
    for (int j = 0; j < n && permutation; j++) {
      int place = strengths_[at + static_cast<size_t>(j)];
      // The range tests must come before the place is used as an index. For strengths 0 0 1 the
      // second 0 finds its place taken and ends the loop; n distinct places within range fill
      // every slot.
      permutation = place >= 0 && place < n && order[place] < 0;
      if (permutation) order[place] = j;
    }
    if (!permutation || noisyMax->SetParentOutcomeStrengths(i, order) != 0) {
      ReportErrorF("Node '%s': the strengths of its parent %s must place each of its %d outcomes once, at 0 to %d",
                   CurrentId(), ParentText(i).c_str(), n, n - 1);
      return;
    }
    at += static_cast<size_t>(n);
  }
  // Strengths beyond the last parent's belong to parents the node does not
  // have: a lost parents element, or a list of another network.
  if (at != strengths_.size()) {
    ReportErrorF("Node '%s': the strengths list holds %zu entries, beyond the %zu outcomes of its parents", CurrentId(),
                 strengths_.size(), at);
    return;
  }
  // The definition itself says how many parameters it holds, so this also applies to a node
  // without parents, for which the loop above does nothing.
  int expected = noisyMax->GetParameters().GetSize();
  if (parameters_.size() != static_cast<size_t>(expected)) {
    ReportErrorF("Invalid weights vector size %zu, expected %d", parameters_.size(), expected);
    return;
  }
  noisyMax->SetParameters(ToDoubleArray(parameters_));
}

void XmlNetLoader::SetNoisyAdder(IXmlReader&) {
  VRK_noisyAdder* adder = dynamic_cast<VRK_noisyAdder*>(currentDefinition_);
  if (adder == nullptr) return;
  // One entry for each parent and one more: a node with two parents needs three distinguished
  // states and three weights.
  int k = adder->GetParents().GetSize() + 1;
  if (distinguishedStates_.size() != static_cast<size_t>(k)) {
    ReportErrorF("Size of distinguished state vector is invalid: %zu, expected %d",
                 distinguishedStates_.size(), k);
    return;
  }
  if (adder->SetDistinguishedState(distinguishedStates_[0]) != 0) {
    ReportErrorF("Node '%s': its distinguished state %d is not one of its %d outcomes", CurrentId(),
                 distinguishedStates_[0], adder->GetNumberOfOutcomes());
    return;
  }
  // Entry 0 was the node's own state, so list index i belongs to parent i - 1.
  for (int i = 1; i < k; i++) {
    if (adder->SetParentDistinguishedState(i - 1, distinguishedStates_[static_cast<size_t>(i)]) !=
        0) {
      ReportErrorF("Node '%s': the distinguished state %d of its parent %s is not one of its %d outcomes",
                   CurrentId(), distinguishedStates_[static_cast<size_t>(i)], ParentText(i - 1).c_str(),
                   adder->GetParentOutcomeCount(i - 1));
      return;
    }
  }
  if (adderWeights_.size() != static_cast<size_t>(k)) {
    ReportErrorF("Size of weights vector is invalid: %zu, expected %d", adderWeights_.size(), k);
    return;
  }
  // Every weight is checked before any is set: one the definition refuses
  // (not a finite number above 0) would keep the one the node has.
  const std::string fault = VRK_adderWeightFault(adderWeights_);
  if (!fault.empty()) {
    ReportErrorF("Node '%s': %s", CurrentId(), fault.c_str());
    return;
  }
  // Unlike the distinguished states, weights keep their list index, so the extra one is last, at
  // the index equal to the number of parents.
  for (int j = 0; j < k; j++) adder->SetParentWeight(j, adderWeights_[static_cast<size_t>(j)]);
  int expected = adder->GetParameters().GetSize();
  if (parameters_.size() != static_cast<size_t>(expected)) {
    ReportErrorF("Size of CI parameters vector is invalid: %zu, expected %d", parameters_.size(),
                 expected);
    return;
  }
  adder->SetParameters(ToDoubleArray(parameters_));
  // Reached only when every list was accepted; after an earlier return the definition keeps the
  // function it had, though states or weights set before the error remain.
  adder->SetFunction(adderFunction_);
}
