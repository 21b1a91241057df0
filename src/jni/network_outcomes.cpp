// tarsk.Network: a node's outcomes: count, identifiers, insertion, removal
// and the rebuilding of the whole list.
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/identifiers.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// The node of a new outcome identifier that no other outcome of the node has.
// The engine would put a generated identifier ("State2") in place of a taken
// one without a word, and the caller would go on with an outcome it cannot
// find by the identifier it gave. Nodes without outcomes are left to the
// engine, which refuses them.
VRK_node* NodeTakingOutcomeId(const VRK_network* net, jint node, const std::string& id) {
  VRK_node* n = CheckNodeHandle(net, node);
  const VRK_idArray* ids = n->GetDefinition()->GetOutcomeIds();
  if (ids != nullptr && ids->FindPosition(id.c_str()) >= 0)
    throw std::invalid_argument("Outcome identifier '" + id + "' is already used by node '" + NodeIdText(n) + "'");
  return n;
}

}  // namespace

// Definitions without outcomes answer -51, which is returned as it is.
JNIEXPORT jint JNICALL Java_tarsk_Network_getOutcomeCount__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jint {
    return CheckNodeHandle(GetNetworkPeer(env, self), node)->GetDefinition()->GetNumberOfOutcomes();
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getOutcomeCount__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                             jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getOutcomeCount__I);
}

// The new identifier is checked before the node.
JNIEXPORT void JNICALL Java_tarsk_Network_addOutcome__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                         jstring id) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    std::string text = CheckIdentifier(env, id);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    RaiseIfFailed("AddOutcome", NodeTakingOutcomeId(net, node, text)->GetDefinition()->AddOutcome(text.c_str()));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_addOutcome__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                           jobject self,
                                                                                           jstring node,
                                                                                           jstring id) {
  WithNodeId(env, self, node, Java_tarsk_Network_addOutcome__ILjava_lang_String_2, id);
}

JNIEXPORT void JNICALL Java_tarsk_Network_insertOutcome__IILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                             jint position, jstring id) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    std::string text = CheckIdentifier(env, id);
    // Java never reads the kept log back; emptied so that it cannot grow without bound.
    net->GetLogger()->Flush();
    RaiseIfFailed("InsertOutcome",
                  NodeTakingOutcomeId(net, node, text)->GetDefinition()->InsertOutcome(position, text.c_str()));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_insertOutcome__Ljava_lang_String_2ILjava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jint position, jstring id) {
  WithNodeId(env, self, node, Java_tarsk_Network_insertOutcome__IILjava_lang_String_2, position, id);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteOutcome__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  Guard(env, [&] {
    RaiseIfFailed("RemoveOutcome",
                  CheckOutcomeIndex(GetNetworkPeer(env, self), node, outcome)->GetDefinition()->RemoveOutcome(outcome));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteOutcome__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                            jstring node, jint outcome) {
  WithNodeId(env, self, node, Java_tarsk_Network_deleteOutcome__II, outcome);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteOutcome__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                            jstring outcome) {
  WithOutcomeId(env, self, node, outcome, Java_tarsk_Network_deleteOutcome__II);
}

JNIEXPORT void JNICALL Java_tarsk_Network_deleteOutcome__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                              jobject self,
                                                                                              jstring node,
                                                                                              jstring outcome) {
  WithNodeId(env, self, node, Java_tarsk_Network_deleteOutcome__ILjava_lang_String_2, outcome);
}

// New outcome i takes identifier i and continues old outcome map[i] (-1: a
// new outcome). A text that is no identifier is left out, so that the engine
// sees fewer identifiers than map entries and refuses the change (the
// exception names the first such text); a repeated identifier stays (the
// engine numbers the repeats).
JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomes__I_3Ljava_lang_String_2_3I(JNIEnv* env, jobject self,
                                                                               jint node, jobjectArray ids,
                                                                               jintArray map) {
  Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    std::vector<std::string> texts = JavaStringArrayToVector(env, ids, "ids");
    JavaArrayLength(env, map, "map");
    VRK_stringArray newIds;
    std::string leftOut;
    for (const std::string& text : texts) {
      if (VRK_isValidId(text.c_str()))
        newIds.Add(text.c_str());
      else if (leftOut.empty())
        leftOut = "Identifier " + VRK_invalidIdText(text) + "; it was left out of the outcome identifiers";
    }
    int count = static_cast<int>(texts.size());
    VRK_intArray newMap;
    newMap.SetSize(count);
    ReadJavaInts(env, map, count, newMap.Items());
    RaiseIfFailed("ChangeOrderOfOutcomesWithAddAndRemove",
                  n->GetDefinition()->ChangeOrderOfOutcomesWithAddAndRemove(newIds, newMap), leftOut);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomes__Ljava_lang_String_2_3Ljava_lang_String_2_3I(
    JNIEnv* env, jobject self, jstring node, jobjectArray ids, jintArray map) {
  WithNodeId(env, self, node, Java_tarsk_Network_setOutcomes__I_3Ljava_lang_String_2_3I, ids, map);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeId__IILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                            jint outcome, jstring id) {
  Guard(env, [&] {
    VRK_node* n = CheckOutcomeIndex(GetNetworkPeer(env, self), node, outcome);
    RaiseIfFailed("RenameOutcome", n->GetDefinition()->RenameOutcome(outcome, JavaStringToUtf8(env, id).c_str()));
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeId__Ljava_lang_String_2ILjava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jint outcome, jstring id) {
  WithNodeId(env, self, node, Java_tarsk_Network_setOutcomeId__IILjava_lang_String_2, outcome, id);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getOutcomeId__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  return Guard(env,
               [&] { return OutcomeIdOf(env, CheckOutcomeIndex(GetNetworkPeer(env, self), node, outcome), outcome); });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getOutcomeId__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                              jstring node, jint outcome) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getOutcomeId__II, outcome);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getOutcomeIds__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    return CStringsToJavaArray(env, OutcomeIdsOf(CheckNodeHandle(GetNetworkPeer(env, self), node)));
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getOutcomeIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getOutcomeIds__I);
}

// False when intervals have blanked the identifiers.
JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasOutcomeIds__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return GetDiscreteDefinition(GetNetworkPeer(env, self), node)->HasOutcomeInfo(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_hasOutcomeIds__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                               jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_hasOutcomeIds__I);
}
