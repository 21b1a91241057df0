#include "jni/glue/learner_options.h"

#include <stdexcept>

#include "jni/glue/java_objects.h"
#include "learning/data/dataset.h"
#include "learning/structure/bk_knowledge.h"

jobject NewJavaBkKnowledge(JNIEnv* env, const VRK_bkKnowledge& source) {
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
  return *GetNativePeer<VRK_dataset>(env, data);
}
