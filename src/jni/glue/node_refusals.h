// Reasons for the engine refusals that concern one node, in the user's terms:
// what the node is and what the call needs. Where an engine operation answers
// only a code (a utility node takes no evidence, a value is not computed yet,
// a node has no intervals), the native adds one of these lines, so that the
// refusal says why:
//
//   int status = value->ClearEvidence();
//   if (status != 0) ThrowEngineError("ClearEvidence", status, NoEvidenceReason(node, status, "evidence to clear"));
#ifndef TARSK_JNI_GLUE_NODE_REFUSALS_H
#define TARSK_JNI_GLUE_NODE_REFUSALS_H

#include <string>

class VRK_node;

// A number as the shortest text that reads back as it ("0.5", "nan", "inf").
std::string NumberText(double x);

// "node 'U' is a utility node" ("an equation node", "a chance node", ...).
std::string NodeKindText(const VRK_node* node);
// The same, starting a sentence: "Node 'U' is a utility node".
std::string NodeKindSentence(const VRK_node* node);
// "Node 'U' is a utility node, which takes no evidence"; for an equation node
// asked for outcome or virtual evidence, that its evidence is a number, set
// by the named method; asked for virtual evidence, a node with outcomes that
// takes none says that it takes an outcome only.
std::string TakesNoEvidenceText(const VRK_node* node, const char* numberSetter = "setContEvidence",
                                bool virtualEvidence = false);
// Why an evidence operation answered code: -51 the node takes no such
// evidence (TakesNoEvidenceText), -2 or -3 the node has none, named by what
// ("virtual evidence", "evidence to clear"); propagated evidence is told as
// implied by the evidence of other nodes.
std::string NoEvidenceReason(const VRK_node* node, int code, const char* what, bool virtualEvidence = false);
// Why a number was refused as the evidence of a node: it takes no evidence
// at all (-51 for a node without outcomes), it has no intervals to place the
// number in (-3) or the number lies outside them (-2). Empty otherwise (the
// engine said why).
std::string ContEvidenceReason(const VRK_node* node, int code, double value);
// What makes the value of a node valid: "update the beliefs (updateBeliefs)
// to compute it"; after a best-policy solve, which values the first decision
// without evidence alone, that this solver gives the node (a later decision,
// a chance or utility node) no value and Cooper's does; after a solve by
// Cooper's algorithm, that a decision it left without a value has no policy
// because no utility depends on it.
std::string InvalidValueRemedy(const VRK_node* node);
// "The value of node 'a' is not valid: " and the remedy.
std::string InvalidValueText(const VRK_node* node);
// Why a mean or a standard deviation (per slice or not) cannot be had: the
// value is not valid, the node has no numbers for its outcomes, it is a plate
// node asked for one number or a contemporal node asked for one per slice, or
// it is of a kind without means.
std::string NoMomentsReason(const VRK_node* node, bool perSlice);

#endif
