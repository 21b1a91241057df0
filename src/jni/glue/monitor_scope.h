// Java monitors a native method enters on objects other than its own. A native
// method of an object attached to a network (diagnosis session, value of
// information, validator) is synchronized on that object by Java; it must also
// hold the network's lock while it works on the network, so that it cannot run
// beside the network's own methods on another thread. The monitor is entered
// where the network is looked up and left when the outermost Guard of the call
// returns, on every way out.
#ifndef TARSK_JNI_GLUE_MONITOR_SCOPE_H
#define TARSK_JNI_GLUE_MONITOR_SCOPE_H

#include <jni.h>

#include <cstddef>

// Enters the monitor of the object (a local reference that stays alive until
// the monitor is left) for the rest of the current native call. Throws
// std::runtime_error when the virtual machine refuses.
void HoldMonitorForCall(JNIEnv* env, jobject object);

// Leaves, in reverse order, every monitor entered by HoldMonitorForCall since
// the scope was made.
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
