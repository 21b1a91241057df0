/*
 * Turns the evidence into a single sub-network and hands it to the shared piece check. Wanted
 * marks the nodes that matter, BuildPiece gives each a record and adds one for each node's
 * likelihoods, and both read the findings from one array indexed by handle. Both also ask Root
 * whether a node's parents count: linking relies on the marks the walk left, so the two must keep
 * agreeing. A piece that cannot be built, or an exception on the way, ends as kUnchecked.
 */
#include "inference/evidence_possibility.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/fault_text.h"
#include "foundation/floating_point_mode.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "inference/subnet.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool Controlled(const VRK_node* node) { return node->GetValue()->IsControlled(); }

// A node whose parents tell it nothing in a belief update of the diagram.
bool Root(const VRK_node* node) {
  return VRK_nodeDef::IsDecisionType(node->GetType()) || Controlled(node);
}

// The evidence's nodes and their ancestors, by handle.
std::vector<char> Wanted(const VRK_network& network, const VRK_findingSet& findings) {
  std::vector<char> wanted(static_cast<size_t>(network.GetSlotCount()), 0);
  std::vector<int> stack;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_node* node = network.GetNode(h);
    if (VRK_nodeDef::IsUtilityType(node->GetType())) continue;
    // Likelihoods and interventions start the walk as findings do, because they too can make the
    // evidence impossible.
    if (findings[static_cast<size_t>(h)] < 0 && !node->GetValue()->HasVirtualEvidence() && !Controlled(node))
      continue;
    wanted[static_cast<size_t>(h)] = 1;
    stack.push_back(h);
  }
  while (!stack.empty()) {
    const VRK_node* node = network.GetNode(stack.back());
    stack.pop_back();
    // The walk stops here: BuildPiece links no parents to such a node, so its ancestors matter
    // only if reached another way.
    if (Root(node)) continue;
    const VRK_intArray& parents = node->Parents();
    for (int k = 0; k < parents.GetSize(); k++) {
      char& mark = wanted[static_cast<size_t>(parents[k])];
      if (mark) continue;
      // Marked when pushed, not when popped, so a node shared by several children enters the stack
      // once.
      mark = 1;
      stack.push_back(parents[k]);
    }
  }
  return wanted;
}

std::unique_ptr<VRK_matrix> Table(const std::vector<int>& sizes) {
  std::unique_ptr<VRK_matrix> table(new VRK_matrix());
  table->Setup(sizes.data(), static_cast<int>(sizes.size()));
  return table;
}

// The piece of the wanted nodes; null when a node has no table the check
// can read.
std::unique_ptr<VRK_subnet> BuildPiece(VRK_network& network, const VRK_findingSet& findings,
                                       const std::vector<char>& wanted) {
  // The pool is created for a fixed number of records, so the likelihood children are counted
  // beforehand: three wanted nodes, one of them with likelihoods, need 4.
  int count = 0;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h))
    if (wanted[static_cast<size_t>(h)]) count += network.GetNode(h)->GetValue()->HasVirtualEvidence() ? 2 : 1;
  std::unique_ptr<VRK_subnet> piece(new VRK_subnet(count));
  if (count == 0) return piece;
  VRK_subnetPool* pool = VRK_subnetPool::Create(count);
  std::vector<VRK_subnetNode*> record(static_cast<size_t>(network.GetSlotCount()), nullptr);
  // All records exist before any is linked, so a parent is found even when its handle comes after
  // its child's.
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    if (!wanted[static_cast<size_t>(h)]) continue;
    VRK_subnetNode* r = pool->MakeRecord(network.GetNode(h));
    r->owner = piece.get();
    piece->Append(r);
    record[static_cast<size_t>(h)] = r;
  }
  std::vector<double> likelihoods;
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    VRK_subnetNode* r = record[static_cast<size_t>(h)];
    if (r == nullptr) continue;
    VRK_node* node = network.GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    const int n = node->GetDefinition()->GetNumberOfOutcomes();
    if (n < 1) return nullptr;
    if (Root(node)) {
      // A uniform choice, or an outcome set from outside.
      std::unique_ptr<VRK_matrix> uniform = Table({n});
      // Every entry is positive (0.25 each for four outcomes), so this table alone rules out no
      // configuration.
      uniform->FillWith(1.0 / n);
      r->SetOwnedPotential(std::move(uniform));
      // An intervention's outcome comes from the network even when the caller gives findings; a
      // decision with no finding gets -1 and stays open.
      r->evidence = Controlled(node) ? value->GetEvidence() : findings[static_cast<size_t>(h)];
    } else {
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      const VRK_intArray& parents = node->Parents();
      // The table needs one dimension per parent and the node's own outcomes last; otherwise its
      // entries would be read against the wrong nodes.
      if (table == nullptr || table->GetNumberOfDimensions() != parents.GetSize() + 1 ||
          table->GetSizeOfDimension(parents.GetSize()) != n)
        return nullptr;
      r->SetSharedPotential(table);
      // Parents are linked in the order of the table's dimensions. Their records are never null
      // here, since the walk marked every parent of a node that is not a root.
      for (int k = 0; k < parents.GetSize(); k++) r->LinkParent(record[static_cast<size_t>(parents[k])]);
      r->evidence = findings[static_cast<size_t>(h)];
    }
    // A finding beyond the node's outcomes makes the build fail instead of indexing past the
    // table; -1 passes as unobserved.
    if (r->evidence >= n) return nullptr;
    if (!value->HasVirtualEvidence()) continue;
    // Those whose zeros are the likelihoods' own (a scaled entry can
    // underflow to 0).
    double divisor = 1;
    if (value->GetPropagatedLikelihoods(likelihoods, divisor) != 0 || static_cast<int>(likelihoods.size()) != n)
      return nullptr;
    // The likelihoods as the chance of the first outcome of an observed
    // child, scaled to at most 1.
    double most = *std::max_element(likelihoods.begin(), likelihoods.end());
    // One row per outcome of the node, two columns. Likelihoods 0.2 and 0.8 give the rows 0.25,
    // 0.75 and 1, 0; if all are zero the first column is zero throughout, and no outcome agrees
    // with the observation.
    std::unique_ptr<VRK_matrix> table = Table({n, 2});
    for (int o = 0; o < n; o++) {
      double l = most > 0 ? likelihoods[static_cast<size_t>(o)] / most : 0.0;
      (*table)[2 * o] = l;
      (*table)[2 * o + 1] = 1 - l;
    }
    VRK_subnetNode* observation = pool->MakeRecord(nullptr);
    observation->owner = piece.get();
    piece->Append(observation);
    observation->SetOwnedPotential(std::move(table));
    // Observing the first outcome selects the column that holds the scaled likelihoods.
    observation->evidence = 0;
    observation->observes = h;
    observation->LinkParent(r);
  }
  return piece;
}

}  // namespace

VRK_findingSet VRK_networkFindings(const VRK_network& network) {
  VRK_findingSet findings(static_cast<size_t>(network.GetSlotCount()), -1);
  for (int h = network.GetFirstNode(); h >= 0; h = network.GetNextNode(h)) {
    const VRK_nodeVal* value = network.GetNode(h)->GetValue();
    // Controlled nodes stay at -1, as their outcome is read from the node itself when the piece is
    // built; negative evidence values also become -1.
    if ((value->GetFlags() & VRK_nodeVal::kEvidence) && !value->IsControlled())
      findings[static_cast<size_t>(h)] = std::max(value->GetEvidence(), -1);
  }
  return findings;
}

VRK_pieceEvidence VRK_checkNetworkEvidence(VRK_network& network, const VRK_findingSet* findings, std::string* why) {
  // Findings given for another number of slots were made for another
  // network, or another state of this one: answering for the network's own
  // instead would answer a question nobody asked.
  if (findings != nullptr && findings->size() != static_cast<size_t>(network.GetSlotCount()))
    throw std::logic_error("The findings to check the evidence with are given for " +
                           std::to_string(findings->size()) + " node slots, where the network has " +
                           std::to_string(network.GetSlotCount()));
  VRK_floatingPointMode mode;
  // The size check stands before this block so that its logic_error reaches the caller instead of
  // being turned into kUnchecked below.
  try {
    // Declared outside the branch because findings may point to it until the check returns.
    VRK_findingSet own;
    if (findings == nullptr) {
      own = VRK_networkFindings(network);
      findings = &own;
    }
    std::unique_ptr<VRK_subnet> piece = BuildPiece(network, *findings, Wanted(network, *findings));
    if (!piece) {
      if (why != nullptr) *why = "The evidence could not be checked: a node it depends on has no discrete table";
      return VRK_pieceEvidence::kUnchecked;
    }
    // With no evidence at all there is nothing to contradict.
    if (piece->GetSize() == 0) return VRK_pieceEvidence::kPossible;
    return VRK_checkPieceEvidence(piece.get(), 0, why);
  } catch (const std::bad_alloc& e) {
    if (why != nullptr) *why = VRK_outOfMemoryText(e, "while checking the evidence");
  } catch (const std::exception& e) {
    if (why != nullptr) *why = "The evidence could not be checked: " + VRK_faultText(e);
  }
  return VRK_pieceEvidence::kUnchecked;
}
