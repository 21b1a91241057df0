/*
 * Checks that a network's named cases keep evidence and targets by node handle and stay in step
 * with edits to the network. Tests get a case from the network's case library, fill it, and then
 * read it back through positions, which follow the order of insertion. Inside a case, a refused
 * call gives a negative code: -2 for a handle, position or state out of range, -32 for a second
 * entry, -51 for a kind of evidence that does not fit, -4 for a lookup that finds nothing. The
 * CaseEdits tests change definitions, types or nodes and look at what two prepared cases still
 * hold. The last test moves evidence and targets from network to case and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/node_val.h"
#include "equations/equation_def.h"
#include "foundation/int_array.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace cases_test {

namespace {

using tarsk_test::AddCpt;

typedef std::vector<double> Doubles;

VRK_intArray Ints(std::initializer_list<int> values) {
  VRK_intArray out;
  for (int v : values) out.Add(v);
  return out;
}

// The result is a state when it is 0 or more and otherwise a code, so one comparison can check
// either. The code comes from the lookup when the node has no entry (-4), or from GetEvidence when
// the entry is of another kind.
int StateOf(const VRK_case& c, int node) {
  int k = c.FindNodeEvidence(node), h = -1, state = -1;
  if (k < 0) return k;
  int status = c.GetEvidence(k, h, state);
  EXPECT_EQ(h, node);
  return status == 0 ? state : status;
}

// Unlike StateOf, this gives no code back: a failed read shows up as a failed expectation, and the
// caller gets the list as the call left it.
Doubles VirtualOf(const VRK_case& c, int node) {
  int k = c.FindNodeEvidence(node), h = -1;
  Doubles out;
  EXPECT_EQ(c.GetVirtualEvidence(k, h, out), 0);
  return out;
}

TEST(CaseLibrary, NamesAreNonEmptyAndUnique) {
  VRK_network net;
  VRK_caseLibrary& library = *net.GetCaseLibrary();
  EXPECT_EQ(library.AddCase(""), nullptr);
  // An empty name is refused as empty, not as a duplicate of some other.
  EXPECT_EQ(library.NameRefusal(""), "Empty case name: a case is named by one character or more");
  // An empty answer means that the name may be used; any other text is the reason for refusing it.
  EXPECT_EQ(library.NameRefusal("Morning"), "");
  VRK_case* first = library.AddCase("Morning");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(library.AddCase("Morning"), nullptr);
  EXPECT_EQ(library.NameRefusal("Morning"), "Duplicate case name: 'Morning'");
  // Names are compared with regard to case, so "morning" is free while "Morning" is taken, and
  // both can stand in one library.
  EXPECT_EQ(library.NameRefusal("morning"), "");
  EXPECT_EQ(library.GetNumberOfCases(), 1);
  VRK_case* second = library.AddCase("morning");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(library.GetNumberOfCases(), 2);

  // A case may be given the name it already has, because only the other cases count as duplicates.
  // The two refused renames leave the name as it was.
  EXPECT_EQ(first->SetName("Morning"), 0);
  EXPECT_EQ(first->SetName("morning"), -32);
  EXPECT_EQ(first->SetName(""), -30);
  EXPECT_EQ(first->GetName(), "Morning");
  EXPECT_EQ(first->SetName("Evening"), 0);

  // FindCase gives a position, or -1 when no case has the name; "Morning" went with the rename to
  // "Evening".
  EXPECT_EQ(library.FindCase("morning"), 1);
  EXPECT_EQ(library.FindCase("Morning"), -1);
  EXPECT_EQ(library.FindCaseByName("Evening"), first);
  EXPECT_EQ(library.GetCase(2), nullptr);
  EXPECT_EQ(library.GetCase(-1), nullptr);
  EXPECT_EQ(library.DeleteCase(2), -2);
  // Deleting a case moves the later ones down: second goes from position 1 to 0. A stored position
  // is therefore stale after a deletion.
  EXPECT_EQ(library.DeleteCase(0), 0);
  EXPECT_EQ(library.GetCase(0), second);
  library.ClearCases();
  EXPECT_EQ(library.GetNumberOfCases(), 0);
}

TEST(Case, WhatANodeAccepts) {
  VRK_network net;
  int a = AddCpt(net, "a", 3), b = AddCpt(net, "b", 2), u = net.AddNode(8, "u");
  int m = AddCpt(net, "m", 2);
  // Three bounds make two intervals, one for each outcome of m. This is what lets m take a number
  // below, while b, which has no intervals, refuses one.
  ASSERT_EQ(static_cast<VRK_discDef*>(net.GetNode(m)->GetDefinition())
                ->SetIntervals(Doubles{0.0, 1.0, 2.0}, false),
            0);
  VRK_case& c = *net.GetCaseLibrary()->AddCase("c");
  // The calls run while the array is initialised, in the order written, so a row sees the effect
  // of the rows above it. State 2 set for a in the "state" row is why the two rows after it give
  // -32; moving rows changes their results.
  struct Row {
    const char* what;
    int code;
    int actual;
  } rows[] = {
      {"state 3 of 3 outcomes", -2, c.SetEvidence(a, 3)},
      {"negative state", -2, c.SetEvidence(a, -1)},
      {"no such node", -2, c.SetEvidence(17, 0)},
      {"numeric without intervals", -51, c.SetValueEvidence(b, 0.5)},
      {"numeric on a utility", -51, c.SetValueEvidence(u, 0.5)},
      {"virtual of the wrong length", -51, c.SetVirtualEvidence(a, {0.5, 0.5})},
      {"virtual on a utility", -51, c.SetVirtualEvidence(u, {0.5, 0.5})},
      {"state on a utility", -2, c.SetEvidence(u, 0)},
      {"numeric with intervals", 0, c.SetValueEvidence(m, 1.5)},
      {"state", 0, c.SetEvidence(a, 2)},
      {"second evidence for a", -32, c.SetEvidence(a, 1)},
      {"second evidence of another kind", -32, c.SetVirtualEvidence(a, {1, 2, 3})},
      {"virtual", 0, c.SetVirtualEvidence(b, {0.25, 0.75})},
  };
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.code) << row.what;
  // Only the three rows with code 0 left an entry; refused calls add nothing.
  EXPECT_EQ(c.GetNumberOfEvidenceNodes(), 3);
  std::vector<int> nodes;
  c.GetEvidenceNodes(nodes);
  // Entries stand in the order they were set, not in the order of handles: m was created last but
  // comes first. The positions used below are thus 0 for m, 1 for a and 2 for b.
  EXPECT_EQ(nodes, (std::vector<int>{m, a, b}));

  int node = -1, state = -1;
  double value = 0;
  EXPECT_EQ(c.GetEvidence(1, node, state), 0);
  EXPECT_EQ(node, a);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(c.GetValueEvidence(0, node, value), 0);
  EXPECT_EQ(value, 1.5);
  // Position 2 holds b's virtual evidence, so reading it as a state is refused and the output
  // arguments keep their -9. Position 3 is past the end and gives -2 instead.
  node = state = -9;
  EXPECT_EQ(c.GetEvidence(2, node, state), -51);
  EXPECT_EQ(node, -9);
  EXPECT_EQ(c.GetEvidence(3, node, state), -2);
  EXPECT_EQ(c.GetEvidenceNode(3), -2);
  EXPECT_TRUE(c.HasVirtualEvidence(b));
  // HasEvidence asks about a state only; virtual evidence does not count.
  EXPECT_FALSE(c.HasEvidence(b));

  // Update replaces the first entry, with the same checks.
  EXPECT_EQ(c.UpdateEvidence(a, 5), -2);
  // An update may change the kind of the entry, here from a state to three likelihoods and then
  // back to a state. The number of entries stays 3.
  EXPECT_EQ(c.UpdateVirtualEvidence(a, {0.2, 0.3, 0.5}), 0);
  EXPECT_EQ(VirtualOf(c, a), (Doubles{0.2, 0.3, 0.5}));
  EXPECT_EQ(c.UpdateEvidence(a, 0), 0);
  EXPECT_EQ(StateOf(c, a), 0);
  EXPECT_EQ(c.GetNumberOfEvidenceNodes(), 3);
  // The argument is a position, not a handle: position 0 is m's entry.
  EXPECT_EQ(c.RemoveNodeEvidence(0), 0);
  EXPECT_EQ(c.FindNodeEvidence(m), -4);
  // An update for a node without an entry adds one at the end. With m removed, a and b moved to 0
  // and 1, so m comes back at 2.
  EXPECT_EQ(c.UpdateValueEvidence(m, 0.5), 0);
  EXPECT_EQ(c.FindNodeEvidence(m), 2);
}

TEST(Case, Targets) {
  VRK_network net;
  int a = AddCpt(net, "a", 2), b = AddCpt(net, "b", 2);
  VRK_case& c = *net.GetCaseLibrary()->AddCase("c");
  EXPECT_EQ(c.AddTarget(b), 0);
  EXPECT_EQ(c.AddTarget(a), 0);
  // Adding a target again succeeds without a second entry, so the count below is 2 and b keeps
  // position 0.
  EXPECT_EQ(c.AddTarget(b), 0);
  EXPECT_EQ(c.AddTarget(9), -2);
  EXPECT_EQ(c.GetNumberOfTargets(), 2);
  EXPECT_EQ(c.GetTarget(0), b);
  EXPECT_EQ(c.FindTarget(a), 1);
  // Takes a handle, unlike RemoveNodeEvidence, which takes a position.
  c.RemoveTarget(b);
  EXPECT_EQ(c.FindTarget(b), -4);
  EXPECT_TRUE(c.IsTarget(a));
}

TEST(Case, PlateNodesKeepOneEntryPerSliceInOrder) {
  VRK_network net;
  int p = AddCpt(net, "p", 3), q = AddCpt(net, "q", 2);
  // This temporal type makes p a plate node. q is left as it was, so evidence for a slice of q is
  // refused with -51.
  net.GetNode(p)->SetTemporalTypeField(3);
  VRK_case& c = *net.GetCaseLibrary()->AddCase("c");
  EXPECT_EQ(c.SetTemporalEvidence(q, 1, 0), -51);
  EXPECT_EQ(c.SetTemporalEvidence(p, 1, 3), -2);
  EXPECT_EQ(c.SetTemporalEvidence(p, -1, 0), -2);
  EXPECT_EQ(c.SetTemporalValueEvidence(p, 1, 0.5), -51);
  EXPECT_EQ(c.SetTemporalEvidence(p, 1, 2), 0);
  // Only slice 1: nothing for slice 0.
  int node = -1, state = -1;
  EXPECT_EQ(c.GetEvidence(0, node, state), -3);

  EXPECT_EQ(c.SetTemporalVirtualEvidence(p, 4, {0.1, 0.2, 0.7}), 0);
  EXPECT_EQ(c.SetTemporalEvidence(p, 0, 1), 0);
  EXPECT_EQ(c.SetTemporalEvidence(p, 4, 0), 0);  // replaces slice 4
  VRK_sliceOutcomeList states;
  VRK_sliceValueList values;
  VRK_sliceVirtualList virtuals;
  ASSERT_EQ(c.GetTemporalEvidence(0, node, states, values, virtuals), 0);
  EXPECT_EQ(node, p);
  // Slices were set in the order 1, 4, 0, 4 and come back sorted. The state given last for slice 4
  // replaced its likelihoods, which is why the virtual list is empty.
  EXPECT_EQ(states, (VRK_sliceOutcomeList{{0, 1}, {1, 2}, {4, 0}}));
  EXPECT_TRUE(virtuals.empty());
  // The plain getter reads slice 0 of a plate node, so it succeeds now that this slice has an
  // entry.
  EXPECT_EQ(c.GetEvidence(0, node, state), 0);
  EXPECT_EQ(state, 1);

  // The whole lists: a slice named twice ends with the last kind given.
  EXPECT_EQ(c.SetTemporalEvidenceLists(p, {{3, 1}}, {}, {}), -32);
  // Three empty lists are refused rather than taken as a removal; the entry has to be removed by
  // RemoveNodeEvidence.
  EXPECT_EQ(c.UpdateTemporalEvidenceLists(p, {}, {}, {}), -3);
  // The update replaces the whole entry, so slices 0, 1 and 4 go. Slice 5 is named as a state and
  // as likelihoods, and the likelihoods win. What remains is slice 2 with state 2 and slice 5 with
  // {1, 1, 0}.
  EXPECT_EQ(c.UpdateTemporalEvidenceLists(p, {{5, 0}, {2, 2}}, {}, {{5, {1, 1, 0}}}), 0);
  std::vector<int> kind0, kind1, kind2;
  // Gives positions in the sorted slice list, split by kind: slice 2 is at 0 among the states and
  // slice 5 at 1 among the virtual entries.
  ASSERT_EQ(c.GetTemporalEntryPositions(0, kind0, kind1, kind2), 0);
  EXPECT_EQ(kind0, (std::vector<int>{0}));
  EXPECT_EQ(kind2, (std::vector<int>{1}));
  EXPECT_TRUE(c.HasVirtualEvidence(p, 5));
  EXPECT_TRUE(c.HasEvidence(p, 2));
  EXPECT_FALSE(c.HasEvidence(p, 0));

  ASSERT_EQ(c.SetEvidence(q, 1), 0);
  EXPECT_EQ(c.GetTemporalEvidence(1, node, states, values, virtuals), -51);
  EXPECT_EQ(c.GetTemporalEntryPositions(1, kind0, kind1, kind2), -51);
}

// Two cases over a -> b -> c with evidence and targets on every node.
class CaseEdits : public ::testing::Test {
 protected:
  // On a, outcome 1 is the state in one but not in two, so an edit at that outcome affects the
  // cases differently. Node b has likelihoods in one and a state in two, which shows an edit on
  // both kinds.
  void SetUp() override {
    a = AddCpt(net, "a", 3);
    b = AddCpt(net, "b", 3, {a});
    c = AddCpt(net, "c", 2, {b});
    one = net.GetCaseLibrary()->AddCase("one");
    two = net.GetCaseLibrary()->AddCase("two");
    ASSERT_EQ(one->SetEvidence(a, 1), 0);
    ASSERT_EQ(one->SetVirtualEvidence(b, {0.2, 0.3, 0.5}), 0);
    ASSERT_EQ(one->SetEvidence(c, 1), 0);
    ASSERT_EQ(one->AddTarget(b), 0);
    ASSERT_EQ(two->SetEvidence(a, 0), 0);
    ASSERT_EQ(two->SetEvidence(b, 2), 0);
    ASSERT_EQ(two->AddTarget(c), 0);
    ASSERT_EQ(two->AddTarget(b), 0);
  }

  VRK_nodeDef* Def(int h) { return net.GetNode(h)->GetDefinition(); }

  VRK_network net;
  int a = 0, b = 0, c = 0;
  VRK_case* one = nullptr;
  VRK_case* two = nullptr;
};

TEST_F(CaseEdits, NodeDeletionDropsEvidenceAndTargetsOnly) {
  ASSERT_EQ(net.DeleteNode(b), 0);
  EXPECT_EQ(one->FindNodeEvidence(b), -4);
  EXPECT_EQ(two->FindNodeEvidence(b), -4);
  EXPECT_FALSE(one->IsTarget(b));
  // The targets of two were c and then b; c remains at position 0.
  EXPECT_EQ(two->GetNumberOfTargets(), 1);
  EXPECT_EQ(two->GetTarget(0), c);
  // The other handles are unchanged.
  EXPECT_EQ(StateOf(*one, a), 1);
  EXPECT_EQ(StateOf(*one, c), 1);
  EXPECT_EQ(StateOf(*two, a), 0);
}

TEST_F(CaseEdits, InsertedOutcomeShiftsStatesAndPadsVirtualEvidence) {
  ASSERT_EQ(Def(b)->InsertOutcome(1, "mid"), 0);
  // The new outcome gets likelihood 0 and the others keep their values without rescaling. State 2
  // of the other case lies behind the insertion point and becomes 3.
  EXPECT_EQ(VirtualOf(*one, b), (Doubles{0.2, 0.0, 0.3, 0.5}));
  EXPECT_EQ(StateOf(*two, b), 3);
  ASSERT_EQ(Def(a)->InsertOutcome(1, "mid"), 0);
  EXPECT_EQ(StateOf(*one, a), 2);
  EXPECT_EQ(StateOf(*two, a), 0);
}

TEST_F(CaseEdits, RemovedOutcomeDropsItsStateAndShiftsTheRest) {
  ASSERT_EQ(Def(a)->RemoveOutcome(1), 0);
  // State 1 of a no longer exists, so the whole entry goes rather than moving to a neighbour.
  // State 0 lies before the removed outcome and stays.
  EXPECT_EQ(one->FindNodeEvidence(a), -4);
  EXPECT_EQ(StateOf(*two, a), 0);
  ASSERT_EQ(Def(b)->RemoveOutcome(1), 0);
  // The likelihood of the removed outcome is cut out and the rest is not normalised, so the sum is
  // now 0.7.
  EXPECT_EQ(VirtualOf(*one, b), (Doubles{0.2, 0.5}));
  EXPECT_EQ(StateOf(*two, b), 1);
}

TEST_F(CaseEdits, ReorderedOutcomesFollowThePermutation) {
  // New position i holds old outcome perm[i].
  ASSERT_EQ(Def(b)->ChangeOrderOfOutcomes(Ints({2, 0, 1})), 0);
  // With the order 2, 0, 1 the likelihoods 0.2, 0.3, 0.5 become 0.5, 0.2, 0.3. A state follows its
  // outcome: old 2 is now at 0, and for a below, old 1 is at 2 and old 0 at 1.
  EXPECT_EQ(VirtualOf(*one, b), (Doubles{0.5, 0.2, 0.3}));
  EXPECT_EQ(StateOf(*two, b), 0);
  ASSERT_EQ(Def(a)->ChangeOrderOfOutcomes(Ints({2, 0, 1})), 0);
  EXPECT_EQ(StateOf(*one, a), 2);
  EXPECT_EQ(StateOf(*two, a), 1);
}

TEST_F(CaseEdits, ChangeOfDefinitionTypeDropsTheNodesEvidence) {
  ASSERT_EQ(net.GetNode(c)->ChangeType(20), 0);
  EXPECT_EQ(one->FindNodeEvidence(c), -4);
  EXPECT_EQ(StateOf(*one, a), 1);
  // Being a target does not depend on the definition, so it outlasts the change of type that
  // dropped the evidence.
  EXPECT_TRUE(two->IsTarget(c));
}

// Numeric evidence needs the node's intervals: when they go (removed,
// replaced by point values, or no longer matching the outcome count), the
// cases drop it like the evidence of a node whose type changed, and the
// network writes a file that reads back. Other evidence stays.
TEST_F(CaseEdits, NumericEvidenceGoesWithTheIntervals) {
  struct Edit {
    const char* name;
    // The lambdas below capture nothing, which is what lets them convert to this plain function
    // pointer.
    int (*apply)(VRK_discDef*);
  };
  const Edit edits[] = {
      {"intervals removed", [](VRK_discDef* d) { return d->RemoveIntervals(); }},
      {"point values set", [](VRK_discDef* d) { return d->SetPointValues(std::vector<double>{1, 2}); }},
      {"outcome count changed", [](VRK_discDef* d) { return d->SetNumberOfOutcomes(3); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    // Each edit gets its own network, since it leaves m without the intervals that the next one
    // starts from.
    VRK_network n;
    int m = AddCpt(n, "m", 2), k = AddCpt(n, "k", 2);
    VRK_discDef* def = static_cast<VRK_discDef*>(n.GetNode(m)->GetDefinition());
    ASSERT_EQ(def->SetIntervals(Doubles{0.0, 1.0, 2.0}, false), 0);
    VRK_case& kept = *n.GetCaseLibrary()->AddCase("kept");
    ASSERT_EQ(kept.SetValueEvidence(m, 1.5), 0);
    ASSERT_EQ(kept.SetEvidence(k, 1), 0);
    // New intervals still take the number.
    ASSERT_EQ(def->SetIntervals(Doubles{0.0, 2.0, 4.0}, false), 0);
    ASSERT_TRUE(kept.HasValueEvidence(m));
    ASSERT_EQ(edit.apply(def), 0);
    EXPECT_FALSE(kept.HasValueEvidence(m));
    EXPECT_TRUE(kept.HasEvidence(k));
    std::string text;
    ASSERT_EQ(n.WriteString(text), 0);
    VRK_network back;
    EXPECT_EQ(back.ReadString(text.c_str()), 0) << text;
  }
}

// A node with intervals turned into one whose outcome set is fixed (CAST,
// DeMorgan: no intervals in a file) loses its numeric evidence in the cases.
TEST_F(CaseEdits, NumericEvidenceGoesWhenTheNodeCanNoLongerKeepIntervals) {
  for (int type : {VRK_nodeDef::kDemorgan, VRK_nodeDef::kCast}) {
    SCOPED_TRACE(type);
    VRK_network n;
    // An equation node discretized into intervals: its numeric evidence
    // would survive a change into a type that keeps the intervals.
    int m = n.AddNode(VRK_nodeDef::kEquation, "m");
    ASSERT_EQ(static_cast<VRK_equation*>(n.GetNode(m)->GetDefinition())
                  ->SetDiscIntervals({{"lo", 1}, {"hi", 2}}, 0, 2),
              0);
    VRK_case& kept = *n.GetCaseLibrary()->AddCase("kept");
    ASSERT_EQ(kept.SetValueEvidence(m, 1.5), 0);
    ASSERT_EQ(n.GetNode(m)->ChangeType(type), 0);
    EXPECT_FALSE(kept.HasValueEvidence(m));
    // The changed node also refuses new numeric evidence, with the code of a node that has no
    // intervals.
    EXPECT_EQ(kept.SetValueEvidence(m, 1.5), -51);
    std::string text;
    ASSERT_EQ(n.WriteString(text), 0);
    VRK_network back;
    EXPECT_EQ(back.ReadString(text.c_str()), 0) << text;
  }
}

TEST_F(CaseEdits, LeavingThePlateKeepsSliceZeroOnly) {
  VRK_caseLibrary& library = *net.GetCaseLibrary();
  net.GetNode(a)->SetTemporalTypeField(3);
  net.GetNode(b)->SetTemporalTypeField(3);
  // The entry made by SetUp goes first, so that the slices are just those set here: 0 and 2 in
  // one, only 1 in two.
  ASSERT_EQ(one->RemoveNodeEvidence(one->FindNodeEvidence(a)), 0);
  ASSERT_EQ(one->SetTemporalEvidence(a, 2, 2), 0);
  ASSERT_EQ(one->SetTemporalEvidence(a, 0, 1), 0);
  ASSERT_EQ(two->RemoveNodeEvidence(two->FindNodeEvidence(a)), 0);
  ASSERT_EQ(two->SetTemporalEvidence(a, 1, 1), 0);
  // Becoming a plate node changes nothing in the cases.
  library.OnTemporalTypeChanged(b, 0);
  EXPECT_EQ(StateOf(*two, b), 2);

  // The field is changed before the library is told, and the call passes the former type: 3 here,
  // and 0 for b above.
  net.GetNode(a)->SetTemporalTypeField(0);
  library.OnTemporalTypeChanged(a, 3);
  int k = one->FindNodeEvidence(a);
  VRK_sliceOutcomeList states;
  VRK_sliceValueList values;
  VRK_sliceVirtualList virtuals;
  int node = -1;
  net.GetNode(a)->SetTemporalTypeField(3);  // to read the list as slices
  ASSERT_EQ(one->GetTemporalEvidence(k, node, states, values, virtuals), 0);
  EXPECT_EQ(states, (VRK_sliceOutcomeList{{0, 1}}));
  // This case had evidence for slice 1 only; nothing is left for slice 0, so the entry goes
  // altogether.
  EXPECT_EQ(two->FindNodeEvidence(a), -4);
}

TEST_F(CaseEdits, TrackingOffLeavesTheCasesAlone) {
  net.GetCaseLibrary()->SetTracking(false);
  ASSERT_EQ(Def(b)->ChangeOrderOfOutcomes(Ints({2, 0, 1})), 0);
  ASSERT_EQ(Def(a)->RemoveOutcome(1), 0);
  ASSERT_EQ(net.DeleteNode(c), 0);
  EXPECT_EQ(VirtualOf(*one, b), (Doubles{0.2, 0.3, 0.5}));
  EXPECT_EQ(StateOf(*one, a), 1);
  // With tracking off the case still holds the handle of a node that was deleted from the network.
  EXPECT_EQ(StateOf(*one, c), 1);
  EXPECT_TRUE(two->IsTarget(c));
  // A case that names a deleted node still applies the rest.
  one->ApplyToNetwork();
  // State 1 still fits a, which has two outcomes left after the removal.
  EXPECT_EQ(net.GetNode(a)->GetValue()->GetEvidence(), 1);
}

TEST_F(CaseEdits, CopiedLibraryIsEqualAndIndependent) {
  VRK_network other;
  // The copy is tied to the same network, so the handles in its cases mean the same nodes.
  VRK_caseLibrary copy(*net.GetCaseLibrary(), &net);
  ASSERT_EQ(copy.GetNumberOfCases(), 2);
  VRK_case* c1 = copy.GetCase(0);
  EXPECT_EQ(c1->GetName(), "one");
  EXPECT_EQ(VirtualOf(*c1, b), (Doubles{0.2, 0.3, 0.5}));
  EXPECT_EQ(copy.GetCase(1)->GetTarget(1), b);
  EXPECT_EQ(c1->UpdateEvidence(a, 2), 0);
  // Copied names count at once for the duplicate check of the copy. Adding "three" there leaves
  // the network's own library at two cases.
  EXPECT_EQ(copy.AddCase("one"), nullptr);
  EXPECT_NE(copy.AddCase("three"), nullptr);
  EXPECT_EQ(StateOf(*one, a), 1);
  EXPECT_EQ(net.GetCaseLibrary()->GetNumberOfCases(), 2);
}

TEST(Case, StoreAndApplyRoundTrip) {
  VRK_network net;
  int a = AddCpt(net, "a", 3), b = AddCpt(net, "b", 2, {a}), m = AddCpt(net, "m", 2);
  int d = AddCpt(net, "d", 2);
  ASSERT_EQ(static_cast<VRK_discDef*>(net.GetNode(m)->GetDefinition())
                ->SetIntervals(Doubles{0.0, 1.0, 2.0}, false),
            0);
  ASSERT_EQ(net.GetNode(a)->GetValue()->SetEvidence(2), 0);
  ASSERT_EQ(net.GetNode(b)->GetValue()->SetVirtualEvidence(Doubles{0.9, 0.1}), 0);
  // The type of the argument selects the kind of evidence: the integer 2 above sets a state, while
  // the double 1.25 sets a number, read back below by GetContEvidence.
  ASSERT_EQ(net.GetNode(m)->GetValue()->SetEvidence(1.25), 0);
  ASSERT_EQ(net.SetTarget(d, true), 0);

  VRK_case& saved = *net.GetCaseLibrary()->AddCase("saved");
  // The target a and the evidence for d are not in the network. Storing replaces the contents of
  // the case instead of adding to them, so both are gone afterwards.
  saved.AddTarget(a);
  saved.SetEvidence(d, 1);
  ASSERT_EQ(saved.StoreFromNetwork(), 0);
  EXPECT_EQ(saved.GetNumberOfTargets(), 1);
  EXPECT_EQ(saved.GetTarget(0), d);
  EXPECT_EQ(StateOf(saved, a), 2);
  EXPECT_EQ(VirtualOf(saved, b), (Doubles{0.9, 0.1}));
  int node = -1;
  double value = 0;
  EXPECT_EQ(saved.GetValueEvidence(saved.FindNodeEvidence(m), node, value), 0);
  EXPECT_EQ(value, 1.25);
  EXPECT_EQ(saved.FindNodeEvidence(d), -4);

  // Different evidence and targets in the network; applying the case puts
  // the saved ones back and removes the others.
  net.ClearAllEvidence();
  net.ClearAllTargets();
  ASSERT_EQ(net.GetNode(d)->GetValue()->SetEvidence(0), 0);
  ASSERT_EQ(net.SetTarget(a, true), 0);
  ASSERT_EQ(saved.ApplyToNetwork(), 0);
  EXPECT_EQ(net.GetNode(a)->GetValue()->GetEvidence(), 2);
  Doubles likelihoods;
  EXPECT_EQ(net.GetNode(b)->GetValue()->GetVirtualEvidence(likelihoods), 0);
  EXPECT_EQ(likelihoods, (Doubles{0.9, 0.1}));
  EXPECT_EQ(net.GetNode(m)->GetValue()->GetContEvidence(value), 0);
  EXPECT_EQ(value, 1.25);
  // The case has no evidence for d, so applying it clears what the network had there. Targets are
  // replaced in the same way: d is back and a is dropped.
  EXPECT_FALSE(net.GetNode(d)->GetValue()->HasEvidence());
  EXPECT_EQ(net.IsTarget(d), 1);
  EXPECT_EQ(net.IsTarget(a), 0);
  EXPECT_EQ(net.GetNumberOfTargets(), 1);
}

}  // namespace

}  // namespace cases_test
