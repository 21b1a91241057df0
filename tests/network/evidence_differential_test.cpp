// Evidence bookkeeping against brute force. Random small networks of CPT,
// truth-table and noisy-MAX nodes take random sequences of changes:
// evidence, virtual evidence, interventions, targets, arcs, nodes, outcomes,
// tables, types, the relevance and propagation switches, with updates and
// probabilities of evidence among them. A model kept by the test
// (support/evidence_model.h) follows every accepted change; after the
// changes the network must agree with it:
// - the evidence of every kind is the model's; every implied outcome the
//   network holds has posterior 1 in the model (interventions cut their
//   node off from its causes);
// - every value marked valid is the model's posterior, read with or without
//   an update in between; an update succeeds exactly when the evidence is
//   possible; the probability of evidence is the model's, 0 when impossible;
// - a refusal is for a reason: evidence of probability 0 given the rest, an
//   intervention below an observation, an arc that closes a cycle or exists;
// - a refused call changes nothing: a twin network takes every accepted
//   call and none of the refused ones, and ends in the same state, validity,
//   values and owed relevance reasoning included; a refused update leaves
//   every value as it was;
// - where the evidence is impossible, no value that depends on impossible
//   evidence is valid, by d-separation with the evidence set from outside
//   (support/dependence_oracle.h); a value valid there is its posterior
//   given the evidence it depends on; and an update refuses exactly when
//   what it is asked for depends on impossible evidence, answering the
//   targets' posteriors given the evidence they depend on otherwise;
// - some sequences run a sampler or loopy propagation instead of the exact
//   algorithm: their values are not compared, their refusals and validity
//   are. Tables draw rows with 1e-20 or 1e-16 beside a near 1 (stored as
//   1.0, or the double below it), and likelihoods of 1e-20: only exact
//   zeros rule an outcome out.
// A second mix of changes aims at noisy nodes: networks of noisy-MAX and
// noisy-adder nodes among CPTs and truth tables whose outcomes are inserted,
// removed and reordered, mostly those of noisy nodes and of their parents,
// several times between two reads (a noisy node's table may change with its
// own outcome order and with the distinguished outcome of a parent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "foundation/matrix.h"
#include "foundation/int_array.h"
#include "foundation/rand_gen.h"
#include "foundation/string_array.h"
#include "network/network.h"
#include "network/node.h"
#include "support/dependence_oracle.h"
#include "support/evidence_model.h"
#include "support/implied_findings_oracle.h"
#include "support/random_network.h"
#include "support/seed_count.h"

namespace evidence_differential_test {

namespace {

using tarsk_test::EvidenceModel;
using tarsk_test::ModelNode;

VRK_nodeVal* Val(VRK_network& net, int h) { return net.GetNode(h)->GetValue(); }

// A finding: what went wrong, after which changes.
struct Findings {
  int count = 0;
  std::vector<std::string> first;
  void Add(const std::string& what) {
    if (count++ < 10) first.push_back(what);
  }
};

// An outcome's likelihood gone: the rest of those as set, scaled to sum 1
// again, are the node's likelihoods (none where the rest are all 0).
void DropLikelihood(tarsk_test::ModelNode& m, int at) {
  if (m.likelihoods.empty()) return;
  m.given.erase(m.given.begin() + at);
  m.likelihoods = m.given;
  if (!tarsk_test::EvidenceModel::Normalize(m.likelihoods)) m.given.clear();
}

// A node's flags, evidence, parents, likelihoods and valid value, as text.
std::string NodeState(VRK_network& net, int h) {
  std::string out;
  char buffer[64];
  VRK_node* node = net.GetNode(h);
  const VRK_nodeVal* value = node->GetValue();
  out += std::to_string(h) + ":" + std::to_string(value->GetFlags()) + "/" +
         std::to_string(value->HasEvidence() ? value->GetEvidence() : -1) + " p";
  for (int i = 0; i < node->Parents().GetSize(); i++) out += " " + std::to_string(node->Parents()[i]);
  std::vector<double> likelihoods;
  if (value->GetVirtualEvidence(likelihoods) == 0)
    for (double v : likelihoods) {
      snprintf(buffer, sizeof buffer, " l%.17g", v);
      out += buffer;
    }
  if (value->IsValid())
    for (int i = 0; i < value->GetMatrix()->GetSize(); i++) {
      snprintf(buffer, sizeof buffer, " v%.17g", value->GetMatrix()->GetItem(i));
      out += buffer;
    }
  return out;
}

// Everything a refused call must leave as it was, as one text.
std::string State(VRK_network& net) {
  std::string out;
  for (int h = net.GetFirstNode(); h >= 0; h = net.GetNextNode(h)) out += NodeState(net, h) + "; ";
  out += "targets " + std::to_string(net.GetNumberOfTargets()) + " flags " + std::to_string(net.GetFlags());
  return out;
}

// Which mix of changes a sequence draws from.
enum class Mix { kEverything, kNoisyOutcomes };

class Sequence {
 public:
  // Every other sequence walks each change at once instead of noting it;
  // every fourth updates automatically after each change.
  // A third of the sequences run the clustering algorithm; the others run
  // each other algorithm code in turn.
  Sequence(unsigned seed, Findings& findings, Mix mix = Mix::kEverything)
      : mix_(mix), rng_(seed), gen_(static_cast<int>(seed) + 1), findings_(findings) {
    static const int kCodes[] = {0, 0, 0, 0, 0, 0, 10, 11, 12, 2, 1, 3, 4, 5, 6, 7, 8, 9};
    code_ = kCodes[(seed / 4) % (sizeof kCodes / sizeof kCodes[0])];
    int n = 3 + Draw(4);
    for (int i = 0; i < n; i++) AddNode();
    for (VRK_network* net : {&net_, &twin_}) {
      net->SetRelevanceBatching(seed % 2 == 0);
      if (seed % 4 == 3) net->SetAutoUpdate(true);
      net->SetDefaultBNAlgorithm(static_cast<unsigned>(code_));
      net->SetNumberOfSamples(300);
      net->SetRandSeed(7);
    }
    log_ += "seed " + std::to_string(seed) + (seed % 2 == 0 ? ", batched; " : ", walked at once; ");
    log_ += "code " + std::to_string(code_) + "; ";
    if (seed % 4 == 3) log_ += "automatic updates; ";
  }

  // One random change (or read); false once a finding ends the run.
  bool Step() {
    // The changes and reads, with their chances out of 100.
    static const std::pair<int, void (Sequence::*)()> kSteps[] = {
        {18, &Sequence::SetEvidence},  {6, &Sequence::ClearEvidence},     {8, &Sequence::SetVirtualEvidence},
        {7, &Sequence::Control},       {3, &Sequence::ClearControl},      {2, &Sequence::ClearAllEvidence},
        {5, &Sequence::AddArc},        {4, &Sequence::RemoveArc},         {2, &Sequence::DeleteNode},
        {2, &Sequence::AddNode},       {3, &Sequence::InsertOutcome},     {2, &Sequence::RemoveOutcome},
        {5, &Sequence::NewTable},      {4, &Sequence::ChangeType},        {4, &Sequence::Target},
        {3, &Sequence::SwitchRelevance}, {2, &Sequence::SwitchPropagation}, {10, &Sequence::Update},
        {10, &Sequence::ProbEvidence}};
    // Outcome edits, a third of the changes, aimed at noisy nodes and their
    // parents (see PickForOutcomeEdit).
    static const std::pair<int, void (Sequence::*)()> kNoisySteps[] = {
        {14, &Sequence::SetEvidence},    {5, &Sequence::ClearEvidence},     {5, &Sequence::SetVirtualEvidence},
        {3, &Sequence::Control},         {2, &Sequence::ClearControl},      {1, &Sequence::ClearAllEvidence},
        {4, &Sequence::AddArc},          {2, &Sequence::RemoveArc},         {1, &Sequence::DeleteNode},
        {2, &Sequence::AddNode},         {10, &Sequence::InsertOutcome},    {10, &Sequence::RemoveOutcome},
        {8, &Sequence::ReorderOutcomes}, {2, &Sequence::SetOutcomeCount},  {4, &Sequence::NewTable},
        {1, &Sequence::ChangeType},
        {3, &Sequence::Target},          {1, &Sequence::SwitchRelevance},   {1, &Sequence::SwitchPropagation},
        {12, &Sequence::Update},         {9, &Sequence::ProbEvidence}};
    int draw = Draw(100);
    int before = findings_.count;
    if (mix_ == Mix::kNoisyOutcomes) {
      for (const auto& step : kNoisySteps) {
        if (draw < step.first) {
          (this->*step.second)();
          break;
        }
        draw -= step.first;
      }
      return findings_.count == before;
    }
    for (const auto& step : kSteps) {
      if (draw < step.first) {
        (this->*step.second)();
        break;
      }
      draw -= step.first;
    }
    return findings_.count == before;
  }

  // The checks that read validity (and so settle what relevance
  // reasoning owes); between them changes pile up.
  bool Check() {
    int before = findings_.count;
    CheckEvidence();
    // With relevance reasoning off, values read without an update may be
    // stale.
    if (net_.IsRelevanceOn()) CheckValues(true);
    std::string a = State(net_), b = State(twin_);
    if (a != b) Fail("a refused call changed something:\n  with refusals    " + a + "\n  without refusals " + b);
    return findings_.count == before;
  }

  int Draw(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  int Updates() const { return updates_; }
  int Refusals() const { return refusals_; }
  int ImpossibleStates() const { return impossibleStates_; }
  int Judged() const { return judged_; }
  int ImpliedRuledOut() const { return impliedRuledOut_; }
  int ImpliedBesideImpossible() const { return impliedBesideImpossible_; }

 private:
  void Fail(const std::string& what) { findings_.Add(what + "\n  after " + log_ + "\n  in " + Describe()); }

  // The model's network, for the message of a finding.
  std::string Describe() {
    std::string out;
    char buffer[32];
    for (size_t h = 0; h < model_.nodes.size(); h++) {
      const ModelNode& m = model_.nodes[h];
      if (!m.live) continue;
      out += "\n    " + std::to_string(h) + " type " + std::to_string(net_.GetNode(static_cast<int>(h))->GetType()) +
             " parents";
      for (int p : m.parents) out += " " + std::to_string(p);
      out += " evidence " + std::to_string(m.evidence) + (m.controlled ? " controlled" : "") + " likelihoods";
      for (double v : m.likelihoods) {
        snprintf(buffer, sizeof buffer, " %g", v);
        out += buffer;
      }
      out += " table";
      for (double v : m.table) {
        snprintf(buffer, sizeof buffer, " %g", v);
        out += buffer;
      }
    }
    return out;
  }
  std::string Id(int h) { return std::to_string(h); }

  std::vector<int> Live() {
    std::vector<int> live;
    for (int h = net_.GetFirstNode(); h >= 0; h = net_.GetNextNode(h)) live.push_back(h);
    return live;
  }
  int Pick() {
    std::vector<int> live = Live();
    return live[static_cast<size_t>(Draw(static_cast<int>(live.size())))];
  }
  int Outcomes(int h) { return model_.At(h).outcomes; }
  static bool IsNoisy(int type) { return type == VRK_nodeDef::kNoisyMax || type == VRK_nodeDef::kNoisyAdder; }

  // The node an outcome edit changes: in the noisy mix mostly a noisy node
  // or a parent of one, when there is one.
  int PickForOutcomeEdit() {
    if (mix_ != Mix::kNoisyOutcomes || Draw(4) == 0) return Pick();
    std::vector<int> aimed;
    for (int h : Live()) {
      if (!IsNoisy(net_.GetNode(h)->GetType())) continue;
      aimed.push_back(h);
      for (int p : model_.At(h).parents) aimed.push_back(p);
    }
    if (aimed.empty()) return Pick();
    return aimed[static_cast<size_t>(Draw(static_cast<int>(aimed.size())))];
  }

  // Applies the call to the network and, when accepted, to the twin and,
  // through `accept`, to the model; `refusable` says whether the model
  // knows a reason to refuse it. Answers the network's status.
  int Both(const std::string& what, const std::function<int(VRK_network&)>& call, const std::function<void()>& accept,
           bool refusable = false) {
    log_ += what + "; ";
    int status = call(net_);
    if (status != 0) {
      refusals_++;
      if (!refusable) Fail("refused with " + std::to_string(status) + " without a reason");
      return status;
    }
    int twin = call(twin_);
    if (twin != 0) Fail("the twin refused with " + std::to_string(twin));
    accept();
    return 0;
  }

  // The tables, parents and outcome counts the definitions now have: how a
  // definition reshapes its table is not what this test is about.
  void ReadTables() {
    for (size_t h = 0; h < model_.nodes.size(); h++) {
      ModelNode& m = model_.nodes[h];
      VRK_node* node = net_.GetNode(static_cast<int>(h));
      if (!m.live || node == nullptr) {
        if (m.live != (node != nullptr)) Fail("node " + Id(static_cast<int>(h)) + " lives in one only");
        continue;
      }
      std::vector<int> parents(node->Parents().Items(), node->Parents().Items() + node->Parents().GetSize());
      if (parents != m.parents) Fail("parents of " + Id(static_cast<int>(h)) + " differ");
      m.parents = parents;
      m.outcomes = node->GetDefinition()->GetNumberOfOutcomes();
      const VRK_matrix* table = node->GetDefinition()->GetExpandedDefinition();
      m.table.assign(table->GetItems().Items(), table->GetItems().Items() + table->GetSize());
    }
  }

  void CheckEvidence() {
    for (int h : Live()) {
      const ModelNode& m = model_.At(h);
      const VRK_nodeVal* value = Val(net_, h);
      int flags = value->EvidenceFlags();
      bool real = (flags & VRK_nodeVal::kEvidence) != 0;
      if (real != (m.evidence >= 0) || (real && value->GetEvidence() != m.evidence) ||
          value->IsControlled() != m.controlled)
        Fail("evidence of " + Id(h) + " is " + std::to_string(real ? value->GetEvidence() : -1) +
             (value->IsControlled() ? " controlled" : "") + ", not " + std::to_string(m.evidence) +
             (m.controlled ? " controlled" : ""));
      std::vector<double> likelihoods;
      value->GetVirtualEvidence(likelihoods);
      if (likelihoods != m.likelihoods) Fail("virtual evidence of " + Id(h) + " differs");
      // An implied outcome that the node's own likelihoods rule out leaves
      // it no posterior.
      if (value->HasPropagatedEvidence() && !likelihoods.empty() &&
          likelihoods[static_cast<size_t>(value->GetEvidence())] == 0) {
        impliedRuledOut_++;
        if (value->IsValid()) Fail("implied node " + Id(h) + " is valid although its likelihoods rule its outcome out");
      }
    }
  }

  // Whether the values are exact: the samplers' are not compared.
  bool Exact() const { return code_ == 0 || code_ == 2 || code_ >= 10; }
  // A refusal that possible evidence may meet: a sampler draws no sample
  // that agrees with unlikely evidence; polytree propagation takes no
  // network with a loop.
  bool MayFail(int status) const { return (!Exact() && status == -5) || (code_ == 2 && status == -1); }

  // Where the evidence is impossible: a valid value of a node without
  // evidence must not depend on impossible evidence, and must be the node's
  // posterior given the evidence it depends on (support/dependence_oracle.h).
  // A value that stayed valid since the evidence was possible is held to
  // the same rule as what an update answers: an implied outcome counts as
  // no evidence, so a change that makes the evidence beyond one impossible
  // must have made the value stale.
  void CheckValuesBesideImpossibleEvidence(bool all) {
    impossibleStates_++;
    for (int h : Live())
      if (Val(net_, h)->HasPropagatedEvidence()) {
        impliedBesideImpossible_++;
        break;
      }
    std::vector<std::vector<double>> posteriors;
    for (int h : Live()) {
      VRK_nodeVal* value = Val(net_, h);
      bool written = net_.GetNumberOfTargets() == 0 || net_.IsTarget(h) == 1;
      if (value->HasEvidence() || !(all || written) || !value->IsValid()) continue;
      if (EvidenceNodesDependOn({h}, posteriors) == 0) {
        Fail(std::string(net_.IsTarget(h) == 1 ? "target " : "node ") + Id(h) +
             " is valid although it depends on impossible evidence");
        continue;
      }
      if (Exact()) CompareValue(h, posteriors[static_cast<size_t>(h)]);
    }
  }

  void CompareValue(int h, const std::vector<double>& exact) {
    const VRK_matrix* m = Val(net_, h)->GetMatrix();
    bool same = m->GetSize() == static_cast<int>(exact.size());
    for (int i = 0; same && i < m->GetSize(); i++)
      same = std::fabs(m->GetItem(i) - exact[static_cast<size_t>(i)]) <= 1e-9;
    if (!same) {
      std::string text;
      for (int i = 0; i < m->GetSize(); i++) text += " " + std::to_string(m->GetItem(i));
      text += " against";
      for (double v : exact) text += " " + std::to_string(v);
      Fail("valid value of " + Id(h) + " is stale or wrong:" + text);
    }
  }

  // Every implied outcome has posterior 1; every valid value is the
  // posterior: all of them when `all`, else those an update has just
  // written (the targets, or every node without targets).
  void CheckValues(bool all) {
    std::vector<std::vector<double>> posteriors;
    if (model_.Enumerate(posteriors) == 0) {
      CheckValuesBesideImpossibleEvidence(all);
      return;
    }
    for (int h : Live()) {
      VRK_nodeVal* value = Val(net_, h);
      const std::vector<double>& exact = posteriors[static_cast<size_t>(h)];
      if (value->HasPropagatedEvidence()) {
        size_t o = static_cast<size_t>(value->GetEvidence());
        if (o >= exact.size() || exact[o] != 1.0)
          Fail("node " + Id(h) + " implied at " + std::to_string(o) + " against its posterior");
      }
      bool written = net_.GetNumberOfTargets() == 0 || net_.IsTarget(h) == 1;
      if (!(all || written) || !value->IsValid()) continue;
      // A sampler's value is checked for its validity only: an observed
      // node shows its outcome, any other is a distribution.
      if (!Exact() && !value->HasEvidence()) continue;
      CompareValue(h, exact);
    }
  }

  // ---- Evidence ----------------------------------------------------------
  bool Impossible(const std::function<void(EvidenceModel&)>& change) {
    EvidenceModel trial = model_;
    change(trial);
    std::vector<std::vector<double>> posteriors;
    return trial.Enumerate(posteriors) == 0;
  }

  // Whether deterministic propagation's rules meet a contradiction in the
  // model's evidence (support/implied_findings_oracle.h).
  static bool RulesContradict(const EvidenceModel& model) {
    bool contradiction = false;
    tarsk_test::ImpliedByRules(model, contradiction);
    return contradiction;
  }

  // A finding is refused, whatever came before it, exactly when the rules
  // meet a contradiction with it, where they meet none without it and the
  // network holds every finding they derive (with relevance reasoning and
  // propagation on).
  void SetEvidence() {
    int h = Pick(), o = Draw(Outcomes(h));
    auto change = [h, o](EvidenceModel& m) {
      ModelNode& n = m.At(h);
      n.evidence = o;
      n.controlled = false;
      n.likelihoods.clear();
    };
    bool judged = net_.IsRelevanceOn() && net_.IsPropagationOn() && net_.HoldsEveryImpliedFinding() &&
                  !RulesContradict(model_);
    EvidenceModel with = model_;
    change(with);
    bool contradicts = judged && RulesContradict(with);
    int status = Both(
        "evidence " + Id(h) + "=" + std::to_string(o), [h, o](VRK_network& n) { return Val(n, h)->SetEvidence(o); },
        [&] { change(model_); }, Impossible(change));
    if (!judged) return;
    judged_++;
    if ((status != 0) != contradicts || (status != 0 && status != -2 && status != -26))
      Fail("finding answered " + std::to_string(status) + " where the rules meet " + (contradicts ? "a" : "no") +
           " contradiction with it");
  }

  void ClearEvidence() {
    int h = Pick();
    ModelNode& m = model_.At(h);
    bool any = m.evidence >= 0 || !m.likelihoods.empty();
    Both(
        "clear " + Id(h), [h](VRK_network& n) { return Val(n, h)->ClearEvidence(); },
        [&] {
          if (m.evidence >= 0) {
            m.evidence = -1;
            m.controlled = false;
          } else {
            m.likelihoods.clear();
          }
        },
        !any);
  }

  void SetVirtualEvidence() {
    int h = Pick();
    std::vector<double> l;
    for (int i = 0; i < Outcomes(h); i++) {
      int kind = Draw(8);
      l.push_back(kind < 2 ? 0.0 : kind == 2 ? 1e-20 : 0.05 + 0.9 * gen_.Uniform01());
    }
    if (std::all_of(l.begin(), l.end(), [](double v) { return v == 0; })) l[0] = 0.5;
    std::vector<double> stored = l;
    EvidenceModel::Normalize(stored);
    Both(
        "virtual " + Id(h), [h, l](VRK_network& n) { return Val(n, h)->SetVirtualEvidence(l); },
        [&] {
          ModelNode& m = model_.At(h);
          m.evidence = -1;
          m.controlled = false;
          m.likelihoods = stored;
          m.given = l;
        });
  }

  void Control() {
    int h = Pick(), o = Draw(Outcomes(h));
    bool below = false;
    for (int g : Live())
      if (model_.At(g).evidence >= 0 && !model_.At(g).controlled && model_.IsBelow(g, h)) below = true;
    Both(
        "control " + Id(h) + "=" + std::to_string(o), [h, o](VRK_network& n) { return Val(n, h)->ControlValue(o); },
        [&] {
          ModelNode& m = model_.At(h);
          m.evidence = o;
          m.controlled = true;
          m.likelihoods.clear();
        },
        below);
  }

  void ClearControl() {
    int h = Pick();
    Both(
        "uncontrol " + Id(h), [h](VRK_network& n) { return Val(n, h)->ClearControlledValue(); },
        [&] {
          ModelNode& m = model_.At(h);
          if (m.controlled) {
            m.evidence = -1;
            m.controlled = false;
          }
        });
  }

  void ClearAllEvidence() {
    Both(
        "clear all evidence", [](VRK_network& n) { return n.ClearAllEvidence(); },
        [&] {
          for (ModelNode& m : model_.nodes) {
            m.evidence = -1;
            m.controlled = false;
            m.likelihoods.clear();
          }
        });
  }

  // ---- Structure and tables ---------------------------------------------------
  void AddArc() {
    int p = Pick(), c = Pick();
    const ModelNode& m = model_.At(c);
    bool reason = p == c || std::find(m.parents.begin(), m.parents.end(), p) != m.parents.end() ||
                  model_.WouldCloseCycle(p, c) || m.parents.size() >= 3;
    if (m.parents.size() >= 3) return;
    Both(
        "arc " + Id(p) + "->" + Id(c), [p, c](VRK_network& n) { return n.AddArc(p, c); },
        [&] {
          model_.At(c).parents.push_back(p);
          ReadTables();
        },
        reason);
  }

  void RemoveArc() {
    int c = Pick();
    if (model_.At(c).parents.empty()) return;
    int p = model_.At(c).parents[static_cast<size_t>(Draw(static_cast<int>(model_.At(c).parents.size())))];
    Both(
        "unarc " + Id(p) + "->" + Id(c), [p, c](VRK_network& n) { return n.RemoveArc(p, c); },
        [&] {
          std::vector<int>& ps = model_.At(c).parents;
          ps.erase(std::find(ps.begin(), ps.end(), p));
          ReadTables();
        });
  }

  void DeleteNode() {
    if (Live().size() <= 3) return;
    int h = Pick();
    Both(
        "delete " + Id(h), [h](VRK_network& n) { return n.DeleteNode(h); },
        [&] {
          model_.At(h) = ModelNode();
          for (ModelNode& m : model_.nodes)
            m.parents.erase(std::remove(m.parents.begin(), m.parents.end(), h), m.parents.end());
          ReadTables();
        });
  }

  void AddNode() {
    static const int kTypes[] = {VRK_nodeDef::kCpt, VRK_nodeDef::kCpt, VRK_nodeDef::kTruthTable,
                                 VRK_nodeDef::kNoisyMax};
    static const int kNoisyTypes[] = {VRK_nodeDef::kCpt, VRK_nodeDef::kNoisyMax, VRK_nodeDef::kNoisyAdder,
                                      VRK_nodeDef::kNoisyMax, VRK_nodeDef::kNoisyAdder, VRK_nodeDef::kTruthTable};
    bool noisy = mix_ == Mix::kNoisyOutcomes;
    int type = noisy ? kNoisyTypes[Draw(6)] : kTypes[Draw(4)], outcomes = 2 + Draw(2);
    std::vector<int> parents;
    std::vector<int> live = Live();
    for (int p : live)
      if (parents.size() < 3 && Draw(noisy ? 2 : 3) == 0) parents.push_back(p);
    unsigned seed = rng_();
    std::string id = "n" + std::to_string(next_++);
    auto build = [=](VRK_network& n) {
      int h = n.AddNode(type, id.c_str());
      if (h < 0) return h;
      int status = n.GetNode(h)->GetDefinition()->SetNumberOfOutcomes(outcomes);
      for (int p : parents)
        if (status == 0) status = n.AddArc(p, h);
      VRK_randGen gen(static_cast<int>(seed % 100000) + 1);
      if (status == 0) status = n.GetNode(h)->GetDefinition()->Randomize(gen);
      return status;
    };
    Both("node " + id + " type " + std::to_string(type) + " below " + std::to_string(parents.size()), build, [&] {
      int h = net_.FindNode(id.c_str());
      ModelNode& m = model_.At(h);
      m = ModelNode();
      m.live = true;
      m.parents = parents;
      ReadTables();
    });
  }

  // Evidence naming an outcome follows it; likelihoods get 0 for a new one.
  void InsertOutcome() {
    int h = PickForOutcomeEdit();
    if (Outcomes(h) >= 4) return;
    int at = Draw(Outcomes(h) + 1);
    Both(
        "insert outcome " + Id(h) + "@" + std::to_string(at),
        [h, at](VRK_network& n) { return n.GetNode(h)->GetDefinition()->InsertOutcome(at, nullptr); },
        [&] {
          ModelNode& m = model_.At(h);
          if (m.evidence >= at) m.evidence++;
          if (!m.likelihoods.empty()) {
            m.likelihoods.insert(m.likelihoods.begin() + at, 0.0);
            m.given.insert(m.given.begin() + at, 0.0);
          }
          ReadTables();
        });
  }

  // The node's rows lose an entry: new rows follow.
  void RemoveOutcome() {
    int h = PickForOutcomeEdit();
    if (Outcomes(h) <= 2) return;
    int at = Draw(Outcomes(h));
    unsigned seed = rng_();
    Both(
        "remove outcome " + Id(h) + "@" + std::to_string(at),
        [h, at, seed](VRK_network& n) {
          VRK_nodeDef* def = n.GetNode(h)->GetDefinition();
          int status = def->RemoveOutcome(at);
          VRK_randGen gen(static_cast<int>(seed % 100000) + 1);
          return status != 0 ? status : def->Randomize(gen);
        },
        [&] {
          ModelNode& m = model_.At(h);
          if (m.evidence == at) {
            m.evidence = -1;
            m.controlled = false;
          } else if (m.evidence > at) {
            m.evidence--;
          }
          DropLikelihood(m, at);
          ReadTables();
        });
  }

  // Outcomes added or dropped at the end, one at a time as removals and
  // insertions would; then a new table (CPT rows that lost an outcome's
  // share no longer sum to 1).
  void SetOutcomeCount() {
    int h = PickForOutcomeEdit();
    int k = 2 + Draw(3);
    if (k == Outcomes(h)) return;
    unsigned seed = rng_();
    Both(
        "outcome count " + Id(h) + "=" + std::to_string(k),
        [h, k, seed](VRK_network& n) {
          VRK_nodeDef* def = n.GetNode(h)->GetDefinition();
          int status = def->SetNumberOfOutcomes(k);
          VRK_randGen gen(static_cast<int>(seed % 100000) + 1);
          return status != 0 ? status : def->Randomize(gen);
        },
        [&] {
          ModelNode& m = model_.At(h);
          for (int i = m.outcomes; i < k; i++)
            if (!m.likelihoods.empty()) {
              m.likelihoods.push_back(0.0);
              m.given.push_back(0.0);
            }
          for (int i = m.outcomes - 1; i >= k; i--) {
            if (m.evidence == i) {
              m.evidence = -1;
              m.controlled = false;
            }
            DropLikelihood(m, i);
          }
          ReadTables();
        });
  }

  // Evidence and likelihoods follow their outcomes to the new places; either
  // a permutation or the whole list set anew, every outcome kept (renamed).
  void ReorderOutcomes() {
    int h = PickForOutcomeEdit();
    int k = Outcomes(h);
    std::vector<int> order(static_cast<size_t>(k));
    for (int i = 0; i < k; i++) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng_);
    bool whole = Draw(3) == 0;
    std::string text;
    for (int i : order) text += " " + std::to_string(i);
    int renamed = next_++;
    Both(
        (whole ? "outcomes set " : "reorder ") + Id(h) + text,
        [h, order, whole, renamed](VRK_network& n) {
          VRK_intArray permutation;
          for (int i : order) permutation.Add(i);
          VRK_nodeDef* def = n.GetNode(h)->GetDefinition();
          if (!whole) return def->ChangeOrderOfOutcomes(permutation);
          VRK_stringArray ids;
          for (size_t i = 0; i < order.size(); i++)
            ids.Add(("r" + std::to_string(renamed) + "_" + std::to_string(i)).c_str());
          return def->ChangeOrderOfOutcomesWithAddAndRemove(ids, permutation);
        },
        [&] {
          ModelNode& m = model_.At(h);
          for (int i = 0; i < k && m.evidence >= 0; i++)
            if (order[static_cast<size_t>(i)] == m.evidence) {
              m.evidence = i;
              break;
            }
          if (!m.likelihoods.empty()) {
            std::vector<double> old = m.likelihoods, oldGiven = m.given;
            for (int i = 0; i < k; i++) {
              m.likelihoods[static_cast<size_t>(i)] = old[static_cast<size_t>(order[static_cast<size_t>(i)])];
              m.given[static_cast<size_t>(i)] = oldGiven[static_cast<size_t>(order[static_cast<size_t>(i)])];
            }
          }
          ReadTables();
        });
  }

  // Random tables; CPT rows sometimes certain or with zeros, so that
  // evidence implies and rules out outcomes.
  void NewTable() {
    int h = Pick();
    int type = net_.GetNode(h)->GetType();
    unsigned seed = rng_();
    bool structured = type == VRK_nodeDef::kCpt && Draw(2) == 0;
    Both(
        "table " + Id(h),
        [h, seed, structured](VRK_network& n) {
          VRK_nodeDef* def = n.GetNode(h)->GetDefinition();
          VRK_randGen gen(static_cast<int>(seed % 100000) + 1);
          if (!structured) return def->Randomize(gen);
          VRK_matrix table(*def->GetDefinitionMatrix());
          int k = def->GetNumberOfOutcomes();
          for (int r = 0; r < table.GetSize(); r += k) {
            int kind = static_cast<int>(gen.UniformInt(4));
            if (kind == 3) {
              // Near certain: 1e-20 or 1e-16 for every other outcome, or
              // for one of them beside exact zeros.
              int certain = static_cast<int>(gen.UniformInt(static_cast<uint32_t>(k)));
              double tiny = gen.UniformInt(2) == 0 ? 1e-20 : 1e-16;
              int other = (certain + 1 + static_cast<int>(gen.UniformInt(static_cast<uint32_t>(k - 1)))) % k;
              tarsk_test::FillNearCertainRow(&table[r], k, certain, gen.UniformInt(2) == 0 ? -1 : other, tiny);
              continue;
            }
            double sum = 0;
            for (int j = 0; j < k; j++) {
              double v = kind == 0 ? (j == static_cast<int>(gen.UniformInt(static_cast<uint32_t>(k))) ? 1.0 : 0.0)
                                   : (kind == 1 && gen.UniformInt(2) == 0 ? 0.0 : 0.1 + gen.Uniform01());
              table[r + j] = v;
              sum += v;
            }
            if (sum == 0) table[r] = sum = 1;
            for (int j = 0; j < k; j++) table[r + j] /= sum;
          }
          return def->SetDefinition(table);
        },
        [&] { ReadTables(); });
  }

  void ChangeType() {
    int h = Pick();
    int type = net_.GetNode(h)->GetType();
    int to = type == VRK_nodeDef::kCpt ? VRK_nodeDef::kTruthTable : VRK_nodeDef::kCpt;
    Both(
        "type " + Id(h) + " " + std::to_string(to), [h, to](VRK_network& n) { return n.GetNode(h)->ChangeType(to); },
        [&] { ReadTables(); });
  }

  void Target() {
    int h = Pick();
    bool on = Draw(3) != 0;
    if (Draw(5) == 0) {
      Both(
          "no targets", [](VRK_network& n) { return n.ClearAllTargets(); }, [] {});
      return;
    }
    // Asking for the state a node has already is refused.
    Both(
        "target " + Id(h) + (on ? " on" : " off"), [h, on](VRK_network& n) { return n.SetTarget(h, on); }, [] {},
        (net_.IsTarget(h) == 1) == on);
  }

  void SwitchRelevance() {
    bool on = !net_.IsRelevanceOn();
    Both(
        on ? "relevance on" : "relevance off",
        [on](VRK_network& n) {
          n.SetRelevanceOn(on);
          return 0;
        },
        [] {});
  }

  void SwitchPropagation() {
    bool on = !net_.IsPropagationOn();
    Both(
        on ? "propagation on" : "propagation off",
        [on](VRK_network& n) {
          n.SetPropagationOn(on);
          return 0;
        },
        [] {});
  }

  // ---- Reads that change validity ---------------------------------------------
  void Update() {
    log_ += "update; ";
    updates_++;
    std::vector<std::vector<double>> posteriors;
    double pe = model_.Enumerate(posteriors);
    std::string before = State(net_);
    std::vector<std::string> nodesBefore;
    for (int h : Live()) nodesBefore.push_back(NodeState(net_, h));
    int status = net_.UpdateBeliefs();
    int twin = twin_.UpdateBeliefs();
    if (status != twin) Fail("the twin's update answered " + std::to_string(twin));
    if (status != 0 && State(net_) != before)
      Fail("a refused update changed something:\n  before " + before + "\n  after  " + State(net_));
    // The evidence depended on is at least as likely as the whole.
    std::vector<std::vector<double>> given;
    double pGiven = pe > 0 ? pe : EvidenceAskedForDependsOn(given);
    if (pGiven > 0 && status != 0 && !MayFail(status))
      Fail("update failed with " + std::to_string(status) + " where what it is asked for depends on possible evidence");
    if (pGiven == 0 && status == 0) Fail("update answered what depends on impossible evidence");
    if (status != 0) return;
    if (pe == 0 && Exact())
      for (int h : Live())
        if (net_.IsTarget(h) == 1 && !Val(net_, h)->HasEvidence()) CompareValue(h, given[static_cast<size_t>(h)]);
    // An update with targets answers the targets: every other value
    // without evidence stays as it was.
    std::vector<int> live = Live();
    for (size_t i = 0; i < live.size() && net_.GetNumberOfTargets() > 0; i++) {
      int h = live[i];
      if (net_.IsTarget(h) != 1 && !Val(net_, h)->HasEvidence() && NodeState(net_, h) != nodesBefore[i])
        Fail("an update with targets changed node " + Id(h) + ": " + nodesBefore[i] + " to " + NodeState(net_, h));
    }
    for (int h : Live())
      if ((net_.GetNumberOfTargets() == 0 || net_.IsTarget(h)) && !Val(net_, h)->IsValid())
        Fail("node " + Id(h) + " not valid after an update");
    CheckValues(net_.IsRelevanceOn());
  }

  // The probability of the evidence that the nodes (every node when none)
  // depend on, and the posteriors given that evidence.
  double EvidenceNodesDependOn(const std::vector<int>& wanted, std::vector<std::vector<double>>& posteriors) {
    tarsk_test::EvidenceModel asked = model_;
    for (ModelNode& m : asked.nodes) m.target = false;
    for (int h : wanted) asked.nodes[static_cast<size_t>(h)].target = true;
    return tarsk_test::EnumerateDependedEvidence(asked, posteriors);
  }

  // The same for what an update is asked for: the targets, or every node.
  double EvidenceAskedForDependsOn(std::vector<std::vector<double>>& posteriors) {
    std::vector<int> targets;
    for (int h : Live())
      if (net_.IsTarget(h) == 1) targets.push_back(h);
    return EvidenceNodesDependOn(targets, posteriors);
  }

  void ProbEvidence() {
    // The chain rule updates with the sequence's algorithm.
    bool chain = Draw(3) == 0 && Exact() && code_ != 2;
    log_ += chain ? "probability by chain rule; " : "probability; ";
    std::vector<std::vector<double>> posteriors;
    double pe = model_.Enumerate(posteriors);
    double p = -1, q = -1;
    int status = net_.ProbEvidence(&p, chain);
    int twin = twin_.ProbEvidence(&q, chain);
    if (status != twin) Fail("the twin's probability of evidence answered " + std::to_string(twin));
    if (status != 0)
      Fail("probability of evidence failed with " + std::to_string(status));
    else if (std::fabs(p - pe) > 1e-9 * pe || (pe == 0 && p != 0))
      Fail("probability of evidence " + std::to_string(p) + " against " + std::to_string(pe));
    CheckEvidence();
    if (net_.IsRelevanceOn()) CheckValues(true);
  }

  Mix mix_;
  std::mt19937 rng_;
  VRK_randGen gen_;
  Findings& findings_;
  VRK_network net_, twin_;
  EvidenceModel model_;
  std::string log_;
  int next_ = 0;
  int updates_ = 0;
  int refusals_ = 0;
  int impossibleStates_ = 0;
  int judged_ = 0;
  int impliedRuledOut_ = 0;
  int impliedBesideImpossible_ = 0;
  int code_ = 0;
};

TEST(EvidenceDifferential, EvidenceAgreesWithEnumerationAndRefusalsChangeNothing) {
  Findings findings;
  int updates = 0, refusals = 0, impossible = 0, judged = 0, impliedRuledOut = 0, impliedBesideImpossible = 0;
  for (unsigned seed : tarsk_test::Seeds(3000)) {
    Sequence run(seed, findings);
    for (int i = 0; i < 30; i++) {
      if (!run.Step()) break;
      if (run.Draw(3) == 0 && !run.Check()) break;
    }
    run.Check();
    updates += run.Updates();
    refusals += run.Refusals();
    impossible += run.ImpossibleStates();
    judged += run.Judged();
    impliedRuledOut += run.ImpliedRuledOut();
    impliedBesideImpossible += run.ImpliedBesideImpossible();
  }
  EXPECT_EQ(findings.count, 0);
  for (const std::string& f : findings.first) ADD_FAILURE() << f;
  // Not vacuous: many updates and refusals were compared, many findings
  // judged by the rules, and many values read where the evidence is
  // impossible, beside implied outcomes too, some ruled out by their own
  // node's likelihoods.
  EXPECT_GT(updates, 5000);
  EXPECT_GT(refusals, 2000);
  EXPECT_GT(impossible, 500);
  EXPECT_GT(judged, 5000);
  EXPECT_GT(impliedBesideImpossible, 100);
  EXPECT_GT(impliedRuledOut, 10);
}

// Outcome edits aimed at noisy nodes and their parents, several between two
// reads: every value marked valid is the posterior of the edited network.
TEST(EvidenceDifferential, OutcomeEditsUnderNoisyNodesLeaveNoStaleValue) {
  const tarsk_test::SeedRange seeds = tarsk_test::Seeds(600);
  Findings findings;
  int updates = 0;
  for (unsigned seed : seeds) {
    Sequence run(seed, findings, Mix::kNoisyOutcomes);
    for (int i = 0; i < 40; i++) {
      if (!run.Step()) break;
      if (run.Draw(4) == 0 && !run.Check()) break;
    }
    run.Check();
    updates += run.Updates();
  }
  EXPECT_EQ(findings.count, 0);
  for (const std::string& f : findings.first) ADD_FAILURE() << f;
  // Not vacuous: many updates were compared.
  EXPECT_GT(updates, seeds.size());
}

}  // namespace

}  // namespace evidence_differential_test
