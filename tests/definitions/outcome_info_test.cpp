/*
 * Checks the per-outcome extras of a discrete node definition (default, fault flag, texts, labels)
 * and its numeric discretization into intervals or point values. Each test builds its own network,
 * gets a definition through Disc, calls setters and then compares status codes with the state read
 * back. A status of 0 means accepted, and several tests also confirm that a refused call left the
 * state as it was. Intervals and point values share one stored list of numbers, so the outcome
 * count decides how that list is read. The later tests also write the network to text and read it
 * into a second one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "definitions/outcome_info.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/network_builder.h"

namespace outcome_info_test {

namespace {

using tarsk_test::AddCpt;

// The cast is unchecked, so the handle must name a node whose definition really is a VRK_discDef.
// The tests never delete the pointer.
VRK_discDef* Disc(VRK_network& net, int h) {
  return static_cast<VRK_discDef*>(net.GetNode(h)->GetDefinition());
}

// Builds a one-dimensional matrix with one entry per probability, so {0.5, 0.5} gives size 2. The
// values are neither normalized nor checked.
VRK_matrix Distribution(std::initializer_list<double> p) {
  VRK_intArray sizes;
  sizes.Add(static_cast<int>(p.size()));
  VRK_matrix m(sizes);
  int i = 0;
  for (double v : p) m[i++] = v;
  return m;
}

TEST(OutcomeInfo, SetsAreCreatedOnlyWhenSomethingIsStored) {
  VRK_network net;
  VRK_discDef* def = Disc(net, net.AddNode(18, "x"));
  EXPECT_EQ(def->GetDefaultOutcome(), -1);
  // Storing what an untouched outcome already reports succeeds but must not create the set, which
  // is still null after these five calls.
  EXPECT_EQ(def->SetDefaultOutcome(-1), 0);
  EXPECT_EQ(def->SetFaultOutcome(0, false), 0);
  EXPECT_EQ(def->SetOutcomeDescription(0, ""), 0);
  EXPECT_EQ(def->SetOutcomeLabel(0, nullptr), 0);
  EXPECT_EQ(def->SetOutcomeDocumentation(0, nullptr), 0);
  EXPECT_EQ(def->GetOutcomeInfos(), nullptr);

  // A new node of this type has two outcomes, so index 2 is just past the end. Setters refuse a
  // bad index with -2.
  EXPECT_EQ(def->SetDefaultOutcome(2), -2);
  EXPECT_EQ(def->SetFaultOutcome(2, true), -2);
  EXPECT_EQ(def->SetOutcomeFix(-1, "x"), -2);
  EXPECT_FALSE(def->IsFaultOutcome(0));
  EXPECT_EQ(def->GetOutcomeDescription(0), nullptr);

  EXPECT_EQ(def->SetFaultOutcome(1, true), 0);
  ASSERT_NE(def->GetOutcomeInfos(), nullptr);
  EXPECT_TRUE(def->IsFaultOutcome(1));
  // Getters have no status to return: an index out of range simply reads as no fault.
  EXPECT_FALSE(def->IsFaultOutcome(5));
  EXPECT_EQ(def->SetDefaultOutcome(1), 0);
  EXPECT_EQ(def->GetDefaultOutcome(), 1);

  EXPECT_EQ(def->SetOutcomeDescription(0, "first"), 0);
  EXPECT_EQ(def->SetOutcomeFix(0, "replace it"), 0);
  EXPECT_STREQ(def->GetOutcomeDescription(0), "first");
  EXPECT_STREQ(def->GetOutcomeFix(0), "replace it");
  // Clearing one text makes it read as null again but keeps the set, which still holds the fix,
  // the fault flag and the default stored above.
  EXPECT_EQ(def->SetOutcomeDescription(0, ""), 0);
  EXPECT_EQ(def->GetOutcomeDescription(0), nullptr);
  EXPECT_NE(def->GetOutcomeInfos(), nullptr);

  VRK_documentation doc;
  doc.Add("Manual", "manual.pdf");
  EXPECT_EQ(def->SetOutcomeDocumentation(1, &doc), 0);
  ASSERT_NE(def->GetOutcomeDocumentation(1), nullptr);
  EXPECT_STREQ(def->GetOutcomeDocumentation(1)->GetPath(0), "manual.pdf");
  EXPECT_EQ(def->GetOutcomeDocumentation(0), nullptr);
  EXPECT_EQ(def->SetOutcomeDocumentation(1, nullptr), 0);
  EXPECT_EQ(def->GetOutcomeDocumentation(1), nullptr);
}

TEST(OutcomeInfo, LabelsAreUniqueAcrossTheNetwork) {
  VRK_network net;
  VRK_discDef* a = Disc(net, net.AddNode(18, "a"));
  VRK_discDef* b = Disc(net, net.AddNode(18, "b"));
  EXPECT_EQ(a->SetOutcomeLabel(0, "Hi"), 0);
  // A label in use is refused with -32 whether its holder is on another node or is another outcome
  // of the same node. Giving an outcome its own label again is accepted, and the comparison is
  // case-sensitive, so "hi" passes beside "Hi".
  EXPECT_EQ(b->SetOutcomeLabel(0, "Hi"), -32);
  EXPECT_EQ(b->SetOutcomeLabel(1, "Hi"), -32);
  EXPECT_EQ(a->SetOutcomeLabel(1, "Hi"), -32);
  EXPECT_EQ(a->SetOutcomeLabel(0, "Hi"), 0);
  EXPECT_EQ(b->SetOutcomeLabel(0, "hi"), 0);
  EXPECT_EQ(b->GetOutcomeLabel(1), nullptr);
  // While the network is being read, uniqueness is not enforced: the duplicate "Hi" refused above
  // is now stored, and it survives the end of the read.
  net.SetReadFlags(VRK_network::kReading);
  EXPECT_EQ(b->SetOutcomeLabel(1, "Hi"), 0);
  net.FinishRead(0, 463);
  EXPECT_STREQ(b->GetOutcomeLabel(1), "Hi");
  EXPECT_EQ(a->SetOutcomeLabel(0, nullptr), 0);
  EXPECT_EQ(a->GetOutcomeLabel(0), nullptr);
}

TEST(Discretization, SettingIntervals) {
  VRK_network net;
  VRK_discDef* def = Disc(net, net.AddNode(18, "x"));
  // Two bounds would describe a single interval, which is refused with -2.
  EXPECT_EQ(def->SetIntervals(std::vector<double>{0, 1}, false), -2);
  // The outcome count follows the bounds: four bounds turn two outcomes into three, [0,1], [1,1]
  // and [1,2]. One repeated bound is allowed and makes an interval of zero width.
  ASSERT_EQ(def->SetIntervals(std::vector<double>{0, 1, 1, 2}, false), 0);
  EXPECT_EQ(def->GetNumberOfOutcomes(), 3);
  EXPECT_TRUE(def->HasIntervals());
  EXPECT_FALSE(def->HasPointValues());
  double lo, hi;
  ASSERT_EQ(def->GetInterval(1, lo, hi), 0);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 1);
  EXPECT_EQ(def->GetInterval(3, lo, hi), -2);

  VRK_discDef* bad = Disc(net, net.AddNode(18, "y"));
  // The bound 1 appears three times, which would put two zero-width intervals side by side. That
  // is refused with -4, as is the decreasing list further down.
  EXPECT_EQ(bad->SetIntervals(std::vector<double>{0, 1, 1, 1}, false), -4);
  // A refusal changes nothing: the bounds are checked before the outcome
  // count would follow them.
  EXPECT_EQ(bad->GetNumberOfOutcomes(), 2);
  EXPECT_FALSE(bad->HasIntervals());
  EXPECT_EQ(bad->SetIntervals(std::vector<double>{0, 2, 1, 3}, false), -4);
  EXPECT_EQ(bad->RemoveIntervals(), -3);

  VRK_doubleArray out;
  EXPECT_EQ(bad->GetIntervals(out), -3);
  EXPECT_EQ(def->GetIntervals(out), 0);
  EXPECT_EQ(out.GetSize(), 4);
}

TEST(Discretization, FindingIntervals) {
  VRK_network net;
  VRK_discDef* def = Disc(net, net.AddNode(18, "x"));
  // -3 means there are no intervals at all, while -2 below means the number lies outside the ones
  // there are.
  EXPECT_EQ(def->FindInterval(0.5), -3);
  def->SetIntervals(std::vector<double>{0, 1, 1, 2}, false);
  // The shared bound 1 goes to the zero-width interval 1, not to its neighbours 0 or 2. Both outer
  // ends count as inside, so 0 gives 0 and 2 gives 2, and NaN is treated as outside.
  const struct {
    double x;
    int expected;
  } cases[] = {{0.5, 0}, {0, 0}, {1, 1}, {1.5, 2}, {2, 2}, {2.5, -2}, {-0.1, -2}, {NAN, -2}};
  for (const auto& c : cases) EXPECT_EQ(def->FindInterval(c.x), c.expected) << c.x;
}

TEST(Discretization, PointValues) {
  VRK_network net;
  VRK_discDef* def = Disc(net, AddCpt(net, "x", 3));
  // Unlike bounds, point values never change the outcome count: two values for three outcomes are
  // refused.
  EXPECT_EQ(def->SetPointValues(std::vector<double>{1, 2}), -2);
  ASSERT_EQ(def->SetPointValues(std::vector<double>{1, 2, 2}), 0);
  EXPECT_TRUE(def->HasPointValues());
  EXPECT_FALSE(def->HasIntervals());
  // Duplicates are allowed, and the search returns the first match: 2 is held by outcomes 1 and 2,
  // so the answer is 1.
  EXPECT_EQ(def->FindPointValue(2), 1);
  EXPECT_EQ(def->FindPointValue(3), -3);
  double v;
  EXPECT_EQ(def->GetPointValue(2, v), 0);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(def->GetPointValue(3, v), -2);
  EXPECT_EQ(def->GetOutcomeValue(0), 1);
  // This getter returns the number itself, so an index out of range is reported as NaN.
  EXPECT_TRUE(std::isnan(def->GetOutcomeValue(3)));
  EXPECT_EQ(def->RemovePointValues(), 0);
  EXPECT_EQ(def->RemovePointValues(), -3);
  EXPECT_EQ(def->GetOutcomeValue(2), 2);
}

TEST(Discretization, MeansAndSpreads) {
  VRK_network net;
  VRK_discDef* def = Disc(net, net.AddNode(18, "x"));
  double mean, sd;
  EXPECT_EQ(def->GetMeanOf(Distribution({0.5, 0.5}), mean), -3);
  def->SetPointValues(std::vector<double>{0, 10});
  ASSERT_EQ(def->GetMeanOf(Distribution({0.5, 0.5}), mean), 0);
  ASSERT_EQ(def->GetStdDevOf(Distribution({0.5, 0.5}), sd), 0);
  // Mean 0.5 * 0 + 0.5 * 10 = 5; variance 0.5 * 25 + 0.5 * 25 = 25, so the spread is 5.
  EXPECT_EQ(mean, 5);
  EXPECT_EQ(sd, 5);
  EXPECT_EQ(def->GetMeanOf(Distribution({1.0}), mean), -2);
  // A point mass has spread 0, never a NaN from rounding.
  def->SetPointValues(std::vector<double>{0.1, 0.7});
  ASSERT_EQ(def->GetStdDevOf(Distribution({0.0, 1.0}), sd), 0);
  EXPECT_EQ(sd, 0.0);
  // Intervals use their midpoints: 0.25 * 0.5 + 0.75 * 3 = 2.375.
  def->SetIntervals(std::vector<double>{0, 1, 5}, false);
  ASSERT_EQ(def->GetMeanOf(Distribution({0.25, 0.75}), mean), 0);
  EXPECT_DOUBLE_EQ(mean, 2.375);
  // With intervals an outcome's value is its index, not a midpoint.
  EXPECT_EQ(def->GetOutcomeValue(1), 1);
}

TEST(Discretization, ClearedIdentifiersComeBackGenerated) {
  VRK_network net;
  VRK_discDef* chance = Disc(net, net.AddNode(18, "x"));
  // Passing true blanks the outcome identifiers, leaving the intervals as the only description of
  // the outcomes.
  ASSERT_EQ(chance->SetIntervals(std::vector<double>{0, 1, 2, 3}, true), 0);
  EXPECT_FALSE(chance->HasOutcomeIds());
  ASSERT_EQ(chance->RemoveIntervals(), 0);
  // Once the intervals go, blank outcomes need names, so they are generated from the position. The
  // prefix depends on the node type: State here, Choice for the decision below.
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, 0), std::vector<std::string>({"State0", "State1", "State2"}));
  EXPECT_FALSE(chance->HasIntervals());
  VRK_discDef* decision = Disc(net, net.AddNode(17, "d"));
  decision->SetIntervals(std::vector<double>{0, 1, 2}, true);
  decision->RemoveIntervals();
  EXPECT_EQ(tarsk_test::OutcomeIdsOf(net, 1), std::vector<std::string>({"Choice0", "Choice1"}));
}

TEST(Discretization, ACountChangeWithoutChildrenLeavesTheBoundsUnused) {
  VRK_network net;
  VRK_discDef* def = Disc(net, net.AddNode(18, "x"));
  def->SetIntervals(std::vector<double>{0, 1, 2}, false);
  // The three bounds stay stored, but four outcomes would need five bounds or four point values,
  // so they count as neither.
  ASSERT_EQ(def->SetNumberOfOutcomes(4), 0);
  EXPECT_FALSE(def->HasIntervals());
  EXPECT_FALSE(def->HasPointValues());
  // Three stored numbers over three outcomes read as point values.
  ASSERT_EQ(def->SetNumberOfOutcomes(3), 0);
  EXPECT_TRUE(def->HasPointValues());
  // Three numbers over two outcomes are again one more than the count, and they ascend, so they
  // read as intervals.
  ASSERT_EQ(def->SetNumberOfOutcomes(2), 0);
  EXPECT_TRUE(def->HasIntervals());

  // Point values out of order are no bounds when the count drops: the node
  // has no intervals then, and what is written reads back.
  ASSERT_EQ(def->SetNumberOfOutcomes(3), 0);
  // With two outcomes these three numbers have the right length for bounds, but 0.53, 0, 0.376
  // does not ascend.
  ASSERT_EQ(def->SetPointValues(std::vector<double>{0.53, 0, 0.376}), 0);
  ASSERT_EQ(def->SetNumberOfOutcomes(2), 0);
  EXPECT_FALSE(def->HasIntervals());
  EXPECT_EQ(def->RemoveIntervals(), -3);
  std::string text;
  ASSERT_EQ(net.WriteString(text), 0);
  VRK_network back;
  EXPECT_EQ(back.ReadString(text.c_str()), 0) << text;
}

}  // namespace

namespace {

// Outcomes known only by their intervals have blank identifiers; naming one
// of them (by adding or renaming an outcome) names the others too, so the
// network never holds a mix of blank and named outcomes, which no file can
// hold: the network written reads back with the same identifiers.
TEST(Discretization, NamingAnOutcomeAmongBlankOnesNamesThemAll) {
  // The edit is a plain function pointer, so the lambdas below cannot capture anything. The ids
  // are the full list expected after the edit.
  struct Case {
    const char* name;
    int (*edit)(VRK_discDef*);
    std::vector<std::string> ids;
  };
  // Generated names use the position after the edit: inserting at 0 moves the blank outcomes to 1
  // and 2, hence State1 and State2. Adding another blank outcome creates no mix, so nothing is
  // named.
  const Case cases[] = {
      {"outcome added", [](VRK_discDef* d) { return d->AddOutcome("high"); }, {"State0", "State1", "high"}},
      {"outcome inserted", [](VRK_discDef* d) { return d->InsertOutcome(0, "low"); }, {"low", "State1", "State2"}},
      {"outcome renamed", [](VRK_discDef* d) { return d->RenameOutcome(1, "mid"); }, {"State0", "mid"}},
      {"blank outcome added", [](VRK_discDef* d) { return d->AddOutcome(""); }, {"", "", ""}},
      // Without intervals blank identifiers are no outcome list either.
      {"point values set", [](VRK_discDef* d) { return d->SetPointValues(std::vector<double>{5, 1}); },
       {"State0", "State1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh network with two blank outcomes, so no edit sees the result
    // of another.
    VRK_network net;
    int h = net.AddNode(18, "x");
    VRK_discDef* def = Disc(net, h);
    ASSERT_EQ(def->SetIntervals(std::vector<double>{0, 1, 2}, true), 0);
    ASSERT_STREQ(def->GetOutcomeIds()->Subscript(0), "");
    ASSERT_EQ(c.edit(def), 0);
    std::vector<std::string> ids;
    for (int i = 0; i < def->GetNumberOfOutcomes(); i++) {
      const char* id = def->GetOutcomeIds()->Subscript(i);
      // A null identifier is taken as blank, here and after reading back, so the comparison does
      // not depend on which form is held.
      ids.push_back(id != nullptr ? id : "");
    }
    EXPECT_EQ(ids, c.ids);

    std::string text;
    ASSERT_EQ(net.WriteString(text), 0);
    VRK_network back;
    ASSERT_EQ(back.ReadString(text.c_str()), 0) << text;
    const VRK_idArray* read = Disc(back, back.FindNode("x"))->GetOutcomeIds();
    // The sizes must match before the loop, which indexes the expected list by the size read.
    ASSERT_EQ(read->GetSize(), static_cast<int>(c.ids.size()));
    for (int i = 0; i < read->GetSize(); i++) {
      const char* id = read->Subscript(i);
      EXPECT_EQ(std::string(id != nullptr ? id : ""), c.ids[static_cast<size_t>(i)]) << i;
    }
  }
}

}  // namespace

}  // namespace outcome_info_test
