/*
 * Builds small networks of binary nodes, fills data sets whose columns are matched to node
 * handles, and searches a network's tables for a row that is no distribution. The nodes come
 * first, since their handles go into the matches, and the matches then tell which column a value
 * is written to. The search stops at the first bad row and describes it.
 */
#include "support/learning_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "definitions/node_def.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

// ASSERT_EQ returns from the function it stands in and so needs a void one; the handles come back
// through the references, and a refused step leaves the network half built.
void BuildAnchoredOrderTwoPlate(VRK_network& net, int& a, int& x) {
  a = AddCpt(net, "A", 2);
  x = AddCpt(net, "X", 2, {a});
  ASSERT_EQ(net.SetTemporalType(x, 3), 0);
  ASSERT_EQ(net.SetTemporalType(a, 1), 0);
  ASSERT_EQ(net.SetNumberOfSlices(3), 0);
  ASSERT_EQ(net.AddTemporalArc(x, x, 2), 0);
}

TwoNodeRecords::TwoNodeRecords(const std::vector<std::pair<int, int>>& rows, bool reversed) {
  a = AddCpt(net, "A", 2);
  b = AddCpt(net, "B", 2, {a});
  int columnA = reversed ? 1 : 0, columnB = 1 - columnA;
  data.AddIntVariable(reversed ? "B" : "A");
  data.AddIntVariable(reversed ? "A" : "B");
  for (const auto& row : rows) {
    data.AddEmptyRecord();
    int r = data.GetNumberOfRecords() - 1;
    data.SetInt(columnA, r, row.first);
    data.SetInt(columnB, r, row.second);
  }
  matches = {VRK_dataMatch{a, 0, columnA}, VRK_dataMatch{b, 0, columnB}};
}

HandleRecords::HandleRecords(VRK_network& net, const std::vector<std::vector<int>>& records) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    // The number of variables before the new one is added is the index its column gets, so this
    // line must stay ahead of AddIntVariable.
    matches.push_back(VRK_dataMatch{h, 0, data.GetNumberOfVariables()});
    data.AddIntVariable(net.GetNode(h)->GetId());
  }
  data.SetNumberOfRecords(static_cast<int>(records.size()));
  for (size_t r = 0; r < records.size(); r++)
    for (const VRK_dataMatch& m : matches) {
      // Records are indexed by handle, not by column, so each one must reach up to the highest
      // handle even if the handles have gaps.
      int v = records[r][static_cast<size_t>(m.node)];
      if (v >= 0) data.SetInt(m.column, static_cast<int>(r), v);
    }
}

std::string FirstRowNotADistribution(VRK_network& net) {
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_nodeDef* def = net.GetNode(h)->GetDefinition();
    std::vector<std::pair<int, const VRK_matrix*>> tables = {{0, def->GetDefinitionMatrix()}};
    if (net.GetTemporalType(h) == VRK_node::kPlate) {
      VRK_intArray orders;
      net.GetTemporalOrders(h, orders);
      for (int k = 0; k < orders.GetSize(); k++) tables.emplace_back(orders[k], def->GetTemporalDefinition(orders[k]));
    }
    for (const auto& entry : tables) {
      const VRK_matrix* t = entry.second;
      if (t == nullptr) continue;
      int n = t->GetSizeOfDimension(t->GetNumberOfDimensions() - 1);
      for (int row = 0; n > 0 && row * n < t->GetSize(); row++) {
        double sum = 0;
        bool entries = true;
        for (int k = 0; k < n; k++) {
          double x = (*t)[row * n + k];
          // The entries are judged apart from the sum: a row (1.5, -0.5) sums to 1 and is still
          // reported.
          entries = entries && std::isfinite(x) && x >= 0 && x <= 1;
          sum += x;
        }
        if (entries && std::fabs(sum - 1) <= 1e-9) continue;
        std::string items;
        for (int k = 0; k < n; k++) {
          char text[40];
          // 17 significant digits tell any two doubles apart, so a sum that is off by very little
          // can still be traced in the message.
          std::snprintf(text, sizeof text, "%s%.17g", k > 0 ? ", " : "", (*t)[row * n + k]);
          items += text;
        }
        return std::string("node '") + net.GetNode(h)->GetId() + "'" +
               (entry.first > 0 ? " order " + std::to_string(entry.first) : std::string()) + " row " +
               std::to_string(row) + " is (" + items + ")";
      }
    }
  }
  return std::string();
}

}  // namespace tarsk_test
