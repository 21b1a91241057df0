// A progress callback that records every tick and answers false from a
// chosen tick on (counting from 1; 0 never cancels).
#ifndef TARSK_TESTS_SUPPORT_PROGRESS_RECORDER_H
#define TARSK_TESTS_SUPPORT_PROGRESS_RECORDER_H

#include <string>
#include <utility>
#include <vector>

#include "foundation/progress.h"

namespace tarsk_test {

class ProgressRecorder : public VRK_progress {
 public:
  explicit ProgressRecorder(int cancelAt = 0) : cancelAt_(cancelAt) {}
  bool Tick(const char* message, double percentage) override {
    ticks.push_back({message != nullptr ? message : "<null>", percentage});
    return cancelAt_ == 0 || static_cast<int>(ticks.size()) < cancelAt_;
  }
  std::vector<std::pair<std::string, double>> ticks;

 private:
  int cancelAt_;
};

}  // namespace tarsk_test

#endif
