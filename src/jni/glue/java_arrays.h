// Java arrays to engine lists and back. Arrays cross by copying (region
// functions), never by pinning. A Java array is never read past its end: a
// count larger than the array throws a clear std::invalid_argument.
#ifndef TARSK_JNI_GLUE_JAVA_ARRAYS_H
#define TARSK_JNI_GLUE_JAVA_ARRAYS_H

#include <jni.h>

#include <string>
#include <vector>

class VRK_intArray;
class VRK_doubleArray;
class VRK_stringArray;

// The length of a Java array; a null array throws std::invalid_argument
// "Unexpected null Java array: parameter 'p' of Class.method" (the parameter
// given, else the running method's array parameter; see null_argument.h).
jsize JavaArrayLength(JNIEnv* env, jarray array, const char* parameter = nullptr);
// Throws std::invalid_argument when the array holds fewer than needed items.
void CheckJavaArrayLength(JNIEnv* env, jarray array, int needed);

// Engine lists to new Java arrays.
jintArray NewJavaIntArray(JNIEnv* env, const int* items, int count);
jintArray NewJavaIntArray(JNIEnv* env, const VRK_intArray& items);
jintArray NewJavaIntArray(JNIEnv* env, const std::vector<int>& items);
jdoubleArray NewJavaDoubleArray(JNIEnv* env, const double* items, int count);
jdoubleArray NewJavaDoubleArray(JNIEnv* env, const VRK_doubleArray& items);
jdoubleArray NewJavaDoubleArray(JNIEnv* env, const std::vector<double>& items);
// int[][] and double[][], one row per inner list.
jobjectArray NewJavaIntMatrix(JNIEnv* env, const std::vector<std::vector<int>>& rows);
jobjectArray NewJavaDoubleMatrix(JNIEnv* env, const std::vector<std::vector<double>>& rows);

// String[] of engine texts (a null entry gives a null element); conversion as
// Utf8ToJavaString. From a few texts on, the texts cross in one piece and
// Java makes the strings (tarsk.Wrapper.textsFromUtf8), so a list of a million costs
// one JNI call, not a million; a tarsk.Wrapper without that method gets the
// array made element by element (NewObjectArray, SetObjectArrayElement).
jobjectArray CStringsToJavaArray(JNIEnv* env, const char* const* items, int count);
jobjectArray CStringsToJavaArray(JNIEnv* env, const VRK_stringArray& items);
jobjectArray StringsToJavaArray(JNIEnv* env, const std::vector<std::string>& items);

// Java arrays to engine lists. The whole array is read. A null String array,
// or a null element, is refused naming the parameter (given, or found as
// JavaArrayLength finds it).
std::vector<std::string> JavaStringArrayToVector(JNIEnv* env, jobjectArray array, const char* parameter = nullptr);
std::vector<int> JavaIntArrayToVector(JNIEnv* env, jintArray array);
std::vector<double> JavaDoubleArrayToVector(JNIEnv* env, jdoubleArray array);
// The out list is sized to the array's length first.
void CopyJavaInts(JNIEnv* env, jintArray array, VRK_intArray& out);
void CopyJavaDoubles(JNIEnv* env, jdoubleArray array, VRK_doubleArray& out);
// int[][]: a null row throws std::invalid_argument.
std::vector<std::vector<int>> JavaIntMatrixToVector(JNIEnv* env, jobjectArray rows);

// The first count items; an array shorter than count throws.
void ReadJavaInts(JNIEnv* env, jintArray array, int count, int* out);
void ReadJavaDoubles(JNIEnv* env, jdoubleArray array, int count, double* out);

#endif
