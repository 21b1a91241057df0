// VRK_voiRounding: what of a value of information is rounding, and how to
// keep it small.
//
// The value is the difference of two expected utilities that two solves of
// the diagram reach as sums of the same products in other orders. Where the
// observations change no choice it is 0, and comes out as a few units in the
// last place of those sums, of either sign. A constant added to a utility
// table is carried through every one of them: with utilities near 1e15 a
// unit in the last place is 0.125, and a share of the expected utilities as
// large as the rounding cannot tell a value of 0.5 from none.
//
// Prepare, before the solves, takes from each utility table of the working
// copy its least entry, where the total utility counts the table with the
// same weight whatever the decisions choose (once for a terminal utility
// node, by constant weights of MAU nodes below it): every expected utility
// then falls by the same amount and every difference stays as it was,
// while the sums hold no more than the spread of each table. A utility that
// a MAU node weighs by the choice of a decision keeps its table, as the
// amount would then depend on that choice.
//
// Value reads a difference as 0 only where it lies within the rounding of
// the two sums: n * eps * (sum of the magnitudes of the terms of each). With
// every utility table shifted and no MAU node, every term is a probability times
// a utility of at least 0, and each expected utility is itself the sum of
// the magnitudes of its terms; otherwise the magnitude is bounded by the
// largest total utility the tables can give (an expected utility is an
// average of such totals), or, for a MAU expression that is not affine in
// its utilities, taken as the expected utility's own size.
#ifndef TARSK_DECISION_VOI_ROUNDING_H
#define TARSK_DECISION_VOI_ROUNDING_H

#include <vector>

class VRK_mau;
class VRK_network;

class VRK_voiRounding {
 public:
  // Shifts the utility tables of the working copy that the total counts
  // alike, the copy having passed the probability check (every utility
  // finite), and measures it.
  // The auxiliary decision is counted whether or not it is there yet.
  void Prepare(VRK_network& copy);
  // The value of observing, given the informed and uninformed expected
  // utilities of one configuration: their difference, or 0 where that lies
  // within their rounding.
  double Value(double informed, double uninformed) const;

 private:
  // Sum of the magnitudes of the terms of an expected utility.
  double Magnitude(double expected) const;
  // Takes the least entry off a utility table: false when the
  // table keeps an entry below 0 (a shifted entry would overflow or read as
  // the undefined marker, and the table is left as it is).
  static bool Shift(VRK_network& copy, int handle);
  // Per handle, whether the node is a utility or MAU node that the total
  // utility counts with the same weight whatever the decisions choose.
  static void CountedAlike(VRK_network& copy, std::vector<char>& alike);
  // The number of configurations of the MAU node's decision parents.
  static int MauCells(const VRK_network& copy, const VRK_mau& mau);
  // The largest total utility the tables can give in size, infinite when a
  // MAU node is no affine combination of its utilities.
  static double TotalMagnitude(VRK_network& copy);

  // n * eps, n bounding the roundings one term passes through.
  double units = 0;
  bool nonNegative = true;
  double totalMagnitude = 0;
};

#endif
