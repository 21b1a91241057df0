/*
 * Holds what defines an equation node, its formula, bounds and intervals, together with two
 * products derived from them: the evaluator and the discretized table. Changes to an existing
 * formula drop the evaluator, and changes that alter probabilities or the table's layout drop the
 * table with its snapshot, so neither is used when stale. New bounds reach further, to the tables
 * of equation children and to the node's current value. Further equations of temporal nodes are
 * kept by the network's dynamic part, and calls about them are passed on to it.
 */
#include "equations/equation_def.h"

#include <cmath>
#include <limits>

#include "definitions/conversion_data.h"
#include "dynamic/dbn_impl.h"
#include "equations/equation_patcher.h"
#include "equations/equation_value.h"
#include "equations/expression.h"
#include "equations/variable_substitution.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

namespace {

// Marks a default value that was never set. NaN compares unequal even to itself, so
// HasDefaultValue has to test with isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Takes a removed parent's variable out of the right side.
class RemovedParentPatcher : public VRK_equationPatcher {
 public:
  RemovedParentPatcher(const std::string& name, double value) : name_(name), value_(value) {}
  void Patch(VRK_expression** left, VRK_expression** right) override {
    VRK_substituteVariable(right, name_, value_);
  }

 private:
  // A reference, not a copy: the caller's string must outlive the patcher.
  const std::string& name_;
  double value_;
};

std::vector<std::string> ParentIds(const VRK_nodeDef& def) {
  std::vector<std::string> ids;
  const VRK_intArray& parents = def.GetParents();
  for (int i = 0; i < parents.GetSize(); i++) ids.push_back(def.GetIdOf(parents[i]));
  return ids;
}

}  // namespace

VRK_equation::VRK_equation(VRK_network* network, int handle, const char* nodeId)
    : VRK_nodeDef(network, handle),
      equation_(nodeId != nullptr ? nodeId : ""),
      defaultValue_(kNaN),
      nominalLower_(-kInfinity),
      nominalUpper_(kInfinity) {}

// Builds the equation node from another node's data: the formula is formed from the parents' ids,
// and the old outcomes become intervals that keep their labels. With fewer than 2 outcomes the
// node starts without intervals.
VRK_equation::VRK_equation(const VRK_conversionData& data)
    : VRK_nodeDef(data), defaultValue_(kNaN), nominalLower_(-kInfinity), nominalUpper_(kInfinity) {
  const char* id = GetNodeId();
  equation_.SetSum(id != nullptr ? id : "", ParentIds(*this), nullptr);
  if (data.outcomeIds == nullptr || data.outcomeIds->GetSize() < 2) return;
  int d = data.outcomeIds->GetSize();
  const VRK_doubleArray* bounds = data.discretization;
  // d intervals need d + 1 bounds; a list of any other length is passed over in favour of equal
  // widths.
  bool useBounds = bounds != nullptr && bounds->GetSize() == d + 1;
  if (useBounds) {
    lower_ = (*bounds)[0];
    upper_ = (*bounds)[d];
  }
  for (int i = 0; i < d; i++) {
    const char* label = data.outcomeIds->Subscript(i);
    // An interval stores only its upper end, its lower end being the previous one's upper end or
    // lower_. In the equal split, a range of 0 to 8 with d = 4 gives the ends 2, 4, 6 and 8.
    double upper = useBounds ? (*bounds)[i + 1] : (upper_ - lower_) * (i + 1) * (1.0 / d) + lower_;
    intervals_.emplace_back(label != nullptr ? label : "", upper);
  }
}

// The evaluator, table and snapshot are owned through pointers, so the copy gets its own of each,
// or null where the source has none.
VRK_equation::VRK_equation(const VRK_equation& other, VRK_network* network)
    : VRK_nodeDef(other, network),
      equation_(other.equation_),
      lower_(other.lower_),
      upper_(other.upper_),
      defaultValue_(other.defaultValue_),
      nominalLower_(other.nominalLower_),
      nominalUpper_(other.nominalUpper_),
      evaluator_(other.evaluator_ ? other.evaluator_->Clone() : nullptr),
      intervals_(other.intervals_),
      cpt_(other.cpt_ ? new VRK_matrix(*other.cpt_) : nullptr),
      snapshot_(other.snapshot_ ? new std::vector<VRK_fixedParent>(*other.snapshot_) : nullptr) {}

VRK_equation::~VRK_equation() = default;

VRK_nodeDef* VRK_equation::Clone(VRK_network* network) const { return new VRK_equation(*this, network); }

VRK_nodeVal* VRK_equation::CreateValue() const { return new VRK_equationEvaluation(GetNetwork(), GetHandle()); }

VRK_nodeVal* VRK_equation::CreateValue(const VRK_savedEvidence& saved) const {
  return new VRK_equationEvaluation(saved);
}

// ---- Parents and identifiers -----------------------------------------------

int VRK_equation::AddParent(int parent) {
  // An unknown parent is refused before anything changes, so the formula and the derived data stay
  // intact.
  const char* id = GetIdOf(parent);
  if (id == nullptr) return -2;
  equation_.AddTerm(id, nullptr);
  DropEvaluator();
  DropDiscretizedCpt();
  return 0;
}

// Picks the number that takes the removed parent's place in the formula. A constant equation's
// value comes first, then the default value, then 0: a parent with the constant 5 and default 2
// gives 5, a random one with default 2 gives 2. A constant that fails to evaluate or gives NaN
// falls through to the default, and a parent that is no equation node gives 0.
double VRK_equation::RemovedParentValue(int parent) {
  VRK_nodeDef* def = GetDefinitionOf(parent);
  if (def == nullptr || def->GetType() != kEquation) return 0.0;
  VRK_equation* equation = static_cast<VRK_equation*>(def);
  double value = 0.0;
  if (equation->GetEquation().IsConstant() && equation->EvaluateConstant(&value) == 0 && !std::isnan(value))
    return value;
  if (equation->HasDefaultValue()) return equation->defaultValue_;
  return 0.0;
}

// The user's formula stays; only the removed parent's references change, as
// when known values are substituted. The variable would otherwise name a node
// that is no longer a parent, and the equation could not be evaluated.
int VRK_equation::RemoveParent(int parent) {
  const char* id = GetIdOf(parent);
  if (id == nullptr) return -2;
  // This has to be a named string: the patcher keeps only a reference, and a temporary made from
  // id would be gone before ApplyPatcher runs.
  std::string name(id);
  RemovedParentPatcher patcher(name, RemovedParentValue(parent));
  equation_.ApplyPatcher(patcher);
  DropEvaluator();
  DropDiscretizedCpt();
  return 0;
}

// A new name changes no probability, so the table is kept; only the evaluator, which was built
// with the old name, is dropped.
void VRK_equation::NodeIdChanged(const char* oldId, const char* newId) {
  if (oldId == nullptr || newId == nullptr) return;
  equation_.RenameVariable(oldId, newId);
  DropEvaluator();
}

void VRK_equation::ParentIdChanged(int, const char* oldId, const char* newId) { NodeIdChanged(oldId, newId); }

// The formula does not depend on a parent's outcomes, but the table's layout does, so the table
// goes and the evaluator stays. The next two methods follow the same rule.
int VRK_equation::AddParentOutcome(int, int) {
  DropDiscretizedCpt();
  return 0;
}

int VRK_equation::RemoveParentOutcome(int, int) {
  DropDiscretizedCpt();
  return 0;
}

int VRK_equation::ChangeOrderOfParentOutcomes(int, const VRK_intArray&) {
  DropDiscretizedCpt();
  return 0;
}

// The formula refers to parents by name, whatever their order, while the table's dimensions follow
// that order.
int VRK_equation::ChangeOrderOfParents(const VRK_intArray&) {
  DropDiscretizedCpt();
  return 0;
}

// ---- User-defined functions ---------------------------------------------------

int VRK_equation::CheckExternalFunctions(const VRK_extFunctionContainer* functions, int& errorPosition,
                                         std::string& errorText) {
  const VRK_expression* sides[2] = {equation_.GetLeft(), equation_.GetRight()};
  for (const VRK_expression* side : sides) {
    if (side == nullptr) continue;
    if (!VRK_expression::CheckExtFunctions(functions, side, true, &errorPosition, &errorText)) return -2;
  }
  // Nodes of temporal type 3 can have further equations in the dynamic part. These are checked
  // only after both sides of the node's own equation have passed.
  if (GetNetwork()->GetTemporalType(GetHandle()) == 3)
    return GetNetwork()->FindDbnImpl()->CheckTemporalExtFunctions(this, functions, &errorPosition, &errorText);
  return 0;
}

int VRK_equation::SetExternalFunctions(const VRK_extFunctionContainer* functions) {
  equation_.PatchExtFunctions(functions);
  // The functions' bodies may have changed, so the sampled table is stale too.
  DropEvaluator();
  DropDiscretizedCpt();
  if (GetNetwork()->GetTemporalType(GetHandle()) == 3)
    GetNetwork()->FindDbnImpl()->PatchTemporalExtFunctions(this, functions);
  return 0;
}

// ---- Bounds and values -----------------------------------------------------------

int VRK_equation::SetBounds(double lower, double upper) {
  // NaN needs its own test, since every ordered comparison with it is false and the lower > upper
  // check would let it through.
  if (std::isnan(lower) || std::isnan(upper)) return -2;
  // Unchanged bounds return before anything is dropped, so the table and the sampled values
  // survive.
  if (lower == lower_ && upper == upper_) return 0;
  if (lower > upper) return -2;
  // With a lower bound of 0 and interval ends 2, 5 and 10, new bounds of 1 to 6 pass because 1 < 2
  // and 5 < 6, while 2 to 10 is refused because the first interval would be empty. A single
  // interval has no inner ends to respect.
  int n = GetNumberOfIntervals();
  // The inner interval ends stay where they are; bounds that would leave an
  // interval empty or inverted are refused as SetDiscIntervals refuses them.
  if (n >= 2 && !(lower < intervals_[0].upper && intervals_[static_cast<size_t>(n) - 2].upper < upper)) return -4;
  VRK_updateScope scope(GetNetwork(), true);
  lower_ = lower;
  upper_ = upper;
  // The last interval must end at the upper bound, so the two move together.
  if (n > 0) intervals_.back().upper = upper;
  DropDiscretizedCpt();
  DropChildrenCpts();
  // Sampled values were drawn (and rejected) against the old bounds.
  RefreshValue();
  if (n > 0) GetNetwork()->NotifyDiscretizationChanged(GetHandle());
  return 0;
}

// Unlike SetBounds, this accepts any ordered pair, equal ends included, and leaves intervals,
// tables and values alone.
int VRK_equation::SetNominalBounds(double lower, double upper) {
  if (std::isnan(lower) || std::isnan(upper) || lower > upper) return -2;
  nominalLower_ = lower;
  nominalUpper_ = upper;
  return 0;
}

// Passing NaN removes the default, as HasDefaultValue then answers false.
int VRK_equation::SetDefaultValue(double value) {
  defaultValue_ = value;
  return 0;
}

bool VRK_equation::HasDefaultValue() const { return !std::isnan(defaultValue_); }

int VRK_equation::GetDefaultValue(double& value) const {
  if (!HasDefaultValue()) return -4;
  value = defaultValue_;
  return 0;
}

// ---- Substitutions and patchers ------------------------------------------------

int VRK_equation::SubstituteConstantParents(bool useEvidence) {
  // Names and values are gathered first and substituted in one go, so a call that finds no
  // constant parent changes nothing.
  VRK_nameValuePairs pairs;
  const VRK_intArray& parents = GetParents();
  for (int i = 0; i < parents.GetSize(); i++) {
    VRK_nodeDef* def = GetDefinitionOf(parents[i]);
    if (def == nullptr || def->GetType() != kEquation) continue;
    VRK_equation* parent = static_cast<VRK_equation*>(def);
    if (!parent->GetEquation().IsConstant()) continue;
    double value = 0.0;
    // With useEvidence, an observation wins over the parent's own constant: a parent with the
    // constant 5 and evidence 7 is replaced by 7, and otherwise by 5. A parent whose constant
    // cannot be evaluated stays in the formula as a variable.
    const VRK_nodeVal* parentValue = GetNetwork()->GetNode(parents[i])->GetValue();
    if (useEvidence && parentValue->HasEvidence())
      parentValue->GetContEvidence(value);
    else if (parent->EvaluateConstant(&value) != 0)
      continue;
    pairs.emplace_back(GetIdOf(parents[i]), value);
  }
  if (pairs.empty()) return -3;
  // The status is returned only after the evaluator and table are dropped, so they go even when
  // the substitution reports an error.
  int status = equation_.SubstituteValues(pairs);
  DropEvaluator();
  DropDiscretizedCpt();
  return status;
}

int VRK_equation::ApplyPatcher(VRK_equationPatcher* patcher) {
  if (patcher == nullptr) return 0;
  equation_.ApplyPatcher(*patcher);
  DropEvaluator();
  DropDiscretizedCpt();
  return 0;
}

// ---- Temporal equations --------------------------------------------------------

int VRK_equation::SetTemporalEquations(const std::vector<std::string>& texts, int* failingIndex,
                                       int* errorPosition, std::string* errorMessage) {
  // These take the outputs the caller left null, so the dynamic part always gets pointers it can
  // write to.
  int index = -1, position = -1;
  std::string message;
  // Refused for a node outside the plate: a network without a dynamic part
  // stays without one.
  return GetNetwork()->OnDynamicPart(
      [&](VRK_dbnImpl& dbn) {
        return dbn.SetTemporalEquations(this, texts, failingIndex != nullptr ? failingIndex : &index,
                                        errorPosition != nullptr ? errorPosition : &position,
                                        errorMessage != nullptr ? errorMessage : &message);
      },
      true);
}

int VRK_equation::GetEquationList(VRK_equationList& out) {
  if (GetNetwork()->GetTemporalType(GetHandle()) != 3) return -51;
  out.clear();
  // The list holds a pointer to this definition's own equation, not a copy, so it must not outlive
  // the definition. This entry, with order 0, comes first, before any temporal equations.
  out.emplace_back(&equation_, 0);
  VRK_dbnImpl* dbn = GetNetwork()->FindDbnImpl();
  if (dbn->HasTemporalEquations(this)) dbn->GetTemporalEquations(this, out);
  return 0;
}

int VRK_equation::GetTemporalEquations(std::vector<std::string>& out) {
  VRK_equationList list;
  int status = GetEquationList(list);
  if (status != 0) return status;
  // On an error the caller's vector is left as it was; otherwise it is resized to fit, with the
  // node's own equation at index 0.
  out.resize(list.size());
  for (size_t i = 0; i < list.size(); i++) list[i].first->ToString(out[i]);
  return 0;
}

// ---- Upkeep ----------------------------------------------------------------------

void VRK_equation::DropEvaluator() { evaluator_.reset(); }

// The snapshot of fixed parents goes with the table, as it would otherwise describe a table that
// no longer exists.
void VRK_equation::DropDiscretizedCpt() {
  cpt_.reset();
  snapshot_.reset();
}

// Only direct children are visited: a child's table is laid out over this node's intervals, but
// the child's own intervals do not move, so tables further down still fit. The type test also
// guards the cast.
void VRK_equation::DropChildrenCpts() {
  const VRK_intArray& children = GetChildren();
  for (int i = 0; i < children.GetSize(); i++) {
    VRK_nodeDef* def = GetDefinitionOf(children[i]);
    if (def != nullptr && def->GetType() == kEquation) static_cast<VRK_equation*>(def)->DropDiscretizedCpt();
  }
}

// SetBounds calls this after storing the new bounds, so FindInterval already works with them.
// Evidence is kept and its table rebuilt with a single 1: evidence in the third of 4 intervals
// gives 0, 0, 1, 0. Without evidence the value is marked invalid.
void VRK_equation::RefreshValue() {
  VRK_node* node = GetNetwork()->GetNode(GetHandle());
  if (node == nullptr) return;
  VRK_nodeVal* value = node->GetValue();
  int n = GetNumberOfIntervals();
  if (value->HasEvidence()) {
    if (n > 0) {
      double x = 0.0;
      value->GetContEvidence(x);
      VRK_matrix* table = value->GetMatrix();
      table->CleanUp();
      table->AddDimension(n);
      table->FillWith(0.0);
      (*table)[FindInterval(x)] = 1.0;
    }
  } else {
    value->MarkInvalid();
  }
  if (GetNetwork()->IsRelevanceOn()) InvalidateDescendantValues();
}

// Observed descendants are passed over, as their values come from the evidence and not from this
// node. If the descendants cannot be listed, nothing is invalidated.
void VRK_equation::InvalidateDescendantValues() {
  VRK_intArray descendants;
  if (GetNetwork()->GetDescendants(GetHandle(), descendants) != 0) return;
  for (int i = 0; i < descendants.GetSize(); i++) {
    VRK_node* node = GetNetwork()->GetNode(descendants[i]);
    if (node != nullptr && !node->GetValue()->HasEvidence()) node->GetValue()->MarkInvalid();
  }
}
