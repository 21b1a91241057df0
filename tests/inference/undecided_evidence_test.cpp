// An exact update whose doubles left their range while the extended-range
// tables that would answer it again do not fit: a refusal of the doubles'
// (-43) may be a loss and becomes -42 saying the evidence could not be
// decided, an answer that met an overflow becomes -42 too, and an answer
// that only underflowed stands.
//
// Roots R0 .. R19, each (0.5, 0.5), and two children of all of them, C and
// D, observed at c1 and d1, each with probability t = 1e-170 times 1, 2, 3
// or 4 (by the last two roots): the extended range enters the evidence as
// zeros, so its tables keep C and D beside the roots, 2^21 entries of 16
// bytes or more (32 MB), which a child process limited to 24 MB more than it
// maps cannot take. The doubles' update is stood in for by one that raises
// the processor's flag and answers as told, so that the case does not rest
// on where the doubles' own propagation happens to underflow.
#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/logger.h"
#include "inference/underflow_ledger.h"
#include "inference/wide_propagation.h"
#include "network/network.h"
#include "network/node.h"
#include "support/child_process.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace undecided_evidence_test {

namespace {

using tarsk_test::AddCpt;

const double t = 1e-170;
const int kRoots = 20;

void Build(VRK_network& net) {
  net.SetRelevanceOn(false);
  std::vector<int> roots;
  for (int i = 0; i < kRoots; i++) roots.push_back(AddCpt(net, ("R" + std::to_string(i)).c_str(), 2, {}, {0.5, 0.5}));
  for (const char* id : {"C", "D"}) {
    const int child = AddCpt(net, id, 2);
    for (int r : roots) EXPECT_EQ(net.AddArc(r, child), 0);
    std::vector<double> table;
    for (int row = 0; row < (1 << kRoots); row++) {
      const double entry = t * (1 + (row & 3));
      table.push_back(1 - entry);
      table.push_back(entry);
    }
    EXPECT_EQ(net.GetNode(child)->GetDefinition()->SetDefinition(table), 0);
    EXPECT_EQ(net.GetNode(child)->GetValue()->SetEvidence(1), 0);
  }
}

// In a child process limited to 24 MB more than it maps, the network's
// update is answered with `standIn` in place of the doubles' update, and its
// status held against `expected` and, unless 0, its last message against
// `words`; `afterwards` (0 when it holds) is the stand-in's own check. The
// child's codes: 2, -43 where it was not expected (possible evidence called
// impossible); 3, another status; 4, a refusal without saying what could
// not be decided; others from `afterwards`.
void ExpectInChild(const std::function<int(VRK_logger&)>& standIn, const std::function<int()>& afterwards,
                   int expected, const char* words, const std::string& what) {
  tarsk_test::ChildOutcome child = tarsk_test::RunInChild([&] {
    VRK_network net;
    Build(net);
    if (!tarsk_test::LimitAddressSpace(24LL << 20)) return 100;
    VRK_logger& log = *net.GetLogger();
    const int status = VRK_exactUpdateAnsweringUnderflow(&net, [&] { return standIn(log); });
    if (const int failed = afterwards()) return failed;
    if (status != expected) return status == -43 ? 2 : 3;
    if (status == 0) return 0;
    return std::string(log.GetLastErrorMessage()).find(words) != std::string::npos ? 0 : 4;
  });
  if (child.exited && child.status == 100) GTEST_SKIP() << "no address-space limit under the sanitizer";
  ASSERT_TRUE(child.exited) << what << ": signal " << child.signal;
  EXPECT_EQ(child.status, 0) << what;
}

TEST(UndecidedEvidence, DoublesOutOfRangeWhereExtendedRangeDoesNotFit) {
  struct Case {
    int flag;           // raised by the stand-in update
    int answer;         // its status
    int expected;       // the update's status
    const char* words;  // in the last message, for -42
  };
  const Case cases[] = {
      {FE_UNDERFLOW, -43, -42, "The evidence could not be decided"},
      {FE_UNDERFLOW | FE_OVERFLOW, 0, -42, "The beliefs could not be computed"},
      {FE_INVALID, 0, -42, "The beliefs could not be computed"},
      {FE_UNDERFLOW, 0, 0, ""},
  };
  for (const Case& c : cases) {
    ExpectInChild(
        [&c](VRK_logger& log) {
          std::feraiseexcept(c.flag);
          return c.answer == 0 ? 0 : log.Error(c.answer, "All potential entries are zeros for node C");
        },
        [] { return 0; }, c.expected, c.words, "flags " + std::to_string(c.flag) + ", answer " + std::to_string(c.answer));
  }
}

// A junction tree may stop at the first answer its loss harms, as the
// extended range answers anyway. Where the extended range then cannot
// answer, the doubles' update runs again in full and its whole answer or
// refusal is weighed as above: the outcome is that of a run that never
// stopped. The stand-in stops when allowed and answers as told when not.
TEST(UndecidedEvidence, AnUpdateStoppedAtTheFirstHarmRunsAgainInFullWhereExtendedRangeDoesNotFit) {
  struct Case {
    int answer;         // the full run's status
    int expected;       // the update's status
    const char* words;  // in the last message, for -42 and -2
  };
  const Case cases[] = {
      {-43, -42, "The evidence could not be decided"},
      {0, 0, ""},
      {-2, -2, "stand-in refusal"},
  };
  for (const Case& c : cases) {
    std::vector<bool> allowed;
    ExpectInChild(
        [&](VRK_logger& log) {
          allowed.push_back(VRK_earlyHarmStop::Allowed());
          std::feraiseexcept(FE_UNDERFLOW);
          if (VRK_earlyHarmStop::Allowed()) {
            VRK_earlyHarmStop::NoteTaken();
            return 0;
          }
          if (c.answer == -43) return log.Error(-43, "All potential entries are zeros for node C");
          return c.answer == 0 ? 0 : log.Error(c.answer, "stand-in refusal");
        },
        // 5: not one stopped run and then one full run.
        [&] { return allowed == std::vector<bool>{true, false} ? 0 : 5; }, c.expected, c.words,
        "full run's answer " + std::to_string(c.answer));
  }
}

// Without the limit the evidence is answered (summed over the roots' 2^20
// configurations, the doubles keep about 12 digits): the last two roots
// weigh their configurations 1, 4, 9 and 16 (the products of C's and D's
// factors), so R19 = r1 has (4 + 16) / 30 = 2/3; R0 keeps (0.5, 0.5).
TEST(UndecidedEvidence, IsAnsweredWhereExtendedRangeFits) {
  VRK_network net;
  Build(net);
  for (unsigned code : {0u, 10u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    net.SetDefaultBNAlgorithm(code);
    net.InvalidateValues();
    ASSERT_EQ(net.UpdateBeliefs(), 0) << where << ": " << net.GetLogger()->GetLastErrorMessage();
    tarsk_test::AssertPosterior(net, net.FindNode("R19"), {1.0 / 3, 2.0 / 3}, 1e-9, where);
    tarsk_test::AssertPosterior(net, net.FindNode("R18"), {(1.0 + 4) / 30, (9.0 + 16) / 30}, 1e-9, where);
    tarsk_test::AssertPosterior(net, net.FindNode("R0"), {0.5, 0.5}, 1e-9, where);
  }
}

}  // namespace

}  // namespace undecided_evidence_test
