// tarsk.Network: a node's definition table as a flat array of doubles (one
// dimension per parent in parent order, the node's outcomes last, the last
// dimension varying fastest).
#include <stdexcept>
#include <string>

#include "definitions/node_def.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

// "Cannot <action> node definition ...": why the node's definition is no
// table, and what defines it instead.
std::string NoTableMessage(const VRK_node* node, const char* action) {
  const VRK_nodeDef* def = node->GetDefinition();
  std::string text = std::string("Cannot ") + action + " the definition of the " + def->GetKindText() + " node '" +
                     NodeIdText(node) + "' as an array of doubles: " + def->GetKindPhrase() +
                     " has no table of numbers";
  if (def->GetType() == VRK_nodeDef::kEquation) text += " (its equation defines it: setNodeEquation)";
  if (def->GetType() == VRK_nodeDef::kDemorgan)
    text += " (its prior belief and its parents' types and weights define it: setDeMorganPriorBelief, "
            "setDeMorganParentType, setDeMorganParentWeight)";
  return text;
}

}  // namespace

// The items are taken as they are: nothing is normalized or checked beyond
// their number. For a noisy-MAX node the table is its parameter table.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDefinition__I_3D(JNIEnv* env, jobject self, jint node,
                                                                jdoubleArray table) {
  Guard(env, [&] {
    if (!table) throw std::invalid_argument("Node definition array cannot be null");
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    const VRK_matrix* current = nullptr;
    if (n->GetDefinition()->GetDefinition(current) != 0) throw std::invalid_argument(NoTableMessage(n, "set"));
    CheckDefinitionArraySize(env, n, current->GetSize(), table);
    VRK_doubleArray items;
    CopyJavaDoubles(env, table, items);
    // The table exists and the size was checked: the engine cannot refuse.
    n->GetDefinition()->SetDefinition(items);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDefinition__Ljava_lang_String_2_3D(JNIEnv* env, jobject self,
                                                                                  jstring node,
                                                                                  jdoubleArray table) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeDefinition__I_3D, table);
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeDefinition__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    VRK_node* n = CheckNodeHandle(GetNetworkPeer(env, self), node);
    const VRK_matrix* table = nullptr;
    if (n->GetDefinition()->GetDefinition(table) != 0) throw std::runtime_error(NoTableMessage(n, "get"));
    return NewJavaDoubleArray(env, table->GetItems());
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_Network_getNodeDefinition__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeDefinition__I);
}
