#include "jni/glue/monitor_scope.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/thread_slot.h"

namespace {

struct HeldMonitor {
  jobject object;  // a local reference of its own, deleted with the monitor
  LockRank rank;
};

// The monitors held by the native call running on this thread, in the order
// entered. Native calls can nest (an identifier overload calls its handle
// twin, a Java constructor called back runs its own native), so each scope
// leaves only what it entered. The list lives on the heap from the first
// monitor entered until the last one is left (a thread slot holds only a
// pointer, thread_slot.h): calls that work on one object allocate nothing.
VRK_THREAD_SLOT std::vector<HeldMonitor>* t_heldMonitors = nullptr;

std::size_t HeldCount() { return t_heldMonitors != nullptr ? t_heldMonitors->size() : 0; }

bool IsHeld(JNIEnv* env, jobject object) {
  for (std::size_t i = 0; i < HeldCount(); i++)
    if (env->IsSameObject((*t_heldMonitors)[i].object, object)) return true;
  return false;
}

const char* RankName(LockRank rank) {
  switch (rank) {
    case LockRank::kSession: return "a session";
    case LockRank::kInput: return "an input";
    case LockRank::kDataSet: return "a data set";
    case LockRank::kNetwork: return "a network";
  }
  return "an unknown";
}

// Enters the monitor of one object of the call, unless it is null or held
// already.
void Enter(JNIEnv* env, const CallObject& o) {
  if (o.object == nullptr || IsHeld(env, o.object)) return;
  for (std::size_t i = 0; i < HeldCount(); i++)
    if (const HeldMonitor& held = (*t_heldMonitors)[i]; held.rank > o.rank)
      throw std::logic_error(std::string("Lock order broken: ") + RankName(o.rank) + " object after " +
                             RankName(held.rank) + " object");
  jobject ref = env->NewLocalRef(o.object);
  if (ref == nullptr) return;  // cannot happen for a live reference
  if (env->MonitorEnter(ref) != JNI_OK) {
    env->DeleteLocalRef(ref);
    throw std::runtime_error("Could not lock an object of this call");
  }
  try {
    if (t_heldMonitors == nullptr) t_heldMonitors = new std::vector<HeldMonitor>();
    t_heldMonitors->push_back(HeldMonitor{ref, o.rank});
  } catch (...) {
    env->MonitorExit(ref);
    env->DeleteLocalRef(ref);
    throw;
  }
}

}  // namespace

void HoldMonitors(JNIEnv* env, std::initializer_list<CallObject> objects) {
  // One pass per rank over the call's few objects instead of a sorted copy:
  // this runs on every native that works on another object. Within a rank the
  // caller's order stays.
  for (int rank = static_cast<int>(LockRank::kSession); rank <= static_cast<int>(LockRank::kNetwork); ++rank)
    for (const CallObject& o : objects)
      if (static_cast<int>(o.rank) == rank) Enter(env, o);
}

MonitorScope::MonitorScope(JNIEnv* env) noexcept : env_(env), mark_(HeldCount()) {}

MonitorScope::~MonitorScope() {
  // MonitorExit and DeleteLocalRef are safe while a Java exception is pending.
  while (HeldCount() > mark_) {
    jobject object = t_heldMonitors->back().object;
    t_heldMonitors->pop_back();
    env_->MonitorExit(object);
    env_->DeleteLocalRef(object);
  }
  if (t_heldMonitors != nullptr && t_heldMonitors->empty()) {
    delete t_heldMonitors;
    t_heldMonitors = nullptr;
  }
}
