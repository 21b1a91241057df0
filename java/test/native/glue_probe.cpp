// Test-only natives of tarsk.GlueProbe (in the Java test tree): each runs one
// piece of the binding glue under the wrapper pattern, so that the Java tests
// can drive the glue through a real virtual machine before the engine's own
// natives exist. Built into a library of its own; libtarsk never holds it.
#include <jni.h>

#include <atomic>
#include <locale.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/documentation.h"
#include "foundation/int_array.h"
#include "foundation/text_box.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "jni/glue/arg_checks.h"
#include "jni/glue/data_match.h"
#include "jni/glue/engine_error.h"
#include "jni/glue/guard.h"
#include "jni/glue/java_arrays.h"
#include "jni/glue/java_exception.h"
#include "jni/glue/java_heap_full.h"
#include "jni/glue/java_objects.h"
#include "jni/glue/java_properties.h"
#include "jni/glue/java_text.h"
#include "jni/glue/numeric_locale.h"
#include "jni/glue/node_checks.h"
#include "jni/glue/peer.h"
#include "jni/glue/submodel_helpers.h"
#include "jni/glue/temporal_helpers.h"
#include "network/algorithm_settings.h"
#include "network/network.h"

namespace {

std::atomic<long long> g_probesMade{0};
std::atomic<long long> g_probesDeleted{0};

VRK_logger* Log(JNIEnv* env, jobject self) { return GetNativePeer<VRK_logger>(env, self); }

std::string Bytes(JNIEnv* env, jbyteArray bytes) {
  jsize n = JavaArrayLength(env, bytes);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(&out[0]));
  CheckJavaException(env);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_tarsk_GlueProbe_init(JNIEnv* env, jclass, jclass wrapperClass) {
  PrepareForFullJavaHeap(env);
  return InitPeerField(env, wrapperClass) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_tarsk_GlueProbe_createNative(JNIEnv* env, jobject) {
  return Guard(env, [&] {
    jlong peer = reinterpret_cast<jlong>(new VRK_logger());
    g_probesMade.fetch_add(1);
    return peer;
  });
}

// Counts every destruction, so that a test can see that each peer is destroyed
// exactly once whether close() or the cleaner comes first.
JNIEXPORT void JNICALL Java_tarsk_GlueProbe_deleteNative(JNIEnv*, jclass, jlong peer) {
  if (peer == 0) return;
  delete reinterpret_cast<VRK_logger*>(peer);
  g_probesDeleted.fetch_add(1);
}

JNIEXPORT jlong JNICALL Java_tarsk_GlueProbe_peersMade(JNIEnv*, jclass) { return g_probesMade.load(); }

JNIEXPORT jlong JNICALL Java_tarsk_GlueProbe_peersDeleted(JNIEnv*, jclass) { return g_probesDeleted.load(); }

JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_echo(JNIEnv* env, jobject, jstring text) {
  return Guard(env, [&] { return Utf8ToJavaString(env, JavaStringToUtf8(env, text)); });
}

JNIEXPORT jbyteArray JNICALL Java_tarsk_GlueProbe_utf8Bytes(JNIEnv* env, jobject, jstring text) {
  return Guard(env, [&] {
    std::string bytes = JavaStringToUtf8(env, text);
    jbyteArray out = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (!out) throw JavaExceptionPending();
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return out;
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_fromUtf8(JNIEnv* env, jobject, jbyteArray bytes) {
  return Guard(env, [&] { return Utf8ToJavaString(env, Bytes(env, bytes)); });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_log(JNIEnv* env, jobject self, jint code, jstring message) {
  Guard(env, [&] { Log(env, self)->Error(code, JavaStringToUtf8(env, message).c_str()); });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_redirectLog(JNIEnv* env, jobject self) {
  Guard(env, [&] { Log(env, self)->RedirectToStream(stderr, nullptr, false); });
}

// Logs each message (raw bytes) into the probe's log, then raises the
// operation's error with the text (none when null), all in one native call.
JNIEXPORT void JNICALL Java_tarsk_GlueProbe_failAfterLogging(JNIEnv* env, jobject self, jstring op, jint code,
                                                            jstring text, jobjectArray messages) {
  Guard(env, [&] {
    std::string name = JavaStringToUtf8(env, op);
    std::string given = text ? JavaStringToUtf8(env, text) : std::string();
    jsize n = JavaArrayLength(env, messages);
    for (jsize i = 0; i < n; i++) {
      LocalRef<jbyteArray> message(env, static_cast<jbyteArray>(env->GetObjectArrayElement(messages, i)));
      CheckJavaException(env);
      Log(env, self)->Error(-1, Bytes(env, message.get()).c_str());
    }
    ThrowEngineError(name.c_str(), code, given);
  });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_fail(JNIEnv* env, jobject, jstring op, jint code, jstring text) {
  Guard(env, [&] {
    std::string name = JavaStringToUtf8(env, op);
    if (!text) ThrowEngineError(name.c_str(), code);
    ThrowEngineError(name.c_str(), code, JavaStringToUtf8(env, text));
  });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_failWithBytes(JNIEnv* env, jobject, jbyteArray message,
                                                          jboolean engine) {
  Guard(env, [&] {
    std::string bytes = Bytes(env, message);
    if (engine) ThrowEngineError("Probe", -7, bytes);
    throw std::runtime_error(bytes);
  });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_failUnknown(JNIEnv* env, jobject) {
  return Guard(env, [&]() -> jint { throw 42; });
}

// Throws a standard exception whose text names a C++ function, as the size
// arithmetic and the standard library do: 0 an overflowing size product, 1 a
// list grown past what can be indexed, 2 an index out of range, 3 an
// overflow whose text is written for users.
JNIEXPORT void JNICALL Java_tarsk_GlueProbe_throwStandard(JNIEnv* env, jobject, jint kind) {
  Guard(env, [&] {
    switch (kind) {
      case 0: throw std::overflow_error("VRK_smulThrowOnOverflow");
      case 1: throw std::length_error("vector::_M_realloc_insert");
      case 2: throw std::out_of_range("vector::_M_range_check: __n (which is 5) >= this->size() (which is 3)");
      default: throw std::overflow_error("the table of node 'X' would have 4294967296 entries");
    }
  });
}

// The refusal made when not even its message could be built: of a request
// of 28 bytes, and of one whose size is not known.
JNIEXPORT void JNICALL Java_tarsk_GlueProbe_failWithoutHeap(JNIEnv* env, jobject, jboolean sized) {
  Guard(env, [&] { ThrowOutOfMemoryWithoutHeap(env, sized ? 28 : -1); });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_sum(JNIEnv* env, jobject, jintArray values, jint count) {
  return Guard(env, [&] {
    std::vector<int> items(count > 0 ? static_cast<size_t>(count) : 0);
    ReadJavaInts(env, values, count, items.data());
    jint total = 0;
    for (int v : items) total += v;
    return total;
  });
}

JNIEXPORT jdouble JNICALL Java_tarsk_GlueProbe_sumDoubles(JNIEnv* env, jobject, jdoubleArray values, jint count) {
  return Guard(env, [&] {
    std::vector<double> items(count > 0 ? static_cast<size_t>(count) : 0);
    ReadJavaDoubles(env, values, count, items.data());
    double total = 0;
    for (double v : items) total += v;
    return total;
  });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_logCount(JNIEnv* env, jobject self) {
  return Guard(env, [&] { return Log(env, self)->GetNumberOfErrors(); });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_peerOf(JNIEnv* env, jobject, jobject other) {
  return Guard(env, [&] { return GetNativePeer<VRK_logger>(env, other)->GetNumberOfErrors(); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_strings(JNIEnv* env, jobject, jobjectArray texts) {
  return Guard(env, [&] { return StringsToJavaArray(env, JavaStringArrayToVector(env, texts)); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_nullableStrings(JNIEnv* env, jobject, jint count) {
  return Guard(env, [&] {
    std::vector<const char*> items;
    for (int i = 0; i < count; i++) items.push_back(i % 2 ? nullptr : "x\xC3\xA9");
    return CStringsToJavaArray(env, items.data(), count);
  });
}

// The engine texts given as raw bytes (a null row is a null text), as a String[].
JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_textsOf(JNIEnv* env, jobject, jobjectArray rows) {
  return Guard(env, [&] {
    jsize n = JavaArrayLength(env, rows);
    std::vector<std::string> texts(static_cast<size_t>(n));
    std::vector<const char*> items(static_cast<size_t>(n), nullptr);
    for (jsize i = 0; i < n; i++) {
      jbyteArray row = static_cast<jbyteArray>(env->GetObjectArrayElement(rows, i));
      CheckJavaException(env);
      if (row == nullptr) continue;
      texts[static_cast<size_t>(i)] = Bytes(env, row);
      env->DeleteLocalRef(row);
      items[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)].c_str();
    }
    return CStringsToJavaArray(env, items.data(), n);
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_properties(JNIEnv* env, jobject, jobjectArray in) {
  return Guard(env, [&] {
    VRK_userProperties target;
    ReadUserPropertyArray(env, in, target);
    return NewUserPropertyArray(env, target);
  });
}

// The list after reading `initial` and then trying `replacement`, whose
// refusal is swallowed here so that the caller can see what the list holds.
JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_propertiesAfter(JNIEnv* env, jobject, jobjectArray initial,
                                                                    jobjectArray replacement) {
  return Guard(env, [&] {
    VRK_userProperties target;
    ReadUserPropertyArray(env, initial, target);
    try {
      ReadUserPropertyArray(env, replacement, target);
    } catch (const std::invalid_argument&) {
    } catch (const std::runtime_error&) {
    }
    return NewUserPropertyArray(env, target);
  });
}

// The number of items the target holds after reading `in` (refusals swallowed);
// the target starts with one item.
JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_docCountAfter(JNIEnv* env, jobject, jobjectArray in) {
  return Guard(env, [&] {
    VRK_documentation target;
    target.Add("old", "old");
    try {
      ReadDocItemArray(env, in, target);
    } catch (const std::invalid_argument&) {
    }
    return target.GetSize();
  });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_docs(JNIEnv* env, jobject, jobjectArray in) {
  return Guard(env, [&] {
    VRK_documentation target;
    ReadDocItemArray(env, in, target);
    return NewDocItemInfoArray(env, in ? &target : nullptr);
  });
}

JNIEXPORT jintArray JNICALL Java_tarsk_GlueProbe_matches(JNIEnv* env, jobject, jobjectArray in) {
  return Guard(env, [&] {
    std::vector<int> flat;
    for (const VRK_jniDataMatch& m : ReadDataMatchArray(env, in)) {
      flat.push_back(m.node);
      flat.push_back(m.slice);
      flat.push_back(m.column);
    }
    return NewJavaIntArray(env, flat);
  });
}

JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_identifier(JNIEnv* env, jobject, jstring id) {
  return Guard(env, [&] { return Utf8ToJavaString(env, CheckIdentifier(env, id)); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_intMatrix(JNIEnv* env, jobject, jobjectArray in) {
  return Guard(env, [&] { return NewJavaIntMatrix(env, JavaIntMatrixToVector(env, in)); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_doubleMatrix(JNIEnv* env, jobject, jint rows, jint cols) {
  return Guard(env, [&] {
    std::vector<std::vector<double>> m(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(cols)));
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < cols; c++) m[r][c] = r + c / 10.0;
    return NewJavaDoubleMatrix(env, m);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_GlueProbe_newObject(JNIEnv* env, jobject, jstring className) {
  return Guard(env, [&] {
    std::string name = JavaStringToUtf8(env, className);
    LocalRef<jstring> label(env, Utf8ToJavaString(env, "upper"));
    return NewJavaObject(env, name.c_str(), "(Ljava/lang/String;D)V", label.get(), 2.5);
  });
}

JNIEXPORT jobject JNICALL Java_tarsk_GlueProbe_newNetwork(JNIEnv* env, jobject) {
  return Guard(env, [&] { return NewJavaNetwork(env); });
}

JNIEXPORT jdouble JNICALL Java_tarsk_GlueProbe_tuningSum(JNIEnv* env, jobject, jobject tuning) {
  return Guard(env, [&] {
    return GetJavaDoubleField(env, tuning, "speed") + GetJavaIntField(env, tuning, "iStopSteps");
  });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_setScore(JNIEnv* env, jobject, jobject learner, jdouble score) {
  Guard(env, [&] { SetJavaDoubleField(env, learner, "lastScore", score); });
}

JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_formatHalf(JNIEnv* env, jobject) {
  return Guard(env, [&] {
    NumericLocaleGuard guard;
    char text[32];
    std::snprintf(text, sizeof text, "%g", 0.5);
    return Utf8ToJavaString(env, text);
  });
}

// The calling thread's numeric locale, for tests that run engine calls under a
// decimal comma. The locale is looked up in dir (LOCPATH) when one is given.
namespace {
locale_t probeLocale = static_cast<locale_t>(0);
locale_t probePrevious = static_cast<locale_t>(0);
}  // namespace

JNIEXPORT jboolean JNICALL Java_tarsk_GlueProbe_useNumericLocale(JNIEnv* env, jobject, jstring dir, jstring name) {
  return Guard(env, [&]() -> jboolean {
    if (probeLocale != static_cast<locale_t>(0)) return false;
    std::string localeName = JavaStringToUtf8(env, name);
    if (dir) setenv("LOCPATH", JavaStringToUtf8(env, dir).c_str(), 1);
    locale_t base = duplocale(uselocale(static_cast<locale_t>(0)));
    locale_t numeric = base == static_cast<locale_t>(0)
                           ? base
                           : newlocale(LC_NUMERIC_MASK, localeName.c_str(), base);
    if (dir) unsetenv("LOCPATH");
    if (numeric == static_cast<locale_t>(0)) {
      if (base != static_cast<locale_t>(0)) freelocale(base);
      return false;
    }
    probeLocale = numeric;
    probePrevious = uselocale(numeric);
    return true;
  });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_restoreNumericLocale(JNIEnv*, jobject) {
  if (probeLocale == static_cast<locale_t>(0)) return;
  uselocale(probePrevious);
  freelocale(probeLocale);
  probeLocale = static_cast<locale_t>(0);
}

// "%g" of the number in the thread's current locale.
JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_formatInLocale(JNIEnv* env, jobject, jdouble x) {
  return Guard(env, [&] {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return Utf8ToJavaString(env, text);
  });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_check(JNIEnv* env, jobject, jint kind, jint a, jint b) {
  Guard(env, [&] {
    switch (kind) {
      case 0: ThrowInvalidNodeHandle(a);
      case 1: CheckOutcomeInRange(a, "Rain", b); break;
      case 2: CheckSliceInRange(a, b); break;
      case 3: ThrowInvalidNodeId(a ? "Cloudy" : nullptr);
      case 4: ThrowInvalidOutcomeId(a ? "maybe" : nullptr, "Rain");
      default: break;
    }
  });
}

// The helpers below work on the native network of a tarsk.Network, made by
// libtarsk: both libraries are built from the same engine sources, so the
// probe's copy of the engine reads and changes it as libtarsk's would.

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_logInto(JNIEnv* env, jobject, jobject network, jint code,
                                                    jstring message) {
  Guard(env, [&] { GetNetworkPeer(env, network)->GetLogger()->Error(code, JavaStringToUtf8(env, message).c_str()); });
}

JNIEXPORT void JNICALL Java_tarsk_GlueProbe_checkSlice(JNIEnv* env, jobject, jobject network, jint slice) {
  Guard(env, [&] { CheckSlice(GetNetworkPeer(env, network), slice); });
}

JNIEXPORT jintArray JNICALL Java_tarsk_GlueProbe_nodeIdsToHandles(JNIEnv* env, jobject, jobject network,
                                                                  jobjectArray ids) {
  return Guard(env, [&] { return NodeIdsToHandles(env, network, ids); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_nodeHandlesToIds(JNIEnv* env, jobject, jobject network,
                                                                     jintArray handles) {
  return Guard(env, [&] {
    VRK_intArray list;
    CopyJavaInts(env, handles, list);
    return NodeHandlesToJavaIds(env, GetNetworkPeer(env, network), list);
  });
}

// "text@centre x,centre y,width,height" of the record the text box fills.
JNIEXPORT jstring JNICALL Java_tarsk_GlueProbe_textBox(JNIEnv* env, jobject, jobject box) {
  return Guard(env, [&] {
    VRK_textBox record;
    ReadJavaTextBox(env, box, record);
    return Utf8ToJavaString(env, record.text + "@" + std::to_string(record.centerX) + "," +
                                     std::to_string(record.centerY) + "," + std::to_string(record.width) + "," +
                                     std::to_string(record.height));
  });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_mainSubmodel(JNIEnv* env, jobject, jobject network) {
  return Guard(env, [&] { return GetMainSubmodel(GetNetworkPeer(env, network)); });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_submodelHandle(JNIEnv* env, jobject, jobject network, jstring id) {
  return Guard(env, [&] { return SubmodelIdToHandle(env, GetNetworkPeer(env, network), id); });
}

JNIEXPORT jint JNICALL Java_tarsk_GlueProbe_temporalChild(JNIEnv* env, jobject, jobject network, jint child,
                                                          jint order, jstring parent) {
  return Guard(env, [&] { return CheckTemporalChild(env, GetNetworkPeer(env, network), child, order, parent); });
}

JNIEXPORT jobjectArray JNICALL Java_tarsk_GlueProbe_temporalInfos(JNIEnv* env, jobject, jobject network,
                                                                  jintArray handles, jintArray orders) {
  return Guard(env, [&] {
    std::vector<int> h = JavaIntArrayToVector(env, handles), o = JavaIntArrayToVector(env, orders);
    std::vector<std::pair<int, int>> items;
    for (size_t i = 0; i < h.size() && i < o.size(); i++) items.emplace_back(h[i], o[i]);
    return NewTemporalInfoArray(env, GetNetworkPeer(env, network), items);
  });
}

// The annealed MAP tuning the network keeps, in the order of its fields.
JNIEXPORT jdoubleArray JNICALL Java_tarsk_GlueProbe_annealedMapTuning(JNIEnv* env, jobject, jobject network) {
  return Guard(env, [&] {
    const VRK_annealedMapTuning& t = GetNetworkPeer(env, network)->GetAnnealedMapTuning();
    std::vector<double> values = {t.speed, t.Tmin, t.Tinit, t.kReheat, t.kMAP, t.kRFC,
                                  static_cast<double>(t.numCycle), static_cast<double>(t.iReheatSteps),
                                  static_cast<double>(t.iStopSteps)};
    return NewJavaDoubleArray(env, values);
  });
}

// Limits the address space of this process to what it maps now plus the
// extra bytes (for a child virtual machine that checks what the engine does
// when memory runs out). False when the limit cannot be set.
JNIEXPORT jboolean JNICALL Java_tarsk_GlueProbe_limitAddressSpace(JNIEnv*, jclass, jlong extraBytes) {
  long long mappedKb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr)
      if (std::strncmp(line, "VmSize:", 7) == 0) std::sscanf(line + 7, "%lld", &mappedKb);
    std::fclose(f);
  }
  if (mappedKb < 0) return JNI_FALSE;
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(mappedKb * 1024 + extraBytes);
  return setrlimit(RLIMIT_AS, &limit) == 0 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
