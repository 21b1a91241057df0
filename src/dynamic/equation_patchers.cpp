#include "dynamic/equation_patchers.h"

#include "definitions/node_def.h"
#include "equations/expression_visitor.h"
#include "equations/node_equation.h"
#include "network/network.h"
#include "network/node.h"

namespace {

VRK_variable* AsVariable(VRK_expression* e) {
  return e != nullptr && e->GetKind() == VRK_expression::kVariable ? static_cast<VRK_variable*>(e)
                                                                    : nullptr;
}

bool IsPlateNode(const VRK_network& network, const std::string& id) {
  const VRK_node* node = network.GetNode(network.FindNode(id.c_str()));
  return node != nullptr && node->GetTemporalType() == VRK_node::kPlate;
}

}  // namespace

// ---- Slice copies ---------------------------------------------------------------

void PatchSliceEquation::Patch(VRK_expression** left, VRK_expression** right) {
  VRK_variable* l = AsVariable(*left);
  leftOffset_ = l != nullptr && l->GetSubscript() != nullptr ? l->GetSubscript()->offset : 0;
  if (*left != nullptr) (*left)->Traverse(*this);
  if (*right != nullptr) (*right)->Traverse(*this);
}

void PatchSliceEquation::VisitVariable(VRK_variable* v) {
  int handle = owner_.FindNode(v->GetName().c_str());
  const VRK_node* node = owner_.GetNode(handle);
  if (node == nullptr || node->GetTemporalType() != VRK_node::kPlate) {
    // A node that left the plate since its references were written exists
    // once: its reference is the same in every slice.
    v->ClearSubscript();
    return;
  }
  int offset = v->GetSubscript() != nullptr ? v->GetSubscript()->offset : 0;
  int slice = offset + slice_ - leftOffset_;
  int i = 0;
  while (i < n_ && map_[i] != handle) i++;
  if (i == n_ || slice < 0) {
    failed_ = true;
    return;
  }
  v->ClearSubscript();
  const VRK_node* copy = unrolled_.GetNode(map_[static_cast<size_t>(slice) * n_ + i]);
  if (copy == nullptr) {
    failed_ = true;
    return;
  }
  v->SetName(copy->GetId());
}

// ---- Subscripts -------------------------------------------------------------------

void PatchRemoveSubscript::Patch(VRK_expression** left, VRK_expression** right) {
  if (*left != nullptr) (*left)->Traverse(*this);
  if (*right != nullptr) (*right)->Traverse(*this);
}

void PatchRemoveSubscript::VisitVariable(VRK_variable* v) { v->ClearSubscript(); }

void PatchZeroOrderParent::Patch(VRK_expression**, VRK_expression** right) {
  if (*right != nullptr) (*right)->Traverse(*this);
}

void PatchZeroOrderParent::VisitVariable(VRK_variable* v) {
  if (v->GetName() == id_) v->SetSubscript(0, std::string());
}

void PatchZeroOrder::Patch(VRK_expression** left, VRK_expression** right) {
  if (VRK_variable* l = AsVariable(*left)) l->SetSubscript(0, std::string());
  if (*right != nullptr) (*right)->Traverse(*this);
}

void PatchZeroOrder::VisitVariable(VRK_variable* v) {
  if (IsPlateNode(*definition_.GetNetwork(), v->GetName())) v->SetSubscript(0, std::string());
}

void PatchAfterParentMovedIntoPlate::Patch(VRK_expression** left, VRK_expression** right) {
  VRK_variable* l = AsVariable(*left);
  if (l == nullptr) return;
  subscript_.reset(l->GetSubscript() != nullptr ? new VRK_subscript(*l->GetSubscript()) : nullptr);
  if (subscript_ != nullptr && *right != nullptr) (*right)->Traverse(*this);
}

void PatchAfterParentMovedIntoPlate::VisitVariable(VRK_variable* v) {
  if (v->GetName() == id_) v->SetSubscript(subscript_.get());
}

// ---- Removing a parent's references ------------------------------------------------

namespace {

// Replaces the parent's references of the lag by the constant 0 and counts
// the variables that stay.
class RemoveReferences : public VRK_mutatingExpressionVisitor {
 public:
  RemoveReferences(const std::string& id, int lag, const VRK_subscript* left)
      : id_(id), lag_(lag), left_(left) {}
  void VisitVariable(VRK_variable* v, VRK_expression** owner) override {
    if (v->GetName() != id_ || !Matches(v->GetSubscript())) {
      kept++;
      return;
    }
    found = true;
    VRK_replaceByConstant(v, owner, 0.0);
  }
  bool found = false;
  int kept = 0;

 private:
  bool Matches(const VRK_subscript* s) const {
    if (lag_ < 0) return true;
    if (lag_ == 0) return s == nullptr || (left_ != nullptr && s->offset == left_->offset);
    return s != nullptr && left_ != nullptr && left_->offset - s->offset == lag_;
  }
  const std::string& id_;
  int lag_;
  const VRK_subscript* left_;
};

}  // namespace

void PatchRemoveVariable::Patch(VRK_expression** left, VRK_expression** right) {
  found_ = emptied_ = false;
  if (*right == nullptr) return;
  VRK_variable* l = AsVariable(*left);
  RemoveReferences visitor(id_, lag_, l != nullptr ? l->GetSubscript() : nullptr);
  (*right)->Traverse(visitor, right);
  found_ = visitor.found;
  if (!found_) return;
  (*right)->Simplify(right);
  emptied_ = visitor.kept == 0;
}

void PatchReplaceEquation::Patch(VRK_expression** left, VRK_expression** right) {
  delete *left;
  *left = source_.GetLeft() != nullptr ? source_.GetLeft()->Clone() : nullptr;
  delete *right;
  *right = source_.GetRight() != nullptr ? source_.GetRight()->Clone() : nullptr;
}
