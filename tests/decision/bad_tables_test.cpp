// A table that holds no probability distribution, or a utility that is not a
// finite number, gives no decision, no value of information and no
// diagnosis: each is refused before anything is computed, with the message
// a belief update gives, naming the node and the row. Before, such networks
// were solved into NaN or negative expected utilities, the opposite best
// choice, or silently renormalised answers.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "decision/diag_session.h"
#include "decision/value_of_info.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/equation_helpers.h"
#include "support/network_builder.h"
#include "support/xvrk_io.h"

namespace bad_tables_test {

namespace {

using tarsk_test::AddNode;
using tarsk_test::AddWithOutcomes;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Bad {
  const char* what;
  bool utility;  // the numbers go into U's table, else into tub's
  std::vector<double> row1;
  const char* message;    // the refusal
};

const Bad kBad[] = {
    {"NaN probability", false, {kNaN, 0.99}, "Node 'tub': row 1 of its probability table holds a NaN entry"},
    {"negative probability", false, {-0.1, 1.1}, "Node 'tub': row 1 of its probability table holds the negative entry -0.1"},
    {"row summing to 0.6", false, {0.3, 0.3}, "Node 'tub': row 1 of its probability table sums to 0.6 instead of 1"},
    {"infinite probability", false, {kInf, 0.0}, "Node 'tub': row 1 of its probability table holds an infinite entry"},
    {"NaN utility", true, {kNaN, 5}, "Node 'U': row 2 of its utility table holds a NaN entry"},
    {"infinite utility", true, {-kInf, 5}, "Node 'U': row 2 of its utility table holds an infinite entry"},
};

// The chest clinic with a decision D (treat, wait) and the utility U(D, tub).
struct Clinic {
  explicit Clinic(bool decision = true) {
    EXPECT_EQ(tarsk_test::ReadXvrkFile(net, std::string(TARSK_TEST_DATA) + "/asia.xvrk"), 0);
    tub = net.FindNode("tub");
    xray = net.FindNode("xray");
    if (!decision) return;
    d = AddWithOutcomes(net, 17, "D", {"treat", "wait"}, {});
    u = AddNode(net, 8, "U", 0, {d, tub}, {80, 20, -50, 100});
  }
  // tub's table is (P(tub | asia = yes), P(tub | asia = no)), and its second
  // row is replaced. U has one utility per row, a row per (D, tub): the
  // utilities of wait are replaced, so the first bad one is in row 2.
  void Spoil(const Bad& bad) {
    if (bad.utility) {
      ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition(std::vector<double>{80, 20, bad.row1[0], bad.row1[1]}), 0);
    } else {
      ASSERT_EQ(net.GetNode(tub)->GetDefinition()->SetDefinition(std::vector<double>{0.05, 0.95, bad.row1[0], bad.row1[1]}),
                0);
    }
  }
  VRK_network net;
  int tub = -1, xray = -1, d = -1, u = -1;
};

}  // namespace

TEST(BadTables, BothSolversRefuseBeforeSolving) {
  for (const Bad& bad : kBad) {
    for (int algorithm : {0, 1}) {
      SCOPED_TRACE(std::string(bad.what) + (algorithm == 0 ? ", Cooper's solver" : ", best policy"));
      Clinic c;
      c.net.SetDefaultIDAlgorithm(algorithm);
      c.Spoil(bad);
      int arcs = c.net.GetNode(c.d)->Children().GetSize();
      EXPECT_EQ(c.net.UpdateBeliefs(), -4);
      EXPECT_STREQ(c.net.GetLogger()->GetLastErrorMessage(), bad.message);
      for (int h : {c.d, c.u, c.tub}) EXPECT_FALSE(c.net.GetNode(h)->GetValue()->IsValid()) << h;
      EXPECT_EQ(c.net.GetNode(c.d)->Children().GetSize(), arcs);
    }
  }
}

TEST(BadTables, ValueOfInformationRefusesInTheCallersLogger) {
  for (const Bad& bad : kBad) {
    SCOPED_TRACE(bad.what);
    Clinic c;
    VRK_valueOfInfo request(&c.net);
    ASSERT_EQ(request.AddNode(c.xray), 0);
    ASSERT_EQ(request.SetDecision(c.d), 0);
    // A sound network first, so that there is a result to keep.
    ASSERT_EQ(c.net.ValueOfInfoUpdate(request), 0);
    std::vector<double> kept(request.GetValues().GetItems().Items(),
                             request.GetValues().GetItems().Items() + request.GetValues().GetSize());
    c.Spoil(bad);
    EXPECT_EQ(c.net.ValueOfInfoUpdate(request), -4);
    EXPECT_STREQ(c.net.GetLogger()->GetLastErrorMessage(), bad.message);
    std::vector<double> after(request.GetValues().GetItems().Items(),
                              request.GetValues().GetItems().Items() + request.GetValues().GetSize());
    EXPECT_EQ(after, kept);
  }
}

// Diagnosis over the clinic (faults tub = yes and lung = yes, tests xray and
// dysp), directly and through the discretized copy that an equation node
// brings.
TEST(BadTables, DiagnosisRefusesFaultBeliefsAndRanking) {
  for (const Bad& bad : kBad) {
    if (bad.utility) continue;
    for (bool nested : {false, true}) {
      SCOPED_TRACE(std::string(bad.what) + (nested ? ", through the discretized copy" : ""));
      Clinic c(false);
      if (nested) {
        int q = tarsk_test::AddEquation(c.net, "Q", "Q=Normal(0,1)", -4, 4);
        ASSERT_EQ(tarsk_test::EquationOf(c.net, q)->SetDiscIntervals(tarsk_test::Intervals({0, 4}), -4, 4), 0);
      }
      tarsk_test::MakeFaultNode(c.net, c.tub, {0});
      tarsk_test::MakeFaultNode(c.net, c.net.FindNode("lung"), {0});
      tarsk_test::MakeTest(c.net, c.xray);
      tarsk_test::MakeTest(c.net, c.net.FindNode("dysp"));
      c.Spoil(bad);
      VRK_diagNetwork session(&c.net);
      EXPECT_EQ(session.UpdateFaultBeliefs(), -4);
      EXPECT_STREQ(c.net.GetLogger()->GetLastErrorMessage(), bad.message);
      double p = -1;
      EXPECT_EQ(session.GetFaultProbability(0, p), -4);
      // No fault is picked and no list is made from tables that hold
      // nothing: the session keeps the failure and its reason.
      std::string why;
      EXPECT_EQ(session.GetFaultBeliefStatus(why), -4);
      EXPECT_NE(why.find(bad.message), std::string::npos) << why;
      EXPECT_EQ(session.FindMostLikelyFault(), VRK_diagNetwork::kFaultBeliefsFailed);
      std::vector<VRK_diagFaultProbability> list;
      EXPECT_EQ(session.GetFaultsByProbability(list, false), -4);
      EXPECT_TRUE(list.empty());
      for (unsigned code : {0x800u, 0x101u}) {
        VRK_intArray pursued;
        pursued.Add(0);
        if (code == 0x101u) pursued.Add(1);
        ASSERT_EQ(session.SetPursuedFaults(pursued), 0);
        c.net.GetLogger()->Flush();
        EXPECT_EQ(session.Update(code), -4) << code;
        EXPECT_STREQ(c.net.GetLogger()->GetLastErrorMessage(), bad.message);
        EXPECT_TRUE(session.GetTestResults().empty());
      }
      if (nested) continue;  // the discretized copy keeps the table it was made with
      // A mended table clears the failure at the next update.
      ASSERT_EQ(c.net.GetNode(c.tub)->GetDefinition()->SetDefinition(std::vector<double>{0.05, 0.95, 0.01, 0.99}), 0);
      EXPECT_EQ(session.FindMostLikelyFault(), session.FindFault(c.net.FindNode("lung"), 0));
      EXPECT_EQ(session.GetFaultBeliefStatus(why), 0);
      EXPECT_TRUE(why.empty());
    }
  }
}

// A row within rounding of 1 and finite utilities of any size are accepted.
TEST(BadTables, SoundTablesAreSolved) {
  Clinic c;
  ASSERT_EQ(c.net.GetNode(c.tub)->GetDefinition()->SetDefinition(std::vector<double>{0.05, 0.95, 0.010004, 0.99}), 0);
  ASSERT_EQ(c.net.GetNode(c.u)->GetDefinition()->SetDefinition(std::vector<double>{1e300, -1e300, 0, 1}), 0);
  EXPECT_EQ(c.net.UpdateBeliefs(), 0) << c.net.GetLogger()->GetLastErrorMessage();
  EXPECT_TRUE(c.net.GetNode(c.d)->GetValue()->IsValid());
}

}  // namespace bad_tables_test
