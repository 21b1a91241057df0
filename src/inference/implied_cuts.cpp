// The pieces that implied evidence alone separates from the wanted nodes,
// and their check.
//
// A finding that other evidence implies (X = s1 because its copy C = s1 is
// observed) makes X's children independent of X's other relatives, so the
// builder cuts there. That holds only when the evidence is possible: an
// observed child T of X whose observation contradicts X = s1 makes the whole
// evidence impossible, and a target X (or any node on X's side) would still
// be answered from its own piece, which never sees T. The evidence a target
// depends on is that of the pieces the evidence set makes, with X unknown:
// the pieces that implied findings split off from those are checked, and an
// impossible one is reported as impossible evidence.
#include <memory>
#include <vector>

#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "inference/clustering.h"
#include "inference/jointree.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/triangulator.h"
#include "network/network.h"
#include "network/node.h"

// Evidence set on the network (or a virtual observation's record), not
// evidence other evidence implies.
bool VRK_subnetBuilder::ObservedBySetEvidence(const VRK_subnetNode* record) const {
  if (record->node == nullptr) return record->observes >= 0;
  return (record->node->GetValue()->GetFlags() & VRK_nodeVal::kEvidence) != 0;
}

// The pieces the builder would make if only evidence set on the network cut
// the graph (findings that other evidence implies counted as unknown): a
// record that is not wanted, has no such evidence and only such records
// below it is barren; the links left join records into pieces, except those
// from a record with set evidence to its children, whose tables take that
// evidence instead. Every record in such a piece with a wanted record is
// marked: the wanted nodes' answer rests on its evidence.
void VRK_subnetBuilder::MarkRecordsBesideWanted() {
  const int n = records_.GetSize();
  bool anyEvidence = false;
  for (int i = 0; i < n; i++) {
    records_[i]->position = i;
    anyEvidence = anyEvidence || records_[i]->evidence >= 0;
  }
  if (!anyEvidence) return;
  auto live = [](const VRK_subnetNode* r) { return r->mark != VRK_subnetNode::kIrrelevant; };
  auto candidate = [&](const VRK_subnetNode* r) { return !ObservedBySetEvidence(r) && !IsWanted(r); };
  std::vector<int> below(static_cast<size_t>(n), 0);
  std::vector<char> barren(static_cast<size_t>(n), 0);
  std::vector<VRK_subnetNode*> stack;
  for (int i = 0; i < n; i++) {
    VRK_subnetNode* r = records_[i];
    below[static_cast<size_t>(i)] = r->children.GetSize();
    if (live(r) && candidate(r) && r->children.GetSize() == 0) stack.push_back(r);
  }
  while (!stack.empty()) {
    VRK_subnetNode* r = stack.back();
    stack.pop_back();
    barren[static_cast<size_t>(r->position)] = 1;
    for (int k = 0; k < r->parents.GetSize(); k++) {
      VRK_subnetNode* p = r->parents[k];
      if (--below[static_cast<size_t>(p->position)] == 0 && candidate(p)) stack.push_back(p);
    }
  }
  std::vector<int> root(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) root[static_cast<size_t>(i)] = i;
  auto find = [&](int i) {
    while (root[static_cast<size_t>(i)] != i) {
      int up = root[static_cast<size_t>(root[static_cast<size_t>(i)])];
      root[static_cast<size_t>(i)] = up;
      i = up;
    }
    return i;
  };
  for (int i = 0; i < n; i++) {
    VRK_subnetNode* r = records_[i];
    if (!live(r) || barren[static_cast<size_t>(i)] || ObservedBySetEvidence(r)) continue;
    for (int k = 0; k < r->children.GetSize(); k++) {
      int c = r->children[k]->position;
      if (!barren[static_cast<size_t>(c)]) root[static_cast<size_t>(find(c))] = find(i);
    }
  }
  std::vector<char> wanted(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; i++)
    if (live(records_[i]) && IsWanted(records_[i])) wanted[static_cast<size_t>(find(i))] = 1;
  for (int i = 0; i < n; i++) {
    size_t at = static_cast<size_t>(i);
    records_[i]->besideWanted = live(records_[i]) && !barren[at] && wanted[static_cast<size_t>(find(i))];
  }
}

// After the wanted pieces: the pieces holding evidence (set or implied) of a
// record marked beside a wanted one, which implied findings alone cut off.
int VRK_subnetBuilder::NumberSeparatedPieces(int component) {
  for (int i = 0; i < records_.GetSize(); i++) {
    VRK_subnetNode* r = records_[i];
    if (r->mark != 0 || !r->besideWanted || r->evidence < 0) continue;
    Flood(r, ++component);
    checkOnly_.push_back(1);
  }
  return component;
}

namespace {

// Whether the piece's evidence is possible by its tables alone: every
// observed record gives its outcome a positive entry under every
// configuration of its parents, and every other record has a positive entry
// in each row. Then drawing each record from its rows, parents first, meets
// the evidence with positive probability. Most pieces pass, at the cost of
// reading their tables once.
bool SurelyPossible(const VRK_subnet* piece) {
  for (int i = 0; i < piece->GetSize(); i++) {
    const VRK_subnetNode* r = (*piece)[i];
    const VRK_matrix* p = r->GetPotential();
    int n = r->GetOutcomeCount();
    if (p == nullptr || n < 1 || p->GetSize() % n != 0) return false;
    const double* items = p->GetItems().Items();
    for (int row = 0; row < p->GetSize(); row += n) {
      if (r->evidence >= 0) {
        if (r->evidence >= n || !(items[row + r->evidence] > 0)) return false;
        continue;
      }
      bool positive = false;
      for (int k = 0; k < n && !positive; k++) positive = items[row + k] > 0;
      if (!positive) return false;
    }
  }
  return true;
}

}  // namespace

// A piece whose tree is above the clique-weight limit is not checked (and
// answers false): its evidence counts as possible, as it did before pieces
// were checked.
bool VRK_pieceEvidenceImpossible(VRK_subnet* piece) {
  if (SurelyPossible(piece)) return false;
  VRK_subnetJointreeAdapter adapter(piece, nullptr);
  std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter);
  if (!tree || tree->GetTotalWeight() > VRK_triangulator::EffectiveLimit(0)) return false;
  bool zero = false;
  tree->CollectProbability(&zero);
  return zero;
}

// The pieces only checked hold evidence the wanted nodes depend on and no
// wanted node. One observed record alone is left to the check of single
// observed pieces; a larger piece is checked here. Either way none of them
// stays in the list: its nodes need no posterior, and when its evidence is
// impossible the list reports its first node (in handle order) with evidence
// set on the network, else its first node with an implied finding.
void VRK_subnetBuilder::CheckSeparatedPieces(VRK_subnetList* list) {
  for (int c = list->GetSize() - 1; c >= 0; c--) {
    if (!checkOnly_[static_cast<size_t>(c)]) continue;
    VRK_subnet* piece = (*list)[c];
    if (piece->GetSize() == 1) continue;
    if (VRK_pieceEvidenceImpossible(piece)) {
      int set = -1, any = -1;
      for (int k = 0; k < piece->GetSize(); k++) {
        const VRK_subnetNode* r = (*piece)[k];
        if (r->evidence < 0) continue;
        int handle = r->node != nullptr ? r->node->GetHandle() : r->observes;
        if (handle < 0) continue;
        if (any < 0 || handle < any) any = handle;
        if (ObservedBySetEvidence(r) && (set < 0 || handle < set)) set = handle;
      }
      int reported = set >= 0 ? set : any;
      if (reported >= 0) list->ImpossibleObservations().Add(reported);
    }
    list->RemoveAt(c);
  }
}
