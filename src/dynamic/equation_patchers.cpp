/*
 * Rewrites the expression trees of equations in place: Patch receives pointers to both sides'
 * roots, and most patchers then send Traverse over them, which hands every variable reference to
 * VisitVariable. Patch first reads what the visits depend on, mainly the left side's subscript,
 * because a visit sees one variable and not the equation around it. Two patchers go further,
 * deleting a side and storing a newly built tree through the pointer.
 */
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
  // Must be read before the left side is traversed, since the visit clears that subscript. The
  // left variable is then renamed too: its own offset cancels out and it lands in slice_.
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
  // In slice 3, with left offset 0, a reference of offset -1 gives -1 + 3 - 0 = slice 2; in slice
  // 0 it gives -1 and the patch fails.
  int slice = offset + slice_ - leftOffset_;
  int i = 0;
  while (i < n_ && map_[i] != handle) i++;
  if (i == n_ || slice < 0) {
    // Traversal goes on after a failure, so other references may already be renamed: the equation
    // is unusable once Failed() is true. Nothing resets the flag.
    failed_ = true;
    return;
  }
  v->ClearSubscript();
  // The map is laid out slice by slice: with 4 plate nodes, node 1 in slice 2 is entry 2 * 4 + 1 =
  // 9.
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
  // Set without the plate test that references on the right must pass.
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
  // Without a subscript on the left there is none to hand on, so the right side stays as it is.
  if (subscript_ != nullptr && *right != nullptr) (*right)->Traverse(*this);
}

void PatchAfterParentMovedIntoPlate::VisitVariable(VRK_variable* v) {
  if (v->GetName() == id_) v->SetSubscript(subscript_.get());
}

// ---- Removing a parent's references ------------------------------------------------

bool PatchRemoveVariable::Reference::operator<(const Reference& other) const {
  // Defines when two references are the same, so that kept_ drops repeats: y and y{0} differ, y
  // and y do not.
  if (name != other.name) return name < other.name;
  if (subscripted != other.subscripted) return !subscripted;
  if (subscript.name != other.subscript.name) return subscript.name < other.subscript.name;
  return subscript.offset < other.subscript.offset;
}

bool PatchRemoveVariable::Matches(const VRK_subscript* s) const {
  if (lag_ < 0) return true;
  if (lag_ == 0) return s == nullptr || (left_ != nullptr && s->offset == left_->offset);
  // With left offset 0, a reference of offset -2 has lag 0 - (-2) = 2.
  return s != nullptr && left_ != nullptr && left_->offset - s->offset == lag_;
}

void PatchRemoveVariable::VisitVariable(VRK_variable* v) {
  if (v->GetName() == id_ && Matches(v->GetSubscript())) {
    found_ = true;
    return;
  }
  const VRK_subscript* s = v->GetSubscript();
  // Visits only collect; the tree is rebuilt after the traversal.
  kept_.insert(Reference{v->GetName(), s != nullptr, s != nullptr ? *s : VRK_subscript()});
}

void PatchRemoveVariable::Patch(VRK_expression** left, VRK_expression** right) {
  found_ = emptied_ = false;
  kept_.clear();
  if (*right == nullptr) return;
  VRK_variable* l = AsVariable(*left);
  left_.reset(l != nullptr && l->GetSubscript() != nullptr ? new VRK_subscript(*l->GetSubscript()) : nullptr);
  (*right)->Traverse(*this);
  if (!found_) return;
  if (kept_.empty()) {
    emptied_ = true;
    // An equation of a temporal arc goes as a whole (the caller removes it).
    if (lag_ != 0) return;
  }
  VRK_expression* sum = nullptr;
  // For parent y and lag 1, x{t} = 2 * y{t-1} + z * z becomes x{t} = z.
  for (const Reference& r : kept_) sum = VRK_expression::AddTerm(sum, r.name, r.subscripted ? &r.subscript : nullptr);
  if (sum == nullptr) sum = VRK_expression::MakeSum({});
  delete *right;
  *right = sum;
}

void PatchReplaceEquation::Patch(VRK_expression** left, VRK_expression** right) {
  // The old tree goes before the source is cloned, so source_ must not be the equation being
  // patched.
  delete *left;
  *left = source_.GetLeft() != nullptr ? source_.GetLeft()->Clone() : nullptr;
  delete *right;
  *right = source_.GetRight() != nullptr ? source_.GetRight()->Clone() : nullptr;
}
