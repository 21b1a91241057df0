// A network file that cannot be written whole stays what it was: both native
// writers go through the engine's one safe-replacement road, so a full disk
// or a file-size limit met at any point leaves the old file byte for byte,
// and the message names the path and the system's reason.
#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "formats/native/vrk_speaker.h"
#include "network/network.h"
#include "support/child_process.h"
#include "support/network_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"

namespace failed_write_test {

namespace {

struct Format {
  const char* name;
  int code;
};
const Format kFormats[] = {{"xvrk", VRK_network::kFormatXvrk}, {"vrk", VRK_network::kFormatVrk}};

}  // namespace

TEST(FailedWrite, AFileSizeLimitAtSeveralPointsLeavesTheOldFile) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    std::string path = TempFilePath(std::string("limit.") + format.name);
    VRK_network small;
    tarsk_test::AddCpt(small, "only", 2);
    ASSERT_EQ(small.WriteFile(path.c_str(), format.code), 0);
    const std::string old = ReadWholeFile(path);

    VRK_network big;
    tarsk_test::BuildCorpusNetwork(big, 7);
    std::string full = TempFilePath(std::string("full.") + format.name);
    ASSERT_EQ(big.WriteFile(full.c_str(), format.code), 0);
    const long size = static_cast<long>(ReadWholeFile(full).size());
    ASSERT_GT(size, 100);

    const std::string want = "Could not write " + path + ": File too large; the file was left as it was";
    for (long limit : {0L, 1L, size / 2, size - 1}) {
      SCOPED_TRACE(limit);
      tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
        tarsk_test::LimitFileSize(limit);
        big.GetLogger()->Flush();
        if (big.WriteFile(path.c_str(), format.code) != -101) return 2;
        return std::string(big.GetLogger()->GetLastErrorMessage()) == want ? 0 : 3;
      });
      ASSERT_TRUE(child.exited) << "signal " << child.signal;
      EXPECT_EQ(child.status, 0);
      EXPECT_EQ(ReadWholeFile(path), old);
    }
    // With room for the whole file the same write succeeds.
    tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
      tarsk_test::LimitFileSize(size);
      return big.WriteFile(path.c_str(), format.code) == 0 ? 0 : 2;
    });
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(full));
  }
}

// A write refused by the writer after it started (the text format cannot
// hold this node's identifier) replaces nothing either.
TEST(FailedWrite, AWriterThatGivesUpLeavesTheOldFile) {
  std::string path = TempFilePath("refused.vrk");
  VRK_network net;
  tarsk_test::AddCpt(net, "a", 2);
  ASSERT_EQ(net.WriteFile(path.c_str(), VRK_network::kFormatVrk), 0);
  const std::string old = ReadWholeFile(path);
  tarsk_test::AddCpt(net, "b\xC3\xA9", 2);
  EXPECT_LT(net.WriteFile(path.c_str(), VRK_network::kFormatVrk), 0);
  EXPECT_EQ(ReadWholeFile(path), old);

  // A speaker whose writer returned without closing its output (as a writer
  // that fails part way does) puts nothing in place.
  {
    VRK_vrkSpeaker speaker(&net);
    ASSERT_EQ(speaker.GetOutput().Open(path.c_str(), VRK_textFile::kModeWrite, nullptr), 0);
    EXPECT_EQ(speaker.GetOutput().Write("net Partial\n{\n"), 0);
  }
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST(FailedWrite, AFolderThatCannotBeWrittenNamesThePathAndReason) {
  for (const Format& format : kFormats) {
    VRK_network net;
    tarsk_test::AddCpt(net, "a", 2);
    std::string path = TempFilePath("missing_folder") + "/net." + format.name;
    EXPECT_EQ(net.WriteFile(path.c_str(), format.code), -103);
    EXPECT_NE(std::string(net.GetLogger()->GetLastErrorMessage()).find(path + ": No such file or directory"),
              std::string::npos)
        << net.GetLogger()->GetLastErrorMessage();
  }
}

}  // namespace failed_write_test
