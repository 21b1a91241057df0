/*
 * Reads the value of an equation node on behalf of the natives, viewing the generic node value as
 * an equation evaluation. That value takes one of two forms, a discretized table or a set of
 * samples, and the item reader picks between them at each call. Nothing is cached here.
 */
#include "jni/equation_value_access.h"

#include "equations/equation_value.h"
#include "foundation/matrix.h"
#include "jni/glue/java_arrays.h"

namespace {

// The natives reach these only for values of type 8 (their definition-type
// check comes first), so the cast is safe.
const VRK_equationEvaluation& AsEquationValue(const VRK_nodeVal& value) {
  return static_cast<const VRK_equationEvaluation&>(value);
}

}  // namespace

bool IsEquationValueDiscretized(const VRK_nodeVal& value) { return AsEquationValue(value).HasDiscretizedValue(); }

jdoubleArray NewJavaEquationValueItems(JNIEnv* env, const VRK_nodeVal& value) {
  const VRK_equationEvaluation& eval = AsEquationValue(value);
  // The table is tested first, so the samples are not consulted once a discretized value exists.
  if (eval.HasDiscretizedValue()) {
    const VRK_matrix* table = eval.GetMatrix();
    return NewJavaDoubleArray(env, table->GetItems().Items(), table->GetSize());
  }
  // With no spread, one number stands for the samples: a mean of 4.5 gives a one-element array. A
  // NaN deviation is not equal to 0.0, so it falls through to the full sample list.
  if (eval.GetSampleStdDev() == 0.0) {
    double mean = eval.GetSampleMean();
    return NewJavaDoubleArray(env, &mean, 1);
  }
  return NewJavaDoubleArray(env, eval.GetSamples());
}

void EquationSampleStats(const VRK_nodeVal& value, double out[4]) {
  AsEquationValue(value).GetSampleStats(&out[0], &out[1], &out[2], &out[3]);
}

// The code is returned, not raised, so the caller has to turn a negative one into an error.
int EquationSampleHistogram(const VRK_nodeVal& value, int binCount, std::vector<int>& counts, double low,
                            double high) {
  return AsEquationValue(value).GetHistogram(binCount, counts, low, high);
}
