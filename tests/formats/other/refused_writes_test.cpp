// Writers refuse what they would change. Noisy-MAX and noisy-adder nodes are
// written as the tables they compute; parameters holding a NaN, an infinite
// or a negative entry (which the update refuses) would compute a table that
// clamps or loses the entry, and read back as a network the update takes
// or refuses for another reason: every such write is refused alike, naming
// the node, and the file stays as it was. A NaN point value has no spelling
// in the Netica format's levels, which its reader refuses, so the write is
// refused too; an infinite one is written INFINITY and reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace refused_writes_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::LogText;
using Entries = std::vector<std::string>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

VRK_discDef& Disc(VRK_network& net, int handle) {
  return *dynamic_cast<VRK_discDef*>(net.GetNode(handle)->GetDefinition());
}

// A root a (0.5, 0.5) and its noisy child N of two outcomes whose parameters
// are (first, 1 - first) for a's first outcome, (0, 1) for its second (the
// distinguished row) and (0, 1) for the leak.
struct NoisyChild {
  NoisyChild(int type, double first, double second) {
    const int a = tarsk_test::AddCpt(net, "a", 2, {}, {0.5, 0.5});
    n = tarsk_test::AddNode(net, type, "N", 2, {a}, {first, second, 0, 1, 0, 1});
  }
  VRK_network net;
  int n;
};

TEST(RefusedWrites, CanonicalParametersTheUpdateRefusesAreNotWritten) {
  const struct {
    const char* what;
    double first, second;
    const char* fault;    // as the update and the writers name it
  } entries[] = {
      {"NaN", kNaN, 1, "a NaN entry"},
      {"negative", -0.5, 1.5, "the negative entry -0.5"},
      {"infinite", kInf, 0, "an infinite entry"},
  };
  const struct {
    const char* file;
    const char* format;
  } formats[] = {{"n.net", "Hugin"}, {"n.dne", "Netica"}, {"n.dsc", "MSBN"}, {"n.erg", "Ergo"}};
  for (int type : {VRK_nodeDef::kNoisyMax, VRK_nodeDef::kNoisyAdder}) {
    for (const auto& e : entries) {
      SCOPED_TRACE(std::string(e.what) + " " + std::to_string(type));
      NoisyChild source(type, e.first, e.second);
      // The update refuses the parameters, naming the row.
      ASSERT_EQ(source.net.UpdateBeliefs(), -4);
      EXPECT_EQ(LogEntries(*source.net.GetLogger()).back(),
                std::string("-4|Node 'N': row 0 of its parameters holds ") + e.fault);
      for (const auto& f : formats) {
        SCOPED_TRACE(f.file);
        source.net.GetLogger()->Flush();
        const std::string path = WriteTempFile(f.file, "old content");
        EXPECT_EQ(source.net.WriteFile(path.c_str()), -2);
        EXPECT_EQ(LogEntries(*source.net.GetLogger()),
                  Entries{std::string("-2|Node 'N': ERROR: This Network cannot be saved in ") + f.format +
                          " format: row 0 of its parameters holds " + e.fault +
                          ", which the table the format holds in their place would not keep (the update refuses "
                          "such parameters)"});
        EXPECT_EQ(ReadWholeFile(path), "old content");
      }
    }
  }
}

// Parameters the update takes are written as the table they compute, which
// reads back and updates to the same belief: P(N) = 0.5 (0.2, 0.8) + 0.5
// (0, 1) = (0.1, 0.9).
TEST(RefusedWrites, SoundCanonicalParametersAreStillWritten) {
  for (const char* file : {"n.net", "n.dne", "n.dsc", "n.erg"}) {
    SCOPED_TRACE(file);
    NoisyChild source(VRK_nodeDef::kNoisyMax, 0.2, 0.8);
    const std::string path = TempFilePath(file);
    ASSERT_EQ(source.net.WriteFile(path.c_str()), 0) << LogText(source.net);
    VRK_network back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
    ASSERT_EQ(back.UpdateBeliefs(), 0) << LogText(back);
    const std::vector<double> belief = tarsk_test::ValueOf(back, back.FindNode("N"));
    ASSERT_EQ(belief.size(), 2u);
    EXPECT_NEAR(belief[0], 0.1, 1e-12);
    EXPECT_NEAR(belief[1], 0.9, 1e-12);
  }
}

TEST(RefusedWrites, NeticaRefusesANaNPointValueOfEveryDiscreteKind) {
  for (int type : {VRK_nodeDef::kCpt, VRK_nodeDef::kDemorgan, VRK_nodeDef::kCast}) {
    SCOPED_TRACE(type);
    VRK_network net;
    // DeMorgan and CAST nodes keep the two outcomes they are made with.
    const int x = tarsk_test::AddWithOutcomes(net, type, "x", {}, {});
    ASSERT_EQ(net.GetNode(x)->GetDefinition()->GetNumberOfOutcomes(), 2);
    ASSERT_EQ(Disc(net, x).SetPointValues(std::vector<double>{kNaN, 1}), 0);
    const std::string path = WriteTempFile("points.dne", "old content");
    net.GetLogger()->Flush();
    EXPECT_EQ(net.WriteFile(path.c_str()), -2);
    EXPECT_EQ(LogEntries(*net.GetLogger()),
              Entries{"-2|Node 'x': ERROR: This Network cannot be saved in Netica format: its point value 0 is NaN, "
                      "which the format's levels cannot spell"});
    EXPECT_EQ(ReadWholeFile(path), "old content");
  }
}

// Infinite point values are written INFINITY and -INFINITY, and read back.
TEST(RefusedWrites, NeticaInfinitePointValuesReadBack) {
  const std::vector<double> points = {-kInf, 0.5, kInf};
  VRK_network net;
  const int x = tarsk_test::AddCpt(net, "x", 3, {}, {0.2, 0.3, 0.5});
  ASSERT_EQ(Disc(net, x).SetPointValues(points), 0);
  const std::string path = TempFilePath("infinite.dne");
  ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
  EXPECT_NE(ReadWholeFile(path).find("levels = (-INFINITY, 0.5, INFINITY);"), std::string::npos);
  VRK_network back;
  ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
  EXPECT_EQ(LogEntries(*back.GetLogger()), Entries{});
  std::vector<double> read;
  ASSERT_EQ(Disc(back, back.FindNode("x")).GetPointValues(read), 0);
  EXPECT_EQ(read, points);
}

}  // namespace

}  // namespace refused_writes_test
