// VRK_voiEngine: the value-of-information computation, made and destroyed
// around one VRK_network::ValueOfInfoUpdate. In a private copy of the
// request's network it adds an auxiliary decision just before the point of
// view, with an arc into the utility node but no influence on it, and solves
// the diagram twice: as it is, and with arcs from the observed nodes into the
// request's decision. The auxiliary decision's expected utilities hold the
// expected utility of the whole diagram at the point of view for each
// configuration of what is known there; their difference is the value of the
// observations. The request's network is not changed.
#ifndef TARSK_DECISION_VOI_ENGINE_H
#define TARSK_DECISION_VOI_ENGINE_H

#include "decision/voi_rounding.h"
#include "foundation/int_array.h"
#include "foundation/matrix.h"
#include "network/network.h"

class VRK_valueOfInfo;

class VRK_voiEngine {
 public:
  VRK_voiEngine() = default;
  VRK_voiEngine(const VRK_voiEngine&) = delete;
  VRK_voiEngine& operator=(const VRK_voiEngine&) = delete;

  // 0, or a negative code with the request's result unchanged; refusals and
  // failures are logged in the request's network's Logger.
  int Compute(VRK_valueOfInfo& request);

 private:
  int Run();
  // -2, logged, when an observed node is the decision or below it.
  int CheckObservedNodes(VRK_network& source);
  int FindUtilityNode();
  void AddAuxiliaryDecision(int pointOfView);
  // Solves the working copy; the auxiliary decision's indexing parents and
  // table of expected utilities.
  int Solve(VRK_intArray& indexing, VRK_matrix& table);
  int Difference();
  int InformedValues(const VRK_intArray& missing, const VRK_intArray& missingStates);
  // Hands what the working copy logged to the caller's Logger, leaving out
  // every message that names the auxiliary decision, a node the caller's
  // network does not have.
  void ForwardMessages(VRK_network& source);

  VRK_valueOfInfo* request = nullptr;
  VRK_network workingCopy;
  int utilityNode = -1;
  int auxiliaryDecision = -1;
  VRK_matrix withoutInformation;
  VRK_matrix withInformation;
  // Takes the constants off the utilities before the solves, and reads
  // their difference as 0 within rounding.
  VRK_voiRounding rounding;
  // What indexes the two tables, and the result table and its indexing.
  VRK_intArray withoutIndexing;
  VRK_intArray withIndexing;
  VRK_intArray resultIndexing;
  VRK_matrix result;
};

#endif
