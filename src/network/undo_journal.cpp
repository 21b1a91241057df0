#include "network/undo_journal.h"

#include <algorithm>
#include <array>
#include <utility>

#include "definitions/node_val.h"
#include "network/network.h"
#include "network/node.h"

namespace {

std::array<size_t, VRK_pendingRelevance::kListCount> SizesOf(const VRK_pendingRelevance& p) {
  std::array<size_t, VRK_pendingRelevance::kListCount> sizes;
  auto lists = p.Lists();
  for (size_t i = 0; i < lists.size(); i++) sizes[i] = lists[i]->size();
  return sizes;
}

}  // namespace

void VRK_undoJournal::NewStretch() {
  light_.Begin(0);
  full_.Begin(0);
}

void VRK_undoJournal::Begin(const VRK_pendingRelevance& pending, bool missed, bool solved) {
  Level level;
  level.start = entries_.size();
  level.historyStart = history_.size();
  std::array<size_t, VRK_pendingRelevance::kListCount> sizes = SizesOf(pending);
  std::copy(sizes.begin(), sizes.end(), level.sizes);
  level.invalidateAll = pending.invalidateAll;
  level.arcsRemoved = pending.arcsRemoved;
  level.nodesDeleted = pending.nodesDeleted;
  level.historyKnown = pending.historyKnown;
  level.historyPartial = pending.historyPartial;
  level.missed = missed;
  level.solved = solved;
  levels_.push_back(std::move(level));
  NewStretch();
}

void VRK_undoJournal::Save(VRK_nodeVal& value, bool full) {
  int h = value.GetHandle();
  if (h < 0) return;
  // A full state holds the flags too.
  if (full ? !full_.FirstVisitGrowing(h) : (full_.Visited(h) || !light_.FirstVisitGrowing(h))) return;
  if (full) light_.FirstVisitGrowing(h);
  Entry entry{&value, h, VRK_valueState()};
  entry.state.full = full;
  value.SaveState(entry.state);
  entries_.push_back(std::move(entry));
}

void VRK_undoJournal::SavePending(const VRK_pendingRelevance& pending) {
  Level& level = levels_.back();
  if (level.consumed == nullptr) level.consumed.reset(new VRK_pendingRelevance(pending));
}

void VRK_undoJournal::Forget(const VRK_nodeVal* value) {
  std::vector<Entry> kept;
  size_t level = 0;
  for (size_t i = 0; i < entries_.size(); i++) {
    while (level < levels_.size() && levels_[level].start == i) levels_[level++].start = kept.size();
    if (entries_[i].value != value) kept.push_back(std::move(entries_[i]));
  }
  for (; level < levels_.size(); level++) levels_[level].start = kept.size();
  entries_.swap(kept);
}

void VRK_undoJournal::End(VRK_network& network, bool refused, VRK_pendingRelevance& pending, VRK_visitStamps& history,
                          bool& missed, bool& solved) {
  Level level = std::move(levels_.back());
  levels_.pop_back();
  if (!refused) {
    // The scope around it puts back what happened here too, from the notes
    // as they were before either used them up.
    if (levels_.empty()) {
      entries_.clear();
      history_.clear();
    } else if (levels_.back().consumed == nullptr) {
      levels_.back().consumed = std::move(level.consumed);
    }
    NewStretch();
    return;
  }
  // In reverse order: each value ends in the oldest state kept for it.
  for (size_t i = entries_.size(); i > level.start; i--) {
    Entry& e = entries_[i - 1];
    const VRK_node* node = network.GetNode(e.handle);
    if (node != nullptr && node->GetValue() == e.value) e.value->RestoreState(e.state);
  }
  entries_.resize(level.start);
  // A finding that never was leaves no trace in the record of evidence.
  for (size_t i = level.historyStart; i < history_.size(); i++) history.Unvisit(history_[i]);
  if (history_.size() > level.historyStart) history_.resize(level.historyStart);
  // Until a walk used them up the notes only grew.
  if (level.consumed != nullptr) pending = std::move(*level.consumed);
  auto lists = pending.Lists();
  for (size_t i = 0; i < lists.size(); i++)
    if (lists[i]->size() > level.sizes[i]) lists[i]->resize(level.sizes[i]);
  pending.invalidateAll = level.invalidateAll;
  pending.arcsRemoved = level.arcsRemoved;
  pending.nodesDeleted = level.nodesDeleted;
  pending.historyKnown = level.historyKnown;
  pending.historyPartial = level.historyPartial;
  missed = level.missed;
  // The solved values whose validity came back are watched again.
  solved = level.solved;
  NewStretch();
}

VRK_undoScope::VRK_undoScope(VRK_network* network) : update_(network, true), network_(network) {
  if (network_ != nullptr) {
    network_->BeginUndo();
    open_ = true;
  }
}

VRK_undoScope::~VRK_undoScope() {
  if (!open_) return;
  // An exception is on its way: the change is taken back as far as memory
  // allows; nothing may escape a destructor.
  update_.SetNotify(false);
  try {
    network_->EndUndo(true);
  } catch (...) {
  }
}

int VRK_undoScope::Finish(int status) {
  if (open_) {
    open_ = false;
    network_->EndUndo(status != 0);
  }
  // A refused change changed nothing to update for.
  if (status != 0) update_.SetNotify(false);
  return status;
}
