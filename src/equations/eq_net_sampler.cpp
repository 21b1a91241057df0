/*
 * Updates a network by forward sampling: nodes are visited parents first, so a node is drawn from
 * values its parents already hold in the same pass. Prepare has to run first, as it sizes and
 * fills the table of fixed values and declines when the evidence cannot be honoured. Sample then
 * resolves one record per node, runs the passes and hands the records to Finish, which turns
 * samples and counts into beliefs and logs nodes left without any. Values travel between nodes in
 * two ways: as numbers in the evaluation context, which equations read, and as state indices in
 * the records, which select columns of discrete tables.
 */
#include "equations/eq_net_sampler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "definitions/disc_def.h"
#include "definitions/disc_val.h"
#include "equations/binders.h"
#include "equations/equation_def.h"
#include "equations/equation_value.h"
#include "equations/eval_context.h"
#include "equations/expression.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"
#include "network/equation_network_view.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The coordinate of a discrete node's own outcome when its column is looked
// up: the column starts at outcome 0.
const int kZero = 0;

// Handle 70 lands in bit 6 of word 1 (70 >> 6 is 1, 70 & 63 is 6). The shifted 1 has to be 64 bits
// wide to reach the upper half of a word. The index is not checked, so the vector must already
// cover it.
inline void SetBit(std::vector<uint64_t>& bits, int i) { bits[static_cast<size_t>(i) >> 6] |= uint64_t(1) << (i & 63); }
inline bool TestBit(const std::vector<uint64_t>& bits, int i) {
  return (bits[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1;
}

}  // namespace

// What a pass needs of one node, resolved before the first pass.
struct VRK_eqNetSampler::NodeRecord {
  int handle = -1;
  VRK_node* node = nullptr;
  // Equation nodes.
  VRK_equation* definition = nullptr;
  VRK_equationEvaluation* value = nullptr;
  VRK_expression* expression = nullptr;
  // Set when at least one child is not an equation node. Such a child needs an interval index to
  // pick its table column, while equation children read the number itself.
  bool needsState = false;
  int contextIndex = -1;
  double lower = -1.0;
  double upper = 1.0;
  // The value is known before the first pass, so the passes skip the node and what was set up in
  // the context stays in place throughout.
  bool fixed = false;
  // Discrete nodes without evidence: a pointer to each parent's state, then
  // one to the constant 0 of the own coordinate.
  std::vector<const int*> parentStates;
  std::vector<double> intervalBounds;
  // Set for a discrete node with interval outcomes whose evidence names an outcome but no number.
  // Its state stays put, and each pass draws only a number within that state's interval.
  const double* evidenceColumn = nullptr;
  // -1 stands for no usable state in the current pass; a discrete child that finds it draws
  // nothing and takes -1 itself.
  int state = -1;
  std::vector<int> counts;
  std::vector<double> firstInvalidInputs;
  // Equation nodes: values that were not numbers, and values outside the
  // bounds that outlier rejection dropped, for the report of a node left
  // without valid samples.
  long long notNumbers = 0;
  long long outside = 0;
  // Discrete nodes: outcome count, expanded table and its items, each
  // outcome's value.
  int outcomes = 0;
  const VRK_matrix* tableMatrix = nullptr;
  const double* table = nullptr;
  std::vector<double> outcomeValues;
  // Context indices of the parents, in parent order.
  std::vector<int> parentIndices;
};

VRK_eqNetSampler::VRK_eqNetSampler(VRK_network* network) : network_(network) {}

VRK_eqNetSampler::~VRK_eqNetSampler() = default;

// fixedIndex_ maps a handle to its slot in fixedValues_, with -1 for a node that is not fixed. The
// size is read before Add, so it is the slot the new value gets. Call it once per node at most: a
// second call would add another value, and Sample compares the number of values with the number of
// nodes.
void VRK_eqNetSampler::SetValue(int handle, double value) {
  fixedIndex_[handle] = fixedValues_.GetSize();
  fixedValues_.Add(value);
}

bool VRK_eqNetSampler::GetFixedValue(int handle, double& value) const {
  if (handle < 0 || handle >= fixedIndex_.GetSize() || fixedIndex_[handle] < 0) return false;
  value = fixedValues_[fixedIndex_[handle]];
  return true;
}

// Goes through the nodes parents first, so whether a node's parents are fixed is settled before
// the node is reached. Fixedness spreads downwards: evidence or a constant equation fixes a node,
// and a deterministic equation over fixed parents fixes the next one. It starts from an empty
// table each time, and after false the table is only partly filled.
bool VRK_eqNetSampler::Prepare() {
  int slots = network_->GetLastNode() + 1;
  fixedIndex_.SetSize(slots < 0 ? 0 : slots);
  fixedIndex_.Fill(-1);
  fixedValues_.Flush();
  descendants_.clear();
  const VRK_intArray& order = network_->GetPartialOrder();
  for (int i = 0; i < order.GetSize(); i++) {
    int h = order[i];
    VRK_node* node = network_->GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    VRK_nodeDef* def = node->GetDefinition();
    const VRK_intArray& parents = node->Parents();
    if (value->HasVirtualEvidence()) return false;
    bool parentsFixed = true;
    // A node without parents keeps true, so evidence at a root and an equation without parents
    // qualify at once.
    for (int k = 0; k < parents.GetSize() && parentsFixed; k++) parentsFixed = fixedIndex_[parents[k]] >= 0;
    if (value->HasEvidence()) {
      // Forward sampling cannot condition a node on its observation; it can
      // only take the observation as given when nothing above it varies,
      // and where the fixed parents leave it possible: evidence of
      // probability 0 is the discretized network's to refuse.
      if (!parentsFixed || RulesOutItsEvidence(h)) return false;
      const VRK_discVal* discrete = dynamic_cast<const VRK_discVal*>(value);
      double x = 0.0;
      if (def->GetType() == VRK_nodeDef::kEquation || (discrete != nullptr && discrete->IsValueEvidence())) {
        value->GetContEvidence(x);
        SetValue(h, x);
        continue;
      }
      const VRK_discDef* states = static_cast<const VRK_discDef*>(def);
      // An outcome with an interval stands for a range, not for one number, so such a node is not
      // entered as fixed and Sample draws a number in the interval in each pass. Evidence further
      // down then meets a parent that varies, and Prepare declines.
      if (!states->HasIntervals()) SetValue(h, states->GetOutcomeValue(value->GetEvidence()));
      continue;
    }
    if (def->GetType() != VRK_nodeDef::kEquation || !parentsFixed) continue;
    VRK_equation* equation = static_cast<VRK_equation*>(def);
    // Random equations differ from pass to pass and are left to Sample, as is a node without an
    // evaluator, for which Sample returns -6.
    if (equation->GetEvaluator() == nullptr || equation->GetEquation().IsRandom()) continue;
    std::map<std::string, double> values;
    for (int k = 0; k < parents.GetSize(); k++)
      values[network_->GetNode(parents[k])->GetId()] = fixedValues_[fixedIndex_[parents[k]]];
    // A value that is no finite number is left to the passes, which count
    // it and refuse the node as they refuse any equation that gives no
    // valid sample, naming it.
    double x = 0.0;
    if (equation->EvaluateWithValues(values, &x) == 0 && std::isfinite(x)) SetValue(h, x);
  }
  return true;
}

// The parents must all be fixed already: the equation branch reads their slots in fixedValues_
// without testing for -1. Prepare ensures this by testing parentsFixed first.
bool VRK_eqNetSampler::RulesOutItsEvidence(int handle) const {
  VRK_node* node = network_->GetNode(handle);
  const VRK_nodeVal* value = node->GetValue();
  // An intervention sets the node from outside: its table does not apply.
  if (value->IsControlled()) return false;
  if (node->GetType() != VRK_nodeDef::kEquation) {
    const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
    const int outcome = value->GetEvidence();
    // The outcomes of a column lie next to each other from outcome 0 on, so adding the outcome to
    // the column's start gives its cell. Only an exact 0 rules the evidence out; a tiny
    // probability does not.
    return table != nullptr && outcome >= 0 && table->GetItem(GetColumnIndex(handle) + outcome) == 0;
  }
  // A deterministic equation gives one value from the fixed parents; the
  // observation rules itself out where it lies in another of the node's
  // intervals, as the discretized table, an indicator of that value's
  // interval, says. A random equation's table keeps every interval.
  VRK_equation* equation = static_cast<VRK_equation*>(node->GetDefinition());
  if (equation->GetEvaluator() == nullptr || equation->GetEquation().IsRandom()) return false;
  const VRK_intArray& parents = node->Parents();
  std::map<std::string, double> values;
  for (int k = 0; k < parents.GetSize(); k++)
    values[network_->GetNode(parents[k])->GetId()] = fixedValues_[fixedIndex_[parents[k]]];
  double given = 0.0, observed = 0.0;
  // Where the value cannot be computed, is not finite, or the observation cannot be read, there is
  // nothing to compare, and the evidence is let through.
  if (equation->EvaluateWithValues(values, &given) != 0 || !std::isfinite(given) ||
      value->GetContEvidence(observed) != 0)
    return false;
  equation->EnsureDiscretized();
  // Interval indices are compared, not numbers: with intervals ending at 1, 2 and 3, a computed
  // 1.2 agrees with an observed 1.9, but a computed 1.9 conflicts with an observed 2.1.
  return equation->FindInterval(given) != equation->FindInterval(observed);
}

// Each parent gives one coordinate, in parent order: a fixed equation parent the interval of its
// value, any other parent the outcome its evidence names. Parents must therefore be fixed or
// observed for the index to mean anything.
int VRK_eqNetSampler::GetColumnIndex(int handle) const {
  const VRK_node* node = network_->GetNode(handle);
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  const VRK_intArray& parents = node->Parents();
  VRK_intArray coordinates;
  for (int k = 0; k < parents.GetSize(); k++) {
    const VRK_node* parent = network_->GetNode(parents[k]);
    double x = 0.0;
    if (parent->GetType() == VRK_nodeDef::kEquation && GetFixedValue(parents[k], x))
      coordinates.Add(static_cast<const VRK_equation*>(parent->GetDefinition())->FindInterval(x));
    else
      coordinates.Add(parent->GetValue()->GetEvidence());
  }
  // The node's own outcome is the last coordinate. In a table of 3 parent states by 4 outcomes,
  // parent state 2 gives coordinates 2, 0 and index 8, and the column takes cells 8 to 11.
  coordinates.Add(0);
  return table->CoordinatesToIndex(coordinates);
}

// Discrete nodes need nothing here, as Prepare fixes them through evidence alone. Sample takes
// this path when every node is fixed, and then no pass is run.
void VRK_eqNetSampler::CommitFixedValues() {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    double x = 0.0;
    if (node->GetType() == VRK_nodeDef::kEquation && GetFixedValue(h, x))
      static_cast<VRK_equationEvaluation*>(node->GetValue())->SetSingleValue(x);
  }
}

const std::vector<uint64_t>& VRK_eqNetSampler::GetDescendants(int handle) {
  size_t slots = static_cast<size_t>(network_->GetLastNode() + 1);
  if (descendants_.size() < slots) descendants_.resize(slots);
  std::vector<uint64_t>& bits = descendants_[static_cast<size_t>(handle)];
  // An empty vector means not computed yet. A node without descendants gets a full-length vector
  // of zeros, so it is not looked up again.
  if (!bits.empty()) return bits;
  // Rounds up to whole words: 64 slots take 1 word, 65 take 2. Sample sizes its skip set the same
  // way, so the two can be combined word by word.
  bits.assign((slots + 63) / 64, 0);
  VRK_intArray list;
  network_->GetDescendants(handle, list);
  for (int i = 0; i < list.GetSize(); i++) SetBit(bits, list[i]);
  return bits;
}

int VRK_eqNetSampler::Sample(VRK_progress*) {
  if (fixedValues_.GetSize() == network_->GetNumberOfNodes()) {
    CommitFixedValues();
    return 0;
  }
  const VRK_intArray& order = network_->GetPartialOrder();
  int count = order.GetSize();
  int slots = network_->GetLastNode() + 1;
  // Records are laid out in partial order while parents are given as handles, so this maps a
  // handle to its record's index.
  std::vector<int> position(static_cast<size_t>(slots), -1);
  for (int i = 0; i < count; i++) position[static_cast<size_t>(order[i])] = i;
  int samples = network_->GetNumberOfSamples();
  bool reject = network_->GetOutlierRejection();

  VRK_networkEquationView view(network_);
  VRK_evalContext context(count);
  context.SetBinder(new VRK_networkEquationBinder(&context, &view, false));
  network_->ReseedRandGen();
  VRK_randGen& generator = *network_->GetRandGen();
  context.SetGenerator(&generator);

  // Records never move once made: the parents' state pointers point into them.
  std::vector<NodeRecord> records(static_cast<size_t>(count));
  for (int i = 0; i < count; i++) {
    NodeRecord& r = records[static_cast<size_t>(i)];
    int h = order[i];
    r.handle = h;
    r.node = network_->GetNode(h);
    r.contextIndex = context.AddVariable(r.node->GetId());
    double fixedValue = 0.0;
    bool fixed = GetFixedValue(h, fixedValue);
    const VRK_intArray& parents = r.node->Parents();
    // Parents come earlier in the order, so their contextIndex is already assigned when it is
    // copied here.
    for (int k = 0; k < parents.GetSize(); k++)
      r.parentIndices.push_back(records[static_cast<size_t>(position[static_cast<size_t>(parents[k])])].contextIndex);
    VRK_nodeDef* def = r.node->GetDefinition();
    if (def->GetType() == VRK_nodeDef::kEquation) {
      r.definition = static_cast<VRK_equation*>(def);
      r.value = static_cast<VRK_equationEvaluation*>(r.node->GetValue());
      r.expression = r.definition->GetEvaluator();
      if (r.expression == nullptr) return -6;
      const VRK_intArray& children = r.node->Children();
      for (int k = 0; k < children.GetSize() && !r.needsState; k++)
        r.needsState = network_->GetNode(children[k])->GetType() != VRK_nodeDef::kEquation;
      r.value->ResetSamples(samples);
      if (fixed) {
        r.fixed = true;
        context.SetVariableValue(r.contextIndex, fixedValue);
        // One sample stands for all passes, since the loop never evaluates a fixed node.
        r.value->AddSample(fixedValue);
        if (r.needsState) r.state = r.definition->FindInterval(fixedValue);
      } else {
        // The expression belongs to the definition and outlives this context, so a binding left
        // from another use comes off before the tree is bound here.
        VRK_unbindTree(r.expression);
        r.expression->Bind(context);
        r.lower = r.definition->GetLowerBound();
        r.upper = r.definition->GetUpperBound();
      }
      continue;
    }
    r.outcomes = def->GetNumberOfOutcomes();
    if (r.outcomes < 2) return -51;
    const VRK_discDef* discrete = static_cast<const VRK_discDef*>(def);
    if (discrete->HasIntervals()) discrete->GetIntervals(r.intervalBounds);
    for (int k = 0; k < r.outcomes; k++) r.outcomeValues.push_back(discrete->GetOutcomeValue(k));
    const VRK_nodeVal* value = r.node->GetValue();
    if (value->HasEvidence()) r.state = value->GetEvidence();
    if (fixed) {
      context.SetVariableValue(r.contextIndex, fixedValue);
      r.fixed = true;
      continue;
    }
    r.tableMatrix = def->GetExpandedDefinition();
    r.table = r.tableMatrix->GetItems().Items();
    if (value->HasEvidence()) {
      r.evidenceColumn = r.table + GetColumnIndex(h);
      continue;
    }
    r.counts.assign(static_cast<size_t>(r.outcomes), 0);
    // These are addresses, not copies: whatever state a parent takes during a pass is what the
    // child's table lookup reads later in the same pass.
    for (int k = 0; k < parents.GetSize(); k++)
      r.parentStates.push_back(&records[static_cast<size_t>(position[static_cast<size_t>(parents[k])])].state);
    r.parentStates.push_back(&kZero);
  }

  std::vector<uint64_t> skip(static_cast<size_t>(slots + 63) / 64, 0);
  bool skipping = false;
  double* values = context.Values();
  for (int s = 0; s < samples; s++) {
    // The set is cleared only after a pass that rejected something, which spares the others the
    // work.
    if (skipping) {
      std::fill(skip.begin(), skip.end(), 0);
      skipping = false;
    }
    for (int i = 0; i < count; i++) {
      NodeRecord& r = records[static_cast<size_t>(i)];
      // A skipped node keeps the value and state of an earlier pass. Nothing reads them, because
      // its own descendants are in the skip set as well.
      if (r.fixed || (skipping && TestBit(skip, r.handle))) continue;
      if (r.expression != nullptr) {
        double x = r.expression->EvaluateSigned(&context);
        bool finite = std::isfinite(x);
        if (!finite) {
          r.notNumbers++;
          // Kept for the first invalid value alone, and copied at once because the next pass
          // overwrites the parents' values.
          if (!r.parentIndices.empty() && r.firstInvalidInputs.empty())
            for (int index : r.parentIndices) r.firstInvalidInputs.push_back(values[index]);
        }
        // Without outlier rejection each value is taken, NaN included, and flows on to the
        // children. With it the bounds are inclusive: for 0 to 1, a value of 1 is kept and 1.01
        // dropped.
        if (!reject || (finite && x >= r.lower && x <= r.upper)) {
          values[r.contextIndex] = x;
          r.value->AddSample(x);
          if (r.needsState) r.state = finite ? r.definition->FindInterval(x) : -1;
          continue;
        }
        if (finite) r.outside++;
        // Nothing below a rejected value is drawn in this pass.
        const std::vector<uint64_t>& below = GetDescendants(r.handle);
        // Several nodes can be rejected in one pass, so their descendants are merged into the set
        // instead of replacing it.
        for (size_t w = 0; w < skip.size(); w++) skip[w] |= below[w];
        skipping = true;
        continue;
      }
      if (r.evidenceColumn != nullptr) {
        // There is one bound more than there are intervals: 4 bounds make 3 intervals.
        int n = static_cast<int>(r.intervalBounds.size()) - 1;
        values[r.contextIndex] = generator.SampleInterval(r.state, n, r.intervalBounds.data(), r.evidenceColumn);
        continue;
      }
      bool known = true;
      // The last pointer is left out, as it leads to the constant own coordinate and not to a
      // parent.
      for (size_t k = 0; k + 1 < r.parentStates.size() && known; k++) known = *r.parentStates[k] >= 0;
      if (!known) {
        // Discrete children see the -1 and equation children the NaN, so neither takes the
        // previous pass's result for a current one. The pass is not counted for this node.
        r.state = -1;
        values[r.contextIndex] = VRK_quietNaN();
        continue;
      }
      const double* column = r.table + r.tableMatrix->CoordinatesToIndexIndirect(r.parentStates.data());
      r.state = VRK_findCumulativeIndex(column, r.outcomes, generator.Uniform01());
      values[r.contextIndex] =
          r.intervalBounds.empty()
              ? r.outcomeValues[static_cast<size_t>(r.state)]
              : generator.SampleInterval(r.state, r.outcomes, r.intervalBounds.data(), column);
      r.counts[static_cast<size_t>(r.state)]++;
    }
  }

  bool logged = false;
  Finish(records, logged);
  return logged ? -5 : 0;
}

namespace {

// Why an equation node got no valid sample, after ": ".
template <class Record>
std::string SamplesLostText(const Record& r) {
  // Both counters at 0 mean the equation was never evaluated, since a computed value that was not
  // kept raises one of them. That leaves a rejected ancestor in each pass as the cause.
  std::string text = ": ";
  if (r.notNumbers == 0 && r.outside == 0) return text + "no value was computed, as a node above it had none";
  if (r.outside == 0) return text + "every value its equation gave was not a number (NaN or infinite)";
  std::string bounds = " lay outside its bounds ";
  VRK_appendDouble(bounds, r.lower);
  bounds += " to ";
  VRK_appendDouble(bounds, r.upper);
  bounds += ", which outlier rejection drops";
  if (r.notNumbers == 0) return text + "every value its equation gave" + bounds;
  return text + "of the values its equation gave, " + std::to_string(r.notNumbers) +
         " were not numbers (NaN or infinite) and " + std::to_string(r.outside) + bounds;
}

}  // namespace

void VRK_eqNetSampler::Finish(std::vector<NodeRecord>& records, bool& logged) {
  for (NodeRecord& r : records) {
    bool failed = false;
    if (r.value != nullptr) {
      failed = r.value->FinishSampling() == -5;
    } else if (!r.fixed && r.evidenceColumn == nullptr) {
      // Passes that skipped the node or lacked a parent state are not in the counts, so the
      // divisor is their sum and not the number of samples: counts of 30 and 50 out of 100 passes
      // give 0.375 and 0.625.
      long long total = 0;
      for (int c : r.counts) total += c;
      VRK_nodeVal* value = r.node->GetValue();
      if (total > 0) {
        VRK_matrix* table = value->GetMatrix();
        table->SetupChecked(&r.outcomes, 1);
        for (int k = 0; k < r.outcomes; k++)
          (*table)[k] = static_cast<double>(r.counts[static_cast<size_t>(k)]) / static_cast<double>(total);
        value->MarkValid();
      } else {
        value->MarkInvalid();
        failed = true;
      }
    }
    // A failed node does not end the loop: each one gets its own message, and Sample returns -5
    // once for all of them.
    if (!failed) continue;
    std::string message = std::string("No valid samples were generated for node ") + r.node->GetId();
    if (r.value != nullptr) message += SamplesLostText(r);
    if (!r.firstInvalidInputs.empty()) {
      message += ". First invalid sample generated with the following inputs:";
      const VRK_intArray& parents = r.node->Parents();
      // The inputs were recorded through parentIndices, which follows the order of Parents(), so
      // entry k belongs to parent k.
      for (int k = 0; k < parents.GetSize(); k++) {
        message += " ";
        message += network_->GetNode(parents[k])->GetId();
        message += "=";
        VRK_appendDouble(message, r.firstInvalidInputs[static_cast<size_t>(k)]);
      }
    }
    network_->GetLogger()->Error(-5, message.c_str());
    logged = true;
  }
}
