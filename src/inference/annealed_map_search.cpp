#include "inference/annealed_map_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/progress.h"
#include "network/algorithm_settings.h"
#include "network/bn_algorithm.h"
#include "network/id_order.h"
#include "network/network.h"
#include "network/node.h"

namespace {

const char* IdOf(VRK_network& network, int handle) {
  const char* id = network.GetNode(handle)->GetId();
  return id != nullptr ? id : "";
}

const char* const kImpossibleEvidence =
    "The evidence is impossible: the findings and likelihoods set have probability 0 together, so no "
    "configuration has a probability given them";

double Entropy(const std::vector<double>& p) {
  double h = 0;
  for (double x : p)
    if (x > 0) h -= x * std::log(x);
  return h;
}

}  // namespace

VRK_annealedMapSearch::VRK_annealedMapSearch() : rand_(0) {}

int VRK_annealedMapSearch::CheckLists(VRK_network& network, const VRK_intArray& mapNodes,
                                      const VRK_intArray& evidenceNodes,
                                      const VRK_intArray& evidenceStates) const {
  VRK_logger* logger = network.GetLogger();
  if (evidenceNodes.GetSize() != evidenceStates.GetSize())
    return logger->Error(-2, "The annealed MAP search needs one outcome per evidence node");
  std::vector<char> seen(static_cast<size_t>(network.GetSlotCount()), 0);
  for (int i = 0; i < evidenceNodes.GetSize(); i++) {
    int h = evidenceNodes[i];
    if (network.GetNode(h) == nullptr)
      return logger->ErrorF(
          -2, "The annealed MAP search was given evidence for %d, which is not a node", h);
    int n = network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
    if (evidenceStates[i] < 0 || evidenceStates[i] >= n)
      return logger->ErrorF(-2, "Node %s has no outcome %d", IdOf(network, h), evidenceStates[i]);
    seen[static_cast<size_t>(h)] = 1;
  }
  for (int i = 0; i < mapNodes.GetSize(); i++) {
    int h = mapNodes[i];
    if (network.GetNode(h) == nullptr)
      return logger->ErrorF(
          -2, "The annealed MAP search was given %d as a MAP node, which is not a node", h);
    if (network.GetNode(h)->GetDefinition()->GetNumberOfOutcomes() < 1)
      return logger->ErrorF(-2, "MAP node %s has no outcomes", IdOf(network, h));
    // A node searched and observed at once, or searched twice, would have
    // its evidence overwritten by the search. A finding or an intervention
    // of the network's own is evidence too; an outcome that other evidence
    // implies is not: the node is searched and takes that outcome.
    const int flags = network.GetNode(h)->GetValue()->EvidenceFlags();
    const bool ownFinding = (flags & VRK_nodeVal::kEvidence) != 0 && (flags & VRK_nodeVal::kPropagated) == 0;
    if (seen[static_cast<size_t>(h)] == 1 || ownFinding)
      return logger->ErrorF(-2, "Node %s is both a MAP node and an evidence node",
                            IdOf(network, h));
    if (seen[static_cast<size_t>(h)] == 2)
      return logger->ErrorF(-2, "MAP node %s is listed twice", IdOf(network, h));
    seen[static_cast<size_t>(h)] = 2;
  }
  return 0;
}

int VRK_annealedMapSearch::Posterior(VRK_network& network, int handle,
                                     std::vector<double>& beliefs) const {
  network.ClearAllTargets();
  network.SetTarget(handle, true);
  network.InvalidateValues();
  int status = network.UpdateBeliefs();
  if (status != 0) return status;
  const VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  const VRK_matrix* table = value->GetMatrix();
  int n = network.GetNode(handle)->GetDefinition()->GetNumberOfOutcomes();
  if (!value->IsValid() || table == nullptr || table->GetSize() != n)
    return network.GetLogger()->ErrorF(-1, "The belief update gave no posterior for node %s",
                                       IdOf(network, handle));
  beliefs.assign(table->GetItems().Items(), table->GetItems().Items() + n);
  return 0;
}

int VRK_annealedMapSearch::Release(VRK_network& network, int index, int handle) const {
  VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  if (value->EvidenceFlags() & VRK_nodeVal::kEvidence) value->ClearEvidence();
  const std::vector<double>& likelihoods = likelihoods_[static_cast<size_t>(index)];
  if (likelihoods.empty() || value->HasVirtualEvidence()) return 0;
  int status = value->SetVirtualEvidenceAsRead(likelihoods, givenLikelihoods_[static_cast<size_t>(index)]);
  if (status != 0)
    network.GetLogger()->ErrorF(status, "The annealed MAP search could not give node %s its likelihoods again",
                                IdOf(network, handle));
  return status;
}

int VRK_annealedMapSearch::Observe(VRK_network& network, int handle, int state) const {
  int status = network.GetNode(handle)->GetValue()->SetEvidence(state);
  if (status != 0)
    network.GetLogger()->ErrorF(status,
                                "The annealed MAP search could not set node %s to outcome %d",
                                IdOf(network, handle), state);
  return status;
}

int VRK_annealedMapSearch::TryObserve(VRK_network& network, int index, int handle, int state,
                                      bool& ruledOut) const {
  ruledOut = false;
  int status = 0;
  std::string reason;
  {
    // A refusal here is an answer, no fault: it is kept out of the
    // caller's log and of the call's messages.
    VRK_redirectKeeper aside(*network.GetLogger());
    VRK_logCapture::Muted muted;
    status = network.GetNode(handle)->GetValue()->SetEvidence(state);
    if (status == kRuledOut) {
      ruledOut = true;
    } else if (status == 0 && checkMoves_) {
      // An update of every node refuses evidence of probability 0 (one of
      // the node alone need not: a root's finding rests on no other).
      network.ClearAllTargets();
      network.InvalidateValues();
      status = network.UpdateBeliefs();
      ruledOut = status == kSamplerRefusal || status == kEvidenceImpossible;
    }
    if (status != 0 && !ruledOut) {
      const char* text = network.GetLogger()->GetLastErrorMessage();
      reason = text != nullptr ? text : "";
    }
  }
  if (ruledOut) return Release(network, index, handle);
  if (status != 0)
    network.GetLogger()->ErrorF(status, "The annealed MAP search could not set node %s to outcome %d: %s",
                                IdOf(network, handle), state, reason.c_str());
  return status;
}

int VRK_annealedMapSearch::PlaceFirstPossible(VRK_network& network, int index, int handle,
                                              const std::vector<int>& states, int fallback, int& placed) const {
  placed = -1;
  for (int state : states) {
    bool ruledOut = false;
    if (int status = TryObserve(network, index, handle, state, ruledOut)) return status;
    if (!ruledOut) {
      placed = state;
      return 0;
    }
  }
  return fallback >= 0 ? Observe(network, handle, fallback) : 0;
}

std::vector<int> VRK_annealedMapSearch::StatesByBelief(const std::vector<double>& beliefs, double above) {
  std::vector<int> order;
  std::vector<char> taken(beliefs.size(), 0);
  for (;;) {
    double most = -1;
    for (size_t x = 0; x < beliefs.size(); x++)
      if (taken[x] == 0 && beliefs[x] > above) most = std::max(most, beliefs[x]);
    if (most < 0) return order;
    for (size_t x = 0; x < beliefs.size(); x++)
      if (taken[x] == 0 && beliefs[x] > above && beliefs[x] >= most * (1 - kRounding)) {
        taken[x] = 1;
        order.push_back(static_cast<int>(x));
        break;
      }
  }
}

int VRK_annealedMapSearch::Run(VRK_network& network, const VRK_intArray& mapNodes,
                               VRK_intArray& mapStates, const VRK_intArray& evidenceNodes,
                               const VRK_intArray& evidenceStates, double& score,
                               double& probEvidence, int seed, VRK_progress* progress) {
  rand_.Seed(seed);
  const VRK_annealedMapTuning& tuning = network.GetAnnealedMapTuning();
  speed_ = tuning.speed;
  Tinit_ = tuning.Tinit;
  numCycle_ = tuning.numCycle;
  iReheatSteps_ = tuning.iReheatSteps;
  iStopSteps_ = tuning.iStopSteps;
  kReheat_ = tuning.kReheat;
  maxHeat_ = 0;
  Tbest_ = Tinit_;
  history_.clear();
  if (int status = CheckLists(network, mapNodes, evidenceNodes, evidenceStates)) return status;
  // Loopy propagation, the one update that is neither exact nor built from
  // samples that agree with the evidence, can give a belief above 0 to a
  // state the rest of the configuration rules out.
  checkMoves_ = network.GetDefaultBNAlgorithm() == VRK_bnAlgorithm::kLoopyPropagation;
  // Each evidence change below is followed by an update of the search's own
  // choosing; automatic updates would only repeat work.
  network.SetAutoUpdate(false);

  // The evidence: the network's own, of every kind, and the listed
  // findings besides. A listed finding the node holds already stays as it
  // is (an intervention stays one).
  for (int i = 0; i < evidenceNodes.GetSize(); i++) {
    const VRK_nodeVal* value = network.GetNode(evidenceNodes[i])->GetValue();
    if ((value->EvidenceFlags() & VRK_nodeVal::kEvidence) && value->GetEvidence() == evidenceStates[i]) continue;
    if (int status = Observe(network, evidenceNodes[i], evidenceStates[i])) return status;
  }
  int count = mapNodes.GetSize();
  likelihoods_.assign(static_cast<size_t>(count), std::vector<double>());
  givenLikelihoods_.assign(static_cast<size_t>(count), std::vector<double>());
  for (int i = 0; i < count; i++) {
    const VRK_nodeVal* value = network.GetNode(mapNodes[i])->GetValue();
    if (!value->HasVirtualEvidence()) continue;
    value->GetVirtualEvidence(likelihoods_[static_cast<size_t>(i)]);
    value->GetGivenLikelihoods(givenLikelihoods_[static_cast<size_t>(i)]);
  }
  double evidenceProbability = -1;
  if (int status = network.ProbEvidence(&evidenceProbability, false))
    return network.GetLogger()->Error(status, "The probability of the evidence cannot be computed");
  // Every answer is a probability given the evidence, which evidence of
  // probability 0 leaves undefined.
  if (evidenceProbability == 0) return network.GetLogger()->Error(-43, kImpossibleEvidence);
  best_ = 1;

  // Greedy start: the nodes by ascending entropy of their posteriors, each
  // fixed at its first most probable state given those fixed before.
  std::vector<double> beliefs;
  std::vector<double> entropy(static_cast<size_t>(count), 0.0);
  if (count > 0) {
    network.ClearAllTargets();
    for (int i = 0; i < count; i++) network.SetTarget(mapNodes[i], true);
    network.InvalidateValues();
    if (int status = network.UpdateBeliefs()) return status;
    for (int i = 0; i < count; i++) {
      const VRK_matrix* table = network.GetNode(mapNodes[i])->GetValue()->GetMatrix();
      beliefs.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
      entropy[static_cast<size_t>(i)] = Entropy(beliefs);
    }
  }
  // Entropies equal but for the update's rounding are equal (StatesByBelief):
  // the nodes by ascending entropy, and each run of entropies within
  // kEntropyTolerance of the one before taken by identifier, so that the
  // rounding, which follows the order the nodes were created in, does not
  // choose among them. (Buckets of a fixed width would part two equal
  // values that fall either side of an edge.)
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  auto byIdentifier = [&network, &mapNodes](int a, int b) {
    const int c = VRK_compareIds(IdOf(network, mapNodes[a]), IdOf(network, mapNodes[b]));
    return c != 0 ? c < 0 : a < b;
  };
  std::sort(order.begin(), order.end(), [&entropy, &byIdentifier](int a, int b) {
    const double x = entropy[static_cast<size_t>(a)], y = entropy[static_cast<size_t>(b)];
    return x != y ? x < y : byIdentifier(a, b);
  });
  for (size_t start = 0; start < order.size();) {
    size_t end = start + 1;
    while (end < order.size() &&
           entropy[static_cast<size_t>(order[end])] - entropy[static_cast<size_t>(order[end - 1])] <= kEntropyTolerance)
      end++;
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end),
              byIdentifier);
    start = end;
  }
  VRK_intArray config;
  config.SetSize(count);
  config.Fill(0);
  for (int i : order) {
    if (int status = Posterior(network, mapNodes[i], beliefs)) return status;
    // The most probable state the nodes fixed before leave possible: an
    // approximate update can give one they rule out a belief above 0.
    int state = -1;
    if (int status = PlaceFirstPossible(network, i, mapNodes[i], StatesByBelief(beliefs), -1, state)) return status;
    // Every state ruled out: the states fixed before were possible as far
    // as the copy could tell, yet leave this node none.
    if (state < 0)
      return network.GetLogger()->ErrorF(kRuledOut,
                                         "The annealed MAP search found no possible outcome of node %s: the evidence "
                                         "and the outcomes of the nodes set before it rule out each of its outcomes",
                                         IdOf(network, mapNodes[i]));
    config[i] = state;
    best_ *= beliefs[static_cast<size_t>(state)];
  }
  bestConfig_ = config;
  passed_ = best_;
  passedConfig_ = config;

  double T = Tinit_;
  double P = best_;
  int sinceReheat = 0, sinceImprovement = 0;
  while (sinceImprovement <= iStopSteps_) {
    history_.clear();
    bool improved = false;
    for (int cycle = 0; cycle < numCycle_; cycle++) {
      for (int i = 0; i < count; i++) {
        if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return -99;
        int handle = mapNodes[i];
        if (int status = Release(network, i, handle)) return status;
        if (int status = Posterior(network, handle, beliefs)) return status;
        int n = static_cast<int>(beliefs.size());
        int s = config[i];
        // The state proposed and accepted, if any; the node takes its state
        // again otherwise.
        std::vector<int> proposed;
        // A node with one state has no other to propose.
        if (n > 1) {
          double u = rand_.Uniform01();
          if (u == 0) u = 1e-11;
          if (u == 1) u = 0.99999999999;
          double rest = 0;
          for (int x = 0; x < n; x++)
            if (x != s) rest += beliefs[static_cast<size_t>(x)];
          double threshold = u * rest, running = 0;
          int k = -1;
          for (int x = 0; x < n; x++) {
            if (x == s) continue;
            k = x;
            running += beliefs[static_cast<size_t>(x)];
            if (running >= threshold) break;
          }
          double g = beliefs[static_cast<size_t>(k)] / beliefs[static_cast<size_t>(s)];
          bool accept = g >= 1.00001;
          if (!accept) accept = rand_.Uniform01() < std::pow(g, 1.0 / T - 1.0);
          // A state of probability 0 given the rest cannot be part of the
          // answer, and as evidence it would make every later update fail.
          // One the copy refuses has probability 0 too, whatever belief an
          // approximate update gave it.
          if (accept && g > 0) proposed.push_back(k);
        }
        int k = -1;
        if (int status = PlaceFirstPossible(network, i, handle, proposed, s, k)) return status;
        if (k >= 0) {
          P *= beliefs[static_cast<size_t>(k)] / beliefs[static_cast<size_t>(s)];
          config[i] = k;
        }
        P = std::min(P, 1.0);
        if (P / best_ > 1.00001) {
          best_ = P;
          bestConfig_ = config;
          improved = true;
        }
        // The schedule counts only gains above that threshold, but the
        // answer is never worse than a configuration the search passed;
        // one only as probable but for the rounding of the products is not
        // better (StatesByBelief).
        if (P > passed_ * (1 + kRounding)) {
          passed_ = P;
          passedConfig_ = config;
        }
        history_.push_back(P);
      }
    }
    if (improved) {
      sinceReheat = sinceImprovement = 0;
    } else {
      sinceReheat++;
      sinceImprovement++;
    }
    double heat = HeatCapacity(history_, T);
    if (heat > maxHeat_) {
      maxHeat_ = heat;
      Tbest_ = T;
    }
    T *= speed_;
    if (sinceReheat >= iReheatSteps_) {
      T = (1 - best_) * kReheat_ + Tbest_;
      if (T >= 1) T = Tinit_;
      sinceReheat = 0;
    }
  }
  if (int status = Climb(network, mapNodes, progress)) return status;
  FinalScore(network, mapNodes, evidenceProbability);
  score = best_;
  probEvidence = evidenceProbability;
  mapStates = bestConfig_;
  return 0;
}

void VRK_annealedMapSearch::FinalScore(VRK_network& network, const VRK_intArray& mapNodes,
                                       double evidenceProbability) {
  // The network holds the evidence and the answer: the probability of both
  // over that of the evidence is the answer's own probability, computed as
  // the evidence's was. Where either is no normal double the quotient would
  // be rounding (or 1, the evidence's probability held to the smallest
  // double), and the chain rule of exact beliefs gives it instead.
  if (evidenceProbability >= std::numeric_limits<double>::min()) {
    double joint = -1;
    if (network.ProbEvidence(&joint, false) != 0 || joint < 0) return;
    // A MAP node's finding took the place of its likelihoods, which weigh
    // the answer's outcome all the same.
    for (int i = 0; i < mapNodes.GetSize(); i++) {
      const std::vector<double>& likelihoods = likelihoods_[static_cast<size_t>(i)];
      if (!likelihoods.empty()) joint *= likelihoods[static_cast<size_t>(bestConfig_[i])];
    }
    if (joint >= std::numeric_limits<double>::min()) {
      best_ = std::min(joint / evidenceProbability, 1.0);
      return;
    }
  }
  ChainRuleScore(network, mapNodes);
}

void VRK_annealedMapSearch::ChainRuleScore(VRK_network& network, const VRK_intArray& mapNodes) {
  // P(x | e) = P(x1 | e) P(x2 | x1, e) ...: each factor is a posterior, a
  // normalised belief whatever the probability of the evidence, so that the
  // product keeps every digit the beliefs have. The beliefs are exact ones:
  // the network's own algorithm where it is an exact junction-tree one,
  // else clustering. A MAP node's likelihoods weigh its own posterior; once
  // its finding is set they are a constant factor that no later posterior
  // sees. The product is held in long double, whose range no product of
  // a few thousand doubles leaves.
  const int algorithm = network.GetDefaultBNAlgorithm();
  const bool exact = algorithm == VRK_bnAlgorithm::kClustering || algorithm == VRK_bnAlgorithm::kCliqueEngine ||
                     algorithm == VRK_bnAlgorithm::kRelevanceDecomposition ||
                     algorithm == VRK_bnAlgorithm::kRelevanceDecomposition2;
  if (!exact) network.SetDefaultBNAlgorithm(VRK_bnAlgorithm::kClustering);
  const int count = mapNodes.GetSize();
  long double product = 1;
  bool answered = true;
  std::vector<double> beliefs;
  {
    // A failed update leaves the product; its refusal is no fault of the search.
    VRK_redirectKeeper aside(*network.GetLogger());
    VRK_logCapture::Muted muted;
    for (int i = 0; i < count && answered; i++)
      answered = Release(network, i, mapNodes[i]) == 0;
    for (int i = 0; i < count && answered; i++) {
      answered = Posterior(network, mapNodes[i], beliefs) == 0 && Observe(network, mapNodes[i], bestConfig_[i]) == 0;
      if (answered) product *= beliefs[static_cast<size_t>(bestConfig_[i])];
    }
  }
  if (!exact) network.SetDefaultBNAlgorithm(static_cast<unsigned>(algorithm));
  if (answered) best_ = std::min(static_cast<double>(product), 1.0);
}

int VRK_annealedMapSearch::Climb(VRK_network& network, const VRK_intArray& mapNodes,
                                 VRK_progress* progress) {
  int count = mapNodes.GetSize();
  VRK_intArray config = passedConfig_;
  double P = passed_;
  // The network holds where the annealing ended; set one node at a time
  // over it, the best configuration could meet evidence that contradicts it.
  for (int i = 0; i < count; i++)
    if (int status = Release(network, i, mapNodes[i])) return status;
  for (int i = 0; i < count; i++)
    if (int status = Observe(network, mapNodes[i], config[i])) return status;
  std::vector<double> beliefs;
  for (int sweep = 0; sweep <= iStopSteps_; sweep++) {
    bool moved = false;
    for (int i = 0; i < count; i++) {
      if (progress != nullptr && !progress->Tick(nullptr, -1.0)) return -99;
      int handle = mapNodes[i];
      if (int status = Release(network, i, handle)) return status;
      if (int status = Posterior(network, handle, beliefs)) return status;
      const int s = config[i];
      const double current = beliefs[static_cast<size_t>(s)];
      // A sampler can give the current state no probability (a state it
      // drew too rarely): the gain of a move is then not known, and the move
      // is not made. A state the copy refuses has probability 0, whatever
      // its belief: the next best is tried.
      std::vector<int> better;
      if (current > 0) better = StatesByBelief(beliefs, current * (1 + kClimbGain));
      int k = -1;
      if (int status = PlaceFirstPossible(network, i, handle, better, s, k)) return status;
      if (k >= 0) {
        P *= beliefs[static_cast<size_t>(k)] / current;
        config[i] = k;
        moved = true;
      }
    }
    if (!moved) break;
  }
  best_ = std::min(P, 1.0);
  bestConfig_ = config;
  return 0;
}

double VRK_annealedMapSearch::HeatCapacity(const std::vector<double>& history,
                                           double temperature) const {
  if (history.empty()) return 0;
  double total = 0;
  std::vector<double> w(history.size());
  for (size_t i = 0; i < history.size(); i++) {
    w[i] = std::exp((history[i] - best_) / (boltzmann_ * temperature));
    total += w[i];
  }
  double mean = 0, square = 0;
  for (size_t i = 0; i < history.size(); i++) {
    double d = best_ - history[i];
    mean += w[i] / total * d;
    square += w[i] / total * d * d;
  }
  double variance = square - mean * mean;
  return std::max(variance, 0.0) / (temperature * temperature);
}
