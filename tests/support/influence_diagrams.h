// Small influence diagrams whose solutions are worked out by hand in the
// tests that use them.
#ifndef TARSK_TESTS_SUPPORT_INFLUENCE_DIAGRAMS_H
#define TARSK_TESTS_SUPPORT_INFLUENCE_DIAGRAMS_H

#include <string>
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

// H hidden with P = (0.6, 0.4); D1 chooses whether to test (outcome 0) or
// not (1); X is the test's result, seen before D2 (act 0 or wait 1); the
// utility U depends on D1, H and D2. The tables are public so that tests can
// work the solution out by hand.
struct TestAndActDiagram {
  TestAndActDiagram();
  // P(h), P(x | h, d1) and U(d1, h, d2).
  static constexpr double pH[2] = {0.6, 0.4};
  static constexpr double pX[2][2][2] = {{{0.9, 0.1}, {0.5, 0.5}}, {{0.2, 0.8}, {0.5, 0.5}}};
  static constexpr double u[2][2][2] = {{{45, -5}, {-35, -5}}, {{50, 0}, {-30, 0}}};
  // P(x | d1) and P(h | d1, x) by Bayes.
  static double ProbX(int d1, int x);
  static double PosteriorH(int d1, int x, int h);
  VRK_network net;
  int h, d1, x, d2, ut;
};

// An update as its caller sees it: the status and every message the call's
// capture holds (what the binding raises with a refusal), whatever Logger
// each went to.
struct SeenUpdate {
  int status;
  std::vector<std::string> messages;
};
SeenUpdate UpdateAsSeen(VRK_network& network);

}  // namespace tarsk_test

#endif
