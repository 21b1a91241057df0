// Where the extended-range tables do not fit, an exact update whose doubles
// only underflowed answers with the doubles, which nothing vouches for: it
// says so in the log, and no entry of it reads 0 (impossible) unless the
// tables' zeros show the outcome impossible.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"
#include "support/oracle_checks.h"

namespace unvouched_answer_test {

namespace {

// Binary roots X0..X(n-1), the first two thirds (1 - tiny, tiny) and the
// rest (0.7, 0.3), and three children that are 1 exactly when all their
// parents are: CAB over the first two thirds, CBC over the last two, CAC
// over the first and the last. With `never`, a child Z of the last root
// that is never 1. P(CAB = 1) = tiny^(2n/3).
struct Conjunctions {
  Conjunctions(int n, double tiny, bool never) {
    for (int i = 0; i < n; i++)
      roots.push_back(tarsk_test::AddCpt(net, ("X" + std::to_string(i)).c_str(), 2, {},
                                         i < 2 * n / 3 ? std::vector<double>{1 - tiny, tiny}
                                                       : std::vector<double>{0.7, 0.3}));
    const int third = n / 3;
    const auto from = roots.begin();
    cab = Child("CAB", std::vector<int>(from, from + 2 * third));
    cbc = Child("CBC", std::vector<int>(from + third, roots.end()));
    std::vector<int> ac(from, from + third);
    ac.insert(ac.end(), from + 2 * third, roots.end());
    cac = Child("CAC", ac);
    if (never) z = tarsk_test::AddCpt(net, "Z", 2, {roots.back()}, {1, 0, 1, 0});
  }
  int Child(const char* id, const std::vector<int>& parents) {
    const int h = tarsk_test::AddCpt(net, id, 2);
    for (int p : parents) EXPECT_EQ(net.AddArc(p, h), 0);
    std::vector<double> table;
    const size_t rows = size_t{1} << parents.size();
    for (size_t r = 0; r < rows; r++) {
      table.push_back(r + 1 == rows ? 0 : 1);
      table.push_back(r + 1 == rows ? 1 : 0);
    }
    EXPECT_EQ(net.GetNode(h)->GetDefinition()->SetDefinition(table), 0);
    return h;
  }
  VRK_network net;
  std::vector<int> roots;
  int cab = -1, cbc = -1, cac = -1, z = -1;
};

// Whether the log holds a warning (code 0) that says the beliefs may be
// inexact.
bool WarnedInexact(VRK_network& net) {
  VRK_logger* log = net.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    if (log->GetError(i) == 0 &&
        std::string(log->GetErrorMessage(i)).find("The beliefs may be inexact") != std::string::npos)
      return true;
  return false;
}

}  // namespace

// 27 roots: the extended-range tree would hold more than 2^27 entries. CAB
// = 1 has probability 1e-360, below the smallest double: the doubles read
// 0, which is possible, so it reads the smallest double; Z = 1 is
// impossible and reads 0. CBC = 1 and CAC = 1 have probability 1e-180 x
// 0.3^9 = 1.9683e-185 each, and every root keeps its prior. (The clique
// engine, code 10, takes 18 s over this network's clique of 2^28 entries;
// what follows its doubles' answer is the same code as here.)
TEST(UnvouchedAnswer, APossibleOutcomeTheDoublesLostReadsTheSmallestDoubleAndAnImpossibleOneZero) {
  for (unsigned code : {0u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    Conjunctions c(27, 1e-20, true);
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(c.net, code), 0) << where << ": " << c.net.GetLogger()->GetLastErrorMessage();
    EXPECT_TRUE(WarnedInexact(c.net)) << where;
    EXPECT_EQ(tarsk_test::ValueOf(c.net, c.cab), (std::vector<double>{1, DBL_TRUE_MIN})) << where;
    EXPECT_EQ(tarsk_test::ValueOf(c.net, c.z), (std::vector<double>{1, 0})) << where;
    for (int h : {c.cbc, c.cac}) {
      const std::vector<double> v = tarsk_test::ValueOf(c.net, h);
      EXPECT_NEAR(v[1] / 1.9683e-185, 1.0, 1e-12) << where;
    }
    for (size_t i = 0; i < c.roots.size(); i++) {
      const std::vector<double> v = tarsk_test::ValueOf(c.net, c.roots[i]);
      EXPECT_NEAR(v[1], i < 18 ? 1e-20 : 0.3, i < 18 ? 1e-32 : 1e-15) << where << " X" << i;
    }
  }
}

// The same shape where the extended range fits (12 roots, the first 8 at
// 1e-40): P(CAB = 1) = 1e-320, answered exactly and without a warning.
TEST(UnvouchedAnswer, WhereTheExtendedRangeFitsItAnswersTheSameShapeExactly) {
  for (unsigned code : {0u, 10u, 11u, 12u}) {
    const std::string where = "code " + std::to_string(code);
    Conjunctions c(12, 1e-40, true);
    ASSERT_EQ(tarsk_test::UpdateWithAlgorithm(c.net, code), 0) << where << ": " << c.net.GetLogger()->GetLastErrorMessage();
    EXPECT_FALSE(WarnedInexact(c.net)) << where;
    const std::vector<double> v = tarsk_test::ValueOf(c.net, c.cab);
    EXPECT_EQ(v[0], 1.0) << where;
    EXPECT_EQ(v[1], 1e-320) << where;
    EXPECT_EQ(tarsk_test::ValueOf(c.net, c.z), (std::vector<double>{1, 0})) << where;
  }
}

}  // namespace unvouched_answer_test
