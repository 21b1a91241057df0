// Small influence diagrams whose solutions are worked out by hand in the
// tests that use them.
#ifndef TARSK_TESTS_SUPPORT_INFLUENCE_DIAGRAMS_H
#define TARSK_TESTS_SUPPORT_INFLUENCE_DIAGRAMS_H

#include <vector>

#include "network/network.h"

namespace tarsk_test {

// D in {a, b}; C in {c1, c2} with P = (0.3, 0.7); U(D, C) with U(a, c1) = 100,
// U(a, c2) = -20 and U(b, .) = 10. Without information EU(a) = 16 and
// EU(b) = 10; with C observed before D (the arc C -> D) the best choice is a
// after c1 (100 against 10) and b after c2 (10 against -20), worth
// 0.3 * 100 + 0.7 * 10 = 37, so observing C is worth 37 - 16 = 21.
struct OneDecisionDiagram {
  explicit OneDecisionDiagram(bool observed);
  VRK_network net;
  int d, c, u;
};

}  // namespace tarsk_test

#endif
