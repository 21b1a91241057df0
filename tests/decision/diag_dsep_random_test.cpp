// Random diagnosis sessions with d-separation on, against enumeration of the
// joint distribution: after several observations are made or taken back
// between reads, every fault's probability is its posterior (also for faults
// that share evidence with a test only through a common cause), the sorted
// fault list and the most likely fault follow those posteriors, and a
// ranking rates exactly the tests below a pursued fault's node, with the
// probabilities and posteriors enumeration gives, and leaves the others in
// the list with zeros; also while tables change on the network between
// reads. With observations at any outcome, evidence set on the network
// beside them and tables with zeros and entries near 0 and 1, the evidence
// is often impossible: each call refuses with -43 exactly when what it asks
// for (the faults or the ranked tests, and the observations made) depends
// on impossible evidence, worked out by d-separation as for the network's
// update with those nodes as targets (support/dependence_oracle.h; an
// outcome other evidence implies counts as no evidence), and a refusal
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_val.h"
#include "network/node.h"
#include "support/diag_networks.h"
#include "support/enumeration_oracle.h"
#include "support/dependence_oracle.h"
#include "support/network_builder.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace diag_dsep_random_test {

namespace {

constexpr double kTol = 1e-9;

typedef std::vector<std::pair<int, int>> Evidence;

// Posteriors of every node under the session's evidence and more, by
// enumeration over a copy; empty when the evidence is impossible.
std::vector<std::vector<double>> Posteriors(const VRK_network& net, const Evidence& more) {
  VRK_network scratch(net);
  for (const auto& e : more)
    if (scratch.GetNode(e.first)->GetValue()->SetEvidence(e.second) != 0) return {};
  // The model cuts an intervened node off from its parents.
  std::vector<std::vector<double>> posteriors;
  if (tarsk_test::ModelOfNetwork(scratch).Enumerate(posteriors) == 0) return {};
  return posteriors;
}

// The nodes below any of the given nodes, by walking children.
std::vector<char> Below(const VRK_network& net, const std::vector<int>& from) {
  std::vector<char> below(static_cast<size_t>(net.GetSlotCount()), 0);
  std::vector<int> stack;
  for (int node : from) stack.push_back(node);
  while (!stack.empty()) {
    int node = stack.back();
    stack.pop_back();
    const VRK_intArray& children = net.GetNode(node)->Children();
    for (int i = 0; i < children.GetSize(); i++)
      if (!below[static_cast<size_t>(children[i])]) {
        below[static_cast<size_t>(children[i])] = 1;
        stack.push_back(children[i]);
      }
  }
  return below;
}

struct Shape {
  int nodes;
  int maxParents;
  int maxOutcomes;
  double deterministicShare;
  double zeroShare = 0;
  double tinyShare = 0;
  // Observations at any outcome (else those of one forward sample, which
  // keep the evidence possible) and evidence set on the network too.
  bool anyEvidence = false;
  // The evidence on the network beside the observations also likelihoods
  // and interventions; relevance reasoning off in some sessions; targets
  // on the network; each session's network updated by an exact algorithm
  // of its own.
  bool mixed = false;
};

// How often the draws reached each kind of answer.
struct Tally {
  int faultsRefused = 0, faultsAnsweredBesideImpossible = 0, rankingsRefused = 0, rankingsAnswered = 0,
      rankingsAnsweredBesideImpossible = 0, observationsRefused = 0, likelihoodsSet = 0, interventionsSet = 0;
};

// What a call that asks for some nodes must do: answer with these
// posteriors, or refuse (none) when the evidence they depend on is
// impossible.
struct Verdict {
  double probability;  // of the evidence depended on
  std::vector<std::vector<double>> posteriors;
  bool MustRefuse() const { return probability == 0; }
};

// Expects the call to answer the status and, when it refuses, to leave the
// session and its network as they were.
template <class Call>
void ExpectStatusLeavingAllOnRefusal(VRK_diagNetwork& session, int status, Call call, const char* what) {
  SCOPED_TRACE(what);
  const std::string before = tarsk_test::DescribeSessionState(session);
  EXPECT_EQ(call(), status);
  if (status != 0) {
    EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
  }
}

// One random session: fault nodes and tests among the nodes, d-separation on.
class RandomSession {
 public:
  RandomSession(unsigned seed, const Shape& shape, Tally& tally)
      : rng_(seed), extra_(seed * 2246822519u + 1u), shape_(shape), tally_(tally) {
    tarsk_test::RandomNetworkShape s = tarsk_test::MakeShape(shape.nodes, shape.maxParents, shape.maxOutcomes,
                                                             shape.deterministicShare, shape.zeroShare);
    s.tinyShare = shape.tinyShare;
    handles_ = tarsk_test::MakeRandomNetwork(net_, rng_, s);
    for (int h : handles_) {
      int role = Draw(3);  // a fault node, a test, or neither
      if (role == 0) {
        VRK_node* node = net_.GetNode(h);
        node->SetDiagType(VRK_node::kDiagTarget);
        VRK_discDef* def = dynamic_cast<VRK_discDef*>(node->GetDefinition());
        int n = def->GetNumberOfOutcomes();
        def->SetFaultOutcome(Draw(n), true);
        if (n > 2 && Draw(2) == 0) def->SetFaultOutcome(Draw(n), true);
      } else if (role == 1) {
        tarsk_test::MakeTest(net_, h);
      }
    }
    sample_ = tarsk_test::ForwardSample(net_, handles_, rng_);
    if (shape.mixed) {
      const unsigned kExact[] = {0, 10, 11, 12};
      net_.SetDefaultBNAlgorithm(kExact[extra_() % 4]);
      if (extra_() % 3 == 0) net_.SetRelevanceOn(false);
      // Targets of the caller's, which the session's answers do not read.
      for (int h : handles_)
        if (extra_() % 4 == 0) net_.SetTarget(h, true);
    }
  }

  int Draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // Makes or takes back an observation at random, or (with any evidence)
  // sets or clears evidence of another node on the network. A refused
  // observation changes nothing.
  void RandomChange(VRK_diagNetwork& session) {
    std::vector<int> tests, observed, others;
    for (int h : handles_) {
      const VRK_node* node = net_.GetNode(h);
      if (node->GetDiagType() != VRK_node::kDiagObservation)
        others.push_back(h);
      else
        (node->GetValue()->HasEvidence() ? observed : tests).push_back(h);
    }
    if (shape_.anyEvidence && !others.empty() && Draw(4) == 0) {
      int h = others[static_cast<size_t>(Draw(static_cast<int>(others.size())))];
      VRK_nodeVal* value = net_.GetNode(h)->GetValue();
      int outcomes = net_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      int kind = shape_.mixed ? static_cast<int>(extra_() % 3) : 0;
      if (value->HasRealEvidence() || value->HasVirtualEvidence()) {
        value->ClearEvidence();
      } else if (kind == 1) {
        std::vector<double> likelihoods(static_cast<size_t>(outcomes));
        for (double& l : likelihoods) l = extra_() % 4 == 0 ? 0.0 : 0.2 + 0.2 * static_cast<double>(extra_() % 4);
        likelihoods[extra_() % likelihoods.size()] = 1;
        tally_.likelihoodsSet += value->SetVirtualEvidence(likelihoods) == 0 ? 1 : 0;
      } else if (kind == 2) {
        tally_.interventionsSet += value->ControlValue(Draw(outcomes)) == 0 ? 1 : 0;
      } else if (!value->HasPropagatedEvidence()) {
        value->SetEvidence(Draw(outcomes));
      }
      return;
    }
    if (!observed.empty() && (tests.empty() || Draw(3) == 0)) {
      int h = observed[static_cast<size_t>(Draw(static_cast<int>(observed.size())))];
      if (!net_.GetNode(h)->GetValue()->HasPropagatedEvidence()) {
        EXPECT_EQ(session.ReleaseObservation(h), 0);
      }
      return;
    }
    if (tests.empty()) return;
    int h = tests[static_cast<size_t>(Draw(static_cast<int>(tests.size())))];
    int outcome = shape_.anyEvidence ? Draw(net_.GetNode(h)->GetDefinition()->GetNumberOfOutcomes())
                                     : sample_[static_cast<size_t>(h)];
    const std::string before = tarsk_test::DescribeSessionState(session);
    int status = session.InstantiateObservation(h, outcome);
    if (status == 0) return;
    // Evidence already implied by other evidence (-4); with any outcome
    // also one that contradicts what other evidence implies (-26) or that
    // its parents' evidence rules out (-2).
    tally_.observationsRefused++;
    if (shape_.anyEvidence) {
      EXPECT_TRUE(status == -4 || status == -26 || status == -2) << status;
    } else {
      EXPECT_EQ(status, -4);
    }
    EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
  }

  // The observations made: observation nodes with a finding set (an outcome
  // other evidence implies says nothing of its own).
  std::vector<int> ObservationsMade() {
    std::vector<int> out;
    for (int h : handles_) {
      const VRK_node* node = net_.GetNode(h);
      if (node->GetDiagType() == VRK_node::kDiagObservation && node->GetValue()->HasRealEvidence()) out.push_back(h);
    }
    return out;
  }

  // The posteriors given the evidence the wanted nodes and the observations
  // made depend on.
  Verdict Oracle(std::vector<int> wanted) {
    for (int h : ObservationsMade()) wanted.push_back(h);
    Verdict verdict;
    verdict.probability =
        tarsk_test::EnumerateDependedEvidence(tarsk_test::ModelOfNetwork(net_, &wanted), verdict.posteriors);
    return verdict;
  }

  // Runs the call expecting 0, or the refusal (changing nothing) when the
  // verdict says so; whether it answered.
  template <class Call>
  bool Answered(VRK_diagNetwork& session, const Verdict& verdict, int refusal, Call call, const char* what) {
    SCOPED_TRACE(what);
    if (!verdict.MustRefuse()) {
      int status = call();
      EXPECT_EQ(status, 0) << "refused where the evidence depended on is possible";
      return status == 0;
    }
    const std::string before = tarsk_test::DescribeSessionState(session);
    EXPECT_EQ(call(), refusal) << "answered where the evidence depended on is impossible";
    EXPECT_EQ(tarsk_test::DescribeSessionState(session), before);
    return false;
  }

  // Fault probabilities, the sorted list and the most likely fault against
  // the enumerated posteriors, or every one of them refused. Answers whether
  // the fault beliefs were computed.
  bool CheckFaults(VRK_diagNetwork& session) {
    if (session.GetNumberOfFaults() == 0) {
      EXPECT_EQ(session.FindMostLikelyFault(), -2);
      return true;
    }
    std::vector<int> faultNodes;
    for (int i = 0; i < session.GetNumberOfFaults(); i++) faultNodes.push_back(session.GetFault(i).node);
    const Verdict verdict = Oracle(faultNodes);
    const std::vector<std::vector<double>>& post = verdict.posteriors;
    const bool possible = !Posteriors(net_, {}).empty();
    if (!Answered(session, verdict, -43, [&] { return session.UpdateFaultBeliefs(); }, "fault beliefs")) {
      tally_.faultsRefused++;
      ExpectStatusLeavingAllOnRefusal(session, VRK_diagNetwork::kFaultBeliefsFailed,
                                      [&] { return session.FindMostLikelyFault(); }, "most likely fault");
      std::vector<VRK_diagFaultProbability> list;
      ExpectStatusLeavingAllOnRefusal(session, -43, [&] { return session.GetFaultsByProbability(list, false); },
                                      "faults by probability");
      EXPECT_TRUE(list.empty());
      return false;
    }
    if (!possible) tally_.faultsAnsweredBesideImpossible++;
    auto exact = [&](int index) {
      const VRK_diagFault& f = session.GetFault(index);
      return post[static_cast<size_t>(f.node)][static_cast<size_t>(f.outcome)];
    };
    int best = session.FindMostLikelyFault();
    EXPECT_GE(best, 0);
    if (best < 0) return false;
    double top = 0;
    for (int i = 0; i < session.GetNumberOfFaults(); i++) top = std::max(top, exact(i));
    EXPECT_NEAR(exact(best), top, kTol);
    for (int i = 0; i < session.GetNumberOfFaults(); i++) {
      double p = -1;
      EXPECT_EQ(session.GetFaultProbability(i, p), 0) << "fault " << i;
      EXPECT_NEAR(p, exact(i), kTol) << "fault " << i;
    }
    std::vector<VRK_diagFaultProbability> list;
    EXPECT_EQ(session.GetFaultsByProbability(list, false), 0);
    EXPECT_EQ(list.size(), static_cast<size_t>(session.GetNumberOfFaults()));
    for (size_t i = 0; i < list.size(); i++) {
      EXPECT_NEAR(list[i].probability, exact(list[i].faultIndex), kTol);
      if (i > 0) {
        EXPECT_GE(list[i - 1].probability, list[i].probability);
      }
    }
    return true;
  }

  // Pursues one or several faults and ranks; rows of tests below a pursued
  // fault's node are checked against enumeration, the others are zeros. A
  // ranking is refused when the pursued faults, the tests it rates or the
  // observations made rest on impossible evidence. Answers whether the
  // ranking was made.
  bool CheckRanking(VRK_diagNetwork& session) {
    int faults = session.GetNumberOfFaults();
    if (faults == 0) return false;
    VRK_intArray pursued;
    pursued.Add(Draw(faults));
    if (faults > 1 && Draw(2) == 0) {
      int other = Draw(faults);
      if (other != pursued[0]) pursued.Add(other);
    }
    EXPECT_EQ(session.SetPursuedFaults(pursued), 0);
    std::vector<int> faultNodes;
    std::vector<std::pair<int, int>> pursuedFaults;
    for (int i = 0; i < pursued.GetSize(); i++) {
      const VRK_diagFault& f = session.GetFault(pursued[i]);
      faultNodes.push_back(f.node);
      pursuedFaults.push_back({f.node, f.outcome});
    }
    bool oneNode = std::all_of(faultNodes.begin(), faultNodes.end(), [&](int n) { return n == faultNodes[0]; });
    // One fault node: the largest change of a pursued probability (0x800;
    // 0x200 when several outcomes of the node are pursued, not checked
    // here); several: the distance family's largest change (0x101), or with
    // any evidence now and then a measure of another family, whose rows
    // hold no probabilities: only its refusals are checked.
    const unsigned kOtherFamilies[] = {0x41, 0x0a, 0x0c};
    unsigned multiCode = shape_.anyEvidence && Draw(2) == 0 ? kOtherFamilies[Draw(3)] : 0x101;
    EXPECT_EQ(session.SetMultiFaultAlgorithm(multiCode), 0);
    bool largestChange = pursued.GetSize() == 1 || !oneNode;
    bool withProbabilities = oneNode || multiCode == 0x101;
    std::vector<char> below = Below(net_, faultNodes);
    std::vector<int> asked = faultNodes;
    const VRK_intArray& tests = session.GetUnperformedObservations();
    for (int r = 0; r < tests.GetSize(); r++)
      if (below[static_cast<size_t>(tests[r])]) asked.push_back(tests[r]);
    const Verdict verdict = Oracle(asked);
    if (!Answered(session, verdict, -43, [&] { return session.UpdateTestStrengths(); }, "ranking")) {
      tally_.rankingsRefused++;
      return false;
    }
    const std::vector<std::vector<double>>& prior = verdict.posteriors;
    // The posteriors after a test outcome are enumeration's where the whole
    // evidence is possible; beside impossible evidence the outcomes'
    // probabilities are checked.
    const bool possible = !Posteriors(net_, {}).empty();
    tally_.rankingsAnswered++;
    if (!possible) tally_.rankingsAnsweredBesideImpossible++;
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    const std::vector<double>& values = session.GetResultValues();
    EXPECT_EQ(rows.size(), static_cast<size_t>(tests.GetSize()));
    if (rows.size() != static_cast<size_t>(tests.GetSize())) return false;
    for (int r = 0; r < tests.GetSize(); r++) {
      int t = tests[r];
      const VRK_diagTestResult& row = rows[static_cast<size_t>(r)];
      SCOPED_TRACE(testing::Message() << "test " << t);
      if (!below[static_cast<size_t>(t)]) {
        EXPECT_EQ(row.node, VRK_diagTestResult::kSkipNotBelowFault);
        EXPECT_EQ(row.strength, 0.0);
        EXPECT_EQ(row.cost, 0.0);
        EXPECT_EQ(row.value, 0.0);
        continue;
      }
      EXPECT_EQ(row.node, t);
      if (!withProbabilities) continue;
      const std::vector<double>& q = prior[static_cast<size_t>(t)];
      EXPECT_GE(row.probabilitiesAt, 0);
      EXPECT_GE(row.posteriorsAt, 0);
      if (row.probabilitiesAt < 0 || row.posteriorsAt < 0) continue;
      for (size_t i = 0; i < q.size(); i++) EXPECT_NEAR(values[static_cast<size_t>(row.probabilitiesAt) + i], q[i], kTol);
      if (!possible) continue;
      double best = 0;
      std::vector<double> changes;
      for (size_t i = 0; i < q.size(); i++) {
        std::vector<std::vector<double>> after = Posteriors(net_, {{t, static_cast<int>(i)}});
        for (size_t j = 0; j < pursuedFaults.size(); j++) {
          size_t node = static_cast<size_t>(pursuedFaults[j].first), outcome = static_cast<size_t>(pursuedFaults[j].second);
          // An impossible outcome leaves the faults at their priors.
          double v = after.empty() ? prior[node][outcome] : after[node][outcome];
          EXPECT_NEAR(values[static_cast<size_t>(row.posteriorsAt) + i * pursuedFaults.size() + j], v, kTol);
          double d = v - prior[node][outcome];
          changes.push_back(d);
          if (std::fabs(d) > std::fabs(best) + 1e-12) best = d;
        }
      }
      // Changes of equal size and opposite sign (two faults that move
      // together) leave the sign to rounding: only the size is checked then.
      // The value is the size whatever the sign (no test has a cost here).
      bool tie = std::any_of(changes.begin(), changes.end(), [&](double d) {
        return d * best < 0 && std::fabs(std::fabs(d) - std::fabs(best)) < 1e-9;
      });
      if (largestChange) {
        EXPECT_NEAR(tie ? std::fabs(row.measure) : row.measure, tie ? std::fabs(best) : best, 1e-9);
        EXPECT_NEAR(row.value, std::fabs(best), 1e-9);
      }
    }
    return true;
  }

  // The fault beliefs and the ranking in one call: refused with the first
  // of the two refusals, changing nothing.
  void CheckBoth(VRK_diagNetwork& session, bool faultsAnswered, bool rankingAnswered) {
    if (session.GetPursuedFaults().GetSize() == 0) return;
    int expected = !faultsAnswered || !rankingAnswered ? -43 : 0;
    ExpectStatusLeavingAllOnRefusal(session, expected, [&] { return session.UpdateFaultBeliefsAndTests(); },
                                    "fault beliefs and ranking");
  }

  // Gives a random node a new table with every entry positive, on the
  // network directly: the evidence of the forward sample stays possible.
  void RandomTableEdit() {
    int h = handles_[static_cast<size_t>(Draw(static_cast<int>(handles_.size())))];
    VRK_node* node = net_.GetNode(h);
    int n = node->GetDefinition()->GetNumberOfOutcomes();
    int rows = 1;
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++) rows *= net_.GetNode(parents[i])->GetDefinition()->GetNumberOfOutcomes();
    std::uniform_real_distribution<double> entry(0.05, 1.0), unit(0.0, 1.0);
    std::vector<double> table;
    for (int r = 0; r < rows; r++) {
      std::vector<double> row;
      double sum = 0;
      // Zeros in the shape's share (one entry of each row kept): a table
      // changed under the evidence can rule it out, which no change refuses.
      int kept = Draw(n);
      for (int k = 0; k < n; k++) {
        row.push_back(k != kept && unit(rng_) < shape_.zeroShare ? 0.0 : entry(rng_));
        sum += row.back();
      }
      for (double x : row) table.push_back(x / sum);
    }
    ASSERT_EQ(node->GetDefinition()->SetDefinition(table), 0);
  }

  VRK_network& Net() { return net_; }

 private:
  std::mt19937 rng_;
  std::mt19937 extra_;  // the mixed sessions' own draws
  Shape shape_;
  Tally& tally_;
  VRK_network net_;
  std::vector<int> handles_;
  std::vector<int> sample_;
};

const Shape kShapes[] = {
    {4, 2, 2, 0.0},
    {6, 2, 3, 0.0},
    {7, 3, 3, 0.15},
    {8, 3, 2, 0.2},
};

// With editTables, a random node also gets a new table on the network
// before each round (after the first), which the session's fault beliefs
// and rankings must follow.
void RunSeeds(const Shape* shapes, size_t shapeCount, unsigned first, unsigned count, Tally& tally,
              bool editTables = false) {
  for (size_t k = 0; k < shapeCount; k++) {
    const Shape& shape = shapes[k];
    for (unsigned seed = first; seed < first + count; seed++) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << shape.nodes << " nodes");
      RandomSession random(seed, shape, tally);
      VRK_diagNetwork session(&random.Net());
      session.dSep = true;
      for (int round = 0; round < 4; round++) {
        if (editTables && round > 0) random.RandomTableEdit();
        // Several changes between reads.
        int changes = 1 + random.Draw(3);
        for (int c = 0; c < changes; c++) random.RandomChange(session);
        bool faultsAnswered = random.CheckFaults(session);
        bool rankingAnswered = random.CheckRanking(session);
        random.CheckBoth(session, faultsAnswered, rankingAnswered);
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(DiagDSepRandom, FaultPosteriorsAndRankingsAgainstEnumeration) {
  Tally tally;
  RunSeeds(kShapes, std::size(kShapes), 1, static_cast<unsigned>(tarsk_test::SeedCount(40)), tally);
  EXPECT_EQ(tally.faultsRefused + tally.rankingsRefused, 0);
}

// Tables changed on the network during the session: the same comparison
// with enumeration over the network as it is at each read.
TEST(DiagDSepRandom, SessionsFollowTablesChangedOnTheNetwork) {
  Tally tally;
  RunSeeds(kShapes, std::size(kShapes), 10001, static_cast<unsigned>(tarsk_test::SeedCount(20)), tally, true);
  EXPECT_EQ(tally.faultsRefused + tally.rankingsRefused, 0);
}

// Observations at any outcome and evidence on the network beside them, in
// networks with zeros, deterministic tables and entries near 0 and 1, whose
// tables change between rounds (with zeros too: evidence whose own
// consequences rule it out is refused as it is set, while a table changed
// under the evidence may rule it out).
TEST(DiagDSepRandom, ImpossibleEvidenceIsRefusedExactlyWhereTheSessionRestsOnIt) {
  const Shape shapes[] = {
      {4, 2, 2, 0.2, 0.3, 0.0, true},
      {6, 2, 3, 0.15, 0.3, 0.2, true},
      {7, 3, 3, 0.1, 0.25, 0.2, true},
      {8, 3, 2, 0.2, 0.2, 0.3, true},
  };
  Tally tally;
  RunSeeds(shapes, std::size(shapes), 20001, static_cast<unsigned>(tarsk_test::SeedCount(40)), tally, true);
  // The draws reach each kind.
  EXPECT_GT(tally.observationsRefused, 0);
  EXPECT_GT(tally.faultsRefused, 0);
  EXPECT_GT(tally.faultsAnsweredBesideImpossible, 0);
  EXPECT_GT(tally.rankingsRefused, 0);
  EXPECT_GT(tally.rankingsAnswered, 0);
  EXPECT_GT(tally.rankingsAnsweredBesideImpossible, 0);
}

// The same with likelihoods and interventions on the network beside the
// observations, relevance reasoning off in some sessions, targets on the
// network and each network updated by an exact algorithm of its own (the
// faults' beliefs come from the network's own update).
TEST(DiagDSepRandom, LikelihoodsInterventionsRelevanceOffAndEveryExactAlgorithm) {
  Shape shapes[] = {
      {4, 2, 2, 0.2, 0.3, 0.0, true},
      {6, 2, 3, 0.15, 0.3, 0.2, true},
      {7, 3, 3, 0.1, 0.25, 0.2, true},
  };
  for (Shape& shape : shapes) shape.mixed = true;
  Tally tally;
  RunSeeds(shapes, std::size(shapes), 30001, static_cast<unsigned>(tarsk_test::SeedCount(40)), tally);
  EXPECT_GT(tally.faultsRefused, 0);
  EXPECT_GT(tally.rankingsRefused, 0);
  EXPECT_GT(tally.rankingsAnswered, 0);
  EXPECT_GT(tally.rankingsAnsweredBesideImpossible, 0);
  EXPECT_GT(tally.likelihoodsSet, 20);
  EXPECT_GT(tally.interventionsSet, 20);
}

// R (observed r0) -> C -> F, F = 1 whatever C. C's row under r0 is
// (0.5, 0.25, 0.25 + 2^-52): its sum is 1 + 2^-52, exactly and in doubles
// whatever the order of the additions, as a row normalised in doubles can
// be. F's belief, that row summed against F's certain outcome, then reads
// 1 + 2^-52. The certain fault must still be listed among the faults of
// probability 0 to 1, read as 1, and found the most likely.
TEST(DiagDSepRandom, AFaultCertainButForRoundingIsListed) {
  const double last = 0.25 + std::ldexp(1.0, -52);
  ASSERT_EQ(0.5 + 0.25 + last, 1 + std::ldexp(1.0, -52));
  ASSERT_EQ(0.5 + (0.25 + last), 1 + std::ldexp(1.0, -52));
  for (bool dSep : {false, true}) {
    SCOPED_TRACE(dSep);
    VRK_network net;
    int r = tarsk_test::AddCpt(net, "R", 2, {}, {0.5, 0.5});
    int c = tarsk_test::AddCpt(net, "C", 3, {r}, {0.5, 0.25, last, 0.2, 0.3, 0.5});
    int f = tarsk_test::AddCpt(net, "F", 2, {c}, {0, 1, 0, 1, 0, 1});
    int g = tarsk_test::AddCpt(net, "G", 2, {r}, {0.6, 0.4, 0.3, 0.7});
    tarsk_test::MakeFaultNode(net, f, {1});
    tarsk_test::MakeFaultNode(net, g, {0});
    tarsk_test::MakeTest(net, r);
    VRK_diagNetwork session(&net);
    session.dSep = dSep;
    ASSERT_EQ(session.InstantiateObservation(r, 0), 0);
    ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
    // Not vacuous: the belief read past 1.
    ASSERT_GT(tarsk_test::ValueOf(net, f)[1], 1.0);
    int fault = session.FindFault(f, 1);
    ASSERT_GE(fault, 0);
    double p = -1;
    ASSERT_EQ(session.GetFaultProbability(fault, p), 0);
    EXPECT_EQ(p, 1.0);
    std::vector<VRK_diagFaultProbability> list;
    ASSERT_EQ(session.GetFaultsByProbability(list, false), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].faultIndex, fault);
    EXPECT_EQ(list[0].probability, 1.0);
    EXPECT_NEAR(list[1].probability, 0.6, 1e-15);
    EXPECT_EQ(session.FindMostLikelyFault(), fault);
  }
}

// G -> F, G -> O, F -> T; F a fault, O and T tests. O = 1 tells about F
// only through G: P(G = 0 | O = 1) = 0.05 / 0.5 = 0.1, so
// P(F = 1 | O = 1) = 0.1 * 0.1 + 0.9 * 0.8 = 0.73, with d-separation on or off.
TEST(DiagDSepRandom, AFaultThatSharesACauseWithTheEvidenceGetsItsPosterior) {
  for (bool dSep : {false, true}) {
    SCOPED_TRACE(dSep);
    VRK_network net;
    int g = tarsk_test::AddCpt(net, "G", 2, {}, {0.5, 0.5});
    int f = tarsk_test::AddCpt(net, "F", 2, {g}, {0.9, 0.1, 0.2, 0.8});
    int o = tarsk_test::AddCpt(net, "O", 2, {g}, {0.9, 0.1, 0.1, 0.9});
    int t = tarsk_test::AddCpt(net, "T", 2, {f}, {0.8, 0.2, 0.3, 0.7});
    tarsk_test::MakeFaultNode(net, f, {1});
    tarsk_test::MakeTest(net, o);
    tarsk_test::MakeTest(net, t);
    VRK_diagNetwork session(&net);
    session.dSep = dSep;
    ASSERT_EQ(session.InstantiateObservation(o, 1), 0);
    ASSERT_EQ(session.UpdateFaultBeliefs(), 0);
    double p = -1;
    ASSERT_EQ(session.GetFaultProbability(0, p), 0);
    EXPECT_NEAR(p, 0.73, 1e-12);
    std::vector<VRK_diagFaultProbability> list;
    ASSERT_EQ(session.GetFaultsByProbability(list, false), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_NEAR(list[0].probability, 0.73, 1e-12);
    EXPECT_EQ(session.FindMostLikelyFault(), 0);
  }
}

}  // namespace

}  // namespace diag_dsep_random_test
