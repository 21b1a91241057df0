// tarsk.Network: a copy of the whole network, where its error log goes, the
// library's build text, the relevance switch and node renaming.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "foundation/logger.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// Closes a new Java wrapper whose filling failed, so that its native peer
// does not outlive the failed call; a failure of close() itself is dropped,
// the caller reports its own. close() is tarsk.Wrapper's, beyond what a
// class of tarsk.Network must have: without it the peer stays with its Java
// object, which owns it (the binding neither destroys a peer an object holds
// nor writes "ptrNative"), and whatever the class does with its peers frees
// it. It holds an empty network then: a copy that fails part way leaves its
// target empty.
void CloseAfterFailure(JNIEnv* env, jobject wrapper) noexcept {
  if (env->ExceptionCheck()) return;
  jclass cls = env->GetObjectClass(wrapper);
  jmethodID close = cls ? env->GetMethodID(cls, "close", "()V") : nullptr;
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (close) env->CallVoidMethod(wrapper, close);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (cls) env->DeleteLocalRef(cls);
}

// What a refused redirection says besides its reason: no call ends one.
const char kNoEnd[] =
    "a redirection cannot be ended, only replaced by another (a file, 1 for standard output, 2 for standard "
    "error); it lasts until the network is closed, and the network keeps no messages meanwhile";

}  // namespace

// A new tarsk.Network holding a complete, independent copy of this one
// (evidence, values and settings included).
JNIEXPORT jobject JNICALL Java_tarsk_Network_cloneme(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    VRK_network* source = GetNetworkPeer(env, self);
    LocalRef<jobject> copy(env, NewJavaNetwork(env));
    try {
      *GetNetworkPeer(env, copy.get()) = *source;
    } catch (...) {
      CloseAfterFailure(env, copy.get());
      throw;
    }
    return copy.release();
  });
}

// Every later message of this network's log is appended to the file at the
// caller's path ("%d: %s\n") instead of being kept; a file that cannot be
// opened leaves the log as it was. A null path is refused, so this cannot
// remove a redirection.
JNIEXPORT void JNICALL Java_tarsk_Network_redirectLog__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring path) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    // A caller may hand null hoping to end the redirection: say that none
    // ends, besides what was null.
    if (path == nullptr)
      throw std::invalid_argument(NullArgumentText(env, NullKind::kString, "path") + "; " + kNoEnd);
    std::string text = JavaStringToUtf8(env, path);
    if (net->GetLogger()->RedirectToFile(text.c_str(), nullptr) != 0) ThrowEngineError("RedirectToFile", -103);
  });
}

// 1: the process's standard output, 2: its standard error; neither is ever
// closed by the log.
JNIEXPORT void JNICALL Java_tarsk_Network_redirectLog__I(JNIEnv* env, jobject self, jint descriptor) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    FILE* stream = descriptor == 1 ? stdout : descriptor == 2 ? stderr : nullptr;
    if (!stream)
      ThrowEngineError("RedirectToFile", -2,
                       ("Invalid file descriptor, only 1 (stdout) or 2 (stderr) are valid; " + std::string(kNoEnd))
                           .c_str());
    net->GetLogger()->RedirectToStream(stream, nullptr, false);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getLibraryBuild(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    GetNetworkPeer(env, self);
    std::string build;
    VRK_network::GetLibraryBuild(build);
    return Utf8ToJavaString(env, build);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isRelevanceEnabled(JNIEnv* env, jobject self) {
  return Guard(env, [&]() -> jboolean { return GetNetworkPeer(env, self)->IsRelevanceOn() ? JNI_TRUE : JNI_FALSE; });
}

// Only the switch changes: nothing is recomputed.
JNIEXPORT void JNICALL Java_tarsk_Network_setRelevanceEnabled(JNIEnv* env, jobject self, jboolean enabled) {
  Guard(env, [&] { GetNetworkPeer(env, self)->SetRelevanceOn(enabled != JNI_FALSE); });
}

// An identifier that another node or a submodel has is refused (-32) and the
// node keeps its own; on success every reference to the node follows.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeId__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                        jstring id) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_node* n = CheckNodeHandle(net, node);
    std::string text = CheckIdentifier(env, id);
    int status = n->Header().SetId(text.c_str());
    // The engine answers -32 without a word: say who has the identifier.
    std::string why;
    if (status == -32)
      why = "Cannot rename node '" + NodeIdText(n) + "' to '" + text + "': " +
            (net->FindNode(text.c_str()) >= 0 ? "another node" : "a submodel") + " has that identifier";
    RaiseIfFailed("SetId", status, why);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeId__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                          jobject self,
                                                                                          jstring node,
                                                                                          jstring id) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeId__ILjava_lang_String_2, id);
}
