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

// Refuses a value outside the range with -4 under the setter's operation
// ("SetMaxParents"), naming the setting, its setter, the value and the range.
void CheckSettingRange(const VRK_settingRange& range, double value);

// Stores a value its range accepts; any other is refused (CheckSettingRange),
// and the setting stays as it was.
template <class Peer, class T, class V>
void SetCheckedOption(JNIEnv* env, jobject self, T Peer::*member, V value, const VRK_settingRange& range,
                      const char* native = __builtin_FUNCTION()) {
  Guard(
      env,
      [&] {
        Peer* peer = GetNativePeer<Peer>(env, self);
        CheckSettingRange(range, static_cast<double>(value));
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
