/*
 * Solves a small influence diagram by exhaustive summation. Sum walks the configurations that
 * agree with an Assignment and weights each by tables and likelihoods; Mass and ExpectedUtility
 * are built on it, and Induction recurses over them to value a policy. BestPolicyChoice instead
 * compares weighted utility sums, fixing decisions from last to first. Fixed outcomes travel in
 * the Assignment, where -1 means free, so a function that changes the caller's copy has to restore
 * it.
 */
#include "support/influence_enumeration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarsk_test {

// Mixed-radix index with the first parent most significant: parents of 2 and 3 outcomes at 1 and 2
// give 1 * 3 + 2 = 5. A node without parents gets row 0.
int Row(const InfluenceModel& m, const InfluenceModel::Node& n, const std::vector<int>& full) {
  int row = 0;
  for (int p : n.parents) row = row * m.nodes[static_cast<size_t>(p)].outcomes + full[static_cast<size_t>(p)];
  return row;
}

// Sums over every configuration that agrees with the fixed outcomes: the
// product of the chance nodes' tables, free decisions counting as uniform
// chance nodes, times f of the configuration.
double Sum(const InfluenceModel& m, const Assignment& fixed, const std::function<double(const std::vector<int>&)>& f) {
  std::vector<int> free, full(m.nodes.size(), 0);
  for (size_t i = 0; i < m.nodes.size(); i++) {
    // Utility nodes have no outcome to enumerate; their slot in full stays 0 and they never join
    // the free list.
    if (m.nodes[i].type == 8) continue;
    if (fixed[i] >= 0)
      full[i] = fixed[i];
    else
      free.push_back(static_cast<int>(i));
  }
  double total = 0;
  for (;;) {
    double w = 1;
    for (size_t i = 0; i < m.nodes.size() && w != 0; i++) {
      const InfluenceModel::Node& n = m.nodes[i];
      if (n.type == 18 && !m.controlled[i]) w *= n.table[static_cast<size_t>(Row(m, n, full) * n.outcomes + full[i])];
      // A fixed decision contributes a factor of 1, so the sums for its different choices stay
      // comparable.
      if (n.type == 17 && fixed[i] < 0) w /= n.outcomes;
      if (!m.likelihoods[i].empty()) w *= m.likelihoods[i][static_cast<size_t>(full[i])];
    }
    // Configurations of weight 0 are skipped, so f is not called for them.
    if (w != 0) total += w * f(full);
    // Advances full like an odometer, the first free node fastest. A carry past the last free node
    // ends the walk; with nothing free, the single configuration is summed once.
    size_t k = 0;
    for (; k < free.size(); k++) {
      int i = free[k];
      if (++full[static_cast<size_t>(i)] < m.nodes[static_cast<size_t>(i)].outcomes) break;
      full[static_cast<size_t>(i)] = 0;
    }
    if (k == free.size()) break;
  }
  return total;
}

double Mass(const InfluenceModel& m, const Assignment& fixed) {
  return Sum(m, fixed, [](const std::vector<int>&) { return 1.0; });
}

// The utility of a configuration: of one utility node, or (-1) the sum of
// them all.
double Utility(const InfluenceModel& m, int which, const std::vector<int>& full) {
  if (which < 0 && m.total) return m.total(full);
  double total = 0;
  for (int k : m.utilities) {
    const InfluenceModel::Node& u = m.nodes[static_cast<size_t>(k)];
    if (which < 0 || which == k) total += u.table[static_cast<size_t>(Row(m, u, full))];
  }
  return total;
}

// E[U | fixed] of one utility node or of their sum; false when the fixed
// outcomes have probability 0.
bool ExpectedUtility(const InfluenceModel& m, const Assignment& fixed, double& out, int which) {
  double z = Mass(m, fixed);
  if (z == 0) return false;
  // Dividing by the mass cancels the scale of the likelihoods and the uniform factors of free
  // decisions.
  out = Sum(m, fixed, [&](const std::vector<int>& full) { return Utility(m, which, full); }) / z;
  return true;
}

// Backward induction over the list of nodes observed or chosen in order:
// the value of the best policy from here on given the outcomes fixed so far.
bool Induction(const InfluenceModel& m, const std::vector<int>& list, size_t at, Assignment& fixed, double& out) {
  if (at == list.size()) return ExpectedUtility(m, fixed, out);
  int x = list[at];
  const InfluenceModel::Node& n = m.nodes[static_cast<size_t>(x)];
  if (n.type == 17) {
    bool any = false;
    for (int c = 0; c < n.outcomes; c++) {
      fixed[static_cast<size_t>(x)] = c;
      double v = 0;
      bool defined = Induction(m, list, at + 1, fixed, v);
      // The first defined choice is taken whatever its value, so a policy worth less than 0 is
      // still found. With no defined choice, out is left alone.
      if (defined && (!any || v > out)) out = v;
      any = any || defined;
    }
    // Frees the node again, so the caller gets its Assignment back as it was.
    fixed[static_cast<size_t>(x)] = -1;
    return any;
  }
  double z = Mass(m, fixed);
  if (z == 0) return false;
  out = 0;
  for (int o = 0; o < n.outcomes; o++) {
    fixed[static_cast<size_t>(x)] = o;
    // p is the outcome's probability given what is fixed so far. An outcome of probability 0 is
    // not followed, because the recursion would have no expectation to return.
    double p = Mass(m, fixed) / z, v = 0;
    if (p > 0) {
      EXPECT_TRUE(Induction(m, list, at + 1, fixed, v)) << "a possible outcome leads nowhere";
      out += p * v;
    }
  }
  fixed[static_cast<size_t>(x)] = -1;
  return true;
}

int BestPolicyChoice(const InfluenceModel& m, const std::vector<int>& decisions, Assignment fixed) {
  if (decisions.empty() || Mass(m, fixed) == 0) return -1;
  // Gathers each node the utility reads once. With a total function set, the utility nodes' own
  // parents are left out and totalInputs stands alone.
  std::vector<int> parents = m.totalInputs;
  for (int u : m.total ? std::vector<int>() : m.utilities)
    for (int p : m.nodes[static_cast<size_t>(u)].parents)
      if (std::find(parents.begin(), parents.end(), p) == parents.end()) parents.push_back(p);
  double lowest = 0;
  bool first = true;
  // The lowest utility is subtracted from each score below, which keeps scores from going
  // negative: with utilities -20 and 100, they count as 0 and 120.
  ForEach(m, parents, Assignment(m.nodes.size(), 0), [&](const Assignment& a) {
    double u = Utility(m, -1, a);
    if (first || u < lowest) lowest = u;
    first = false;
  });
  bool utilityHeard = true;
  int choice = -1;
  for (size_t i = decisions.size(); i-- > 0;) {
    int d = decisions[i];
    int outcomes = m.nodes[static_cast<size_t>(d)].outcomes;
    std::vector<double> score, chance;
    for (int c = 0; c < outcomes; c++) {
      fixed[static_cast<size_t>(d)] = c;
      chance.push_back(Mass(m, fixed));
      score.push_back(utilityHeard ? Sum(m, fixed, [&](const std::vector<int>& full) { return Utility(m, -1, full) - lowest; })
                                   : 0.0);
    }
    double top = *std::max_element(score.begin(), score.end());
    // Once cleared, the flag stays false for the earlier decisions, which then compare chance
    // instead of score.
    if (!(top > 0)) utilityHeard = false;
    const std::vector<double>& by = utilityHeard ? score : chance;
    top = *std::max_element(by.begin(), by.end());
    int near = 0;
    for (int c = 0; c < outcomes; c++) {
      if (by[static_cast<size_t>(c)] == top) choice = c;
      // The top choice counts itself, so near is 1 when the winner is clear and more when another
      // comes close.
      if (top - by[static_cast<size_t>(c)] <= 1e-7 * std::abs(top)) near++;
    }
    if (near > 1) return -1;
    fixed[static_cast<size_t>(d)] = choice;
  }
  // The loop ended on decisions[0], so this is the choice of the first decision.
  return choice;
}

// Calls visit with every assignment of the listed nodes (others as in base).
void ForEach(const InfluenceModel& m, const std::vector<int>& nodes, Assignment base,
             const std::function<void(const Assignment&)>& visit) {
  for (int i : nodes) base[static_cast<size_t>(i)] = 0;
  for (;;) {
    visit(base);
    size_t k = 0;
    for (; k < nodes.size(); k++) {
      size_t i = static_cast<size_t>(nodes[k]);
      if (++base[i] < m.nodes[i].outcomes) break;
      base[i] = 0;
    }
    if (k == nodes.size()) return;
  }
}

}  // namespace tarsk_test
