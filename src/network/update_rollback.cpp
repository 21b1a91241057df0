#include "network/update_rollback.h"

#include <memory>

#include "definitions/node_val.h"
#include "equations/equation_value.h"
#include "network/network.h"
#include "network/node.h"

struct VRK_updateRollback::Whole {
  // A full state of the value's own part (flags, validity, indexing
  // parents): the evidence, likelihoods and table of a derived value's full
  // state are no update's to change, and the table is kept apart.
  VRK_valueState state;
  std::unique_ptr<VRK_equationEvaluation::Sampled> sampled;
};

VRK_updateRollback::VRK_updateRollback(VRK_network& network, Extent extent)
    : network_(network), wholeValues_(extent == kWholeValues) {
  const bool whole = wholeValues_;
  hadTargets_ = network.GetNumberOfTargets() > 0;
  kept_.reserve(static_cast<size_t>(network.GetNumberOfNodes()));
  if (whole) whole_.reserve(kept_.capacity());
  VRK_valueState state;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    // Reading validity settles the reasoning the network owes, so that what
    // is kept is what the caller would read.
    (void)value->IsValid();
    value->SaveState(state);
    kept_.push_back(Kept{h, node->IsTarget(), state.flags, state.validity, -1});
    // An invalid value's entries are never read: its flags say all. A
    // whole value's table is kept all the same, since its shape goes with
    // the indexing parents.
    if ((whole || (state.flags & VRK_nodeVal::kValid)) && value->GetMatrix() != nullptr) {
      kept_.back().table = static_cast<int>(tables_.size());
      tables_.push_back(*value->GetMatrix());
    }
    if (whole) KeepWhole(*value);
  }
  solved_ = network.HasSolvedValues();
  indexed_ = network.HasIndexedValues();
}

VRK_updateRollback::~VRK_updateRollback() = default;

void VRK_updateRollback::KeepWhole(const VRK_nodeVal& value) {
  whole_.emplace_back();
  Whole& kept = whole_.back();
  kept.state.full = true;
  value.VRK_nodeVal::SaveState(kept.state);
  if (value.GetType() == VRK_nodeVal::kEquationEvaluation) {
    kept.sampled.reset(new VRK_equationEvaluation::Sampled());
    static_cast<const VRK_equationEvaluation&>(value).KeepSampled(*kept.sampled);
  }
}

void VRK_updateRollback::PutBack(bool unwantedOnly) {
  const int evidence = VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated;
  const bool whole = wholeValues_;
  // What the update left owed (a solve adds and deletes a node of its own)
  // is walked now, so that it does not make stale what goes back.
  if (whole) network_.SettleRelevance();
  VRK_valueState state;
  for (size_t i = 0; i < kept_.size(); i++) {
    const Kept& kept = kept_[i];
    VRK_node* node = network_.GetNode(kept.handle);
    if (node == nullptr) continue;
    if (unwantedOnly && (kept.target || (kept.flags & evidence))) continue;
    VRK_nodeVal* value = node->GetValue();
    VRK_matrix* table = value->GetMatrix();
    // Swapped, not copied: putting back allocates nothing, also after an
    // update that ran out of memory.
    if (kept.table >= 0 && table != nullptr) table->Swap(tables_[static_cast<size_t>(kept.table)]);
    if (!whole) {
      state.flags = kept.flags;
      state.validity = kept.validity;
      value->RestoreState(state);
      continue;
    }
    Whole& keptWhole = whole_[i];
    if (keptWhole.sampled != nullptr && value->GetType() == VRK_nodeVal::kEquationEvaluation)
      static_cast<VRK_equationEvaluation*>(value)->PutBackSampled(*keptWhole.sampled);
    value->VRK_nodeVal::RestoreState(keptWhole.state);
  }
  if (whole) network_.PutBackSolvedNotes(solved_, indexed_);
  kept_.clear();
  tables_.clear();
  whole_.clear();
}
