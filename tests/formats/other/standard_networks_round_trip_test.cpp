// The standard networks go through every other tool's format that can hold
// them bit for bit: every table entry of every node reads back as the very
// double it was written from. (The Hugin reader once scaled every row, and
// rows of decimals that sum to 1 only up to rounding came back changed in
// their last bits.)
#include <gtest/gtest.h>

#include "support/format_corpus.h"

namespace standard_networks_round_trip_test {

TEST(StandardNetworksOtherFormats, RoundTripBitForBit) {
  tarsk_test::ExpectStandardNetworksRoundTrip({"net", "dne", "dsc", "erg", "bif"});
}

}  // namespace standard_networks_round_trip_test
