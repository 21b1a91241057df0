// Seeded random sequences of network operations with hostile arguments; the
// network's structural invariants (parent and child lists mirror each other,
// tables fit parents and outcomes, evidence names outcomes, ...) must hold
// after every step, and no operation may break its contract.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "network/network.h"
#include "support/hostile_operations.h"
#include "support/network_invariants.h"
#include "support/seed_count.h"

namespace network_operations_property_test {

namespace {

void RunSequence(unsigned seed, int steps) {
  VRK_network network;
  tarsk_test::RandomChoices choices(seed);
  tarsk_test::HostileOperations operations(network, choices);
  std::string history;
  for (int step = 0; step < steps; step++) {
    std::string done;
    try {
      done = operations.Step();
    } catch (const std::exception& e) {
      FAIL() << "seed " << seed << ": an operation threw " << e.what() << "\n" << history;
    }
    history += std::to_string(step) + ": " + done + "\n";
    ASSERT_TRUE(done.empty() || done[0] != '!') << "seed " << seed << "\n" << history;
    std::string problem = tarsk_test::CheckNetworkInvariants(network);
    ASSERT_EQ(problem, "") << "seed " << seed << "\n" << history;
  }
}

TEST(NetworkOperationsProperty, InvariantsHoldAfterEveryStep) {
  for (unsigned seed : tarsk_test::Seeds(400)) {
    RunSequence(seed, 300);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

}  // namespace network_operations_property_test
