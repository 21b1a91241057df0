// The discretized CPT of an equation node: P(interval | parents' states),
// estimated by sampling the equation for every configuration of the states
// of its parents, with the parents that are known (evidence, constant
// equations) held fixed. Inference treats the node as a discrete node over
// its intervals through this table; a type change into a discrete node takes
// it as the new table.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "definitions/conversion_data.h"
#include "definitions/disc_def.h"
#include "definitions/disc_val.h"
#include "definitions/outcome_info.h"
#include "equations/binders.h"
#include "equations/equation_def.h"
#include "equations/eval_context.h"
#include "equations/expression.h"
#include "foundation/discretized_stats.h"
#include "foundation/double_array.h"
#include "foundation/id_array.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"
#include "foundation/user_properties.h"
#include "network/equation_network_view.h"
#include "network/network.h"
#include "network/node.h"

// The working record of one computation: the parents' roles (dimension,
// sampled inside a fixed evidence interval, or fixed at a value), the
// context the evaluator is bound to, and the generator of the draws.
class VRK_cptSampler {
 public:
  struct Parent {
    const VRK_nodeDef* definition = nullptr;
    int variable = -1;
    // Dimension of the table, -1 for a parent drawn inside its evidence
    // interval in every sample.
    int dimension = -1;
    std::vector<double> bounds;
    // A discrete parent without intervals: its state's outcome value.
    bool useOutcomeValue = false;
    VRK_intervalSampler sampler;
  };

  explicit VRK_cptSampler(VRK_equation* definition)
      : definition_(definition),
        generator_(definition->GetNetwork()->GetRandSeed()),
        view_(definition->GetNetwork()),
        context_(static_cast<int>(definition->GetParents().GetSize())) {}

  // 0; -4 when the node or a parent that becomes a dimension has no
  // intervals; -6 when a constant parent cannot be evaluated.
  int Prepare(bool useEvidence);
  // Fills the table (the parents' dimensions and the intervals last) with
  // the evaluator bound to this sampler's context; logs a problem report.
  void Fill(VRK_expression* evaluator, VRK_matrix& table);

  VRK_evalContext& Context() { return context_; }
  const VRK_intArray& Sizes() const { return sizes_; }
  const std::vector<VRK_fixedParent>& Snapshot() const { return snapshot_; }

 private:
  void Fix(int variable, int handle, double value);

  VRK_equation* definition_;
  VRK_randGen generator_;
  VRK_networkEquationView view_;
  VRK_evalContext context_;
  VRK_intArray sizes_;
  std::vector<Parent> parents_;
  std::vector<VRK_fixedParent> snapshot_;
};

namespace {

bool SameSnapshot(const std::vector<VRK_fixedParent>& a, const std::vector<VRK_fixedParent>& b, bool handles) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (handles && a[i].handle != b[i].handle) return false;
    if (a[i].kind != b[i].kind || !(a[i].first == b[i].first) || !(a[i].second == b[i].second)) return false;
  }
  return true;
}

// Both snapshots fix the parents at the same positions of their parent lists.
bool SameFixedPositions(const std::vector<VRK_fixedParent>& a, const VRK_intArray& aParents,
                        const std::vector<VRK_fixedParent>& b, const VRK_intArray& bParents) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (aParents.FindPosition(a[i].handle) != bParents.FindPosition(b[i].handle)) return false;
  return true;
}

// The plate node a slice copy was made from: the number before the blank of
// its "VRK_PLATE_NODE" property; -1 when the node is no slice copy.
int PlateNodeOf(const VRK_node* node) {
  const VRK_userProperties& properties = node->Header().GetUserProperties();
  int index = properties.FindProperty("VRK_PLATE_NODE");
  if (index < 0) return -1;
  const char* value = properties.GetValue(index);
  if (value == nullptr) return -1;
  const char* blank = std::strchr(value, ' ');
  if (blank == nullptr) return -1;
  std::string number(value, static_cast<size_t>(blank - value));
  int handle = -1;
  return VRK_parseInt(number.c_str(), handle) == 0 ? handle : -1;
}

}  // namespace

void VRK_cptSampler::Fix(int variable, int handle, double value) {
  context_.SetVariableValue(variable, value);
  snapshot_.push_back(VRK_fixedParent{handle, 0, value, 0.0});
}

int VRK_cptSampler::Prepare(bool useEvidence) {
  definition_->EnsureDiscretized();
  if (definition_->GetNumberOfIntervals() < 2) return -4;
  VRK_network* network = definition_->GetNetwork();
  context_.SetBinder(new VRK_networkEquationBinder(&context_, &view_, false));
  context_.SetGenerator(&generator_);
  const VRK_intArray& parents = definition_->GetParents();
  for (int i = 0; i < parents.GetSize(); i++) {
    int handle = parents[i];
    const VRK_node* node = network->GetNode(handle);
    const VRK_nodeDef* def = node->GetDefinition();
    const VRK_nodeVal* value = node->GetValue();
    int variable = context_.AddVariable(node->GetId());
    bool evidence = useEvidence && value->HasEvidence();
    double x = 0.0;
    Parent entry;
    entry.definition = def;
    entry.variable = variable;
    if (def->GetNumberOfOutcomes() < 2) {
      if (def->GetType() != VRK_nodeDef::kEquation) return -4;
      VRK_equation* equation = const_cast<VRK_equation*>(static_cast<const VRK_equation*>(def));
      if (evidence) {
        value->GetContEvidence(x);
        Fix(variable, handle, x);
        continue;
      }
      if (useEvidence && equation->GetEquation().IsConstant()) {
        if (equation->EvaluateConstant(&x) != 0) return -6;
        Fix(variable, handle, x);
        continue;
      }
      equation->EnsureDiscretized();
      int n = equation->GetNumberOfIntervals();
      if (n < 2) return -4;
      equation->GetDiscBounds(entry.bounds);
      entry.dimension = sizes_.GetSize();
      sizes_.Add(n);
      parents_.push_back(entry);
      continue;
    }
    const VRK_discDef* discrete = static_cast<const VRK_discDef*>(def);
    if (!evidence) {
      entry.dimension = sizes_.GetSize();
      sizes_.Add(def->GetNumberOfOutcomes());
      if (discrete->HasIntervals())
        discrete->GetIntervals(entry.bounds);
      else
        entry.useOutcomeValue = true;
      parents_.push_back(entry);
      continue;
    }
    const VRK_discVal* discreteValue = dynamic_cast<const VRK_discVal*>(value);
    if (discreteValue != nullptr && discreteValue->IsValueEvidence() && value->GetContEvidence(x) == 0) {
      Fix(variable, handle, x);
      continue;
    }
    int outcome = value->GetEvidence();
    if (!discrete->HasIntervals()) {
      Fix(variable, handle, discrete->GetOutcomeValue(outcome));
      continue;
    }
    double lo = 0.0, hi = 0.0;
    discrete->GetIntervals(entry.bounds);
    discrete->GetInterval(outcome, lo, hi);
    entry.sampler.Init(outcome, entry.bounds.data(), static_cast<int>(entry.bounds.size()), nullptr);
    parents_.push_back(entry);
    snapshot_.push_back(VRK_fixedParent{handle, 1, lo, hi});
  }
  return 0;
}

void VRK_cptSampler::Fill(VRK_expression* evaluator, VRK_matrix& table) {
  VRK_network* network = definition_->GetNetwork();
  int n = definition_->GetNumberOfIntervals();
  int samples = network->GetNumberOfDiscretizationSamples();
  double lo = definition_->GetLowerBound(), hi = definition_->GetUpperBound();
  bool avoidZero = network->GetZeroAvoidance() && !evaluator->IsDeterministic();
  int configurations = table.GetSize() / n;
  int dimensions = sizes_.GetSize();
  std::vector<int> coordinates(static_cast<size_t>(dimensions), 0);
  std::vector<double> counts(static_cast<size_t>(n));
  long long underflows = 0, overflows = 0, invalid = 0, total = 0;
  int emptyRows = 0;
  double smallest = std::numeric_limits<double>::max(), largest = -std::numeric_limits<double>::max();
  double* values = context_.Values();
  double* items = table.GetItems().Items();

  for (int row = 0; row < configurations; row++) {
    for (Parent& parent : parents_) {
      if (parent.dimension < 0) continue;
      int state = coordinates[static_cast<size_t>(parent.dimension)];
      if (parent.useOutcomeValue)
        values[parent.variable] = static_cast<const VRK_discDef*>(parent.definition)->GetOutcomeValue(state);
      else
        parent.sampler.Init(state, parent.bounds.data(), static_cast<int>(parent.bounds.size()), nullptr);
    }
    std::fill(counts.begin(), counts.end(), 0.0);
    int valid = 0;
    for (int s = 0; s < samples; s++) {
      for (const Parent& parent : parents_)
        if (!parent.useOutcomeValue) values[parent.variable] = parent.sampler.Sample(generator_);
      double v = evaluator->EvaluateSigned(&context_);
      // A NaN is no value at all: it is neither below nor above the bounds
      // and belongs to no interval.
      if (std::isnan(v)) {
        invalid++;
      } else if (v < lo) {
        underflows++;
        if (v < smallest) smallest = v;
      } else if (v > hi) {
        overflows++;
        if (v > largest) largest = v;
      } else {
        counts[static_cast<size_t>(definition_->FindInterval(v))] += 1.0;
        valid++;
      }
    }
    total += valid;
    if (valid == 0) {
      emptyRows++;
      std::fill(counts.begin(), counts.end(), 1.0);
      valid = n;
    } else if (avoidZero) {
      for (double& count : counts)
        if (count == 0.0) {
          count = 1.0;
          valid++;
        }
    }
    double scale = 1.0 / valid;
    double* out = items + static_cast<size_t>(row) * static_cast<size_t>(n);
    for (int k = 0; k < n; k++) {
      double count = counts[static_cast<size_t>(k)];
      out[k] = count >= 1.0 ? count * scale : 0.0;
    }
    for (int d = dimensions - 1; d >= 0; d--) {
      if (++coordinates[static_cast<size_t>(d)] < sizes_[d]) break;
      coordinates[static_cast<size_t>(d)] = 0;
    }
  }

  if (underflows == 0 && overflows == 0 && invalid == 0 && emptyRows == 0) return;
  std::string report = "Discretization problem in node ";
  report += definition_->GetNodeId();
  report += ":";
  if (underflows > 0) {
    report += "  Underflow samples: " + std::to_string(underflows) + ", min=";
    VRK_appendDouble(report, smallest);
    report += " loBound=";
    VRK_appendDouble(report, lo);
  }
  if (overflows > 0) {
    report += "  Overflow samples: " + std::to_string(overflows) + ", max=";
    VRK_appendDouble(report, largest);
    report += " hiBound=";
    VRK_appendDouble(report, hi);
  }
  if (invalid > 0) report += "  Invalid samples: " + std::to_string(invalid);
  if (underflows > 0 || overflows > 0 || invalid > 0)
    report += "  Total valid samples: " + std::to_string(total) + " of " +
              std::to_string(static_cast<long long>(samples) * configurations);
  if (emptyRows > 0)
    report += "  CPT configs with no valid samples: " + std::to_string(emptyRows) + " of " +
              std::to_string(configurations);
  network->GetLogger()->Error(-4, report.c_str());
}

int VRK_equation::ComputeDiscretizedCpt(bool useEvidence) {
  VRK_expression* evaluator = GetEvaluator();
  if (evaluator == nullptr) {
    DropDiscretizedCpt();
    return -6;
  }
  VRK_cptSampler sampler(this);
  int status = sampler.Prepare(useEvidence);
  if (status != 0) {
    DropDiscretizedCpt();
    return status;
  }
  if (snapshot_ && cpt_ && SameSnapshot(*snapshot_, sampler.Snapshot(), true)) return 0;
  VRK_unbindTree(evaluator);
  evaluator->Bind(sampler.Context());
  DropDiscretizedCpt();
  RefreshValue();
  VRK_intArray sizes(sampler.Sizes());
  sizes.Add(GetNumberOfIntervals());
  std::unique_ptr<VRK_matrix> table(new VRK_matrix(sizes));
  sampler.Fill(evaluator, *table);
  cpt_ = std::move(table);
  snapshot_.reset(new std::vector<VRK_fixedParent>(sampler.Snapshot()));
  return 0;
}

const VRK_matrix* VRK_equation::FindSharedCpt() {
  VRK_network* network = GetNetwork();
  int plate = PlateNodeOf(network->GetNode(GetHandle()));
  if (plate < 0) return nullptr;
  std::unique_ptr<VRK_cptSampler> sampler;
  for (int h = network->GetFirstNode(); h >= 0; h = network->GetNextNode(h)) {
    if (h == GetHandle()) continue;
    const VRK_node* node = network->GetNode(h);
    if (node->GetType() != kEquation || PlateNodeOf(node) != plate) continue;
    const VRK_equation* candidate = static_cast<const VRK_equation*>(node->GetDefinition());
    if (!candidate->cpt_ || !candidate->snapshot_) continue;
    if (!sampler) {
      sampler.reset(new VRK_cptSampler(this));
      if (sampler->Prepare(true) != 0) return nullptr;
    }
    // Different copies have different parents: the fixed values count, and
    // which of the parents (by position) each one fixes, since the others
    // are the table's dimensions.
    if (SameSnapshot(*candidate->snapshot_, sampler->Snapshot(), false) &&
        SameFixedPositions(*candidate->snapshot_, candidate->GetParents(), sampler->Snapshot(), GetParents()))
      return candidate->cpt_.get();
  }
  return nullptr;
}

const VRK_matrix* VRK_equation::GetDiscretizedCpt() {
  const VRK_matrix* shared = FindSharedCpt();
  if (shared != nullptr) return shared;
  if (ComputeDiscretizedCpt(true) != 0) return nullptr;
  return cpt_.get();
}

void VRK_equation::FillConversionData(VRK_conversionData& data) {
  int n = GetNumberOfIntervals();
  if (n == 0) return;
  VRK_idArray* ids = new VRK_idArray();
  bool anyEmpty = false;
  std::vector<std::string> labels;
  for (const VRK_discInterval& interval : intervals_) {
    anyEmpty = anyEmpty || interval.label.empty();
    labels.push_back(interval.label);
  }
  if (anyEmpty)
    ids->FillEmpty(n);
  else
    VRK_makeIdArray(labels, *ids);
  data.outcomeIds = ids;
  data.idsOwned = true;

  VRK_doubleArray* bounds = new VRK_doubleArray();
  std::vector<double> list;
  GetDiscBounds(list);
  for (double b : list) bounds->Add(b);
  data.discretization = bounds;
  data.discretizationOwned = true;

  if (ComputeDiscretizedCpt(false) == 0) {
    data.table = cpt_.get();
    data.tableOwned = false;
  }

  const VRK_node* node = GetNetwork()->GetNode(GetHandle());
  bool fault = node != nullptr && node->GetDiagType() == VRK_node::kDiagTarget;
  if (!HasDefaultValue() && !fault) return;
  VRK_outcomeInfoSet* infos = new VRK_outcomeInfoSet(n);
  if (HasDefaultValue()) infos->defaultOutcome = FindInterval(defaultValue_);
  // An interval is a fault state unless it lies inside the nominal range;
  // the rule is the same whichever nominal bounds are finite.
  if (fault)
    for (int i = 0; i < n; i++)
      infos->records[static_cast<size_t>(i)].fault =
          !(nominalUpper_ >= list[static_cast<size_t>(i) + 1] && nominalLower_ <= list[static_cast<size_t>(i)]);
  data.outcomeInfos = infos;
  data.infosOwned = true;
}
