// The bodies the arc natives of tarsk.Network share, for ordinary arcs
// (layer 0) and observation-cost arcs (layer 1). Each runs inside its own
// Guard, like an exported native.
#ifndef TARSK_JNI_GLUE_ARC_NATIVES_H
#define TARSK_JNI_GLUE_ARC_NATIVES_H

#include <jni.h>

class VRK_node;
class VRK_intArray;

// Checks both handles and adds the arc; a refusal raises "AddArc" with the
// messages the engine logged during the call.
void AddArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer);
// Checks both handles and removes the arc; a refusal raises "RemoveArc".
void RemoveArcNative(JNIEnv* env, jobject self, jint parent, jint child, int layer);

// twin(env, self, parent handle, child handle). The child is resolved first,
// so that with two unknown identifiers the message names the child.
void WithArcIds(JNIEnv* env, jobject self, jstring parent, jstring child, void (*twin)(JNIEnv*, jobject, jint, jint));

// A node's list of linked nodes (parents, children, cost parents, ...), as
// handles or identifiers.
using LinkList = const VRK_intArray& (VRK_node::*)() const;
jintArray LinkHandles(JNIEnv* env, jobject self, jint node, LinkList links);
jobjectArray LinkIds(JNIEnv* env, jobject self, jint node, LinkList links);

#endif
