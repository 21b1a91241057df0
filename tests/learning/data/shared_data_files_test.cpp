// Every data file of the shared collection (shared/data beside the project,
// samples other tools' tests learn from) reads whole: each of its lines is a
// record and each field of its header a column. The one file whose quoting
// is broken on purpose is refused with the reason. Without the collection (a
// clone on its own) the test skips.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "learning/data/dataset.h"
#include "support/format_corpus.h"

namespace shared_data_files_test {

namespace {

// The files refused on purpose, with a part of the reason.
const std::map<std::string, std::string> kRefused = {
    // A quoted field that runs over three lines, and a quote inside a word.
    {"asia3_withguill.csv", "Unexpected endline in the quoted string"},
};

// The data lines of a file (every line after the header that holds a
// character) and the fields of its header, counted from the text itself.
void CountLines(const std::string& path, int& records, int& columns) {
  std::ifstream in(path);
  std::string line;
  records = 0;
  columns = 0;
  if (std::getline(in, line)) {
    columns = 1;
    for (char c : line) columns += c == ',';
  }
  while (std::getline(in, line))
    if (!line.empty()) records++;
}

TEST(SharedDataFiles, EveryFileReadsWhole) {
  const std::string dir = tarsk_test::SharedDataDir();
  if (dir.empty()) GTEST_SKIP() << "shared/data is not beside the project";
  int read = 0;
  for (const std::string& path : tarsk_test::FilesWithExtensions(dir, {".csv"})) {
    SCOPED_TRACE(path);
    VRK_dataset data;
    std::string error;
    const int status = data.ReadFile(path.c_str(), nullptr, &error);
    auto refused = kRefused.find(path.substr(path.find_last_of('/') + 1));
    if (refused != kRefused.end()) {
      EXPECT_EQ(status, -103);
      EXPECT_NE(error.find(refused->second), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(status, 0) << error;
    int records = 0, columns = 0;
    CountLines(path, records, columns);
    EXPECT_EQ(data.GetNumberOfRecords(), records);
    EXPECT_EQ(data.GetNumberOfVariables(), columns);
    read++;
  }
  EXPECT_EQ(read, 95);
}

}  // namespace

}  // namespace shared_data_files_test
