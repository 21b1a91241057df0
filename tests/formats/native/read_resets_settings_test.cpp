// A read replaces the network's contents: every setting a file may hold
// and the file read does not give is what a new network has, whatever the
// network held before (the sampler's parameters and the annealed search's
// tuning among them), in every format and from a text in memory. A read
// that fails leaves the settings the network had.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/algorithm_settings.h"
#include "network/network.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/xvrk_io.h"

namespace read_resets_settings_test {

namespace {

// A network whose every setting differs from a new network's: the
// document's own (sample counts, seed, switches, algorithm codes, the
// sampler's parameters) and the annealed search's tuning, set by a call.
const char kTuned[] = R"(<tarsk version="1.0" id="Tuned" numsamples="500" discsamples="777" randseed="7" discavoidzero="false" rejectoutliers="true" enablenoisydecomp="true" noisydecomplimit="6" bnalgorithm="3" idalgorithm="1" relevance="false">
<nodes>
<cpt id="t"><state id="t0"/><state id="t1"/><probabilities>0.5 0.5</probabilities></cpt>
</nodes>
<algparams><epis proplen="6" numstates1="1" numstates2="4" numstates3="9" eps1="0.01" eps2="0.001" eps3="0.0002" eps4="0.8017"/></algparams>
</tarsk>
)";

void Tune(VRK_network& net) {
  ASSERT_EQ(tarsk_test::ReadXvrk(net, kTuned), 0);
  VRK_annealedMapTuning tuning;
  tuning.speed = 0.9;
  tuning.numCycle = 3;
  tuning.iStopSteps = 40;
  ASSERT_EQ(net.SetAnnealedMapTuning(tuning), 0);
  ASSERT_FALSE(net.GetEpisParams() == VRK_episParams());
}

bool SameTuning(const VRK_annealedMapTuning& a, const VRK_annealedMapTuning& b) {
  return a.speed == b.speed && a.Tmin == b.Tmin && a.Tinit == b.Tinit && a.kReheat == b.kReheat && a.kMAP == b.kMAP &&
         a.kRFC == b.kRFC && a.numCycle == b.numCycle && a.iReheatSteps == b.iReheatSteps &&
         a.iStopSteps == b.iStopSteps;
}

// Every setting the network reports, as one text.
std::string Settings(const VRK_network& net) {
  return "samples " + std::to_string(net.GetNumberOfSamples()) + ", discretization samples " +
         std::to_string(net.GetNumberOfDiscretizationSamples()) + ", seed " + std::to_string(net.GetRandSeed()) +
         ", zero avoidance " + std::to_string(net.GetZeroAvoidance()) + ", outlier rejection " +
         std::to_string(net.GetOutlierRejection()) + ", noisy decomposition " +
         std::to_string(net.GetNoisyDecomposition()) + " limit " + std::to_string(net.GetNoisyDecompositionLimit()) +
         ", algorithms " + std::to_string(net.GetDefaultBNAlgorithm()) + " and " +
         std::to_string(net.GetDefaultIDAlgorithm()) + ", relevance " + std::to_string(net.IsRelevanceOn());
}

}  // namespace

TEST(ReadResetsSettings, AFileWithoutSettingsReadsAsIntoANewNetwork) {
  // The files of a small network without settings, written by a new network.
  VRK_network source;
  int a = tarsk_test::AddCpt(source, "a", 2, {}, {0.3, 0.7});
  tarsk_test::AddCpt(source, "b", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  const std::vector<std::string> extensions = {"xvrk", "vrk", "net", "dne", "bif"};
  for (const std::string& extension : extensions) {
    const std::string path = TempFilePath("plain." + extension);
    ASSERT_EQ(source.WriteFile(path.c_str(), 0), 0) << extension;
  }
  const std::string plainText = tarsk_test::WriteXvrk(source);

  for (const std::string& extension : extensions) {
    SCOPED_TRACE(extension);
    const std::string path = TempFilePath("plain." + extension);
    VRK_network fresh, reused;
    ASSERT_EQ(fresh.ReadFile(path.c_str(), 0), 0);
    Tune(reused);
    ASSERT_EQ(reused.ReadFile(path.c_str(), 0), 0);
    EXPECT_EQ(Settings(reused), Settings(fresh));
    EXPECT_TRUE(reused.GetEpisParams() == VRK_episParams());
    EXPECT_TRUE(SameTuning(reused.GetAnnealedMapTuning(), VRK_annealedMapTuning()));
    // Written out, the network holds nothing of the one before.
    const std::string written = tarsk_test::WriteXvrk(reused);
    EXPECT_EQ(written.find("<algparams>"), std::string::npos);
    EXPECT_EQ(written, tarsk_test::WriteXvrk(fresh));
  }
  // The same from a text in memory.
  VRK_network fresh, reused;
  ASSERT_EQ(tarsk_test::ReadXvrk(fresh, plainText), 0);
  Tune(reused);
  ASSERT_EQ(tarsk_test::ReadXvrk(reused, plainText), 0);
  EXPECT_EQ(Settings(reused), Settings(fresh));
  EXPECT_TRUE(SameTuning(reused.GetAnnealedMapTuning(), VRK_annealedMapTuning()));
  EXPECT_EQ(tarsk_test::WriteXvrk(reused), tarsk_test::WriteXvrk(fresh));
}

TEST(ReadResetsSettings, AFailedReadKeepsTheSettings) {
  VRK_network net;
  Tune(net);
  const std::string before = tarsk_test::WriteXvrk(net);
  const VRK_annealedMapTuning tuning = net.GetAnnealedMapTuning();
  std::string path = TempFilePath("whole.vrk");
  {
    VRK_network writer;
    tarsk_test::AddCpt(writer, "a", 2, {}, {0.3, 0.7});
    ASSERT_EQ(writer.WriteFile(path.c_str(), 0), 0);
  }
  // The file cut before its end.
  const std::string text = ReadWholeFile(path);
  path = WriteTempFile("damaged.vrk", text.substr(0, text.size() / 2));
  EXPECT_LT(net.ReadFile(path.c_str(), 0), 0);
  EXPECT_EQ(tarsk_test::WriteXvrk(net), before);
  EXPECT_NE(before.find("<algparams>"), std::string::npos);
  EXPECT_TRUE(SameTuning(net.GetAnnealedMapTuning(), tuning));
}

}  // namespace read_resets_settings_test
