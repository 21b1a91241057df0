#include "jni/glue/null_argument.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/native_call.h"
#include "jni/natives/parameters.h"

namespace {

// The text of a Java string into a buffer of the caller's, without the heap
// (the walk below runs also when memory has run out); false for null, on
// any failure, and for a text longer than the buffer holds.
bool TextInto(JNIEnv* env, jobject text, char* out, size_t size) {
  if (text == nullptr || size == 0) return false;
  jstring string = static_cast<jstring>(text);
  jsize bytes = env->GetStringUTFLength(string);
  if (env->ExceptionCheck() || bytes < 0 || static_cast<size_t>(bytes) >= size) return false;
  env->GetStringUTFRegion(string, 0, env->GetStringLength(string), out);
  if (env->ExceptionCheck()) return false;
  out[bytes] = '\0';
  return bytes > 0;
}

// The top native frame's class and method, read through
// Thread.currentThread().getStackTrace(): the first element that is a native
// method is the one running (the elements above it are the stack walk's own).
// Into the caller's buffers: only the Java side allocates.
bool ReadNativeFrame(JNIEnv* env, char* cls, size_t clsSize, char* method, size_t methodSize) {
  LocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
  if (!threadClass.get() || env->ExceptionCheck()) return false;
  jmethodID current = env->GetStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
  if (!current || env->ExceptionCheck()) return false;
  jmethodID getStack = env->GetMethodID(threadClass.get(), "getStackTrace", "()[Ljava/lang/StackTraceElement;");
  if (!getStack || env->ExceptionCheck()) return false;
  LocalRef<jobject> thread(env, env->CallStaticObjectMethod(threadClass.get(), current));
  if (!thread.get() || env->ExceptionCheck()) return false;
  LocalRef<jobjectArray> frames(env, static_cast<jobjectArray>(env->CallObjectMethod(thread.get(), getStack)));
  if (!frames.get() || env->ExceptionCheck()) return false;
  LocalRef<jclass> frameClass(env, env->FindClass("java/lang/StackTraceElement"));
  if (!frameClass.get() || env->ExceptionCheck()) return false;
  jmethodID isNative = env->GetMethodID(frameClass.get(), "isNativeMethod", "()Z");
  if (!isNative || env->ExceptionCheck()) return false;
  jmethodID className = env->GetMethodID(frameClass.get(), "getClassName", "()Ljava/lang/String;");
  if (!className || env->ExceptionCheck()) return false;
  jmethodID methodName = env->GetMethodID(frameClass.get(), "getMethodName", "()Ljava/lang/String;");
  if (!methodName || env->ExceptionCheck()) return false;
  jsize count = env->GetArrayLength(frames.get());
  for (jsize i = 0; i < count; i++) {
    LocalRef<jobject> frame(env, env->GetObjectArrayElement(frames.get(), i));
    if (!frame.get() || env->ExceptionCheck()) return false;
    jboolean native = env->CallBooleanMethod(frame.get(), isNative);
    if (env->ExceptionCheck()) return false;
    if (!native) continue;
    LocalRef<jobject> c(env, env->CallObjectMethod(frame.get(), className));
    if (env->ExceptionCheck()) return false;
    LocalRef<jobject> m(env, env->CallObjectMethod(frame.get(), methodName));
    if (env->ExceptionCheck()) return false;
    return TextInto(env, c.get(), cls, clsSize) && TextInto(env, m.get(), method, methodSize);
  }
  return false;
}

std::vector<std::string> SplitNames(const char* list) {
  std::vector<std::string> names;
  std::string name;
  for (const char* p = list; ; p++) {
    if (*p == ',' || *p == '\0') {
      if (!name.empty()) names.push_back(name);
      name.clear();
      if (*p == '\0') break;
    } else {
      name += *p;
    }
  }
  return names;
}

// The parameters of that kind the method has, from the generated table;
// those that may be null are left out unless the null is inside one.
std::vector<std::string> CandidateParameters(const std::string& cls, const std::string& method, NullKind kind,
                                             bool inside) {
  for (const TarskNativeParameters& entry : kTarskNativeParameters) {
    if (cls != entry.javaClass || method != entry.method) continue;
    std::vector<std::string> all = SplitNames(kind == NullKind::kString  ? entry.strings
                                              : kind == NullKind::kArray ? entry.arrays
                                                                         : entry.objects);
    if (inside) return all;
    std::vector<std::string> nullable = SplitNames(entry.nullable), out;
    for (const std::string& name : all)
      if (std::find(nullable.begin(), nullable.end(), name) == nullable.end()) out.push_back(name);
    return out;
  }
  return {};
}

const char* KindText(NullKind kind) {
  switch (kind) {
    case NullKind::kString: return "string";
    case NullKind::kArray: return "array";
    default: return "object";
  }
}

}  // namespace

bool RunningNativeMethodInto(JNIEnv* env, char* qualifiedClass, size_t classSize, char* method,
                             size_t methodSize) noexcept {
  // The call Guard recorded names it without the heap; a walk of the stack
  // is left for calls made outside a Guard that knows its native.
  if (RecordedNativeMethodInto(qualifiedClass, classSize, method, methodSize)) return true;
  if (env->ExceptionCheck()) return false;
  bool found = ReadNativeFrame(env, qualifiedClass, classSize, method, methodSize);
  // A failed walk must not leave its exception behind: the caller reports
  // its own error.
  if (env->ExceptionCheck()) env->ExceptionClear();
  return found;
}

std::string RunningNativeMethod(JNIEnv* env, std::string* qualifiedClass, std::string* method) {
  char cls[kNativeNameBytes], name[kNativeNameBytes];
  if (!RunningNativeMethodInto(env, cls, sizeof cls, name, sizeof name)) return std::string();
  if (qualifiedClass != nullptr) *qualifiedClass = cls;
  if (method != nullptr) *method = name;
  const char* dot = std::strrchr(cls, '.');
  return std::string(dot != nullptr ? dot + 1 : cls) + "." + name;
}

std::string NullArgumentText(JNIEnv* env, NullKind kind, const char* parameter, const char* part,
                             NullKind container) {
  std::string cls, method;
  std::string where = RunningNativeMethod(env, &cls, &method);
  bool inside = part != nullptr && *part != '\0';
  std::vector<std::string> names;
  if (parameter != nullptr && *parameter != '\0')
    names.push_back(parameter);
  else if (!where.empty())
    names = CandidateParameters(cls, method, inside ? container : kind, inside);
  std::string what = inside ? std::string(part) + " of " : std::string();
  for (size_t i = 0; i < names.size(); i++)
    what += (i == 0 ? "parameter '" : i + 1 == names.size() ? " or '" : ", '") + names[i] + "'";
  if (names.empty() && (inside || !where.empty())) what += "a parameter";
  if (!where.empty()) what += " of " + where;
  std::string text = std::string("Unexpected null Java ") + KindText(kind);
  return what.empty() ? text + "." : text + ": " + what;
}

void ThrowNullArgument(JNIEnv* env, NullKind kind, const char* parameter, const char* part, NullKind container) {
  throw std::invalid_argument(NullArgumentText(env, kind, parameter, part, container));
}

bool RunningNativeMethodNamesInto(JNIEnv* env, char* where, size_t whereSize, char* method,
                                  size_t methodSize) noexcept {
  char running[kNativeNameBytes], name[kNativeNameBytes];
  if (!RunningNativeMethodInto(env, running, sizeof running, name, sizeof name)) return false;
  // "tarsk.Network" and "writeString" become "Network.writeString".
  const char* dot = std::strrchr(running, '.');
  const char* shortClass = dot != nullptr ? dot + 1 : running;
  if (std::strlen(shortClass) + 1 + std::strlen(name) + 1 > whereSize || std::strlen(name) + 1 > methodSize)
    return false;
  std::snprintf(where, whereSize, "%s.%s", shortClass, name);
  std::snprintf(method, methodSize, "%s", name);
  return true;
}
