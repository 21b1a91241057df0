// A column of very many states through every learner. Its states are
// counted in full (no learner keeps a state count in a type too small for
// it), and a family too large to hold is refused with a message naming the
// variable and the limit, never a wrong table or an exhausted machine.
//
// The data: "big" takes each of S values twice (records r and r + S hold
// r); "a" is big's parity; "b" copies a in three records of four.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"
#include "network/node.h"
#include "support/child_process.h"

namespace large_state_counts_test {

namespace {

VRK_dataset ManyStates(int states, bool secondBig = false) {
  VRK_dataset data;
  data.AddIntVariable("big");
  data.AddIntVariable("a");
  data.AddIntVariable("b");
  if (secondBig) data.AddIntVariable("big2");
  int records = 2 * states;
  data.SetNumberOfRecords(records);
  for (int r = 0; r < records; r++) {
    int big = r % states;
    data.SetInt(0, r, big);
    data.SetInt(1, r, big % 2);
    data.SetInt(2, r, r % 4 == 3 ? 1 - big % 2 : big % 2);
    if (secondBig) data.SetInt(3, r, (big * 7) % states);
  }
  return data;
}

int OutcomesOf(const VRK_network& net, const char* id) {
  int h = net.FindNode(id);
  return h < 0 ? -1 : net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
}

// The BDeu score of the network's structure with its structure prior,
// worked out from the records (node identifiers name the columns, whose
// cells are outcome indices here): per family, over the parent
// configurations seen, lgamma(a_j) - lgamma(a_j + N_j) + sum over the cells
// seen of lgamma(a_jk + N_jk) - lgamma(a_jk), with a_jk = ess / (r q) and
// a_j = ess / q; plus k log p + (n - 1 - k) log(1 - p) for k parents.
double BDeu(const VRK_network& net, const VRK_dataset& data, double ess, double p) {
  double total = 0;
  int n = net.GetNumberOfNodes();
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    const VRK_node* node = net.GetNode(h);
    int column = data.FindVariable(node->Header().GetId());
    int r = node->GetDefinition()->GetNumberOfOutcomes();
    double q = 1;
    std::vector<int> parentColumns;
    for (int i = 0; i < node->Parents().GetSize(); i++) {
      const VRK_node* parent = net.GetNode(node->Parents()[i]);
      parentColumns.push_back(data.FindVariable(parent->Header().GetId()));
      q *= parent->GetDefinition()->GetNumberOfOutcomes();
    }
    std::map<std::vector<int>, std::map<int, int>> counts;
    for (int rec = 0; rec < data.GetNumberOfRecords(); rec++) {
      std::vector<int> config;
      for (int c : parentColumns) config.push_back(data.Int(c, rec));
      counts[config][data.Int(column, rec)]++;
    }
    double aj = ess / q, ajk = ess / (q * r);
    for (const auto& config : counts) {
      int nj = 0;
      for (const auto& cell : config.second) {
        nj += cell.second;
        total += std::lgamma(ajk + cell.second) - std::lgamma(ajk);
      }
      total += std::lgamma(aj) - std::lgamma(aj + nj);
    }
    double k = static_cast<double>(parentColumns.size());
    total += k * std::log(p) + (n - 1 - k) * std::log(1 - p);
  }
  return total;
}

// Each of the S states of big is seen twice: a table of big without
// parents gives every state 2 / 2S; every column of it sums to 1.
void ExpectBigCounted(const VRK_network& net, int states, const char* learner, bool complete = true) {
  ASSERT_EQ(OutcomesOf(net, "big"), states) << learner;
  const VRK_node* big = net.GetNode(net.FindNode("big"));
  const VRK_matrix* table = big->GetDefinition()->GetDefinitionMatrix();
  ASSERT_EQ(table->GetSize() % states, 0) << learner;
  int columns = table->GetSize() / states;
  for (int c = 0; c < columns; c++) {
    double sum = 0;
    for (int k = 0; k < states; k++) sum += table->GetItem(c * states + k);
    EXPECT_NEAR(sum, 1.0, 1e-9) << learner << " column " << c;
  }
  if (complete && big->Parents().GetSize() == 0) {
    for (int k = 0; k < states; k += 997) EXPECT_NEAR(table->GetItem(k), 1.0 / states, 1e-15) << learner;
  }
}

TEST(LargeStateCounts, ScoreSearchesCountEveryState) {
  for (int states : {40000, 70000}) {
    VRK_dataset data = ManyStates(states);
    for (bool thinning : {false, true}) {
      VRK_bayesianSearch bs;
      bs.iterationCount = 1;
      bs.randSeed = 3;
      bs.greedyThickThinning = thinning;
      bs.layout = false;
      VRK_network net;
      double score = 0;
      ASSERT_EQ(bs.Learn(data, net, nullptr, nullptr, &score, nullptr, nullptr), 0)
          << states << " " << thinning << ": " << net.GetLogger()->GetLastErrorMessage();
      ExpectBigCounted(net, states, thinning ? "GTT" : "BS");
      // Every state of big counts in the score.
      double expected = BDeu(net, data, bs.priorSampleSize, bs.priorLinkProbability);
      EXPECT_NEAR(score, expected, 1e-9 * std::fabs(expected)) << states << " " << thinning;
    }
  }
}

TEST(LargeStateCounts, PcTanNaiveBayes) {
  const int states = 40000;
  VRK_dataset data = ManyStates(states);
  VRK_pattern pattern;
  std::string error;
  ASSERT_EQ(VRK_pc::Learn(VRK_pc(), data, pattern, nullptr, &error), 0) << error;
  EXPECT_EQ(pattern.GetSize(), 3);
  for (const char* cls : {"a", "big"}) {
    VRK_tan tan;
    tan.classVariableId = cls;
    tan.randSeed = 1;
    VRK_network net;
    ASSERT_EQ(tan.Learn(data, net, nullptr, nullptr), 0) << cls << ": " << net.GetLogger()->GetLastErrorMessage();
    ExpectBigCounted(net, states, "TAN");
    VRK_naiveBayes nb;
    nb.classVariableId = cls;
    VRK_network nbNet;
    VRK_dataset copy(data);
    ASSERT_EQ(nb.Learn(copy, nbNet, nullptr, nullptr), 0) << cls << ": " << nbNet.GetLogger()->GetLastErrorMessage();
    ExpectBigCounted(nbNet, states, "NaiveBayes");
    if (std::string(cls) != "a") continue;
    // EM over the same network, with a few of big's cells missing (over a
    // few thousand records: each one's inference spans all of big's states).
    VRK_dataset holes(data);
    for (int r = 0; r < 9; r++) holes.SetMissing(0, r * 100);
    std::vector<VRK_dataMatch> matches;
    ASSERT_EQ(holes.MatchNetwork(nbNet, matches, error), 0) << error;
    std::vector<int> some;
    for (int r = 0; r < 2000; r++) some.push_back(r);
    holes.SetRecordSubset(some);
    VRK_em em;
    em.SetRandomizeParameters(false);
    ASSERT_EQ(em.Learn(holes, nbNet, matches, {}, nullptr, nullptr), 0) << nbNet.GetLogger()->GetLastErrorMessage();
    ExpectBigCounted(nbNet, states, "EM", false);
  }
  // The pattern becomes a network with every named state.
  VRK_dataset named(data);
  std::vector<std::string> names;
  for (int k = 0; k < states; k++) names.push_back(std::to_string(k));
  ASSERT_EQ(named.SetStateNames(0, names), 0);
  VRK_network fromPattern;
  ASSERT_TRUE(pattern.MakeNetwork(named, fromPattern));
  EXPECT_EQ(OutcomesOf(fromPattern, "big"), states);
}

// Two columns of 40,000 states: naive Bayes with one as the class would
// give the other a table of 1.6 billion entries. Where the memory is not
// there, the learner refuses and says which arc and how much it needed.
TEST(LargeStateCounts, FamiliesBeyondTheMemoryAreRefused) {
  tarsk_test::ChildOutcome outcome = tarsk_test::RunInChild([] {
    VRK_dataset data = ManyStates(40000, true);
    if (!tarsk_test::LimitAddressSpace(1LL << 30)) return 77;
    VRK_naiveBayes nb;
    nb.classVariableId = "big";
    VRK_network net;
    int status = nb.Learn(data, net, nullptr, nullptr);
    if (status != -42) return 1;
    const VRK_network::Logger& log = *net.GetLogger();
    int n = log.GetNumberOfErrors();
    if (n < 2) return 2;
    if (std::string(log.GetErrorMessage(n - 1)) != "NaiveBayes: cannot add the arc from 'big' to 'big2'") return 3;
    if (std::string(log.GetErrorMessage(n - 2)).find("needs 12.8 GB") == std::string::npos) return 4;
    return 0;
  });
  ASSERT_TRUE(outcome.exited);
  if (outcome.status == 77) GTEST_SKIP() << "no address-space limit under the sanitizers";
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace

}  // namespace large_state_counts_test
