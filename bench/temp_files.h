// Files a benchmark writes into /tmp once per size and removes when the
// program ends, named after the program's process so that runs side by side
// do not share them.
#ifndef TARSK_BENCH_TEMP_FILES_H
#define TARSK_BENCH_TEMP_FILES_H

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace tarsk_bench {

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
    path = "/tmp/tarsk_bench_" + tag_ + "_" + std::to_string(getpid()) + "_" + std::to_string(size) + ".csv";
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
