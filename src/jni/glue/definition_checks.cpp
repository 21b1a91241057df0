/*
 * Hands back a node's definition or value only when it is of the kind the caller needs, so that
 * native methods can use the typed object without testing it again. The lookups resolve the handle
 * through CheckNodeHandle, then test a type code or an outcome count, and throw
 * std::invalid_argument naming the node on a mismatch.
 */
#include "jni/glue/definition_checks.h"

#include <stdexcept>
#include <string>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "definitions/noisy_max.h"
#include "equations/equation_def.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "network/network.h"
#include "network/node.h"

VRK_nodeDef* CheckDefinitionType(const VRK_network* net, int handle, int typeCode, const char* typeName) {
  VRK_node* node = CheckNodeHandle(net, handle);
  VRK_nodeDef* definition = node->GetDefinition();
  // The code must match exactly, and the static_cast in CheckDefinition rests on this test alone:
  // a type code that does not belong to Def would yield a wrongly typed pointer.
  if (definition->GetType() != typeCode)
    throw std::invalid_argument("Node '" + NodeIdText(node) + "' must be of type " + typeName);
  return definition;
}

VRK_equation* EquationOf(JNIEnv* env, jobject network, jint node) {
  return CheckDefinition<VRK_equation>(GetNetworkPeer(env, network), node, VRK_nodeDef::kEquation, "Equation");
}

VRK_noisyMAX* NoisyMaxOf(JNIEnv* env, jobject network, jint node) {
  return CheckDefinition<VRK_noisyMAX>(GetNetworkPeer(env, network), node, VRK_nodeDef::kNoisyMax, "NoisyMax");
}

void CheckDefinitionArraySize(JNIEnv* env, const VRK_node* node, int itemCount, jdoubleArray array) {
  jsize length = JavaArrayLength(env, array);
  // A longer array is refused as well as a shorter one: for 6 items, lengths 5 and 7 both fail. A
  // null array has already thrown in JavaArrayLength.
  if (length == itemCount) return;
  std::string message = NodeArraySizeMessage("Invalid definition array size", node, itemCount, length);
  if (node->GetDefinition()->GetType() == VRK_nodeDef::kNoisyMax)
    message +=
        "(the type of this node is NoisyMax -- you need to pass noisy weights as parameter, including constrained "
        "columns)";
  throw std::invalid_argument(message);
}

VRK_discDef* GetDiscreteDefinition(const VRK_network* net, int handle) {
  VRK_node* node = CheckNodeHandle(net, handle);
  VRK_nodeDef* definition = node->GetDefinition();
  // Definitions without outcomes answer -51; a discrete node keeps two or more.
  VRK_discDef* discrete =
      definition->GetNumberOfOutcomes() > 1 ? dynamic_cast<VRK_discDef*>(definition) : nullptr;
  // Null means fewer than two outcomes or a definition that is not a VRK_discDef. A count of 1
  // gets its own wording, since NoOutcomesText speaks for definitions without outcomes.
  if (!discrete)
    throw std::invalid_argument("Node " + NodeIdText(node) + " has invalid definition type: " +
                                definition->GetTypeName() + " (" +
                                (definition->GetNumberOfOutcomes() == 1 ? std::string("it has a single outcome")
                                                                       : definition->NoOutcomesText()) +
                                "; this call needs a node with two or more outcomes)");
  return discrete;
}

VRK_nodeVal* GetBeliefVectorValue(const VRK_network* net, int handle) {
  VRK_node* node = CheckNodeHandle(net, handle);
  VRK_nodeVal* value = node->GetValue();
  int type = value->GetType();
  // The value's type code decides; the definition only supplies the wording of the refusal.
  if (type != VRK_nodeVal::kBeliefVector)
    throw std::invalid_argument("Node " + NodeIdText(node) + " has invalid value type id: " + std::to_string(type) +
                                ", belief vector expected (it is " + node->GetDefinition()->GetKindPhrase() +
                                ", whose value holds no beliefs)");
  return value;
}
