// The diagnosis session: faults, pursued faults, observations, fault beliefs
// and the dispatch of rankings to the test ranker.
#include "decision/diag_session.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "decision/test_ranker.h"
#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "foundation/id_array.h"
#include "foundation/log_capture.h"
#include "foundation/logger.h"
#include "foundation/matrix.h"
#include "foundation/number_text.h"
#include "foundation/rand_gen.h"
#include "inference/evidence_saver.h"
#include "network/network.h"
#include "network/node.h"
#include "network/update_rollback.h"

namespace {

const char kAlphaProperty[] = "DIAG_alphaValue";
const char kMaxAlphaProperty[] = "DIAG_maxAlphaValue";
constexpr double kDefaultAlpha = 1.0;
constexpr double kDefaultMaxAlpha = 10.0;

bool IsFinite(double x) { return !std::isnan(x) && x >= -DBL_MAX && x <= DBL_MAX; }

bool HasEvidence(const VRK_node* node) { return node->GetValue()->HasEvidence(); }

// Whether the fault node's value holds valid beliefs; false for a node
// deleted from the network since the faults were collected.
bool IsValidValue(const VRK_network* network, int node) {
  const VRK_node* n = network->GetNode(node);
  return n != nullptr && n->GetValue()->IsValid();
}

// The session's side of the ranker's interface: forwards every operation.
class Adapter : public VRK_diagSessionAdapter {
 public:
  explicit Adapter(VRK_diagNetwork* session) : session_(session) {}
  VRK_network* GetNetwork() override { return session_->GetNetwork(); }
  int GetDescendants(int node, VRK_intArray& out) override {
    return session_->GetNetwork()->GetDescendants(node, out);
  }
  void GetTestGroups(VRK_intArray& groups, VRK_intArray& members) override {
    session_->GetTestGroups(groups, members);
  }
  const VRK_intArray& GetUnperformedObservations() override { return session_->GetUnperformedObservations(); }
  int GetPursuedFault() override { return session_->GetPursuedFault(); }
  const VRK_intArray& GetPursuedFaults() override { return session_->GetPursuedFaults(); }
  VRK_diagFault GetFault(int index) override { return session_->GetFault(index); }
  bool GetDSep() override { return session_->dSep; }
  bool RatePerformedObservations() override { return session_->ratePerformedObservations; }
  bool NegativeCostRanksFirst() override { return session_->negativeCostRanksFirst; }
  double GetAlphaValue() override { return session_->GetAlphaValue(); }
  int GetResultValueCount() override { return session_->GetResultValueCount(); }
  void AddTestResult(const VRK_diagTestResult& row, bool performed) override {
    if (performed)
      session_->AddPerformedResult(row);
    else
      session_->AddTestResult(row);
  }
  void AppendResultValues(const double* values, int n) override { session_->AppendResultValues(values, n); }

 private:
  VRK_diagNetwork* session_;
};

}  // namespace

VRK_diagNetwork::VRK_diagNetwork(VRK_network* network) : network_(network), networkAlive_(network->GetLifeToken()) {
  savedAutoUpdate_ = network_->IsAutoUpdateOn();
  network_->SetAutoUpdate(false);
  VRK_randGen clock(0);
  while (nestedSeed_ == 0) nestedSeed_ = static_cast<int>(clock.Next32() & 0x7fffffffu);
  CollectFaults();
  InstantiateDefaultObservations();
  CollectUnperformedObservations();
  RememberHeldNodes();
  // The nested session is there from the start: the faults of equation
  // nodes are read through the discretized copy's intervals.
  if (HasEquationNodes())
    RebuildNested();
  else
    ranker_ = new VRK_diagRanker(new Adapter(this));
}

bool VRK_diagNetwork::HasEquationNodes() const {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h))
    if (network_->GetNode(h)->GetType() == VRK_nodeDef::kEquation) return true;
  return false;
}

// Tables, costs, outcomes and nodes may have changed since the last use:
// copies kept from then would rank tests with tables other than those the
// fault beliefs are computed from. They are taken again only then: a
// session that observes and ranks in turn keeps them.
void VRK_diagNetwork::FollowNetwork(bool forRanking) {
  if (holdTaken_) return;
  if (HasEquationNodes()) {
    delete ranker_;
    ranker_ = nullptr;
    if (nestedNetwork_ == nullptr || !nestedTaken_.IsFresh(*network_)) RebuildNested();
    return;
  }
  DropNested();
  if (!forRanking) return;
  if (ranker_ == nullptr) ranker_ = new VRK_diagRanker(new Adapter(this));
  ranker_->Follow();
}

VRK_diagNetwork::~VRK_diagNetwork() {
  delete ranker_;
  delete nestedSession_;
  delete nestedNetwork_;
  if (savedAutoUpdate_ && !networkAlive_.expired()) network_->SetAutoUpdate(true);
}

int VRK_diagNetwork::SetSingleFaultAlgorithm(unsigned code) {
  if (!VRK_diagCodes::IsSingleFaultCode(code))
    return network_->GetLogger()->ErrorF(-2, "0x%x is no single-fault measure; the measures are %s", code,
                                         VRK_diagCodes::kSingleFaultCodesText);
  singleCode_ = code;
  return 0;
}

int VRK_diagNetwork::SetMultiFaultAlgorithm(unsigned code) {
  if (!VRK_diagCodes::IsMultiFaultCode(code))
    return network_->GetLogger()->ErrorF(-2, "0x%x is no multi-fault measure; the measures are %s", code,
                                         VRK_diagCodes::kMultiFaultCodesText);
  multiCode_ = code;
  return 0;
}

// ---- Faults ------------------------------------------------------------------

void VRK_diagNetwork::RememberHeldNodes() {
  held_.clear();
  auto hold = [&](int handle) {
    for (const HeldNode& held : held_)
      if (held.handle == handle) return;
    const VRK_node* node = network_->GetNode(handle);
    if (node == nullptr) return;
    held_.push_back({handle, node->GetIdentity(), node->GetId() != nullptr ? node->GetId() : "",
                     node->GetDefinition()->GetNumberOfOutcomes()});
  };
  for (const VRK_diagFault& fault : faults_) hold(fault.node);
  for (int i = 0; i < unperformed_.GetSize(); i++) hold(unperformed_[i]);
}

int VRK_diagNetwork::CheckNetworkUnchanged(std::string& why) const {
  for (const HeldNode& held : held_) {
    const VRK_node* node = network_->GetNode(held.handle);
    const char* change = nullptr;
    if (node == nullptr || node->GetIdentity() != held.identity)
      change = "was deleted or replaced (or the network read anew)";
    else if (node->GetDefinition()->GetNumberOfOutcomes() != held.outcomes)
      change = "has changed its outcomes";
    if (change == nullptr) continue;
    why = Mismatch(held.id, change);
    return -2;
  }
  for (size_t i = 0; i < faults_.size(); i++) {
    const VRK_node* node = network_->GetNode(faults_[i].node);
    const std::string id = node != nullptr && node->GetId() != nullptr ? node->GetId() : "";
    // A fault is an outcome index: once its node's outcomes are reordered
    // (or the outcome is replaced), the index names another outcome.
    const VRK_discDef* def = node != nullptr ? dynamic_cast<const VRK_discDef*>(node->GetDefinition()) : nullptr;
    if (faultSerials_[i] != 0 && (def == nullptr || def->GetOutcomeSerial(faults_[i].outcome) != faultSerials_[i])) {
      why = Mismatch(id, "has changed its outcomes");
      return -2;
    }
    // A fault the network no longer marks (its outcome unmarked, its node
    // no longer a target) is no fault to pursue, nor to list.
    if (!IsStillFault(faults_[i])) {
      why = Mismatch(id, ("has lost its fault " + FaultText(faults_[i]) +
                          (node != nullptr && node->GetDiagType() != VRK_node::kDiagTarget
                               ? " (it is no longer a target of diagnosis, of type 0)"
                               : " (the outcome is no longer marked as a fault)"))
                             .c_str());
      return -2;
    }
  }
  return 0;
}

bool VRK_diagNetwork::IsStillFault(const VRK_diagFault& fault) const {
  const VRK_node* node = network_->GetNode(fault.node);
  if (node == nullptr || node->GetDiagType() != VRK_node::kDiagTarget) return false;
  if (node->GetType() == VRK_nodeDef::kEquation) {
    double lower, upper;
    static_cast<const VRK_equation*>(node->GetDefinition())->GetNominalBounds(lower, upper);
    return IsFinite(fault.outcome < 0 ? lower : upper);
  }
  const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
  return def != nullptr && fault.outcome >= 0 && fault.outcome < def->GetNumberOfOutcomes() &&
         def->IsFaultOutcome(fault.outcome);
}

std::string VRK_diagNetwork::FaultText(const VRK_diagFault& fault) const {
  const VRK_node* node = network_->GetNode(fault.node);
  if (node != nullptr && node->GetType() == VRK_nodeDef::kEquation)
    return fault.outcome < 0 ? "below its nominal bounds" : "above its nominal bounds";
  const VRK_idArray* ids = node != nullptr ? node->GetDefinition()->GetOutcomeIds() : nullptr;
  const char* id =
      ids != nullptr && fault.outcome >= 0 && fault.outcome < ids->GetSize() ? (*ids)[fault.outcome] : nullptr;
  if (id == nullptr || *id == '\0') return "outcome " + std::to_string(fault.outcome);
  return "outcome '" + std::string(id) + "'";
}

std::string VRK_diagNetwork::Mismatch(const std::string& id, const char* change) {
  return "The diagnosis session no longer matches its network: node '" + id + "', one of its faults or tests, " +
         change + " since the session collected them; restart the session";
}

void VRK_diagNetwork::CollectFaults() {
  faults_.clear();
  faultSerials_.clear();
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    if (node->GetDiagType() != VRK_node::kDiagTarget) continue;
    if (node->GetType() == VRK_nodeDef::kEquation) {
      double lower, upper;
      static_cast<VRK_equation*>(node->GetDefinition())->GetNominalBounds(lower, upper);
      if (IsFinite(lower)) faults_.push_back({h, -1});
      if (IsFinite(upper)) faults_.push_back({h, 1});
      faultSerials_.resize(faults_.size(), 0);
      continue;
    }
    const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
    if (def == nullptr) continue;
    int n = def->GetNumberOfOutcomes();
    for (int i = 0; i < n; i++)
      if (def->IsFaultOutcome(i)) {
        faults_.push_back({h, i});
        faultSerials_.push_back(def->GetOutcomeSerial(i));
      }
  }
}

int VRK_diagNetwork::FindFault(int node, int outcome) const {
  for (size_t i = 0; i < faults_.size(); i++)
    if (faults_[i].node == node && faults_[i].outcome == outcome) return static_cast<int>(i);
  return -2;
}

// A posterior normalised by a total summed in another order can read a last
// bit above 1 (or a sum of outcomes a bit past it): held to [0, 1], so a
// certain fault still falls in the probability range it is listed by.
double VRK_diagNetwork::ReadFaultProbability(const VRK_diagFault& fault) const {
  const VRK_node* node = network_->GetNode(fault.node);
  if (node == nullptr) return 0.0;
  const VRK_matrix* table = node->GetValue()->GetMatrix();
  if (table == nullptr) return 0.0;
  double p = 0;
  if (node->GetType() != VRK_nodeDef::kEquation) {
    if (fault.outcome >= 0 && fault.outcome < table->GetSize()) p = table->GetItem(fault.outcome);
  } else {
    VRK_intArray outcomes;
    GetEquationFaultOutcomes(fault.node, fault.outcome, outcomes);
    for (int i = 0; i < outcomes.GetSize(); i++)
      if (outcomes[i] < table->GetSize()) p += table->GetItem(outcomes[i]);
  }
  return std::min(1.0, std::max(0.0, p));
}

int VRK_diagNetwork::GetFaultProbability(int index, double& probability) const {
  if (!IsValidFaultIndex(index)) return -2;
  const VRK_diagFault& fault = GetFault(index);
  if (!IsValidValue(network_, fault.node)) return -4;
  probability = ReadFaultProbability(fault);
  return 0;
}

// Always updated, as the list by probability is: fault values that read valid
// can still rest on evidence that a later table change made impossible (an
// observed or implied fault keeps its value), and only an update finds that.
int VRK_diagNetwork::FindMostLikelyFault() {
  if (faults_.empty()) return kNoFaults;
  if (UpdateFaultBeliefs() != 0) return kFaultBeliefsFailed;
  double best = -1.0;
  int result = kNoFaults;
  for (size_t i = 0; i < faults_.size(); i++) {
    const VRK_diagFault& fault = faults_[i];
    double p = IsValidValue(network_, fault.node) ? ReadFaultProbability(fault) : 0.0;
    if (p > best) {
      best = p;
      result = static_cast<int>(i);
    }
  }
  return result;
}

int VRK_diagNetwork::GetFaultsByProbability(std::vector<VRK_diagFaultProbability>& out, bool strict, double low,
                                            double high) {
  out.clear();
  if (int status = UpdateFaultBeliefs()) return status;
  for (size_t i = 0; i < faults_.size(); i++) {
    double p = ReadFaultProbability(faults_[i]);
    bool keep = strict ? (low < p && p < high) : (low <= p && p <= high);
    if (keep) out.push_back({faults_[i].node, faults_[i].outcome, static_cast<int>(i), p});
  }
  std::sort(out.begin(), out.end(), [](const VRK_diagFaultProbability& a, const VRK_diagFaultProbability& b) {
    if (a.probability != b.probability) return a.probability > b.probability;
    if (a.node != b.node) return a.node < b.node;
    return a.outcome < b.outcome;
  });
  return 0;
}

// ---- Pursued faults --------------------------------------------------------------

int VRK_diagNetwork::SetPursuedFault(int index) {
  if (!IsValidFaultIndex(index)) return -2;
  pursued_.Flush();
  pursued_.Add(index);
  return 0;
}

int VRK_diagNetwork::SetPursuedFaults(const VRK_intArray& indices) {
  VRK_logger* log = network_->GetLogger();
  if (indices.GetSize() == 0) return log->Error(-2, "The list of faults to pursue is empty: pursue at least one");
  for (int i = 0; i < indices.GetSize(); i++) {
    if (IsValidFaultIndex(indices[i])) continue;
    if (GetNumberOfFaults() == 0)
      return log->ErrorF(-2, "There is no fault %d to pursue: the session has no faults", indices[i]);
    return log->ErrorF(-2, "There is no fault %d to pursue: the session's faults have the indices 0..%d",
                       indices[i], GetNumberOfFaults() - 1);
  }
  if (&indices != &pursued_) pursued_ = indices;
  return 0;
}

int VRK_diagNetwork::AddPursuedFault(int index) {
  if (!IsValidFaultIndex(index) || IsPursued(index)) return -2;
  pursued_.Add(index);
  return 0;
}

int VRK_diagNetwork::RemovePursuedFault(int index) {
  if (!IsValidFaultIndex(index) || !IsPursued(index)) return -2;
  pursued_.DeleteByContent(index);
  return 0;
}

int VRK_diagNetwork::GetPursuedFault() const { return pursued_.GetSize() == 1 ? pursued_[0] : -2; }

// ---- Observations ------------------------------------------------------------------

void VRK_diagNetwork::InstantiateDefaultObservations() {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    if (node->GetDiagType() != VRK_node::kDiagObservation || HasEvidence(node)) continue;
    if (node->GetType() == VRK_nodeDef::kEquation) {
      VRK_equation* eq = static_cast<VRK_equation*>(node->GetDefinition());
      double value;
      if (!eq->GetEquation().IsConstant() && eq->HasDefaultValue() && eq->GetDefaultValue(value) == 0)
        node->GetValue()->SetEvidence(value);
      continue;
    }
    const VRK_discDef* def = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
    if (def != nullptr && def->GetDefaultOutcome() >= 0) node->GetValue()->SetEvidence(def->GetDefaultOutcome());
  }
}

void VRK_diagNetwork::CollectUnperformedObservations() {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    if (node->GetDiagType() == VRK_node::kDiagObservation && node->IsRanked() && !HasEvidence(node))
      unperformed_.Add(h);
  }
}

bool VRK_diagNetwork::MandatoriesInstantiated() const {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    VRK_node* node = network_->GetNode(h);
    if (node->GetDiagType() == VRK_node::kDiagObservation && node->IsMandatory() && !HasEvidence(node))
      return false;
  }
  return true;
}

void VRK_diagNetwork::ClearResultRows() {
  testResults_.clear();
  performedResults_.clear();
}

// An observation is what a session's tests are made of: evidence on a fault
// node would settle the very fault the session is to find, and neither kind
// of node would join or leave the unperformed tests. Such evidence belongs
// on the network itself, where it is meant as such.
int VRK_diagNetwork::CheckObservationNode(const VRK_node* n) const {
  if (n->GetDiagType() == VRK_node::kDiagObservation) return 0;
  const char* id = n->GetId() != nullptr ? n->GetId() : "";
  const char* role = n->GetDiagType() == VRK_node::kDiagTarget ? "a target, whose outcomes are the faults sought"
                                                               : "auxiliary";
  return network_->GetLogger()->ErrorF(
      -51,
      "Node '%s' is no observation of diagnosis (its diagnosis type is %d, %s): only nodes of type 1 are "
      "instantiated as observations; set evidence on the network for any other node",
      id, n->GetDiagType(), role);
}

int VRK_diagNetwork::InstantiateObservation(int node, int outcome) {
  VRK_node* n = network_->GetNode(node);
  if (n == nullptr) return -2;
  if (int status = CheckObservationNode(n)) return status;
  if (n->GetType() == VRK_nodeDef::kEquation) return -51;
  // The outcome other evidence implies already tells nothing new; any other
  // outcome contradicts that evidence, which the network refuses (-26) and
  // says why, as it does for the same finding set on it.
  const VRK_nodeVal* value = n->GetValue();
  if (value->HasPropagatedEvidence() && value->GetEvidence() == outcome) return -4;
  int status = n->GetValue()->SetEvidence(outcome);
  if (status != 0) return status;
  unperformed_.DeleteByContent(node);
  ClearResultRows();
  return 0;
}

int VRK_diagNetwork::InstantiateObservation(int node, double value) {
  VRK_node* n = network_->GetNode(node);
  if (n == nullptr) return -2;
  if (int status = CheckObservationNode(n)) return status;
  if (n->GetType() != VRK_nodeDef::kEquation) return -51;
  int status = n->GetValue()->SetEvidence(value);
  if (status != 0) return status;
  unperformed_.DeleteByContent(node);
  ClearResultRows();
  return 0;
}

int VRK_diagNetwork::ReleaseObservation(int node) {
  VRK_node* n = network_->GetNode(node);
  if (n == nullptr) return -2;
  int status = n->GetValue()->ClearEvidence();
  if (status != 0) return status;
  if (n->GetDiagType() == VRK_node::kDiagObservation && n->IsRanked() && unperformed_.FindPosition(node) < 0)
    unperformed_.Add(node);
  ClearResultRows();
  return 0;
}

// ---- Beliefs and ranking -------------------------------------------------------------

// Every fault's value gets its posterior. With the d-separation option the
// update once targeted only faults above an observed test and left the
// others invalid, yet a fault shares evidence with a test through common
// causes too, and the results read those values as probabilities: the
// option now only skips tests in rankings, and the network's own relevance
// reasoning leaves out what the evidence cannot reach.
//
// The faults' probabilities are given the observations made, so those are
// asked for too (targets): an observation that contradicts the others
// makes the update fail (-43) also where an observed node stands between
// it and the faults, as the network's update without targets would.
// Evidence that neither a fault nor an observation depends on counts as
// it does for the network's update with targets: not at all.
int VRK_diagNetwork::ComputeFaultBeliefs() {
  FollowNetwork(false);
  if (nestedSession_ != nullptr) return UpdateNestedFaultBeliefs();
  VRK_evidenceSaver saver(network_, true);
  network_->ClearAllTargets();
  network_->InvalidateValues();
  for (const VRK_diagFault& fault : faults_)
    if (network_->IsTarget(fault.node) == 0) network_->SetTarget(fault.node, true);
  VRK_diagRanker::TargetObservationsMade(*network_, *network_);
  return network_->UpdateBeliefs();
}

// A failed update leaves the values as the caller could read them before.
int VRK_diagNetwork::UpdateFaultBeliefs() {
  VRK_updateRollback kept(*network_);
  VRK_logCapture capture;
  beliefStatus_ = ComputeFaultBeliefs();
  beliefFailure_.clear();
  if (beliefStatus_ == 0) {
    NoteRefusal(0);
    return 0;
  }
  kept.PutBackAll();
  NoteRefusal(beliefStatus_);
  beliefFailure_ = impossibleObservations_;
  for (const std::string& message : capture.Messages())
    beliefFailure_ += (beliefFailure_.empty() ? "" : "\n") + message;
  if (beliefFailure_.empty()) beliefFailure_ = VRK_logger::DefaultText(beliefStatus_);
  return beliefStatus_;
}

// Only on the way out of a refusal: the trials cost a copy of the network
// and an update per observation made. A trial that cannot be made (memory
// runs out for the copy) leaves the refusal with the update's own reason.
void VRK_diagNetwork::NoteRefusal(int status) {
  impossibleObservations_.clear();
  if (status != -43) return;
  try {
    impossibleObservations_ = ExplainImpossibleObservations();
  } catch (const std::exception&) {
    impossibleObservations_.clear();
  }
}

int VRK_diagNetwork::CheckRankingTables(VRK_logger* logger) {
  return nestedNetwork_ != nullptr ? nestedNetwork_->CheckProbabilityTables(logger) : ranker_->CheckTables(logger);
}

// A refused ranking leaves the results of the last one, and the network's
// properties (the first ranking that weighs a cost adds the weight of
// costs), as they were.
int VRK_diagNetwork::Update(unsigned code) {
  std::vector<VRK_diagTestResult> tests = testResults_, performed = performedResults_;
  std::vector<double> values = resultValues_;
  VRK_userProperties properties = network_->GetUserProperties();
  int status = Rank(code);
  if (status == 0) status = RefuseNonFiniteScores();
  if (status == 0) {
    NoteRefusal(0);
    return 0;
  }
  testResults_.swap(tests);
  performedResults_.swap(performed);
  resultValues_.swap(values);
  network_->GetUserProperties() = properties;
  NoteRefusal(status);
  return status;
}

// A table that holds no distribution is refused before anything is ranked,
// with the message a belief update gives: rankings computed from it would be
// numbers without meaning.
int VRK_diagNetwork::Rank(unsigned code) {
  if (pursued_.GetSize() == 0)
    return network_->GetLogger()->Error(
        -2, GetNumberOfFaults() == 0
                ? "The session has no faults to pursue, so no test can be ranked: mark target nodes and their fault "
                  "outcomes (setNodeDiagType, setFaultOutcome) and restart the session"
                : "No fault is pursued, so no test can be ranked: pursue one (setPursuedFault)");
  if (!MandatoriesInstantiated()) {
    std::string missing;
    for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
      const VRK_node* node = network_->GetNode(h);
      if (node->GetDiagType() != VRK_node::kDiagObservation || !node->IsMandatory() || HasEvidence(node)) continue;
      missing += (missing.empty() ? "'" : ", '") + std::string(node->GetId() != nullptr ? node->GetId() : "") + "'";
    }
    return network_->GetLogger()->ErrorF(
        -2, "The mandatory observations %s have no outcome yet: instantiate them before the tests are ranked",
        missing.c_str());
  }
  if (int status = CheckAlphaValue()) return status;
  if (int status = CheckCostTables()) return status;
  FollowNetwork(true);
  if (int status = CheckRankingTables(network_->GetLogger())) return status;
  if (nestedSession_ != nullptr) return UpdateNested(code);
  resultValues_.clear();
  resultValues_.reserve(3 * static_cast<size_t>(unperformed_.GetSize()));
  ClearResultRows();
  if (pursued_.GetSize() == 1) {
    if (code == VRK_diagCodes::kStoredCode) code = singleCode_;
    // A code of the other kind has no single-fault meaning.
    if (!VRK_diagCodes::IsSingleFaultCode(code)) return -2;
    return ranker_->RankSingleFault(code);
  }
  int node = GetFault(pursued_[0]).node;
  bool oneNode = true;
  for (int i = 1; i < pursued_.GetSize(); i++)
    if (GetFault(pursued_[i]).node != node) oneNode = false;
  if (oneNode) return ranker_->RankSameNodeFaults();
  if (code == VRK_diagCodes::kStoredCode) code = multiCode_;
  if (code & 0x100) return ranker_->RankByDistance(code);
  if (code & 0x1) return ranker_->RankByMarginalMeasure(code);
  if (code & 0x2) return ranker_->RankByIndependentEntropy(code);
  if (code & 0x4) return ranker_->RankByJointEntropy(code);
  return -2;
}

int VRK_diagNetwork::UpdateTestStrengths() {
  return Update(pursued_.GetSize() < 2 ? singleCode_ : multiCode_);
}

// A ranking refused after the fault beliefs were computed leaves the
// values, and the session's record of its last fault-belief update, as the
// call found them.
int VRK_diagNetwork::UpdateFaultBeliefsAndTests() {
  FollowNetwork(true);
  struct Hold {
    explicit Hold(bool& flag) : flag_(flag) { flag_ = true; }
    ~Hold() { flag_ = false; }
    bool& flag_;
  } hold(holdTaken_);
  VRK_updateRollback kept(*network_);
  const int lastStatus = beliefStatus_;
  const std::string lastFailure = beliefFailure_;
  int status = UpdateFaultBeliefs();
  if (status != 0) return status;
  status = UpdateTestStrengths();
  if (status == 0) return 0;
  kept.PutBackAll();
  beliefStatus_ = lastStatus;
  beliefFailure_ = lastFailure;
  return status;
}

// The pursued faults stay pursued where they are still faults of the same
// nodes, under their new indices: the fault list is collected anew, and an
// index kept as it was could name another fault (or none). A fault outcome
// is followed to wherever a reordering of its node's outcomes moved it.
int VRK_diagNetwork::Restart() {
  struct Pursued {
    VRK_diagFault fault;
    unsigned long long serial;
    unsigned long long identity;
  };
  std::vector<Pursued> pursued;
  for (int i = 0; i < pursued_.GetSize(); i++) {
    if (!IsValidFaultIndex(pursued_[i])) continue;
    const VRK_diagFault& fault = GetFault(pursued_[i]);
    for (const HeldNode& held : held_)
      if (held.handle == fault.node)
        pursued.push_back({fault, faultSerials_[static_cast<size_t>(pursued_[i])], held.identity});
  }
  unperformed_.Flush();
  ClearResultRows();
  network_->ClearAllEvidence();
  CollectFaults();
  InstantiateDefaultObservations();
  CollectUnperformedObservations();
  RememberHeldNodes();
  pursued_.Flush();
  for (const Pursued& p : pursued) {
    const VRK_node* node = network_->GetNode(p.fault.node);
    if (node == nullptr || node->GetIdentity() != p.identity) continue;
    for (size_t j = 0; j < faults_.size(); j++) {
      bool same = p.serial != 0 ? faultSerials_[j] == p.serial : faults_[j].outcome == p.fault.outcome;
      if (faults_[j].node == p.fault.node && same) pursued_.Add(static_cast<int>(j));
    }
  }
  return 0;
}

void VRK_diagNetwork::AppendResultValues(const double* values, int n) {
  if (n > 0) resultValues_.insert(resultValues_.end(), values, values + n);
}

void VRK_diagNetwork::GetTestGroups(VRK_intArray& groups, VRK_intArray& members) const {
  groups.Flush();
  members.Flush();
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h))
    if (network_->IsTestGroupCost(h) && network_->GetNode(h)->GetCostChildren().GetSize() > 0) groups.Add(h);
  network_->SortByTopologicalOrder(groups);
  VRK_intArray descendants;
  for (int g = 0; g < groups.GetSize(); g++) {
    network_->GetCostDescendants(groups[g], descendants);
    for (int i = 0; i < descendants.GetSize(); i++)
      if (members.FindPosition(descendants[i]) < 0) members.Add(descendants[i]);
  }
  network_->SortByTopologicalOrder(members);
}

// ---- Alpha values ----------------------------------------------------------------------

namespace {

// Whether a weight's text is a number: a marker text (its marker, a tiny
// number) or a text that is wholly a number, blanks around it allowed.
bool ParseWeight(const char* text, double& value) {
  value = 0;
  if (VRK_parseSpecialDouble(text, value) != 0) return false;
  if (VRK_isMarkerValue(value)) return true;
  char* end = nullptr;
  VRK_strtod(text, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) end++;
  if (end != nullptr && *end == '\0') return true;
  value = 0;
  return false;
}

// A weight's text read as its number, any other text as 0 ("0,5", "half"
// and "0.5x" alike: a text read only in part would be taken for a number it
// does not say). The ranking warns of such a text (CheckAlphaValue).
double ReadWeight(const char* text) {
  double value = 0;
  return ParseWeight(text, value) ? value : 0;
}

}  // namespace

double VRK_diagNetwork::ReadDiagProperty(const char* id, double defaultValue) {
  const VRK_userProperties& props = network_->GetUserProperties();
  int at = props.FindProperty(id);
  if (at >= 0) return ReadWeight(props.GetValue(at));
  char text[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatShortest(text, defaultValue);
  network_->GetUserProperties().AddProperty(id, text);
  return defaultValue;
}

// The value of a test is the size of its strength less the weight times its
// cost: with a negative weight a cost would raise a test, an infinite one
// would make every costly test's value infinite, and NaN would rank nothing.
// Each is refused rather than read as some other weight; so is the second
// weight the network keeps, which travels to the discretized copy of a
// network with equation nodes.
int VRK_diagNetwork::CheckAlphaValue() const {
  const VRK_userProperties& props = network_->GetUserProperties();
  const struct {
    const char* id;
    const char* what;
  } kWeights[] = {{kAlphaProperty, "The weight of costs"}, {kMaxAlphaProperty, "The largest weight of costs"}};
  for (const auto& w : kWeights) {
    int at = props.FindProperty(w.id);
    if (at < 0) continue;
    double weight = 0;
    if (!ParseWeight(props.GetValue(at), weight)) {
      // Read as 0, as documented, but not without a word: "0,5" is a
      // weight written with a decimal comma, and 0 is not what it says.
      std::string text = props.GetValue(at);
      std::string hint = text.find(',') != std::string::npos ? " (numbers take a decimal point: 0.5, not 0,5)" : "";
      network_->GetLogger()->Log(0, (std::string(w.what) + ", the network's property " + w.id + ", is '" + text +
                                     "', which is no number: it is read as 0" + hint)
                                        .c_str());
      continue;
    }
    if (weight >= 0 && weight <= DBL_MAX) continue;
    return network_->GetLogger()->ErrorF(
        -4,
        "%s, the network's property %s, is '%s': it must be a finite number of 0 or more (0 ranks the tests by "
        "strength alone), since a negative weight would make a cost raise a test and an infinite one would give "
        "every costly test the same value",
        w.what, w.id, props.GetValue(at));
  }
  return 0;
}

// A cost that is no finite number has no place in a value: NaN would rank
// its test as free and +infinity first of all (its value -infinity is the
// largest in size). setNodeCost refuses such a cost; a network read from a
// file may still hold one (the native formats keep NaN), and the ranking
// refuses it as it refuses such a weight of costs. Only the tables a ranking
// can read are looked at: those of the observations and of the test groups.
int VRK_diagNetwork::CheckCostTables() const {
  for (int h = network_->GetFirstNode(); h >= 0; h = network_->GetNextNode(h)) {
    const VRK_node* node = network_->GetNode(h);
    const bool group = network_->IsTestGroupCost(h) && node->GetCostChildren().GetSize() > 0;
    if (node->GetDiagType() != VRK_node::kDiagObservation && !group) continue;
    const VRK_doubleArray& items = node->GetCost().GetItems();
    for (int i = 0; i < items.GetSize(); i++) {
      if (std::isfinite(items[i])) continue;
      return network_->GetLogger()->ErrorF(
          -4,
          "The observation cost of %s '%s' holds %s at index %d: a cost must be a finite number (a test ranks as "
          "free with a cost of 0 or less); set its costs again (setNodeCost)",
          group ? "test group" : "node", node->GetId() != nullptr ? node->GetId() : "",
          std::isnan(items[i]) ? "NaN" : items[i] > 0 ? "infinity" : "minus infinity", i);
    }
  }
  return 0;
}

double VRK_diagNetwork::GetAlphaValue() { return ReadDiagProperty(kAlphaProperty, kDefaultAlpha); }

double VRK_diagNetwork::GetMaxAlphaValue() { return ReadDiagProperty(kMaxAlphaProperty, kDefaultMaxAlpha); }

void VRK_diagNetwork::SetAlphaValues(double alpha, double maxAlpha) {
  // The properties travel in the network's files: every digit is kept.
  char text[VRK_SHORTEST_TEXT_SIZE];
  VRK_formatShortest(text, alpha);
  network_->GetUserProperties().AddProperty(kAlphaProperty, text);
  VRK_formatShortest(text, maxAlpha);
  network_->GetUserProperties().AddProperty(kMaxAlphaProperty, text);
}
