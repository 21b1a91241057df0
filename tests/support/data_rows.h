// Small data sets written as rows of ints, for the learning tests.
#ifndef TARSK_TESTS_SUPPORT_DATA_ROWS_H
#define TARSK_TESTS_SUPPORT_DATA_ROWS_H

#include <string>
#include <vector>

#include "learning/data/data_match.h"
#include "learning/data/dataset.h"

namespace tarsk_test {

// One discrete column per identifier (missing code -1) and one record per
// row; a cell of -1 is missing.
inline VRK_dataset DataOfRows(const std::vector<std::string>& ids, const std::vector<std::vector<int>>& rows) {
  VRK_dataset data;
  for (const std::string& id : ids) data.AddIntVariable(id);
  data.SetNumberOfRecords(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); r++)
    for (size_t v = 0; v < rows[r].size(); v++) data.SetInt(static_cast<int>(v), static_cast<int>(r), rows[r][v]);
  return data;
}

// Column i of the data set matched to handles[i].
inline std::vector<VRK_dataMatch> MatchInOrder(const std::vector<int>& handles) {
  std::vector<VRK_dataMatch> matches;
  for (size_t i = 0; i < handles.size(); i++) matches.push_back(VRK_dataMatch{handles[i], 0, static_cast<int>(i)});
  return matches;
}

}  // namespace tarsk_test

#endif
