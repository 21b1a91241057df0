// Diagnosis of networks with equation nodes. Fault beliefs and rankings need
// discrete tables, so a session over such a network keeps a discretized copy
// (the nested network, same handles) with a second session over it, hands its
// evidence, options and pursued faults down before every use and maps the
// results back. The nested network and session are built afresh before every
// use, so that they follow the network's changes; the discretization draws
// with one seed per session (the network's own when it has one), so that an
// unchanged network gives the same tables at every rebuild.
#include <vector>

#include "decision/diag_session.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "foundation/matrix.h"
#include "network/controlled_values.h"
#include "network/network.h"
#include "network/node.h"

void VRK_diagNetwork::RebuildNested() {
  DropNested();
  nestedTaken_.Take(*network_);
  nestedNetwork_ = new VRK_network(*network_, 0);
  nestedNetwork_->SetRandSeed(network_->GetRandSeed() != 0 ? network_->GetRandSeed() : nestedSeed_);
  nestedNetwork_->DiscretizeEquationNodes();
  nestedSession_ = new VRK_diagNetwork(nestedNetwork_);
}

void VRK_diagNetwork::DropNested() {
  nestedTaken_.Forget();
  delete nestedSession_;
  nestedSession_ = nullptr;
  delete nestedNetwork_;
  nestedNetwork_ = nullptr;
}

void VRK_diagNetwork::GetEquationFaultOutcomes(int node, int side, VRK_intArray& out) const {
  out.Flush();
  const VRK_node* outer = network_->GetNode(node);
  if (outer == nullptr || outer->GetType() != VRK_nodeDef::kEquation || nestedNetwork_ == nullptr) return;
  double lowerNominal, upperNominal;
  static_cast<const VRK_equation*>(outer->GetDefinition())->GetNominalBounds(lowerNominal, upperNominal);
  const VRK_node* inner = nestedNetwork_->GetNode(node);
  const VRK_discDef* def = inner != nullptr ? dynamic_cast<const VRK_discDef*>(inner->GetDefinition()) : nullptr;
  if (def == nullptr) return;
  int n = def->GetNumberOfOutcomes();
  for (int i = 0; i < n; i++) {
    double lower, upper;
    if (!def->IsFaultOutcome(i) || def->GetInterval(i, lower, upper) != 0) continue;
    if ((side == -1 && lowerNominal >= upper) || (side == 1 && lower >= upperNominal)) out.Add(i);
  }
}

// The nested network derives no implied outcomes (relevance reasoning is off
// in it): it takes the findings set on this network and the likelihoods, as
// the ranker's first copy does, so that its update judges the evidence as
// this network's own update would.
void VRK_diagNetwork::CopyEvidenceToNested() {
  nestedNetwork_->ClearAllEvidence();
  // Interventions stay interventions (discrete nodes only take them).
  VRK_enterControlledValues(*network_, *nestedNetwork_);
  std::vector<double> likelihoods;
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    VRK_node* inner = nestedNetwork_->GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    if (inner == nullptr || value->IsControlled()) continue;
    if (!value->HasRealEvidence()) {
      if (value->HasVirtualEvidence() && value->GetVirtualEvidence(likelihoods) == 0)
        inner->GetValue()->SetVirtualEvidence(likelihoods);
      continue;
    }
    int outcome = -1;
    if (node->GetType() == VRK_nodeDef::kEquation) {
      VRK_equation* eq = static_cast<VRK_equation*>(node->GetDefinition());
      double number;
      if (!eq->GetEquation().IsConstant() && value->GetContEvidence(number) == 0) outcome = eq->FindInterval(number);
    } else {
      outcome = value->GetEvidence();
    }
    if (outcome >= 0) inner->GetValue()->SetEvidence(outcome);
  }
  // The nested session ranks this session's unperformed tests, in their
  // order. A test observed on the network directly keeps its place there, as
  // it does in a session without equation nodes, and is rated by what its
  // outcome can still tell: nothing, measure 0. Collected from the nested
  // evidence instead, it had no row there and came back as a row of -1.
  VRK_intArray& nested = nestedSession_->unperformed_;
  nested.Flush();
  nestedSession_->ClearResultRows();
  for (int i = 0; i < unperformed_.GetSize(); i++)
    if (nestedNetwork_->GetNode(unperformed_[i]) != nullptr && nested.FindPosition(unperformed_[i]) < 0)
      nested.Add(unperformed_[i]);
}

void VRK_diagNetwork::MapPursuedFaultsToNested() {
  VRK_intArray& nested = nestedSession_->pursued_;
  nested.Flush();
  VRK_intArray outcomes;
  for (int i = 0; i < pursued_.GetSize(); i++) {
    const VRK_diagFault& fault = GetFault(pursued_[i]);
    const VRK_node* node = network_->GetNode(fault.node);
    if (node == nullptr) continue;  // deleted since the faults were collected
    if (node->GetType() != VRK_nodeDef::kEquation) {
      int index = nestedSession_->FindFault(fault.node, fault.outcome);
      if (index >= 0) nested.Add(index);
      continue;
    }
    GetEquationFaultOutcomes(fault.node, fault.outcome, outcomes);
    for (int k = 0; k < outcomes.GetSize(); k++) {
      int index = nestedSession_->FindFault(fault.node, outcomes[k]);
      if (index >= 0) nested.Add(index);
    }
  }
}

int VRK_diagNetwork::UpdateNestedFaultBeliefs() {
  CopyEvidenceToNested();
  nestedSession_->dSep = dSep;
  // A table the discretized copy cannot update from is refused in this
  // network's Logger, where the caller looks, and no fault belief is kept.
  if (int status = nestedNetwork_->CheckProbabilityTables(network_->GetLogger())) {
    network_->InvalidateValues();
    return status;
  }
  int status = nestedSession_->UpdateFaultBeliefs();
  network_->InvalidateValues();
  for (int h = nestedNetwork_->GetFirstNode(); h >= 0; h = nestedNetwork_->GetNextNode(h)) {
    VRK_node* inner = nestedNetwork_->GetNode(h);
    VRK_node* outer = network_->GetNode(h);
    if (outer == nullptr || inner->GetDiagType() != VRK_node::kDiagTarget || !inner->GetValue()->IsValid()) continue;
    const VRK_matrix* source = inner->GetValue()->GetMatrix();
    VRK_matrix* target = outer->GetValue()->GetMatrix();
    if (source == nullptr || target == nullptr) continue;
    *target = *source;
    outer->GetValue()->MarkValid();
  }
  return status;
}

int VRK_diagNetwork::UpdateNested(unsigned code) {
  // The code goes down as it came and the nested session resolves it by its
  // own pursued faults (an equation fault may stand for several outcomes of
  // one node there). It resolves with this session's stored codes: 0x0a is
  // also the value that asks for the stored code, and with the nested
  // session's defaults a multi-fault code 0x0a would rank as 0x101.
  nestedSession_->singleCode_ = singleCode_;
  nestedSession_->multiCode_ = multiCode_;
  nestedSession_->ratePerformedObservations = ratePerformedObservations;
  nestedSession_->dSep = dSep;
  nestedSession_->negativeCostRanksFirst = negativeCostRanksFirst;
  double maxAlpha = GetMaxAlphaValue();
  double alpha = GetAlphaValue();
  nestedSession_->SetAlphaValues(alpha, maxAlpha);
  MapPursuedFaultsToNested();
  CopyEvidenceToNested();
  int status = nestedSession_->Update(code);
  if (status != 0) return status;
  testResults_.resize(static_cast<size_t>(unperformed_.GetSize()));
  const VRK_intArray& nestedList = nestedSession_->unperformed_;
  for (int i = 0; i < unperformed_.GetSize(); i++) {
    int at = nestedList.FindPosition(unperformed_[i]);
    VRK_diagTestResult row;
    if (at >= 0 && at < static_cast<int>(nestedSession_->testResults_.size())) {
      row = nestedSession_->testResults_[static_cast<size_t>(at)];
    } else {
      row.node = unperformed_[i];
      row.strength = row.measure = -1.0;
      row.value = -1.0;
    }
    testResults_[static_cast<size_t>(i)] = row;
  }
  resultValues_ = nestedSession_->resultValues_;
  if (ratePerformedObservations) performedResults_ = nestedSession_->performedResults_;
  return 0;
}
