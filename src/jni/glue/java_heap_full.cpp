#include "jni/glue/java_heap_full.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>

#include "utf8.h"

const char kNoSpareLeftText[] =
    "TARSK error -42 in function native method. \nOut of memory: a native method failed while the Java heap was "
    "too full to hold its exception, and every exception the library keeps for a full heap had been thrown "
    "already; the message of the failure is lost";

namespace {

// The text of the spares of a class without a text of their own: the message
// of the failure has nowhere to go without the heap.
const char kFixedSpareText[] =
    "TARSK error -42 in function native method. \nOut of memory: a native method failed while the Java heap was "
    "too full to hold its exception; the message of the failure is lost (tarsk.TARSKException has no text the "
    "library can write it into without the heap)";

// Spares in store: enough for a run of failures under a full heap between two
// calls that find room again.
constexpr int kSpares = 8;
// The characters a spare's message holds (a refusal's message is a few
// hundred; the engine's messages it may carry are cut).
constexpr jsize kSpareChars = 2048;
// The free Java heap below which the store is not filled again: a spare takes
// about 4 kB, and a call that just ran out of room need not run into it again.
constexpr int64_t kRoomForSpares = 256 * 1024;

// How the spares are made: not at all, with a text of their own the message
// is written into ([C)V, or with the fixed text (String, int).
enum SpareKind : int { kNoSpares = 0, kWritable, kFixedText };
// Whether tarsk.Wrapper has textsFromUtf8: not looked up yet (the class is
// not held), present, absent.
enum Presence : int { kUnknown = 0, kPresent, kAbsent };

struct Spare {
  jobject exception = nullptr;  // global references
  jobject text = nullptr;       // the char[] of a writable spare
};

// The store, guarded by g_storeLock; g_stored counts the spares in it, for a
// look without the lock.
std::mutex g_storeLock;
Spare g_store[kSpares];
std::atomic<int> g_stored{0};
std::atomic<int> g_kind{kNoSpares};
std::atomic<jmethodID> g_spareConstructor{nullptr}, g_quietConstructor{nullptr};
std::atomic<jfieldID> g_lengthField{nullptr}, g_codeField{nullptr};
// The fixed text as a Java string (spares of the fixed kind), and the
// exception thrown when the store is empty.
std::atomic<jobject> g_fixedText{nullptr}, g_lastResort{nullptr};
std::atomic<jobject> g_outOfMemoryClass{nullptr}, g_errorClass{nullptr}, g_runtimeClass{nullptr},
    g_tarskClass{nullptr}, g_wrapperClass{nullptr};
std::atomic<jmethodID> g_textsMethod{nullptr};
std::atomic<int> g_messageConstructor{kUnknown};
std::atomic<int> g_textsPresence{kUnknown};
std::atomic<bool> g_prepared{false};

// The classes whose objects the library makes, with the constructor it makes
// them by; the wrappers (Network, DataSet, Pattern, BkKnowledge) aside, whose
// initialisation follows tarsk.Wrapper's, which is running while the library
// loads. A class first initialised under a full heap stays failed for the
// rest of the process (every later use, the caller's too, throws
// NoClassDefFoundError "Could not initialize class"), and java.awt's do work
// as they initialise (they load the toolkit's library): all are initialised
// as the library loads, while the heap has room, and held from then on.
struct ResultClass {
  const char* name;
  const char* constructor;
};
constexpr ResultClass kResultClasses[] = {
    {"java/awt/Color", "(I)V"},
    {"java/awt/Dimension", "(II)V"},
    {"java/awt/Rectangle", "(IIII)V"},
    {"tarsk/AnnealedMapResults", "(DD[I)V"},
    {"tarsk/DiagResults", "([Ltarsk/ObservationInfo;[Ltarsk/FaultInfo;)V"},
    {"tarsk/DiscretizationInterval", "(Ljava/lang/String;D)V"},
    {"tarsk/DocItemInfo", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"tarsk/FaultInfo", "(IIIDZ)V"},
    {"tarsk/MpeResults", "(DD[I[I)V"},
    {"tarsk/ObservationInfo", "(IDDD[D[D[D)V"},
    {"tarsk/TemporalInfo", "(ILjava/lang/String;I)V"},
    {"tarsk/TextBox", "(Ljava/lang/String;Ljava/awt/Rectangle;)V"},
    {"tarsk/UnrollResults", "(Ltarsk/Network;[I)V"},
    {"tarsk/UserProperty", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {"tarsk/learning/Curve", "([D[DD)V"},
    {"tarsk/learning/DataMatch", "(III)V"},
};
std::atomic<jobject> g_resultClasses[std::size(kResultClasses)];

constexpr char kTextsSignature[] = "([B[I)[Ljava/lang/String;";
// TARSKException's optional (String, int, boolean enableSuppression, boolean
// writableStackTrace): Throwable's constructor of the same flags, with the code.
constexpr char kQuietSignature[] = "(Ljava/lang/String;IZZ)V";

bool Fine(JNIEnv* env) {
  if (!env->ExceptionCheck()) return true;
  env->ExceptionClear();
  return false;
}

jobject HoldClass(JNIEnv* env, const char* name) {
  jclass cls = env->FindClass(name);
  if (!Fine(env) || cls == nullptr) return nullptr;
  jobject held = env->NewGlobalRef(cls);
  env->DeleteLocalRef(cls);
  return Fine(env) ? held : nullptr;
}

// Loads and initialises each result class (FindClass loads it, looking up
// its constructor initialises it) and holds it. A class the class set does
// not have is left out: its lookup's error is cleared, and a call that makes
// its objects meets it then.
void HoldResultClasses(JNIEnv* env) {
  for (size_t i = 0; i < std::size(kResultClasses); i++) {
    jobject cls = HoldClass(env, kResultClasses[i].name);
    if (cls == nullptr) continue;
    env->GetMethodID(static_cast<jclass>(cls), "<init>", kResultClasses[i].constructor);
    if (!Fine(env)) {
      // Not initialised (no such constructor, or its initialiser failed): not held.
      env->DeleteGlobalRef(cls);
      continue;
    }
    g_resultClasses[i].store(cls, std::memory_order_release);
  }
}

jclass HeldOrFound(JNIEnv* env, const std::atomic<jobject>& held, const char* name) {
  jobject cls = held.load(std::memory_order_acquire);
  jclass local = static_cast<jclass>(cls != nullptr ? env->NewLocalRef(cls) : env->FindClass(name));
  return env->ExceptionCheck() ? nullptr : local;
}

// A global reference to what a local one names (deleted); null when none.
jobject Globally(JNIEnv* env, jobject local) {
  if (local == nullptr) return nullptr;
  jobject global = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  return Fine(env) ? global : nullptr;
}

// The message as UTF-16 into units (capacity kSpareChars), cut with "...".
// A byte that starts no valid UTF-8 sequence gives U+FFFD, as in
// Utf8ToUtf16Lenient (utf16.h), which this repeats without the heap: the
// spare is thrown where even the native heap may hold nothing more.
jsize Utf16Into(const char* message, jchar* units) {
  const jsize room = kSpareChars - 3;
  jsize n = 0;
  const char* p = message != nullptr ? message : "";
  const char* const end = p + std::strlen(p);
  // The first byte from p on that starts no valid sequence.
  const char* invalid = utf8::find_invalid(p, end);
  while (p < end) {
    uint32_t cp = 0xFFFD;
    if (p < invalid) {
      cp = utf8::unchecked::next(p);
    } else {
      p++;
      invalid = utf8::find_invalid(p, end);
    }
    const jsize needed = cp > 0xFFFF ? 2 : 1;
    if (n + needed > room) {
      for (int i = 0; i < 3; i++) units[n++] = '.';
      break;
    }
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      units[n++] = static_cast<jchar>(0xD800 + (cp >> 10));
      units[n++] = static_cast<jchar>(0xDC00 + (cp & 0x3FF));
    } else {
      units[n++] = static_cast<jchar>(cp);
    }
  }
  return n;
}


// A new spare of the kind the class allows; false (nothing pending) when the
// heap cannot hold it.
bool MakeSpare(JNIEnv* env, jclass cls, Spare& spare) {
  const jmethodID ctor = g_spareConstructor.load(std::memory_order_acquire);
  if (ctor == nullptr) return false;
  if (g_kind.load(std::memory_order_acquire) == kFixedText) {
    jobject text = g_fixedText.load(std::memory_order_acquire);
    if (text == nullptr) return false;
    const jmethodID quiet = g_quietConstructor.load(std::memory_order_acquire);
    spare.exception = Globally(env, quiet != nullptr ? env->NewObject(cls, quiet, text, static_cast<jint>(-42),
                                                                      JNI_FALSE, JNI_FALSE)
                                                     : env->NewObject(cls, ctor, text, static_cast<jint>(-42)));
    return Fine(env) && spare.exception != nullptr;
  }
  spare.text = Globally(env, env->NewCharArray(kSpareChars));
  if (spare.text != nullptr) spare.exception = Globally(env, env->NewObject(cls, ctor, spare.text));
  if (Fine(env) && spare.exception != nullptr) return true;
  if (spare.text != nullptr) env->DeleteGlobalRef(spare.text);
  spare = Spare{};
  return false;
}

// Writes the code and message into a writable spare; false when it fails.
bool WriteSpare(JNIEnv* env, const Spare& spare, int code, const char* message) {
  const jfieldID length = g_lengthField.load(std::memory_order_acquire);
  const jfieldID codeField = g_codeField.load(std::memory_order_acquire);
  if (spare.text == nullptr || length == nullptr || codeField == nullptr) return false;
  jchar units[kSpareChars];
  const jsize n = Utf16Into(message, units);
  env->SetCharArrayRegion(static_cast<jcharArray>(spare.text), 0, n, units);
  env->SetIntField(spare.exception, length, n);
  env->SetIntField(spare.exception, codeField, code);
  return Fine(env);
}

// Fills the empty places of the store while the heap holds new spares;
// called with the store's lock held and no exception pending.
void FillStore(JNIEnv* env, jclass cls) {
  for (Spare& place : g_store) {
    if (place.exception != nullptr) continue;
    if (!MakeSpare(env, cls, place)) return;
    g_stored.fetch_add(1, std::memory_order_release);
  }
}

// Looks up the optional members of TARSKException and makes the exception
// of last resort; the kind of spare the class allows.
void PrepareSpares(JNIEnv* env, jclass cls) {
  jmethodID writable = env->GetMethodID(cls, "<init>", "([C)V");
  jfieldID length = Fine(env) ? env->GetFieldID(cls, "spareLength", "I") : nullptr;
  jfieldID code = Fine(env) ? env->GetFieldID(cls, "errorCode", "I") : nullptr;
  Fine(env);
  jmethodID fixed = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;I)V");
  if (!Fine(env)) fixed = nullptr;
  jmethodID quiet = env->GetMethodID(cls, "<init>", kQuietSignature);
  if (!Fine(env)) quiet = nullptr;
  g_quietConstructor.store(quiet, std::memory_order_release);
  g_fixedText.store(Globally(env, env->NewStringUTF(kFixedSpareText)), std::memory_order_release);
  Fine(env);
  if (writable != nullptr && length != nullptr && code != nullptr) {
    g_lengthField.store(length, std::memory_order_release);
    g_codeField.store(code, std::memory_order_release);
    g_spareConstructor.store(writable, std::memory_order_release);
    g_kind.store(kWritable, std::memory_order_release);
    // Without the quiet constructor, the last one is a spare (made without
    // suppression or a stack trace) whose text is written once, here.
    Spare last;
    if (quiet == nullptr && MakeSpare(env, cls, last) && WriteSpare(env, last, -42, kNoSpareLeftText)) {
      g_lastResort.store(last.exception, std::memory_order_release);
      env->DeleteGlobalRef(last.text);
      return;
    }
    if (last.exception != nullptr) env->DeleteGlobalRef(last.exception);
    if (last.text != nullptr) env->DeleteGlobalRef(last.text);
  } else if (fixed != nullptr && g_fixedText.load() != nullptr) {
    g_spareConstructor.store(fixed, std::memory_order_release);
    g_kind.store(kFixedText, std::memory_order_release);
  }
  // The last one of fixed text: by the quiet constructor where the class has
  // it, else by the one every such class has, which leaves it the stack
  // trace of this call and suppression on (DEVELOPING.md).
  jobject lastText = fixed != nullptr || quiet != nullptr ? env->NewStringUTF(kNoSpareLeftText) : nullptr;
  if (Fine(env) && lastText != nullptr)
    g_lastResort.store(Globally(env, quiet != nullptr ? env->NewObject(cls, quiet, lastText, static_cast<jint>(-42),
                                                                       JNI_FALSE, JNI_FALSE)
                                                      : env->NewObject(cls, fixed, lastText, static_cast<jint>(-42))),
                       std::memory_order_release);
  Fine(env);
  if (lastText != nullptr) env->DeleteLocalRef(lastText);
}

}  // namespace

bool PrepareForFullJavaHeap(JNIEnv* env) noexcept {
  if (env->ExceptionCheck()) return false;
  bool expected = false;
  if (!g_prepared.compare_exchange_strong(expected, true)) return true;
  g_outOfMemoryClass.store(HoldClass(env, "java/lang/OutOfMemoryError"), std::memory_order_release);
  g_errorClass.store(HoldClass(env, "java/lang/Error"), std::memory_order_release);
  HoldResultClasses(env);
  g_runtimeClass.store(HoldClass(env, "java/lang/Runtime"), std::memory_order_release);
  jobject wrapper = HoldClass(env, "tarsk/Wrapper");
  g_wrapperClass.store(wrapper, std::memory_order_release);
  if (wrapper != nullptr) {
    jmethodID texts = env->GetStaticMethodID(static_cast<jclass>(wrapper), "textsFromUtf8", kTextsSignature);
    const bool present = Fine(env) && texts != nullptr;
    g_textsMethod.store(present ? texts : nullptr, std::memory_order_release);
    g_textsPresence.store(present ? kPresent : kAbsent, std::memory_order_release);
  }
  jobject tarsk = HoldClass(env, "tarsk/TARSKException");
  g_tarskClass.store(tarsk, std::memory_order_release);
  if (tarsk == nullptr) return false;
  jclass cls = static_cast<jclass>(tarsk);
  jmethodID message = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
  g_messageConstructor.store(Fine(env) && message != nullptr ? kPresent : kAbsent, std::memory_order_release);
  PrepareSpares(env, cls);
  std::lock_guard<std::mutex> lock(g_storeLock);
  if (g_kind.load() != kNoSpares) FillStore(env, cls);
  return g_stored.load() == kSpares && g_lastResort.load() != nullptr;
}

bool IsJavaOutOfMemoryError(JNIEnv* env, jthrowable throwable) noexcept {
  jclass oom = OutOfMemoryErrorClass(env);
  const bool is = oom != nullptr && env->IsInstanceOf(throwable, oom);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (oom != nullptr) env->DeleteLocalRef(oom);
  return is;
}

bool IsJavaError(JNIEnv* env, jthrowable throwable) noexcept {
  jclass error = HeldOrFound(env, g_errorClass, "java/lang/Error");
  const bool is = error != nullptr && env->IsInstanceOf(throwable, error);
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (error != nullptr) env->DeleteLocalRef(error);
  return is;
}

jclass HeldResultClass(JNIEnv* env, const char* name) noexcept {
  for (size_t i = 0; i < std::size(kResultClasses); i++) {
    if (std::strcmp(kResultClasses[i].name, name) != 0) continue;
    jobject held = g_resultClasses[i].load(std::memory_order_acquire);
    return held != nullptr ? static_cast<jclass>(env->NewLocalRef(held)) : nullptr;
  }
  return nullptr;
}

jclass OutOfMemoryErrorClass(JNIEnv* env) noexcept {
  return HeldOrFound(env, g_outOfMemoryClass, "java/lang/OutOfMemoryError");
}

jclass RuntimeClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_runtimeClass, "java/lang/Runtime"); }

jclass TarskExceptionClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_tarskClass, "tarsk/TARSKException"); }

jclass WrapperClass(JNIEnv* env) noexcept { return HeldOrFound(env, g_wrapperClass, "tarsk/Wrapper"); }

jmethodID TextsFromUtf8Method(JNIEnv* env, jclass wrapper) noexcept {
  switch (g_textsPresence.load(std::memory_order_acquire)) {
    case kPresent:
      return g_textsMethod.load(std::memory_order_acquire);
    case kAbsent:
      return nullptr;
    default:
      break;
  }
  // No class held: looked up anew; a missing method is no failure, a heap
  // that cannot hold the lookup is.
  jmethodID method = env->GetStaticMethodID(wrapper, "textsFromUtf8", kTextsSignature);
  if (!env->ExceptionCheck()) return method;
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  if (IsJavaOutOfMemoryError(env, thrown)) env->Throw(thrown);
  env->DeleteLocalRef(thrown);
  return nullptr;
}

bool TarskExceptionHasMessageConstructor(JNIEnv* env, jclass cls) noexcept {
  const int known = g_messageConstructor.load(std::memory_order_acquire);
  if (known != kUnknown) return known == kPresent;
  jmethodID message = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
  return Fine(env) && message != nullptr;
}

bool ThrowSpareTarskException(JNIEnv* env, int code, const char* message) noexcept {
  if (env->ExceptionCheck()) return false;
  Spare taken;
  if (g_stored.load(std::memory_order_acquire) > 0) {
    std::lock_guard<std::mutex> lock(g_storeLock);
    for (Spare& place : g_store) {
      if (place.exception == nullptr) continue;
      taken = place;
      place = Spare{};
      g_stored.fetch_sub(1, std::memory_order_release);
      break;
    }
  }
  if (taken.exception != nullptr) {
    // Out of the store, the spare is this failure's alone: nothing writes
    // into it again.
    const bool ready = g_kind.load(std::memory_order_acquire) != kWritable || WriteSpare(env, taken, code, message);
    const bool thrown = ready && env->Throw(static_cast<jthrowable>(taken.exception)) == 0;
    env->DeleteGlobalRef(taken.exception);
    if (taken.text != nullptr) env->DeleteGlobalRef(taken.text);
    if (thrown) return true;
    Fine(env);
  }
  jobject last = g_lastResort.load(std::memory_order_acquire);
  return last != nullptr && env->Throw(static_cast<jthrowable>(last)) == 0;
}

void RefillSpareExceptions(JNIEnv* env) noexcept {
  if (g_kind.load(std::memory_order_acquire) == kNoSpares || g_stored.load(std::memory_order_acquire) >= kSpares)
    return;
  std::unique_lock<std::mutex> lock(g_storeLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  jthrowable pending = env->ExceptionOccurred();
  if (pending != nullptr) env->ExceptionClear();
  int64_t free = 0, max = 0;
  jobject held = g_tarskClass.load(std::memory_order_acquire);
  if (held != nullptr && JavaHeapRoom(env, &free, &max) && free >= kRoomForSpares)
    FillStore(env, static_cast<jclass>(held));
  Fine(env);
  if (pending != nullptr) {
    env->Throw(pending);
    env->DeleteLocalRef(pending);
  }
}

bool JavaHeapRoom(JNIEnv* env, int64_t* free, int64_t* max) noexcept {
  bool known = false;
  jclass cls = RuntimeClass(env);
  jobject runtime = nullptr;
  // Every call is followed by its check, as the virtual machine requires.
  auto fine = [env] { return !env->ExceptionCheck(); };
  if (cls != nullptr && fine()) {
    jmethodID getRuntime = env->GetStaticMethodID(cls, "getRuntime", "()Ljava/lang/Runtime;");
    if (getRuntime != nullptr && fine()) runtime = env->CallStaticObjectMethod(cls, getRuntime);
  }
  if (runtime != nullptr && fine()) {
    jlong values[3] = {0, 0, 0};
    const char* const names[3] = {"maxMemory", "totalMemory", "freeMemory"};
    bool read = true;
    for (int i = 0; i < 3 && read; i++) {
      jmethodID method = env->GetMethodID(cls, names[i], "()J");
      read = method != nullptr && fine();
      if (read) values[i] = env->CallLongMethod(runtime, method);
      read = read && fine();
    }
    if (read && values[0] > 0 && values[1] >= 0 && values[2] >= 0) {
      *max = values[0];
      *free = values[0] - values[1] + values[2];
      known = true;
    }
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  if (runtime != nullptr) env->DeleteLocalRef(runtime);
  if (cls != nullptr) env->DeleteLocalRef(cls);
  return known;
}
