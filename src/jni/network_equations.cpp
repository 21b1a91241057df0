// tarsk.Network: the texts of equations: the equation of an equation node and
// its constant and deterministic tests, the temporal equations of an equation
// plate node, the network's user-defined functions and the expressions of a
// multi-attribute utility node.
#include <stdexcept>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "equations/mau_def.h"
#include "jni/glue/definition_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/id_overloads.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/numeric_locale.h"
#include "jni/glue/peer.h"
#include "jni/natives/network.h"
#include "network/network.h"

namespace {

// Carries equation, function and expression texts between Java and the engine, and answers
// questions about a parsed equation. Each native that takes an integer handle works inside Guard:
// it finds the network behind the Java object, checks that the node has the needed kind of
// definition, and then converts text and calls the engine. The overloads that take a node's text
// id hand over to the handle versions, so checks and error messages are written once. On failure a
// setter passes on the engine's message, with the place of the fault where the engine reports one.
constexpr int kPlateNode = 3;

// The equation of a plate node, the only kind that has temporal equations.
VRK_equation* PlateEquationOf(JNIEnv* env, jobject self, jint node) {
  // Comes first, so a node without an equation is refused before its temporal type is looked up.
  VRK_equation* def = EquationOf(env, self, node);
  // A node can own an equation and still stand outside the plate. The plain equation natives
  // accept such a node, but here only temporal type 3 gets through, and type 0, for instance,
  // raises the exception.
  if (GetNetworkPeer(env, self)->GetTemporalType(node) != kPlateNode)
    throw std::invalid_argument("Only equation plate nodes have temporal equations");
  return def;
}

// The template argument and kMau must describe the same class: the pointer comes back typed by the
// first, while the node is tested against the second. Callers use the pointer within one native
// and never delete it.
VRK_mau* MauOf(JNIEnv* env, jobject self, jint node) {
  return CheckDefinition<VRK_mau>(GetNetworkPeer(env, self), node, VRK_nodeDef::kMau, "MAU");
}

// Shared by the setters of temporal equations and of user functions, each with its own words for a
// null array. setMauExpressions does not use it, because null has a meaning there.
std::vector<std::string> TextsOf(JNIEnv* env, jobjectArray texts, const char* nullMessage) {
  // Tested before the array reaches any JNI function, since those must not be given a null array
  // reference.
  if (!texts) throw std::invalid_argument(nullMessage);
  return JavaStringArrayToVector(env, texts);
}

}  // namespace

// The engine reads numbers in its own "C" form whatever the locale; the guard
// keeps any library code under the parser from seeing a decimal comma too.
JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquation__ILjava_lang_String_2(JNIEnv* env, jobject self, jint node,
                                                                              jstring equation) {
  Guard(env, [&] {
    // The node is checked before the text is converted, so a call with a bad node and a bad text
    // reports the node.
    VRK_equation* def = EquationOf(env, self, node);
    std::string text = JavaStringToUtf8(env, equation);
    // A local object, so it stays in force for the rest of the lambda, through the parser call and
    // also while an exception leaves it.
    NumericLocaleGuard locale;
    int position = 0;
    std::string message;
    // Status 0 means the text was accepted. Otherwise position and message, passed by pointer,
    // explain the refusal: position 7 and message "x" give "Invalid equation, error at position 7:
    // x".
    int status = def->SetEquation(text, &position, &message);
    if (status != 0)
      ThrowEngineError("SetEquation", status,
                       "Invalid equation, error at position " + std::to_string(position) + ": " + message);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeEquation__Ljava_lang_String_2Ljava_lang_String_2(JNIEnv* env,
                                                                                                jobject self,
                                                                                                jstring node,
                                                                                                jstring equation) {
  // The id is turned into a handle and the named native is called with the equation as its further
  // argument. That native makes all the checks on the equation, so none is repeated here.
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeEquation__ILjava_lang_String_2, equation);
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeEquation__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    std::string text;
    // The text is produced from the equation object on each call; this layer keeps no copy of what
    // setNodeEquation was given.
    EquationOf(env, self, node)->GetEquation().ToString(text);
    return Utf8ToJavaString(env, text);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_Network_getNodeEquation__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeEquation__I);
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeEquationConstant__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    // Filled by the engine, and returned only after both status tests below have let the call
    // through.
    double value = 0.0;
    VRK_equation* def = EquationOf(env, self, node);
    int status = def->EvaluateConstant(&value);
    // This code gets its own text because the number alone would not say why the equation has no
    // single value. The test on GetNodeId is needed since a std::string must not be built from a
    // null pointer; a node without an id appears as '' in the message.
    if (status == -51)
      ThrowEngineError("EvaluateConstant", status,
                       "The equation of node '" + std::string(def->GetNodeId() ? def->GetNodeId() : "") +
                           "' is no constant: it uses its parents or draws random numbers");
    // Reached with 0 or with a failure other than -51, as the branch above throws.
    RaiseIfFailed("EvaluateConstant", status);
    return value;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_Network_getNodeEquationConstant__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                        jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeEquationConstant__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeEquationConstant__I(JNIEnv* env, jobject self, jint node) {
  // The question can be asked before getNodeEquationConstant, which throws where this answers
  // false. The spelled-out return type makes the lambda yield a jboolean whatever type the
  // engine's test has.
  return Guard(env, [&]() -> jboolean { return EquationOf(env, self, node)->GetEquation().IsConstant(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeEquationConstant__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                        jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isNodeEquationConstant__I);
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeEquationDeterministic__I(JNIEnv* env, jobject self, jint node) {
  // Deterministic means free of random draws, which is weaker than constant. With a parent x, the
  // equation y = x + 1 is deterministic, yet it has no constant value because it uses its parent.
  return Guard(env, [&]() -> jboolean { return !EquationOf(env, self, node)->GetEquation().IsRandom(); });
}

JNIEXPORT jboolean JNICALL Java_tarsk_Network_isNodeEquationDeterministic__Ljava_lang_String_2(JNIEnv* env,
                                                                                             jobject self,
                                                                                             jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_isNodeEquationDeterministic__I);
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeTemporalEquations__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    std::vector<std::string> texts;
    // PlateEquationOf throws before the engine is asked, so a failure status here concerns the
    // reading of the texts and not the kind of node.
    RaiseIfFailed("GetTemporalEquations", PlateEquationOf(env, self, node)->GetTemporalEquations(texts));
    return StringsToJavaArray(env, texts);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getNodeTemporalEquations__Ljava_lang_String_2(JNIEnv* env,
                                                                                              jobject self,
                                                                                              jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getNodeTemporalEquations__I);
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalEquations__I_3Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                         jint node,
                                                                                         jobjectArray equations) {
  Guard(env, [&] {
    // The node is checked before the array, so a node outside the plate is reported even when the
    // array is null too.
    VRK_equation* def = PlateEquationOf(env, self, node);
    std::vector<std::string> texts = TextsOf(env, equations, "Equations array cannot be null");
    // The index starts at -1 so that an untouched value can be told from entry 0, which is a real
    // position in the array.
    int index = -1, position = 0;
    std::string message;
    int status = def->SetTemporalEquations(texts, &index, &position, &message);
    // Every path below this line throws, so success has to leave here.
    if (status == 0) return;
    // A failure not tied to one of the texts carries the engine's message alone.
    if (index < 0) ThrowEngineError("SetTemporalEquations", status, message);
    // Reached only with an index of 0 or more, because ThrowEngineError does not return. Index 1
    // and position 4 read "Invalid equation at index 1, error at position 4: " and then the
    // engine's message.
    ThrowEngineError("SetTemporalEquations", status,
                     "Invalid equation at index " + std::to_string(index) + ", error at position " +
                         std::to_string(position) + ": " + message);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setNodeTemporalEquations__Ljava_lang_String_2_3Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jobjectArray equations) {
  WithNodeId(env, self, node, Java_tarsk_Network_setNodeTemporalEquations__I_3Ljava_lang_String_2, equations);
}

// User functions belong to the network and not to a node, so there is no handle to check and no
// overload by id.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getExtFunctions(JNIEnv* env, jobject self) {
  return Guard(env, [&] {
    std::vector<std::string> texts;
    GetNetworkPeer(env, self)->GetExtFunctions(texts, true);
    return StringsToJavaArray(env, texts);
  });
}

// Replaces every user function at once; a refused set leaves the previous one.
JNIEXPORT void JNICALL Java_tarsk_Network_setExtFunctions(JNIEnv* env, jobject self, jobjectArray definitions) {
  Guard(env, [&] {
    // An empty array is accepted here and goes to the engine as a set without functions, which is
    // refused if some node still calls one. A null array is refused before the network is even
    // looked up.
    std::vector<std::string> texts = TextsOf(env, definitions, "Function definition array cannot be null");
    int index = -1, position = 0;
    std::string message;
    int status = GetNetworkPeer(env, self)->SetExtFunctions(texts, &index, &position, &message);
    // No index: no text of the set is at fault, but a node (an equation or
    // a multi-attribute expression) calls a function the set leaves out,
    // which the message names with the node.
    if (status != 0)
      ThrowEngineError("SetExtFunctions", status,
                       index < 0 ? "A node calls a function the new set does not define: " + message
                                 : "Error in function #" + std::to_string(index) + " at position " +
                                       std::to_string(position) + ": " + message);
  });
}

// A node that combines its parents by weights has no expressions: an empty
// array, not an error.
JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getMauExpressions__I(JNIEnv* env, jobject self, jint node) {
  return Guard(env, [&] {
    std::vector<std::string> texts;
    MauOf(env, self, node)->GetExpressions(texts);
    return StringsToJavaArray(env, texts);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_Network_getMauExpressions__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                       jstring node) {
  return WithNodeId(env, self, node, Java_tarsk_Network_getMauExpressions__I);
}

// Null or an empty array returns the node to combining its parents by weights.
JNIEXPORT void JNICALL Java_tarsk_Network_setMauExpressions__I_3Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                  jint node,
                                                                                  jobjectArray expressions) {
  Guard(env, [&] {
    // Checked before the array is looked at, so a node of another kind is refused even when the
    // call would only clear its expressions.
    VRK_mau* def = MauOf(env, self, node);
    std::vector<std::string> texts;
    // Null leaves the vector empty, so null and an empty array reach the engine as the same call.
    if (expressions) texts = JavaStringArrayToVector(env, expressions);
    std::string error;
    RaiseIfFailed("SetExpressions", def->SetExpressions(texts, &error), error);
  });
}

JNIEXPORT void JNICALL Java_tarsk_Network_setMauExpressions__Ljava_lang_String_2_3Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring node, jobjectArray expressions) {
  // A null array passes through unchanged and keeps its meaning in the handle version.
  WithNodeId(env, self, node, Java_tarsk_Network_setMauExpressions__I_3Ljava_lang_String_2, expressions);
}
