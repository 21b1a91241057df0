// The weights of noisy-adder and DeMorgan nodes as the native readers take
// them: each weight the definition's own setter would refuse is refused on
// reading too, so that a file cannot give a node what no call could (a
// noisy-adder weight of 0 or NaN that a reader turned into 1, an infinite
// one that makes every column NaN, a DeMorgan weight of -0.5 that the node
// then uses and writes back).
#ifndef TARSK_FORMATS_NATIVE_WEIGHT_CHECKS_H
#define TARSK_FORMATS_NATIVE_WEIGHT_CHECKS_H

#include <string>
#include <vector>

// Empty when every weight is a finite number above 0 (what
// VRK_noisyAdder::SetParentWeight takes); otherwise what is wrong with the
// first one that is not: "weight 3 is 0; a noisy-adder weight must be a
// finite number above 0". Weights count from 1, the leak's last.
std::string VRK_adderWeightFault(const std::vector<double>& weights);
// The same for DeMorgan weights, which VRK_demorgan::SetParentWeight takes
// from 0 to 1.
std::string VRK_demorganWeightFault(const std::vector<double>& weights);
// The same for CAST weights, positive or negative, which VRK_cast::SetWeight
// takes from -1 to 1.
std::string VRK_castWeightFault(const std::vector<double>& weights);

#endif
