/*
 * Carries pairs of texts between Java object arrays and the engine's lists through two shared
 * templates. ReadPairs converts both String fields of an element and hands them to a callback that
 * adds them to the list; NewPairArray works the other way, asking a callback for the two texts at
 * an index and constructing a Java object from them. Failures leave as C++ exceptions, so the
 * public functions check no results of these helpers.
 */
#include "jni/glue/java_properties.h"

#include <stdexcept>
#include <string>

#include "foundation/documentation.h"
#include "foundation/user_properties.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"

namespace {

// Reads the two String fields of every element of a pair array. The class and
// the field identifiers come from the first element; an element of another
// class is refused rather than read with them.
template <class OnPair>
void ReadPairs(JNIEnv* env, jobjectArray array, const char* first, const char* second, const char* nullMessage,
               OnPair&& onPair) {
  jsize n = env->GetArrayLength(array);
  // Lives outside the loop because the field identifiers are good only while their class stays
  // loaded. With an empty array no class or field is looked up at all.
  LocalRef<jclass> cls(env, nullptr);
  jfieldID firstField = nullptr;
  jfieldID secondField = nullptr;
  for (jsize i = 0; i < n; i++) {
    LocalRef<jobject> element(env, env->GetObjectArrayElement(array, i));
    // A null result can mean a null element or a failed call, so a pending exception has to leave
    // before the null test below.
    CheckJavaException(env);
    // The caller's message ends in an open bracket, closed here: for index 2 it finishes "(index
    // 2)".
    if (!element.get()) throw std::invalid_argument(nullMessage + std::to_string(i) + ")");
    if (!cls.get()) {
      cls.reset(env->GetObjectClass(element.get()));
      firstField = JavaFieldId(env, cls.get(), first, "Ljava/lang/String;");
      secondField = JavaFieldId(env, cls.get(), second, "Ljava/lang/String;");
    } else if (!env->IsInstanceOf(element.get(), cls.get())) {
      throw std::invalid_argument("Array element " + std::to_string(i) + " is of another class than the first");
    }
    // Subclasses of the first element's class get this far too, and the inherited field
    // identifiers hold for them.
    LocalRef<jstring> a(env, static_cast<jstring>(env->GetObjectField(element.get(), firstField)));
    LocalRef<jstring> b(env, static_cast<jstring>(env->GetObjectField(element.get(), secondField)));
    std::string where = " of element " + std::to_string(i);
    std::string aPart = "field '" + std::string(first) + "'" + where;
    std::string bPart = "field '" + std::string(second) + "'" + where;
    // Both texts are converted before onPair runs, so a null or unusable second text adds nothing
    // to the list. For a null "value" in element 3 the part named is "field 'value' of element 3".
    std::string aText = JavaStringToUtf8(env, a.get(), nullptr, aPart.c_str(), NullKind::kArray);
    onPair(aText, JavaStringToUtf8(env, b.get(), nullptr, bPart.c_str(), NullKind::kArray));
  }
}

// Looks the constructor up once, even for a count of 0, since the empty array needs the class as
// well. A pointer the callback leaves null becomes a null Java string.
template <class GetPair>
jobjectArray NewPairArray(JNIEnv* env, const char* className, int count, GetPair&& getPair) {
  JavaConstructor ctor = FindJavaConstructor(env, className, "(Ljava/lang/String;Ljava/lang/String;)V", count);
  // Owns the class reference that ctor still uses, so it must outlive the loop.
  LocalRef<jclass> cls(env, ctor.cls);
  jobjectArray array = NewJavaObjectArray(env, ctor, count);
  for (int i = 0; i < count; i++) {
    const char* first = nullptr;
    const char* second = nullptr;
    getPair(i, first, second);
    LocalRef<jstring> a(env, Utf8ToJavaString(env, first));
    LocalRef<jstring> b(env, Utf8ToJavaString(env, second));
    // SetJavaArrayElement deletes the new object's reference and the LocalRefs delete the strings,
    // so the number of live references doesn't grow with count.
    SetJavaArrayElement(env, array, i, NewJavaObject(env, ctor, a.get(), b.get()));
  }
  return array;
}

}  // namespace

void ReadUserPropertyArray(JNIEnv* env, jobjectArray properties, VRK_userProperties& target) {
  VRK_userProperties list;
  if (properties) {
    ReadPairs(env, properties, "name", "value", "Properties array element name can't be null (index ",
              [&](const std::string& name, const std::string& value) {
                // An index of 0 or more means the name is already in the list.
                if (list.FindProperty(name.c_str()) >= 0)
                  throw std::invalid_argument("Duplicate property name: " + name);
                int code = list.AddProperty(name.c_str(), value.c_str());
                if (code != 0)
                  throw std::runtime_error("Can't add property (" + name + "," + value +
                                           "), error code: " + std::to_string(code));
              });
  }
  target = list;
}

jobjectArray NewUserPropertyArray(JNIEnv* env, const VRK_userProperties& properties) {
  return NewPairArray(env, "tarsk/UserProperty", properties.GetNumberOfProperties(),
                      [&](int i, const char*& name, const char*& value) {
                        name = properties.GetId(i);
                        value = properties.GetValue(i);
                      });
}

void ReadDocItemArray(JNIEnv* env, jobjectArray items, VRK_documentation& target) {
  target.Flush();
  if (!items) return;
  ReadPairs(env, items, "title", "path", "Documentation array element name can't be null (index ",
            [&](const std::string& title, const std::string& path) { target.Add(title.c_str(), path.c_str()); });
}

jobjectArray NewDocItemInfoArray(JNIEnv* env, const VRK_documentation* items) {
  // A count of 0 also keeps the callback from running, so a null list is never dereferenced.
  int count = items ? items->GetSize() : 0;
  return NewPairArray(env, "tarsk/DocItemInfo", count, [&](int i, const char*& title, const char*& path) {
    title = items->GetTitle(i);
    path = items->GetPath(i);
  });
}
