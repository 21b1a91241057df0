/*
 * Copies int, double and text arrays between Java and C++, in both directions. Overloads for the
 * engine's containers and for std::vector narrow down to one pointer-and-count function per item
 * type, which checks the count, allocates and copies in bulk. A refused allocation is noted with
 * its size before JavaExceptionPending is thrown, leaving the Java exception pending. Lists of
 * texts take one of two routes, string by string or in one block that Java cuts up, depending on
 * their number and on whether the Java helper exists.
 */
#include "jni/glue/java_arrays.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "foundation/double_array.h"
#include "foundation/int_array.h"
#include "foundation/string_array.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_call.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/null_argument.h"
#include "jni/glue/utf16.h"

namespace {

// Java array lengths are signed 32-bit, so a larger size_t is refused here instead of being cut to
// a wrong or negative length by the cast.
jsize CheckedCount(size_t n) {
  if (n > static_cast<size_t>(INT32_MAX)) throw std::length_error("List too long for a Java array");
  return static_cast<jsize>(n);
}

jsize CheckedCount(int n) {
  if (n < 0) throw std::invalid_argument("Negative Java array length");
  return n;
}

}  // namespace

jsize JavaArrayLength(JNIEnv* env, jarray array, const char* parameter) {
  // GetArrayLength must not be given a null reference, so null is refused first, under the
  // parameter's name when the caller passes one.
  if (!array) ThrowNullArgument(env, NullKind::kArray, parameter);
  return env->GetArrayLength(array);
}

void CheckJavaArrayLength(JNIEnv* env, jarray array, int needed) {
  jsize length = JavaArrayLength(env, array);
  // Only a shortage is an error: with 3 items needed, an array of 5 passes and its last two items
  // are left unread.
  if (needed > length)
    throw std::invalid_argument("Java array too short: " + std::to_string(needed) + " items needed, the array has " +
                                std::to_string(length));
}

jintArray NewJavaIntArray(JNIEnv* env, const int* items, int count) {
  jsize n = CheckedCount(count);
  jintArray array = env->NewIntArray(n);
  if (!array) {
    // Widened to 64 bits before multiplying: 1,000,000,000 ints take 4,000,000,000 bytes, more
    // than an int can hold.
    NoteJavaHeapRequest(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(jint)));
    throw JavaExceptionPending();
  }
  static_assert(sizeof(jint) == sizeof(int), "jint is an int");
  // An empty list may come with a null items pointer (data() of an empty vector), so nothing is
  // copied for a count of 0 and the new empty array is returned.
  if (n > 0) env->SetIntArrayRegion(array, 0, n, reinterpret_cast<const jint*>(items));
  return array;
}

jintArray NewJavaIntArray(JNIEnv* env, const VRK_intArray& items) {
  return NewJavaIntArray(env, items.Items(), items.GetSize());
}

jintArray NewJavaIntArray(JNIEnv* env, const std::vector<int>& items) {
  return NewJavaIntArray(env, items.data(), CheckedCount(items.size()));
}

jdoubleArray NewJavaDoubleArray(JNIEnv* env, const double* items, int count) {
  jsize n = CheckedCount(count);
  jdoubleArray array = env->NewDoubleArray(n);
  if (!array) {
    // The same note as for ints, at 8 bytes an item.
    NoteJavaHeapRequest(static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(jdouble)));
    throw JavaExceptionPending();
  }
  if (n > 0) env->SetDoubleArrayRegion(array, 0, n, items);
  return array;
}

jdoubleArray NewJavaDoubleArray(JNIEnv* env, const VRK_doubleArray& items) {
  return NewJavaDoubleArray(env, items.Items(), items.GetSize());
}

jdoubleArray NewJavaDoubleArray(JNIEnv* env, const std::vector<double>& items) {
  return NewJavaDoubleArray(env, items.data(), CheckedCount(items.size()));
}

jobjectArray NewJavaIntMatrix(JNIEnv* env, const std::vector<std::vector<int>>& rows) {
  // "[I" is the JNI name of the class int[], the element type of an int[][]. Each row is an array
  // of its own, so rows may differ in length or be empty.
  jobjectArray matrix = NewJavaObjectArray(env, "[I", CheckedCount(rows.size()));
  for (size_t i = 0; i < rows.size(); i++)
    SetJavaArrayElement(env, matrix, static_cast<int>(i), NewJavaIntArray(env, rows[i]));
  return matrix;
}

jobjectArray NewJavaDoubleMatrix(JNIEnv* env, const std::vector<std::vector<double>>& rows) {
  jobjectArray matrix = NewJavaObjectArray(env, "[D", CheckedCount(rows.size()));
  for (size_t i = 0; i < rows.size(); i++)
    SetJavaArrayElement(env, matrix, static_cast<int>(i), NewJavaDoubleArray(env, rows[i]));
  return matrix;
}

namespace {

// Below this many texts, one JNI call per text costs less than the detour
// through Java.
constexpr jsize kTextsMadeInJava = 8;

// The characters of UTF-8 text: the bytes that start one.
int64_t CharacterCount(const char* text, size_t length) {
  int64_t count = 0;
  // Continuation bytes have the form 10xxxxxx, which the mask 0xC0 reduces to 0x80; the others
  // start a character. The two bytes C3 A9 of an accented e count as 1.
  for (size_t i = 0; i < length; i++) count += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return count;
}

// The texts and their characters, for the note of a refused request.
void NoteTexts(const char* const* items, jsize n) {
  int64_t characters = 0;
  for (jsize i = 0; i < n; i++)
    if (items[i] != nullptr) characters += CharacterCount(items[i], std::strlen(items[i]));
  NoteJavaHeapTexts(n, characters);
}

jobjectArray FewTextsToJavaArray(JNIEnv* env, const char* const* items, jsize n) {
  jobjectArray array = NewJavaObjectArray(env, "java/lang/String", n);
  for (jsize i = 0; i < n; i++) SetJavaArrayElement(env, array, i, Utf8ToJavaString(env, items[i]));
  return array;
}

// The texts go over in one piece, each text's end after it (-1 for a null
// text), and Java makes the strings (tarsk.Wrapper.textsFromUtf8): a JNI
// call per text costs several times what Java takes to make it. Each text
// ends at its first zero byte, as a C string does, and must be UTF-8 the
// strict conversion takes (its error is thrown for one that is not).
jobjectArray TextsMadeInJava(JNIEnv* env, jclass cls, jmethodID make, const char* const* items, jsize n) {
  // For the texts "ab", null, "" and "c" the ends are 2, -1, 2 and 3: an empty text repeats the
  // previous end, which keeps it distinct from a null one.
  std::vector<jint> ends(static_cast<size_t>(n));
  int64_t total = 0;
  for (jsize i = 0; i < n; i++) {
    const char* text = items[i];
    if (text == nullptr) {
      ends[static_cast<size_t>(i)] = -1;
      continue;
    }
    const size_t length = std::strlen(text);
    // Called only for the exception it raises on malformed text; its result is dropped. The plain
    // ASCII test comes first, so such texts skip the UTF-8 validation.
    if (!IsPlainAscii(text, length) && !IsValidUtf8(text, length)) Utf8ToUtf16(text, length);
    total += static_cast<int64_t>(length);
    // Tested on the 64-bit sum before each narrowing, so that every stored end fits a jint and the
    // block fits a Java array.
    if (total > INT32_MAX) throw std::length_error("Texts too long for a Java array");
    ends[static_cast<size_t>(i)] = static_cast<jint>(total);
  }
  std::vector<jbyte> bytes(static_cast<size_t>(total));
  // This pass must follow the first one, which fixed the size of the block. start holds the end of
  // the last text that was not null; a null text leaves it unchanged, so the next text follows on
  // without a gap.
  for (jsize i = 0, start = 0; i < n; i++) {
    const jint end = ends[static_cast<size_t>(i)];
    if (end < 0) continue;
    if (end > start) std::memcpy(bytes.data() + start, items[i], static_cast<size_t>(end - start));
    start = end;
  }
  LocalRef<jbyteArray> javaBytes(env, env->NewByteArray(static_cast<jsize>(total)));
  if (javaBytes.get() == nullptr) throw JavaExceptionPending();
  if (total > 0) env->SetByteArrayRegion(javaBytes.get(), 0, static_cast<jsize>(total), bytes.data());
  LocalRef<jintArray> javaEnds(env, env->NewIntArray(n));
  if (javaEnds.get() == nullptr) throw JavaExceptionPending();
  if (n > 0) env->SetIntArrayRegion(javaEnds.get(), 0, n, ends.data());
  jobject texts = env->CallStaticObjectMethod(cls, make, javaBytes.get(), javaEnds.get());
  // Java code can throw, so the pending exception is tested too and no result is used while one is
  // pending.
  if (texts == nullptr || env->ExceptionCheck()) throw JavaExceptionPending();
  return static_cast<jobjectArray>(texts);
}

}  // namespace

jobjectArray CStringsToJavaArray(JNIEnv* env, const char* const* items, int count) {
  const jsize n = CheckedCount(count);
  try {
    if (n < kTextsMadeInJava) return FewTextsToJavaArray(env, items, n);
    // textsFromUtf8 is the library's own helper, beyond what a class of
    // tarsk.Wrapper must have: without it the array is made text by text.
    LocalRef<jclass> cls(env, WrapperClass(env));
    if (cls.get() == nullptr) throw JavaExceptionPending();
    jmethodID make = TextsFromUtf8Method(env, cls.get());
    // Tells the two reasons for a null method apart: a pending exception is passed on, while null
    // without one means the helper is absent and the slower route is taken.
    if (env->ExceptionCheck()) throw JavaExceptionPending();
    return make != nullptr ? TextsMadeInJava(env, cls.get(), make, items, n) : FewTextsToJavaArray(env, items, n);
  } catch (const JavaExceptionPending&) {
    // What the Java heap was asked for, should it have refused: the texts.
    NoteTexts(items, n);
    // The Java exception is still pending here, which is why NoteTexts makes no JNI call. Other
    // C++ exceptions, such as the one for texts that are too long, pass by without a note.
    throw;
  }
}

jobjectArray CStringsToJavaArray(JNIEnv* env, const VRK_stringArray& items) {
  return CStringsToJavaArray(env, items.Items(), items.GetSize());
}

jobjectArray StringsToJavaArray(JNIEnv* env, const std::vector<std::string>& items) {
  // The pointers borrow from items, which must stay unchanged until the call returns. As C strings
  // they end at the first zero byte, so a string holding one is cut there.
  std::vector<const char*> texts(items.size());
  for (size_t i = 0; i < items.size(); i++) texts[i] = items[i].c_str();
  return CStringsToJavaArray(env, texts.data(), CheckedCount(items.size()));
}

std::vector<std::string> JavaStringArrayToVector(JNIEnv* env, jobjectArray array, const char* parameter) {
  jsize n = JavaArrayLength(env, array, parameter);
  std::vector<std::string> out(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    LocalRef<jstring> text(env, static_cast<jstring>(env->GetObjectArrayElement(array, i)));
    CheckJavaException(env);
    // A null element stops the whole conversion, with its index in the message; no partly filled
    // vector reaches the caller.
    if (!text.get()) {
      std::string part = "element " + std::to_string(i);
      ThrowNullArgument(env, NullKind::kString, parameter, part.c_str(), NullKind::kArray);
    }
    out[static_cast<size_t>(i)] = JavaStringToUtf8(env, text.get());
  }
  return out;
}

std::vector<int> JavaIntArrayToVector(JNIEnv* env, jintArray array) {
  std::vector<int> out(static_cast<size_t>(JavaArrayLength(env, array)));
  // An empty array is already complete; a null one has thrown in JavaArrayLength, so the two are
  // never confused.
  if (!out.empty()) ReadJavaInts(env, array, static_cast<int>(out.size()), out.data());
  return out;
}

std::vector<double> JavaDoubleArrayToVector(JNIEnv* env, jdoubleArray array) {
  std::vector<double> out(static_cast<size_t>(JavaArrayLength(env, array)));
  if (!out.empty()) ReadJavaDoubles(env, array, static_cast<int>(out.size()), out.data());
  return out;
}

void CopyJavaInts(JNIEnv* env, jintArray array, VRK_intArray& out) {
  jsize n = JavaArrayLength(env, array);
  // Sized before Items() is asked for, so that the pointer leads to room for n items. A null array
  // throws before out is touched.
  out.SetSize(n);
  if (n > 0) ReadJavaInts(env, array, n, out.Items());
}

void CopyJavaDoubles(JNIEnv* env, jdoubleArray array, VRK_doubleArray& out) {
  jsize n = JavaArrayLength(env, array);
  out.SetSize(n);
  if (n > 0) ReadJavaDoubles(env, array, n, out.Items());
}

std::vector<std::vector<int>> JavaIntMatrixToVector(JNIEnv* env, jobjectArray rows) {
  jsize n = JavaArrayLength(env, rows);
  std::vector<std::vector<int>> out(static_cast<size_t>(n));
  for (jsize i = 0; i < n; i++) {
    LocalRef<jintArray> row(env, static_cast<jintArray>(env->GetObjectArrayElement(rows, i)));
    CheckJavaException(env);
    // An empty row is accepted and gives an empty vector, but a null row is refused with its
    // index. Row lengths are not compared, so the result may be ragged.
    if (!row.get()) throw std::invalid_argument("Unexpected null row " + std::to_string(i) + " in a Java int[][]");
    out[static_cast<size_t>(i)] = JavaIntArrayToVector(env, row.get());
  }
  return out;
}

void ReadJavaInts(JNIEnv* env, jintArray array, int count, int* out) {
  // A negative count would pass the length check below, since it exceeds no length. The caller
  // must provide room for count items at out; a count of 0 copies nothing but still needs an array
  // that is not null.
  if (count < 0) throw std::invalid_argument("Negative item count");
  CheckJavaArrayLength(env, array, count);
  if (count > 0) env->GetIntArrayRegion(array, 0, count, reinterpret_cast<jint*>(out));
  CheckJavaException(env);
}

void ReadJavaDoubles(JNIEnv* env, jdoubleArray array, int count, double* out) {
  if (count < 0) throw std::invalid_argument("Negative item count");
  CheckJavaArrayLength(env, array, count);
  // Reads the first count items only, as ReadJavaInts does; no cast is needed because jdouble is
  // double.
  if (count > 0) env->GetDoubleArrayRegion(array, 0, count, out);
  CheckJavaException(env);
}
