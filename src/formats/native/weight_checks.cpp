/*
 * Runs the weights of a node through the validity test of its own definition class and words the
 * first refusal as a message.
 */
#include "formats/native/weight_checks.h"

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/noisy_adder.h"
#include "foundation/number_text.h"

namespace {

// An empty result means no fault, which is also what an empty list gives. For adder weights {1, 0,
// 0} index 0 passes and index 1 stops the loop, giving "weight 2 is 0; ...".
std::string Fault(const std::vector<double>& weights, bool (*valid)(double), const char* rule) {
  for (size_t i = 0; i < weights.size(); i++) {
    if (valid(weights[i])) continue;
    std::string text = "weight " + std::to_string(i + 1) + " is ";
    VRK_appendShortest(text, weights[i]);
    return text + "; " + rule;
  }
  return std::string();
}

}  // namespace

std::string VRK_adderWeightFault(const std::vector<double>& weights) {
  return Fault(weights, &VRK_noisyAdder::IsValidWeight, "a noisy-adder weight must be a finite number above 0");
}

std::string VRK_demorganWeightFault(const std::vector<double>& weights) {
  return Fault(weights, &VRK_demorgan::IsValidWeight, "a DeMorgan weight must be a number from 0 to 1");
}

std::string VRK_castWeightFault(const std::vector<double>& weights) {
  return Fault(weights, &VRK_cast::IsValidWeight, "a CAST weight must be a number from -1 to 1");
}
