// An edit the network refuses changes nothing the caller can read: every
// value valid before is valid after with the same entries, and an invalid
// one stays invalid, under every Bayesian-network algorithm code. The
// edits that compute new tables by belief updates (marginalization, arc
// reversal) put other evidence in on the way; the rest refuse before they
// touch anything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/progress_recorder.h"

namespace refused_edit_values_test {

namespace {

using tarsk_test::AddCpt;

// Per node in handle order: whether its value is valid and, when it is,
// its entries.
struct Reading {
  bool valid;
  std::vector<double> entries;
  bool operator==(const Reading& o) const { return valid == o.valid && entries == o.entries; }
};

std::vector<Reading> Values(VRK_network& net) {
  std::vector<Reading> out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_nodeVal* value = net.GetNode(h)->GetValue();
    Reading r{value->IsValid(), {}};
    const VRK_matrix* table = value->GetMatrix();
    if (r.valid && table != nullptr)
      r.entries.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    out.push_back(r);
  }
  return out;
}

std::string Describe(const std::vector<Reading>& values) {
  std::string out;
  for (const Reading& r : values) {
    out += r.valid ? "valid(" : "invalid(";
    for (double v : r.entries) out += std::to_string(v) + " ";
    out += ") ";
  }
  return out;
}

// A -> X -> C1, X -> C2, a tree that every algorithm code updates; C2 is
// observed and C1 may be set by intervention.
using Tree = tarsk_test::TwoChildren;

struct Edit {
  const char* name;
  bool controlC1;  // C1 set by intervention before the update
  int code;        // the refusal expected
  std::function<int(Tree&)> run;
};

TEST(RefusedEdit, KeepsEveryValueUnderEveryAlgorithmCode) {
  const Edit edits[] = {
      {"marginalization cancelled at its second update", false, -99,
       [](Tree& t) {
         tarsk_test::ProgressRecorder progress(4);
         return t.net.MarginalizeNode(t.x, &progress);
       }},
      {"marginalization cancelled before its first update", false, -99,
       [](Tree& t) {
         tarsk_test::ProgressRecorder progress(2);
         return t.net.MarginalizeNode(t.x, &progress);
       }},
      {"marginalization with a child set by intervention", true, -2,
       [](Tree& t) { return t.net.MarginalizeNode(t.x, nullptr); }},
      {"reversal of an arc whose end is set by intervention", true, -2,
       [](Tree& t) { return t.net.ReverseArc(t.x, t.c1); }},
      {"reversal of no arc", false, -2, [](Tree& t) { return t.net.ReverseArc(t.a, t.c1); }},
      {"an arc that closes a cycle", false, -11, [](Tree& t) { return t.net.AddArc(t.c1, t.a); }},
      {"removal of no arc", false, -2, [](Tree& t) { return t.net.RemoveArc(t.a, t.c1); }},
      {"a finding of no outcome", false, -2,
       [](Tree& t) { return t.net.GetNode(t.c1)->GetValue()->SetEvidence(5); }},
      {"a table of the wrong size", false, -4,
       [](Tree& t) {
         return t.net.GetNode(t.x)->GetDefinition()->SetDefinition(std::vector<double>{0.5, 0.5});
       }},
  };
  for (int algorithm = 0; algorithm < VRK_network::kBNAlgorithmCount; algorithm++) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(edit.name) + ", algorithm " + std::to_string(algorithm));
      Tree t;
      t.net.SetDefaultBNAlgorithm(static_cast<unsigned>(algorithm));
      t.net.SetRandSeed(7);
      ASSERT_EQ(t.net.GetNode(t.c2)->GetValue()->SetEvidence(0), 0);
      if (edit.controlC1) {
        ASSERT_EQ(t.net.GetNode(t.c1)->GetValue()->ControlValue(1), 0);
      }
      ASSERT_EQ(t.net.UpdateBeliefs(), 0);
      const std::vector<Reading> before = Values(t.net);
      for (const Reading& r : before) {
        ASSERT_TRUE(r.valid);
      }
      EXPECT_EQ(edit.run(t), edit.code);
      EXPECT_TRUE(Values(t.net) == before) << Describe(before) << "\n" << Describe(Values(t.net));
      // An invalid value stays invalid: the one left stale by a finding
      // set after the update.
      ASSERT_EQ(t.net.GetNode(t.a)->GetValue()->SetEvidence(1), 0);
      const std::vector<Reading> stale = Values(t.net);
      EXPECT_EQ(edit.run(t), edit.code);
      EXPECT_TRUE(Values(t.net) == stale) << Describe(stale) << "\n" << Describe(Values(t.net));
    }
  }
}

// On asia with xray = 0 and every value valid: logic sampling with one
// sample draws nothing for a configuration of smoke's new children's
// parents, and polytree propagation cannot update asia's loop. Both refuse
// the marginalization and the reversal of smoke -> lung, and every value
// stays as the update left it.
TEST(RefusedEdit, AMarginalizationRefusedByItsUpdatesKeepsTheValues) {
  struct Case {
    int algorithm;
    int code;
  } cases[] = {{1, -5}, {2, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.algorithm);
    VRK_network net;
    ASSERT_EQ(net.ReadFile((std::string(TARSK_TEST_DATA) + "/asia.xvrk").c_str()), 0);
    ASSERT_EQ(net.GetNode(net.FindNode("xray"))->GetValue()->SetEvidence(0), 0);
    ASSERT_EQ(net.UpdateBeliefs(), 0);
    const std::vector<Reading> before = Values(net);
    for (const Reading& r : before) {
      ASSERT_TRUE(r.valid);
    }
    net.SetDefaultBNAlgorithm(static_cast<unsigned>(k.algorithm));
    ASSERT_EQ(net.SetNumberOfSamples(1), 0);
    net.SetRandSeed(1);
    const int smoke = net.FindNode("smoke"), lung = net.FindNode("lung");
    EXPECT_EQ(net.MarginalizeNode(smoke, nullptr), k.code);
    EXPECT_TRUE(net.IsValidHandle(smoke));
    EXPECT_EQ(net.GetNode(net.FindNode("xray"))->GetValue()->GetEvidence(), 0);
    EXPECT_TRUE(Values(net) == before) << Describe(before) << "\n" << Describe(Values(net));
    // Reversing smoke -> lung computes its two tables the same way.
    EXPECT_EQ(net.ReverseArc(smoke, lung), k.code);
    EXPECT_EQ(net.GetNode(lung)->Parents().FindPosition(smoke), 0);
    EXPECT_EQ(net.GetNode(net.FindNode("xray"))->GetValue()->GetEvidence(), 0);
    EXPECT_TRUE(Values(net) == before) << Describe(before) << "\n" << Describe(Values(net));
  }
}

}  // namespace

}  // namespace refused_edit_values_test
