// A finding that other evidence implies (X = s1 because its copy C = s1 is
// observed) makes X's children independent of X's other relatives, so the
// sub-network build cuts there. That holds only when the evidence is
// possible: an observed child T of X whose observation contradicts X = s1
// makes the whole evidence impossible, and a target X (or any node on X's
// side) would still be answered from its own piece, which never sees T. So
// the pieces that implied findings split off from what the wanted nodes
// depend on are checked here, with the algorithm's own limit on the trees.
#include "inference/piece_evidence.h"

#include <exception>
#include <memory>
#include <new>

#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/underflow_watch.h"
#include "inference/clustering.h"
#include "inference/jointree.h"
#include "inference/piece_possibility.h"
#include "inference/subnet.h"
#include "inference/subnet_jointree_adapter.h"
#include "inference/wide_propagation.h"
#include "network/network.h"
#include "network/node.h"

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

VRK_pieceEvidence ByTree(VRK_subnet* piece, int64_t limit, std::string* why) {
  VRK_subnetJointreeAdapter adapter(piece, nullptr);
  std::string failure;
  std::unique_ptr<VRK_jointree> tree = TriangulateSubnet(adapter, &failure);
  if (tree && !VRK_treeFitsLimit(*tree, limit, &failure)) tree.reset();
  if (tree) {
    bool zero = false, underflowed = false;
    double collected;
    {
      VRK_underflowWatch watch;
      collected = tree->CollectProbability(&zero);
      underflowed = watch.Underflowed();
    }
    if (collected >= 0) {
      // Without underflow a zero is the tables' own. With one, a product of
      // tiny entries can make a possible piece sum to zero in doubles: the
      // zero is summed again in extended range, and where its tables do not
      // fit there the piece stays undecided rather than called impossible.
      if (!zero || !underflowed) return zero ? VRK_pieceEvidence::kImpossible : VRK_pieceEvidence::kPossible;
      const int wide = VRK_pieceIsPossibleInWideRange(piece);
      if (wide >= 0) return wide == 1 ? VRK_pieceEvidence::kPossible : VRK_pieceEvidence::kImpossible;
      if (why != nullptr)
        *why = "The evidence the wanted nodes depend on could not be decided: its probability fell below the "
               "smallest double, and the extended-range tables that would decide it do not fit";
      return VRK_pieceEvidence::kUnchecked;
    }
    failure = tree->MemoryRefusal().empty() ? VRK_outOfMemoryText(std::bad_alloc(), "while building a junction tree")
                                            : tree->MemoryRefusal();
  }
  if (why != nullptr) *why = "The evidence the wanted nodes depend on could not be checked. " + failure;
  return VRK_pieceEvidence::kUnchecked;
}

// The node a piece with impossible evidence is reported under, -1 for none.
int NamedNode(const VRK_subnet* piece) {
  int set = -1, any = -1;
  for (int k = 0; k < piece->GetSize(); k++) {
    const VRK_subnetNode* r = (*piece)[k];
    if (r->evidence < 0) continue;
    int handle = r->node != nullptr ? r->node->GetHandle() : r->observes;
    if (handle < 0) continue;
    if (any < 0 || handle < any) any = handle;
    if (r->HasSetEvidence() && (set < 0 || handle < set)) set = handle;
  }
  return set >= 0 ? set : any;
}

}  // namespace

VRK_pieceEvidence VRK_checkPieceEvidence(VRK_subnet* piece, int64_t limit, std::string* why) {
  if (SurelyPossible(piece)) return VRK_pieceEvidence::kPossible;
  // The zeros of the tables decide; a search over them settles most pieces
  // at a small share of what the piece's junction tree would cost.
  VRK_pieceEvidence searched = VRK_searchPieceEvidence(piece);
  if (searched != VRK_pieceEvidence::kUnchecked) return searched;
  // Tables that do not fit in memory, or whose size cannot be counted,
  // leave the evidence unchecked like a tree over the limit.
  try {
    return ByTree(piece, limit, why);
  } catch (const std::bad_alloc& e) {
    if (why != nullptr) *why = VRK_outOfMemoryText(e, "while checking the evidence the wanted nodes depend on");
  } catch (const std::exception& e) {
    if (why != nullptr) *why = "The evidence the wanted nodes depend on could not be checked: " + VRK_faultText(e);
  }
  return VRK_pieceEvidence::kUnchecked;
}

bool VRK_checkDependedPieces(VRK_subnetList& list, int64_t limit, std::string* why) {
  for (int c = 0; c < list.GetCheckCount(); c++) {
    VRK_subnet* piece = list.GetToCheck(c);
    VRK_pieceEvidence verdict = VRK_checkPieceEvidence(piece, limit, why);
    if (verdict == VRK_pieceEvidence::kUnchecked) return false;
    int named = verdict == VRK_pieceEvidence::kImpossible ? NamedNode(piece) : -1;
    if (named >= 0) list.NoteImpossible(named);
  }
  list.ClearToCheck();
  return true;
}

int VRK_checkDependedPiecesAtDefaultLimit(VRK_network* network, VRK_subnetList& list) {
  std::string why;
  if (VRK_checkDependedPieces(list, 0, &why)) return 0;
  return network->GetLogger()->Error(-42, why.c_str());
}
