// EM and the validator at the edges of their input: a data set without
// records, columns kept by VRK_NOLEARN on complete data, slice copies that
// lack their node's anchor parents, and plate equation nodes matched to
// later slices. Expected tables are counted here by hand from the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em.h"
#include "learning/data/validator.h"
#include "learning/structure/bayesian_search.h"
#include "learning/structure/naive_bayes.h"
#include "learning/structure/pattern.h"
#include "learning/structure/pc.h"
#include "learning/structure/tan.h"
#include "network/network.h"
#include "network/node.h"
#include "support/data_rows.h"
#include "support/equation_helpers.h"
#include "support/learning_fixtures.h"
#include "support/network_builder.h"

namespace em_edge_cases_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::DataOfRows;
using tarsk_test::MatchInOrder;
using tarsk_test::TableOf;

std::vector<double> TemporalTableOf(VRK_network& net, int handle, int order) {
  const VRK_matrix* table = net.GetNode(handle)->GetDefinition()->GetTemporalDefinition(order);
  std::vector<double> out;
  if (table != nullptr)
    for (int i = 0; i < table->GetSize(); i++) out.push_back((*table)[i]);
  return out;
}

void ExpectNear(const std::vector<double>& got, const std::vector<double>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], expected[i], 1e-12) << what << " entry " << i;
}

std::string LastError(VRK_network& net) {
  return net.GetLogger()->GetNumberOfErrors() > 0 ? net.GetLogger()->GetLastErrorMessage() : "";
}

// A -> B with tables of their own, so that a change shows.
struct Pair {
  Pair() {
    a = AddCpt(net, "A", 2, {}, {0.3, 0.7});
    b = AddCpt(net, "B", 2, {a}, {0.9, 0.1, 0.2, 0.8});
  }
  VRK_network net;
  int a, b;
};

}  // namespace

// No records, no answer: every learner refuses (-1), the network keeps
// its tables (a random or uniform start is not left behind), and the
// validator runs nothing.
TEST(EmEdgeCases, NoRecordsAreRefusedByEveryLearnerAndTheValidator) {
  const std::string none =
      "EM: the data set has no records (none is stored): there is nothing to learn from, and the network keeps "
      "its tables";
  struct Start {
    const char* name;
    bool random, uniform;
  } starts[] = {{"random", true, false}, {"uniform", false, true}, {"as they are", false, false}};
  for (const Start& start : starts) {
    for (bool online : {false, true}) {
      SCOPED_TRACE(std::string(start.name) + (online ? " online" : " batch"));
      Pair p;
      VRK_dataset empty = DataOfRows({"A", "B"}, {});
      VRK_em em;
      em.randomizeParameters = start.random;
      em.uniformizeParameters = start.uniform;
      double score = 7;
      int status = online ? em.LearnTemporal(empty, p.net, MatchInOrder({p.a, p.b}), {}, &score, nullptr)
                          : em.Learn(empty, p.net, MatchInOrder({p.a, p.b}), {}, &score, nullptr);
      EXPECT_EQ(status, -1);
      EXPECT_EQ(LastError(p.net), none);
      EXPECT_EQ(score, 7);
      ExpectNear(TableOf(p.net, p.a), {0.3, 0.7}, "A");
      ExpectNear(TableOf(p.net, p.b), {0.9, 0.1, 0.2, 0.8}, "B");
    }
  }
  // Records stored, none visible.
  Pair p;
  VRK_dataset hidden = DataOfRows({"A", "B"}, {{0, 1}, {1, 1}, {1, 0}});
  hidden.SetRecordSubset({});
  EXPECT_EQ(VRK_em().Learn(hidden, p.net, MatchInOrder({p.a, p.b}), {}, nullptr, nullptr), -1);
  EXPECT_EQ(LastError(p.net),
            "EM: the data set has no records (its record subset is empty): there is nothing to learn from, and "
            "the network keeps its tables");
  ExpectNear(TableOf(p.net, p.b), {0.9, 0.1, 0.2, 0.8}, "B");

  // Equation nodes and continuous columns alike.
  VRK_network continuous;
  int x = tarsk_test::AddEquation(continuous, "x", "x = Normal(2, 3)");
  std::string before = tarsk_test::EquationText(continuous, x);
  VRK_dataset floats;
  floats.AddFloatVariable("x");
  EXPECT_EQ(VRK_em().Learn(floats, continuous, {VRK_dataMatch{x, 0, 0}}, {}, nullptr, nullptr), -1);
  EXPECT_EQ(LastError(continuous), none);
  EXPECT_EQ(tarsk_test::EquationText(continuous, x), before);

  // The validator: no run, so no results either.
  Pair v;
  VRK_dataset empty = DataOfRows({"A", "B"}, {});
  VRK_validator validator(v.net, empty, MatchInOrder({v.a, v.b}));
  ASSERT_EQ(validator.AddClassNode(v.b), 0);
  const std::string noValidation =
      "The data set has no records (none is stored): there is nothing to validate the network on";
  VRK_em em;
  EXPECT_EQ(validator.Test(nullptr), -1);
  EXPECT_EQ(LastError(v.net), noValidation);
  EXPECT_EQ(validator.LeaveOneOut(em, nullptr), -1);
  EXPECT_EQ(LastError(v.net), noValidation);
  EXPECT_EQ(validator.KFold(em, 2, 1, nullptr), -1);
  EXPECT_EQ(LastError(v.net), noValidation);
  std::vector<std::vector<int>> confusion;
  EXPECT_EQ(validator.GetConfusionMatrix(v.b, confusion), -4);
  ExpectNear(TableOf(v.net, v.b), {0.9, 0.1, 0.2, 0.8}, "B");

  // The structure learners refused it already; naive Bayes and PC too.
  VRK_network learned;
  VRK_naiveBayes nb;
  nb.classVariableId = "A";
  EXPECT_EQ(nb.Learn(empty, learned, nullptr, nullptr), -1);
  EXPECT_EQ(learned.GetNumberOfNodes(), 0);
  VRK_pattern pattern;
  EXPECT_NE(VRK_pc::Learn(VRK_pc(), empty, pattern, nullptr, nullptr), 0);
  VRK_tan tan;
  tan.classVariableId = "A";
  EXPECT_EQ(tan.Learn(empty, learned, nullptr, nullptr), -1);
  EXPECT_EQ(VRK_bayesianSearch().Learn(empty, learned, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

// VRK_NOLEARN keeps the columns it names as they start, also where the data
// are complete (which are otherwise counted in one pass). Six records, by
// hand: A (3, 3) / 6; B | A = 0 (1, 2) / 3; B | A = 1 (2, 1) / 3.
TEST(EmEdgeCases, NoLearnKeepsItsColumnsOnCompleteData) {
  const std::vector<std::vector<int>> rows{{0, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 0}};
  const std::vector<double> start{0.9, 0.1, 0.2, 0.8}, counted{1.0 / 3, 2.0 / 3, 2.0 / 3, 1.0 / 3};
  struct Case {
    const char* value;
    std::vector<double> b;
  } cases[] = {
      {nullptr, counted},
      {"ALL", start},
      {"1", {1.0 / 3, 2.0 / 3, 0.2, 0.8}},
      {"0", {0.9, 0.1, 2.0 / 3, 1.0 / 3}},
  };
  for (const Case& c : cases) {
    for (bool missingB : {false, true}) {
      SCOPED_TRACE(std::string(c.value == nullptr ? "none" : c.value) + (missingB ? ", one B missing" : ""));
      Pair p;
      if (c.value != nullptr) p.net.GetNode(p.b)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", c.value);
      std::vector<std::vector<int>> records = rows;
      // A record whose B is missing adds A's count and, for B, its
      // expected counts; only the kept columns are checked then.
      if (missingB) records.push_back({0, -1});
      VRK_dataset data = DataOfRows({"A", "B"}, records);
      VRK_em em;
      em.SetRandomizeParameters(false);
      ASSERT_EQ(em.SetEqSampleSize(0), 0);
      ASSERT_EQ(em.Learn(data, p.net, MatchInOrder({p.a, p.b}), {}, nullptr, nullptr), 0) << LastError(p.net);
      std::vector<double> b = TableOf(p.net, p.b);
      ASSERT_EQ(b.size(), 4u);
      for (size_t i = 0; i < 4; i++) {
        bool kept = c.value != nullptr && (std::string(c.value) == "ALL" || std::atoi(c.value) == int(i / 2));
        if (missingB && !kept) continue;
        // Without VRK_NOLEARN complete data are counted with their
        // smoothing, which these counts (no zero) do not touch.
        EXPECT_NEAR(b[i], c.b[i], 1e-9) << "B entry " << i;
      }
      if (!missingB) ExpectNear(TableOf(p.net, p.a), {0.5, 0.5}, "A");
    }
  }
  // Under a uniform start the kept columns keep that start.
  Pair u;
  u.net.GetNode(u.b)->Header().GetUserProperties().AddProperty("VRK_NOLEARN", "ALL");
  VRK_dataset data = DataOfRows({"A", "B"}, rows);
  VRK_em em;
  em.SetUniformizeParameters(true);
  ASSERT_EQ(em.Learn(data, u.net, MatchInOrder({u.a, u.b}), {}, nullptr, nullptr), 0);
  ExpectNear(TableOf(u.net, u.b), {0.5, 0.5, 0.5, 0.5}, "B uniform");
}

// Anchor A -> plate X, X -> X of order 2 only, 3 slices. Slice 0 uses X | A;
// slice 1 uses X's own table without A, whose arc the unrolling removed,
// keeping the row A = State0; slice 2 the order-2 table X | X lag 2. So the
// row A = State0 counts slice 0 where A = State0 and every slice-1 value.
// Records (A, X_0, X_1, X_2), by hand:
//   X | A = 0: slice 0 of record 2 (X 0), slice 1 of all (1, 1, 0, 1): (2, 3)
//   X | A = 1: slice 0 of records 0, 1, 3 (1, 0, 1): (1, 2)
//   order 2 (X_0, X_2): (1, 0) (0, 1) (0, 0) (1, 1): (1, 1) in both rows
//   A: (1, 3)
TEST(EmEdgeCases, SliceCopiesWithoutTheirAnchorCountInTheRowsTheyUse) {
  const std::vector<std::vector<int>> rows{{1, 1, 1, 0}, {1, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  struct Case {
    float ess;
    bool autoSlices;
    std::vector<double> a, x, order2;
  } cases[] = {
      {0, false, {0.25, 0.75}, {0.4, 0.6, 1.0 / 3, 2.0 / 3}, {0.5, 0.5, 0.5, 0.5}},
      {0, true, {0.25, 0.75}, {0.4, 0.6, 1.0 / 3, 2.0 / 3}, {0.5, 0.5, 0.5, 0.5}},
      // The uniform start counts as one record in every row.
      {1, false, {1.5 / 5, 3.5 / 5}, {2.5 / 6, 3.5 / 6, 1.5 / 4, 2.5 / 4}, {0.5, 0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ess) + (c.autoSlices ? " auto slices" : ""));
    VRK_network net;
    int a = -1, x = -1;
    ASSERT_NO_FATAL_FAILURE(tarsk_test::BuildAnchoredOrderTwoPlate(net, a, x));
    VRK_dataset data = DataOfRows({"A", "X_0", "X_1", "X_2"}, rows);
    std::vector<VRK_dataMatch> matches{{a, 0, 0}, {x, 0, 1}, {x, 1, 2}, {x, 2, 3}};
    VRK_em em;
    em.SetRandomizeParameters(false);
    ASSERT_EQ(em.SetEqSampleSize(c.ess), 0);
    em.autoSlices = c.autoSlices;
    ASSERT_EQ(em.Learn(data, net, matches, {}, nullptr, nullptr), 0) << LastError(net);
    ExpectNear(TableOf(net, a), c.a, "A");
    ExpectNear(TableOf(net, x), c.x, "X | A");
    ExpectNear(TemporalTableOf(net, x, 2), c.order2, "X order 2");
  }
}

// A plate equation node's own equation holds in slice 0 and is fitted from
// slice 0's column; columns of later slices would be fitted in its place
// (the last match winning) while the temporal equation stayed: they are
// refused, whatever the order of the matches, and nothing changes.
// Record r holds 10 c + r in column c (x_c, slice c), four records.
TEST(EmEdgeCases, PlateEquationsLearnFromSliceZeroAndRefuseLaterSlices) {
  VRK_network net;
  int x = tarsk_test::AddEquation(net, "x", "", -100, 100);
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetNumberOfSlices(4), 0);
  int index = -1, position = -1;
  std::string message;
  ASSERT_EQ(tarsk_test::EquationOf(net, x)->SetTemporalEquations({"x{0} = Normal(0, 1)", "x{t+1} = 0.5*x{t} + Normal(0, 1)"},
                                                                  &index, &position, &message),
            0)
      << message;
  std::vector<std::string> temporalBefore;
  ASSERT_EQ(tarsk_test::EquationOf(net, x)->GetTemporalEquations(temporalBefore), 0);
  std::string ownBefore = tarsk_test::EquationText(net, x);
  VRK_dataset data;
  for (int c = 0; c < 4; c++) data.AddFloatVariable("x_" + std::to_string(c));
  data.SetNumberOfRecords(4);
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++) data.SetFloat(c, r, static_cast<float>(10 * c + r));
  struct Case {
    std::vector<int> slices;
    const char* column;
  } refused[] = {{{0, 1, 2, 3}, "x_1"}, {{3, 2, 1, 0}, "x_3"}, {{0, 2}, "x_2"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.column);
    std::vector<VRK_dataMatch> matches;
    for (int s : c.slices) matches.push_back(VRK_dataMatch{x, s, s});
    EXPECT_EQ(VRK_em().Learn(data, net, matches, {}, nullptr, nullptr), -51);
    std::string slice = std::string(c.column).substr(2);
    EXPECT_EQ(LastError(net), "EM: column '" + std::string(c.column) + "' is matched to node 'x' in slice " + slice +
                                  ", which EM does not learn from: it fits the equation a plate node has in slice 0 "
                                  "from the columns of slice 0 only (the temporal equations of 'x', up to order 1, "
                                  "hold from slice 1 on and are not learned); match the columns of slice 0 alone");
    EXPECT_EQ(tarsk_test::EquationText(net, x), ownBefore);
    std::vector<std::string> temporal;
    ASSERT_EQ(tarsk_test::EquationOf(net, x)->GetTemporalEquations(temporal), 0);
    EXPECT_EQ(temporal, temporalBefore);
  }
  // Slice 0 alone: mean 1.5 and deviation sqrt(5 / 3) of 0, 1, 2, 3; the
  // fitted equation is the list's equation of slice 0, subscripted as the
  // list is.
  ASSERT_EQ(VRK_em().Learn(data, net, {VRK_dataMatch{x, 0, 0}}, {}, nullptr, nullptr), 0) << LastError(net);
  std::string learned = tarsk_test::EquationText(net, x);
  const std::string head = "x{0}=Normal(1.5,";
  ASSERT_EQ(learned.rfind(head, 0), 0u) << learned;
  EXPECT_NEAR(std::strtod(learned.c_str() + head.size(), nullptr), std::sqrt(5.0 / 3.0), 1e-12) << learned;
  std::vector<std::string> temporal;
  ASSERT_EQ(tarsk_test::EquationOf(net, x)->GetTemporalEquations(temporal), 0);
  ASSERT_EQ(temporal.size(), temporalBefore.size());
  EXPECT_EQ(temporal.front(), learned);
  EXPECT_EQ(temporal.back(), temporalBefore.back());
}

}  // namespace em_edge_cases_test
