/*
 * Checks that one node is a temporal child of another, and builds the Java array that describes a
 * list of temporal arcs. Both functions pass handles through CheckNodeHandle before they use the
 * node, and both leave failures to exceptions, so a returned position or array is complete.
 */
#include "jni/glue/temporal_helpers.h"

#include <stdexcept>
#include <string>

#include "foundation/int_array.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "network/network.h"
#include "network/node.h"

int CheckTemporalChild(JNIEnv* env, VRK_network* net, int child, int order, jstring parentId) {
  VRK_node* node = CheckNodeHandle(net, child);
  std::string parentText = JavaStringToUtf8(env, parentId);
  int parent = net->FindNode(parentText.c_str());
  if (parent < 0) ThrowInvalidNodeId(parentText.c_str());
  // The engine fills this list for one order only, so a parent linked to the child with order 2 is
  // not found when order 1 is asked for.
  VRK_intArray parents;
  net->GetTemporalParents(child, order, parents);
  int position = parents.FindPosition(parent);
  if (position < 0)
    throw std::invalid_argument("Node '" + NodeIdText(node) + "' is not a temporal child of node '" + parentText +
                                "' with order " + std::to_string(order));
  return position;
}

jobjectArray NewTemporalInfoArray(JNIEnv* env, const VRK_network* net, const std::vector<std::pair<int, int>>& items) {
  // The constructor is looked up once, ahead of the loop, and serves both the array and its
  // elements.
  JavaConstructor ctor = FindJavaConstructor(env, "tarsk/TemporalInfo", "(ILjava/lang/String;I)V",
                                             static_cast<int>(items.size()));
  LocalRef<jclass> cls(env, ctor.cls);
  LocalRef<jobjectArray> array(env, NewJavaObjectArray(env, ctor, static_cast<int>(items.size())));
  for (size_t i = 0; i < items.size(); i++) {
    const VRK_node* node = CheckNodeHandle(net, items[i].first);
    LocalRef<jstring> id(env, Utf8ToJavaString(env, node->GetId()));
    jobject info = NewJavaObject(env, ctor, static_cast<jint>(items[i].first), id.get(),
                                 static_cast<jint>(items[i].second));
    SetJavaArrayElement(env, array.get(), static_cast<int>(i), info);
  }
  // Without release() the LocalRef would delete the reference on return and the caller would get a
  // dead one.
  return array.release();
}
