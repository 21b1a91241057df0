// An unrolled influence diagram written out by the test as one diagram, in
// the order of time, and its solution checked against backward induction
// over it: every policy cell of Cooper's algorithm, and the choice and the
// refusals of the best-policy algorithm.
#ifndef TARSK_TESTS_SUPPORT_SLICE_INDUCTION_H
#define TARSK_TESTS_SUPPORT_SLICE_INDUCTION_H

#include <map>
#include <vector>

#include "network/network.h"
#include "support/influence_enumeration.h"

namespace tarsk_test {

// The diagram as the test wrote it out: the model, each unrolled handle's
// node index in it (`of`), the evidence, and the nodes observed or chosen
// in the order of time.
struct Written {
  InfluenceModel model;
  std::map<int, int> of;
  Assignment evidence;
  std::vector<int> order;

  // Adds a node (type 18 chance, 17 decision, 8 utility) standing for the
  // unrolled handle; decisions must be added in the order of time.
  int Add(int handle, int type, std::vector<int> parents, std::vector<double> table);
  // Once every node is in, with the evidence (node index, outcome): what is
  // known at each decision, in the order of the decisions: its parents not
  // known yet, then the decision itself; what has evidence is known from
  // the start.
  void Close(const std::map<int, int>& known);
  // The decisions without evidence, in the order of time.
  std::vector<int> FreeDecisions() const;
};

// Every policy cell of every decision of the solved unrolled network against
// the backward induction: a decision with a policy is indexed only by what is
// known before it, and each cell of a possible configuration holds the best
// value of its choice; a decision without a policy is one whose choice does
// not matter. Answers how many policies were checked.
int CheckPolicies(VRK_network& unrolled, const Written& w);

// The best-policy algorithm on a copy of the unsolved unrolled network: it
// answers a diagram whose decisions are all made (the expected utility of
// those choices, refused only for impossible evidence), and otherwise
// recommends a choice for the first decision in time without evidence when
// each of that decision's parents (what it observes, and the decisions
// before it) has evidence, and refuses, naming it and changing nothing, when
// one of them is uncertain given the evidence; a parent whose outcome the
// evidence makes certain may count either way (the algorithm counts only
// outcomes implied through tables of 0 and 1 entries). The choice is the one
// its rule gives (BestPolicyChoice); every other decision is left without a
// value. Answers whether a choice was compared.
bool CheckBestPolicy(const VRK_network& unsolved, const Written& w);

}  // namespace tarsk_test

#endif
