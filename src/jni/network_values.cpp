// tarsk.Network: a node's value (beliefs, expected utilities, policy values,
// or what an equation node's samples give), its means and deviations, the
// sample statistics of equation nodes and the value's indexing parents.
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "jni/equation_value_access.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/node_refusals.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The value of an equation node whose samples are wanted: valid and not
// discretized.
const VRK_nodeVal& SampledEquationValue(const VRK_network* net, int handle) {
  // The type check comes first because the lines below use the node and its value without testing
  // for null, and because the discretization query is meant for equation values.
  CheckDefinitionType(net, handle, VRK_nodeDef::kEquation, "Equation");
  const VRK_node* node = net->GetNode(handle);
  const VRK_nodeVal& value = *node->GetValue();
  // Validity is tested before discretization, so a node that merely needs an update is reported as
  // such and not as one without samples.
  if (!value.IsValid())
    throw std::runtime_error("Value of node " + NodeIdText(node) +
                             " is not valid: update the beliefs (updateBeliefs) to compute it");
  if (IsEquationValueDiscretized(value))
    throw std::runtime_error("Node " + NodeIdText(node) + " was discretized and has no samples");
  // The reference points to the value held by the node, so callers use it at once, before anything
  // changes the network.
  return value;
}

}  // namespace

// An invalid value throws instead of giving stale numbers. A valid one takes one of two paths: an
// equation evaluation is converted by its own helper, and any other value is read from its table.
JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeValue__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    const VRK_nodeVal& value = *n->GetValue();
    if (!value.IsValid())
      throw std::runtime_error("Value not valid - node '" + NodeIdText(n) + "': " + InvalidValueRemedy(n));
    // This kind is handled before GetMatrix is asked, so the missing-table error below concerns
    // only the other kinds of value.
    if (value.GetType() == VRK_nodeVal::kEquationEvaluation) return NewJavaEquationValueItems(env, value);
    const VRK_matrix* table = value.GetMatrix();
    // The status -51 is chosen here and does not come from an engine call: GetMatrix reports a
    // missing table by a null pointer alone.
    if (!table) ThrowEngineError("GetValue", -51, NodeKindSentence(n) + ", whose value holds no table");
    // The table is handed over as one flat array without its dimensions. The nodes that index it
    // come from getValueIndexingParents.
    return NewJavaDoubleArray(env, table->GetItems());
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeValue__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jstring node) {
  // WithNodeId turns the identifier into a handle and calls the handle version, which holds the
  // checks and the Guard. The other identifier overloads below work the same way, passing any
  // further arguments along unchanged.
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeValue__I);
}

// -4 when the value is not valid, -3 when the node has no discretization.
JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeMean__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    double mean = 0.0;
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    // No IsValid test is made beforehand, unlike in getNodeValue: the engine's status decides, and
    // the mean goes back to Java only when that status is 0.
    int status = n->GetValue()->GetMean(mean);
    if (status != 0) ThrowEngineError("GetMean", status, NoMomentsReason(n, false));
    return mean;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeMean__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                            jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeMean__I);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeStdDev__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    double deviation = 0.0;
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    int status = n->GetValue()->GetStdDev(deviation);
    // The flag is false for the single mean and deviation and true for the values per time slice,
    // so that the reason fits the call that failed.
    if (status != 0) ThrowEngineError("GetStdDev", status, NoMomentsReason(n, false));
    return deviation;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeStdDev__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeStdDev__I);
}

namespace {

// One mean and one deviation per time slice; -51 outside the temporal plate.
jdoubleArray TemporalMeansOrDeviations(JNIEnv* env, jobject self, jint node, bool means) {
  VRK_doubleArray meanItems, deviationItems;
  VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
  int status = n->GetValue()->GetTemporalMeanStdDev(meanItems, deviationItems);
  if (status != 0) ThrowEngineError("GetTemporalMeanStdDev", status, NoMomentsReason(n, true));
  return NewJavaDoubleArray(env, means ? meanItems : deviationItems);
}

}  // namespace

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalMean__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return TemporalMeansOrDeviations(env, self, node, true); });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalMean__Ljava_lang_String_2(JNIEnv* env,
                                                                                         jobject self,
                                                                                         jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTemporalMean__I);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalStdDev__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return TemporalMeansOrDeviations(env, self, node, false); });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeTemporalStdDev__Ljava_lang_String_2(JNIEnv* env,
                                                                                           jobject self,
                                                                                           jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTemporalStdDev__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isValueValid__I(JNIEnv* env, jobject self, jint node) {
  // An invalid value is an ordinary answer here, not an error, so Java can ask this before
  // getNodeValue, which throws in that case. The stated return type makes the lambda yield a
  // jboolean.
  return Guard(env, [&]() -> jboolean { return CheckNodeHandle(GetNetworkPeer(env, self), node)->GetValue()->IsValid(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isValueValid__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isValueValid__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isValueDiscretized__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean {
    VRK_network* net = GetNetworkPeer(env, self);
    // A node of another type is refused rather than answered with false, which could be mistaken
    // for an equation node that still has its samples.
    CheckDefinitionType(net, node, VRK_nodeDef::kEquation, "Equation");
    // Validity is not looked at here, so the answer alone does not tell whether samples can be
    // read: SampledEquationValue demands a valid value too.
    return IsEquationValueDiscretized(*net->GetNode(node)->GetValue());
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isValueDiscretized__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                    jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isValueDiscretized__I);
}

// Mean, standard deviation, minimum and maximum, in this order.
JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeSampleStats__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    double stats[4] = {0.0, 0.0, 0.0, 0.0};
    // SampledEquationValue throws for a wrong type, an invalid value or a discretized one, so the
    // statistics are computed only where samples are expected. The zeros in the array never reach
    // Java in those cases.
    EquationSampleStats(SampledEquationValue(GetNetworkPeer(env, self), node), stats);
    return NewJavaDoubleArray(env, stats, 4);
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeSampleStats__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                        jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeSampleStats__I);
}

// The engine checks everything: -4 for a value not valid or discretized, -2
// when low is not below high, -3 for fewer than two bins.
JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNodeSampleHistogram__IDDI(JNIEnv* env, jobject self, jint node,
                                                                           jdouble low, jdouble high,
                                                                           jint binCount) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    CheckDefinitionType(net, node, VRK_nodeDef::kEquation, "Equation");
    std::vector<int> counts;
    const VRK_node* n = net->GetNode(node);
    // The order differs from the Java signature: the bin count and the output come before the
    // range. As int and double convert silently into each other, swapped arguments could still
    // compile.
    int status = EquationSampleHistogram(*n->GetValue(), binCount, counts, low, high);
    // This status has two causes, so the value is asked again: if it is valid, discretization must
    // be the reason, otherwise the text for an invalid value is used.
    if (status == -4)
      ThrowEngineError("GetHistogram", status,
                       n->GetValue()->IsValid() ? "Node " + NodeIdText(n) + " was discretized and has no samples"
                                                : InvalidValueText(n));
    // Equal bounds are refused as well: low 5 with high 5 leaves no width to divide into bins.
    if (status == -2)
      ThrowEngineError("GetHistogram", status,
                       "The histogram's range is empty: low (" + NumberText(low) + ") must be below high (" +
                           NumberText(high) + ")");
    if (status == -3)
      ThrowEngineError("GetHistogram", status, "A histogram needs at least 2 bins, not " + std::to_string(binCount));
    // Catches the failures that have no text of their own above. It has to stay ahead of the
    // resize, so that counts are used only after success.
    RaiseIfFailed("GetHistogram", status);
    // Java gets exactly binCount entries: with 5 bins, counts of 2, 1, 3 would become 2, 1, 3, 0,
    // 0. The cast relies on the status checks above, since a negative count would turn into a huge
    // size.
    counts.resize(static_cast<size_t>(binCount));
    return NewJavaIntArray(env, counts);
  });
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getNodeSampleHistogram__Ljava_lang_String_2DDI(
    JNIEnv* env, jobject self, jstring node, jdouble low, jdouble high, jint binCount) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeSampleHistogram__IDDI, low, high, binCount);
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getValueIndexingParents__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    // The parents are those recorded in the value, not read from the network's arcs, and no
    // validity test is made before returning them.
    return NewJavaIntArray(env, CheckNodeHandle(GetNetworkPeer(env, self), node)->GetValue()->GetIndexingParents());
  });
}

JNIEXPORT jintArray JNICALL Java_tarsk_Network_getValueIndexingParents__Ljava_lang_String_2(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getValueIndexingParents__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getValueIndexingParentIds__I(JNIEnv* env, jobject self,
                                                                             jint node) {
  return Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // Takes the same list as the handle getter above, with the network needed as well to look up
    // each handle's identifier.
    return NodeHandlesToJavaIds(env, net, CheckNodeHandle(net, node)->GetValue()->GetIndexingParents());
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getValueIndexingParentIds__Ljava_lang_String_2(JNIEnv* env,
                                                                                               jobject self,
                                                                                               jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getValueIndexingParentIds__I);
}
