#include "support/learning_fixtures.h"

#include "support/network_builder.h"

namespace tarsk_test {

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

}  // namespace tarsk_test
