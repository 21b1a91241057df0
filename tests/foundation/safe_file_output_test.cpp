// Replacing a file through VRK_safeFileOutput: the target changes only when
// the whole output was written; every failure leaves it byte for byte.
#include "foundation/safe_file_output.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_files.h"

namespace safe_file_output_test {

namespace {

const std::string kOld = "the old content, which must survive\n";

// The names in the folder of path that start with the hidden temporary
// prefix of that file: what a failed output must not leave behind.
std::vector<std::string> LeftoverTemporaries(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = path.substr(0, slash);
  std::string prefix = "." + path.substr(slash + 1) + ".tmp";
  std::vector<std::string> found;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::string(e->d_name).rfind(prefix, 0) == 0) found.push_back(e->d_name);
    closedir(dir);
  }
  return found;
}

}  // namespace

TEST(SafeFileOutput, CommitReplacesTheTargetAndKeepsItsPermissions) {
  std::string path = WriteTempFile("safe_commit.txt", kOld);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  VRK_safeFileOutput out;
  FILE* f = out.Open(path.c_str());
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  // Nothing is visible before the commit.
  EXPECT_EQ(ReadWholeFile(path), kOld);
  ASSERT_TRUE(out.Commit()) << out.Error();
  EXPECT_EQ(ReadWholeFile(path), "new");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
  EXPECT_FALSE(out.IsOpen());
  EXPECT_FALSE(out.Commit());  // nothing open any more
}

// A name as long as a folder entry may be still gets its temporary file.
TEST(SafeFileOutput, TheLongestNamesCanBeReplaced) {
  std::string path = TempFilePath("");
  path += std::string(255 - (path.size() - path.rfind('/') - 1), 'n');
  VRK_safeFileOutput out;
  FILE* f = out.Open(path.c_str());
  ASSERT_NE(f, nullptr) << out.Error();
  fputs("long", f);
  ASSERT_TRUE(out.Commit()) << out.Error();
  EXPECT_EQ(ReadWholeFile(path), "long");
  unlink(path.c_str());
}

TEST(SafeFileOutput, AbortAndDestructionLeaveTheOldFile) {
  std::string path = WriteTempFile("safe_abort.txt", kOld);
  {
    VRK_safeFileOutput out;
    fputs("half", out.Open(path.c_str()));
    out.Abort();
  }
  {
    VRK_safeFileOutput out;
    fputs("half", out.Open(path.c_str()));
  }
  EXPECT_EQ(ReadWholeFile(path), kOld);
  EXPECT_TRUE(LeftoverTemporaries(path).empty());

  // A new file does not appear at all.
  std::string fresh = TempFilePath("safe_never.txt");
  {
    VRK_safeFileOutput out;
    fputs("x", out.Open(fresh.c_str()));
  }
  EXPECT_NE(access(fresh.c_str(), F_OK), 0);
}

TEST(SafeFileOutput, FailuresNameThePathAndTheReason) {
  VRK_safeFileOutput out;
  std::string missing = TempFilePath("no_such_folder") + "/f.txt";
  EXPECT_EQ(out.Open(missing.c_str()), nullptr);
  EXPECT_EQ(out.Error(), missing + ": No such file or directory");
  EXPECT_EQ(out.Open(nullptr), nullptr);
  EXPECT_EQ(out.Error(), ": No such file or directory");

  // A noted write error fails the commit with that reason.
  std::string path = WriteTempFile("safe_noted.txt", kOld);
  fputs("new", out.Open(path.c_str()));
  out.NoteWriteError(ENOSPC);
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.Error(), path + ": No space left on device");
  EXPECT_EQ(ReadWholeFile(path), kOld);
  EXPECT_TRUE(LeftoverTemporaries(path).empty());
}

// The file-size limit makes the output fail at a chosen byte: before the
// buffer is first written out, in the middle, and just short of the end.
TEST(SafeFileOutput, AFileSizeLimitAtAnyPointLeavesTheOldFile) {
  const std::string content(100000, 'n');
  for (long limit : {0L, 1L, 4096L, 50000L, 99999L}) {
    SCOPED_TRACE(limit);
    std::string path = WriteTempFile("safe_limit.txt", kOld);
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      tarsk_test::LimitFileSize(limit);
      VRK_safeFileOutput out;
      FILE* f = out.Open(path.c_str());
      if (!f) return 2;
      if (fwrite(content.data(), 1, content.size(), f) != content.size()) out.NoteWriteError(errno);
      if (out.Commit()) return 3;
      return out.Error() == path + ": File too large" ? 0 : 4;
    });
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(ReadWholeFile(path), kOld);
    EXPECT_TRUE(LeftoverTemporaries(path).empty());
  }
}

TEST(SafeFileOutput, DevicesAreWrittenInPlaceAndLinksStay) {
  VRK_safeFileOutput out;
  FILE* f = out.Open("/dev/full");
  if (f == nullptr) GTEST_SKIP() << "no /dev/full";
  fputs("x", f);
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.Error(), "/dev/full: No space left on device");

  ASSERT_NE(out.Open("/dev/null"), nullptr);
  fputs("x", out.Stream());
  EXPECT_TRUE(out.Commit());

  // Writing through a link replaces the file it names; the link remains.
  std::string target = WriteTempFile("safe_link_target.txt", kOld);
  std::string link = TempFilePath("safe_link.txt");
  unlink(link.c_str());
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  fputs("through the link", out.Open(link.c_str()));
  ASSERT_TRUE(out.Commit()) << out.Error();
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadWholeFile(target), "through the link");
}

}  // namespace safe_file_output_test
