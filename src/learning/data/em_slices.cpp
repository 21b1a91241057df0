// The unrolling of a dynamic working copy for one record, where the
// expected counts of each slice copy of a plate node go, and the compiled
// trees that batch EM keeps per number of slices: records of as many slices
// share one unrolled structure, so its tree is compiled once and only its
// tables are loaded again after each maximization.
//
// A slice copy below every temporal order of its node uses the node's own
// table; when the node has anchor parents, the copy lacks them (anchors act
// on slice 0 only): the unrolling removed each anchor's arc, which keeps the
// rows of the anchor's first outcome. The copy's counts go to a table of
// its own shape, and the maximization adds them to those rows of the
// node's own table (FoldAnchorFreeCounts), so that those rows learn from
// every slice that uses them.
#include <algorithm>
#include <memory>
#include <vector>

#include "definitions/node_def.h"
#include "learning/data/data_match.h"
#include "learning/data/dataset.h"
#include "learning/data/em_work.h"
#include "learning/data/matched_cell.h"
#include "network/node.h"

int VRK_emWork::Unroll() {
  int status = copy_->UnrollNetwork(*inference_, nodeMap_);
  if (status != 0) return status;
  MapSlices(*inference_, nodeMap_, copy_->GetNumberOfSlices(), slots_);
  return 0;
}

void VRK_emWork::MapSlices(VRK_network& net, const std::vector<int>& map, int slices,
                           std::vector<VRK_countTableRef>& slots) {
  VRK_network& copy = *copy_;
  slots.assign(static_cast<size_t>(net.GetSlotCount()), VRK_countTableRef{0, 0});
  // The unrolled network keeps every node of the copy under its handle.
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h))
    if (copy.GetTemporalType(h) != VRK_node::kPlate) slots[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
  size_t plates = slices > 0 ? map.size() / static_cast<size_t>(slices) : 0;
  for (size_t i = 0; i < plates; i++) {
    int h = map[i];
    for (int m = 0; m < slices; m++) {
      int unrolled = map[static_cast<size_t>(m) * plates + i];
      slots[static_cast<size_t>(unrolled)] = VRK_countTableRef{h, SliceElement(net, h, m, unrolled)};
    }
  }
}

int VRK_emWork::SliceElement(VRK_network& net, int h, int slice, int unrolled) {
  std::vector<OrderTables>& tables = tables_[static_cast<size_t>(h)];
  std::vector<VRK_matrix*>& refs = countRefs_[static_cast<size_t>(h)];
  int order = 0;
  for (int k = std::min(slice, static_cast<int>(tables.size()) - 1); k >= 1 && order == 0; k--)
    if (tables[static_cast<size_t>(k)].counts != nullptr) order = k;
  const VRK_matrix* shape = net.GetNode(unrolled)->GetDefinition()->GetExpandedDefinition();
  VRK_matrix* table = refs[static_cast<size_t>(order)];
  if (table == nullptr || shape == nullptr || table->SameDimensions(*shape)) return order;
  std::unique_ptr<VRK_matrix>& discard = discard_[static_cast<size_t>(h)];
  if (discard == nullptr || !discard->SameDimensions(*shape)) discard.reset(new VRK_matrix(shape->GetDimensions()));
  refs.back() = discard.get();
  // The dimensions of the own table that the anchors' arcs took away; the
  // copy's family must be the rest of it, else its counts fit no table.
  std::vector<int>& anchors = anchorDims_[static_cast<size_t>(h)];
  anchors.clear();
  if (order == 0) {
    const VRK_intArray& parents = copy_->GetNode(h)->Parents();
    VRK_intArray rest;
    for (int d = 0; d < table->GetNumberOfDimensions(); d++) {
      if (d < parents.GetSize() && copy_->GetTemporalType(parents[d]) == VRK_node::kAnchor)
        anchors.push_back(d);
      else
        rest.Add(table->GetSizeOfDimension(d));
    }
    if (anchors.empty() || !(rest == shape->GetDimensions())) anchors.clear();
  }
  return static_cast<int>(refs.size()) - 1;
}

void VRK_emWork::FoldAnchorFreeCounts() {
  for (size_t h = 0; h < discard_.size(); h++) {
    const VRK_matrix* reduced = discard_[h].get();
    const std::vector<int>& anchors = anchorDims_[h];
    VRK_matrix* own = countRefs_[h].empty() ? nullptr : countRefs_[h][0];
    if (reduced == nullptr || anchors.empty() || own == nullptr) continue;
    VRK_intArray at, full;
    full.SetSize(own->GetNumberOfDimensions());
    for (int i = 0; i < reduced->GetSize(); i++) {
      double count = (*reduced)[i];
      if (count == 0) continue;
      reduced->IndexToCoordinates(i, at);
      // The anchors at their first outcome, the other coordinates in order.
      size_t next = 0;
      int from = 0;
      for (int d = 0; d < full.GetSize(); d++) {
        if (next < anchors.size() && anchors[next] == d) {
          full[d] = 0;
          next++;
        } else {
          full[d] = at[from++];
        }
      }
      own->SubscriptAt(full) += count;
    }
  }
}

int VRK_emWork::UnrollBare(int slices, VRK_network& net, std::vector<int>& map) {
  VRK_network& copy = *copy_;
  copy.ClearAllEvidence();
  int keep = copy.GetNumberOfSlices();
  if (keep != slices) copy.SetNumberOfSlices(slices);
  int status = copy.UnrollNetwork(net, map);
  if (keep != slices) copy.SetNumberOfSlices(keep);
  return status;
}

VRK_emWork::SliceTree* VRK_emWork::TreeFor(int slices, size_t maxEntries) {
  std::unique_ptr<SliceTree>& t = sliceTrees_[slices];
  bool fresh = t == nullptr;
  if (fresh) t.reset(new SliceTree);
  if (!fresh && (!t->usable || t->loaded)) return t->usable ? t.get() : nullptr;
  // Unrolled again for every pass: its tables are copies of the copy's.
  t->usable = UnrollBare(slices, t->net, t->map) == 0 && (!fresh || t->tree.Build(t->net, maxEntries));
  if (!t->usable) return nullptr;
  std::vector<VRK_countTableRef> slots;
  MapSlices(t->net, t->map, slices, slots);
  t->counts.assign(slots.size(), nullptr);
  for (int u = t->net.GetFirstNode(); u >= 0; u = t->net.GetNextNode(u)) {
    const VRK_countTableRef& ref = slots[static_cast<size_t>(u)];
    t->counts[static_cast<size_t>(u)] = countRefs_[static_cast<size_t>(ref.slot)][static_cast<size_t>(ref.element)];
  }
  t->tree.Load(t->net);
  t->loaded = true;
  return t.get();
}

void VRK_emWork::NewPass() {
  for (auto& entry : sliceTrees_) entry.second->loaded = false;
}

bool VRK_emWork::CountOnSliceTree(const VRK_dataset& data, const std::vector<VRK_dataMatch>& matches, int record,
                                  bool oneSlice, double weight, double& logProbability, size_t maxEntries) {
  VRK_network& copy = *copy_;
  int slices = oneSlice ? 1 : copy.GetNumberOfSlices();
  for (const VRK_dataMatch& m : matches) {
    if (data.IsMissing(m.column, record) || copy.GetTemporalType(m.node) != VRK_node::kPlate) continue;
    if (m.slice < 0) return false;
    slices = std::max(slices, m.slice + 1);
  }
  // Without automatic slices the copy grows as on the record-by-record road.
  if (!oneSlice && slices > copy.GetNumberOfSlices()) copy.SetNumberOfSlices(slices);
  SliceTree* t = TreeFor(slices, maxEntries);
  if (t == nullptr) return false;
  size_t plates = t->map.size() / static_cast<size_t>(slices);
  t->evidence.assign(static_cast<size_t>(t->net.GetSlotCount()), -1);
  for (const VRK_dataMatch& m : matches) {
    int v;
    if (!VRK_matchedOutcome(data, m.column, record, &v)) continue;
    if (v < 0 || v >= copy.GetNode(m.node)->GetDefinition()->GetNumberOfOutcomes()) return false;
    int u = m.node;
    if (copy.GetTemporalType(m.node) == VRK_node::kPlate) {
      size_t i = static_cast<size_t>(std::lower_bound(t->map.begin(), t->map.begin() + static_cast<long>(plates), m.node) -
                                     t->map.begin());
      u = t->map[static_cast<size_t>(m.slice) * plates + i];
    }
    t->evidence[static_cast<size_t>(u)] = v;
  }
  return t->tree.Count(t->evidence, t->counts, weight, logProbability);
}
