// VRK_ciDef: abstract base of the canonical (causal-independence)
// definitions, noisy-MAX and noisy-adder. Their parameters form a matrix with
// the node's outcomes as columns and, as rows, one block per parent in parent
// order (one row per parent outcome) followed by one leak row, always last.
// One row of each block is fixed by the derived class (the row of the
// parent's distinguished state); the others and the leak row are the free
// parameters. This layer keeps the matrix in step with every parent and
// outcome edit and owns the setters, uniform and random filling, the Henrion
// form and the checks of candidate parameters.
#ifndef TARSK_DEFINITIONS_CI_DEF_H
#define TARSK_DEFINITIONS_CI_DEF_H

#include <string>
#include <vector>

#include "definitions/lazy_def.h"

class VRK_ciDef : public VRK_lazyDef {
 public:
  VRK_ciDef(VRK_network* network, int handle);
  explicit VRK_ciDef(const VRK_conversionData& data);
  VRK_ciDef(const VRK_ciDef& other, VRK_network* network);
  ~VRK_ciDef() override;

  // Called after the network appended the parent: a new block before the
  // leak row, uniform rows and a last row 0, ..., 0, 1.
  int AddParent(int parent) override;
  // Called while the parent is still listed: its block goes.
  int RemoveParent(int parent) override;
  int MakeUniform() override;
  int Randomize(VRK_randGen& generator) override;
  int CopyParameters(VRK_nodeDef& destination) const override;
  // The parameter matrix, not the computed table.
  const VRK_matrix* GetDefinitionMatrix() const override { return &parameters_; }
  VRK_matrix* GetDefinitionMatrixForChange() override;
  int InsertOutcomeInTable(int position) override;
  int RemoveOutcomeFromTable(int position) override;
  int ReorderOutcomesInTable(const VRK_intArray& permutation) override;
  int ResetOutcomesInTable() override;

  // The rows that are free parameters, ascending; the leak row comes last.
  virtual void GetFreeRows(std::vector<int>& rows) const = 0;
  // Rewrites every fixed row to its deterministic content.
  virtual void FixDistinguishedRows() = 0;

  // ---- Layout ------------------------------------------------------------
  const VRK_matrix& GetParameters() const { return parameters_; }
  int GetNumberOfParents() const;
  // The discrete-state count of the parent at the position; -2 for a
  // position that is not a parent's.
  int GetParentOutcomeCount(int position) const;
  // First row of the parent's block (the leak row's index for the parent
  // count); -2 for a position outside 0 .. parent count.
  int GetParentRowOffset(int position) const;
  // The matrix has the shape the current parents call for (or the position
  // names an equation parent and the columns fit).
  bool IsParameterMatrixConsistent(int position) const;
  // The item lies in the last row of a parent block of a matrix shaped like
  // the parameters; the leak row never does.
  bool IsDistinguishedItem(const VRK_matrix& matrix, int index) const;

  // ---- Parameter setters (no probability checks; see the validation) ----
  int SetParameters(const VRK_doubleArray& items);
  int SetParameters(const VRK_matrix& parameters);
  // Every item of the row 0, the item in the column 1.0 (a negative column
  // is the last).
  void SetDeterministicRow(int row, int column);
  // A row at offset + index of the parent's block: uniform, or
  // deterministic on the last column.
  int InsertParentOutcomeRow(int position, int index, bool uniform);
  int RemoveParentOutcomeRow(int position, int index);
  // The network has permuted the parent list (new position i holds the
  // parent from old position permutation[i]); the blocks follow.
  int ReorderParentBlocks(const VRK_intArray& permutation);

  // ---- Henrion form ------------------------------------------------------
  // Each free parent row combined with the leak: the node's distribution
  // when that parent outcome is the only cause at work besides the leak.
  int GetHenrionProbabilities(VRK_matrix& out) const;
  // The inverse; -2 for other dimensions or a stored fixed row that is not
  // 0, ..., 0, 1.
  int SetHenrionProbabilities(const VRK_matrix& henrion);
  // The Henrion form without the fixed rows, flat.
  int GetHenrionParameters(VRK_doubleArray& out) const;
  int SetHenrionParameters(const VRK_doubleArray& values);

  // ---- Checks of candidate parameters (nothing is changed or logged) ----
  // 0 "OK"; -2 "Invalid dimensions"; -4 with the message and the column and
  // row of the first fault.
  int ValidateParameters(const VRK_matrix& candidate, std::string& message, int& column,
                         int& row) const;
  // In addition, no free row may put more mass than the leak on an outcome
  // or above ("Leak inconsistent", with leak set).
  int ValidateHenrionParameters(const VRK_matrix& candidate, std::string& message, int& column,
                                int& row, bool& leak) const;
  // Whether a Henrion form may replace the parameters: every row a
  // distribution, as the parameters must be, every fixed row 0, ..., 0, 1
  // and every free row consistent with the leak. 0; -2 for other dimensions;
  // -4 with "Node '<id>': row <r> of its parameters in Henrion form <fault>".
  // SetHenrionProbabilities itself converts what it is given. A reader
  // that names the row in its own terms takes the row and the fault alone
  // (badRow, fault), the message being built from them.
  int CheckHenrionProbabilities(const VRK_matrix& henrion, std::string& message, int* badRow = nullptr,
                                std::string* fault = nullptr) const;

  // ---- Temporal definitions of plate nodes -------------------------------
  const VRK_matrix* GetTemporalCiWeights(int order) const;
  int SetTemporalCiWeights(int order, const VRK_matrix& parameters);

 protected:
  VRK_matrix& Parameters() { return parameters_; }
  // Gives the matrix (rows, outcome count), every item 1 / outcome count;
  // -2 for rows below 1.
  int SetupParameters(int rows);
  // Rows of the current parents plus the leak row.
  int CountParameterRows() const;
  // The parameter matrix of the node's temporal definition of the order
  // when it is a canonical one.
  VRK_ciDef* FindTemporalCiDef(int order) const;

 private:
  VRK_matrix parameters_;
};

// Row fillers with a context, for code that fills rows through one callback.
// Only VRK_fillRowRandom reads the context: the generator in its second field.
struct VRK_rowFillContext {
  const VRK_ciDef* definition;
  VRK_randGen* generator;
};
void VRK_fillRowUniform(void* context, double* row, int n);
void VRK_fillRowRandom(void* context, double* row, int n);

#endif
