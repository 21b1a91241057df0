// The intervals through which the discrete part of the engine sees an
// equation node: discrete children have one dimension of this node's
// interval count, evidence values map to an interval, and a type change
// turns the intervals into outcomes.
#include <cmath>
#include <limits>
#include <new>
#include <set>

#include "equations/equation_def.h"
#include "foundation/identifiers.h"
#include "network/network.h"
#include "network/update_scope.h"

namespace {

bool IsFinite(double x) { return std::isfinite(x); }

}  // namespace

int VRK_equation::FindInterval(double x) const {
  int n = GetNumberOfIntervals();
  if (n < 2) return 0;
  for (int i = 0; i < n - 1; i++)
    if (intervals_[static_cast<size_t>(i)].upper > x) return i;
  return n - 1;
}

int VRK_equation::SetDiscIntervals(const std::vector<VRK_discInterval>& intervals, double lower, double upper) {
  int n = static_cast<int>(intervals.size());
  if (n == 0) {
    // Bounds that could not hold an interval are refused before anything goes.
    if (std::isnan(lower) || std::isnan(upper) || lower > upper) return -2;
    int status = ClearDiscIntervals();
    if (status == 0) {
      lower_ = lower;
      upper_ = upper;
    }
    return status;
  }
  if (n == 1) return -2;
  std::set<std::string> made;
  for (int i = 0; i < n; i++) {
    std::string id = intervals[static_cast<size_t>(i)].label;
    VRK_makeValidIdNumbered(id, i);
    if (!made.insert(id).second) return -32;
  }
  for (int i = 0; i + 2 < n; i++)
    if (!(intervals[static_cast<size_t>(i)].upper < intervals[static_cast<size_t>(i) + 1].upper)) return -4;
  if (!(lower < intervals[0].upper)) return -4;
  if (!(intervals[static_cast<size_t>(n) - 2].upper < upper)) return -4;

  VRK_updateScope scope(GetNetwork(), true);
  std::vector<VRK_discInterval> old(intervals_);
  ApplyIntervals(intervals, lower, upper);
  int oldCount = static_cast<int>(old.size());
  if (oldCount > 0 && oldCount != n) {
    std::vector<int> positions;
    if (n > oldCount)
      FindChangedIntervals(old, intervals_, positions);
    else
      FindChangedIntervals(intervals_, old, positions);
    const VRK_intArray& children = GetChildren();
    for (int c = 0; c < children.GetSize(); c++) {
      VRK_nodeDef* child = GetDefinitionOf(children[c]);
      if (child == nullptr || child->GetType() == kEquation) continue;
      if (n > oldCount) {
        for (size_t k = 0; k < positions.size(); k++) child->AddParentOutcome(GetHandle(), positions[k]);
      } else {
        for (size_t k = positions.size(); k-- > 0;) child->RemoveParentOutcome(GetHandle(), positions[k]);
      }
    }
  }
  GetNetwork()->NotifyDiscretizationChanged(GetHandle());
  return 0;
}

void VRK_equation::ApplyIntervals(const std::vector<VRK_discInterval>& intervals, double lower, double upper) {
  lower_ = lower;
  upper_ = upper;
  intervals_ = intervals;
  intervals_.back().upper = upper_;
  DropDiscretizedCpt();
  DropChildrenCpts();
  RefreshValue();
}

int VRK_equation::ClearDiscIntervals() {
  if (intervals_.empty()) return -2;
  const VRK_intArray& children = GetChildren();
  for (int c = 0; c < children.GetSize(); c++) {
    const VRK_nodeDef* child = GetDefinitionOf(children[c]);
    if (child != nullptr && child->GetNumberOfOutcomes() > 1) return -51;
  }
  intervals_.clear();
  DropDiscretizedCpt();
  DropChildrenCpts();
  RefreshValue();
  return 0;
}

void VRK_equation::FindChangedIntervals(const std::vector<VRK_discInterval>& shorter,
                                        const std::vector<VRK_discInterval>& longer, std::vector<int>& positions) {
  positions.clear();
  int nS = static_cast<int>(shorter.size()), nL = static_cast<int>(longer.size());
  int missing = nL - nS;
  int i = 0, j = 0, k = 0;
  while (i < nS && k < missing && j < nL) {
    double s = shorter[static_cast<size_t>(i)].upper, l = longer[static_cast<size_t>(j)].upper;
    if (s > l) {
      positions.push_back(i + k);
      j++;
      k++;
    } else {
      if (s == l) j++;
      i++;
    }
  }
  for (int p = i + k; p < i + missing; p++) positions.push_back(p);
}

int VRK_equation::SetUniformDiscIntervals(int count) {
  if (!IsFinite(lower_) || !IsFinite(upper_)) return -2;
  if (count < 2) return -19;
  // Any count is accepted as long as memory lasts: a count nobody can hold
  // answers "OUT OF MEMORY" instead of throwing.
  try {
    std::vector<VRK_discInterval> intervals(static_cast<size_t>(count));
    for (int k = 1; k <= count; k++)
      intervals[static_cast<size_t>(k) - 1].upper = k * (upper_ - lower_) * (1.0 / count) + lower_;
    return SetDiscIntervals(intervals, lower_, upper_);
  } catch (const std::bad_alloc&) {
    return -42;
  }
}

void VRK_equation::EnsureDiscretized() {
  if (!intervals_.empty()) return;
  double lower = lower_, upper = upper_;
  if (equation_.IsConstant()) {
    lower = -std::numeric_limits<double>::infinity();
    upper = std::numeric_limits<double>::infinity();
  }
  double split;
  bool lowFinite = IsFinite(lower), highFinite = IsFinite(upper);
  if (lowFinite && highFinite)
    split = (upper + lower) * 0.5;
  else if (lowFinite)
    split = lower > 0 ? 2 * lower : (lower < 0 ? -lower : 1.0);
  else if (highFinite)
    split = upper > 0 ? -upper : (upper < 0 ? 2 * upper : -1.0);
  else
    split = 0.0;
  std::vector<VRK_discInterval> intervals;
  intervals.emplace_back("State0", split);
  intervals.emplace_back("State1", upper);
  int status = SetDiscIntervals(intervals, lower, upper);
  std::string message = std::string("Equation node ") + GetNodeId();
  // Only a discretization that happened is reported as one; equal bounds
  // leave no room for two intervals.
  if (status == 0)
    GetNetwork()->GetLogger()->Error(-19, (message + " was discretized.").c_str());
  else
    GetNetwork()->GetLogger()->Error(status, (message + " could not be discretized.").c_str());
}

int VRK_equation::GetNumberOfDiscreteStates() const {
  if (intervals_.empty()) {
    // Children size their dimension of this node with this call, so the
    // node is discretized on first use; the definition itself is not const
    // to anyone who owns it.
    VRK_relevanceSuspender suspender(GetNetwork());
    const_cast<VRK_equation*>(this)->EnsureDiscretized();
  }
  return GetNumberOfIntervals();
}

void VRK_equation::GetDiscBounds(std::vector<double>& out) const {
  out.clear();
  if (intervals_.empty()) return;
  out.reserve(intervals_.size() + 1);
  out.push_back(lower_);
  for (const VRK_discInterval& interval : intervals_) out.push_back(interval.upper);
}

void VRK_equation::GetDiscBounds(double* out) const {
  if (intervals_.empty() || out == nullptr) return;
  out[0] = lower_;
  for (size_t i = 0; i < intervals_.size(); i++) out[i + 1] = intervals_[i].upper;
}
