// VRK_nodeDef: the definition of one node behind one virtual interface. The
// network and the node drive it through this interface: they tell it about
// structural edits (arcs, parents' outcomes, identifiers), ask it for its
// table, let it build the node's value and convert it into a definition of
// another type when the node's type changes.
//
// Type codes are bit sets: 1 decision, 2 chance, 4 deterministic, 8 utility,
// 16 discrete, 32 CAST, 64 DeMorgan, 128 noisy-MAX, 256 noisy-adder, 512
// multi-attribute utility. Only the ten codes of the concrete classes are
// valid. Operations a type does not support answer -51 and change nothing;
// definitions leave logging to their callers, except for the outcome edits a
// caller hands on as they come (add, insert, remove, rename, the whole list):
// their refusals log why, naming the node, as the caller could not know.
#ifndef TARSK_DEFINITIONS_NODE_DEF_H
#define TARSK_DEFINITIONS_NODE_DEF_H

#include <string>
#include <vector>

class VRK_network;
class VRK_nodeVal;
class VRK_matrix;
class VRK_intArray;
class VRK_doubleArray;
class VRK_stringArray;
class VRK_idArray;
class VRK_randGen;
class VRK_extFunctionContainer;
class VRK_conversionData;
struct VRK_savedEvidence;

class VRK_nodeDef {
 public:
  static constexpr int kEquation = 4;
  static constexpr int kUtility = 8;
  static constexpr int kDecision = 17;
  static constexpr int kCpt = 18;
  static constexpr int kTruthTable = 20;
  static constexpr int kCast = 50;
  static constexpr int kDemorgan = 82;
  static constexpr int kNoisyMax = 146;
  static constexpr int kNoisyAdder = 274;
  static constexpr int kMau = 520;

  VRK_nodeDef(VRK_network* network, int handle) : network_(network), handle_(handle) {}
  explicit VRK_nodeDef(const VRK_conversionData& data);
  VRK_nodeDef(const VRK_nodeDef& other, VRK_network* network)
      : network_(network), handle_(other.handle_) {}
  VRK_nodeDef(const VRK_nodeDef&) = delete;
  VRK_nodeDef& operator=(const VRK_nodeDef&) = delete;

  // ---- The virtual interface, in its fixed order -------------------------
  virtual ~VRK_nodeDef() = default;
  virtual VRK_nodeDef* Clone(VRK_network* network) const = 0;
  virtual VRK_nodeVal* CreateValue() const = 0;
  virtual VRK_nodeVal* CreateValue(const VRK_savedEvidence& saved) const = 0;
  virtual int GetType() const = 0;
  virtual const char* GetTypeName() const = 0;
  // Called after the arc was linked; the table gains the parent's dimension.
  virtual int AddParent(int parent) { return -51; }
  // Called while the parent is still listed; the table loses its dimension.
  virtual int RemoveParent(int parent) { return -51; }
  virtual void NodeIdChanged(const char* oldId, const char* newId) {}
  virtual int AddParentOutcome(int parent, int position) { return -51; }
  virtual int RemoveParentOutcome(int parent, int position) { return -51; }
  // Asked before RemoveParentOutcome: whether that removal changes what the
  // table gives for the parent's other outcomes (a noisy definition whose
  // distinguished parent outcome goes makes another one distinguished),
  // and not only drops the removed outcome's rows.
  virtual bool RemovalChangesOtherParentRows(int parent, int position) const { return false; }
  virtual int ChangeOrderOfParentOutcomes(int parent, const VRK_intArray& permutation) {
    return -51;
  }
  // The parent's outcome list replaced in one step: its new outcome k
  // continues its old outcome from[k], or is new where from[k] is negative.
  // The table is computed into `table` first, changing nothing, as the
  // parent's edits one by one (the new outcomes added, the others removed,
  // the rest reordered) would leave it; TakeRemappedTable then puts it in
  // place, so that a failure anywhere leaves every table as it was. A
  // definition without a table over its parents computes nothing (an empty
  // table) and takes nothing. Definitions that follow those edits only one
  // by one answer false to the question, and -51.
  virtual bool RemapsParentOutcomesAtOnce() const { return false; }
  virtual int RemappedParentTable(int parent, const VRK_intArray& from, VRK_matrix& table) const { return -51; }
  virtual void TakeRemappedTable(VRK_matrix& table) {}
  virtual int ChangeOrderOfParents(const VRK_intArray& permutation) { return -51; }
  virtual void ParentIdChanged(int parent, const char* oldId, const char* newId) {}
  virtual int IsParentRelevant(int position, bool& relevant, double epsilon);
  // Non-zero when the definition cannot use the new container of
  // user-defined functions; then the error position and text say why.
  virtual int CheckExternalFunctions(const VRK_extFunctionContainer* functions,
                                     int& errorPosition, std::string& errorText) {
    return 0;
  }
  virtual int SetExternalFunctions(const VRK_extFunctionContainer* functions) { return 0; }
  virtual int AddOutcome(const char* id) { return RefuseWithoutOutcomes("add an outcome to"); }
  virtual int InsertOutcome(int position, const char* id) { return RefuseWithoutOutcomes("insert an outcome into"); }
  virtual int RemoveOutcome(int index) { return RefuseWithoutOutcomes("remove an outcome of"); }
  virtual int GetNumberOfOutcomes() const { return -51; }
  virtual int RenameOutcome(int index, const char* id) { return RefuseWithoutOutcomes("rename an outcome of"); }
  virtual int RenameOutcomes(const VRK_stringArray& ids) { return -51; }
  virtual int RenameOutcomes(const std::vector<std::string>& ids) { return -51; }
  virtual const VRK_idArray* GetOutcomeIds() const { return nullptr; }
  virtual int SetNumberOfOutcomes(int count) { return -51; }
  virtual int SetNumberOfOutcomes(const VRK_idArray& ids) { return -51; }
  virtual int ChangeOrderOfOutcomes(const VRK_intArray& permutation) { return -51; }
  virtual int ChangeOrderOfOutcomesWithAddAndRemove(const VRK_stringArray& ids,
                                                    const VRK_intArray& map) {
    return RefuseWithoutOutcomes("set the outcomes of");
  }
  virtual int MakeUniform() { return -51; }
  virtual int Randomize(VRK_randGen& generator) { return -51; }
  // The full conditional table inference uses; lazy definitions compute it
  // first when stale.
  virtual const VRK_matrix* GetExpandedDefinition() { return GetDefinitionMatrix(); }
  // Size of this node's dimension in its children's tables.
  virtual int GetNumberOfDiscreteStates() const { return -51; }
  virtual void FillConversionData(VRK_conversionData& data) = 0;
  // Copies this definition's parameters into a definition of the same type.
  virtual int CopyParameters(VRK_nodeDef& destination) const;
  virtual const VRK_matrix* GetDefinitionMatrix() const = 0;
  virtual VRK_matrix* GetDefinitionMatrixForChange() = 0;

  // ---- Identity and neighbours -------------------------------------------
  VRK_network* GetNetwork() const { return network_; }
  int GetHandle() const { return handle_; }
  const VRK_intArray& GetParents() const;
  const VRK_intArray& GetChildren() const;
  VRK_nodeDef* GetDefinitionOf(int handle) const;
  const char* GetIdOf(int handle) const;
  const char* GetNodeId() const { return GetIdOf(handle_); }
  // What a user calls the definition's type ("utility", "DeMorgan", ...).
  const char* GetKindText() const;
  // "a utility node", "an equation node".
  std::string GetKindPhrase() const;
  // "a utility node has no outcomes", "an equation node has no outcomes".
  std::string NoOutcomesText() const;
  // Logs the code with "Cannot <action> node 'X': <reason>" in the network's
  // Logger and returns it.
  int RefuseOutcomeEdit(int code, const char* action, const std::string& reason) const;
  // Position of the handle in the parent list, -2 when it is no parent.
  int FindParent(int handle) const;
  bool IsOfType(const int* codes, int count) const;

  // ---- Factory, conversion, type rules -----------------------------------
  // A new definition of the code for a node, or null for a code that yields
  // none.
  static VRK_nodeDef* CreateDefinition(int type, VRK_network* network, int handle,
                                       const char* nodeId);
  // A new definition of another type built from this one, or null. Converting
  // a decision removes the node's incoming arcs first.
  VRK_nodeDef* ConvertTo(int type);
  static bool IsValidType(int type);
  // "4 (equation), 8 (utility), ... and 520 (multi-attribute utility)": the
  // valid type codes with what a user calls them, for messages.
  static const char* TypeListText();
  // Why an arc from a node of the parent type to one of the child type is
  // not allowed, in words for a message ("an equation node cannot depend on
  // a decision"); null when it is allowed.
  static const char* ArcRefusal(int parentType, int childType);
  static bool IsArcAllowed(int parentType, int childType);
  // Decision nodes carry bit 1; utility nodes, by table or by attributes,
  // bit 8. Either makes the network an influence diagram.
  static bool IsDecisionType(int type) { return (type & 1) != 0; }
  static bool IsUtilityType(int type) { return (type & 8) != 0; }
  static bool IsInfluenceDiagramType(int type) { return IsDecisionType(type) || IsUtilityType(type); }

  // ---- Table access ------------------------------------------------------
  int GetDefinition(const VRK_matrix*& table) const;
  int GetDefinitionForChange(VRK_matrix*& table);
  int SetDefinition(const VRK_matrix& table);
  int SetDefinition(const VRK_doubleArray& items);
  int SetDefinition(const std::vector<double>& items);

  // ---- Temporal definitions of plate nodes -------------------------------
  VRK_nodeDef* GetPlateTemporalDefinition(int order) const;
  VRK_nodeDef* GetPlateTemporalDefinitionForChange(int order);
  // The table of the dynamic part's definition of the order, without the
  // plate test; null when there is none.
  const VRK_matrix* GetTemporalDefinition(int order) const;
  int LookupTemporalDefinition(int order, VRK_nodeDef*& definition) const;
  VRK_nodeDef* FindTemporalDefinition(int order) const;
  int SetTemporalDefinition(int order, const VRK_matrix& table);
  int SetTemporalDefinition(int order, const VRK_doubleArray& items);
  int SetTemporalDefinition(int order, const std::vector<double>& items);

  // ---- Probability check ------------------------------------------------
  // Whether the table inference reads holds a distribution in every row
  // (entries finite and non-negative, sums within the engine's tolerance of
  // 1), and for utility and MAU nodes whether every utility or weight is
  // finite; 0, or -4 with the message naming the node and the row. A table
  // found sound is not scanned again until it changes. Decision and equation
  // definitions have no such table and always pass.
  int CheckProbabilities(std::string& message) { return CheckProbabilitiesAs(GetNodeId(), nullptr, message); }
  // The same, the message naming the node id and the table with the suffix
  // after its name: a temporal definition of a plate node is checked as the
  // node's table " for order 2", whatever its own node is called.
  int CheckProbabilitiesAs(const char* id, const char* suffix, std::string& message);
  // The same check on items that are to replace a table of this definition
  // (its own or one of its temporal definitions): 0, or -4 with the message
  // "Node '<id>': row <r> of its <table><suffix> <fault>", where the table
  // is named as CheckProbabilities names it and the suffix, such as " for
  // order 1", tells which of the node's tables is meant. The candidate must
  // have the table's layout (the node's outcomes last).
  int CheckCandidateTable(const VRK_matrix& candidate, const char* suffix, std::string& message) const;

 protected:
  // What CheckProbabilities reads of this definition: the name of its table
  // in messages ("probability table", "parameters", "utility table",
  // "weights"), and whether its entries are utilities (any finite number)
  // rather than probabilities; null for a definition without such a table.
  const char* CheckedTableName(bool& utilities) const;
  // Reports a change of the table to relevance reasoning.
  void ReportChange(int kind) const;
  // -51 for an outcome edit of a definition without outcomes, logged.
  int RefuseWithoutOutcomes(const char* action) const;
  // -4 for a table of the wrong size, logged with both sizes; 0 otherwise.
  int RefuseTableSize(const VRK_matrix& own, long long given) const;

 private:
  // The table last found sound; a copy of the definition starts unchecked.
  struct SoundTable {
    const double* items = nullptr;
    int size = -1;
    SoundTable() = default;
    SoundTable(const SoundTable&) {}
    SoundTable& operator=(const SoundTable&) { return *this; }
    void Forget() {
      items = nullptr;
      size = -1;
    }
  };

  VRK_network* network_;
  int handle_;
  mutable SoundTable sound_;
};

#endif
