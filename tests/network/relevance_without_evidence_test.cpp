// Relevance reasoning in networks without evidence. Such a network takes a
// shorter pass; it must invalidate exactly the values that the full pass
// invalidates. The full pass is what a twin network runs that differs only in
// one extra node, without arcs and with evidence: that node can neither
// reach nor block the walk, so both twins must agree on every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/value_validity.h"
#include "support/seed_count.h"

namespace relevance_without_evidence_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::Invalid;
using tarsk_test::MarkAllValid;
using tarsk_test::Value;

// Puts the witness in a slot far above the twin's nodes, so that both twins
// give new nodes the same handles.
struct FarSlot : VRK_nodeHandleAllocator {
  int AllocateHandle(VRK_network*, int, const char*) override { return 900; }
};

// The same network twice; the second has the witness with evidence.
struct Twins {
  VRK_network plain, witnessed;
  int witness = -1;

  template <class Edit>
  void Both(Edit edit) {
    edit(plain);
    edit(witnessed);
  }
  void AddWitness() {
    FarSlot far;
    witnessed.SetNodeHandleAllocator(&far);
    witness = AddCpt(witnessed, "witness", 2);
    witnessed.SetNodeHandleAllocator(nullptr);
    ASSERT_EQ(Value(witnessed, witness)->SetEvidence(1), 0);
  }
  // The nodes of the plain twin whose values are invalid, in both twins.
  void ExpectSameInvalid(const std::string& context) {
    std::vector<int> other = Invalid(witnessed);
    other.erase(std::remove(other.begin(), other.end(), witness), other.end());
    ASSERT_EQ(Invalid(plain), other) << context;
  }
};

TEST(RelevanceWithoutEvidence, RandomEditsInvalidateWhatTheFullPassInvalidates) {
  for (unsigned seed : tarsk_test::Seeds(25)) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Twins t;
    // Chance nodes, a decision and a utility, so that a walk can reach a
    // utility and make decision values stale.
    int count = 8 + pick(6);
    for (int i = 0; i < count; i++) {
      int type = i == 2 ? 17 : (i == count - 1 ? 8 : 18);
      t.Both([&](VRK_network& n) { n.AddNode(type, nullptr); });
    }
    t.AddWitness();
    for (int step = 0; step < 150; step++) {
      VRK_intArray live;
      t.plain.GetAllNodes(live);
      int a = live[pick(live.GetSize())], b = live[pick(live.GetSize())];
      int outcome = pick(2);
      int op = pick(100);
      std::string what;
      t.Both(MarkAllValid);
      if (op < 40) {
        int first = std::min(a, b), second = std::max(a, b);
        t.Both([&](VRK_network& n) { n.AddArc(first, second); });
        what = "arc " + std::to_string(first) + " -> " + std::to_string(second);
      } else if (op < 55) {
        const VRK_intArray& parents = t.plain.GetNode(a)->Parents();
        if (parents.GetSize() > 0) {
          int p = parents[0];
          t.Both([&](VRK_network& n) { n.RemoveArc(p, a); });
        }
        what = "arc removed into " + std::to_string(a);
      } else if (op < 67) {
        // Evidence set and taken back: the second pass finds a network
        // without evidence again in the plain twin.
        t.Both([&](VRK_network& n) { Value(n, a)->SetEvidence(outcome); });
        t.ExpectSameInvalid("evidence set");
        t.Both(MarkAllValid);
        t.Both([&](VRK_network& n) { Value(n, a)->ClearEvidence(); });
        what = "evidence cleared at " + std::to_string(a);
      } else if (op < 74) {
        t.Both([&](VRK_network& n) {
          Value(n, a)->SetVirtualEvidence(std::vector<double>{0.3, 0.9});
        });
        t.ExpectSameInvalid("virtual evidence set");
        t.Both(MarkAllValid);
        t.Both([&](VRK_network& n) { Value(n, b)->ClearVirtualEvidence(); });
        t.Both([&](VRK_network& n) { Value(n, a)->ClearVirtualEvidence(); });
        what = "virtual evidence cleared at " + std::to_string(a);
      } else if (op < 82) {
        t.Both([&](VRK_network& n) { n.GetNode(a)->GetDefinition()->AddOutcome(nullptr); });
        what = "outcome added at " + std::to_string(a);
      } else if (op < 88) {
        int type = t.plain.GetNode(a)->GetType() == 18 ? 20 : 18;
        t.Both([&](VRK_network& n) { n.GetNode(a)->ChangeType(type); });
        what = "type changed at " + std::to_string(a);
      } else if (op < 93 && live.GetSize() > 4) {
        t.Both([&](VRK_network& n) { n.DeleteNode(a); });
        what = "node deleted " + std::to_string(a);
      } else {
        t.Both([&](VRK_network& n) { n.AddNode(18, nullptr); });
        what = "node added";
      }
      t.ExpectSameInvalid(what + " (seed " + std::to_string(seed) + ", step " +
                          std::to_string(step) + ")");
      if (HasFatalFailure()) return;
    }
  }
}

// a -> b -> c and d without arcs; b has evidence. A new arc d -> a
// invalidates a, and d too, since a is an ancestor of the evidence; c stays
// valid, as b blocks the walk. A copy, whose values took their evidence over
// from the source, must see b's evidence as well.
TEST(RelevanceWithoutEvidence, CopiedEvidenceBlocksTheWalk) {
  VRK_network source;
  int a = AddCpt(source, "a", 2), b = AddCpt(source, "b", 2, {a}), c = AddCpt(source, "c", 2, {b});
  int d = AddCpt(source, "d", 2);
  ASSERT_EQ(Value(source, b)->SetEvidence(0), 0);
  VRK_network copy(source, 0);
  for (VRK_network* net : {&source, &copy}) {
    MarkAllValid(*net);
    ASSERT_EQ(net->AddArc(d, a), 0);
    EXPECT_EQ(Invalid(*net), std::vector<int>({a, d}));
  }
  // Without the evidence the same arc reaches down to c.
  ASSERT_EQ(Value(copy, b)->ClearEvidence(), 0);
  MarkAllValid(copy);
  ASSERT_EQ(copy.RemoveArc(d, a), 0);
  EXPECT_EQ(Invalid(copy), std::vector<int>({a, b, c}));
}

// The collider a -> c <- b with virtual evidence on c: a new arc d -> a
// reaches b through c, and d, as a is an ancestor of the evidence. Without
// the virtual evidence it reaches neither.
TEST(RelevanceWithoutEvidence, VirtualEvidenceOpensTheCollider) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  int c = AddCpt(net, "c", 2, {a, b});
  int d = AddCpt(net, "d", 2);
  ASSERT_EQ(Value(net, c)->SetVirtualEvidence(std::vector<double>{0.2, 0.8}), 0);
  MarkAllValid(net);
  ASSERT_EQ(net.AddArc(d, a), 0);
  EXPECT_EQ(Invalid(net), std::vector<int>({a, b, c, d}));
  ASSERT_EQ(Value(net, c)->ClearVirtualEvidence(), 0);
  MarkAllValid(net);
  ASSERT_EQ(net.RemoveArc(d, a), 0);
  EXPECT_EQ(Invalid(net), std::vector<int>({a, c}));
}

// Clearing the last evidence of a network walks from the node both ways: up
// to its parents' other children too, as the just-cleared node passes the
// walk on like an observed one.
TEST(RelevanceWithoutEvidence, ClearingTheLastEvidence) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2, {a}), c = AddCpt(net, "c", 2, {a});
  int e = AddCpt(net, "e", 2, {b});
  int lone = AddCpt(net, "lone", 2);
  ASSERT_EQ(Value(net, b)->SetEvidence(1), 0);
  MarkAllValid(net);
  ASSERT_EQ(Value(net, b)->ClearEvidence(), 0);
  std::vector<int> invalid = Invalid(net);
  EXPECT_EQ(invalid, std::vector<int>({a, b, c, e}));
  EXPECT_TRUE(Value(net, lone)->IsValid());
}

}  // namespace

}  // namespace relevance_without_evidence_test
