// VRK_lazyDef: abstract base of the definitions whose conditional table is
// not edited directly but computed from a smaller set of parameters (the
// canonical and the qualitative definitions). It holds the computed table and
// a flag that says whether the table still matches the parameters: every
// parameter change only clears the flag, and every reader of the full table
// (inference, conversion to another type) goes through the expansion, which
// computes it again when the flag is clear.
#ifndef TARSK_DEFINITIONS_LAZY_DEF_H
#define TARSK_DEFINITIONS_LAZY_DEF_H

#include "definitions/disc_def.h"
#include "foundation/matrix.h"

class VRK_lazyDef : public VRK_discDef {
 public:
  VRK_lazyDef(VRK_network* network, int handle, const VRK_idArray& ids);
  explicit VRK_lazyDef(const VRK_conversionData& data);
  VRK_lazyDef(const VRK_lazyDef& other, VRK_network* network);
  ~VRK_lazyDef() override;

  const VRK_matrix* GetExpandedDefinition() override;
  // Lends the outcomes and hands over the expanded table.
  void FillConversionData(VRK_conversionData& data) override;
  // Copies the computed table and its flag into a definition of this class.
  int CopyParameters(VRK_nodeDef& destination) const override;

  // Computes the table into the CPT; 0 or a negative code.
  virtual int CalculateCpt() = 0;

  // Computes the table when the flag is clear, then sets the flag. A table
  // beyond what one table can index throws std::overflow_error, one beyond
  // the memory left VRK_memoryRefusal, each naming the node and the size.
  void ExpandDefinition();
  bool IsCptValid() const { return cptValid_; }
  // The expanded table must be computed again; the network looks at it anew.
  void InvalidateCpt();
  // The table as it stands, computed or not.
  const VRK_matrix& GetCpt() const { return cpt_; }

 protected:
  VRK_matrix& Cpt() { return cpt_; }
  // A parameter setter reports its change: values computed from the old
  // table are stale, and an automatic update may run.
  void NotifyParametersChanged();

 private:
  void CheckTableFits() const;

  VRK_matrix cpt_;
  bool cptValid_ = false;
};

#endif
