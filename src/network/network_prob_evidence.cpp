// The probability of the evidence currently set: by the junction trees'
// normalising constants, or by the chain rule over the pieces of evidence in
// partial order; and the entries of the list of clique joint probabilities.
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/positive_product.h"
#include "network/clique_joint.h"
#include "network/evidence_snapshot.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_scope.h"

int VRK_network::ProbEvidence(double* probability, bool chainRuleOnly) {
  if (probability == nullptr) return -2;
  bool plate = false;
  for (const VRK_node* node : slots_)
    if (node != nullptr && node->GetTemporalType() == VRK_node::kPlate) plate = true;
  if (dbn_ != nullptr && plate) {
    // Evidence of later slices counts: the answer is that of the unrolled
    // network.
    VRK_network unrolled;
    std::vector<int> map;
    int status = dbn_->Unroll(unrolled, map);
    if (status != 0) return status;
    return unrolled.ProbEvidence(probability, chainRuleOnly);
  }
  for (const VRK_node* node : slots_) {
    if (node == nullptr) continue;
    int type = node->GetType();
    if (type == VRK_nodeDef::kEquation || VRK_nodeDef::IsDecisionType(type) ||
        VRK_nodeDef::IsUtilityType(type))
      return logger_->ErrorF(-51,
                             "The probability of evidence is not defined for networks with decision, "
                             "utility or equation nodes (node '%s')",
                             node->GetId() != nullptr ? node->GetId() : "");
  }
  int status = CheckProbabilityTables();
  if (status != 0) return status;
  const long long logged = logger_->GetNumberLogged();
  bool ok = false;
  try {
    VRK_evidenceSnapshot snapshot(*this, false);
    if (chainRuleOnly)
      ok = ProbEvidenceByChainRule(probability);
    else
      ok = CalcProbEvidence(*probability) || ProbEvidenceByChainRule(probability);
  } catch (const std::bad_alloc& e) {
    return logger_->Error(-42, VRK_outOfMemoryText(e, "while computing the probability of evidence").c_str());
  } catch (const std::overflow_error& e) {
    return logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large while computing the probability of evidence: ");
  }
  // NaN or an infinity is no probability, whichever road computed it.
  if (ok && !std::isfinite(*probability))
    return logger_->Error(-5, std::isnan(*probability)
                                  ? "The probability of the evidence was computed as NaN (not a number), which no "
                                    "answer may be"
                                  : "The probability of the evidence was computed as infinite, which no answer may be");
  if (ok) return 0;
  // Each road that failed normally logged why; a bare code says nothing.
  if (logger_->GetNumberLogged() == logged) logger_->Error(-42, "The probability of evidence could not be computed");
  return -42;
}

namespace {

// One piece of evidence the chain rule takes out and sets again.
struct Piece {
  int handle;
  enum Kind { kOutcome, kNumber, kVirtual } kind;
  int outcome;
  double number;
  std::vector<double> likelihoods;
};

}  // namespace

bool VRK_network::ProbEvidenceByChainRule(double* probability) {
  if (probability == nullptr) return false;
  // Whatever happens below, the caller gets the evidence, targets and
  // relevance settings back exactly as they were.
  VRK_updateScope scope(this, true);
  VRK_evidenceSnapshot snapshot(*this, true);
  SetRelevanceOn(false);

  // The pieces in partial order. Controlled values are interventions, not
  // observations: they stay in place and contribute no factor. Virtual
  // evidence contributes the likelihood-weighted probability of its node,
  // so that the product is the probability of all the evidence, as the
  // junction trees' constants are.
  const VRK_intArray order(GetPartialOrder());
  std::vector<Piece> pieces;
  for (int i = 0; i < order.GetSize(); i++) {
    VRK_nodeVal* value = slots_[order[i]]->GetValue();
    if (value->IsControlled()) continue;
    // Implied evidence follows from the rest; virtual evidence beside it
    // is a piece of its own.
    if (value->HasPropagatedEvidence()) value->ClearPropagatedEvidence();
    Piece piece{order[i], Piece::kOutcome, -1, 0.0, {}};
    if (value->HasEvidence()) {
      piece.outcome = value->GetEvidence();
      if (value->GetContEvidence(piece.number) == 0) piece.kind = Piece::kNumber;
    } else if (value->HasVirtualEvidence() && value->GetVirtualEvidence(piece.likelihoods) == 0) {
      piece.kind = Piece::kVirtual;
    } else {
      continue;
    }
    pieces.push_back(piece);
    value->ClearEvidence();
  }
  ClearAllTargets();
  SetRelevanceOn(true);

  double p = 1;
  int previous = -1;
  for (const Piece& piece : pieces) {
    VRK_nodeVal* value = slots_[piece.handle]->GetValue();
    // Evidence that the evidence set again already implies has probability
    // 1 given it when it names the implied outcome, else 0.
    bool implied = value->HasPropagatedEvidence();
    double factor;
    if (implied) {
      int o = value->GetEvidence();
      if (piece.kind == Piece::kVirtual)
        factor = o >= 0 && o < static_cast<int>(piece.likelihoods.size()) ? piece.likelihoods[o] : 0;
      else
        factor = o == piece.outcome ? 1 : 0;
    } else {
      if (previous >= 0) SetTarget(previous, false);
      SetTarget(piece.handle, true);
      previous = piece.handle;
      InvalidateValues();
      int status = UpdateBeliefs();
      // The evidence set so far has probability 0 already.
      if (status == -43) {
        p = 0;
        break;
      }
      if (status != 0) {
        p = -1;
        break;
      }
      const VRK_matrix* posterior = value->GetMatrix();
      if (piece.kind == Piece::kVirtual) {
        factor = 0;
        for (size_t j = 0; j < piece.likelihoods.size() && static_cast<int>(j) < posterior->GetSize(); j++)
          factor += posterior->GetItem(static_cast<int>(j)) * piece.likelihoods[j];
      } else {
        factor = piece.outcome < posterior->GetSize() ? posterior->GetItem(piece.outcome) : 0;
      }
      // A posterior normalised in floating point, or weighed by
      // likelihoods, may come out a unit in the last place above 1: the
      // factor is a probability and held to 1.
      if (factor > 1.0) factor = 1.0;
    }
    p = VRK_positiveProduct(p, factor);
    if (p == 0) break;
    if (implied) continue;
    int status;
    if (piece.kind == Piece::kNumber)
      status = value->SetEvidence(piece.number);
    else if (piece.kind == Piece::kVirtual)
      status = value->SetVirtualEvidence(piece.likelihoods);
    else
      status = value->SetEvidence(piece.outcome);
    // A piece refused as impossible given the pieces before it (its outcome
    // has probability 0, or contradicts what they imply) ends the product at 0.
    if (status == -26) {
      p = 0;
      break;
    }
    if (status != 0) {
      p = -1;
      break;
    }
  }
  ClearAllTargets();
  snapshot.Restore();
  *probability = p;
  return p != -1;
}

VRK_matrix* VRK_network::JointProbabilityMatrix(const VRK_intArray& handles) {
  if (cliqueJoints_ == nullptr) return nullptr;
  VRK_intArray sizes;
  for (int i = 0; i < handles.GetSize(); i++) {
    const VRK_node* node = GetNode(handles[i]);
    int n = node != nullptr ? node->GetDefinition()->GetNumberOfOutcomes() : -1;
    if (n < 1) return nullptr;
    sizes.Add(n);
  }
  VRK_cliqueJoint entry;
  entry.nodes = handles;
  entry.table = new VRK_matrix(sizes);
  try {
    cliqueJoints_->push_back(entry);
  } catch (...) {
    delete entry.table;
    throw;
  }
  return entry.table;
}
