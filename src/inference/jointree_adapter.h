// VRK_jointreeAdapter: the junction tree's only view of the sub-network it
// solves. Nodes are addressed by their index 0 .. n-1 in the sub-network; the
// tree reads structure, evidence and potentials through it and writes
// posteriors back through it. The sub-network code implements it over its
// node records; tests and benchmarks implement it over plain tables.
#ifndef TARSK_INFERENCE_JOINTREE_ADAPTER_H
#define TARSK_INFERENCE_JOINTREE_ADAPTER_H

class VRK_intArray;
class VRK_logger;
class VRK_matrix;
class VRK_updateMemory;

class VRK_jointreeAdapter {
 public:
  // The counter (may be null) receives one increment per marginal that
  // summed to zero; the caller owns it.
  explicit VRK_jointreeAdapter(int* zeroPotentialCount = nullptr)
      : zeroPotentialCount_(zeroPotentialCount) {}
  virtual ~VRK_jointreeAdapter() = default;
  VRK_jointreeAdapter(const VRK_jointreeAdapter&) = delete;
  VRK_jointreeAdapter& operator=(const VRK_jointreeAdapter&) = delete;

  // ---- What the tree reads ----------------------------------------------
  // Number of nodes n of the sub-network.
  virtual int GetNodeCount() const = 0;
  // Outcome count of node i: the size of the last dimension of its potential.
  virtual int GetOutcomeCount(int node) const = 0;
  // Observed outcome of node i, -1 when it has no evidence.
  virtual int GetEvidence(int node) const = 0;
  // Fills `parents` with the indices of node i's parents, in the order of the
  // potential's dimensions (-1 for a parent outside the sub-network).
  virtual void GetParents(int node, VRK_intArray& parents) const = 0;
  // Node i's factor: one dimension per parent in parent order, its own
  // outcomes last (last dimension fastest). Null when it has none. The tree
  // only reads it.
  virtual const VRK_matrix* GetPotential(int node) const = 0;
  // Network handle of node i; -1 for a node that stands for no network node
  // (auxiliary and virtual-evidence nodes), which never gets a posterior.
  virtual int GetHandle(int node) const = 0;
  // Whether node i's posterior is wanted (false for nodes without handle).
  virtual bool IsWanted(int node) const = 0;
  // Elimination criterion for the triangulation (0 means 1; see
  // VRK_triangulator): the network property VRK_TRIANG_HEUR, default 0.
  virtual int GetTriangulationHeuristic() const = 0;
  // Where the tree takes its table block from and gives it back: the memory
  // its network keeps between updates. Null (the default): the tree
  // allocates and frees the block itself.
  virtual VRK_updateMemory* GetTableMemory() const { return nullptr; }

  // ---- What the tree writes ---------------------------------------------
  // Node i's value table made one-dimensional with GetOutcomeCount(i)
  // entries; the tree overwrites all of them, then calls SetBeliefValid.
  virtual double* GetBeliefTable(int node) = 0;
  // Marks node i's value valid.
  virtual void SetBeliefValid(int node) = 0;

  // A marginal of node i that summed to zero (evidence impossible within the
  // sub-network): logs -43 "All potential entries are zeros for node <id>"
  // (or "... for node with handle <h>" when the node has no identifier)
  // through GetLogger, then increments the zero-potential counter.
  void ReportZeroPotential(int node);
  int* GetZeroPotentialCounter() const { return zeroPotentialCount_; }
  // What messages call node i's network node (its identifier, see
  // VRK_node::GetMessageName); null or empty when it has none.
  virtual const char* GetIdentifier(int node) const = 0;

 protected:
  // The network's Logger; null logs nothing.
  virtual VRK_logger* GetLogger() const = 0;

 private:
  int* zeroPotentialCount_;
};

#endif
