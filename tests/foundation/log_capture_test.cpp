#include "foundation/log_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "foundation/logger.h"

namespace log_capture_test {

namespace {

using Texts = std::vector<std::string>;

TEST(LogCapture, SeesWhatWasLoggedSinceItOpenedAndNothingLater) {
  VRK_logger log;
  log.Error(-2, "before any capture");
  {
    VRK_logCapture outer;
    log.Error(-2, "a");
    {
      VRK_logCapture inner;
      log.Error(-3, "b");
      EXPECT_EQ(inner.Messages(), Texts({"b"}));
      EXPECT_EQ(VRK_logCapture::Innermost(), &inner);
    }
    log.Error(-4, "c");
    EXPECT_EQ(outer.Messages(), Texts({"a", "b", "c"}));
    EXPECT_EQ(VRK_logCapture::Innermost(), &outer);
  }
  EXPECT_EQ(VRK_logCapture::Innermost(), nullptr);
  // A new capture starts empty: the closed one took its entries along.
  VRK_logCapture next;
  EXPECT_TRUE(next.Messages().empty());
  EXPECT_EQ(next.Dropped(), 0u);
}

// Every entry is seen once, wherever it ends: kept by its Logger, handed to
// another Logger (a private copy's log forwards to its network's), or written
// to a stream.
TEST(LogCapture, SeesEachEntryOnceThroughRedirects) {
  VRK_logCapture capture;
  VRK_logger network, copy, copyOfCopy, toStream;
  copy.Redirect(&network);
  copyOfCopy.Redirect(&copy);
  FILE* sink = tmpfile();
  ASSERT_NE(sink, nullptr);
  toStream.RedirectToStream(sink, nullptr, true);
  network.Error(-2, "kept");
  copy.Error(-3, "forwarded once");
  copyOfCopy.Error(-4, "forwarded twice");
  toStream.Error(-5, "written");
  network.Error(0, "code 0 is never logged");
  EXPECT_EQ(capture.Messages(), Texts({"kept", "forwarded once", "forwarded twice", "written"}));
  EXPECT_EQ(network.GetNumberOfErrors(), 3);
}

TEST(LogCapture, KeepsAThousandEntriesAndCountsTheRest) {
  VRK_logger log;
  VRK_logCapture outer;
  log.Error(-1, "first");
  VRK_logCapture inner;
  for (int i = 0; i < 1100; i++) log.Error(-1, ("record " + std::to_string(i)).c_str());
  Texts kept = inner.Messages();
  ASSERT_EQ(kept.size(), VRK_logCapture::kMaxEntries - 1);
  EXPECT_EQ(kept.front(), "record 0");
  // The last place holds the latest entry: the error a call ends with after
  // a flood of warnings is still seen.
  EXPECT_EQ(kept[kept.size() - 2], "record 997");
  EXPECT_EQ(kept.back(), "record 1099");
  EXPECT_EQ(inner.Dropped(), 101u);
  EXPECT_EQ(outer.Messages().size(), VRK_logCapture::kMaxEntries);
  EXPECT_EQ(outer.Messages().back(), "record 1099");
  EXPECT_EQ(outer.Dropped(), 101u);
}

// Two threads driving networks of their own never see each other's messages.
TEST(LogCapture, BelongsToItsThread) {
  VRK_logCapture capture;
  VRK_logger log;
  Texts other;
  std::thread worker([&] {
    VRK_logger own;
    VRK_logCapture theirs;
    own.Error(-2, "theirs");
    log.Error(-2, "logged on the worker");
    other = theirs.Messages();
  });
  worker.join();
  log.Error(-3, "mine");
  EXPECT_EQ(capture.Messages(), Texts({"mine"}));
  EXPECT_EQ(other, Texts({"theirs", "logged on the worker"}));
}

}  // namespace

}  // namespace log_capture_test
