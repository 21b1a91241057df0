// What the value natives read of the value of an equation node (value type
// 8): whether it is discretized, its items for getNodeValue (copied straight
// into a Java array, as samples can be many), its sample
// statistics and histogram. Kept apart so that the natives depend on the
// equation subsystem through these four calls only.
#ifndef TARSK_JNI_EQUATION_VALUE_ACCESS_H
#define TARSK_JNI_EQUATION_VALUE_ACCESS_H

#include <jni.h>

#include <vector>

class VRK_nodeVal;

// Its discretized value matrix has at least one dimension.
bool IsEquationValueDiscretized(const VRK_nodeVal& value);
// A new double[] of the discretized probabilities; else of the sample mean
// alone when the samples' standard deviation is 0; else of every sample of
// the last update in order.
jdoubleArray NewJavaEquationValueItems(JNIEnv* env, const VRK_nodeVal& value);
// Mean, standard deviation, minimum and maximum of the finite samples.
void EquationSampleStats(const VRK_nodeVal& value, double out[4]);
// The engine's histogram of the samples: 0 or its negative code.
int EquationSampleHistogram(const VRK_nodeVal& value, int binCount, std::vector<int>& counts, double low,
                            double high);

#endif
