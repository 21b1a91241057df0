// Scores and tables of a structure counted straight from discrete records,
// for tests of the structure learners: the BDeu family score with the
// structure prior, the tables the learners count (frequencies, a row with a
// zero count first getting 1/n in every cell), the conditional mutual
// information that tree-augmented naive Bayes weighs, the G-squared test of
// independence, and the best spanning tree by trying every tree. Written from the documented formulas, apart
// from the engine's counting code.
#ifndef TARSK_TESTS_SUPPORT_STRUCTURE_SCORE_ORACLE_H
#define TARSK_TESTS_SUPPORT_STRUCTURE_SCORE_ORACLE_H

#include <utility>
#include <vector>

namespace tarsk_test {

// cells[v][r]: the state of variable v in record r, -1 for a missing cell;
// states[v]: its number of states.
struct CountedRecords {
  std::vector<std::vector<int>> cells;
  std::vector<int> states;
  int Records() const { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
};

// The BDeu log marginal likelihood of the child given the parents (prior
// count ess / (r q) per cell, natural logarithms) plus the log structure
// prior: ln p for each parent and ln (1 - p) for each of the other n - 1 - k
// variables that could have been one.
double BdeuFamilyScore(const CountedRecords& data, int child, const std::vector<int>& parents, double ess,
                       double linkProbability);

// The child's table given the parents in the order given (the first
// slowest, the child's own states fastest), counted from the complete
// records: frequencies, except that a row with some state never counted
// first gets 1/n added to each of its n cells (a row no record reaches is
// uniform).
std::vector<double> CountedTable(const CountedRecords& data, int child, const std::vector<int>& parents);

// N times the mutual information (bits) of x and y given c.
double ConditionalMutualInformationBits(const CountedRecords& data, int x, int y, int c);

// The upper tail of the chi-square distribution with df degrees of freedom
// at x (the regularized upper incomplete gamma Q(df / 2, x / 2)), to about
// 1e-14.
double ChiSquareUpperTail(double df, double x);

// The p-value of G-squared for the independence of x and y given the set S
// on the complete records, with the textbook degrees of freedom (X - 1)
// (Y - 1) times the configurations of S.
double GSquaredPValue(const CountedRecords& data, int x, int y, const std::vector<int>& S);

// The largest total weight of a spanning tree over m vertices, every tree
// tried (m to the m - 2 of them: keep m small); weight(a, b) for a < b.
double BestSpanningTreeWeight(int m, const std::vector<std::vector<double>>& weight);

}  // namespace tarsk_test

#endif
