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
#include "inference/wide_propagation.h"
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

// A probability as a number whose exponent no product leaves: x >= 0.
VRK_wideNumber Wide(double x) {
  VRK_wideNumber w;
  if (!(x > 0)) {
    w.mantissa = 0;
    return w;
  }
  int exponent = 0;
  w.mantissa = std::frexp(static_cast<long double>(x), &exponent);
  w.exponent = exponent;
  return w;
}

// x times numerator / denominator, both positive doubles: a quotient by a
// subnormal belief would leave the range of doubles.
void MultiplyByRatio(VRK_wideNumber& x, double numerator, double denominator) {
  x.Multiply(Wide(numerator));
  VRK_wideNumber reciprocal = Wide(denominator);
  reciprocal.mantissa = 1 / reciprocal.mantissa;
  reciprocal.exponent = -reciprocal.exponent;
  x.Multiply(reciprocal);
}

// a / b as a double (b positive); beyond the range of doubles it is held at
// 0 or the largest double, which every comparison below reads alike.
double Ratio(const VRK_wideNumber& a, const VRK_wideNumber& b) {
  if (!(a.mantissa > 0)) return 0;
  const int64_t exponent = a.exponent - b.exponent;
  if (exponent > 1000) return std::numeric_limits<double>::max();
  if (exponent < -1100) return 0;
  return static_cast<double>(std::ldexp(a.mantissa / b.mantissa, static_cast<int>(exponent)));
}

// Whether the beliefs are a distribution: finite, none below 0, not all 0.
// An update whose doubles left their range can give NaN, which no
// comparison of the search may read as a belief.
bool IsDistribution(const std::vector<double>& beliefs) {
  double sum = 0;
  for (double b : beliefs) {
    if (!(b >= 0) || !std::isfinite(b)) return false;
    sum += b;
  }
  return sum > 0;
}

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

bool VRK_annealedMapSearch::ReadPosterior(VRK_network& network, int handle, std::vector<double>& beliefs) {
  const VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  const VRK_matrix* table = value->GetMatrix();
  const int n = network.GetNode(handle)->GetDefinition()->GetNumberOfOutcomes();
  if (!value->IsValid() || table == nullptr || table->GetSize() != n) return false;
  beliefs.assign(table->GetItems().Items(), table->GetItems().Items() + n);
  return IsDistribution(beliefs);
}

int VRK_annealedMapSearch::QuietUpdate(VRK_network& network, std::string& reason) {
  VRK_redirectKeeper aside(*network.GetLogger());
  VRK_logCapture::Muted muted;
  const int status = network.UpdateBeliefs();
  const char* text = status != 0 ? network.GetLogger()->GetLastErrorMessage() : nullptr;
  reason = text != nullptr ? text : "";
  return status;
}

int VRK_annealedMapSearch::Posterior(VRK_network& network, int handle,
                                     std::vector<double>& beliefs) const {
  network.ClearAllTargets();
  network.SetTarget(handle, true);
  network.InvalidateValues();
  // What the update says is passed on only where it stands.
  std::string reason;
  const int status = QuietUpdate(network, reason);
  if (status == 0 && ReadPosterior(network, handle, beliefs)) return 0;
  // Every other refusal (memory, a table, an algorithm that does not apply)
  // is the update's answer.
  if (status != 0 && status != kEvidenceImpossible && status != kSamplerRefusal)
    return network.GetLogger()->Error(status, reason.c_str());
  // The update gave no distribution (an exact one whose doubles left their
  // range can give NaN), or found impossible the evidence and outcomes the
  // search holds, each of which it had found possible: the posterior in
  // extended range, which no product underflows, decides.
  network.InvalidateValues();
  const int wide = VRK_updateBeliefsWide(&network);
  if (wide == 0 && ReadPosterior(network, handle, beliefs)) return 0;
  if (wide == kEvidenceImpossible) return network.GetLogger()->Error(kEvidenceImpossible, kImpossibleEvidence);
  // Where the extended range's tables do not fit, the update's refusal stands.
  if (status != 0) return network.GetLogger()->Error(status, reason.c_str());
  return network.GetLogger()->ErrorF(-1, "The belief update gave no posterior for node %s", IdOf(network, handle));
}

int VRK_annealedMapSearch::Release(VRK_network& network, int index, int handle) const {
  VRK_nodeVal* value = network.GetNode(handle)->GetValue();
  if (value->EvidenceFlags() & VRK_nodeVal::kEvidence) value->ClearEvidence();
  const VRK_likelihoodPair& likelihoods = likelihoods_[static_cast<size_t>(index)];
  if (!likelihoods.IsSet() || value->HasVirtualEvidence()) return 0;
  int status = value->SetLikelihoods(likelihoods);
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

int VRK_annealedMapSearch::GreedyStart(VRK_network& network, const VRK_intArray& mapNodes,
                                       const std::vector<int>& order, VRK_intArray& config) {
  best_ = Wide(1);
  std::vector<double> beliefs;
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
    best_.Multiply(Wide(beliefs[static_cast<size_t>(state)]));
  }
  return 0;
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
  likelihoods_.assign(static_cast<size_t>(count), VRK_likelihoodPair());
  for (int i = 0; i < count; i++) {
    const VRK_nodeVal* value = network.GetNode(mapNodes[i])->GetValue();
    if (value->HasVirtualEvidence()) value->GetLikelihoods(likelihoods_[static_cast<size_t>(i)]);
  }
  double evidenceProbability = -1;
  if (int status = network.ProbEvidence(&evidenceProbability, false))
    return network.GetLogger()->Error(status, "The probability of the evidence cannot be computed");
  // Every answer is a probability given the evidence, which evidence of
  // probability 0 leaves undefined.
  if (evidenceProbability == 0) return network.GetLogger()->Error(-43, kImpossibleEvidence);
  if (!(evidenceProbability > 0))
    return network.GetLogger()->Error(-1, "The probability of the evidence came out as no number");
  best_ = Wide(1);

  // Greedy start: the nodes by ascending entropy of their posteriors, each
  // fixed at its first most probable state given those fixed before.
  std::vector<double> beliefs;
  std::vector<double> entropy(static_cast<size_t>(count), 0.0);
  if (count > 0) {
    network.ClearAllTargets();
    for (int i = 0; i < count; i++) network.SetTarget(mapNodes[i], true);
    network.InvalidateValues();
    // A refusal that the posteriors one by one overturn is no fault.
    std::string reason;
    const int status = QuietUpdate(network, reason);
    if (status != 0 && status != kEvidenceImpossible && status != kSamplerRefusal)
      return network.GetLogger()->Error(status, reason.c_str());
    bool answered = status == 0;
    for (int i = 0; i < count && answered; i++) {
      answered = ReadPosterior(network, mapNodes[i], beliefs);
      entropy[static_cast<size_t>(i)] = Entropy(beliefs);
    }
    // Where the update of them all gave no distribution, or refused the
    // evidence the probability above found possible, each posterior is
    // asked for alone, and computed again in extended range where need be.
    for (int i = 0; i < count && !answered; i++) {
      if (int failed = Posterior(network, mapNodes[i], beliefs)) return failed;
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
  const int algorithm = network.GetDefaultBNAlgorithm();
  int started = GreedyStart(network, mapNodes, order, config);
  if (started == kRuledOut && !VRK_bnAlgorithm::IsExact(algorithm)) {
    // An approximate update gave an outcome that the evidence and the
    // outcomes after it rule out a belief above 0, and the start met a node
    // left no outcome: it starts again from exact beliefs, under which
    // every outcome it fixes leaves the next node one, for possible evidence.
    for (int i = 0; i < count; i++)
      if (int status = Release(network, i, mapNodes[i])) return status;
    network.SetDefaultBNAlgorithm(VRK_bnAlgorithm::kClustering);
    started = GreedyStart(network, mapNodes, order, config);
    network.SetDefaultBNAlgorithm(static_cast<unsigned>(algorithm));
  }
  if (started != 0) return started;
  bestConfig_ = config;
  passed_ = best_;
  passedConfig_ = config;

  double T = Tinit_;
  VRK_wideNumber P = best_;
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
          MultiplyByRatio(P, beliefs[static_cast<size_t>(k)], beliefs[static_cast<size_t>(s)]);
          config[i] = k;
        }
        if (Ratio(P, Wide(1)) > 1) P = Wide(1);
        if (Ratio(P, best_) > 1.00001) {
          best_ = P;
          bestConfig_ = config;
          improved = true;
        }
        // The schedule counts only gains above that threshold, but the
        // answer is never worse than a configuration the search passed;
        // one only as probable but for the rounding of the products is not
        // better (StatesByBelief).
        if (Ratio(P, passed_) > 1 + kRounding) {
          passed_ = P;
          passedConfig_ = config;
        }
        history_.push_back(P.ToPositiveDouble());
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
      T = (1 - best_.ToPositiveDouble()) * kReheat_ + Tbest_;
      if (T >= 1) T = Tinit_;
      sinceReheat = 0;
    }
  }
  if (int status = Climb(network, mapNodes, progress)) return status;
  FinalScore(network, mapNodes, evidenceProbability);
  // A positive probability below the smallest double reads as that double:
  // 0 would say the answer is impossible.
  const double found = best_.ToPositiveDouble();
  if (!(found > 0))
    return network.GetLogger()->Error(-1, "The annealed MAP search could not compute the probability of its answer");
  score = std::min(found, 1.0);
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
      const std::vector<double>& likelihoods = likelihoods_[static_cast<size_t>(i)].Scaled();
      if (!likelihoods.empty()) joint *= likelihoods[static_cast<size_t>(bestConfig_[i])];
    }
    if (joint >= std::numeric_limits<double>::min()) {
      best_ = Wide(std::min(joint / evidenceProbability, 1.0));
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
  // sees. The product keeps its exponent apart from its mantissa: a
  // product of beliefs falls below the range of doubles, and of long
  // doubles, once it has enough factors (0.5 to the power of 20,000 is
  // below both).
  const int algorithm = network.GetDefaultBNAlgorithm();
  const bool exact = VRK_bnAlgorithm::IsExact(algorithm);
  if (!exact) network.SetDefaultBNAlgorithm(VRK_bnAlgorithm::kClustering);
  const int count = mapNodes.GetSize();
  VRK_wideNumber product = Wide(1);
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
      if (answered) product.Multiply(Wide(beliefs[static_cast<size_t>(bestConfig_[i])]));
    }
  }
  if (!exact) network.SetDefaultBNAlgorithm(static_cast<unsigned>(algorithm));
  if (answered && product.mantissa > 0) best_ = Ratio(product, Wide(1)) > 1 ? Wide(1) : product;
}

int VRK_annealedMapSearch::Climb(VRK_network& network, const VRK_intArray& mapNodes,
                                 VRK_progress* progress) {
  int count = mapNodes.GetSize();
  VRK_intArray config = passedConfig_;
  VRK_wideNumber P = passed_;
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
        MultiplyByRatio(P, beliefs[static_cast<size_t>(k)], current);
        config[i] = k;
        moved = true;
      }
    }
    if (!moved) break;
  }
  best_ = Ratio(P, Wide(1)) > 1 ? Wide(1) : P;
  bestConfig_ = config;
  return 0;
}

double VRK_annealedMapSearch::HeatCapacity(const std::vector<double>& history,
                                           double temperature) const {
  if (history.empty()) return 0;
  const double best = best_.ToPositiveDouble();
  double total = 0;
  std::vector<double> w(history.size());
  for (size_t i = 0; i < history.size(); i++) {
    w[i] = std::exp((history[i] - best) / (boltzmann_ * temperature));
    total += w[i];
  }
  double mean = 0, square = 0;
  for (size_t i = 0; i < history.size(); i++) {
    double d = best - history[i];
    mean += w[i] / total * d;
    square += w[i] / total * d * d;
  }
  double variance = square - mean * mean;
  return std::max(variance, 0.0) / (temperature * temperature);
}
