// tarsk.learning.BkKnowledge: background knowledge for structure learning,
// edited by index or identifier, read from and written to its XML file and
// matched to the columns of a data set.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_text.h"
#include "jni/glue/learner_options.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_bk_knowledge.h"
#include "learning/structure/bk_knowledge.h"

namespace {

// The reference is looked up anew in each native, so a call on a closed object throws instead of
// using an old address.
VRK_bkKnowledge& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_bkKnowledge>(env, self); }

// Accepts 0 up to the number of variables less one. Without variables every index is refused,
// which differs from the looser test in AddBkArc.
void CheckVariable(const VRK_bkKnowledge& k, int variable) {
  if (variable < 0 || variable >= static_cast<int>(k.variables.size()))
    throw std::invalid_argument("Invalid variable index: " + std::to_string(variable));
}

// Turns an identifier into an index for the identifier overloads, which then go on with the index
// form. The optional parameter name goes to the string conversion, for callers that have more than
// one string argument.
int BkVariableIdToIndex(JNIEnv* env, jobject self, jstring id, const char* parameter = nullptr) {
  std::string text = JavaStringToUtf8(env, id, parameter);
  int index = Peer(env, self).FindVariable(text);
  if (index < 0) throw std::invalid_argument("Invalid variable id: '" + text + "'");
  return index;
}

void AddBkArc(JNIEnv* env, jobject self, bool forced, int from, int to) {
  VRK_bkKnowledge& k = Peer(env, self);
  int n = static_cast<int>(k.variables.size());
  // The upper bound counts only once there are variables. With 3 of them the indexes 0 to 2 pass;
  // with none, an arc from 5 is accepted, so arcs can be given by number alone.
  if (from < 0 || (n > 0 && from >= n))
    throw std::invalid_argument("Invalid variable index for arc start: " + std::to_string(from));
  if (to < 0 || (n > 0 && to >= n))
    throw std::invalid_argument("Invalid variable index for arc end: " + std::to_string(to));
  // A reference, not a copy: the append at the end must reach the record itself.
  VRK_bkKnowledge::PairList& list = forced ? k.forcedArcs : k.forbiddenArcs;
  // Only the same direction in the same list is a duplicate. After 1 to 2 has been forced, 2 to 1
  // can still be forced, and 1 to 2 can still be added to the forbidden arcs.
  for (const auto& arc : list)
    if (arc.first == from && arc.second == to)
      throw std::invalid_argument("Arc between variables " + std::to_string(from) + " and " + std::to_string(to) +
                                  " already exists.");
  list.emplace_back(from, to);
}

// The identifier form: the end is looked up before the start.
void AddBkArcByIds(JNIEnv* env, jobject self, bool forced, jstring fromId, jstring toId) {
  // When both identifiers are unknown, the error therefore names toId.
  int to = BkVariableIdToIndex(env, self, toId, "toId");
  int from = BkVariableIdToIndex(env, self, fromId, "fromId");
  AddBkArc(env, self, forced, from, to);
}

// Children come in the order in which their arcs stand in the list. For the arcs (0,2), (1,2),
// (0,1) and variable 0 the result is 2, 1; a variable without arcs gives an empty array.
jintArray GetBkChildren(JNIEnv* env, jobject self, bool forced, int variable) {
  VRK_bkKnowledge& k = Peer(env, self);
  CheckVariable(k, variable);
  std::vector<int> children;
  for (const auto& arc : forced ? k.forcedArcs : k.forbiddenArcs)
    if (arc.first == variable) children.push_back(arc.second);
  return NewJavaIntArray(env, children);
}

}  // namespace

JNIEXPORT jlong JNICALL Java_tarsk_learning_BkKnowledge_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_bkKnowledge()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_bkKnowledge*>(peer); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_readFile(JNIEnv* env, jobject self, jstring path) {
  Guard(env, [&] {
    // The path is converted before the peer is looked up, so an unusable string is reported first.
    std::string file = JavaStringToUtf8(env, path);
    std::string error;
    // The engine's own explanation travels in error and becomes part of the raised exception.
    RaiseIfFailed("ReadFile", Peer(env, self).ReadFile(file, &error), error);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_writeFile(JNIEnv* env, jobject self, jstring path) {
  Guard(env, [&] {
    std::string file = JavaStringToUtf8(env, path);
    std::string error;
    RaiseIfFailed("WriteFile", Peer(env, self).WriteFile(file, &error), error);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_matchData(JNIEnv* env, jobject self, jobject data) {
  Guard(env, [&] {
    // Matching reads the data set and may change the knowledge, so both are locked before either
    // peer is fetched.
    HoldMonitors(env, {{self, LockRank::kInput}, {data, LockRank::kDataSet}});
    const VRK_dataset& dataset = DataSetArgument(env, data);
    std::string error;
    RaiseIfFailed("MatchData", Peer(env, self).MatchData(dataset, &error), error);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_learning_BkKnowledge_getVariableId(JNIEnv* env, jobject self, jint variable) {
  return Guard(env, [&] {
    VRK_bkKnowledge& k = Peer(env, self);
    CheckVariable(k, variable);
    // The vector does no bounds check of its own here, so CheckVariable has to run first.
    return Utf8ToJavaString(env, k.variables[variable].id);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BkKnowledge_findVariable(JNIEnv* env, jobject self, jstring id) {
  // An unknown identifier is not an error in this method: Java gets the negative index. The other
  // identifier methods go through BkVariableIdToIndex and throw.
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).FindVariable(JavaStringToUtf8(env, id))); });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BkKnowledge_getVariableCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).variables.size()); });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BkKnowledge_getTier__I(JNIEnv* env, jobject self, jint variable) {
  return Guard(env, [&] {
    VRK_bkKnowledge& k = Peer(env, self);
    CheckVariable(k, variable);
    return static_cast<jint>(k.GetTier(variable));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_BkKnowledge_getTier__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                   jstring id) {
  return Guard(env, [&] {
    int variable = BkVariableIdToIndex(env, self, id);
    // The index form checks the variable again and reads the tier, so both overloads answer alike.
    return Java_tarsk_learning_BkKnowledge_getTier__I(env, self, variable);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_setTier__II(JNIEnv* env, jobject self, jint variable,
                                                                  jint tier) {
  Guard(env, [&] {
    VRK_bkKnowledge& k = Peer(env, self);
    CheckVariable(k, variable);
    // An existing assignment is overwritten, so that setting a tier twice does not add a second
    // pair for the variable. With (0,1) stored, setting variable 0 to 3 leaves (0,3), while
    // setting variable 2 to 1 appends (2,1).
    for (auto& pair : k.tierAssignments)
      if (pair.first == variable) {
        pair.second = tier;
        // Leaves the lambda, and so skips the append below.
        return;
      }
    k.tierAssignments.emplace_back(variable, tier);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_setTier__Ljava_lang_String_2I(JNIEnv* env, jobject self,
                                                                                    jstring id, jint tier) {
  Guard(env, [&] {
    int variable = BkVariableIdToIndex(env, self, id);
    Java_tarsk_learning_BkKnowledge_setTier__II(env, self, variable, tier);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_addForcedArc__II(JNIEnv* env, jobject self, jint from,
                                                                       jint to) {
  // The flag chooses the list: true for forced arcs, false for forbidden ones. The four add
  // methods differ only in this flag and in how they name the variables.
  Guard(env, [&] { AddBkArc(env, self, true, from, to); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_addForcedArc__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring fromId, jstring toId) {
  Guard(env, [&] { AddBkArcByIds(env, self, true, fromId, toId); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_addForbiddenArc__II(JNIEnv* env, jobject self, jint from,
                                                                          jint to) {
  Guard(env, [&] { AddBkArc(env, self, false, from, to); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_addForbiddenArc__Ljava_lang_String_2Ljava_lang_String_2(
    JNIEnv* env, jobject self, jstring fromId, jstring toId) {
  Guard(env, [&] { AddBkArcByIds(env, self, false, fromId, toId); });
}

JNIEXPORT jintArray JNICALL Java_tarsk_learning_BkKnowledge_getForbiddenChildren(JNIEnv* env, jobject self,
                                                                                jint variable) {
  // The index check sits in GetBkChildren, so a bad variable throws here instead of giving an
  // empty array.
  return Guard(env, [&] { return GetBkChildren(env, self, false, variable); });
}

JNIEXPORT jintArray JNICALL Java_tarsk_learning_BkKnowledge_getForcedChildren(JNIEnv* env, jobject self,
                                                                             jint variable) {
  return Guard(env, [&] { return GetBkChildren(env, self, true, variable); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_BkKnowledge_addVariable(JNIEnv* env, jobject self, jstring id) {
  Guard(env, [&] {
    std::string text = JavaStringToUtf8(env, id);
    VRK_bkKnowledge& k = Peer(env, self);
    // Identifiers must stay unique, because FindVariable gives one index for each. The test runs
    // before anything is added, so a refused call changes nothing.
    if (k.FindVariable(text) >= 0) throw std::invalid_argument("Duplicate variable id: " + text);
    // Holds the largest third or fourth position number so far. It starts at 0, which places the
    // first variable at {10, 10, 82, 46}.
    int g = 0;
    // A variable whose position does not have four numbers is passed over, as reading index 3 of a
    // shorter one would run past its end.
    for (const VRK_bkVariable& var : k.variables)
      if (var.position.size() == 4) g = std::max({g, var.position[2], var.position[3]});
    // The new position starts 10 beyond g. After {10, 10, 82, 46} g is 82, which gives {10, 92,
    // 82, 128}; the next g is 128, which gives {10, 138, 82, 174}. From then on the variables
    // follow each other at steps of 46.
    k.variables.push_back({text, "", {10, g + 10, 82, g + 46}});
  });
}
