// Java monitors a native call enters on the objects it works on. Every native
// method of an object is synchronized on it by Java, unless it also works on
// other engine objects: an object passed as an argument (the data set and the
// network of EM.learn, the instance counts of calcConfidenceIntervals, the
// knowledge handed to a learner) or the network and data set an attached
// object refers to (diagnosis sessions, value-of-information requests,
// validators). Such a call holds the monitor of every object it works on for
// its whole length, so that no other thread can close, re-read or change one
// of them under it, and the objects stay reachable (the monitors hold local
// references) until it returns.
//
// The fixed lock order. Two calls that lock the same objects in opposite
// roles (DataSet.matchNetwork(net) holds the data set and wants the network;
// EM.learn(data, net) wants both) must not wait for each other forever, so
// every call enters its monitors by rising rank:
//
//   kSession  validators, diagnosis sessions, value-of-information requests,
//             the structure learners and patterns: objects whose natives take
//             inputs, never handed to another object's native themselves
//             (except to construct it);
//   kInput    EM, background knowledge and instance counts: options and
//             results that sessions and networks take as inputs;
//   kDataSet  data sets;
//   kNetwork  networks, last: every other kind of object works on one.
//
// A native synchronized by Java holds its own object's monitor before it
// starts, so it may only lock objects of a higher rank than its own (an
// attached object locking its network). A native that takes another engine
// object as an argument is declared without synchronized
// (scripts/gen_java_natives.py) and enters its own monitor here, in order, with
// the others. No native works on two objects of one rank.
//
// The monitors are left, in reverse order, when the outermost Guard of the
// call returns, on every way out.
#ifndef TARSK_JNI_GLUE_MONITOR_SCOPE_H
#define TARSK_JNI_GLUE_MONITOR_SCOPE_H

#include <jni.h>

#include <cstddef>
#include <initializer_list>

enum class LockRank : int { kSession = 0, kInput = 1, kDataSet = 2, kNetwork = 3 };

// One object of a native call and its rank; a null object is passed over (the
// peer lookup that follows refuses it with its own message).
struct CallObject {
  jobject object;
  LockRank rank;
};

// Enters, for the rest of the native call, the monitors of the objects by
// rising rank, passing over those the call holds already. Throws
// std::logic_error when the call holds an object of a higher rank than one it
// still has to enter (a binding fault that would risk a deadlock), and
// std::runtime_error when the virtual machine refuses a monitor.
void HoldMonitors(JNIEnv* env, std::initializer_list<CallObject> objects);

// Leaves, in reverse order, every monitor entered by HoldMonitors since the
// scope was made.
class MonitorScope {
 public:
  explicit MonitorScope(JNIEnv* env) noexcept;
  ~MonitorScope();
  MonitorScope(const MonitorScope&) = delete;
  MonitorScope& operator=(const MonitorScope&) = delete;

 private:
  JNIEnv* env_;
  std::size_t mark_;
};

#endif
