// VRK_impliedSupport: what each finding that deterministic propagation
// derived rests on, so that clearing a finding takes away and derives again
// only what that finding reached.
//
// Propagation derives a node's outcome from one family, a node and its
// parents, through that node's table: a child's outcome from its parents'
// evidence, or a parent's from the evidence of the node and of its other
// parents. The support of an implied finding is that family, named by its
// child; the finding rests on the evidence the family's members held.
//
// The support says enough only while the propagated evidence the network
// holds is the whole of what the rules derive from the evidence now set,
// reached without a contradiction (Complete). Then a finding cleared takes
// away exactly the implied findings whose family holds it or one of them,
// and testing again the families around them derives what still follows:
// the same findings as deriving everything afresh. Anything else that
// changes propagated evidence, tables or arcs, or leaves a contradiction,
// makes the closure unknown until everything is derived afresh.
//
// A change that is refused puts back the supports it overwrote and the
// closure's state with the values (BeginUndo, EndUndo).
//
// Evidence that contradicts itself under the rules (set while relevance
// reasoning was off, or made so by a table edit) stays until changed, and
// every later derivation meets it again. It is said once, by the change
// that brings it about: the support keeps the contradictions the
// derivations met since the evidence last held none, and a derivation logs
// only the first it meets beyond them (NewContradiction).
#ifndef TARSK_NETWORK_IMPLIED_SUPPORT_H
#define TARSK_NETWORK_IMPLIED_SUPPORT_H

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class VRK_impliedSupport {
 public:
  // The finding of `handle` was derived through the table of `family`.
  void Note(int handle, int family) {
    if (static_cast<size_t>(handle) >= family_.size()) family_.resize(static_cast<size_t>(handle) + 1, -1);
    int& slot = family_[static_cast<size_t>(handle)];
    if (!levels_.empty()) log_.push_back({handle, slot});
    slot = family;
  }
  // The family whose table implied the finding of the node, -1 unknown.
  int FamilyOf(int handle) const {
    return static_cast<size_t>(handle) < family_.size() ? family_[static_cast<size_t>(handle)] : -1;
  }

  bool Complete() const { return complete_; }
  // Whether the closure is known: `complete` for yes; false for unknown.
  void SetComplete(bool complete) {
    complete_ = complete;
    contradicted_ = false;
    // Derived whole without a contradiction: the evidence holds none.
    if (complete) reported_.clear();
  }
  // The last derivation met a contradiction, and nothing changed since:
  // the evidence contradicts itself under the rules, whatever the order in
  // which they are tried (the closure is not known).
  bool Contradicted() const { return contradicted_; }
  void SetContradicted() {
    complete_ = false;
    contradicted_ = true;
  }

  // The contradictions a derivation met (their messages, one per run that
  // met one, in order) join those met before: the first of them that the
  // derivations before did not meet, to be logged, or null. Those met
  // before stay although this derivation did not meet them: a run ends at
  // its first contradiction, and one that held all along may lie behind it,
  // to come back into view unchanged once the evidence in front changes.
  const std::string* NewContradiction(const std::vector<std::string>& met) {
    size_t first = reported_.size();
    for (const std::string& text : met)
      if (std::find(reported_.begin(), reported_.end(), text) == reported_.end()) reported_.push_back(text);
    return first < reported_.size() ? &reported_[first] : nullptr;
  }
  // The next derivation logs the first contradiction it meets, also one
  // met before: changes were made that no derivation saw, or a refusal
  // rests on what it meets.
  void ForgetReported() { reported_.clear(); }
  size_t ReportedCount() const { return reported_.size(); }

  // While a change that may be refused is under way (nested).
  void BeginUndo() { levels_.push_back({log_.size(), complete_, contradicted_, reported_}); }
  void EndUndo(bool refused) {
    if (levels_.empty()) return;
    Level level = std::move(levels_.back());
    levels_.pop_back();
    if (refused) {
      for (size_t i = log_.size(); i > level.logStart; i--) family_[static_cast<size_t>(log_[i - 1].first)] = log_[i - 1].second;
      log_.resize(level.logStart);
      complete_ = level.complete;
      contradicted_ = level.contradicted;
      reported_ = std::move(level.reported);
    }
    // The scope around keeps what happened here for its own refusal.
    if (levels_.empty()) log_.clear();
  }

 private:
  struct Level {
    size_t logStart;
    bool complete, contradicted;
    std::vector<std::string> reported;
  };
  std::vector<int> family_;
  bool complete_ = false;
  bool contradicted_ = false;
  // (handle, family before) of every Note while a change may be refused.
  std::vector<std::pair<int, int>> log_;
  std::vector<Level> levels_;
  // The messages of the contradictions met since the evidence held none.
  std::vector<std::string> reported_;
};

#endif
