// Checks that a node has the kind of definition or value a native method
// needs, with the messages Java sees unchanged.
#ifndef TARSK_JNI_GLUE_DEFINITION_CHECKS_H
#define TARSK_JNI_GLUE_DEFINITION_CHECKS_H

#include <jni.h>

class VRK_network;
class VRK_node;
class VRK_nodeDef;
class VRK_discDef;
class VRK_nodeVal;
class VRK_equation;
class VRK_noisyMAX;

// CheckNodeHandle, then the definition's type code must be the given one;
// else std::invalid_argument "Node '<id>' must be of type <typeName>".
VRK_nodeDef* CheckDefinitionType(const VRK_network* net, int handle, int typeCode, const char* typeName);
// The same, typed: Def is the definition class of that type code.
template <class Def>
Def* CheckDefinition(const VRK_network* net, int handle, int typeCode, const char* typeName) {
  return static_cast<Def*>(CheckDefinitionType(net, handle, typeCode, typeName));
}

// The equation or noisy-MAX definition of a node of a tarsk.Network object,
// checked like CheckDefinition (type names "Equation" and "NoisyMax").
VRK_equation* EquationOf(JNIEnv* env, jobject network, jint node);
VRK_noisyMAX* NoisyMaxOf(JNIEnv* env, jobject network, jint node);

// The Java array must hold exactly itemCount items; else std::invalid_argument
// "Invalid definition array size for node '<id>': expected <n> and got <m>",
// followed for a noisy-MAX node by a sentence on its parameter layout.
void CheckDefinitionArraySize(JNIEnv* env, const VRK_node* node, int itemCount, jdoubleArray array);

// CheckNodeHandle, then a definition with at least two outcomes; else
// std::invalid_argument "Node <id> has invalid definition type: <type name>".
VRK_discDef* GetDiscreteDefinition(const VRK_network* net, int handle);

// CheckNodeHandle, then a belief-vector value (type 3); else
// std::invalid_argument "Node <id> has invalid value type id: <t>, belief
// vector expected".
VRK_nodeVal* GetBeliefVectorValue(const VRK_network* net, int handle);

#endif
