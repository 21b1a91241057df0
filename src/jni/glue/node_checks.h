// The checks and lookups that turn the node and outcome arguments of the
// tarsk.Network natives into engine handles and indices. Every failure throws
// std::invalid_argument with the message Java sees unchanged (arg_checks.h).
#ifndef TARSK_JNI_GLUE_NODE_CHECKS_H
#define TARSK_JNI_GLUE_NODE_CHECKS_H

#include <jni.h>

#include <string>
#include <vector>

class VRK_network;
class VRK_node;
class VRK_intArray;
class VRK_idArray;

// The node's identifier for messages; empty when it has none.
std::string NodeIdText(const VRK_node* node);

// The node of a handle: 0 <= handle < slot count and the slot holds a node;
// else "Invalid node handle: <h>".
VRK_node* CheckNodeHandle(const VRK_network* net, int handle);
// CheckNodeHandle, then 0 <= outcome < the definition's outcome count; else
// "Invalid outcome index <i> for node '<id>', valid indices are 0..<n - 1>",
// or for a node without outcomes "Invalid outcome index <i> for node '<id>':
// a utility node has no outcomes" (an equation node's message adds that its
// evidence is a number).
VRK_node* CheckOutcomeIndex(const VRK_network* net, int handle, int outcome);
// The node's outcome identifiers; a definition without them throws
// std::invalid_argument "Node '<id>' has no outcome identifiers: a utility
// node has no outcomes".
const VRK_idArray& OutcomeIdsOf(const VRK_node* node);
// The identifier of an outcome whose index is already known to be valid, as
// a Java string.
jstring OutcomeIdOf(JNIEnv* env, const VRK_node* node, int index);
// 0 <= slice < the network's slice count (0 without a dynamic part).
void CheckSlice(const VRK_network* net, int slice);

// "<what> for node '<id>': expected <n> and got <m>", the message of a Java
// array whose length is not the one the node needs.
std::string NodeArraySizeMessage(const char* what, const VRK_node* node, int expected, int length);
// The Java array (null refused like JavaArrayLength) must hold exactly
// expected items; else std::invalid_argument with NodeArraySizeMessage.
void CheckNodeArraySize(JNIEnv* env, const char* what, const VRK_node* node, int expected, jarray array);

// The handle of the node with that identifier (exact comparison); a null or
// unknown identifier is refused.
int NodeIdToHandle(JNIEnv* env, const VRK_network* net, jstring id);
// The index of the outcome with that identifier among the node's outcomes. A
// null identifier is refused before the handle is checked.
int OutcomeIdToIndex(JNIEnv* env, const VRK_network* net, int handle, jstring id);

// The position of the parent among the child's parents (the first entry of
// its handle in the parent list). The child is checked like CheckNodeHandle;
// the parent identifier is converted first (null: "Unexpected null Java
// string."), then looked up ("Invalid node identifier: '<id>'"); a node that
// is not a parent gives "Node '<child>' is not a child of node '<parent>'".
int ParentIdToPosition(JNIEnv* env, const VRK_network* net, int child, jstring parentId);

// The handles of the identifiers of a String[], in array order, each looked
// up like NodeIdToHandle; a null array is refused like JavaArrayLength.
std::vector<int> NodeIdsToHandleList(JNIEnv* env, const VRK_network* net, jobjectArray ids);
// The same as an int[] (the network is the peer of the Java network object).
jintArray NodeIdsToHandles(JNIEnv* env, jobject network, jobjectArray ids);
// String[] of the identifiers of the handles, in list order; a handle that
// names no node is refused like CheckNodeHandle.
jobjectArray NodeHandlesToJavaIds(JNIEnv* env, const VRK_network* net, const VRK_intArray& handles);

#endif
