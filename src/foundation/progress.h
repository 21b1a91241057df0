// VRK_progress: the callback of long operations. Each tick carries a message
// or null and a percentage or -1.0 when none is known; a false answer asks
// the operation to stop, which then ends with -99.
#ifndef TARSK_FOUNDATION_PROGRESS_H
#define TARSK_FOUNDATION_PROGRESS_H

class VRK_progress {
 public:
  virtual ~VRK_progress() = default;
  virtual bool Tick(const char* message, double percentage) = 0;
};

#endif
