// A refused change changes nothing. Setting evidence can be refused only
// after the change is under way: the node's old finding is cleared first, the
// propagated findings are derived again, walks mark values stale, and only
// then does the network find that the new outcome is impossible or
// contradicts other evidence. VRK_undoJournal keeps what such a change
// disturbed, so that a refusal puts the network back as the change found it:
// every value's flags (evidence of every kind, validity), its evidence, table
// and virtual evidence, and the relevance reasoning the network still owed.
//
// A change opens a VRK_undoScope before it changes anything and ends it with
// its result. While a scope is open, a value about to change hands the
// journal its state the first time in each stretch (its flags and validity
// when only those change; everything before its evidence, table or virtual
// evidence changes), and the notes of the relevance reasoning owed are kept
// the first time a walk is about to use them up; until then they only grow,
// so their old sizes say what they were. A refusal (or an exception) puts it
// all back in reverse order, so that each value ends in its oldest state of
// the scope. Scopes nest: an inner refusal puts back only what changed inside
// it; what an inner scope kept stays for the scope around it.
//
// No belief update may run while a scope is open (it would write tables the
// journal does not keep): a VRK_undoScope is an update scope too, and the
// update that automatic updating runs waits until the journal is closed.
#ifndef TARSK_NETWORK_UNDO_JOURNAL_H
#define TARSK_NETWORK_UNDO_JOURNAL_H

#include <cstddef>
#include <memory>
#include <vector>

#include "definitions/value_state.h"
#include "network/pending_relevance.h"
#include "network/update_scope.h"
#include "network/visit_stamps.h"

class VRK_network;
class VRK_nodeVal;

class VRK_undoJournal {
 public:
  bool Open() const { return !levels_.empty(); }
  // A change that may be refused begins; `missed` is the network's record of
  // changes relevance reasoning did not see, `solved` whether values an
  // influence-diagram solve wrote may still be valid.
  void Begin(const VRK_pendingRelevance& pending, bool missed, bool solved);
  // The value is about to change (full: its evidence, table or virtual
  // evidence too).
  void Save(VRK_nodeVal& value, bool full);
  // A walk is about to use up the notes of the reasoning owed.
  void SavePending(const VRK_pendingRelevance& pending);
  // The node joined the network's record of nodes observed or ancestors of
  // evidence while the notes last (pending_relevance.h).
  void NoteHistory(int handle) { history_.push_back(handle); }
  // The value is deleted: nothing is put back into it.
  void Forget(const VRK_nodeVal* value);
  // The innermost change ends. When it was refused, every value, the notes,
  // the record of evidence they keep and `missed` go back to what they were
  // when it began.
  void End(VRK_network& network, bool refused, VRK_pendingRelevance& pending, VRK_visitStamps& history, bool& missed,
           bool& solved);

 private:
  struct Entry {
    VRK_nodeVal* value;
    int handle;
    VRK_valueState state;
  };
  struct Level {
    size_t start = 0;
    size_t historyStart = 0;
    size_t sizes[VRK_pendingRelevance::kListCount] = {};
    bool invalidateAll = false, arcsRemoved = false, nodesDeleted = false, historyKnown = false, historyPartial = false;
    bool missed = false;
    bool solved = false;
    // The notes as they were when a walk first used them up in this change.
    std::unique_ptr<VRK_pendingRelevance> consumed;
  };
  // Values kept from here on are kept again.
  void NewStretch();

  std::vector<Entry> entries_;
  std::vector<Level> levels_;
  // Handles the record of evidence took in, in order.
  std::vector<int> history_;
  // The handles kept in this stretch, light and full.
  VRK_visitStamps light_, full_;
};

// Brackets one change that may be refused; also an update scope with
// notification, whose update waits until the journal is closed.
class VRK_undoScope {
 public:
  explicit VRK_undoScope(VRK_network* network);
  ~VRK_undoScope();
  VRK_undoScope(const VRK_undoScope&) = delete;
  VRK_undoScope& operator=(const VRK_undoScope&) = delete;

  // The change's result: a non-zero status puts back what the change did.
  int Finish(int status);

 private:
  VRK_updateScope update_;
  VRK_network* network_;
  bool open_ = false;
};

#endif
