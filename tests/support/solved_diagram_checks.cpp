/*
 * Holds what a solver stored in a random influence diagram against values recomputed from the
 * diagram's model, and reports each mismatch as a GoogleTest failure. The policy check goes
 * through the decisions in time order and compares their cells with a backward induction. The
 * scenario check takes the cell reader and the expected value as callbacks, so one routine serves
 * different kinds of values. Both checks keep a map from cell key to whether a possible
 * configuration reached that cell, and use it after the walk to demand the undefined marker
 * elsewhere.
 */
#include "support/solved_diagram_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "foundation/number_text.h"

namespace tarsk_test {

std::string WhereText(const Assignment& a) {
  std::string s = " at";
  for (int x : a) s += " " + std::to_string(x);
  return s;
}

std::vector<int> ScenarioNodes(const RandomDiagram& g) {
  const InfluenceModel& m = g.model;
  std::vector<int> scenario;
  for (int x : g.DecisionOrder()) {
    // A decision with a policy counts at once; for other nodes the search stops at the first value
    // indexed by x. Walking the decision order keeps the result in time order without sorting.
    bool used = m.nodes[static_cast<size_t>(x)].type == 17 && g.IsValid(x);
    for (size_t i = 0; i < m.nodes.size() && !used; i++) {
      std::vector<int> indexing = g.IndexingOf(static_cast<int>(i));
      used = std::find(indexing.begin(), indexing.end(), x) != indexing.end();
    }
    if (used) scenario.push_back(x);
  }
  return scenario;
}

void ExpectPoliciesByInduction(RandomDiagram& g, double tolerance, const std::string& context) {
  const InfluenceModel& m = g.model;
  Assignment evidence = g.EvidenceAssignment();
  std::vector<int> order = g.DecisionOrder();
  for (size_t k = 0; k < order.size(); k++) {
    int d = order[k];
    if (m.nodes[static_cast<size_t>(d)].type != 17) continue;
    std::vector<int> before(order.begin(), order.begin() + static_cast<long>(k));
    bool valid = g.IsValid(d);
    std::vector<int> indexing = valid ? g.IndexingOf(d) : std::vector<int>();
    for (int p : indexing)
      EXPECT_NE(std::find(before.begin(), before.end(), p), before.end()) << context << " decision " << d;
    // Per policy cell: whether some configuration it stands for is possible.
    std::map<std::vector<int>, bool> cellDefined;
    ForEach(m, before, evidence, [&](const Assignment& a) {
      std::vector<double> values;
      std::vector<bool> defined;
      for (int c = 0; c < m.nodes[static_cast<size_t>(d)].outcomes; c++) {
        Assignment fixed = a;
        fixed[static_cast<size_t>(d)] = c;
        double v = 0;
        // The induction starts at k + 1, past this decision, because its choice is already fixed
        // to c; v then means something only if the call answers true.
        defined.push_back(Induction(m, order, k + 1, fixed, v));
        values.push_back(v);
        std::vector<int> key;
        for (int p : indexing) key.push_back(a[static_cast<size_t>(p)]);
        key.push_back(c);
        // One cell can stand for several configurations when the policy is indexed by fewer nodes
        // than were observed. With two binary nodes before d and only the first indexing it, cell
        // (0, c) is met twice, and a single possible meeting is enough to make it defined.
        cellDefined[key] = cellDefined[key] || defined.back();
      }
      for (size_t c = 0; c < values.size(); c++) {
        if (valid) {
          if (defined[c]) {
            EXPECT_NEAR(g.Cell(d, a, static_cast<int>(c)), values[c], tolerance)
                << context << " policy of " << d << WhereText(a) << " choice " << c;
          }
        } else if (defined[c] && defined[0]) {
          // No policy: the choice must not matter.
          EXPECT_NEAR(values[c], values[0], tolerance)
              << context << " decision " << d << " without policy" << WhereText(a);
        }
      }
    });
    if (valid)
      for (const auto& cell : cellDefined)
        if (!cell.second) {
          // The key holds the indexing nodes' outcomes followed by the choice, so the assignment
          // is rebuilt from its leading entries and the choice is read from its end.
          Assignment a(m.nodes.size(), 0);
          for (size_t i = 0; i < indexing.size(); i++) a[static_cast<size_t>(indexing[i])] = cell.first[i];
          EXPECT_EQ(g.Cell(d, a, cell.first.back()), VRK_UNDEFINED_VALUE)
              << context << " impossible policy cell of " << d;
        }
  }
}

void ExpectCellsGivenScenario(const InfluenceModel& m, const Assignment& evidence, const std::vector<int>& indexing,
                              const std::vector<int>& given, int last,
                              const std::function<double(const Assignment&, int)>& cell,
                              const std::function<double(const Assignment&, double, int)>& expected, double tolerance,
                              const std::string& what) {
  // A parent outside the scenario would leave the cell's coordinate free.
  for (int p : indexing)
    ASSERT_NE(std::find(given.begin(), given.end(), p), given.end()) << what << " indexed by " << p;
  std::map<std::vector<int>, bool> cellDefined;
  ForEach(m, given, evidence, [&](const Assignment& a) {
    std::vector<int> key;
    for (int p : indexing) key.push_back(a[static_cast<size_t>(p)]);
    double z = Mass(m, a);
    cellDefined[key] = cellDefined[key] || z > 0;
    // The cell has to be recorded before this return, or a cell reached only with zero mass would
    // escape the marker check below.
    if (z == 0) return;
    for (int j = 0; j < last; j++)
      EXPECT_NEAR(cell(a, j), expected(a, z, j), tolerance) << what << WhereText(a) << " outcome " << j;
  });
  for (const auto& entry : cellDefined)
    if (!entry.second) {
      Assignment a(m.nodes.size(), 0);
      for (size_t k = 0; k < indexing.size(); k++) a[static_cast<size_t>(indexing[k])] = entry.first[k];
      EXPECT_EQ(cell(a, 0), VRK_UNDEFINED_VALUE) << what << " impossible cell";
    }
}

}  // namespace tarsk_test
