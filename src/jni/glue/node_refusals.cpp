/*
 * Words the reason why an engine operation on one node was refused, from the engine's code and
 * from what the node and its network look like at that moment. The functions only build text;
 * throwing is left to the caller. They read the current definition, evidence flags and solve
 * state, so they have to be called before anything changes these. The order of the tests matters
 * throughout, because the first cause that applies is the one reported. An empty text from
 * ContEvidenceReason means that there is nothing to add.
 */
#include "jni/glue/node_refusals.h"

#include <cmath>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/number_text.h"
#include "jni/glue/node_checks.h"
#include "network/network.h"
#include "network/node.h"

namespace {

bool IsEquation(const VRK_node* node) { return node->GetDefinition()->GetType() == VRK_nodeDef::kEquation; }

// "a plate", "an anchor".
const char* TemporalTypeOf(const VRK_node* node) {
  return VRK_dbnImpl::TemporalTypeWithArticle(node->GetNetwork()->GetTemporalType(node->GetHandle()));
}

bool IsPlate(const VRK_node* node) { return node->GetNetwork()->GetTemporalType(node->GetHandle()) == VRK_node::kPlate; }

}  // namespace

std::string NumberText(double x) {
  // The text starts empty because the engine function appends to it.
  std::string text;
  VRK_appendShortest(text, x);
  return text;
}

std::string NodeKindText(const VRK_node* node) {
  return "node '" + NodeIdText(node) + "' is " + node->GetDefinition()->GetKindPhrase();
}

std::string NodeKindSentence(const VRK_node* node) {
  std::string text = NodeKindText(node);
  // Relies on NodeKindText beginning with the lower-case word "node"; only that first letter is
  // replaced.
  text[0] = 'N';
  return text;
}

std::string TakesNoEvidenceText(const VRK_node* node, const char* numberSetter, bool virtualEvidence) {
  // Equation nodes come first: they do take evidence, so the closing "takes no evidence" would be
  // untrue of them.
  if (IsEquation(node)) return NodeKindSentence(node) + ": its evidence is a number (" + numberSetter + ")";
  if (virtualEvidence && node->GetDefinition()->GetNumberOfOutcomes() > 0)
    return NodeKindSentence(node) + ", which takes an outcome as evidence but no virtual evidence";
  return NodeKindSentence(node) + ", which takes no evidence";
}

std::string NoEvidenceReason(const VRK_node* node, int code, const char* what, bool virtualEvidence) {
  if (code == -51) return TakesNoEvidenceText(node, "setContEvidence", virtualEvidence);
  const VRK_nodeVal* value = node->GetValue();
  // Both flags are masked and compared with kPropagated alone, so this holds only for evidence
  // that is implied and not also set on the node itself. With both flags set, or neither, the
  // plain sentence below is used.
  if ((value->EvidenceFlags() & (VRK_nodeVal::kEvidence | VRK_nodeVal::kPropagated)) == VRK_nodeVal::kPropagated)
    return "Node '" + NodeIdText(node) + "' has no " + what +
           " of its own: its outcome is implied by the evidence of other nodes";
  return "Node '" + NodeIdText(node) + "' has no " + what;
}

std::string ContEvidenceReason(const VRK_node* node, int code, double value) {
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(node->GetDefinition());
  // An equation node is left out here because a number is the very evidence it takes; it falls to
  // the next line and gets an empty text.
  if (code == -51 && disc == nullptr && !IsEquation(node)) return TakesNoEvidenceText(node);
  if (disc == nullptr) return std::string();
  if (code == -3 && !disc->HasIntervals())
    return "Node '" + NodeIdText(node) + "' has no intervals, so a number cannot select one of its outcomes " +
           "(setIntervals gives it some)";
  std::vector<double> bounds;
  // GetIntervals must succeed before front and back are read. The range test is negated so that
  // NaN, which fails every comparison, counts as outside. With bounds from 0 to 10, the value 12
  // and NaN both enter, while 10 itself does not and yields the empty text.
  if (code == -2 && disc->GetIntervals(bounds) == 0 && !(value >= bounds.front() && value <= bounds.back()))
    return (std::isnan(value) ? "The evidence for node '" + NodeIdText(node) + "' is not a number: it must lie in"
                              : "The number " + NumberText(value) + " lies outside") +
           " the intervals of node '" + NodeIdText(node) + "', which span " + NumberText(bounds.front()) + " to " +
           NumberText(bounds.back());
  return std::string();
}

namespace {

// The decision the best-policy solver valued in the network's last solve
// (the only decision without evidence whose value is valid), or null when
// the values are not those of such a solve: no solve ran, it failed, or a
// change came after it.
const VRK_node* BestPolicyChoice(const VRK_network* net) {
  // Algorithm 1 is the best-policy solver. Without solved values, a valid decision found below
  // could not be credited to it.
  if (net->GetDefaultIDAlgorithm() != 1 || !net->HasSolvedValues()) return nullptr;
  for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
    const VRK_node* node = net->GetNode(h);
    const VRK_nodeVal* value = node->GetValue();
    // Evidence is excluded because a decision with evidence can hold a valid value that the solver
    // did not choose.
    if (node->GetType() == VRK_nodeDef::kDecision && value->IsValid() && !value->HasEvidence()) return node;
  }
  return nullptr;
}

// Whether the values are those of a solve by Cooper's algorithm that
// succeeded (a failed one leaves every value without evidence invalid), no
// change since.
bool CooperSolved(const VRK_network* net) {
  if (net->GetDefaultIDAlgorithm() != 0 || !net->HasSolvedValues()) return false;
  for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h)) {
    const VRK_nodeVal* value = net->GetNode(h)->GetValue();
    // One valid value without evidence is enough as proof of success. If every node has evidence
    // there is no such proof, and the answer is false.
    if (value->IsValid() && !value->HasEvidence()) return true;
  }
  return false;
}

bool HasUtilityNode(const VRK_network* net) {
  // The walk ends when the next handle is negative, so an empty network gives false.
  for (int h = net->GetFirstNode(); h >= 0; h = net->GetNextNode(h))
    if (VRK_nodeDef::IsUtilityType(net->GetNode(h)->GetType())) return true;
  return false;
}

}  // namespace

std::string InvalidValueRemedy(const VRK_node* node) {
  const VRK_network* net = node->GetNetwork();
  // Cooper's algorithm gives a decision a policy exactly when the expected
  // utility depends on its choice; an update would give none again. (A
  // decision it left without one keeps the value the solve began with,
  // indexed by nothing.)
  const VRK_nodeVal* value = node->GetValue();
  // All conditions are needed: evidence would explain the value by itself, indexing parents would
  // mean that a policy exists, and without a successful Cooper solve the plain advice to update is
  // still the right one.
  if (node->GetType() == VRK_nodeDef::kDecision && !value->HasEvidence() &&
      value->GetIndexingParents().GetSize() == 0 && CooperSolved(net))
    return HasUtilityNode(net) ? "it has no policy because no utility depends on it (neither directly nor through "
                                 "what is observed before a later decision): every choice is worth the same"
                               : "it has no policy because no utility depends on it: the network has no utility "
                                 "node";
  // Null covers networks never solved, changed since, or solved by another algorithm; for these an
  // update is the remedy. Otherwise repeating the same solve would again leave this node without a
  // value, so the text points to the other algorithm.
  const VRK_node* valued = BestPolicyChoice(net);
  if (valued == nullptr) return "update the beliefs (updateBeliefs) to compute it";
  std::string text = "the best-policy algorithm (influence-diagram algorithm 1) recommends a choice for the first "
                     "decision without evidence, '" +
                     NodeIdText(valued) + "', ";
  if (node->GetType() == VRK_nodeDef::kDecision)
    return text + "and gives the later decisions no value; Cooper's algorithm (influence-diagram algorithm 0, "
                  "setInfluenceDiagramAlgorithm) gives every decision its policy";
  return text + "and computes no belief or expected utility; Cooper's algorithm (influence-diagram algorithm 0, "
                "setInfluenceDiagramAlgorithm) computes them";
}

std::string InvalidValueText(const VRK_node* node) {
  return "The value of node '" + NodeIdText(node) + "' is not valid: " + InvalidValueRemedy(node);
}

// Tests run from what the node is to what it currently holds: first the per-slice mismatch, then
// the kind, then validity, then the numbers. A node that can never have a mean is thus not told to
// update its beliefs.
std::string NoMomentsReason(const VRK_node* node, bool perSlice) {
  const VRK_nodeDef* def = node->GetDefinition();
  const VRK_nodeVal* value = node->GetValue();
  if (perSlice && !IsPlate(node))
    return "Node '" + NodeIdText(node) + "' is " + TemporalTypeOf(node) +
           " node: only plate nodes have a value per slice";
  if (!perSlice && IsPlate(node))
    return "Node '" + NodeIdText(node) +
           "' is a plate node: its value has a row per slice, so ask for its mean and deviation per slice "
           "(getNodeTemporalMean, getNodeTemporalStdDev)";
  const VRK_discDef* disc = dynamic_cast<const VRK_discDef*>(def);
  // A discrete definition needs at least two outcomes to count; with one it gets the sentence
  // about its kind.
  bool numbered = (disc != nullptr && def->GetNumberOfOutcomes() > 1) || IsEquation(node);
  if (!numbered)
    return NodeKindSentence(node) +
           ": only chance nodes whose outcomes have point values or intervals, and equation nodes, have a mean";
  if (!value->IsValid()) return InvalidValueText(node);
  if (disc != nullptr) {
    // Either point values or intervals will do, so the refusal applies only when both are missing.
    if (!disc->HasIntervals() && !disc->HasPointValues())
      return "Node '" + NodeIdText(node) +
             "' has neither point values nor intervals, so its outcomes have no numbers to average "
             "(setPointValues, setIntervals)";
    // Reached when the value is valid and the outcomes have numbers, which leaves a mismatch
    // between beliefs and outcomes as the reported cause.
    return "Node '" + NodeIdText(node) + "': its beliefs do not match its outcomes";
  }
  // Only equation nodes get this far, since a node with a discrete definition has returned above.
  return "Node '" + NodeIdText(node) + "': its value holds neither samples nor a discretization";
}
