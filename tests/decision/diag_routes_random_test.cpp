// A diagnosis session answers the same whatever the way its network came
// to be and whatever the switches that should not matter. One random
// diagnostic network (support/network_plan.h: probability and truth
// tables; two or three fault nodes, two to four tests, costs with cost
// parents, a weight of costs) is built several ways: in the plan's order;
// its nodes created in a random order, its arcs added in another, its
// diagnosis roles given and its cost arcs added in others (each cost table
// laid out for the cost parent order that gave); read back from the text of
// one of them. Each route has the d-separation option on or off and
// relevance reasoning on, off before the evidence or switched off after
// it, and takes the same evidence in its own order: observations of tests
// made through the session (at a forward sample's outcomes, or in some
// networks at any outcome), findings and likelihoods on other nodes set on
// the network. Every route must answer as brute force over the joint
// distribution (support/diag_brute.h, the formulas the cost test uses):
// - an observation is accepted, or refused with -4 exactly where its
//   outcome is the one other evidence implies, or else with a reason: it
//   is ruled out by the evidence accepted before it;
// - the fault beliefs are refused (-43) exactly where the faults and the
//   observations made depend on impossible evidence
//   (support/dependence_oracle.h); otherwise every fault's probability is
//   its posterior given that evidence, the sorted list follows them and the
//   most likely fault is one of the most probable;
// - a ranking under every measure code (single-fault codes with one pursued
//   fault, multi-fault codes with faults of two nodes or more) is refused
//   where the pursued faults and the observations made depend on impossible
//   evidence, answered where the tests and their cost parents do not, and
//   with possible evidence rates every test as the formulas say (with the
//   d-separation option, the tests below no pursued fault are skipped);
// - routes holding the same evidence give the same statuses, and those
//   with the same relevance switch the same implied outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/diag_brute.h"
#include "support/diag_networks.h"
#include "support/evidence_model.h"
#include "support/network_plan.h"
#include "support/random_network.h"
#include "support/seed_count.h"
#include "support/value_validity.h"

namespace diag_routes_random_test {

namespace {

using tarsk_test::NetworkPlan;

const unsigned kSingleCodes[] = {0x200, 0x400, 0x800};
const unsigned kMultiCodes[] = {0x101, 0x102, 0x103, 0x104, 0x105, 0x41, 0x81,
                                0x0a,  0x12,  0x22,  0x0c,  0x14,  0x24};

// The diagnosis roles of a plan's nodes, by plan index.
struct Roles {
  std::vector<std::vector<int>> faultOutcomes;  // empty: no fault node
  std::vector<bool> test;
  std::vector<std::vector<int>> costParents;  // in the order of the cost table's dimensions
  std::vector<std::vector<double>> costs;      // the first cost parent slowest
  std::string alpha = "1";
};

// A piece of evidence by plan index: an observation (of a test, through
// the session), a finding or likelihoods set on the network.
struct Item {
  enum Kind { kObservation, kFinding, kLikelihoods } kind;
  int node;
  int outcome = -1;
  std::vector<double> likelihoods;
};

std::string Describe(const Item& item, const NetworkPlan& plan) {
  static const char* kNames[] = {"observation", "finding", "likelihoods"};
  std::string out = std::string(kNames[item.kind]) + " " + plan[static_cast<size_t>(item.node)].id;
  if (item.outcome >= 0) out += "=" + std::to_string(item.outcome);
  for (double v : item.likelihoods) out += " " + std::to_string(v);
  return out;
}

// Gives the nodes of a network built from the plan their roles, in random
// orders: the roles of the nodes, then the cost arcs, then the cost tables
// laid out for the cost parent order the arcs gave.
void GiveRoles(VRK_network& net, const NetworkPlan& plan, const Roles& roles, const std::vector<int>& handles,
               std::mt19937* rng) {
  std::vector<int> order(plan.size());
  for (size_t i = 0; i < plan.size(); i++) order[i] = static_cast<int>(i);
  if (rng != nullptr) std::shuffle(order.begin(), order.end(), *rng);
  for (int i : order) {
    const int h = handles[static_cast<size_t>(i)];
    if (!roles.faultOutcomes[static_cast<size_t>(i)].empty()) {
      VRK_node* node = net.GetNode(h);
      node->SetDiagType(VRK_node::kDiagTarget);
      auto* def = dynamic_cast<VRK_discDef*>(node->GetDefinition());
      ASSERT_NE(def, nullptr);
      for (int o : roles.faultOutcomes[static_cast<size_t>(i)]) ASSERT_EQ(def->SetFaultOutcome(o, true), 0);
    } else if (roles.test[static_cast<size_t>(i)]) {
      tarsk_test::MakeTest(net, h);
    }
  }
  std::vector<std::pair<int, int>> arcs;
  for (size_t t = 0; t < plan.size(); t++)
    for (int p : roles.costParents[t]) arcs.push_back({p, static_cast<int>(t)});
  if (rng != nullptr) std::shuffle(arcs.begin(), arcs.end(), *rng);
  for (const auto& arc : arcs)
    ASSERT_EQ(net.AddCostArc(handles[static_cast<size_t>(arc.first)], handles[static_cast<size_t>(arc.second)]), 0);
  for (size_t t = 0; t < plan.size(); t++) {
    if (!roles.test[t]) continue;
    const int h = handles[t];
    const VRK_intArray& now = net.GetNode(h)->GetCostParents();
    const std::vector<int>& planned = roles.costParents[t];
    ASSERT_EQ(static_cast<size_t>(now.GetSize()), planned.size());
    std::vector<int> layout, sizes;
    for (int k = 0; k < now.GetSize(); k++) {
      const size_t at = static_cast<size_t>(
          std::find(handles.begin(), handles.end(), now[k]) - handles.begin());
      layout.push_back(static_cast<int>(std::find(planned.begin(), planned.end(), static_cast<int>(at)) - planned.begin()));
    }
    for (int p : planned) sizes.push_back(plan[static_cast<size_t>(p)].outcomes);
    tarsk_test::SetCosts(net, h, tarsk_test::TableForParentOrder(roles.costs[t], sizes, 1, layout));
  }
  net.GetUserProperties().AddProperty("DIAG_alphaValue", roles.alpha.c_str());
}

// How a route treats relevance reasoning.
enum Relevance { kOn, kOffBefore, kOffAfter };

// One way of building the network and setting the evidence, and what it
// answered.
struct Route {
  std::string name;
  VRK_network net;
  std::vector<int> handles;
  bool dSep = false;
  Relevance relevance = kOn;
  std::vector<bool> accepted;
  std::string evidence;
  int faultStatus = 0;
  std::map<std::string, double> faults;  // "node/outcome" -> probability
  std::vector<int> rankStatus;           // per code asked, in order
};

struct Tally {
  int routes = 0, observationsRefused = 0, impliedRefused = 0, faultsRefused = 0, faultsAnswered = 0, rankings = 0,
      rankingsRefused = 0, rowsJudged = 0, rowsSkippedNotBelow = 0, impossible = 0, compared = 0;
};

// Everything of one random draw: the plan, the roles, the evidence, and the
// checks of each route.
class Draw {
 public:
  Draw(int seed, Tally& tally) : rng_(static_cast<unsigned>(seed) * 2654435761u + 101u), tally_(tally) {
    anyOutcome_ = seed % 3 == 0;
    VRK_network reference;
    tarsk_test::RandomNetworkShape shape =
        tarsk_test::MakeShape(5 + Pick(4), 2 + Pick(2), 3, 0.15, anyOutcome_ ? 0.2 : 0.0);
    std::vector<int> made = tarsk_test::MakeRandomNetwork(reference, rng_, shape);
    std::vector<int> handles;
    plan_ = tarsk_test::PlanOfNetwork(reference, &handles);
    tarsk_test::MakeSomeTruthTables(plan_, rng_, 2);
    bare_ = tarsk_test::ModelOfPlan(plan_);
    DrawRoles();
    pursuedSingle_ = static_cast<size_t>(Pick(97));
    DrawEvidence(reference, handles);
    label_ = "seed " + std::to_string(seed) + ";";
    for (size_t i = 0; i < plan_.size(); i++) {
      const tarsk_test::PlannedNode& n = plan_[i];
      label_ += "\n  " + n.id + " type " + std::to_string(n.type) + " parents";
      for (int p : n.parents) label_ += " " + plan_[static_cast<size_t>(p)].id;
      label_ += " table";
      for (double v : n.table) label_ += " " + std::to_string(v);
      for (int o : roles_.faultOutcomes[i]) label_ += " fault " + std::to_string(o);
      if (roles_.test[i]) {
        label_ += " test, cost parents";
        for (int p : roles_.costParents[i]) label_ += " " + plan_[static_cast<size_t>(p)].id;
        label_ += " costs";
        for (double v : roles_.costs[i]) label_ += " " + std::to_string(v);
      }
    }
    label_ += "\n  alpha " + roles_.alpha;
    for (const Item& item : items_) label_ += "; " + Describe(item, plan_);
  }

  int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  const std::string& Label() const { return label_; }

  // Builds the route: 0 the plan's order, -1 read back from `text`, else
  // shuffled (writing its text to `text` when asked).
  void Build(Route& route, int way, std::string* text) {
    if (way < 0) {
      ASSERT_EQ(route.net.ReadString(text->c_str()), 0) << route.net.GetLogger()->GetLastErrorMessage();
      for (const tarsk_test::PlannedNode& n : plan_) route.handles.push_back(route.net.FindNode(n.id.c_str()));
      return;
    }
    route.handles = tarsk_test::BuildFromPlan(route.net, plan_,
                                              way == 0 ? tarsk_test::PlanOrder(plan_) : tarsk_test::ShuffledOrder(plan_, rng_));
    ASSERT_NO_FATAL_FAILURE(GiveRoles(route.net, plan_, roles_, route.handles, way == 0 ? nullptr : &rng_));
    if (text != nullptr) {
      ASSERT_EQ(route.net.WriteString(*text), 0);
    }
  }

  // Sets the evidence in a random order (the plan's order for the first
  // route) through a session, checking each refusal, then the answers.
  void Run(Route& route, bool shuffle) {
    SCOPED_TRACE(route.name);
    VRK_network& net = route.net;
    if (route.relevance == kOffBefore) net.SetRelevanceOn(false);
    VRK_diagNetwork session(&net);
    session.dSep = route.dSep;
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < items_.size(); i++) order[i] = static_cast<int>(i);
    if (shuffle) std::shuffle(order.begin(), order.end(), rng_);
    route.accepted.assign(items_.size(), false);
    for (int i : order) ASSERT_NO_FATAL_FAILURE(Enter(route, session, i));
    if (route.relevance == kOffAfter) net.SetRelevanceOn(false);
    route.evidence = tarsk_test::EvidenceText(net, route.handles, true, false);
    tally_.routes++;
    ASSERT_NO_FATAL_FAILURE(CheckFaults(route, session));
    ASSERT_NO_FATAL_FAILURE(CheckRankings(route, session));
  }

  // Routes of the same evidence answer alike; those of the same relevance
  // switch hold the same implied outcomes.
  void Compare(const std::vector<Route>& routes) {
    for (size_t a = 1; a < routes.size(); a++)
      for (size_t b = 0; b < a; b++) {
        const Route &x = routes[a], &y = routes[b];
        if (x.accepted != y.accepted) continue;
        tally_.compared++;
        const std::string pair = x.name + " against " + y.name;
        if (x.relevance == y.relevance) {
          EXPECT_EQ(x.evidence, y.evidence) << pair;
        }
        EXPECT_EQ(x.faultStatus, y.faultStatus) << pair;
        for (const auto& f : x.faults) {
          auto in = y.faults.find(f.first);
          if (in == y.faults.end()) continue;
          EXPECT_NEAR(f.second, in->second, 1e-9) << pair << ": fault " << f.first;
        }
        if (x.dSep == y.dSep) {
          EXPECT_EQ(x.rankStatus, y.rankStatus) << pair;
        }
      }
  }

 private:
  void DrawRoles() {
    const size_t n = plan_.size();
    roles_.faultOutcomes.assign(n, {});
    roles_.test.assign(n, false);
    roles_.costParents.assign(n, {});
    roles_.costs.assign(n, {});
    std::vector<int> order(n);
    for (size_t i = 0; i < n; i++) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng_);
    const int faults = 2 + Pick(2), testCount = std::min(2 + Pick(3), static_cast<int>(n) - faults);
    for (int k = 0; k < faults; k++) {
      const size_t i = static_cast<size_t>(order[static_cast<size_t>(k)]);
      const int outcomes = plan_[i].outcomes;
      roles_.faultOutcomes[i].push_back(Pick(outcomes));
      if (outcomes > 2 && Pick(2) == 0) {
        int more = Pick(outcomes);
        if (more != roles_.faultOutcomes[i][0]) roles_.faultOutcomes[i].push_back(more);
      }
    }
    // Cost parents among all nodes; a test is no cost parent of a test
    // drawn before it, so that the cost arcs close no cycle.
    std::vector<int> tests;
    for (int k = faults; k < faults + testCount; k++) {
      const int t = order[static_cast<size_t>(k)];
      roles_.test[static_cast<size_t>(t)] = true;
      tests.push_back(t);
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (size_t k = 0; k < tests.size(); k++) {
      const int t = tests[k];
      std::vector<int>& parents = roles_.costParents[static_cast<size_t>(t)];
      for (int want = Pick(3); want > 0; want--) {
        const int p = Pick(static_cast<int>(n));
        bool laterTest = std::find(tests.begin() + static_cast<long>(k), tests.end(), p) != tests.end();
        if (p == t || laterTest || std::find(parents.begin(), parents.end(), p) != parents.end()) continue;
        parents.push_back(p);
      }
      size_t entries = 1;
      for (int p : parents) entries *= static_cast<size_t>(plan_[static_cast<size_t>(p)].outcomes);
      for (size_t e = 0; e < entries; e++)
        roles_.costs[static_cast<size_t>(t)].push_back(unit(rng_) < 0.1 ? VRK_NOT_AVAILABLE : 0.01 + unit(rng_));
    }
    const char* weights[] = {"0", "0.5", "1", "2"};
    roles_.alpha = weights[Pick(4)];
  }

  // Observations of about half the tests, findings on a quarter of the
  // other nodes and likelihoods on some of the rest: at a forward sample's
  // outcomes, or (in some networks) now and then at any outcome.
  void DrawEvidence(VRK_network& reference, const std::vector<int>& handles) {
    std::vector<int> sample = tarsk_test::ForwardSample(reference, handles, rng_);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (size_t i = 0; i < plan_.size(); i++) {
      const int outcomes = plan_[i].outcomes;
      int outcome = sample[static_cast<size_t>(handles[i])];
      if (anyOutcome_ && Pick(3) == 0) outcome = Pick(outcomes);
      if (roles_.test[i]) {
        if (Pick(2) == 0) items_.push_back({Item::kObservation, static_cast<int>(i), outcome, {}});
      } else if (Pick(4) == 0) {
        items_.push_back({Item::kFinding, static_cast<int>(i), outcome, {}});
      } else if (Pick(5) == 0) {
        std::vector<double> l(static_cast<size_t>(outcomes));
        for (double& v : l) v = anyOutcome_ && Pick(4) == 0 ? 0.0 : 0.05 + 0.95 * unit(rng_);
        l[static_cast<size_t>(Pick(outcomes))] = 1;
        items_.push_back({Item::kLikelihoods, static_cast<int>(i), -1, l});
      }
    }
  }

  // The test's model of the plan with the items given.
  tarsk_test::EvidenceModel ModelWith(const std::vector<bool>& accepted) const {
    tarsk_test::EvidenceModel model = tarsk_test::ModelOfPlan(plan_);
    for (size_t i = 0; i < items_.size(); i++) {
      if (!accepted[i]) continue;
      tarsk_test::ModelNode& m = model.At(items_[i].node);
      if (items_[i].kind == Item::kLikelihoods) {
        m.likelihoods = items_[i].likelihoods;
        tarsk_test::EvidenceModel::Normalize(m.likelihoods);
      } else {
        m.evidence = items_[i].outcome;
      }
    }
    return model;
  }

  void Enter(Route& route, VRK_diagNetwork& session, int i) {
    const Item& item = items_[static_cast<size_t>(i)];
    const int h = route.handles[static_cast<size_t>(item.node)];
    VRK_nodeVal* value = route.net.GetNode(h)->GetValue();
    const bool impliedThere = value->HasPropagatedEvidence() && value->GetEvidence() == item.outcome;
    int status = 0;
    switch (item.kind) {
      case Item::kObservation: status = session.InstantiateObservation(h, item.outcome); break;
      case Item::kFinding: status = value->SetEvidence(item.outcome); break;
      default: status = value->SetVirtualEvidence(item.likelihoods);
    }
    const std::string what = Describe(item, plan_);
    std::vector<bool> upTo = route.accepted;
    upTo[static_cast<size_t>(i)] = true;
    std::vector<std::vector<double>> posteriors;
    const double p = ModelWith(upTo).Enumerate(posteriors);
    if (status == 0) {
      EXPECT_FALSE(item.kind == Item::kObservation && impliedThere) << what << ": accepted though implied already";
      route.accepted[static_cast<size_t>(i)] = true;
      return;
    }
    if (item.kind == Item::kObservation && impliedThere) {
      // The outcome other evidence implies tells nothing new.
      EXPECT_EQ(status, -4) << what;
      tally_.impliedRefused++;
      return;
    }
    tally_.observationsRefused++;
    EXPECT_TRUE(item.kind != Item::kLikelihoods && p == 0 && (status == -26 || status == -2))
        << what << " refused with " << status << " without a reason: " << route.net.GetLogger()->GetLastErrorMessage();
  }

  // Posteriors given the evidence the wanted nodes (plan indices; the
  // observations made are added) depend on, by plan index, and that
  // evidence's probability.
  double Depended(const Route& route, std::vector<int> wanted, std::vector<std::vector<double>>& posteriors) const {
    tarsk_test::EvidenceModel model = ModelWith(route.accepted);
    for (size_t i = 0; i < items_.size(); i++)
      if (route.accepted[i] && items_[i].kind == Item::kObservation) wanted.push_back(items_[i].node);
    for (int w : wanted) model.At(w).target = true;
    return tarsk_test::EnumerateDependedEvidence(model, posteriors);
  }

  int PlanIndex(const Route& route, int handle) const {
    return static_cast<int>(std::find(route.handles.begin(), route.handles.end(), handle) - route.handles.begin());
  }

  void CheckFaults(Route& route, VRK_diagNetwork& session) {
    ASSERT_GT(session.GetNumberOfFaults(), 0);
    std::vector<int> faultNodes;
    for (int f = 0; f < session.GetNumberOfFaults(); f++) faultNodes.push_back(PlanIndex(route, session.GetFault(f).node));
    std::vector<std::vector<double>> posteriors;
    const double p = Depended(route, faultNodes, posteriors);
    route.faultStatus = session.UpdateFaultBeliefs();
    if (p == 0) {
      tally_.faultsRefused++;
      EXPECT_EQ(route.faultStatus, -43) << "fault beliefs resting on impossible evidence";
      EXPECT_EQ(session.FindMostLikelyFault(), VRK_diagNetwork::kFaultBeliefsFailed);
      return;
    }
    ASSERT_EQ(route.faultStatus, 0) << route.net.GetLogger()->GetLastErrorMessage();
    tally_.faultsAnswered++;
    double top = 0;
    std::vector<double> exact;
    for (int f = 0; f < session.GetNumberOfFaults(); f++) {
      const VRK_diagFault& fault = session.GetFault(f);
      const int i = PlanIndex(route, fault.node);
      exact.push_back(posteriors[static_cast<size_t>(i)][static_cast<size_t>(fault.outcome)]);
      top = std::max(top, exact.back());
      double got = -1;
      EXPECT_EQ(session.GetFaultProbability(f, got), 0);
      EXPECT_NEAR(got, exact.back(), 1e-9) << "fault " << plan_[static_cast<size_t>(i)].id << "/" << fault.outcome;
      route.faults[plan_[static_cast<size_t>(i)].id + "/" + std::to_string(fault.outcome)] = got;
    }
    const int best = session.FindMostLikelyFault();
    ASSERT_GE(best, 0);
    EXPECT_NEAR(exact[static_cast<size_t>(best)], top, 1e-9);
    std::vector<VRK_diagFaultProbability> list;
    ASSERT_EQ(session.GetFaultsByProbability(list, false), 0);
    ASSERT_EQ(list.size(), exact.size());
    for (size_t k = 0; k < list.size(); k++) {
      EXPECT_NEAR(list[k].probability, exact[static_cast<size_t>(list[k].faultIndex)], 1e-9);
      if (k > 0) {
        EXPECT_GE(list[k - 1].probability, list[k].probability);
      }
    }
  }

  // Ranks under every code: the single-fault codes with one pursued fault,
  // the multi-fault ones with faults of two nodes or more, the same by plan
  // index and outcome in every route.
  void CheckRankings(Route& route, VRK_diagNetwork& session) {
    std::vector<std::pair<int, int>> faults;  // plan index, outcome
    for (size_t i = 0; i < plan_.size(); i++)
      for (int o : roles_.faultOutcomes[i]) faults.push_back({static_cast<int>(i), o});
    auto indexOf = [&](const std::pair<int, int>& f) {
      return session.FindFault(route.handles[static_cast<size_t>(f.first)], f.second);
    };
    VRK_intArray single, several;
    single.Add(indexOf(faults[pursuedSingle_ % faults.size()]));
    std::vector<int> nodes;
    for (size_t k = 0; k < faults.size(); k++)
      if (std::find(nodes.begin(), nodes.end(), faults[k].first) == nodes.end()) nodes.push_back(faults[k].first);
    // The pursued faults in an order of the route's own: the ranking is
    // the same whatever the order of setPursuedFaults' array.
    std::shuffle(faults.begin(), faults.end(), rng_);
    for (const auto& f : faults) several.Add(indexOf(f));
    for (unsigned code : kSingleCodes) {
      ASSERT_NO_FATAL_FAILURE(Rank(route, session, code, single));
    }
    if (nodes.size() < 2) return;
    for (unsigned code : kMultiCodes) {
      ASSERT_NO_FATAL_FAILURE(Rank(route, session, code, several));
    }
  }

  void Rank(Route& route, VRK_diagNetwork& session, unsigned code, const VRK_intArray& pursuedIndices) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    if (code >= 0x200) {
      ASSERT_EQ(session.SetSingleFaultAlgorithm(code), 0);
      ASSERT_EQ(session.SetPursuedFault(pursuedIndices[0]), 0);
    } else {
      ASSERT_EQ(session.SetMultiFaultAlgorithm(code), 0);
      ASSERT_EQ(session.SetPursuedFaults(pursuedIndices), 0);
    }
    std::vector<VRK_diagFault> pursued;
    std::vector<int> faultNodes;
    for (int k = 0; k < (code >= 0x200 ? 1 : pursuedIndices.GetSize()); k++) {
      pursued.push_back(session.GetFault(pursuedIndices[k]));
      faultNodes.push_back(PlanIndex(route, pursued.back().node));
    }
    // The evidence the pursued faults and the observations made depend on
    // must be possible for an answer; that of every test and cost parent
    // besides makes it certain.
    std::vector<std::vector<double>> posteriors;
    const double lower = Depended(route, faultNodes, posteriors);
    std::vector<int> all = faultNodes;
    const VRK_intArray& unperformed = session.GetUnperformedObservations();
    for (int r = 0; r < unperformed.GetSize(); r++) {
      all.push_back(PlanIndex(route, unperformed[r]));
      for (int p : roles_.costParents[static_cast<size_t>(all.back())]) all.push_back(p);
    }
    const double upper = Depended(route, all, posteriors);
    const int status = session.UpdateTestStrengths();
    route.rankStatus.push_back(status);
    tally_.rankings++;
    if (lower == 0) {
      EXPECT_EQ(status, -43) << "ranking resting on impossible evidence";
    } else if (upper > 0) {
      EXPECT_EQ(status, 0) << "ranking on possible evidence: " << route.net.GetLogger()->GetLastErrorMessage();
    } else {
      EXPECT_TRUE(status == 0 || status == -43) << status;
    }
    if (status != 0) {
      tally_.rankingsRefused++;
      return;
    }
    // The formulas hold where the whole evidence is possible.
    std::vector<std::vector<double>> whole;
    if (ModelWith(route.accepted).Enumerate(whole) == 0) {
      tally_.impossible++;
      return;
    }
    tarsk_test::DiagBrute brute(route.net);
    const std::vector<double> w0 = brute.Weights({});
    const double alpha = std::stod(roles_.alpha);
    const std::vector<VRK_diagTestResult>& rows = session.GetTestResults();
    ASSERT_EQ(rows.size(), static_cast<size_t>(unperformed.GetSize()));
    for (int r = 0; r < unperformed.GetSize(); r++) {
      const int t = unperformed[r];
      SCOPED_TRACE(testing::Message() << "test " << route.net.GetNode(t)->GetId());
      const VRK_diagTestResult& row = rows[static_cast<size_t>(r)];
      const tarsk_test::ExpectedRow expected = tarsk_test::ExpectRow(route.net, brute, w0, code, pursued, t, alpha);
      bool below = false;
      for (int f : faultNodes) below = below || bare_.IsBelow(PlanIndex(route, t), f);
      // A test every cost entry of which is not available at the cost
      // parents' outcomes set is dropped first; with the d-separation
      // option a test below no pursued fault is skipped next, before its
      // cost given the evidence is known.
      if (route.dSep && !expected.dropped && !below) {
        tally_.rowsSkippedNotBelow++;
        EXPECT_EQ(row.node, VRK_diagTestResult::kSkipNotBelowFault);
        EXPECT_EQ(row.cost, 0.0);
        EXPECT_EQ(row.value, 0.0);
        continue;
      }
      tally_.rowsJudged++;
      ASSERT_NO_FATAL_FAILURE(tarsk_test::CheckRow(row, expected, t));
    }
  }

  std::mt19937 rng_;
  Tally& tally_;
  bool anyOutcome_ = false;
  NetworkPlan plan_;
  tarsk_test::EvidenceModel bare_;
  Roles roles_;
  std::vector<Item> items_;
  size_t pursuedSingle_ = 0;
  std::string label_;
};

TEST(DiagRoutesRandom, EveryWayOfBuildingAndEverySwitchAnswersAsBruteForce) {
  Tally tally;
  for (int seed : tarsk_test::Seeds(30)) {
    Draw draw(seed, tally);
    SCOPED_TRACE(draw.Label());
    // The routes: the plan's order (d-separation off, relevance on), then
    // shuffled ones and one read back, with the switches in turn.
    struct Way {
      int build;  // 0 plan order, 1 shuffled, -1 read back
      bool dSep;
      Relevance relevance;
    };
    const Way ways[] = {{0, false, kOn},       {1, true, kOn},         {1, false, kOffBefore},
                        {1, true, kOffAfter},  {-1, false, kOffBefore}, {-1, true, kOn}};
    std::vector<Route> routes(std::size(ways));
    std::string text;
    for (size_t r = 0; r < routes.size(); r++) {
      Route& route = routes[r];
      const Way& way = ways[r];
      route.dSep = way.dSep;
      route.relevance = way.relevance;
      route.name = std::string(way.build == 0 ? "plan order" : way.build > 0 ? "shuffled" : "read back") +
                   (way.dSep ? ", d-separation on" : ", d-separation off") +
                   (way.relevance == kOn ? ", relevance on" : way.relevance == kOffBefore ? ", relevance off" : ", relevance off after");
      ASSERT_NO_FATAL_FAILURE(draw.Build(route, way.build, way.build < 0 || (r == 1) ? &text : nullptr));
      ASSERT_NO_FATAL_FAILURE(draw.Run(route, r > 0));
    }
    draw.Compare(routes);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(tally.rowsJudged, 500);
  EXPECT_GT(tally.rowsSkippedNotBelow, 20);
  EXPECT_GT(tally.faultsAnswered, 50);
  std::printf("[ counts   ] %d routes: %d observations refused with a reason, %d as implied already; fault beliefs "
              "%d answered, %d refused; %d rankings (%d refused, %d beside impossible evidence), %d rows judged, %d "
              "skipped as below no pursued fault; %d route pairs of the same evidence compared\n",
              tally.routes, tally.observationsRefused, tally.impliedRefused, tally.faultsAnswered, tally.faultsRefused,
              tally.rankings, tally.rankingsRefused, tally.impossible, tally.rowsJudged, tally.rowsSkippedNotBelow,
              tally.compared);
}

}  // namespace

}  // namespace diag_routes_random_test
