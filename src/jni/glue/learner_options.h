// Helpers of the learner classes: option accessors that read or write
// exactly one member of the learner's peer (a bool member crosses as a
// jboolean, JNI_FALSE being false; a setting with a range is checked
// against it first), the exchange of background
// knowledge with tarsk.learning.BkKnowledge objects (always as copies), and
// the data-set argument of the learn methods.
#ifndef TARSK_JNI_GLUE_LEARNER_OPTIONS_H
#define TARSK_JNI_GLUE_LEARNER_OPTIONS_H

#include <jni.h>

#include <string>

#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_text.h"
#include "jni/glue/peer.h"
#include "learning/data/setting_ranges.h"

class VRK_bkKnowledge;
class VRK_dataset;

template <class Peer, class T>
T GetOption(JNIEnv* env, jobject self, T Peer::*member, const char* native = __builtin_FUNCTION()) {
  return Guard(env, [&] { return GetNativePeer<Peer>(env, self)->*member; }, native);
}

template <class Peer, class T, class V>
void SetOption(JNIEnv* env, jobject self, T Peer::*member, V value, const char* native = __builtin_FUNCTION()) {
  Guard(env, [&] { GetNativePeer<Peer>(env, self)->*member = static_cast<T>(value); }, native);
}

// Stores a value its range accepts; any other is refused with -4 under the
// setter's operation ("SetMaxParents"), naming the setting, its setter, the
// value and the range, and the setting stays as it was.
template <class Peer, class T, class V>
void SetCheckedOption(JNIEnv* env, jobject self, T Peer::*member, V value, const VRK_settingRange& range,
                      const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        Peer* peer = GetNativePeer<Peer>(env, self);
        std::string refusal = range.RefusalSentence(static_cast<double>(value));
        if (!refusal.empty()) ThrowEngineError(range.Operation().c_str(), -4, refusal);
        peer->*member = static_cast<T>(value);
      },
      native);
}

template <class Peer>
jstring GetTextOption(JNIEnv* env, jobject self, std::string Peer::*member, const char* native = __builtin_FUNCTION()) {
  return Guard(
      env, [&] { return Utf8ToJavaString(env, GetNativePeer<Peer>(env, self)->*member); }, native);
}

// The text is converted first, so a failed conversion changes nothing.
template <class Peer>
void SetTextOption(JNIEnv* env, jobject self, std::string Peer::*member, jstring text,
                   const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        std::string converted = JavaStringToUtf8(env, text);
        GetNativePeer<Peer>(env, self)->*member = converted;
      },
      native);
}

// A new tarsk.learning.BkKnowledge holding a copy of the knowledge.
jobject NewJavaBkKnowledge(JNIEnv* env, const VRK_bkKnowledge& source);
// Copies the knowledge of a BkKnowledge object; a null object is refused.
void CopyJavaBkKnowledge(JNIEnv* env, jobject knowledge, VRK_bkKnowledge& target);
// The data set of a DataSet argument; a null object is refused.
VRK_dataset& DataSetArgument(JNIEnv* env, jobject data);

#endif
