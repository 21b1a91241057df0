// Contingency tables counted straight from the records.
#include "learning/structure/record_table.h"

#include "learning/data/dataset.h"

namespace {
// Tables up to this many cells are counted into several interleaved partial
// tables, so that consecutive records falling into the same cell (common
// when there are few cells) do not wait on each other's increment.
constexpr int kSmallTable = 1024;
constexpr int kPartials = 4;
}  // namespace

void VRK_recordTable::Count(const std::vector<int>& vars, const std::vector<int>& radix, std::vector<int>& out) {
  int records = data_->GetNumberOfRecords();
  int cells = 1;
  for (int s : radix) cells *= s;
  out.assign(static_cast<size_t>(cells), 0);
  int k = static_cast<int>(vars.size());
  if (k == 0) {
    out[0] = records;
    return;
  }
  const int* subset = data_->HasRecordSubset() ? data_->GetRecordSubset().data() : nullptr;
  cell_.resize(static_cast<size_t>(records));
  int* cell = cell_.data();
  // Horner's scheme from the slowest variable to the fastest; the loops
  // without a record subset are plain sequential passes.
  for (int i = k - 1; i >= 0; i--) {
    const int* column = data_->IntColumn(vars[i]).data();
    int s = radix[i];
    if (i == k - 1) {
      if (subset != nullptr)
        for (int r = 0; r < records; r++) cell[r] = column[subset[r]];
      else
        for (int r = 0; r < records; r++) cell[r] = column[r];
    } else if (subset != nullptr) {
      for (int r = 0; r < records; r++) cell[r] = cell[r] * s + column[subset[r]];
    } else {
      for (int r = 0; r < records; r++) cell[r] = cell[r] * s + column[r];
    }
  }
  if (cells > kSmallTable) {
    int* table = out.data();
    for (int r = 0; r < records; r++) table[cell[r]]++;
    return;
  }
  partial_.assign(static_cast<size_t>(kPartials) * cells, 0);
  int* p = partial_.data();
  int r = 0;
  for (; r + kPartials <= records; r += kPartials) {
    p[cell[r]]++;
    p[cells + cell[r + 1]]++;
    p[2 * cells + cell[r + 2]]++;
    p[3 * cells + cell[r + 3]]++;
  }
  for (; r < records; r++) p[cell[r]]++;
  for (int c = 0; c < cells; c++) out[c] = p[c] + p[cells + c] + p[2 * cells + c] + p[3 * cells + c];
}
