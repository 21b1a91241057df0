// VRK_annealedMapSearch: simulated-annealing search for the most probable
// joint configuration of chosen nodes (the MAP nodes) given evidence. One
// object serves one run and changes the network it is given freely (its
// evidence, targets and automatic updating); callers hand it a private copy.
//
// The evidence is all the network holds (findings, interventions,
// likelihoods and the outcomes they imply) and the findings listed besides.
// A MAP node may hold likelihoods, or an outcome other evidence implies,
// but no finding of its own. While the search sets a MAP node's outcome as
// a finding, that finding takes the place of the node's likelihoods, which
// come back when the node is free again: given its outcome they are a
// constant factor, which the answer's probability takes in at the end.
//
// Every probability comes from the network's own belief update with one MAP
// node as the only target: the search starts from a greedy configuration
// (nodes taken by ascending entropy, each fixed at its most probable state),
// then repeatedly proposes for each node another state drawn in proportion
// to its belief given the rest, accepting improvements and, with a chance
// that shrinks with the temperature, worse states. It reheats after a run of
// steps without improvement and stops after a longer one, then climbs from
// the most probable configuration it met, one node at a time, until no
// single node's change improves it; the answer's probability is computed
// afresh at the end, from the probability of the evidence with and without
// it (or, where those lie below the smallest normal double, as the product of
// exact beliefs by the chain rule, its exponent kept apart; a positive
// probability below the smallest double is answered as that double, never
// as 0). Moves never pass through a configuration the evidence makes
// impossible (a state the copy refuses as a finding counts as one of
// probability 0, whatever belief the update gave it, and under loopy
// propagation so does one an update of every node then finds impossible),
// so a better configuration walled off by impossible ones is not reached. The search's own generator is seeded from the caller's seed,
// so a non-zero seed repeats the run exactly.
#ifndef TARSK_INFERENCE_ANNEALED_MAP_SEARCH_H
#define TARSK_INFERENCE_ANNEALED_MAP_SEARCH_H

#include <string>
#include <vector>

#include "definitions/likelihood_pair.h"
#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "inference/wide_propagation.h"

class VRK_network;
class VRK_progress;

class VRK_annealedMapSearch {
 public:
  VRK_annealedMapSearch();

  // mapStates receives the best state of each MAP node (in the order of
  // mapNodes), score its probability given the evidence and probEvidence the
  // probability of the evidence. Answers 0; -99 when the progress callback
  // cancels; -2 for lists that do not fit (a handle that names no node, an
  // outcome out of range, a MAP node listed twice, listed as evidence or
  // holding a finding or an intervention); -43 when the evidence has
  // probability 0; the status of a failed evidence setting or belief
  // update; the status of the probability of the evidence when it cannot
  // be computed; -26 where the greedy start leaves a node no possible
  // outcome even from exact beliefs; -1 where a posterior, or the score,
  // comes out as no number even in extended range (never answered as NaN).
  // On failure the outputs are left as they were.
  int Run(VRK_network& network, const VRK_intArray& mapNodes, VRK_intArray& mapStates,
          const VRK_intArray& evidenceNodes, const VRK_intArray& evidenceStates, double& score,
          double& probEvidence, int seed, VRK_progress* progress);

  // Variance of the gaps between the best probability and the history
  // entries, weighted by exp((h - best) / T), divided by T^2; 0 for an
  // empty history.
  double HeatCapacity(const std::vector<double>& history, double temperature) const;

 private:
  int CheckLists(VRK_network& network, const VRK_intArray& mapNodes,
                 const VRK_intArray& evidenceNodes, const VRK_intArray& evidenceStates) const;
  // The node alone as target, its posterior into `beliefs`; the update's
  // status. A posterior that is no distribution (NaN, where an exact
  // update's doubles left their range), or evidence the update refuses as
  // impossible, is computed again in extended range (VRK_updateBeliefsWide),
  // which decides: the search holds only outcomes it found possible.
  int Posterior(VRK_network& network, int handle, std::vector<double>& beliefs) const;
  // The node's posterior as the network holds it; false where it holds
  // none or no distribution.
  static bool ReadPosterior(VRK_network& network, int handle, std::vector<double>& beliefs);
  // Updates the targets set, keeping out of the caller's log what the update
  // says: a refusal the extended range may overturn is no fault of the
  // search. The update's status; `reason` its message where it refused.
  static int QuietUpdate(VRK_network& network, std::string& reason);
  int Observe(VRK_network& network, int handle, int state) const;
  // Sets MAP node `index` to the state unless the evidence and the states
  // set so far rule it out (ruledOut true, the node left free with its
  // likelihoods): where the copy refuses the finding, and, under loopy
  // propagation (checkMoves_), where an update of every node then refuses
  // the evidence as impossible. An approximate update can give such a
  // state a belief above 0. Any other refusal is the search's, logged.
  int TryObserve(VRK_network& network, int index, int handle, int state, bool& ruledOut) const;
  // The greedy start: the MAP nodes in `order`, each fixed at its most
  // probable outcome given the evidence and the nodes fixed before it that
  // is not ruled out (config, by position in mapNodes); best_ the product of
  // their beliefs. kRuledOut where a node is left no possible outcome.
  int GreedyStart(VRK_network& network, const VRK_intArray& mapNodes, const std::vector<int>& order,
                  VRK_intArray& config);
  // Sets MAP node `index` to the first of `states` that is not ruled out
  // (TryObserve); `placed` is that state, or -1 when each is ruled out, and
  // the node then takes `fallback` again (-1: it stays free). The status of
  // a refusal that is no answer.
  int PlaceFirstPossible(VRK_network& network, int index, int handle, const std::vector<int>& states, int fallback,
                         int& placed) const;
  // The node's states by falling belief; beliefs within rounding of each
  // other (kRounding) count as equal and keep state order, so that the
  // rounding of the update, which follows the shape of the network and so
  // the order its nodes were created in, does not choose among them.
  // `above`: only states whose belief is above it.
  static std::vector<int> StatesByBelief(const std::vector<double>& beliefs, double above = -1);
  static constexpr double kRounding = 1e-12;
  // Entropies (in nats) closer than this are equal but for rounding.
  static constexpr double kEntropyTolerance = 1e-10;
  // The code of a finding refused because the other evidence rules it out
  // (a contradiction of what it implies, or an outcome its table gives
  // probability 0 under the parents' evidence); and of an update that
  // finds the evidence impossible (loopy propagation's, the exact ones').
  static constexpr int kRuledOut = -26;
  static constexpr int kSamplerRefusal = -5;
  static constexpr int kEvidenceImpossible = -43;
  bool checkMoves_ = false;
  // Takes away the finding the search set on MAP node `index` and gives the
  // node its likelihoods again.
  int Release(VRK_network& network, int index, int handle) const;
  // The annealing passes the best configuration it met to this climb, yet
  // its proposals are random draws: the one state of a node that would
  // improve that configuration may never have been drawn. From there the
  // climb sweeps the MAP nodes, each moved to its most probable state given
  // the rest when that raises the probability, until a sweep moves none (at
  // most iStopSteps + 1 sweeps, so that an approximate belief update, whose
  // noise can look like a gain, cannot keep it going). A move from a state
  // the update gives no probability is not made. best_ and bestConfig_
  // become its end point (best_ the product of the gains of the moves that
  // led there, its exponent kept apart); the network holds that
  // configuration.
  int Climb(VRK_network& network, const VRK_intArray& mapNodes, VRK_progress* progress);
  // best_ becomes the probability of the configuration the network holds
  // given the evidence: the probability of the evidence with the
  // configuration (and the MAP nodes' likelihoods at it) over that without
  // it, each computed as VRK_network::ProbEvidence does; where either lies
  // below the smallest normal double, where the quotient would be rounding,
  // by the chain rule of exact beliefs (ChainRuleScore). The product of the
  // ratios of beliefs that the moves multiplied is only as good as the
  // update that gave them: a sampler's ratios are off by its error, one
  // whose current state had belief 0 made the product infinite, which the
  // search holds to 1, and a subnormal belief carries few digits. The
  // product stays only where neither way can be computed; Run refuses a
  // score that is no positive number rather than answer it.
  void FinalScore(VRK_network& network, const VRK_intArray& mapNodes, double evidenceProbability);
  // best_ becomes the product over the MAP nodes, in list order, of each
  // one's exact posterior belief in its outcome given the evidence and the
  // outcomes of the nodes before it (the network's algorithm where
  // VRK_bnAlgorithm::IsExact says it is exact, else clustering; each
  // posterior as Posterior gives it, in extended range where the update's
  // doubles fail); unchanged where an update fails. The product keeps its
  // exponent apart. The network is left holding the configuration.
  void ChainRuleScore(VRK_network& network, const VRK_intArray& mapNodes);

  // A climb step must raise the probability by more than this share: a
  // smaller gain is within the rounding of the belief update, and a climb
  // that followed it could go round in circles.
  static constexpr double kClimbGain = 1e-9;

  // best_ and bestConfig_ steer the schedule: they move only on a gain of
  // more than 1.00001 times. passed_ and passedConfig_ are the most
  // probable configuration the search has been in. The probabilities keep
  // their exponent apart: those of many nodes fall below every double, and
  // a search that read them as 0 could tell no configuration from another.
  VRK_wideNumber best_;
  VRK_intArray bestConfig_;
  // The likelihoods each MAP node held when the search began, as set and
  // as scaled (unset for none).
  std::vector<VRK_likelihoodPair> likelihoods_;
  VRK_wideNumber passed_;
  VRK_intArray passedConfig_;
  double speed_ = 0.8;
  double Tinit_ = 0.99;
  int numCycle_ = 1;
  int iReheatSteps_ = 10;
  int iStopSteps_ = 20;
  double kReheat_ = 0.1;
  double boltzmann_ = 1.0;
  std::vector<double> history_;
  double maxHeat_ = 0;
  double Tbest_ = 0.99;
  VRK_randGen rand_;
};

#endif
