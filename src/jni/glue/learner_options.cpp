/*
 * Backs the learner bindings: turns a range's refusal into an engine error, and reaches the engine
 * objects behind Java ones through their native peers.
 */
#include "jni/glue/learner_options.h"

#include <stdexcept>

#include "jni/glue/engine_error.h"
#include "jni/glue/java_objects.h"
#include "learning/data/dataset.h"
#include "learning/structure/bk_knowledge.h"

void CheckSettingRange(const VRK_settingRange& range, double value) {
  // An empty sentence means the value is accepted.
  std::string refusal = range.RefusalSentence(value);
  if (!refusal.empty()) ThrowEngineError(range.Operation().c_str(), -4, refusal);
}

jobject NewJavaBkKnowledge(JNIEnv* env, const VRK_bkKnowledge& source) {
  // The Java constructor has to run first, as the assignment below needs the peer of a finished
  // object.
  jobject object = NewJavaObject(env, "tarsk/learning/BkKnowledge", "()V");
  *GetNativePeer<VRK_bkKnowledge>(env, object) = source;
  return object;
}

void CopyJavaBkKnowledge(JNIEnv* env, jobject knowledge, VRK_bkKnowledge& target) {
  if (knowledge == nullptr) throw std::invalid_argument("Unexpected null BkKnowledge object.");
  target = *GetNativePeer<VRK_bkKnowledge>(env, knowledge);
}

VRK_dataset& DataSetArgument(JNIEnv* env, jobject data) {
  if (data == nullptr) throw std::invalid_argument("Unexpected null DataSet object.");
  // Refers to the peer itself, so a learner works on the caller's data, not a copy.
  return *GetNativePeer<VRK_dataset>(env, data);
}
