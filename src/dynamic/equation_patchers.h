// The rewrites the dynamic part applies to equations: giving and taking
// subscripts, renaming references for one slice of an unrolled network,
// removing the references to a parent and replacing a whole equation. Each
// is applied to one equation through VRK_nodeEquation::ApplyPatcher or
// VRK_equation::ApplyPatcher.
#ifndef TARSK_DYNAMIC_EQUATION_PATCHERS_H
#define TARSK_DYNAMIC_EQUATION_PATCHERS_H

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "equations/equation_patcher.h"
#include "equations/expression_leaves.h"

class VRK_network;
class VRK_nodeDef;
class VRK_nodeEquation;

// References to plate nodes become the identifiers of their copies in the
// unrolled network: a reference with offset j under a left side with offset
// k lands in slice s - (k - j); references to other nodes lose any
// subscript. A reference that would land before slice 0 sets failed.
class PatchSliceEquation : public VRK_equationPatcher {
 public:
  PatchSliceEquation(int slice, const VRK_network& owner, const VRK_network& unrolled,
                     const std::vector<int>& nodeMap, int plateCount)
      : slice_(slice), owner_(owner), unrolled_(unrolled), map_(nodeMap), n_(plateCount) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;
  bool Failed() const { return failed_; }

 private:
  int slice_;
  const VRK_network& owner_;
  const VRK_network& unrolled_;
  const std::vector<int>& map_;
  int n_;
  int leftOffset_ = 0;
  bool failed_ = false;
};

class PatchRemoveSubscript : public VRK_equationPatcher {
 public:
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;
};

// Right-side references to the parent get the constant subscript 0.
class PatchZeroOrderParent : public VRK_equationPatcher {
 public:
  explicit PatchZeroOrderParent(const std::string& parentId) : id_(parentId) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;

 private:
  std::string id_;
};

// The left side and every reference to a plate node get subscript 0.
class PatchZeroOrder : public VRK_equationPatcher {
 public:
  explicit PatchZeroOrder(const VRK_nodeDef& definition) : definition_(definition) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;

 private:
  const VRK_nodeDef& definition_;
};

// References to the node take the left side's subscript.
class PatchAfterParentMovedIntoPlate : public VRK_equationPatcher {
 public:
  explicit PatchAfterParentMovedIntoPlate(const std::string& nodeId) : id_(nodeId) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;

 private:
  std::string id_;
  std::unique_ptr<VRK_subscript> subscript_;
};

// Removes the references to a parent of one lag (0: ordinary arc, the
// references without subscript or with the left side's offset; -1: any).
// Where it finds one, the right side becomes the sum of every other variable
// reference it holds, each once, ordered by name and then subscript: the
// rewrite that always leaves a defined equation (reading the removed
// reference as 0 could leave a division by 0, or a product that is always 0).
// With no other reference left, the right side becomes 0 for lag 0; for a
// temporal arc Emptied() tells the caller to remove the equation.
class PatchRemoveVariable : public VRK_equationPatcher {
 public:
  PatchRemoveVariable(const std::string& parentId, int lag) : id_(parentId), lag_(lag) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;
  void VisitVariable(VRK_variable* v) override;
  bool Found() const { return found_; }
  bool Emptied() const { return emptied_; }

 private:
  // A kept reference: its name, and its subscript when it has one.
  struct Reference {
    std::string name;
    bool subscripted;
    VRK_subscript subscript;
    bool operator<(const Reference& other) const;
  };
  bool Matches(const VRK_subscript* s) const;

  std::string id_;
  int lag_;
  std::unique_ptr<VRK_subscript> left_;
  std::set<Reference> kept_;
  bool found_ = false;
  bool emptied_ = false;
};

class PatchReplaceEquation : public VRK_equationPatcher {
 public:
  explicit PatchReplaceEquation(const VRK_nodeEquation& source) : source_(source) {}
  void Patch(VRK_expression** left, VRK_expression** right) override;

 private:
  const VRK_nodeEquation& source_;
};

#endif
