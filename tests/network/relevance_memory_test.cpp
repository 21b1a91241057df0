// Memory may run out while relevance reasoning notes or walks what a change
// owes, after the change itself has been made (a finding recorded, a table
// or an arc changed). The network must then take more values for stale,
// never fewer: a value it still reports valid must be exact.
//
// Each change below is made on a copy of a network whose values are all
// exact (computed by enumeration of the joint), with the allocation number
// k of the change failing once, for every k until the change runs through
// without reaching it. Whatever the change answered, every value reported
// valid afterwards must equal the posterior that enumeration gives for the
// evidence the network then holds (its real and virtual findings; a finding
// derived by propagation must follow from them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"
#include "support/sanitizer.h"

namespace relevance_memory_test {

// Allocations left before the one that fails; negative when none is to
// fail. Set only around the change under test.
long allocationsBeforeFailure = -1;
bool failureHappened = false;

bool FailThisAllocation() {
  if (allocationsBeforeFailure < 0) return false;
  if (allocationsBeforeFailure-- > 0) return false;
  failureHappened = true;
  return true;
}

}  // namespace relevance_memory_test

#if !TARSK_TEST_ASAN
// The whole test program allocates through these; they fail only while a
// test has armed the countdown.
void* operator new(size_t n) {
  if (relevance_memory_test::FailThisAllocation()) throw std::bad_alloc();
  if (void* p = std::malloc(n > 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif

namespace relevance_memory_test {

namespace {

using tarsk_test::AddCpt;

VRK_nodeVal* Val(VRK_network& net, const char* id) { return net.GetNode(net.FindNode(id))->GetValue(); }

// a -> b -> c and a -> d, tables that fix nothing; e alone.
void Plain(VRK_network& net) {
  int a = AddCpt(net, "a", 2, {}, {0.3, 0.7});
  int b = AddCpt(net, "b", 2, {a}, {0.2, 0.8, 0.6, 0.4});
  AddCpt(net, "c", 2, {b}, {0.9, 0.1, 0.5, 0.5});
  AddCpt(net, "d", 3, {a}, {0.2, 0.3, 0.5, 0.6, 0.1, 0.3});
  AddCpt(net, "e", 2, {}, {0.45, 0.55});
}

// x -> y <- z, y the AND of x and z, y -> w noisy: findings propagate.
void Deterministic(VRK_network& net) {
  int x = AddCpt(net, "x", 2, {}, {0.4, 0.6});
  int z = AddCpt(net, "z", 2, {}, {0.7, 0.3});
  int y = AddCpt(net, "y", 2, {x, z}, {1, 0, 1, 0, 1, 0, 0, 1});
  AddCpt(net, "w", 2, {y}, {0.8, 0.2, 0.35, 0.65});
  AddCpt(net, "v", 2, {x}, {0.25, 0.75, 0.9, 0.1});
}

struct Change {
  const char* name;
  std::function<void(VRK_network&)> build;
  // Evidence entered before the values are computed.
  std::function<void(VRK_network&)> before;
  std::function<void(VRK_network&)> change;
};

void Nothing(VRK_network&) {}

// The posteriors of the evidence the network holds, from a copy without
// the findings propagation derived (they follow from the others).
int Truth(const VRK_network& net, std::vector<std::vector<double>>& posteriors) {
  VRK_network copy(net, 0);
  copy.SetRelevanceOn(false);
  copy.ClearAllPropagatedEvidence();
  return tarsk_test::EnumeratePosteriors(copy, posteriors, nullptr);
}

// The handles of the values reported valid that differ from the truth
// (every one reported valid when the evidence is impossible).
std::string StaleValues(VRK_network& net) {
  std::vector<std::vector<double>> truth;
  int status = Truth(net, truth);
  std::string stale;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_nodeVal* value = net.GetNode(h)->GetValue();
    if (!value->IsValid()) continue;
    std::vector<double> held = tarsk_test::ValueOf(net, h);
    bool exact = status == 0 && held.size() == truth[static_cast<size_t>(h)].size();
    for (size_t i = 0; exact && i < held.size(); i++)
      exact = std::abs(held[i] - truth[static_cast<size_t>(h)][i]) < 1e-9;
    if (!exact) stale += " " + std::string(net.GetNode(h)->GetId());
  }
  return stale;
}

TEST(RelevanceMemory, ValuesReportedValidStayExactWhenMemoryRunsOut) {
  if (TARSK_TEST_ASAN) GTEST_SKIP() << "the sanitizer's allocator cannot be made to fail";
  const std::vector<double> likelihoods = {0.2, 0.9};
  const Change changes[] = {
      {"finding", Plain, Nothing, [](VRK_network& net) { Val(net, "c")->SetEvidence(0); }},
      {"second finding", Plain, [](VRK_network& net) { Val(net, "e")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "d")->SetEvidence(2); }},
      {"finding changed", Plain, [](VRK_network& net) { Val(net, "b")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "b")->SetEvidence(0); }},
      {"finding cleared", Plain, [](VRK_network& net) { Val(net, "c")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "c")->ClearEvidence(); }},
      {"virtual finding", Plain, Nothing,
       [&](VRK_network& net) { Val(net, "b")->SetVirtualEvidence(likelihoods); }},
      {"table changed", Plain, [](VRK_network& net) { Val(net, "c")->SetEvidence(0); },
       [](VRK_network& net) {
         net.GetNode(net.FindNode("b"))->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5, 0.1, 0.9});
       }},
      {"arc added", Plain, [](VRK_network& net) { Val(net, "c")->SetEvidence(0); },
       [](VRK_network& net) { net.AddArc(net.FindNode("e"), net.FindNode("c")); }},
      {"arc removed", Plain, [](VRK_network& net) { Val(net, "c")->SetEvidence(0); },
       [](VRK_network& net) { net.RemoveArc(net.FindNode("a"), net.FindNode("b")); }},
      {"node deleted", Plain, [](VRK_network& net) { Val(net, "c")->SetEvidence(0); },
       [](VRK_network& net) { net.DeleteNode(net.FindNode("b")); }},
      {"finding that propagates", Deterministic, Nothing, [](VRK_network& net) { Val(net, "y")->SetEvidence(1); }},
      {"finding that propagates beside one", Deterministic, [](VRK_network& net) { Val(net, "x")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "z")->SetEvidence(0); }},
      {"finding that contradicts", Deterministic, [](VRK_network& net) { Val(net, "y")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "x")->SetEvidence(0); }},
      {"propagated finding's source cleared", Deterministic, [](VRK_network& net) { Val(net, "y")->SetEvidence(1); },
       [](VRK_network& net) { Val(net, "y")->ClearEvidence(); }},
  };
  for (const Change& c : changes) {
    for (bool batching : {true, false}) {
      VRK_network base;
      tarsk_test::EnumerationAlgorithm oracle;
      base.SetAlgorithmOverride(0, &oracle);
      c.build(base);
      c.before(base);
      ASSERT_EQ(base.UpdateBeliefs(), 0) << c.name;
      int failures = 0;
      for (long k = 0;; k++) {
        VRK_network net(base, 0);
        net.SetRelevanceBatching(batching);
        failureHappened = false;
        allocationsBeforeFailure = k;
        try {
          c.change(net);
        } catch (const std::bad_alloc&) {
        }
        allocationsBeforeFailure = -1;
        if (!failureHappened) break;
        failures++;
        ASSERT_EQ(StaleValues(net), "") << c.name << (batching ? ", batched" : ", walked at once")
                                        << ": allocation " << k << " of the change failed; stale values:";
      }
      // The change allocates, so some allocation of it did fail.
      EXPECT_GT(failures, 0) << c.name;
    }
  }
}

}  // namespace

}  // namespace relevance_memory_test
