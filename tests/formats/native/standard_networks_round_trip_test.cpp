// The standard networks go through both native formats bit for bit: every
// table entry of every node reads back as the very double it was. (Eight
// decimals moved alarm and pathfinder by up to 5e-9 and turned their
// smallest probabilities into 0.)
#include <gtest/gtest.h>

#include "support/format_corpus.h"

namespace standard_networks_round_trip_test {

TEST(StandardNetworks, RoundTripBitForBitThroughBothNativeFormats) {
  tarsk_test::ExpectStandardNetworksRoundTrip({"vrk", "xvrk"});
}

}  // namespace standard_networks_round_trip_test
