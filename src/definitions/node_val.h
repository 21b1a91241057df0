// VRK_nodeVal: the value of one node behind one virtual interface: its
// evidence, the results of inference or decision solving and whether those
// are valid. The state word holds the flags below; a node has evidence when
// flag 1 or 4 is set, and relevance reasoning never marks such a value
// invalid. Evidence of plate nodes in slices after the first lives in the
// network's dynamic-network part.
#ifndef TARSK_DEFINITIONS_NODE_VAL_H
#define TARSK_DEFINITIONS_NODE_VAL_H

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/int_array.h"

class VRK_network;
class VRK_nodeDef;
class VRK_matrix;
class VRK_doubleArray;
class VRK_likelihoodPair;
struct VRK_savedEvidence;
struct VRK_valueState;

// Per-slice evidence lists of plate nodes: (slice, outcome), (slice, value)
// and (slice, likelihoods).
typedef std::vector<std::pair<int, int>> VRK_sliceOutcomeList;
typedef std::vector<std::pair<int, double>> VRK_sliceValueList;
typedef std::vector<std::pair<int, std::vector<double>>> VRK_sliceVirtualList;

class VRK_nodeVal {
 public:
  static constexpr int kEvidence = 1;
  static constexpr int kValid = 2;
  static constexpr int kPropagated = 4;
  static constexpr int kControlled = 8;
  static constexpr int kVirtual = 0x10;
  // The flags of evidence of any kind.
  static constexpr int kAnyEvidence = kEvidence | kPropagated | kVirtual;

  // Value type codes.
  static constexpr int kBeliefVector = 3;
  static constexpr int kExpectedUtility = 4;
  static constexpr int kPolicyValues = 6;
  static constexpr int kMauExpectedUtility = 7;
  static constexpr int kEquationEvaluation = 8;

  VRK_nodeVal(VRK_network* network, int handle) : network_(network), handle_(handle) {}
  explicit VRK_nodeVal(const VRK_savedEvidence& saved);
  // The copy takes the validity the other value has once the relevance
  // reasoning its network still owes is done.
  VRK_nodeVal(const VRK_nodeVal& other, VRK_network* network)
      : network_(network),
        handle_(other.handle_),
        flags_(other.GetFlags()),
        indexingParents_(other.indexingParents_),
        validity_(other.GetValidityWord()) {
    if (flags_ & kAnyEvidence) TellNetworkOfEvidence(0);
  }
  VRK_nodeVal(const VRK_nodeVal&) = delete;
  VRK_nodeVal& operator=(const VRK_nodeVal&) = delete;

  // ---- The virtual interface, in its fixed order -------------------------
  virtual ~VRK_nodeVal() = default;
  virtual VRK_nodeVal* Clone(VRK_network* network) const = 0;
  virtual int GetType() const = 0;
  virtual int AddIndexingParent(int handle);
  virtual void ClearIndexingParents();
  virtual const VRK_matrix* GetMatrix() const = 0;
  virtual VRK_matrix* GetMatrix() = 0;
  virtual int GetEvidence() const { return -51; }
  virtual int GetContEvidence(double& value) const { return -51; }
  virtual const char* GetEvidenceId() const { return nullptr; }
  virtual int SetEvidence(double value) { return -51; }
  virtual int SetEvidence(int outcome) { return -51; }
  virtual int SetEvidence(const char* outcomeId) { return -51; }
  virtual int ClearEvidence() { return -51; }
  virtual int ClearPropagatedEvidence() { return -51; }
  virtual int SetPropagatedEvidence(int outcome) { return -51; }
  virtual int SetPropagatedEvidence(double value) { return -51; }
  virtual int GetVirtualEvidence(std::vector<double>& out) const { return -51; }
  virtual int GetVirtualEvidence(VRK_doubleArray& out) const { return -51; }
  virtual int SetVirtualEvidence(const std::vector<double>& likelihoods) { return -51; }
  virtual int SetVirtualEvidence(const VRK_doubleArray& likelihoods) { return -51; }
  virtual int ClearVirtualEvidence() { return -51; }
  // The likelihoods as they were set, before GetVirtualEvidence's scaling
  // to sum 1 (VRK_likelihoodPair); the ones as set, set again, give the
  // same pair.
  virtual int GetGivenLikelihoods(std::vector<double>& out) const { return -51; }
  // The likelihoods as set and as scaled together; and the setter that puts
  // back such a pair as it was read, so that a copy or a restored value
  // holds the same numbers to the last bit.
  virtual int GetLikelihoods(VRK_likelihoodPair& out) const { return -51; }
  virtual int SetLikelihoods(const VRK_likelihoodPair& likelihoods) { return -51; }
  // The likelihoods a propagation multiplies in, and the number by which
  // it divides the probability of the evidence it computes with them: those
  // GetVirtualEvidence gives, with divisor 1, unless scaling leaves a
  // positive entry below the smallest normal double, whose digits (or the
  // entry itself) the scaling would lose; then the likelihoods as set, in
  // exact proportion to each other, with their sum as the divisor.
  virtual int GetPropagatedLikelihoods(std::vector<double>& out, double& divisor) const { return -51; }
  // Whether the likelihoods, or the number, would be taken as this value's
  // evidence: 0, or the code (and the message, where the value gives one)
  // the setter would refuse them with. The temporal evidence of later
  // slices, kept by the dynamic part, passes the same test.
  virtual int CheckVirtualEvidence(const double* values, int count) const { return -51; }
  virtual int CheckContEvidence(double value) const { return -51; }
  virtual int GetMean(double& mean) const { return -51; }
  virtual int GetStdDev(double& stdDev) const { return -51; }
  virtual int GetTemporalMeanStdDev(VRK_doubleArray& means, VRK_doubleArray& stdDevs) const {
    return -51;
  }
  virtual int GetTemporalMeanStdDev(std::vector<double>& means,
                                    std::vector<double>& stdDevs) const {
    return -51;
  }
  virtual int CheckTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                                         const VRK_sliceValueList& values,
                                         const VRK_sliceVirtualList& virtuals) const {
    return -51;
  }
  virtual void SaveEvidence(VRK_savedEvidence& saved) const = 0;
  // What a value of this kind keeps of the evidence saved from the value it
  // replaces when the node's type changes, as its constructor from the
  // record takes it: `saved` reduced to that (kind kNone: nothing). The
  // evidence a plate node holds in later slices follows a type change by
  // it, as the node's own does.
  virtual void KeepSavedEvidence(VRK_savedEvidence& saved) const;
  // The value's state for putting back after a refused change: its flags
  // and validity, and for a full state (state.full set by the caller) its
  // evidence, table and virtual evidence. Restoring takes the state's
  // contents; it neither walks nor settles anything.
  virtual void SaveState(VRK_valueState& state) const;
  virtual void RestoreState(VRK_valueState& state);

  // ---- State word ----------------------------------------------------------
  // The network may owe relevance reasoning for changes it has not walked
  // yet (VRK_network::SettleRelevance): what reads or sets validity lets it
  // catch up first, so that even the const reads below (GetFlags, IsValid,
  // GetValidityWord) may mark other values of the network stale, and reads
  // are no more thread-safe than changes. Evidence flags are always
  // current, and taking validity away needs no catching up, since a later
  // walk only takes away more.
  VRK_network* GetNetwork() const { return network_; }
  int GetHandle() const { return handle_; }
  int GetFlags() const {
    SettleNetwork();
    return flags_;
  }
  void SetFlags(int flags) {
    SettleNetwork();
    Write(flags);
  }
  // Every flag but validity, without catching up: what evidence code reads.
  int EvidenceFlags() const { return flags_ & ~kValid; }
  void AddFlags(int bits) { Write(flags_ | bits); }
  void RemoveFlags(int bits) { Write(flags_ & ~bits); }
  bool HasEvidence() const { return (flags_ & (kEvidence | kPropagated)) != 0; }
  bool HasRealEvidence() const { return (flags_ & (kEvidence | kPropagated)) == kEvidence; }
  bool HasPropagatedEvidence() const { return (flags_ & kPropagated) != 0; }
  bool HasVirtualEvidence() const { return (flags_ & kVirtual) != 0; }
  bool IsControlled() const { return (flags_ & kControlled) != 0 && HasEvidence(); }
  bool IsValid() const {
    SettleNetwork();
    return (flags_ & kValid) != 0;
  }
  // Validity changes reset the validity word the inference keeps. Marking
  // a value valid waits for the reasoning owed, unless the value has
  // evidence: relevance reasoning never makes such a value stale, save a
  // decision's (a walk that reaches a utility makes every decision stale).
  // A value whose own likelihoods rule out the outcome other evidence
  // implies is never valid: its posterior is 0/0, and an update asking for
  // it refuses.
  void MarkValid() {
    if (!HasEvidence() || GetType() == kPolicyValues) SettleNetwork();
    NoteChange(false);
    if (!LikelihoodsRuleOutImplied()) flags_ |= kValid;
    validity_ = 0;
  }
  // Whether the value holds an implied outcome (propagated evidence) beside
  // likelihoods that give it 0.
  bool LikelihoodsRuleOutImplied() const {
    return (flags_ & (kPropagated | kVirtual)) == (kPropagated | kVirtual) && ImpliedLikelihoodIsZero();
  }
  void MarkInvalid() {
    NoteChange(false);
    flags_ &= ~kValid;
    validity_ = 0;
  }
  // What the network does to every value when memory ran out half way
  // through relevance reasoning: propagated evidence goes, and the value is
  // stale unless it holds a finding of its own and is not `alwaysStale`.
  // Nothing is kept for a refused change and nothing is allocated.
  void TakeForStale(bool alwaysStale) noexcept {
    flags_ &= ~kPropagated;
    if (alwaysStale || !(flags_ & kEvidence)) flags_ &= ~kValid;
    validity_ = 0;
  }
  uint64_t GetValidityWord() const {
    SettleNetwork();
    return validity_;
  }
  void SetValidityWord(uint64_t word) {
    SettleNetwork();
    NoteChange(false);
    validity_ = word;
  }
  const VRK_intArray& GetIndexingParents() const { return indexingParents_; }

  VRK_nodeDef* GetNodeDefinition() const;
  VRK_nodeDef* GetDefinitionOf(int handle) const;
  VRK_nodeVal* GetValueOf(int handle) const;
  // Makes the table one-dimensional over the node's outcomes, all 0.0.
  void ResetValueTable(VRK_matrix& table) const;

  // ---- Temporal evidence of plate nodes ------------------------------------
  bool HasTemporalEvidence() const;
  bool IsTemporalEvidence(int slice) const;
  bool IsTemporalContEvidence(int slice) const;
  bool IsTemporalVirtualEvidence(int slice) const;
  int GetTemporalEvidence(int slice) const;
  int GetTemporalEvidence(int slice, double& value) const;
  // The likelihoods scaled to sum 1, in every slice as GetVirtualEvidence
  // reads them in slice 0.
  int GetTemporalEvidence(int slice, std::vector<double>& likelihoods) const;
  // The likelihoods as set and as scaled (slice 0: GetLikelihoods), and
  // both put back as they were (slice 0: SetLikelihoods).
  int GetTemporalLikelihoods(int slice, VRK_likelihoodPair& out) const;
  int SetTemporalLikelihoods(int slice, const VRK_likelihoodPair& likelihoods);
  int SetTemporalEvidence(int slice, int outcome);
  int SetTemporalEvidence(int slice, double value);
  int SetTemporalEvidence(int slice, const std::vector<double>& likelihoods);
  int ClearTemporalEvidence(int slice);
  int ClearAllTemporalEvidence();
  int CheckTemporalValueValid() const;
  int SetTemporalEvidenceLists(const VRK_sliceOutcomeList& outcomes,
                               const VRK_sliceValueList& values,
                               const VRK_sliceVirtualList& virtuals);
  int GetTemporalEvidenceLists(VRK_sliceOutcomeList& outcomes, VRK_sliceValueList& values,
                               VRK_sliceVirtualList& virtuals) const;

  // ---- Interventions ------------------------------------------------------
  // False while a descendant holds an observation (real evidence that is not
  // itself controlled): the intervention would be set below what is seen.
  bool CanBeControlled() const { return ObservedDescendant() < 0; }
  // The first such descendant found, -1 when there is none.
  int ObservedDescendant() const;
  // Sets the node to the outcome from outside, cutting it off from its
  // causes: its table does not constrain the outcome, the evidence other
  // evidence implied for it no longer holds, and it tells its causes nothing.
  int ControlValue(int outcome);
  int ClearControlledValue();

 protected:
  bool IsPlateNode() const;
  // -51 for per-slice evidence of a node outside the plate, logged with the
  // action ("set the evidence of slice 2 of") and the node's temporal type.
  int RefuseNotPlate(const char* action, int slice) const;
  VRK_intArray& IndexingParents() { return indexingParents_; }
  // Sets the flags of a value being made (from saved evidence): the network
  // counts its evidence, which is that of the value it replaces.
  void InitFlags(int flags) {
    int old = flags_;
    flags_ = flags;
    TellNetworkOfEvidence(old);
  }
  // Marks valid a value whose evidence is being recorded: it has evidence
  // the moment its caller returns, so no reasoning owed can concern it.
  void MarkRecordedValid() {
    NoteChange(false);
    if (!LikelihoodsRuleOutImplied()) flags_ |= kValid;
    validity_ = 0;
  }
  // Whether the likelihoods give the evidence outcome 0 (values with
  // likelihoods answer).
  virtual bool ImpliedLikelihoodIsZero() const { return false; }
  // Lets the network keep the value's state before it changes, in case the
  // change is refused (full: the evidence, table or virtual evidence is
  // about to change too). Every change of the state goes through here first.
  void NoteChange(bool full);
  // Records the outcome as an intervention (ControlValue): -51 for a value
  // without outcomes.
  virtual int SetControlledEvidence(int outcome) { return -51; }

 private:
  // Lets the network finish the relevance reasoning it owes.
  void SettleNetwork() const;
  // Every change of the flag word goes through here. The network keeps
  // track of the values with evidence of each kind (relevance reasoning
  // reads them), and finishes the reasoning it owes before a change of
  // evidence it does not reason about itself.
  void Write(int flags);
  void TellNetworkOfEvidence(int oldFlags) const;

  VRK_network* network_;
  int handle_;
  int flags_ = 0;
  VRK_intArray indexingParents_;
  uint64_t validity_ = 0;
};

#endif
