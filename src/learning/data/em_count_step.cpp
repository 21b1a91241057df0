// Expected family counts of one record, and
// VRK_network::AccumulateExpectedCounts over the network's own evidence.
//
// The sub-networks are built without absorbing roots into their children and
// without adding the deterministic consequences of the evidence: an absorbed
// root, or a node whose implied value is absorbed into its neighbours' tables
// (the inhibitors behind an observed decomposed noisy-MAX node), would vanish
// from every junction tree, and its family would get no counts.
#include "learning/data/em_count_step.h"

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "inference/jointree.h"
#include "inference/subnet.h"
#include "inference/subnet_builder.h"
#include "inference/subnet_jointree_adapter.h"
#include "network/node.h"

namespace {

VRK_matrix* TableOf(const std::vector<VRK_countTableRef>& slots, std::vector<std::vector<VRK_matrix*>>& tables,
                    int handle) {
  if (handle < 0 || static_cast<size_t>(handle) >= slots.size()) return nullptr;
  const VRK_countTableRef& ref = slots[static_cast<size_t>(handle)];
  if (ref.slot < 0 || static_cast<size_t>(ref.slot) >= tables.size()) return nullptr;
  std::vector<VRK_matrix*>& list = tables[static_cast<size_t>(ref.slot)];
  if (ref.element < 0 || static_cast<size_t>(ref.element) >= list.size()) return nullptr;
  return list[static_cast<size_t>(ref.element)];
}

// Offset of the parents' evidence in the node's count table; -1 when a
// parent has none.
int ParentOffset(const VRK_network& net, const VRK_node* node, const VRK_matrix& table) {
  const VRK_intArray& parents = node->Parents();
  int offset = 0;
  for (int k = 0; k < parents.GetSize(); k++) {
    const VRK_nodeVal* value = net.GetNode(parents[k])->GetValue();
    if (!value->HasEvidence()) return -1;
    int e = value->GetEvidence();
    if (e < 0 || e >= table.GetSizeOfDimension(k)) return -1;
    offset += e * table.GetStrides()[k];
  }
  return offset;
}

// The probability table's entry at the observed outcomes of an observed
// node and its parents; -1 when a parent is not observed.
double ObservedEntry(const VRK_network& net, VRK_node* node) {
  const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
  if (table == nullptr) return -1;
  int offset = ParentOffset(net, node, *table);
  int own = node->GetValue()->GetEvidence();
  int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
  if (offset < 0 || own < 0 || own >= n) return -1;
  return table->GetItem(offset + own);
}

}  // namespace

int VRK_emCountStep(VRK_network& net, const std::vector<VRK_countTableRef>& slots,
                    std::vector<std::vector<VRK_matrix*>>& tables, bool relevance, VRK_network::Logger* log,
                    double* probability) {
  size_t count = static_cast<size_t>(net.GetSlotCount());
  std::vector<bool> done(count, true);
  bool pending = false;
  double p = 1.0;
  // Observed nodes that no sub-network holds contribute their table entry.
  std::vector<char> outside(count, 0);
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    VRK_node* node = net.GetNode(h);
    outside[static_cast<size_t>(h)] = node->GetValue()->HasEvidence() ? 1 : 0;
    VRK_matrix* table = TableOf(slots, tables, h);
    const VRK_nodeVal* value = node->GetValue();
    int offset = table != nullptr && value->HasEvidence() ? ParentOffset(net, node, *table) : -1;
    int own = value->HasEvidence() ? value->GetEvidence() : -1;
    int n = table != nullptr ? table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1) : 0;
    if (offset >= 0 && own >= 0 && own < n) {
      table->GetItems()[offset + own] += 1.0;
      continue;
    }
    done[static_cast<size_t>(h)] = false;
    pending = true;
  }
  // The probability of the evidence, once the trees have given theirs.
  auto finish = [&] {
    if (probability == nullptr) return;
    for (int h = net.GetFirstNode(); h >= 0 && p >= 0; h = net.GetNextNode(h)) {
      if (!outside[static_cast<size_t>(h)]) continue;
      double q = ObservedEntry(net, net.GetNode(h));
      p = q < 0 ? -1.0 : p * q;
    }
    *probability = p;
  };
  // A record observed in full needs no inference.
  if (!pending) {
    finish();
    return 0;
  }
  VRK_subnetList* list = nullptr;
  try {
    list = net.BuildRelevantSubnets(0);
  } catch (const std::bad_alloc& e) {
    return log->Error(-42, ("EM: " + VRK_outOfMemoryText(e, "while building the sub-networks of a record")).c_str());
  } catch (const std::exception& e) {
    return log->Error(-1, ("EM: the sub-networks of a record could not be built: " + VRK_faultText(e)).c_str());
  }
  if (list == nullptr) {
    log->Error(-1, "EM: rnet should not be null");
    return -1;
  }
  VRK_subnetListOwner owner(list);
  for (int i = 0; i < list->GetSize(); i++) {
    VRK_subnet* subnet = (*list)[i];
    if (subnet == nullptr) continue;
    bool ok = true;
    std::string why;
    for (int k = 0; k < subnet->GetSize(); k++)
      if ((*subnet)[k]->node != nullptr) outside[static_cast<size_t>((*subnet)[k]->node->GetHandle())] = 0;
    if (subnet->GetSize() == 1) {
      VRK_subnetNode* record = (*subnet)[0];
      VRK_node* node = record->node;
      int h = node != nullptr ? node->GetHandle() : -1;
      VRK_matrix* table = TableOf(slots, tables, h);
      // A single observed node stands for its table entry; an unobserved one
      // for a distribution that sums to 1.
      if (node != nullptr && node->GetValue()->HasEvidence()) {
        double q = ObservedEntry(net, node);
        p = q < 0 || p < 0 ? -1.0 : p * q;
      }
      if (table != nullptr && !done[static_cast<size_t>(h)]) {
        record->StorePotentialAsBelief();
        int offset = ParentOffset(net, node, *table);
        const VRK_matrix* belief = node->GetValue()->GetMatrix();
        int n = table->GetSizeOfDimension(table->GetNumberOfDimensions() - 1);
        if (offset >= 0 && belief != nullptr && belief->GetSize() >= n) {
          const double* b = belief->GetItems().Items() + (belief->GetSize() - n);
          for (int o = 0; o < n; o++) table->GetItems()[offset + o] += b[o];
          done[static_cast<size_t>(h)] = true;
        }
      }
    } else {
      std::unique_ptr<VRK_subnetJointreeAdapter> adapter;
      std::unique_ptr<VRK_jointree> tree;
      try {
        adapter.reset(new VRK_subnetJointreeAdapter(subnet, nullptr));
        tree.reset(new VRK_jointree(adapter.get()));
        double q = -1;
        ok = tree->CollectExpectedCounts(0, &net, slots, tables, done, probability != nullptr ? &q : nullptr);
        // A tree that does not fit says what it needed, in its own words.
        if (!ok) why = tree->TriangulationFailure();
        p = q < 0 || p < 0 ? -1.0 : p * q;
      } catch (const std::bad_alloc& e) {
        // What the record's junction tree needed, once its cliques are
        // known, and what was left.
        std::string context = "while counting a record";
        if (tree && tree->HasCliques())
          context += ": its junction tree needs " + VRK_byteText(tree->EstimateMemory().Bytes());
        why = VRK_outOfMemoryText(e, context.c_str());
        ok = false;
      } catch (const std::exception& e) {
        why = "the junction tree of a record could not be built: " + VRK_faultText(e);
        ok = false;
      }
    }
    DeleteSubnetAt(&list, i);
    if (!ok) {
      log->Error(-42, ("EM: inference cannot be performed" + (why.empty() ? std::string() : ": " + why)).c_str());
      return -42;
    }
  }
  finish();
  // Evidence of probability 0 has no expected counts to miss: the caller
  // refuses it as impossible.
  if (probability != nullptr && *probability == 0) return 0;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) {
    if (done[static_cast<size_t>(h)]) continue;
    log->Error(-43, relevance ? "EM: not all counts updated" : "EM: please run with relevance enabled");
    return -43;
  }
  return 0;
}

int VRK_network::AccumulateExpectedCounts(int relevance, std::vector<VRK_matrix>& counts) {
  // The step counts into zeroed tables of the same shapes, which are added
  // to the caller's only once it has succeeded: a refusal, or memory
  // running out half way, leaves the counts as they were, without a copy
  // of every table on each call.
  std::vector<VRK_countTableRef> slots(static_cast<size_t>(GetSlotCount()));
  std::vector<std::vector<VRK_matrix*>> tables(static_cast<size_t>(GetSlotCount()));
  std::vector<VRK_matrix> scratch(counts.size());
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    if (static_cast<size_t>(h) >= counts.size()) return -2;
    VRK_matrix& table = scratch[static_cast<size_t>(h)];
    const VRK_intArray& dims = counts[static_cast<size_t>(h)].GetDimensions();
    table.Setup(dims.Items(), dims.GetSize());
    table.FillWith(0.0);
    slots[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
    tables[static_cast<size_t>(h)].push_back(&table);
  }
  // As in EM itself: the expected counts of impossible evidence do not
  // exist, and zeros added to a sum would pass for a record that weighs
  // nothing.
  double probability = -1;
  int status = VRK_emCountStep(*this, slots, tables, relevance != 0, GetLogger(), &probability);
  if (status == 0 && probability < 0) status = ProbEvidence(&probability, false);
  if (status == 0 && probability == 0)
    status = GetLogger()->Error(-43,
                                "The evidence is impossible (its probability is 0 under the network's tables): "
                                "impossible evidence has no expected counts");
  if (status != 0) return status;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    VRK_doubleArray& sum = counts[static_cast<size_t>(h)].GetItems();
    const VRK_doubleArray& added = scratch[static_cast<size_t>(h)].GetItems();
    for (int k = 0; k < sum.GetSize() && k < added.GetSize(); k++) sum[k] += added[k];
  }
  return 0;
}
