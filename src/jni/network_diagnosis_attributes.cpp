// tarsk.Network: the diagnosis attributes of nodes (type, question, ranked,
// mandatory) and of outcomes (fix, description, label, fault flag,
// documentation, default outcome).
//
// Every outcome method has four forms; the (int, int) one does the work and
// the identifier forms resolve their identifiers and call it:
//   (String, int) -> (int, int), (int, String) -> (int, int),
//   (String, String) -> (int, String).
#include <stdexcept>
#include <string>

#include "definitions/disc_def.h"
#include "foundation/documentation.h"
#include "foundation/id_array.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_properties.h"
#include "jni/glue/java_text.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"
#include "network/node.h"

namespace {

VRK_node* Node(JNIEnv* env, jobject self, jint node) { return CheckNodeHandle(GetNetworkPeer(env, self), node); }

// The definition of a node with at least two outcomes, after the outcome
// index is checked.
VRK_discDef* OutcomeOwner(JNIEnv* env, jobject self, jint node, jint outcome) {
  VRK_network* net = GetNetworkPeer(env, self);
  VRK_discDef* def = GetDiscreteDefinition(net, node);
  CheckOutcomeIndex(net, node, outcome);
  return def;
}

// Only observations are ranked or mandatory: the diagnosis session reads the
// flags of observations alone and the files keep them for observations
// alone, so a flag set on another node would be lost without a word. Clearing
// a flag is taken on any node.
VRK_node* ObservationToFlag(JNIEnv* env, jobject self, jint node, jboolean on, const char* op, const char* flag) {
  VRK_node* n = Node(env, self, node);
  if (on == JNI_FALSE || n->GetDiagType() == VRK_node::kDiagObservation) return n;
  static const char* const kRoles[] = {"a target", "an observation", "an auxiliary node"};
  int type = n->GetDiagType();
  const char* role = type >= 0 && type <= 2 ? kRoles[type] : "no observation";
  RaiseIfFailed(op, -2,
                "Node '" + std::string(n->GetId() != nullptr ? n->GetId() : "") + "' is " + role +
                    " in diagnosis, and only observations are " + flag +
                    ": make it an observation first (setNodeDiagType(node, 1))");
  return n;
}

}  // namespace

// ---- Node attributes -------------------------------------------------------------

// Only the three types are taken: the node keeps two bits of the type, and
// another number would be read back as something it was not.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDiagType__II(JNIEnv* env, jobject self, jint node, jint type) {
  Guard(env, [&] {
    VRK_node* n = Node(env, self, node);
    if (type != VRK_node::kDiagTarget && type != VRK_node::kDiagObservation && type != VRK_node::kDiagAuxiliary)
      throw std::invalid_argument("Invalid diagnosis type " + std::to_string(type) + " for node '" + NodeIdText(n) +
                                  "': the types are 0 (target, a fault node), 1 (observation) and 2 (auxiliary)");
    n->SetDiagType(type);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeDiagType__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                               jstring node, jint type) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeDiagType__II, type);
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeDiagType__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] { return static_cast<jint>(Node(env, self, node)->GetDiagType()); });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getNodeDiagType__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeDiagType__I);
}

// The empty string when the node has no question.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeQuestion__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    const char* question = Node(env, self, node)->GetQuestion();
    return Utf8ToJavaString(env, question != nullptr ? question : "");
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeQuestion__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                 jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeQuestion__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeQuestion__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                               jstring text) {
  Guard(env, [&] {
    std::string question = JavaStringToUtf8(env, text);
    Node(env, self, node)->SetQuestion(question.c_str());
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeQuestion__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                                 jobject self,
                                                                                                 jstring node,
                                                                                                 jstring text) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeQuestion__ILjava_lang_String_2, text);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isRanked__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return Node(env, self, node)->IsRanked() != 0; });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isRanked__Ljava_lang_String_2(JNIEnv* env, jobject self, jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isRanked__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setRanked__IZ(JNIEnv* env, jobject self, jint node, jboolean on) {
  Guard(env, [&] { ObservationToFlag(env, self, node, on, "SetRanked", "ranked")->SetRanked(on != JNI_FALSE); });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setRanked__Ljava_lang_String_2Z(JNIEnv* env, jobject self, jstring node,
                                                                        jboolean on) {
  WithNodeId(env, self, node, Java_tarsk_Network_setRanked__IZ, on);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isMandatory__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jboolean { return Node(env, self, node)->IsMandatory() != 0; });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isMandatory__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isMandatory__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setMandatory__IZ(JNIEnv* env, jobject self, jint node, jboolean on) {
  Guard(env, [&] {
    ObservationToFlag(env, self, node, on, "SetMandatory", "mandatory")->SetMandatory(on != JNI_FALSE);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setMandatory__Ljava_lang_String_2Z(JNIEnv* env, jobject self, jstring node,
                                                                           jboolean on) {
  WithNodeId(env, self, node, Java_tarsk_Network_setMandatory__IZ, on);
}

// ---- Outcome attributes ------------------------------------------------------------

// The identifier forms of an outcome method whose (int, int) form is
// <name>__II<suffix> and whose (int, String) form is <name>__ILjava_lang_String_2<suffix>.
#define TARSK_OUTCOME_ID_FORMS(Result, ret, name, suffix, ExtraParams, ...)                                     \
  JNIEXPORT Result JNICALL Java_tarsk_Network_##name##__Ljava_lang_String_2I##suffix(                          \
      JNIEnv* env, jobject self, jstring node, jint outcome ExtraParams) {                                        \
    ret WithNodeId(env, self, node, Java_tarsk_Network_##name##__II##suffix, outcome __VA_ARGS__);               \
  }                                                                                                              \
  JNIEXPORT Result JNICALL Java_tarsk_Network_##name##__ILjava_lang_String_2##suffix(                          \
      JNIEnv* env, jobject self, jint node, jstring outcome ExtraParams) {                                       \
    ret WithOutcomeId(env, self, node, outcome, Java_tarsk_Network_##name##__II##suffix __VA_ARGS__);            \
  }                                                                                                              \
  JNIEXPORT Result JNICALL Java_tarsk_Network_##name##__Ljava_lang_String_2Ljava_lang_String_2##suffix(        \
      JNIEnv* env, jobject self, jstring node, jstring outcome ExtraParams) {                                    \
    ret WithNodeId(env, self, node, Java_tarsk_Network_##name##__ILjava_lang_String_2##suffix, outcome __VA_ARGS__); \
  }

#define TARSK_COMMA ,

// Null when the outcome has no fix.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getOutcomeFix__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  return Guard(env, [&] { return Utf8ToJavaString(env, OutcomeOwner(env, self, node, outcome)->GetOutcomeFix(outcome)); });
}
TARSK_OUTCOME_ID_FORMS(jstring, return, getOutcomeFix, , )

// Setting the empty text removes it.
JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeFix__IILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                              jint outcome, jstring text) {
  Guard(env, [&] {
    VRK_discDef* def = OutcomeOwner(env, self, node, outcome);
    def->SetOutcomeFix(outcome, JavaStringToUtf8(env, text).c_str());
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setOutcomeFix, Ljava_lang_String_2, TARSK_COMMA jstring text, TARSK_COMMA text)

// Null when the outcome has no description.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getOutcomeDescription__II(JNIEnv* env, jobject self, jint node,
                                                                      jint outcome) {
  return Guard(env, [&] {
    return Utf8ToJavaString(env, OutcomeOwner(env, self, node, outcome)->GetOutcomeDescription(outcome));
  });
}
TARSK_OUTCOME_ID_FORMS(jstring, return, getOutcomeDescription, , )

JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeDescription__IILjava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jint node, jint outcome,
                                                                                      jstring text) {
  Guard(env, [&] {
    VRK_discDef* def = OutcomeOwner(env, self, node, outcome);
    def->SetOutcomeDescription(outcome, JavaStringToUtf8(env, text).c_str());
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setOutcomeDescription, Ljava_lang_String_2, TARSK_COMMA jstring text, TARSK_COMMA text)

// The empty string when the outcome has no label.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getOutcomeLabel__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  return Guard(env, [&] {
    const char* label = OutcomeOwner(env, self, node, outcome)->GetOutcomeLabel(outcome);
    return Utf8ToJavaString(env, label != nullptr ? label : "");
  });
}
TARSK_OUTCOME_ID_FORMS(jstring, return, getOutcomeLabel, , )

namespace {

// "outcome 'x' of node 'B'": the first outcome, other than the one given,
// whose label is the text.
std::string LabelHolder(const VRK_network& net, const VRK_discDef* except, int exceptIndex, const std::string& text) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* n = net.GetNode(h);
    const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(n->GetDefinition());
    if (def == nullptr || def->GetNumberOfOutcomes() <= 1) continue;
    for (int i = 0; i < def->GetNumberOfOutcomes(); i++) {
      const char* label = def->GetOutcomeLabel(i);
      if ((def == except && i == exceptIndex) || label == nullptr || text != label) continue;
      const char* id = def->GetOutcomeIds() != nullptr && i < def->GetOutcomeIds()->GetSize()
                           ? (*def->GetOutcomeIds())[i]
                           : nullptr;
      return "outcome " + (id != nullptr && id[0] != '\0' ? "'" + std::string(id) + "'" : std::to_string(i)) +
             " of node '" + NodeIdText(n) + "'";
    }
  }
  return "another outcome";
}

}  // namespace

// A label names one outcome of the network: one that another outcome
// already carries is refused -32, naming that outcome. (A file may give two
// outcomes one label, as the knowledge-base format's fault labels may; the
// read keeps them.)
JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeLabel__IILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                                jint outcome, jstring text) {
  Guard(env, [&] {
    VRK_discDef* def = OutcomeOwner(env, self, node, outcome);
    const std::string label = JavaStringToUtf8(env, text);
    const int status = def->SetOutcomeLabel(outcome, label.c_str());
    if (status == -32)
      ThrowEngineError("SetOutcomeLabel", status,
                       "The label '" + label + "' is already the label of " +
                           LabelHolder(*GetNetworkPeer(env, self), def, outcome, label) +
                           ": a label names one outcome of the network");
    RaiseIfFailed("SetOutcomeLabel", status);
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setOutcomeLabel, Ljava_lang_String_2, TARSK_COMMA jstring text, TARSK_COMMA text)

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isFaultOutcome__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  return Guard(env, [&]() -> jboolean { return OutcomeOwner(env, self, node, outcome)->IsFaultOutcome(outcome); });
}
TARSK_OUTCOME_ID_FORMS(jboolean, return, isFaultOutcome, , )

// A fault is an outcome of a target node: marked on another node it would
// be no fault of any session, without a word. Taking a mark off is always
// allowed (files may carry marks on nodes of any type).
JNIEXPORT void JNICALL Java_tarsk_Network_setFaultOutcome__IIZ(JNIEnv* env, jobject self, jint node, jint outcome,
                                                              jboolean fault) {
  Guard(env, [&] {
    VRK_discDef* def = OutcomeOwner(env, self, node, outcome);
    const VRK_node* n = Node(env, self, node);
    if (fault != JNI_FALSE && n->GetDiagType() != VRK_node::kDiagTarget)
      throw std::invalid_argument("Node '" + NodeIdText(n) + "' is no target of diagnosis (its diagnosis type is " +
                                  std::to_string(n->GetDiagType()) +
                                  "): make it one with setNodeDiagType(node, 0) before marking its fault outcomes");
    def->SetFaultOutcome(outcome, fault != JNI_FALSE);
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setFaultOutcome, Z, TARSK_COMMA jboolean fault, TARSK_COMMA fault)

// -1 removes the default outcome; only other indices are range-checked.
JNIEXPORT void JNICALL Java_tarsk_Network_setDefaultOutcome__II(JNIEnv* env, jobject self, jint node, jint outcome) {
  Guard(env, [&] {
    VRK_network* net = GetNetworkPeer(env, self);
    VRK_discDef* def = GetDiscreteDefinition(net, node);
    if (outcome >= 0) CheckOutcomeIndex(net, node, outcome);
    def->SetDefaultOutcome(outcome);
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setDefaultOutcome, , )

// An empty array when the outcome has no links.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getOutcomeDocumentation__II(JNIEnv* env, jobject self, jint node,
                                                                             jint outcome) {
  return Guard(env, [&] {
    return NewDocItemInfoArray(env, OutcomeOwner(env, self, node, outcome)->GetOutcomeDocumentation(outcome));
  });
}
TARSK_OUTCOME_ID_FORMS(jobjectArray, return, getOutcomeDocumentation, , )

// An empty array clears the outcome's links.
JNIEXPORT void JNICALL Java_tarsk_Network_setOutcomeDocumentation__II_3Ltarsk_DocItemInfo_2(JNIEnv* env, jobject self,
                                                                                           jint node, jint outcome,
                                                                                           jobjectArray items) {
  Guard(env, [&] {
    VRK_discDef* def = OutcomeOwner(env, self, node, outcome);
    VRK_documentation documentation;
    ReadDocItemArray(env, items, documentation);
    def->SetOutcomeDocumentation(outcome, &documentation);
  });
}
TARSK_OUTCOME_ID_FORMS(void, , setOutcomeDocumentation, _3Ltarsk_DocItemInfo_2, TARSK_COMMA jobjectArray items,
                       TARSK_COMMA items)

// ---- Default outcome of a node ----------------------------------------------------------

JNIEXPORT jint JNICALL Java_tarsk_Network_getDefaultOutcome__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    return static_cast<jint>(GetDiscreteDefinition(GetNetworkPeer(env, self), node)->GetDefaultOutcome());
  });
}

JNIEXPORT jint JNICALL Java_tarsk_Network_getDefaultOutcome__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDefaultOutcome__I);
}

// Null when the node has no default outcome.
JNIEXPORT jstring JNICALL Java_tarsk_Network_getDefaultOutcomeId__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&]() -> jstring {
    VRK_network* net = GetNetworkPeer(env, self);
    int outcome = GetDiscreteDefinition(net, node)->GetDefaultOutcome();
    if (outcome < 0) return nullptr;
    return OutcomeIdOf(env, net->GetNode(node), outcome);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getDefaultOutcomeId__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                     jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getDefaultOutcomeId__I);
}
