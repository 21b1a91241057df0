// The findings deterministic propagation must derive from the evidence of a
// network, worked out apart from the engine from the test's model of it
// (support/evidence_model.h). Two rules, each reading one family (a node and
// its parents) with the outcome every member is known at, are applied over
// and over until neither derives more:
// - a node without evidence gets outcome i when every entry of its table
//   that agrees with its known parents (at least one of them known) gives
//   every other outcome probability 0 (exactly: a tiny entry beside a
//   stored 1 leaves its outcome possible);
// - a parent without evidence of a node with evidence gets outcome j when j
//   is the only one of its outcomes for which some entry that agrees with the
//   node and its other known parents is not 0.
// They meet a contradiction where they derive an outcome for a node known at
// another, and where a family's table leaves its known members no
// possibility: every entry that agrees with a known node and its known
// parents is 0 (its outcome ruled out, a root's by its own table), or every
// outcome of a node with a known parent is ruled out.
// A controlled node is known at its outcome but takes no part as a child:
// nothing is derived for it or from it for its parents, and its table rules
// nothing out. The result does not depend on the order of anything.
#ifndef TARSK_TESTS_SUPPORT_IMPLIED_FINDINGS_ORACLE_H
#define TARSK_TESTS_SUPPORT_IMPLIED_FINDINGS_ORACLE_H

#include <vector>

#include "support/evidence_model.h"

namespace tarsk_test {

// Per handle, the outcome the rules derive for a live node without evidence
// of its own, else -1. `contradiction` tells whether the rules met a
// contradiction (then the evidence is impossible and the answer is only
// what was derived before).
std::vector<int> ImpliedByRules(const EvidenceModel& model, bool& contradiction);

}  // namespace tarsk_test

#endif
