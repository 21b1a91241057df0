// What a diagnosis session's ranking must answer, by brute force: every
// probability summed from the joint distribution of all nodes, weighed by
// the network's findings and likelihoods, and each measure from its
// formula over those probabilities; the cost charged a test is the
// expectation of its cost table over its cost parents given the evidence.
#ifndef TARSK_TESTS_SUPPORT_DIAG_BRUTE_H
#define TARSK_TESTS_SUPPORT_DIAG_BRUTE_H

#include <utility>
#include <vector>

#include "decision/diag_types.h"
#include "network/network.h"

namespace tarsk_test {

typedef std::vector<std::pair<int, int>> Findings;

// The joint of all nodes of a small network and what the checks read from
// it.
class DiagBrute {
 public:
  explicit DiagBrute(VRK_network& net);

  // The node's outcome in the joint's entry `index`.
  int Coordinate(size_t index, int node) const;

  // The joint weighed by the evidence on the network and the findings given.
  std::vector<double> Weights(const Findings& extra) const;

  // The joint distribution of the nodes (last fastest) under the weights;
  // empty when they hold no mass.
  std::vector<double> JointOver(const std::vector<double>& w, const std::vector<int>& nodes) const;

  std::vector<double> Marginal(const std::vector<double>& w, int node) const { return JointOver(w, {node}); }

 private:
  size_t Position(int node) const;
  void Restrict(std::vector<double>& w, int node, int outcome) const;

  VRK_network& net_;
  std::vector<int> handles_;
  std::vector<int> sizes_;
  std::vector<size_t> strides_;
  std::vector<double> prior_;
};

// How often the cost checks met each kind of cost parent.
struct CostTally {
  int rows = 0, openParents = 0, severalOpen = 0, fixedParents = 0, notAvailable = 0, notAvailableNow = 0;
  int groups = 0;  // test groups drawn
};

// The charged cost of a test by brute force: its cost table over the
// cost parents, those with evidence (found or implied) fixed, a test group
// fixed at its outcome 1, the others weighed by their joint posterior;
// entries not available left out, entries below 0 counted as 0; plus the
// cost of each test group above it none of whose observations is made.
// `available` says whether some entry with weight is available; `dropped`
// whether every entry that matches the parents' evidence is not available.
double ExpectedCost(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w, int test, bool& available,
                    bool& dropped, CostTally* tally = nullptr);

// The entropy of the probabilities of the kept entries with the rest of the
// mass as one more, in bits; below 1e-11 bits for one entry (rounding of a
// certain outcome) SingleEntropy is 0, as the rankings count it.
double EntropyWithRest(const std::vector<double>& kept);
double SingleEntropy(double p);

// The distances of the 0x100 family, from their formulas.
double DistanceByFormula(unsigned code, const std::vector<double>& u, const std::vector<double>& v);
// The certainty measures 0x41 and 0x81.
double CertaintyByFormula(unsigned code, const std::vector<double>& x);

// What one row of a ranking must hold.
struct ExpectedRow {
  bool noCost = false;   // not rated: no cost available given the evidence
  bool dropped = false;  // every entry matching the fixed cost parents is not available
  double cost = 0;
  bool judged = true;  // false where the measure is rounding magnified (0x200 near a certain fault)
  double measure = 0;
  bool signedMeasure = false;
  bool tie = false;  // changes of equal size and opposite sign leave the sign to rounding
  bool strengthGiven = false;
  double strength = -1;
  double value = 0;
};

// The row of `test` in a ranking with the code (a single-fault code reads
// the first pursued fault only) and the weight of costs `alpha`, given the
// network's evidence (`w0`, DiagBrute::Weights({})); a test outcome of
// probability 0 is not tried and leaves the faults at their priors.
ExpectedRow ExpectRow(VRK_network& net, const DiagBrute& brute, const std::vector<double>& w0, unsigned code,
                      const std::vector<VRK_diagFault>& pursued, int test, double alpha, CostTally* tally = nullptr);

// Expects the row to be what ExpectRow says (within 1e-9).
void CheckRow(const VRK_diagTestResult& row, const ExpectedRow& expected, int test);

}  // namespace tarsk_test

#endif
