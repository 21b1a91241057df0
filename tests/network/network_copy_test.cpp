/*
 * Checks that copying a network gives an equal but independent one, and that cleaning up a network
 * returns it to its starting state. A shared fixture fills a source network with values that
 * mostly differ from the defaults, so that a part a copy forgets shows up as a default. The tests
 * then copy it by constructor, by assignment or by Copy with flags, and compare the parts or edit
 * one side and look at the other. Owned parts must be duplicated, while the listener, the
 * allocator and the algorithm override are objects of the fixture that both networks point to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "definitions/node_def.h"
#include "definitions/node_val.h"
#include "dynamic/dbn_impl.h"
#include "foundation/header.h"
#include "foundation/matrix.h"
#include "foundation/rand_gen.h"
#include "network/case.h"
#include "network/case_library.h"
#include "network/clique_joint.h"
#include "network/network.h"
#include "network/node.h"
#include "network/submodel_set.h"
#include "support/enumeration_oracle.h"
#include "support/network_builder.h"

namespace network_copy_test {

namespace {

using tarsk_test::AddCpt;
using tarsk_test::TableOf;
using tarsk_test::ValueOf;

// Gives the network a listener whose address can be compared after a copy.
class NullListener : public VRK_updateListener {
 public:
  void BeliefsUpdated(VRK_network*, int) override { calls++; }
  int calls = 0;
};

// Answers with the slot count, which is the index just past the last slot, so the handle it
// proposes is never that of a deleted slot in the middle.
class LastSlotAllocator : public VRK_nodeHandleAllocator {
 public:
  int AllocateHandle(VRK_network* network, int, const char*) override {
    return network->GetSlotCount();
  }
};

// Copies the list into a vector, so that two lists are compared by their contents and a failure
// prints them.
std::vector<int> Items(const VRK_intArray& list) {
  return std::vector<int>(list.Items(), list.Items() + list.GetSize());
}

// A network with something in every part a copy carries: a deleted slot,
// evidence, targets, settings, properties, documentation, a question, cost
// arcs, submodels, cases, a generator in mid-sequence, Logger messages, a
// dynamic part with a plate node, hooks, an algorithm override and a kept
// clique joint.
class NetworkCopy : public ::testing::Test {
 protected:
  // Builds the source in dependent steps: nodes before arcs, cases and joints that name their
  // handles, and the allocator after the nodes, so the handles below come from the default
  // numbering.
  void SetUp() override {
    a = AddCpt(src, "a", 2, {}, {0.3, 0.7});
    // Takes slot 1 and is deleted once b and c exist. The handles are then a = 0, b = 2 and c = 3
    // with a hole between them, which a copy must keep, because arcs, cases and joints refer to
    // nodes by handle.
    int gone = AddCpt(src, "gone", 2);
    b = AddCpt(src, "b", 3, {a}, {0.1, 0.2, 0.7, 0.5, 0.25, 0.25});
    c = AddCpt(src, "c", 2, {b}, {0.9, 0.1, 0.4, 0.6, 0.2, 0.8});
    ASSERT_EQ(src.DeleteNode(gone), 0);
    // The last argument makes this a cost arc: c appears among the cost children of a, not among
    // its ordinary children.
    ASSERT_EQ(src.AddArc(a, c, 1), 0);
    ASSERT_EQ(src.GetNode(a)->GetValue()->SetEvidence(1), 0);
    ASSERT_EQ(src.SetTarget(c, true), 0);
    src.SetDefaultBNAlgorithm(0);
    // The settings from here on differ from the defaults the clean-up test lists: seed 17 against
    // 0, 500 samples against 10000, limit 6 against 4, relevance options 7 against 463.
    src.SetRandSeed(17);
    ASSERT_EQ(src.SetNumberOfSamples(500), 0);
    src.SetZeroAvoidance(false);
    src.SetNoisyDecomposition(true);
    src.SetNoisyDecompositionLimit(6);
    src.SetRelevanceOptions(7);
    VRK_episParams epis;
    epis.proplen = 9;
    ASSERT_EQ(src.SetEpisParams(epis), 0);
    VRK_annealedMapTuning tuning;
    tuning.numCycle = 4;
    ASSERT_EQ(src.SetAnnealedMapTuning(tuning), 0);
    src.GetUserProperties().AddProperty("owner", "lab");
    src.GetDocumentation().Add("Guide", "guide.pdf");
    src.Header().SetComment("network comment");
    VRK_node* nb = src.GetNode(b);
    nb->SetQuestion("Is b high?");
    nb->Header().GetDocumentation().Add("Sheet", "b.pdf");
    // Marks b as a node of the dynamic part. The belief test has to set this back to 0 before it
    // can treat the network as an ordinary one.
    nb->SetTemporalTypeField(3);
    ASSERT_EQ(src.MakeDbnImpl()->SetSliceCount(5), 0);
    // The parent 0x8000 is the main submodel, which exists from the start. The new one gets
    // 0x8001, and the count becomes 2.
    int sub = src.GetSubmodelSet()->CreateSubmodel(0x8000, "Sub");
    ASSERT_EQ(src.GetNode(c)->SetSubmodel(sub), 0);
    VRK_case* kase = src.GetCaseLibrary()->AddCase("saved");
    // The case stores its own finding for b. It is independent of the evidence in the network,
    // where only a is observed.
    kase->SetEvidence(b, 2);
    kase->AddTarget(c);
    src.GetCaseLibrary()->AddCase("other");
    // One draw moves the generator away from its seeded state, so a copy that merely seeds a new
    // generator with 17 would give a different next number.
    src.GetRandGen()->Next32();
    src.GetLogger()->Error(-4, "first");
    src.GetLogger()->Error(-2, "second");
    src.SetUpdateListener(&listener);
    src.SetNodeHandleAllocator(&allocator);
    // Registered for algorithm 0, the one chosen as default above, so UpdateBeliefs runs the
    // oracle and its run counter can tell whether a copy kept the override.
    ASSERT_EQ(src.SetAlgorithmOverride(0, &oracle), 0);
    // Comes before GetCliqueJoints is dereferenced below, as that pointer can be null; it is after
    // a clean-up.
    src.KeepCliqueJoints(true);
    VRK_cliqueJoint joint;
    joint.nodes.Add(a);
    joint.nodes.Add(b);
    joint.table = new VRK_matrix();
    int sizes[] = {2, 3};
    joint.table->Setup(sizes, 2);
    // The table has 2 x 3 = 6 cells, one for each pair of outcomes of a and b, so 1/6 in each sums
    // to 1.
    joint.table->FillWith(1.0 / 6);
    src.GetCliqueJoints()->push_back(joint);
  }

  VRK_network src;
  int a = 0, b = 0, c = 0;
  NullListener listener;
  LastSlotAllocator allocator;
  tarsk_test::EnumerationAlgorithm oracle;
};

// Uses the copy constructor without flags, which leaves nothing out. Contents are compared by
// value, while nodes, owned parts and tables must also have different addresses.
TEST_F(NetworkCopy, FullCopyMatchesSectionBySection) {
  VRK_network copy(src);
  // Nodes: the same slots, identifiers, graph, tables and values.
  ASSERT_EQ(copy.GetSlotCount(), src.GetSlotCount());
  EXPECT_EQ(copy.GetNumberOfNodes(), 3);
  // The deleted slot stays empty in the copy and is not closed up.
  EXPECT_EQ(copy.GetNode(1), nullptr);
  for (int h : {a, b, c}) {
    const VRK_node* mine = copy.GetNode(h);
    const VRK_node* theirs = src.GetNode(h);
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine, theirs);
    // The node, like its definition further down, must point back to the copy; a pointer left on
    // the source would make edits to the copy reach the source.
    EXPECT_EQ(mine->GetNetwork(), &copy);
    EXPECT_STREQ(mine->GetId(), theirs->GetId());
    EXPECT_EQ(Items(mine->Parents()), Items(theirs->Parents()));
    EXPECT_EQ(Items(mine->Children()), Items(theirs->Children()));
    EXPECT_EQ(TableOf(copy, h), TableOf(src, h));
    EXPECT_EQ(mine->GetDefinition()->GetNetwork(), &copy);
    EXPECT_EQ(mine->GetValue()->GetFlags(), theirs->GetValue()->GetFlags());
    EXPECT_EQ(mine->IsTarget(), theirs->IsTarget());
    EXPECT_EQ(mine->GetSubmodel(), theirs->GetSubmodel());
    EXPECT_EQ(Items(mine->GetCostChildren()), Items(theirs->GetCostChildren()));
  }
  EXPECT_EQ(copy.GetNode(a)->GetValue()->GetEvidence(), 1);
  EXPECT_EQ(copy.GetNumberOfTargets(), 1);
  EXPECT_STREQ(copy.GetNode(b)->GetQuestion(), "Is b high?");
  EXPECT_EQ(copy.GetNode(b)->GetTemporalType(), 3);
  EXPECT_EQ(copy.GetNode(b)->Header().GetDocumentation().GetSize(), 1);

  // Settings and words.
  EXPECT_EQ(copy.GetRandSeed(), 17);
  EXPECT_EQ(copy.GetNumberOfSamples(), 500);
  EXPECT_FALSE(copy.GetZeroAvoidance());
  EXPECT_TRUE(copy.GetNoisyDecomposition());
  EXPECT_EQ(copy.GetNoisyDecompositionLimit(), 6);
  EXPECT_EQ(copy.GetFlags(), src.GetFlags());
  EXPECT_EQ(copy.GetRelevanceOptions(), 7);
  EXPECT_TRUE(copy.GetEpisParams() == src.GetEpisParams());
  EXPECT_EQ(copy.GetAnnealedMapTuning().numCycle, 4);

  // Properties, documentation and header.
  EXPECT_STREQ(copy.GetUserProperties().GetValue(0), "lab");
  EXPECT_EQ(copy.GetDocumentation().GetSize(), 1);
  EXPECT_STREQ(copy.Header().GetComment(), "network comment");

  // Owned parts: submodels, cases, generator, Logger, dynamic part, joints.
  EXPECT_NE(copy.GetSubmodelSet(), src.GetSubmodelSet());
  EXPECT_EQ(copy.GetSubmodelSet()->GetSubmodelCount(), 2);
  EXPECT_STREQ(copy.GetSubmodelSet()->GetSubmodel(0x8001)->header.GetId(), "Sub");
  ASSERT_EQ(copy.GetCaseLibrary()->GetNumberOfCases(), 2);
  const VRK_case* kase = copy.GetCaseLibrary()->GetCase(0);
  EXPECT_EQ(kase->GetNetwork(), &copy);
  EXPECT_EQ(kase->GetName(), "saved");
  EXPECT_TRUE(kase->IsTarget(c));
  // Each generator is drawn from once, so the two stay in step; they agree only if the copy took
  // over the position in the sequence and not just the seed.
  EXPECT_EQ(copy.GetRandGen()->Next32(), src.GetRandGen()->Next32());
  ASSERT_EQ(copy.GetLogger()->GetNumberOfErrors(), 2);
  EXPECT_STREQ(copy.GetLogger()->GetErrorMessage(1), "second");
  ASSERT_NE(copy.FindDbnImpl(), nullptr);
  EXPECT_NE(copy.FindDbnImpl(), src.FindDbnImpl());
  EXPECT_EQ(copy.GetNumberOfSlices(), 5);
  ASSERT_NE(copy.GetCliqueJoints(), nullptr);
  std::vector<VRK_cliqueJoint> joints;
  // The joint covers a and b, so asking for b finds it. The table has to be a separate matrix with
  // equal cells, or the two networks would share one.
  ASSERT_EQ(copy.GetCliqueJointsOfNode(b, joints), 0);
  ASSERT_EQ(joints.size(), 1u);
  EXPECT_NE(joints[0].table, src.GetCliqueJoints()->front().table);
  EXPECT_TRUE(*joints[0].table == *src.GetCliqueJoints()->front().table);

  // Hooks and the algorithm override.
  EXPECT_EQ(copy.GetUpdateListener(), &listener);
  EXPECT_EQ(copy.GetNodeHandleAllocator(), &allocator);
  EXPECT_EQ(copy.GetScopeNesting(), 0);
  EXPECT_FALSE(copy.IsBeliefUpdateRunning());
}

// Copies once before the update and once after it: the copy takes over the validity of each value
// as it stands and neither computes nor discards beliefs.
TEST_F(NetworkCopy, BeliefsAreValidExactlyWhenTheSourcesWere) {
  src.GetNode(b)->SetTemporalTypeField(0);  // an ordinary Bayesian network
  {
    VRK_network before(src);
    for (int h : {a, b, c})
      EXPECT_EQ(before.GetNode(h)->GetValue()->IsValid(), src.GetNode(h)->GetValue()->IsValid());
  }
  ASSERT_EQ(src.UpdateBeliefs(), 0);
  ASSERT_TRUE(src.GetNode(c)->GetValue()->IsValid());
  VRK_network copy(src);
  EXPECT_TRUE(copy.GetNode(c)->GetValue()->IsValid());
  EXPECT_EQ(ValueOf(copy, c), ValueOf(src, c));
  // The copy keeps the algorithm override: its own update runs the oracle.
  // P(c=0 | a=1) = 0.5*0.9 + 0.25*0.4 + 0.25*0.2 = 0.6.
  copy.GetNode(c)->GetValue()->MarkInvalid();
  // Both networks use the same oracle object, so the counter is read just before the copy's
  // update; one more run shows that this update reached the oracle.
  int runs = oracle.runs;
  ASSERT_EQ(copy.UpdateBeliefs(), 0);
  EXPECT_EQ(oracle.runs, runs + 1);
  std::vector<double> belief = ValueOf(copy, c);
  ASSERT_EQ(belief.size(), 2u);
  EXPECT_NEAR(belief[0], 0.6, 1e-12);
  EXPECT_NEAR(belief[1], 0.4, 1e-12);
}

// The flags are bits that leave parts out: 1 documentation, 2 the dynamic part, 4 cases, 8 the
// listener. They combine, so 10 = 8 + 2 drops the listener and the dynamic part and keeps the
// rest. The booleans in a row say what must still be there.
TEST_F(NetworkCopy, EachFlagLeavesOutItsPart) {
  struct Row {
    int flags;
    bool documentation, dynamic, cases, listener;
  } rows[] = {
      {0, true, true, true, true},       {1, false, true, true, true},
      {2, true, false, true, true},      {4, true, true, false, true},
      {8, true, true, true, false},      {10, true, false, true, false},
      {0xFFFF, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    VRK_network copy(src, row.flags);
    EXPECT_EQ(copy.GetDocumentation().GetSize(), row.documentation ? 1 : 0);
    // Flag 1 reaches into the nodes as well: their documentation and their question are left out
    // together with the network's.
    EXPECT_EQ(copy.GetNode(b)->Header().GetDocumentation().GetSize(), row.documentation ? 1 : 0);
    EXPECT_EQ(copy.GetNode(b)->GetQuestion() != nullptr, row.documentation);
    EXPECT_EQ(copy.FindDbnImpl() != nullptr, row.dynamic);
    // Without the dynamic part, a temporal type would refer to nothing, so b falls back to 0, an
    // ordinary node.
    EXPECT_EQ(copy.GetNode(b)->GetTemporalType(), row.dynamic ? 3 : 0);
    // Leaving out the cases empties the library but does not remove it: the copy still has one,
    // with tracking on.
    EXPECT_EQ(copy.GetCaseLibrary()->GetNumberOfCases(), row.cases ? 2 : 0);
    EXPECT_TRUE(copy.GetCaseLibrary()->GetTracking());
    EXPECT_EQ(copy.GetUpdateListener(), row.listener ? &listener : nullptr);
    // What no flag leaves out.
    EXPECT_EQ(copy.GetUserProperties().GetNumberOfProperties(), 1);
    EXPECT_EQ(copy.GetNumberOfNodes(), 3);
    EXPECT_EQ(copy.GetSubmodelSet()->GetSubmodelCount(), 2);
    EXPECT_EQ(copy.GetNodeHandleAllocator(), &allocator);
    EXPECT_EQ(copy.GetNode(a)->GetValue()->GetEvidence(), 1);
  }
}

// Leaving documentation out means not touching it. The target keeps its own entry, which is
// neither cleared nor replaced by the source's "Guide".
TEST_F(NetworkCopy, FlagOneKeepsTheTargetsOwnDocumentation) {
  VRK_network target;
  target.GetDocumentation().Add("Mine", "mine.pdf");
  target.Copy(src, 1);
  ASSERT_EQ(target.GetDocumentation().GetSize(), 1);
  EXPECT_STREQ(target.GetDocumentation().GetTitle(0), "Mine");
}

// Assigns over a network that already holds a node, which must disappear, then edits the copy part
// by part. The source is checked afterwards against the fixture's values, so a part shared between
// the two would show here.
TEST_F(NetworkCopy, EditsToTheCopyLeaveTheOriginalAlone) {
  VRK_network copy;
  AddCpt(copy, "old", 2);
  copy = src;
  ASSERT_EQ(copy.FindNode("old"), -2);
  ASSERT_EQ(copy.GetNumberOfNodes(), 3);
  // Taken before the edits, because the outcome added to b in the copy changes the size of the
  // copy's table.
  std::vector<double> table = TableOf(src, b);

  ASSERT_EQ(copy.DeleteNode(c), 0);
  ASSERT_EQ(copy.GetNode(a)->GetValue()->ClearEvidence(), 0);
  ASSERT_EQ(copy.GetNode(b)->GetDefinition()->AddOutcome("more"), 0);
  ASSERT_GE(copy.AddNode(18, "extra"), 0);
  // Changes the finding for b from 2 to 0 in the copy's case only; the source's case must still
  // answer 2 below.
  copy.GetCaseLibrary()->GetCase(0)->UpdateEvidence(b, 0);
  copy.GetCaseLibrary()->DeleteCase(1);
  copy.GetSubmodelSet()->CreateSubmodel(0x8000, "Another");
  copy.GetUserProperties().AddProperty("owner", "copy");
  copy.Header().SetId("Renamed");
  copy.GetLogger()->Error(-1, "third");
  copy.GetNode(b)->SetQuestion(nullptr);

  EXPECT_EQ(src.GetNumberOfNodes(), 3);
  EXPECT_NE(src.GetNode(c), nullptr);
  EXPECT_EQ(src.GetNode(a)->GetValue()->GetEvidence(), 1);
  EXPECT_EQ(TableOf(src, b), table);
  // Deleting c in the copy also takes away the cost arc that led to it there. The source's arc
  // from a to c must remain.
  EXPECT_EQ(Items(src.GetNode(a)->GetCostChildren()), std::vector<int>{c});
  EXPECT_EQ(src.FindNode("extra"), -2);
  EXPECT_EQ(src.GetCaseLibrary()->GetNumberOfCases(), 2);
  int node = -1, state = -1;
  EXPECT_EQ(src.GetCaseLibrary()->GetCase(0)->GetEvidence(0, node, state), 0);
  EXPECT_EQ(state, 2);
  EXPECT_EQ(src.GetSubmodelSet()->GetSubmodelCount(), 2);
  EXPECT_STREQ(src.GetUserProperties().GetValue(0), "lab");
  EXPECT_STREQ(src.Header().GetId(), "Unnamed");
  EXPECT_EQ(src.GetLogger()->GetNumberOfErrors(), 2);
  EXPECT_STREQ(src.GetNode(b)->GetQuestion(), "Is b high?");
}

// Copying starts by replacing what the target holds, so a network copied onto itself has to be
// recognized first. The unchanged node address shows that nothing was rebuilt, and flags that
// would drop the cases, the listener and the documentation have no effect either.
TEST_F(NetworkCopy, AssigningANetworkToItselfChangesNothing) {
  VRK_network& same = src;
  const VRK_node* node = src.GetNode(a);
  src = same;
  src.Copy(same, 0xFFFF);
  EXPECT_EQ(src.GetNode(a), node);
  EXPECT_EQ(src.GetCaseLibrary()->GetNumberOfCases(), 2);
  EXPECT_EQ(src.GetUpdateListener(), &listener);
  EXPECT_EQ(src.GetDocumentation().GetSize(), 1);
}

// Starts from the filled source, so each default checked here was really restored. Flags are
// compared with a newly constructed network instead of a fixed number.
TEST_F(NetworkCopy, CleanUpReturnsToTheConstructedStateButKeepsTuning) {
  src.CleanUp();
  VRK_network fresh;
  EXPECT_EQ(src.GetNumberOfNodes(), 0);
  EXPECT_EQ(src.GetSlotCount(), 0);
  EXPECT_EQ(src.GetFirstNode(), -2);
  EXPECT_STREQ(src.Header().GetId(), "Unnamed");
  EXPECT_STREQ(src.Header().GetName(), "Unnamed");
  EXPECT_EQ(src.Header().GetComment(), nullptr);
  EXPECT_EQ(src.GetLogger()->GetNumberOfErrors(), 0);
  EXPECT_EQ(src.GetRandSeed(), 0);
  EXPECT_EQ(src.GetNumberOfSamples(), 10000);
  EXPECT_TRUE(src.GetZeroAvoidance());
  EXPECT_FALSE(src.GetNoisyDecomposition());
  EXPECT_EQ(src.GetNoisyDecompositionLimit(), 4);
  EXPECT_EQ(src.GetFlags(), fresh.GetFlags());
  EXPECT_EQ(src.GetRelevanceOptions(), 463);
  EXPECT_EQ(src.GetNumberOfTargets(), 0);
  EXPECT_EQ(src.GetUserProperties().GetNumberOfProperties(), 0);
  EXPECT_EQ(src.GetDocumentation().GetSize(), 0);
  EXPECT_EQ(src.GetCaseLibrary()->GetNumberOfCases(), 0);
  // The main submodel remains, so an empty network has one submodel and not zero.
  EXPECT_EQ(src.GetSubmodelSet()->GetSubmodelCount(), 1);
  EXPECT_EQ(src.FindDbnImpl(), nullptr);
  EXPECT_EQ(src.GetCliqueJoints(), nullptr);
  EXPECT_EQ(src.GetUpdateListener(), nullptr);
  EXPECT_EQ(src.GetNodeHandleAllocator(), nullptr);
  // Set only by the full constructor.
  EXPECT_EQ(src.GetEpisParams().proplen, 9);
  EXPECT_EQ(src.GetAnnealedMapTuning().numCycle, 4);
  // The network is usable again.
  EXPECT_EQ(AddCpt(src, "a", 2), 0);
}

}  // namespace

}  // namespace network_copy_test
