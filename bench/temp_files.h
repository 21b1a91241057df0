// Files a benchmark writes into the temporary folder (TMPDIR, else /tmp) and
// removes, named after the program's process so that runs side by side do not
// share them.
#ifndef TARSK_BENCH_TEMP_FILES_H
#define TARSK_BENCH_TEMP_FILES_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace tarsk_bench {

// The start of a scratch file's path: the temporary folder, then
// "tarsk_bench_"; the benchmark adds its own name, the process and a suffix.
inline std::string ScratchPrefix() {
  const char* folder = std::getenv("TMPDIR");
  std::string prefix = folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
  if (prefix.back() != '/') prefix += '/';
  return prefix + "tarsk_bench_";
}

// Files written once per size and removed when the program ends.
class TempFiles {
 public:
  explicit TempFiles(std::string tag) : tag_(std::move(tag)) {}
  ~TempFiles() {
    for (const auto& entry : paths_) std::remove(entry.second.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // The file for `size`; `write(FILE*)` fills it the first time it is asked
  // for. Empty when the file cannot be made.
  template <class Write>
  const std::string& Get(int size, Write write) {
    std::string& path = paths_[size];
    if (!path.empty()) return path;
    path = ScratchPrefix() + tag_ + "_" + std::to_string(getpid()) + "_" + std::to_string(size) + ".csv";
    FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
      path.clear();
      return path;
    }
    write(out);
    std::fclose(out);
    return path;
  }

 private:
  std::string tag_;
  std::map<int, std::string> paths_;
};

}  // namespace tarsk_bench

#endif
