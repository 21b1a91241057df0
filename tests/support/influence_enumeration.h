// Expected utilities and best policies of a small influence diagram worked
// out by brute force: the joint distribution is summed over every
// configuration of all its nodes, free decisions counting as uniform chance
// nodes, and a backward induction over the nodes observed or chosen in order
// takes the best choice of each decision. The model is the test's own
// description of the diagram, independent of the engine's tables.
#ifndef TARSK_TESTS_SUPPORT_INFLUENCE_ENUMERATION_H
#define TARSK_TESTS_SUPPORT_INFLUENCE_ENUMERATION_H

#include <functional>
#include <vector>

namespace tarsk_test {

// The diagram as the test built it: nodes in a topological order, with the
// tables the test chose.
struct InfluenceModel {
  struct Node {
    int handle;
    int type;  // 18 chance, 17 decision, 8 utility
    int outcomes;
    std::vector<int> parents;  // indices into nodes
    std::vector<double> table;
  };
  std::vector<Node> nodes;
  std::vector<int> decisions;  // indices, in order
  std::vector<int> utilities;  // indices
  // The evidence of the moment: likelihoods per node (empty: none), and
  // whether the node's outcome is set from outside (its own table then does
  // not apply). Both sized as nodes.
  std::vector<std::vector<double>> likelihoods;
  std::vector<bool> controlled;
  // When set, the utility the policies follow in place of the sum of the
  // utility nodes (a diagram whose utilities MAU nodes combine), and the
  // nodes it reads.
  std::function<double(const std::vector<int>&)> total;
  std::vector<int> totalInputs;
};

// Outcome per node index, -1 free.
typedef std::vector<int> Assignment;

// The row of the node's table that the full configuration selects.
int Row(const InfluenceModel& m, const InfluenceModel::Node& n, const std::vector<int>& full);

// Sums over every configuration that agrees with the fixed outcomes: the
// product of the chance nodes' tables, free decisions counting as uniform
// chance nodes, times f of the configuration.
double Sum(const InfluenceModel& m, const Assignment& fixed, const std::function<double(const std::vector<int>&)>& f);

// The probability of the fixed outcomes (unnormalised by the evidence).
double Mass(const InfluenceModel& m, const Assignment& fixed);

// The utility of a configuration: of one utility node (its index), or (-1)
// the sum of them all (the model's total when it has one).
double Utility(const InfluenceModel& m, int which, const std::vector<int>& full);

// E[U | fixed] of one utility node or of their sum; false when the fixed
// outcomes have probability 0.
bool ExpectedUtility(const InfluenceModel& m, const Assignment& fixed, double& out, int which = -1);

// Backward induction over the list of nodes observed or chosen in order,
// from position at: the value of the best policy from there on given the
// outcomes fixed so far; false when the fixed outcomes are impossible.
bool Induction(const InfluenceModel& m, const std::vector<int>& list, size_t at, Assignment& fixed, double& out);

// The choice the best-policy algorithm recommends for the first of the
// decisions (indices in the order it takes them, none of them fixed): from
// the last to the first, each decision takes the choice c of the largest sum,
// over the configurations that agree with the fixed outcomes and with c (the
// later decisions fixed to their choices whatever they observe, the earlier
// ones uniform), of the weight times the summed utility above the lowest
// that the utility tables together can give; once that sum is 0 for every
// choice (the utility then says nothing), this and every earlier decision
// take the choice of the largest weight. -1 when two choices of a decision
// come within a relative 1e-7 of the largest (a tie, or one that rounding
// in the algorithm may break either way) or the fixed outcomes are impossible.
int BestPolicyChoice(const InfluenceModel& m, const std::vector<int>& decisions, Assignment fixed);

// Calls visit with every assignment of the listed nodes (others as in base).
void ForEach(const InfluenceModel& m, const std::vector<int>& nodes, Assignment base,
             const std::function<void(const Assignment&)>& visit);

}  // namespace tarsk_test

#endif
