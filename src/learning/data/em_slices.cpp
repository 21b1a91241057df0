// The unrolling of a dynamic working copy for one record, and where the
// expected counts of each slice copy of a plate node go.
//
// A slice copy below every temporal order of its node uses the node's own
// table; when the node has anchor parents, the copy lacks them (anchors act
// on slice 0 only) and its family fits no table the node holds. Its counts
// then go to a table of its own shape that nothing reads: they describe a
// table the network does not have.
#include <algorithm>
#include <memory>
#include <vector>

#include "definitions/node_def.h"
#include "learning/data/em_work.h"
#include "network/node.h"

int VRK_emWork::Unroll() {
  VRK_network& copy = *copy_;
  int status = copy.UnrollNetwork(*inference_, nodeMap_);
  if (status != 0) return status;
  slots_.assign(static_cast<size_t>(inference_->GetSlotCount()), VRK_countTableRef{0, 0});
  // The unrolled network keeps every node of the copy under its handle.
  for (int h = copy.GetFirstNode(); h >= 0; h = copy.GetNextNode(h))
    if (copy.GetTemporalType(h) != VRK_node::kPlate) slots_[static_cast<size_t>(h)] = VRK_countTableRef{h, 0};
  int slices = copy.GetNumberOfSlices();
  size_t plates = slices > 0 ? nodeMap_.size() / static_cast<size_t>(slices) : 0;
  for (size_t i = 0; i < plates; i++) {
    int h = nodeMap_[i];
    for (int m = 0; m < slices; m++) {
      int unrolled = nodeMap_[static_cast<size_t>(m) * plates + i];
      slots_[static_cast<size_t>(unrolled)] = VRK_countTableRef{h, SliceElement(h, m, unrolled)};
    }
  }
  return 0;
}

int VRK_emWork::SliceElement(int h, int slice, int unrolled) {
  std::vector<OrderTables>& tables = tables_[static_cast<size_t>(h)];
  std::vector<VRK_matrix*>& refs = countRefs_[static_cast<size_t>(h)];
  int order = 0;
  for (int k = std::min(slice, static_cast<int>(tables.size()) - 1); k >= 1 && order == 0; k--)
    if (tables[static_cast<size_t>(k)].counts != nullptr) order = k;
  const VRK_matrix* shape = inference_->GetNode(unrolled)->GetDefinition()->GetExpandedDefinition();
  VRK_matrix* table = refs[static_cast<size_t>(order)];
  if (table == nullptr || shape == nullptr || table->SameDimensions(*shape)) return order;
  std::unique_ptr<VRK_matrix>& discard = discard_[static_cast<size_t>(h)];
  if (discard == nullptr || !discard->SameDimensions(*shape)) discard.reset(new VRK_matrix(shape->GetDimensions()));
  refs.back() = discard.get();
  return static_cast<int>(refs.size()) - 1;
}
