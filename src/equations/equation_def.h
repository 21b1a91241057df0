// VRK_equation: the definition of a continuous equation node. The node's
// value is defined by one equation "node = expression" over its parents, and
// the parents are exactly the other nodes the equation names. Besides the
// equation the definition holds the node's bounds (the range its
// discretization covers), an optional default value, the nominal bounds
// diagnosis reads, the discretization intervals through which the discrete
// rest of the engine sees the node, and two caches: the evaluator (a copy of
// the right side ready for evaluation) and the discretized CPT.
//
// The implementation is split by concept: equation_def.cpp (life cycle,
// parents, bounds, upkeep), discretization.cpp (intervals), equation_text.cpp
// (validating and setting texts, evaluation) and discretized_cpt.cpp (the
// table inference reads, conversion into a discrete definition).
#ifndef TARSK_EQUATIONS_EQUATION_DEF_H
#define TARSK_EQUATIONS_EQUATION_DEF_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "definitions/node_def.h"
#include "equations/node_equation.h"

class VRK_expression;
class VRK_equationPatcher;
class VRK_cptSampler;

// One discretization interval: its label (the outcome identifier when the
// node turns discrete) and its upper end.
struct VRK_discInterval {
  VRK_discInterval() : upper(0.0) {}
  VRK_discInterval(const std::string& text, double bound) : label(text), upper(bound) {}
  std::string label;
  double upper;
};

// A parent held fixed while the discretized CPT was sampled: kind 0 at the
// value first; kind 1 drawn inside its evidence interval [first, second).
struct VRK_fixedParent {
  int handle;
  unsigned char kind;
  double first;
  double second;
};

typedef std::vector<std::pair<VRK_nodeEquation*, int>> VRK_equationList;

class VRK_equation : public VRK_nodeDef {
 public:
  // A new node's definition: the equation is nodeId = 0, bounds -1 and 1.
  VRK_equation(VRK_network* network, int handle, const char* nodeId);
  // From another definition type: the sum of the node's current parents,
  // with the record's outcomes turned into intervals.
  explicit VRK_equation(const VRK_conversionData& data);
  VRK_equation(const VRK_equation& other, VRK_network* network);
  ~VRK_equation() override;

  // ---- The definition interface ------------------------------------------
  VRK_nodeDef* Clone(VRK_network* network) const override;
  VRK_nodeVal* CreateValue() const override;
  VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const override;
  int GetType() const override { return kEquation; }
  const char* GetTypeName() const override { return "EQUATION"; }
  // The parent becomes one more term of the right side; never refused.
  int AddParent(int parent) override;
  // The parent's references become its known value (0 when it has none).
  int RemoveParent(int parent) override;
  void NodeIdChanged(const char* oldId, const char* newId) override;
  int AddParentOutcome(int parent, int position) override;
  int RemoveParentOutcome(int parent, int position) override;
  int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) override;
  int ChangeOrderOfParents(const VRK_intArray& permutation) override;
  void ParentIdChanged(int parent, const char* oldId, const char* newId) override;
  int CheckExternalFunctions(const VRK_extFunctionContainer* functions, int& errorPosition,
                             std::string& errorText) override;
  int SetExternalFunctions(const VRK_extFunctionContainer* functions) override;
  // The interval count, discretizing the node first when it has none.
  int GetNumberOfDiscreteStates() const override;
  // Describes the node as a discrete node over its intervals.
  void FillConversionData(VRK_conversionData& data) override;
  const VRK_matrix* GetDefinitionMatrix() const override { return nullptr; }
  VRK_matrix* GetDefinitionMatrixForChange() override { return nullptr; }

  // ---- Equation --------------------------------------------------------------
  const VRK_nodeEquation& GetEquation() const { return equation_; }
  // 0; -2 when the text is refused (message logged and written out, the
  // definition unchanged). The node's parents become the nodes it names.
  int SetEquation(const std::string& text, int* errorPosition, std::string* errorMessage);
  // Checks a text without changing anything; alternateId stands for the
  // node's own identifier (temporal equations).
  bool ValidateEquation(const std::string& text, std::vector<std::string>& variables, std::string& errorMessage,
                        int* errorPosition, bool* constant, const char* alternateId);
  // The evaluator (a copy of the right side), built when absent; null with
  // -6 logged when the equation cannot be solved for the node.
  VRK_expression* GetEvaluator();
  // 0; -51 for an equation that is not constant; -6 without evaluator.
  int EvaluateConstant(double* out);
  // 0; -6 without evaluator; -2 when a parent has no value in the map. A
  // discrete parent's value is its outcome value (point value or index).
  int EvaluateWithValues(const std::map<std::string, double>& values, double* out);
  // Replaces the references to parents with constant equations by their
  // values (their evidence when useEvidence and they have some); -3 when no
  // parent qualifies.
  int SubstituteConstantParents(bool useEvidence);
  int ApplyPatcher(VRK_equationPatcher* patcher);

  // ---- Bounds, default value, nominal bounds ---------------------------------
  double GetLowerBound() const { return lower_; }
  double GetUpperBound() const { return upper_; }
  void GetBounds(double& lower, double& upper) const {
    lower = lower_;
    upper = upper_;
  }
  // 0; -2 for a NaN bound or lower > upper; -4 when the node's inner interval
  // ends would no longer lie strictly inside the new bounds. Nothing changes
  // on a refusal.
  int SetBounds(double lower, double upper);
  int SetNominalBounds(double lower, double upper);
  void GetNominalBounds(double& lower, double& upper) const {
    lower = nominalLower_;
    upper = nominalUpper_;
  }
  // NaN removes the default value.
  int SetDefaultValue(double value);
  bool HasDefaultValue() const;
  // 0; -4 without default value.
  int GetDefaultValue(double& value) const;

  // ---- Discretization ----------------------------------------------------------
  const std::vector<VRK_discInterval>& GetDiscIntervals() const { return intervals_; }
  int GetNumberOfIntervals() const { return static_cast<int>(intervals_.size()); }
  bool HasDiscIntervals() const { return !intervals_.empty(); }
  // Interval i holds [u(i-1), u(i)); values below the lower bound fall into
  // interval 0, values at or above u(n-2) (and NaN) into the last one.
  int FindInterval(double x) const;
  int SetDiscIntervals(const std::vector<VRK_discInterval>& intervals, double lower, double upper);
  int SetUniformDiscIntervals(int count);
  int ClearDiscIntervals();
  // Gives a node without intervals two; a failure is logged.
  void EnsureDiscretized();
  // The bounds list: lower bound and every interval's upper end (empty
  // without intervals).
  void GetDiscBounds(std::vector<double>& out) const;
  void GetDiscBounds(double* out) const;
  // Positions of the entries of the longer list that the shorter one lacks,
  // matched by upper bound.
  static void FindChangedIntervals(const std::vector<VRK_discInterval>& shorter,
                                   const std::vector<VRK_discInterval>& longer, std::vector<int>& positions);

  // ---- Discretized CPT ---------------------------------------------------------
  // P(interval | parents' states) given the current evidence, for inference:
  // a slice copy's shared table or the node's own; null when it cannot be
  // made.
  const VRK_matrix* GetDiscretizedCpt();
  // 0; -6 when the equation cannot be solved; -4 when the node or a parent
  // cannot be discretized.
  int ComputeDiscretizedCpt(bool useEvidence);
  const VRK_matrix* FindSharedCpt();
  const VRK_matrix* GetCachedCpt() const { return cpt_.get(); }
  const std::vector<VRK_fixedParent>* GetFixedParentSnapshot() const { return snapshot_.get(); }

  // ---- Temporal equations of plate nodes ---------------------------------------
  int SetTemporalEquations(const std::vector<std::string>& texts, int* failingIndex, int* errorPosition,
                           std::string* errorMessage);
  // The node's own equation (order 0), then the temporal ones; -51 unless the
  // node is a plate node.
  int GetEquationList(VRK_equationList& out);
  int GetTemporalEquations(std::vector<std::string>& out);

  // ---- Upkeep ------------------------------------------------------------------
  void DropEvaluator();
  void DropDiscretizedCpt();
  // Drops the discretized CPT of every equation child.
  void DropChildrenCpts();
  // After the equation or the intervals changed: an evidence value shows its
  // interval, any other value becomes invalid, and so do the descendants'.
  void RefreshValue();
  void InvalidateDescendantValues();

 private:
  friend class VRK_cptSampler;

  bool CanSolve() const;
  // The value a removed parent's references take: its constant equation's
  // value or its default value, else 0.
  double RemovedParentValue(int parent);
  // Stores the intervals and bounds, with the caches and children following;
  // the list has been checked.
  void ApplyIntervals(const std::vector<VRK_discInterval>& intervals, double lower, double upper);
  // Runs the arc edits that make the parents the named nodes; on a refusal
  // everything is put back and the refusing code returned.
  int RewireParents(const std::vector<std::string>& names);

  VRK_nodeEquation equation_;
  double lower_ = -1.0;
  double upper_ = 1.0;
  double defaultValue_;
  double nominalLower_;
  double nominalUpper_;
  std::unique_ptr<VRK_expression> evaluator_;
  std::vector<VRK_discInterval> intervals_;
  std::unique_ptr<VRK_matrix> cpt_;
  std::unique_ptr<std::vector<VRK_fixedParent>> snapshot_;
};

#endif
