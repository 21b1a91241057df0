/*
 * Routes a definition to the visit that matches its type code, and supplies the default bodies of
 * those visits. Dispatch reads the code, casts the definition down and makes a virtual call, so a
 * derived visitor replaces just the visits it needs and the others end in its Visit. The
 * definition travels by non-const reference through the whole chain, so a visit may change it.
 */
#include "formats/native/node_def_visitor.h"

#include "definitions/cast.h"
#include "definitions/cpt.h"
#include "definitions/decision.h"
#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "definitions/noisy_adder.h"
#include "definitions/noisy_max.h"
#include "definitions/truth_table.h"
#include "definitions/utility.h"
#include "equations/equation_def.h"
#include "equations/mau_def.h"

void VRK_nodeDefVisitor::VisitCpt(VRK_cpt& definition) { Visit(definition); }
// Goes through VisitCpt rather than straight to Visit, so a visitor that replaces VisitCpt alone
// receives truth tables too.
void VRK_nodeDefVisitor::VisitTruthTable(VRK_truthTable& definition) { VisitCpt(definition); }
void VRK_nodeDefVisitor::VisitNoisyMax(VRK_noisyMAX& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitNoisyAdder(VRK_noisyAdder& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitCast(VRK_cast& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitDeMorgan(VRK_demorgan& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitEquation(VRK_equation& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitDecision(VRK_decision& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitUtility(VRK_utility& definition) { Visit(definition); }
void VRK_nodeDefVisitor::VisitMau(VRK_mau& definition) { Visit(definition); }

// The casts are unchecked: each relies on its type code being returned only by objects of the
// class named in that case. A new definition type needs a case here as well as a visit, or its
// definitions are passed over without a message.
void VRK_nodeDefVisitor::Dispatch(VRK_nodeDefVisitor& visitor, VRK_nodeDef& definition) {
  switch (definition.GetType()) {
    case VRK_nodeDef::kCpt: visitor.VisitCpt(static_cast<VRK_cpt&>(definition)); break;
    case VRK_nodeDef::kTruthTable:
      visitor.VisitTruthTable(static_cast<VRK_truthTable&>(definition));
      break;
    case VRK_nodeDef::kNoisyMax: visitor.VisitNoisyMax(static_cast<VRK_noisyMAX&>(definition)); break;
    case VRK_nodeDef::kNoisyAdder:
      visitor.VisitNoisyAdder(static_cast<VRK_noisyAdder&>(definition));
      break;
    case VRK_nodeDef::kCast: visitor.VisitCast(static_cast<VRK_cast&>(definition)); break;
    case VRK_nodeDef::kDemorgan: visitor.VisitDeMorgan(static_cast<VRK_demorgan&>(definition)); break;
    case VRK_nodeDef::kEquation: visitor.VisitEquation(static_cast<VRK_equation&>(definition)); break;
    case VRK_nodeDef::kDecision: visitor.VisitDecision(static_cast<VRK_decision&>(definition)); break;
    case VRK_nodeDef::kUtility: visitor.VisitUtility(static_cast<VRK_utility&>(definition)); break;
    case VRK_nodeDef::kMau: visitor.VisitMau(static_cast<VRK_mau&>(definition)); break;
    // Visit is not called here, so even a visitor that replaces it hears nothing of an unlisted
    // code.
    default: break;
  }
}
