// tarsk.learning.DataSet: the learning data set, its cells, its text data
// files, matching to a network and discretization.
#include <stdexcept>
#include <string>
#include <vector>

#include "jni/glue/dataset_checks.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_text.h"
#include "jni/glue/monitor_scope.h"
#include "jni/glue/numeric_locale.h"
#include "jni/glue/peer.h"
#include "jni/natives/learning_data_set.h"
#include "learning/data/data_file.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"

namespace {

// Each Java DataSet owns one native VRK_dataset, whose address createNative hands to Java as a
// long and deleteNative takes back. The other entry points fetch that object through Peer, check
// indices and kinds, and only then call it, with refusals thrown as C++ exceptions inside Guard.
// matchNetwork and discretize run in two phases: a plan is computed, the Java result is built from
// it, and the columns change last. The file calls fill a parameter struct first and hold a locale
// guard while numbers are read or written.
VRK_dataset& Peer(JNIEnv* env, jobject self) { return *GetNativePeer<VRK_dataset>(env, self); }

// The data set after the cell checks of an int (discrete) or float accessor.
VRK_dataset& CheckedCell(JNIEnv* env, jobject self, jint variable, jint record, bool discrete) {
  // The cell check runs before the kind check, so the kind is asked only for a variable index that
  // has passed. The reference returned belongs to the Java object's peer; callers use it at once
  // and must not keep it.
  VRK_dataset& data = Peer(env, self);
  CheckDatasetCell(data, variable, record);
  CheckDatasetVariableKind(data, variable, discrete);
  return data;
}

}  // namespace

// Ownership passes to the Java side with the returned value: the object lives until the same value
// reaches deleteNative.
JNIEXPORT jlong JNICALL Java_tarsk_learning_DataSet_createNative(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return reinterpret_cast<jlong>(new VRK_dataset()); });
}

// This is a static native method, so it gets the raw address instead of a Java object. The cast is
// unchecked: the value must come from createNative of this same class and be passed once. Zero
// does nothing, as deleting a null pointer has no effect.
JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_deleteNative(JNIEnv* env, jclass, jlong peer) {
  Guard(env, [&] { delete reinterpret_cast<VRK_dataset*>(peer); });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_DataSet_getRecordCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).GetNumberOfRecords()); });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_DataSet_getVariableCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return static_cast<jint>(Peer(env, self).GetNumberOfVariables()); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_addEmptyRecord(JNIEnv* env, jobject self) {
  Guard(env, [&] { Peer(env, self).AddEmptyRecord(); });
}

JNIEXPORT jstring JNICALL Java_tarsk_learning_DataSet_getVariableId(JNIEnv* env, jobject self, jint variable) {
  return Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    // With 3 variables, 0 to 2 pass, while 3 and -1 are refused. If the -1 came from findVariable,
    // the appended text can tell which identifier was looked up.
    if (variable < 0 || variable >= data.GetNumberOfVariables())
      throw std::invalid_argument("Invalid variable index: " + std::to_string(variable) +
                                  UnfoundLookupText(data, variable));
    return Utf8ToJavaString(env, data.GetVariableId(variable));
  });
}

// The -1 of an identifier not found is remembered, so that a call it is
// passed to can name the identifier.
JNIEXPORT jint JNICALL Java_tarsk_learning_DataSet_findVariable(JNIEnv* env, jobject self, jstring id) {
  return Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    std::string text = JavaStringToUtf8(env, id);
    int found = data.FindVariable(text);
    // Hits are noted as well as misses, so this lookup writes to the native object even though it
    // reads like a plain query.
    data.NoteLookup(text, found);
    return static_cast<jint>(found);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_DataSet_isMissing(JNIEnv* env, jobject self, jint variable,
                                                                jint record) {
  return Guard(env, [&]() -> jboolean {
    VRK_dataset& data = Peer(env, self);
    // Both kinds of column can have missing cells, so only the indices are checked here;
    // CheckedCell would wrongly demand one kind.
    CheckDatasetCell(data, variable, record);
    return data.IsMissing(variable, record) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_setMissing(JNIEnv* env, jobject self, jint variable,
                                                             jint record) {
  Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    CheckDatasetCell(data, variable, record);
    // The caller gives no missing code and need not know the column's kind, which is why no kind
    // check precedes this.
    data.SetMissing(variable, record);
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_DataSet_isDiscrete__Ljava_lang_String_2(JNIEnv* env, jobject self,
                                                                                      jstring id) {
  return Guard(env, [&]() -> jboolean {
    VRK_dataset& data = Peer(env, self);
    std::string text = JavaStringToUtf8(env, id);
    int variable = data.FindVariable(text);
    // An unknown identifier is an error here, unlike the -1 of findVariable, because a plain false
    // would be read as "continuous". This lookup is not noted for later messages.
    if (variable < 0) throw std::runtime_error("Variable does not exist in the dataset: '" + text + "'");
    return data.IsDiscrete(variable) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jboolean JNICALL Java_tarsk_learning_DataSet_isDiscrete__I(JNIEnv* env, jobject self, jint variable) {
  return Guard(env, [&]() -> jboolean {
    VRK_dataset& data = Peer(env, self);
    CheckDatasetVariable(data, variable);
    return data.IsDiscrete(variable) ? JNI_TRUE : JNI_FALSE;
  });
}

JNIEXPORT jint JNICALL Java_tarsk_learning_DataSet_getInt(JNIEnv* env, jobject self, jint variable, jint record) {
  // The true demands a discrete column, so a float column is refused rather than converted.
  // getFloat and setFloat pass false for the opposite demand.
  return Guard(env, [&] { return static_cast<jint>(CheckedCell(env, self, variable, record, true).Int(variable, record)); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_setInt(JNIEnv* env, jobject self, jint variable, jint record,
                                                         jint value) {
  Guard(env, [&] { CheckedCell(env, self, variable, record, true).SetInt(variable, record, value); });
}

JNIEXPORT jfloat JNICALL Java_tarsk_learning_DataSet_getFloat(JNIEnv* env, jobject self, jint variable,
                                                             jint record) {
  return Guard(env, [&] { return static_cast<jfloat>(CheckedCell(env, self, variable, record, false).Float(variable, record)); });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_setFloat(JNIEnv* env, jobject self, jint variable, jint record,
                                                           jfloat value) {
  Guard(env, [&] { CheckedCell(env, self, variable, record, false).SetFloat(variable, record, value); });
}

namespace {

// Raises the refusal of a new variable: its identifier names a column already.
void RaiseAddVariable(const char* op, int status, const VRK_dataset& data, const std::string& id) {
  // Status -32 is the duplicate identifier and gets its own message. FindVariable then yields the
  // column that already holds the name: adding "age" when column 2 is called "age" reports column
  // 2. Other statuses, success included, go on to RaiseIfFailed.
  if (status == -32)
    ThrowEngineError(op, status,
                     "The data set has a variable '" + id + "' already (column " +
                         std::to_string(data.FindVariable(id)) + "): identifiers of variables are unique");
  RaiseIfFailed(op, status);
}

}  // namespace

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_addIntVariable(JNIEnv* env, jobject self, jstring id,
                                                                 jint missingCode) {
  Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    std::string text = JavaStringToUtf8(env, id);
    // The variable is added while the arguments are evaluated, so RaiseAddVariable looks at the
    // data set as it stands after the attempt.
    RaiseAddVariable("addIntVariable", data.AddIntVariable(text, missingCode), data, text);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_addFloatVariable(JNIEnv* env, jobject self, jstring id,
                                                                   jfloat missingCode) {
  Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    std::string text = JavaStringToUtf8(env, id);
    RaiseAddVariable("addFloatVariable", data.AddFloatVariable(text, missingCode), data, text);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_learning_DataSet_getStateNames(JNIEnv* env, jobject self,
                                                                        jint variable) {
  return Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    CheckDatasetVariable(data, variable);
    // Only the index has been checked, so a continuous column gets as far as this call too,
    // whereas setStateNames refuses one.
    return StringsToJavaArray(env, data.GetStateNames(variable));
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_setStateNames(JNIEnv* env, jobject self, jint variable,
                                                                jobjectArray names) {
  Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    CheckDatasetVariable(data, variable);
    jsize count = JavaArrayLength(env, names);
    // The names are gathered in full before the data set is touched. A null at index 2 of 4
    // therefore throws with the old state names still in place.
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (jsize i = 0; i < count; i++) {
      // Each round creates a JNI local reference. LocalRef wraps it because one reference per
      // name, held until the native method returns, could fill the local reference table on a long
      // array.
      LocalRef<jstring> name(env, static_cast<jstring>(env->GetObjectArrayElement(names, i)));
      if (name.get() == nullptr)
        throw std::invalid_argument("State name can't be null (index " + std::to_string(i) + ")");
      texts[static_cast<size_t>(i)] = JavaStringToUtf8(env, name.get());
    }
    int status = data.SetStateNames(variable, texts);
    // Status -4 is the continuous column; it is handled apart so that the message can name the
    // variable.
    if (status == -4)
      ThrowEngineError("setStateNames", status,
                       "Variable '" + data.GetVariableId(variable) + "' is continuous: only discrete variables have "
                       "state names");
    RaiseIfFailed("setStateNames", status);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_readFile(JNIEnv* env, jobject self, jstring path,
                                                           jstring missingValueToken, jint missingCode1,
                                                           jfloat missingCode2, jboolean firstLineHoldsIds) {
  Guard(env, [&] {
    VRK_datasetParseParams params;
    // A null token keeps the default that VRK_datasetParseParams sets up.
    if (missingValueToken != nullptr) params.missingValueToken = JavaStringToUtf8(env, missingValueToken);
    // There are two codes because integer and float columns store their missing cells in different
    // types.
    params.missingInt = missingCode1;
    params.missingFloat = missingCode2;
    params.hasHeader = firstLineHoldsIds != JNI_FALSE;
    VRK_dataset& data = Peer(env, self);
    // The decimal separator of C number parsing depends on the process locale. The guard has to
    // stay in scope until ReadFile returns, so it must not move into a narrower block.
    NumericLocaleGuard locale;
    std::string file = JavaStringToUtf8(env, path);
    std::string error;
    RaiseIfFailed("ReadFile", data.ReadFile(file.c_str(), &params, &error), error);
  });
}

JNIEXPORT void JNICALL Java_tarsk_learning_DataSet_writeFile(JNIEnv* env, jobject self, jstring path,
                                                            jchar separator, jstring missingValueToken,
                                                            jboolean writeHeader) {
  Guard(env, [&] {
    VRK_datasetWriteParams params;
    if (missingValueToken != nullptr) params.missingValueToken = JavaStringToUtf8(env, missingValueToken);
    // Zero keeps the default separator of the write parameters. Otherwise the low byte of the
    // UTF-16 unit is used, so ';' (0x3B) arrives as 0x3B: a separator is a single byte.
    if (separator != 0) params.separator = static_cast<char>(separator & 0xff);
    params.hasHeader = writeHeader != JNI_FALSE;
    VRK_dataset& data = Peer(env, self);
    NumericLocaleGuard locale;
    std::string file = JavaStringToUtf8(env, path);
    std::string error;
    RaiseIfFailed("WriteFile", data.WriteFile(file.c_str(), &params, &error), error);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_learning_DataSet_matchNetwork(JNIEnv* env, jobject self, jobject net) {
  return Guard(env, [&]() -> jobjectArray {
    // Both objects are locked before either peer is read. The plan describes the columns and nodes
    // as they are now, and a change to either object before ApplyMatch would make it stale.
    HoldMonitors(env, {{self, LockRank::kDataSet}, {net, LockRank::kNetwork}});
    VRK_dataset& data = Peer(env, self);
    VRK_network* network = GetNetworkPeer(env, net);  // a null network is refused there
    VRK_dataMatchPlan plan;
    std::string error;
    // Planning reports its refusals here, while there is still nothing to undo.
    RaiseIfFailed("MatchNetwork", data.PlanMatch(*network, plan, error), error);
    // The Java matches before any column is recoded: a virtual machine that
    // cannot hold them leaves the data set as it was.
    const std::vector<VRK_dataMatch>& matches = plan.matches;
    // The three ints of the Java constructor are column, node and slice, in that order. A swap
    // would still fit the signature "(III)V" and go unnoticed: column 2 matched to node 5 in slice
    // 0 must become DataMatch(2, 5, 0).
    JavaConstructor ctor =
        FindJavaConstructor(env, "tarsk/learning/DataMatch", "(III)V", static_cast<int>(matches.size()));
    jobjectArray out = NewJavaObjectArray(env, ctor, static_cast<int>(matches.size()));
    for (size_t i = 0; i < matches.size(); i++)
      SetJavaArrayElement(env, out, static_cast<int>(i),
                          NewJavaObject(env, ctor, matches[i].column, matches[i].node, matches[i].slice));
    // Both log calls come before ApplyMatch, while the data set still holds the codes that the
    // plan was made from.
    VRK_logRecodedCodes(data, *network, plan);
    VRK_logUnmatchedColumns(data, *network, plan);
    data.ApplyMatch(plan);
    return out;
  });
}

JNIEXPORT jdoubleArray JNICALL Java_tarsk_learning_DataSet_discretize(JNIEnv* env, jobject self, jint variable,
                                                                     jint method, jint intervalCount,
                                                                     jstring stateNamePrefix) {
  return Guard(env, [&] {
    VRK_dataset& data = Peer(env, self);
    CheckDatasetVariable(data, variable);
    std::string prefix = stateNamePrefix != nullptr ? JavaStringToUtf8(env, stateNamePrefix) : std::string();
    VRK_discretization plan;
    std::string error;
    // The method and the interval count are not checked in this function; they go to
    // PlanDiscretize as given, and its status and error text carry any refusal.
    RaiseIfFailed("Discretize", data.PlanDiscretize(variable, method, intervalCount, prefix, plan, &error), error);
    // The Java array before the column changes: a virtual machine that
    // cannot hold the edges leaves the data set as it was.
    jdoubleArray edges = NewJavaDoubleArray(env, plan.edges);
    // The edges are already in the Java array at this point, so nothing but the return follows the
    // change of the column.
    data.ApplyDiscretize(plan);
    return edges;
  });
}
