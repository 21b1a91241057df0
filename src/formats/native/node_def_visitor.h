// VRK_nodeDefVisitor: one operation per definition type, chosen by the
// definition's type code. Every visit falls back to Visit by default; a truth
// table is visited as a CPT unless VisitTruthTable is replaced.
#ifndef TARSK_FORMATS_NATIVE_NODE_DEF_VISITOR_H
#define TARSK_FORMATS_NATIVE_NODE_DEF_VISITOR_H

class VRK_nodeDef;
class VRK_cpt;
class VRK_truthTable;
class VRK_decision;
class VRK_utility;
class VRK_noisyMAX;
class VRK_noisyAdder;
class VRK_cast;
class VRK_demorgan;
class VRK_equation;
class VRK_mau;

class VRK_nodeDefVisitor {
 public:
  virtual ~VRK_nodeDefVisitor() = default;

  virtual void Visit(VRK_nodeDef& definition) {}
  virtual void VisitCpt(VRK_cpt& definition);
  virtual void VisitTruthTable(VRK_truthTable& definition);
  virtual void VisitNoisyMax(VRK_noisyMAX& definition);
  virtual void VisitNoisyAdder(VRK_noisyAdder& definition);
  virtual void VisitCast(VRK_cast& definition);
  virtual void VisitDeMorgan(VRK_demorgan& definition);
  virtual void VisitEquation(VRK_equation& definition);
  virtual void VisitDecision(VRK_decision& definition);
  virtual void VisitUtility(VRK_utility& definition);
  virtual void VisitMau(VRK_mau& definition);

  // Calls the visit of the definition's type code; nothing for a code
  // without one.
  static void Dispatch(VRK_nodeDefVisitor& visitor, VRK_nodeDef& definition);
};

#endif
