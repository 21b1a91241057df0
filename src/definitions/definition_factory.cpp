// The definition factory: a definition by type code for a new node, and the
// conversion of a definition into one of another type through a
// VRK_conversionData record.
#include "definitions/cast.h"
#include "definitions/conversion_data.h"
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

// Returns a new definition for the type code, or nullptr for a code not in the list, so the result
// needs a check before use. Only the equation takes nodeId; the other types are built from network
// and handle alone.
VRK_nodeDef* VRK_nodeDef::CreateDefinition(int type, VRK_network* network, int handle,
                                           const char* nodeId) {
  switch (type) {
    case kEquation: return new VRK_equation(network, handle, nodeId);
    case kMau: return new VRK_mau(network, handle);
    case kUtility: return new VRK_utility(network, handle);
    case kDecision: return new VRK_decision(network, handle);
    case kCpt: return new VRK_cpt(network, handle);
    case kTruthTable: return new VRK_truthTable(network, handle);
    case kCast: return new VRK_cast(network, handle);
    case kDemorgan: return new VRK_demorgan(network, handle);
    case kNoisyMax: return new VRK_noisyMAX(network, handle);
    case kNoisyAdder: return new VRK_noisyAdder(network, handle);
    default: return nullptr;
  }
}

// Builds a new definition for the same node and leaves this one in place. A discrete definition
// only lends pointers to its outcome list, so this object must stay alive until the new
// constructor has copied them.
VRK_nodeDef* VRK_nodeDef::ConvertTo(int type) {
  VRK_conversionData data(network_, handle_);
  // The fill comes before the construction because it can change the network: a decision removes
  // its incoming arcs here, and a constructor that sizes its lists by the parents must see the
  // result.
  FillConversionData(data);
  switch (type) {
    case kEquation: return new VRK_equation(data);
    case kMau: return new VRK_mau(data);
    case kUtility: return new VRK_utility(data);
    case kDecision: return new VRK_decision(data);
    case kCpt: return new VRK_cpt(data);
    case kTruthTable: return new VRK_truthTable(data);
    case kCast: return new VRK_cast(data);
    case kDemorgan: return new VRK_demorgan(data);
    case kNoisyMax: return new VRK_noisyMAX(data);
    case kNoisyAdder: return new VRK_noisyAdder(data);
    default: return nullptr;
  }
}
