#include "support/em_oracle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "definitions/node_def.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace tarsk_test {

namespace {

struct Family {
  int handle;
  std::vector<int> members;  // positions in the node list: parents, then the node
  std::vector<int> strides;
  int outcomes;
};

class Enumerator {
 public:
  Enumerator(VRK_network& net, const EmOracleOptions& options) : options_(options) {
    for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) handles_.push_back(h);
    std::vector<int> position(static_cast<size_t>(net.GetSlotCount()), -1);
    for (size_t i = 0; i < handles_.size(); i++) position[static_cast<size_t>(handles_[i])] = static_cast<int>(i);
    tables_.resize(static_cast<size_t>(net.GetSlotCount()));
    for (int h : handles_) {
      Family f;
      f.handle = h;
      const VRK_intArray& parents = net.GetNode(h)->Parents();
      for (int k = 0; k < parents.GetSize(); k++) f.members.push_back(position[static_cast<size_t>(parents[k])]);
      f.members.push_back(position[static_cast<size_t>(h)]);
      f.outcomes = net.GetNode(h)->GetDefinition()->GetNumberOfOutcomes();
      cards_.push_back(f.outcomes);
      families_.push_back(f);
      tables_[static_cast<size_t>(h)] = TableOf(net, h);
    }
    for (Family& f : families_) {
      f.strides.assign(f.members.size(), 1);
      for (size_t k = f.members.size() - 1; k-- > 0;)
        f.strides[k] = f.strides[k + 1] * cards_[static_cast<size_t>(f.members[k + 1])];
    }
    own_ = tables_;
    if (options.uniformStart)
      for (const Family& f : families_)
        if (Learnable(f.handle))
          std::fill(tables_[static_cast<size_t>(f.handle)].begin(), tables_[static_cast<size_t>(f.handle)].end(),
                    1.0 / f.outcomes);
    start_ = tables_;
    // Every configuration, the first node slowest.
    std::vector<int> state(handles_.size(), 0);
    for (;;) {
      configs_.push_back(state);
      size_t k = state.size();
      while (k-- > 0 && ++state[k] == cards_[k]) state[k] = 0;
      if (k == static_cast<size_t>(-1)) break;
    }
    counts_.resize(tables_.size());
    for (size_t h = 0; h < tables_.size(); h++) counts_[h].assign(tables_[h].size(), 0.0);
  }

  bool Learnable(int h) const {
    return std::find(options_.fixed.begin(), options_.fixed.end(), h) == options_.fixed.end();
  }

  int Entry(const Family& f, const std::vector<int>& state) const {
    int e = 0;
    for (size_t k = 0; k < f.members.size(); k++) e += state[static_cast<size_t>(f.members[k])] * f.strides[k];
    return e;
  }

  // Adds the record's expected family counts; the probability of its
  // evidence, 0 (nothing added) when impossible.
  double Count(const std::vector<int>& record) {
    std::vector<double> joint(configs_.size(), 0.0);
    double pe = 0;
    for (size_t c = 0; c < configs_.size(); c++) {
      const std::vector<int>& state = configs_[c];
      bool consistent = true;
      for (size_t i = 0; i < handles_.size() && consistent; i++) {
        int e = record[static_cast<size_t>(handles_[i])];
        consistent = e < 0 || e == state[i];
      }
      if (!consistent) continue;
      double p = 1;
      for (const Family& f : families_) p *= tables_[static_cast<size_t>(f.handle)][static_cast<size_t>(Entry(f, state))];
      joint[c] = p;
      pe += p;
    }
    if (pe == 0) return 0;
    for (size_t c = 0; c < configs_.size(); c++) {
      if (joint[c] == 0) continue;
      for (const Family& f : families_)
        counts_[static_cast<size_t>(f.handle)][static_cast<size_t>(Entry(f, configs_[c]))] += joint[c] / pe;
    }
    return pe;
  }

  // Every learnable table becomes keep x (start or current) + gain x counts,
  // each column divided by its sum; a column of no weight (or less than a
  // normal double) keeps its start. The counts start again from 0.
  void Update(bool fromStart, double keep, double gain) {
    for (const Family& f : families_) {
      size_t h = static_cast<size_t>(f.handle);
      if (Learnable(f.handle)) {
        std::vector<double> t = fromStart ? start_[h] : tables_[h];
        for (size_t i = 0; i < t.size(); i++) t[i] = keep * t[i] + gain * counts_[h][i];
        for (size_t c = 0; c < t.size(); c += static_cast<size_t>(f.outcomes)) {
          double sum = 0;
          for (int k = 0; k < f.outcomes; k++) sum += t[c + static_cast<size_t>(k)];
          for (int k = 0; k < f.outcomes; k++) {
            double& x = t[c + static_cast<size_t>(k)];
            x = sum >= DBL_MIN && std::isfinite(sum) ? x / sum : start_[h][c + static_cast<size_t>(k)];
          }
        }
        tables_[h] = t;
      }
      std::fill(counts_[h].begin(), counts_[h].end(), 0.0);
    }
  }

  // A learnable node with no value in the records and none below it keeps
  // its own table: the probability of every record sums it out.
  void KeepWhatTheDataSayNothingOf(const std::vector<std::vector<int>>& records) {
    std::vector<bool> bears(handles_.size(), false);
    for (const std::vector<int>& record : records)
      for (size_t i = 0; i < handles_.size(); i++)
        if (record[static_cast<size_t>(handles_[i])] >= 0) bears[i] = true;
    // Parents come before their children in no particular order of the
    // list: a parent is marked until nothing changes.
    for (bool changed = true; changed;) {
      changed = false;
      for (const Family& f : families_)
        if (bears[static_cast<size_t>(f.members.back())])
          for (size_t k = 0; k + 1 < f.members.size(); k++) {
            size_t parent = static_cast<size_t>(f.members[k]);
            if (bears[parent]) continue;
            bears[parent] = true;
            changed = true;
          }
    }
    for (size_t i = 0; i < handles_.size(); i++)
      if (!bears[i] && Learnable(handles_[i])) tables_[static_cast<size_t>(handles_[i])] = own_[static_cast<size_t>(handles_[i])];
  }

  EmOracleResult Batch(const std::vector<std::vector<int>>& records) {
    EmOracleResult out;
    double previous = 0;
    for (int pass = 1;; pass++) {
      double likelihood = 0;
      for (size_t r = 0; r < records.size(); r++) {
        double pe = Count(records[r]);
        if (pe == 0) {
          out.impossibleRecord = static_cast<int>(r);
          out.impossiblePass = pass;
          return out;
        }
        likelihood += std::log(pe);
      }
      // Near the ratio's bound, or where the records are all but certain
      // (a log-likelihood within rounding of 0 stops EM at once when it is
      // exactly 0, and the tables then depend on the pass it stopped at).
      if ((previous != 0 && std::fabs(previous / likelihood - 1.0001) < 1e-9) || std::fabs(likelihood) < 1e-9)
        out.nearBound = true;
      bool converged =
          likelihood == 0 || (previous != 0 && (previous / likelihood < 1.0001 || previous >= likelihood));
      Update(true, options_.ess, 1.0);
      out.passes = pass;
      if (converged) {
        out.score = likelihood;
        break;
      }
      previous = likelihood;
    }
    KeepWhatTheDataSayNothingOf(records);
    out.tables = tables_;
    return out;
  }

  // Complete records with nothing fixed are counted in one pass: the start
  // times the equivalent sample size (none for a uniform start) plus the
  // counts; without a sample size a row in which some outcome was never
  // counted first gets 1/n on each of its n entries (a row no record
  // reached becomes uniform). No record is impossible there.
  EmOracleResult Counted(const std::vector<std::vector<int>>& records) {
    EmOracleResult out;
    double ess = options_.uniformStart ? 0.0 : options_.ess;
    std::vector<int> state(handles_.size());
    for (const std::vector<int>& record : records) {
      for (size_t i = 0; i < handles_.size(); i++) state[i] = record[static_cast<size_t>(handles_[i])];
      for (const Family& f : families_) counts_[static_cast<size_t>(f.handle)][static_cast<size_t>(Entry(f, state))] += 1;
    }
    for (const Family& f : families_) {
      size_t h = static_cast<size_t>(f.handle);
      std::vector<double>& t = tables_[h];
      for (size_t i = 0; i < t.size(); i++) t[i] = ess * start_[h][i] + counts_[h][i];
      for (size_t c = 0; c < t.size(); c += static_cast<size_t>(f.outcomes)) {
        bool zero = false;
        for (int k = 0; k < f.outcomes; k++) zero = zero || t[c + static_cast<size_t>(k)] == 0;
        if (ess == 0 && zero)
          for (int k = 0; k < f.outcomes; k++) t[c + static_cast<size_t>(k)] += 1.0 / f.outcomes;
        double sum = 0;
        for (int k = 0; k < f.outcomes; k++) sum += t[c + static_cast<size_t>(k)];
        for (int k = 0; k < f.outcomes; k++)
          t[c + static_cast<size_t>(k)] = sum != 0 ? t[c + static_cast<size_t>(k)] / sum : 1.0 / f.outcomes;
      }
    }
    for (const std::vector<int>& record : records) {
      for (size_t i = 0; i < handles_.size(); i++) state[i] = record[static_cast<size_t>(handles_[i])];
      for (const Family& f : families_) out.score += std::log(tables_[static_cast<size_t>(f.handle)][static_cast<size_t>(Entry(f, state))]);
    }
    out.passes = 1;
    out.tables = tables_;
    return out;
  }

  // Whether every record observes every node.
  bool Complete(const std::vector<std::vector<int>>& records) const {
    for (const std::vector<int>& record : records)
      for (int h : handles_)
        if (record[static_cast<size_t>(h)] < 0) return false;
    return true;
  }

  EmOracleResult Online(const std::vector<std::vector<int>>& records) {
    EmOracleResult out;
    for (size_t r = 0; r < records.size(); r++) {
      if (Count(records[r]) == 0) {
        out.impossibleRecord = static_cast<int>(r);
        out.impossiblePass = r == 0 ? 1 : 0;
        return out;
      }
      int t = static_cast<int>(options_.ess) + static_cast<int>(r);
      float eta = 1.0f / std::pow(static_cast<float>(t), options_.learningRate);
      if (t > options_.updateDelay) Update(false, 1.0 - eta, eta);
    }
    KeepWhatTheDataSayNothingOf(records);
    out.passes = 1;
    out.tables = tables_;
    return out;
  }

 private:
  const EmOracleOptions& options_;
  std::vector<int> handles_;
  std::vector<int> cards_;
  std::vector<Family> families_;
  std::vector<std::vector<double>> tables_, start_, counts_;
  std::vector<std::vector<double>> own_;  // the network's tables, before a uniform start
  std::vector<std::vector<int>> configs_;
};

}  // namespace

EmOracleResult EnumerationEm(VRK_network& network, const std::vector<std::vector<int>>& records,
                             const EmOracleOptions& options) {
  Enumerator em(network, options);
  if (options.online) return em.Online(records);
  if (options.fixed.empty() && em.Complete(records)) return em.Counted(records);
  return em.Batch(records);
}

}  // namespace tarsk_test
