// The choice of the algorithm that updates a network's beliefs, by network
// kind (dynamic network, influence diagram, network with equation nodes,
// Bayesian network) and algorithm code.
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "decision/cooper_solver.h"
#include "decision/shachter_solver.h"
#include "decision/value_of_info.h"
#include "decision/voi_engine.h"
#include "decision/zero_weight_mau.h"
#include "definitions/disc_val.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "equations/eq_net_sampler.h"
#include "foundation/fault_text.h"
#include "foundation/matrix.h"
#include "foundation/memory_budget.h"
#include "foundation/thread_slot.h"
#include "inference/wide_propagation.h"
#include "network/contradicting_findings.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_rollback.h"

namespace {

// How many belief updates are running on the thread, one inside another (a
// dynamic network's unrolled copy, an influence diagram's scenarios): the
// outermost is the one a caller asked for.
VRK_THREAD_SLOT int t_updateDepth = 0;

class UpdateDepth {
 public:
  UpdateDepth() { t_updateDepth++; }
  ~UpdateDepth() { t_updateDepth--; }
  UpdateDepth(const UpdateDepth&) = delete;
  UpdateDepth& operator=(const UpdateDepth&) = delete;
};

// Clears the network's update-running flag on every way out.
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }

 private:
  bool& flag_;
};

// Runs an update that must change no value when it fails or throws
// (update_rollback.h); with `targetsOnly`, one that succeeds answers the
// targets only. Every update but a dynamic network's ends here (and a
// dynamic network's answers are those of its unrolled network's update):
// an answer that is not a number fails it.
template <class Update>
int KeepingValues(VRK_network& network, VRK_updateRollback::Extent extent, bool targetsOnly, Update update) {
  VRK_updateRollback rollback(network, extent);
  int status;
  try {
    status = update();
    if (status == 0) status = network.RefuseNonFiniteAnswers(targetsOnly);
  } catch (...) {
    rollback.PutBackAll();
    throw;
  }
  if (status != 0)
    rollback.PutBackAll();
  else if (targetsOnly)
    rollback.PutBackUnwanted();
  return status;
}

}  // namespace

int VRK_network::UpdateBeliefs() {
  // The update starts from the validity the changes so far leave.
  SettleRelevance();
  RunningFlag running(updateRunning_);
  UpdateDepth depth;
  tableRefusal_.clear();
  const long long logged = logger_->GetNumberLogged();
  int status;
  // The update is run from destructors of update scopes and from the Java
  // entry points: an exceptional condition inside an algorithm becomes a
  // status here.
  try {
    status = UpdateDispatch();
  } catch (const std::bad_alloc& e) {
    status = logger_->Error(-42, VRK_outOfMemoryText(e, "while updating beliefs").c_str());
  } catch (const std::overflow_error& e) {
    status = logger_->Error(-42, VRK_faultText(e).c_str(), "Table too large while updating beliefs: ");
  } catch (const std::exception& e) {
    status = logger_->Error(-1, VRK_faultText(e).c_str(), "Belief update failed: ");
  }
  // -42 always says what did not fit, and at least what is left.
  if (status == -42 && logger_->GetNumberLogged() == logged)
    logger_->Error(-42, tableRefusal_.empty() ? VRK_outOfMemoryText(std::bad_alloc(), "while updating beliefs").c_str()
                                              : tableRefusal_.c_str());
  if (listener_ != nullptr) listener_->BeliefsUpdated(this, status);
  return status;
}

int VRK_network::UpdateDispatch() {
  bool influenceDiagram = false, equations = false;
  for (const VRK_node* node : slots_) {
    if (node == nullptr) continue;
    if (node->GetTemporalType() == VRK_node::kPlate) return FindDbnImpl()->UpdateBeliefs();
    int type = node->GetType();
    if (VRK_nodeDef::IsInfluenceDiagramType(type)) influenceDiagram = true;
    if (type == VRK_nodeDef::kEquation) equations = true;
  }
  if (influenceDiagram && equations) return logger_->Error(-2, "Equation nodes cannot be used in influence diagrams.");
  // Both influence-diagram solvers read the tables as the algorithms do
  // (their working copies are Bayesian networks) and the utilities besides.
  int status = CheckProbabilityTables();
  if (status != 0) return status;
  if (influenceDiagram) return SolveInfluenceDiagram();
  if (equations) {
    VRK_eqNetSampler sampler(this);
    if (sampler.Prepare())
      return KeepingValues(*this, VRK_updateRollback::kWholeValues, false, [&] { return sampler.Sample(nullptr); });
  }
  // A failed update changes no value, and one with targets answers the
  // targets only (update_rollback.h).
  auto update = [&] {
    return KeepingValues(*this, VRK_updateRollback::kBeliefs, true, [&] { return RunBNAlgorithm(); });
  };
  // Findings taken unchecked (relevance reasoning off) are named where they
  // make the evidence impossible, in the update a caller asked for.
  if (!IsRelevanceOn() && t_updateDepth == 1) return VRK_updateNamingFindings(*this, update);
  return update();
}

int VRK_network::CheckProbabilityTables(Logger* logger) {
  std::string message;
  int status = FindBadTable(message);
  return status != 0 ? logger->Error(status, message.c_str()) : 0;
}

int VRK_network::FindBadTable(std::string& message) {
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    int status = node->GetDefinition()->CheckProbabilities(message);
    if (status != 0) return status;
  }
  return 0;
}

// An exact update asked again with nothing changed answers from the memo:
// its values are those the propagation would write again.
int VRK_network::RunBNAlgorithm() {
  ClearCliqueJoints();
  int code = bnAlgorithm_;
  if (code < 0 || code >= kBNAlgorithmCount) return -2;
  if (overrides_[code] != nullptr) {
    exactMemo_.Forget();
    return overrides_[code]->UpdateBeliefs(*this);
  }
  const bool exact = VRK_bnAlgorithm::IsExact(code);
  const bool memoAnswers = exact && exactMemo_.Answers(*this, code);
  if (memoAnswers && !VRK_exactAnswerMemo::Checking()) return 0;
  // Checking mode: the propagation runs and is compared with the memo.
  const std::vector<uint64_t> recorded = memoAnswers ? exactMemo_.Recorded() : std::vector<uint64_t>();
  exactMemo_.Forget();
  auto run = [this, code] {
    switch (code) {
      case VRK_bnAlgorithm::kClustering: return UpdateBeliefsClustering();
      case VRK_bnAlgorithm::kLogicSampling: return UpdateBeliefsLogicSampling();
      case VRK_bnAlgorithm::kPolytree: return UpdateBeliefsPolyTree();
      case VRK_bnAlgorithm::kLikelihoodWeighting:
      case VRK_bnAlgorithm::kLikelihoodWeighting2: return UpdateBeliefsLikelihoodWeighting();
      case VRK_bnAlgorithm::kSelfImportance: return UpdateBeliefsSelfImportance();
      case VRK_bnAlgorithm::kBackwardSampling: return UpdateBeliefsBackwardSampling();
      case VRK_bnAlgorithm::kAdaptiveImportance: return UpdateBeliefsAdaptiveImportance();
      case VRK_bnAlgorithm::kEpis: return UpdateBeliefsEpis();
      case VRK_bnAlgorithm::kLoopyPropagation: return UpdateBeliefsLoopyPropagation();
      case VRK_bnAlgorithm::kCliqueEngine: return UpdateBeliefsCliqueEngine();
      case VRK_bnAlgorithm::kRelevanceDecomposition: return UpdateBeliefsRelevanceDecomposition();
      default: return UpdateBeliefsRelevanceDecomposition2();
    }
  };
  // An exact answer is taken from extended range where the doubles lost a
  // product to underflow (wide_propagation.h).
  const int status = exact ? VRK_exactUpdateAnsweringUnderflow(this, run) : run();
  if (memoAnswers) exactMemo_.Check(*this, code, status, recorded);
  if (exact && status == 0) exactMemo_.Remember(*this, code);
  return status;
}

int VRK_network::SetAlgorithmOverride(int code, VRK_beliefAlgorithm* algorithm) {
  if (code < 0 || code >= kBNAlgorithmCount) return -2;
  overrides_[code] = algorithm;
  NoteModelChange();
  return 0;
}

int VRK_network::SolveInfluenceDiagram() {
  // What the chosen algorithm refuses outright is refused before the values
  // of the last update are reset: they still hold for the evidence.
  if (idAlgorithm_ != 0 && idAlgorithm_ != 1)
    return logger_->ErrorF(-2, "Influence-diagram algorithm %d is unknown: 0 (Cooper's) or 1 (best policy)",
                           idAlgorithm_);
  VRK_shachterSolver bestPolicy;
  if (idAlgorithm_ == 1) {
    if (int code = bestPolicy.RefuseUnsolvable(*this)) return code;
  }
  VRK_warnZeroWeightMauNodes(*this);
  // A solve that fails leaves every value as the last update left it, with
  // its indexing parents, and the note whether they are a solve's.
  return KeepingValues(*this, VRK_updateRollback::kWholeValues, false, [&] {
    ResetValuesForSolving();
    NoteSolvedValues();
    if (idAlgorithm_ == 1) return bestPolicy.Solve(*this);
    // The solver deletes the node it may add for several utilities when it
    // goes, before the values are put back.
    VRK_CooperSolver solver;
    return solver.Solve(*this);
  });
}

void VRK_network::ResetValuesForSolving() {
  for (VRK_node* node : slots_) {
    if (node == nullptr) continue;
    VRK_nodeVal* value = node->GetValue();
    int n = node->GetDefinition()->GetNumberOfOutcomes();
    if (n < 1) n = 1;
    VRK_matrix* table = value->GetMatrix();
    if (value->GetIndexingParents().GetSize() > 0) {
      // Clearing the indexing parents clears the flags too; a decision the
      // user has set must survive the solve.
      int evidence = value->HasRealEvidence() ? value->GetEvidence() : -1;
      int kept = value->GetFlags() & (VRK_nodeVal::kEvidence | VRK_nodeVal::kControlled);
      value->ClearIndexingParents();
      if (evidence >= 0 && table != nullptr && evidence < table->GetSize()) {
        value->SetFlags(value->GetFlags() | kept);
        (*table)[evidence] = 1.0;
      }
    } else if (table != nullptr &&
               !(table->GetNumberOfDimensions() == 1 && table->GetSizeOfDimension(0) == n)) {
      table->CleanUp();
      table->AddDimension(n);
      table->FillWith(0.0);
    }
    value->MarkInvalid();
  }
}

int VRK_network::IsInfluenceDiagram() const {
  for (const VRK_node* node : slots_)
    if (node != nullptr && VRK_nodeDef::IsInfluenceDiagramType(node->GetType())) return 1;
  return 0;
}

int VRK_network::SetAutoUpdate(bool on) {
  if (!on) {
    flags_ &= ~kAutoUpdateOn;
    return 0;
  }
  if (flags_ & kAutoUpdateOn) return 0;
  flags_ |= kAutoUpdateOn;
  return UpdateBeliefs();
}

int VRK_network::ValueOfInfoUpdate(VRK_valueOfInfo& request) {
  // The computation adds arcs from the observed nodes into the decision of a
  // copy of the network: in a dynamic network they would be repeated in
  // every slice, and the result could not name the slice copies it depends
  // on. Such a network is refused; its unrolled form takes the request.
  if (const VRK_network* source = request.GetNetwork())
    for (int h = source->GetFirstNode(); h >= 0; h = source->GetNextNode(h))
      if (source->GetNode(h)->GetTemporalType() == VRK_node::kPlate)
        return source->GetLogger()->Error(
            -2, "Value of information can't be computed on a dynamic network: compute it on the unrolled network");
  VRK_voiEngine engine;
  return engine.Compute(request);
}

bool VRK_network::CalcProbEvidence(double& prob) {
  if (targetCount_ > 0) ClearAllTargets();
  for (const VRK_node* node : slots_) {
    if (node == nullptr) continue;
    const VRK_nodeVal* value = node->GetValue();
    // Virtual evidence is a factor of its own: its node must stay in the
    // sub-networks. A controlled value says nothing of its parents.
    if (value->HasVirtualEvidence() && !node->IsTarget()) SetTarget(node->GetHandle(), true);
    if (!(value->GetFlags() & VRK_nodeVal::kEvidence) || value->IsControlled()) continue;
    const VRK_intArray& parents = node->Parents();
    for (int i = 0; i < parents.GetSize(); i++)
      if (!slots_[parents[i]]->IsTarget()) SetTarget(parents[i], true);
  }
  prob = -1;
  if (overrides_[0] != nullptr)
    overrides_[0]->ProbabilityOfEvidence(*this, prob);
  else
    ProbabilityOfEvidenceJointree(prob);
  return prob != -1;
}
