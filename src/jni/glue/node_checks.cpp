/*
 * Turns the node, outcome, slice and array arguments of the natives into engine handles and
 * indices, or throws a message that names the offending argument. CheckNodeHandle is the common
 * gate: the functions that receive a handle pass it through there before they touch the node.
 * Identifiers take the other way in, from Java string to UTF-8 text to an engine lookup, where a
 * negative answer means not found. No state is kept between calls.
 */
#include "jni/glue/node_checks.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/id_array.h"
#include "foundation/int_array.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"
#include "network/network.h"
#include "network/node.h"

std::string NodeIdText(const VRK_node* node) {
  const char* id = node->GetId();
  // A std::string must not be built from a null pointer, so a missing identifier becomes empty
  // text and the messages show ''.
  return id ? id : "";
}

VRK_node* CheckNodeHandle(const VRK_network* net, int handle) {
  VRK_node* node = net->GetNode(handle);
  if (!node) ThrowInvalidNodeHandle(handle);
  return node;
}

VRK_node* CheckOutcomeIndex(const VRK_network* net, int handle, int outcome) {
  VRK_node* node = CheckNodeHandle(net, handle);
  const VRK_nodeDef* def = node->GetDefinition();
  // The count can be negative as well as zero: a count of -51 would make the last valid index -52.
  // The test below therefore catches both before a range is worded.
  int count = def->GetNumberOfOutcomes();
  // A node without outcomes has no range to name ("0..-52" would say nothing).
  if (count <= 0) {
    std::string message = "Invalid outcome index " + std::to_string(outcome) + " for node '" + NodeIdText(node) +
                          "': " + def->NoOutcomesText();
    if (def->GetType() == VRK_nodeDef::kEquation) message += " (its evidence is a number: setContEvidence)";
    throw std::invalid_argument(message);
  }
  CheckOutcomeInRange(outcome, node->GetId(), count);
  return node;
}

const VRK_idArray& OutcomeIdsOf(const VRK_node* node) {
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  if (!ids)
    throw std::invalid_argument("Node '" + NodeIdText(node) + "' has no outcome identifiers: " +
                                node->GetDefinition()->NoOutcomesText());
  return *ids;
}

jstring OutcomeIdOf(JNIEnv* env, const VRK_node* node, int index) {
  // The index is not checked here. Callers must have validated it for this same node, for instance
  // with CheckOutcomeIndex.
  return Utf8ToJavaString(env, OutcomeIdsOf(node)[index]);
}

void CheckSlice(const VRK_network* net, int slice) { CheckSliceInRange(slice, net->GetNumberOfSlices()); }

std::string NodeArraySizeMessage(const char* what, const VRK_node* node, int expected, int length) {
  return std::string(what) + " for node '" + NodeIdText(node) + "': expected " + std::to_string(expected) +
         " and got " + std::to_string(length);
}

void CheckNodeArraySize(JNIEnv* env, const char* what, const VRK_node* node, int expected, jarray array) {
  jsize length = JavaArrayLength(env, array);
  if (length != expected) throw std::invalid_argument(NodeArraySizeMessage(what, node, expected, length));
}

int NodeIdToHandle(JNIEnv* env, const VRK_network* net, jstring id) {
  // Tested before the conversion, so that a null gets the invalid identifier message and not the
  // conversion's own refusal.
  if (!id) ThrowInvalidNodeId(nullptr);
  std::string text = JavaStringToUtf8(env, id);
  int handle = net->FindNode(text.c_str());
  if (handle < 0) ThrowInvalidNodeId(text.c_str());
  return handle;
}

int OutcomeIdToIndex(JNIEnv* env, const VRK_network* net, int handle, jstring id) {
  if (!id) ThrowInvalidOutcomeId(nullptr, nullptr);
  VRK_node* node = CheckNodeHandle(net, handle);
  std::string text = JavaStringToUtf8(env, id);
  const VRK_idArray* ids = node->GetDefinition()->GetOutcomeIds();
  // A definition without identifiers gets -2, which leads it into the same refusal as an unknown
  // identifier.
  int index = ids ? ids->FindPosition(text.c_str()) : -2;
  if (index < 0) {
    std::vector<std::string> valid;
    // The null test stands in the loop condition, so a node without identifiers passes an empty
    // list of valid ones to the message.
    for (int k = 0; ids != nullptr && k < ids->GetSize(); k++) valid.emplace_back((*ids)[k]);
    ThrowInvalidOutcomeId(text.c_str(), node->GetId(), &valid);
  }
  return index;
}

int ParentIdToPosition(JNIEnv* env, const VRK_network* net, int child, jstring parentId) {
  VRK_node* node = CheckNodeHandle(net, child);
  std::string parentText = JavaStringToUtf8(env, parentId);
  int parent = net->FindNode(parentText.c_str());
  if (parent < 0) ThrowInvalidNodeId(parentText.c_str());
  // The parent list holds handles, so the search is for the handle and the answer is its place:
  // with parents 4 and 7, handle 7 gives position 1.
  int position = node->Parents().FindPosition(parent);
  if (position < 0)
    throw std::invalid_argument("Node '" + NodeIdText(node) + "' is not a child of node '" + parentText + "'");
  return position;
}

std::vector<int> NodeIdsToHandleList(JNIEnv* env, const VRK_network* net, jobjectArray ids) {
  jsize n = JavaArrayLength(env, ids);
  std::vector<int> handles;
  handles.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    LocalRef<jstring> id(env, static_cast<jstring>(env->GetObjectArrayElement(ids, i)));
    // A pending Java exception must be dealt with before NodeIdToHandle makes further JNI calls. A
    // null element raises none and is refused by NodeIdToHandle.
    CheckJavaException(env);
    handles.push_back(NodeIdToHandle(env, net, id.get()));
  }
  return handles;
}

jintArray NodeIdsToHandles(JNIEnv* env, jobject network, jobjectArray ids) {
  // The handles are complete before the Java array is made, so one bad identifier throws and no
  // partly filled array is returned.
  return NewJavaIntArray(env, NodeIdsToHandleList(env, GetNetworkPeer(env, network), ids));
}

jobjectArray NodeHandlesToJavaIds(JNIEnv* env, const VRK_network* net, const VRK_intArray& handles) {
  std::vector<const char*> ids(static_cast<size_t>(handles.GetSize()));
  // The pointers are borrowed from the nodes, not copied, so the network must stay unchanged until
  // the Java strings are made. A bad handle throws before any of them is.
  for (int i = 0; i < handles.GetSize(); i++) ids[static_cast<size_t>(i)] = CheckNodeHandle(net, handles[i])->GetId();
  return CStringsToJavaArray(env, ids.data(), handles.GetSize());
}
