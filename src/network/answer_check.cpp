// The last look at what an update answers: a number that is not finite (a
// NaN, or an infinity) is no posterior, expected utility or mean, whichever
// algorithm or solver computed it, and the update that would answer it
// fails instead, naming the node. One pass over the values' entries.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const char* Kind(double x) { return std::isnan(x) ? "NaN (not a number)" : "infinite"; }

// Whether every item is finite, read from the bits (a NaN or an infinity
// has every exponent bit set): the loop over a table has no branch, and no
// arithmetic that could raise a floating-point flag.
bool AllFinite(const double* items, int n) {
  const uint64_t exponent = 0x7FF0000000000000ull;
  int bad = 0;
  for (int i = 0; i < n; i++) {
    uint64_t bits;
    std::memcpy(&bits, items + i, sizeof bits);
    bad += (bits & exponent) == exponent;
  }
  return bad == 0;
}

// What is wrong with the value, or nothing when every number it answers is
// finite.
std::string FaultOf(const VRK_node& node, const VRK_nodeVal& value) {
  if (value.GetType() == VRK_nodeVal::kEquationEvaluation &&
      !static_cast<const VRK_equationEvaluation&>(value).HasDiscretizedValue()) {
    // Samples that are not numbers are counted out of the statistics; the
    // mean they leave is what the node answers. (A discretized value
    // answers its intervals' probabilities, checked below; the mean it
    // gives over intervals that reach an infinite bound is no answer of
    // the update.)
    double mean = 0.0;
    if (value.GetMean(mean) == 0 && !std::isfinite(mean)) return std::string("its mean is ") + Kind(mean);
  }
  const VRK_matrix* table = value.GetMatrix();
  if (table == nullptr) return std::string();
  const double* items = table->GetItems().Items();
  const int size = table->GetSize();
  if (AllFinite(items, size)) return std::string();
  for (int i = 0; i < size; i++) {
    if (std::isfinite(items[i])) continue;
    std::string text = "entry " + std::to_string(i) + " of its value";
    const VRK_idArray* ids = node.GetDefinition()->GetOutcomeIds();
    const int dimensions = table->GetNumberOfDimensions();
    const int outcomes = dimensions > 0 ? table->GetSizeOfDimension(dimensions - 1) : 0;
    const char* outcome = ids != nullptr && outcomes == ids->GetSize() ? ids->Subscript(i % outcomes) : nullptr;
    if (outcome != nullptr) text += std::string(" (outcome '") + outcome + "')";
    return text + " is " + Kind(items[i]);
  }
  return std::string();
}

}  // namespace

int VRK_network::RefuseNonFiniteAnswers(bool wantedOnly) {
  const bool targets = wantedOnly && targetCount_ > 0;
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    const VRK_nodeVal* value = node->GetValue();
    // With targets, what is neither a target nor evidence goes back to what
    // it was (update_rollback.h): it is no answer of this update.
    if (targets && !node->IsTarget() && !value->HasEvidence()) continue;
    if (!value->IsValid()) continue;
    const std::string fault = FaultOf(*node, *value);
    if (fault.empty()) continue;
    // The memo must not answer the next update with what goes back.
    exactMemo_.Forget();
    const char* id = node->GetId();
    const std::string text = std::string("The update computed no finite number for node '") + (id != nullptr ? id : "") +
                             "': " + fault + ", which no answer may be";
    return logger_->Error(-5, text.c_str());
  }
  return 0;
}
