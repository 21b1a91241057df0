// The standard networks go through every other tool's format that can hold
// them bit for bit: every table entry of every node reads back as the very
// double it was written from. (The Hugin reader once scaled every row, and
// rows of decimals that sum to 1 only up to rounding came back changed in
// their last bits.)
#include <gtest/gtest.h>

#include <string>

#include "network/network.h"
#include "support/format_corpus.h"
#include "support/temp_files.h"

namespace standard_networks_round_trip_test {

TEST(StandardNetworksOtherFormats, RoundTripBitForBit) {
  for (const char* name : {"alarm", "pathfinder", "child", "hailfinder", "hepar2", "insurance", "water",
                           "win95pts"}) {
    VRK_network original;
    ASSERT_EQ(original.ReadFile((std::string(TARSK_TEST_DATA) + "/" + name + ".xvrk").c_str()), 0)
        << name << tarsk_test::LogText(original);
    for (const char* extension : {"net", "dne", "dsc", "erg", "bif"}) {
      const std::string what = std::string(name) + "." + extension;
      const std::string path = TempFilePath("standard." + std::string(extension));
      ASSERT_EQ(original.WriteFile(path.c_str()), 0) << what << tarsk_test::LogText(original);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << what << tarsk_test::LogText(back);
      EXPECT_EQ(tarsk_test::FirstBitDifference(original, back), "") << what;
    }
  }
}

}  // namespace standard_networks_round_trip_test
