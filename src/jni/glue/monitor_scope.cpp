#include "jni/glue/monitor_scope.h"

#include <stdexcept>
#include <vector>

namespace {

// The monitors held by the native call running on this thread, innermost last.
// Native calls can nest (an identifier overload calls its handle twin, a Java
// callback can call back in), so each scope leaves only what it entered.
thread_local std::vector<jobject> t_heldMonitors;

}  // namespace

void HoldMonitorForCall(JNIEnv* env, jobject object) {
  if (env->MonitorEnter(object) != JNI_OK) throw std::runtime_error("Could not lock the network for this call");
  try {
    t_heldMonitors.push_back(object);
  } catch (...) {
    env->MonitorExit(object);
    throw;
  }
}

MonitorScope::MonitorScope(JNIEnv* env) noexcept : env_(env), mark_(t_heldMonitors.size()) {}

MonitorScope::~MonitorScope() {
  // MonitorExit and DeleteLocalRef are safe while a Java exception is pending.
  while (t_heldMonitors.size() > mark_) {
    jobject object = t_heldMonitors.back();
    t_heldMonitors.pop_back();
    env_->MonitorExit(object);
    env_->DeleteLocalRef(object);
  }
}
