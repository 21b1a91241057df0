// Every input the fuzzers once found a fault with, replayed through the same
// contract checks: tests/data/robustness/<reader>/ holds the inputs of the
// reader fuzz_<reader> (fuzz/README.md tells how a new one gets there).
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/reader_checks.h"
#include "support/temp_files.h"

namespace reader_regression_test {

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') files.push_back(folder + "/" + entry->d_name);
  closedir(dir);
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ReaderRegression, EveryFoundInputKeepsItsReadersContract) {
  const std::string root = std::string(TARSK_TEST_DATA) + "/robustness";
  int replayed = 0;
  for (const tarsk_test::ReaderTarget& target : tarsk_test::ReaderTargets()) {
    for (const std::string& path : FilesIn(root + "/" + target.name)) {
      std::string bytes = ReadWholeFile(path);
      EXPECT_EQ(target.check(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << path;
      replayed++;
    }
  }
  // Every folder names a reader: an input filed under a wrong name would
  // never be replayed.
  for (const std::string& folder : FilesIn(root)) {
    std::string name = folder.substr(folder.rfind('/') + 1);
    EXPECT_NE(tarsk_test::FindReaderCheck(name), nullptr) << "no reader named " << name;
  }
  EXPECT_GT(replayed, 0);
  tarsk_test::RemoveScratchFiles();
}

}  // namespace

}  // namespace reader_regression_test
