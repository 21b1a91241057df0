// Self-importance sampling (algorithm code 4), after Shachter and Peot
// (1990), "Simulation approaches to general probabilistic inference on
// belief networks": likelihood weighting in which unobserved nodes are drawn
// from importance tables instead of their own tables, each draw weighted by
// the ratio of the two. Every useful sample adds its weight to its family's
// entry of the revision table of each unobserved ancestor of the evidence,
// so a revision row, normalized, estimates P(x_i | pa(X_i), e) from every
// sample so far. Other nodes keep their own tables: the evidence leaves
// their conditionals as they are.
//
// Every 100 samples, whatever the weight of the sample at hand (most
// samples weigh 0 under unlikely evidence, and learning is what they need),
// the rows that samples reached since the last revision are revised. A row
// whose samples show that the evidence changed it (changed_rows.h)
// becomes the average of its estimate and the node's own row; any other row
// is the node's own row, whose draws weigh exactly 1. A row no sample has
// reached keeps the node's own row, so it never offers outcomes the node
// cannot take.
//
// Weights are kept as a mantissa and a power of two (scaled_weight.h): a
// sample of a network of many thousands of nodes multiplies that many
// factors.
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "inference/changed_rows.h"
#include "inference/learning_stage.h"
#include "inference/sampling_frame.h"
#include "inference/scaled_weight.h"
#include "network/network.h"

namespace {

const int kRevisionInterval = 100;
// While the useful samples so far have an effective share of the samples
// drawn below this, every row they reached learns.
const double kExploreBelow = 0.25;
// Tables learned while exploring are measured against the own rows over
// windows of a twentieth of the sample count, from 100 to 1,000 samples,
// and given up when the own rows would have had kClearlyWorse times their
// effective share: early tables, learned from a handful of samples, may
// draw somewhat worse before they draw far better, and a large sample count
// can wait for them (short windows cost accuracy there); a small one cannot
// (long windows left it well behind likelihood weighting). The figures
// behind both are in the benchmark notes of bench/samplers.cpp. Tables that
// spread the weights draw worse by orders of magnitude. When the tables are
// given up, the samples drawn from the own rows before exploring count
// again.
const int kShortestWindow = 100;
const int kLongestWindow = 1000;
const double kClearlyWorse = 4;

// The learning state of one sub-network.
struct Learning : VRK_sampleRunExtra {
  VRK_weightScale scale;
  std::vector<int> rows;                     // row start of every record in the sample
  std::vector<std::vector<double>> squares;  // per record: summed squared weights per entry
  std::vector<std::vector<char>> marked;     // per record and row: reached since the last revision
  std::vector<std::vector<int>> reached;     // per record: the row starts marked
  double margin = 0;                         // of the test of a row (changed_rows.h)
  // Sums of the weights and of their squares of every useful sample, on
  // the scale (the posterior's sums may have restarted), and the number of
  // samples drawn.
  double total = 0, squaredTotal = 0;
  int drawn = 0;
  bool exploring = false;
  bool explored = false;     // a revision has explored
  bool abandoned = false;    // exploring drew clearly worse than the own rows would have
  bool started = false;      // a revision has seen a useful sample
  bool restart = false;      // the posterior's sums restart at the next useful sample
  VRK_learningStage window;  // the samples since the window began
  int windowLength = 0;
  // The posterior's sums from the own rows, set aside when exploring
  // restarted them: given back when exploring is abandoned.
  std::vector<double> ownWeights;
  double ownTotal = 0;
};

class SelfImportance : public VRK_samplingFrame {
 public:
  explicit SelfImportance(VRK_network* network) : VRK_samplingFrame(network) {}

 protected:
  void Prepare(VRK_sampleRun& run) override {
    std::unique_ptr<Learning> learning(new Learning());
    size_t count = run.records.size();
    learning->rows.assign(count, 0);
    learning->squares.resize(count);
    learning->marked.resize(count);
    learning->reached.resize(count);
    // Only ancestors of the evidence learn: for any other node P(x | pa, e)
    // is P(x | pa), its own row.
    std::vector<char> ancestor(count, 0);
    for (size_t i = count; i-- > 0;) {
      const VRK_sampleRecord& x = run.records[i];
      if (x.evidence < 0 && !ancestor[i]) continue;
      for (int j = 0; j < x.parentCount; j++) ancestor[static_cast<size_t>(x.parentPositions[j])] = 1;
    }
    double rows = 0;
    for (size_t i = 0; i < count; i++) {
      VRK_sampleRecord& record = run.records[i];
      if (!ancestor[i] || record.potential == nullptr || record.evidence >= 0 ||
          record.outcomeCount < 1)
        continue;
      run.tables.emplace_back(new VRK_matrix(*record.potential));
      record.importance = run.tables.back().get();
      run.tables.emplace_back(new VRK_matrix(*record.potential));
      record.revision = run.tables.back().get();
      record.revision->FillWith(0.0);
      int size = record.potential->GetSize();
      learning->squares[i].assign(static_cast<size_t>(size), 0.0);
      learning->marked[i].assign(static_cast<size_t>(size / record.outcomeCount), 0);
      rows += size / record.outcomeCount;
    }
    learning->margin = VRK_rowTestMargin(rows);
    learning->windowLength = std::min(kLongestWindow, std::max(kShortestWindow, network_->GetNumberOfSamples() / 20));
    run.extra = std::move(learning);
  }

  void DrawSample(VRK_sampleRun& run, int index) override {
    Learning& learning = static_cast<Learning&>(*run.extra);
    VRK_scaledWeight ratio, evidence;
    bool useful = Draw(run, learning, ratio, evidence);
    learning.drawn++;
    if (learning.explored && !learning.abandoned) learning.window.Add(ratio, evidence);
    if (useful) Add(run, learning, ratio.Times(evidence));
    if (index > 0 && index % kRevisionInterval == 0) Revise(run, learning);
  }

 private:
  // One sample: the product of its ratios (table over importance entry,
  // unobserved nodes) and of its evidence factors; false when it weighs 0.
  bool Draw(VRK_sampleRun& run, Learning& learning, VRK_scaledWeight& ratio,
            VRK_scaledWeight& evidence) {
    VRK_sampleRecord* records = run.records.data();
    int* rows = learning.rows.data();
    int count = run.Size();
    for (int i = 0; i < count; i++) {
      VRK_sampleRecord& x = records[i];
      int r = x.RowStart(records);
      rows[i] = r;
      if (x.evidence >= 0) {
        x.outcome = x.evidence;
        evidence.Multiply(x.table[r + x.evidence]);
        if (evidence.IsZero()) return false;
      } else {
        double u = generator_->Uniform01();
        int k = VRK_drawFromCumulative(x.cumulative + r, x.outcomeCount, u, x.searchable);
        x.outcome = k;
        if (x.importance == nullptr) continue;  // drawn from its own row
        double q = x.importance->GetItem(r + k);
        if (q != 0) ratio.Multiply(x.table[r + k] / q);
        if (ratio.IsZero()) return false;
      }
    }
    return true;
  }

  void Add(VRK_sampleRun& run, Learning& learning, const VRK_scaledWeight& weight) {
    double rescale;
    double w = learning.scale.Place(weight, rescale);
    if (rescale != 1) Rescale(run, learning, rescale);
    if (!(w > 0)) return;  // far below the samples before it
    if (learning.restart) {
      learning.restart = false;
      if (!learning.abandoned) {
        learning.ownWeights = run.weights;
        learning.ownTotal = run.total;
      }
      run.total = 0;
      for (double& sum : run.weights) sum = 0;
    }
    run.total += w;
    learning.total += w;
    learning.squaredTotal += w * w;
    const int* rows = learning.rows.data();
    for (size_t i = 0; i < run.records.size(); i++) {
      VRK_sampleRecord& x = run.records[i];
      x.weights[x.outcome] += w;
      if (x.revision == nullptr) continue;
      int e = rows[i] + x.outcome;
      x.revision->Subscript(e) += w;
      learning.squares[i][static_cast<size_t>(e)] += w * w;
      char& mark = learning.marked[i][static_cast<size_t>(rows[i] / x.outcomeCount)];
      if (!mark) {
        mark = 1;
        learning.reached[i].push_back(rows[i]);
      }
    }
  }

  static void Rescale(VRK_sampleRun& run, Learning& learning, double factor) {
    run.total *= factor;
    learning.total *= factor;
    learning.squaredTotal *= factor * factor;
    for (double& w : run.weights) w *= factor;
    learning.ownTotal *= factor;
    for (double& w : learning.ownWeights) w *= factor;
    for (size_t i = 0; i < run.records.size(); i++) {
      VRK_sampleRecord& x = run.records[i];
      if (x.revision == nullptr) continue;
      double* sums = x.revision->GetItems().Items();
      for (int e = 0; e < x.revision->GetSize(); e++) sums[e] *= factor;
      for (double& s : learning.squares[i]) s *= factor * factor;
    }
  }

  // While the samples so far are poor (an effective share below
  // kExploreBelow) every row reached learns: the test of a row cannot pass
  // on so few effective samples, and tables shaped by the few that count
  // are what finds more. When the first revision with a useful sample
  // explores, the posterior's sums restart at the next useful sample: the
  // samples drawn from the own rows alone are likelihood weighting's, too
  // few to count beside what the learned tables draw, and one of them can
  // outweigh thousands of those (should no useful sample follow, they
  // stay). Exploring tables are measured against the own rows
  // (learning_stage.h) over every window of windowLength samples; when they drew
  // clearly worse, exploring ends for good: every row is the own row again
  // and the posterior's sums go back to those of the samples drawn from the
  // own rows before exploring (restart, when there were none). Once not
  // exploring, every row learned while
  // exploring is tested, and from then on each row reached.
  static void Revise(VRK_sampleRun& run, Learning& learning) {
    bool useful = learning.total > 0;
    if (learning.window.Samples() >= learning.windowLength) {
      if (learning.window.OwnRowsShare() > kClearlyWorse * learning.window.EffectiveShare()) {
        learning.abandoned = true;
        MarkEveryRow(run, learning, true);
        // The samples drawn from the own rows before exploring count again
        // beside those drawn from them from now on (they still do when no
        // learned table drew a useful sample); without any, the sums
        // restart at the next useful sample.
        if (learning.restart) {
          learning.restart = false;
        } else if (learning.ownTotal > 0) {
          run.weights = learning.ownWeights;
          run.total = learning.ownTotal;
          learning.restart = false;
        } else {
          learning.restart = true;
        }
      }
      learning.window.Clear();
    }
    bool exploring = useful && !learning.abandoned &&
                     learning.total * learning.total <
                         kExploreBelow * learning.drawn * learning.squaredTotal;
    if (useful && !learning.started) {
      learning.started = true;
      learning.restart = exploring;
    }
    if (learning.exploring && !exploring && !learning.abandoned) MarkEveryRow(run, learning, false);
    learning.exploring = exploring;
    if (exploring) learning.explored = true;
    for (size_t i = 0; i < run.records.size(); i++) {
      VRK_sampleRecord& x = run.records[i];
      if (x.revision == nullptr) continue;
      for (int r : learning.reached[i]) ReviseRow(x, learning, static_cast<int>(i), r);
      learning.reached[i].clear();
    }
  }

  // Every row of every learning record is revised at once: tested, or
  // (`own`) reset to the own row.
  static void MarkEveryRow(VRK_sampleRun& run, Learning& learning, bool own) {
    for (size_t i = 0; i < run.records.size(); i++) {
      VRK_sampleRecord& x = run.records[i];
      if (x.revision == nullptr) continue;
      learning.reached[i].clear();
      int n = x.outcomeCount;
      for (int r = 0; r + n <= x.revision->GetSize(); r += n) {
        if (own) {
          SetRow(x, r, x.table + r);
          continue;
        }
        learning.marked[i][static_cast<size_t>(r / n)] = 1;
        learning.reached[i].push_back(r);
      }
    }
  }

  static void SetRow(VRK_sampleRecord& x, int r, const double* row) {
    int n = x.outcomeCount;
    double* q = x.importance->GetItems().Items() + r;
    for (int k = 0; k < n; k++) q[k] = row[k];
    if (!VRK_cumulateRows(q, n, n, x.cumulative + r)) x.searchable = false;
  }

  // The revision tables keep the raw sums of the weights (on the scale): a
  // sample's weight carries the scale of the evidence's probability, and
  // sums on one scale normalize to the same estimate however many
  // revisions came before. A learned row is the average of that estimate
  // and the own row.
  static void ReviseRow(VRK_sampleRecord& x, Learning& learning, int i, int r) {
    int n = x.outcomeCount;
    learning.marked[static_cast<size_t>(i)][static_cast<size_t>(r / n)] = 0;
    const double* sums = x.revision->GetItems().Items() + r;
    const double* squares = learning.squares[static_cast<size_t>(i)].data() + r;
    const double* own = x.table + r;
    double s = 0;
    for (int k = 0; k < n; k++) s += sums[k];
    if (!(s > 0) ||
        (!learning.exploring && !VRK_evidenceChangedRow(sums, squares, own, n, learning.margin))) {
      SetRow(x, r, own);
      return;
    }
    double* q = x.importance->GetItems().Items() + r;
    double t = 0;
    for (int k = 0; k < n; k++) t += q[k] = sums[k] / s + own[k];
    for (int k = 0; k < n; k++) q[k] /= t;
    if (!VRK_cumulateRows(q, n, n, x.cumulative + r)) x.searchable = false;
  }
};

}  // namespace

int VRK_network::UpdateBeliefsSelfImportance() {
  SelfImportance sampler(this);
  return sampler.Run();
}
