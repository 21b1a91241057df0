// Contingency tables counted straight from the records.
#include "learning/structure/record_table.h"

#include "learning/data/dataset.h"

namespace {

// Tables up to this many cells are counted into several interleaved partial
// tables, so that consecutive records falling into the same cell (common
// when there are few cells) do not wait on each other's increment.
constexpr int kSmallTable = 1024;
constexpr int kPartials = 4;

// Adds every record to its cell, cellOf(r) for r in 0 .. records - 1.
template <class CellOf>
void Tally(int records, int cells, CellOf cellOf, std::vector<int>& partial, int* out) {
  if (cells > kSmallTable) {
    for (int r = 0; r < records; r++) out[cellOf(r)]++;
    return;
  }
  partial.assign(static_cast<size_t>(kPartials) * cells, 0);
  int* p = partial.data();
  int r = 0;
  for (; r + kPartials <= records; r += kPartials) {
    p[cellOf(r)]++;
    p[cells + cellOf(r + 1)]++;
    p[2 * cells + cellOf(r + 2)]++;
    p[3 * cells + cellOf(r + 3)]++;
  }
  for (; r < records; r++) p[cellOf(r)]++;
  for (int c = 0; c < cells; c++) out[c] = p[c] + p[cells + c] + p[2 * cells + c] + p[3 * cells + c];
}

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
  // The listed columns over the visible records: the stored columns
  // themselves, or their visible cells gathered once under a record subset,
  // so that the passes below are plain sequential loops either way.
  columns_.resize(static_cast<size_t>(k));
  if (data_->HasRecordSubset()) {
    const int* subset = data_->GetRecordSubset().data();
    gathered_.resize(static_cast<size_t>(k) * records);
    for (int i = 0; i < k; i++) {
      const int* stored = data_->IntColumn(vars[i]).data();
      int* visible = gathered_.data() + static_cast<size_t>(i) * records;
      for (int r = 0; r < records; r++) visible[r] = stored[subset[r]];
      columns_[i] = visible;
    }
  } else {
    for (int i = 0; i < k; i++) columns_[i] = data_->IntColumn(vars[i]).data();
  }
  const int* fast = columns_[0];
  int fastRadix = radix[0];
  if (k == 1) return Tally(records, cells, [fast](int r) { return fast[r]; }, partial_, out.data());
  // The slower variables' part of each record's cell by Horner's scheme from
  // the slowest one; a single slower variable is its own column.
  const int* slow = columns_[1];
  if (k > 2) {
    cell_.resize(static_cast<size_t>(records));
    int* cell = cell_.data();
    const int* a = columns_[k - 1];
    const int* b = columns_[k - 2];
    int s = radix[k - 2];
    for (int r = 0; r < records; r++) cell[r] = a[r] * s + b[r];
    for (int i = k - 3; i >= 1; i--) {
      const int* column = columns_[i];
      int t = radix[i];
      for (int r = 0; r < records; r++) cell[r] = cell[r] * t + column[r];
    }
    slow = cell;
  }
  Tally(records, cells, [slow, fast, fastRadix](int r) { return slow[r] * fastRadix + fast[r]; }, partial_,
        out.data());
}
